#pragma once

// The first page of the 1-Click wizard: the two sides of the transfer with
// an arrow between them, the category tiles, and the transfer area with its
// button. The button checks that the devices can be used, shows a loading
// title and loads what was ticked: PC to device scans the chosen folders
// for importable files, the other directions read the ticked categories of
// the source device, which also tells whether contacts or notes are kept
// in iCloud and whether the backup behind messages and voice mails is
// encrypted. Loading ends with those obstacles as a mask (sigAboutToTransfer);
// later the wizard asks the page to fill the two sides of the copy.
//
//  - C1ClickPreparePage: the page.
//  - CSrcSelect: the sides (device lists or PC pickers).
//  - CTypeSelect: the tiles and what was loaded for them.
//
// Loading runs as tasks of the nearest task owner among the page's
// ancestors (the wizard), and stops when the page goes.

#include "transfer/PrepareData.h"
#include "transfer/ScannedFile.h"

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include "KvID.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class CDevEnumList;
class CLocalBrowse;
class CTab;
class CThreadOwerObj;
class CTransferArea;
class CTransTitle;
class CTypeItemGroup;
class CVBox;

class CSrcSelect : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    CSrcSelect(int mode, QWidget* parent = nullptr);
    // Fills the device lists.
    void init();
    void retranslate() override { }

    CDevEnumList* srcDevList() const { return m_srcDevList; }
    CDevEnumList* desDevList() const { return m_desDevList; }
    CLocalBrowse* srcLocal() const { return m_srcLocal; }
    CLocalBrowse* desLocal() const { return m_desLocal; }

signals:
    // The destination device changed.
    void sigItemChanged();
    // A chosen device runs a system older than iOS 8.
    void sigShowLowTipBar(bool show);
    // The device chosen for a side left; that side has none chosen now.
    void sigChosenLeft(int dev);

public slots:
    // Sets the direction and the sides' devices or PC paths.
    void onPrepareSrc(CPrepareData& src, CPrepareData& des);
    // Clears ok when a chosen device is unsupported or missing.
    void onWillGoOn(bool& ok);

private slots:
    void onDevChanged();

private:
    int m_mode;
    CDevEnumList* m_srcDevList = nullptr;
    CDevEnumList* m_desDevList = nullptr;
    CLocalBrowse* m_srcLocal = nullptr;
    CLocalBrowse* m_desLocal = nullptr;
};

class CTypeSelect : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    CTypeSelect(int mode, QWidget* parent = nullptr);
    // Stops a load that still runs.
    ~CTypeSelect() override;

    // Opens the sides' devices (asking for trust where needed); false when one cannot be used.
    bool checkDevicesReady();
    // ContactsInICloud and NotesInICloud (OneClickPlan.h) for the categories kept in iCloud.
    int iCloudMask() const;
    bool isPasswordProtected() const { return m_passwordProtected; }
    void collapseTiles();
    void buildPendingTypes();
    // A PC file the copy can take: a known type, and for record files one of
    // the program's own exports.
    bool isValidSourceFile(const QString& path, CThreadOwerObj* owner);
    void retranslate() override { }

    CTypeItemGroup* typeGroup() const { return m_typeGroup; }
    // Whether anything was gathered by the last load.
    bool hasGathered() const { return !m_loadedItems.isEmpty() || !m_foundFiles.isEmpty(); }

signals:
    void sigGetData(CPrepareData& src, CPrepareData& des);
    void sigInitFinished();
    void sigItemChanged();
    void sigCancel();

public slots:
    // Puts what was gathered into the sides the side selection filled.
    void onPrepareSrc(CPrepareData& src, CPrepareData& des);
    // The PC files of the source that nothing takes.
    void onGetNotTaken(QStringList& files);
    void onStartTrans();
    void onInitFinished(CKvID category, QVector<CKvID> items);
    void onReceiveSrcList(QList<ScannedFile> list);
    void onGetSelectedCategoryType(QVector<int>& groups);
    void onItemChecked();
    void onGetiCloudSwitchOnTypes(QVector<CKvID>& categories);
    void onGetSrcDevID(int& device);
    void onWillGoOn(bool& ok);

private slots:
    void onPasswordProtected(bool encrypted);
    void oniCloudSwitchOn(CKvID category, bool on);

private:
    // False when the load was stopped with its owner, or its source device left.
    bool scanFolders(CThreadOwerObj* owner);
    bool loadCategories(CThreadOwerObj* owner);

    int m_mode;
    CTypeItemGroup* m_typeGroup = nullptr;
    QMap<int, QVector<CKvID>> m_loadedItems;
    QMap<int, QStringList> m_foundFiles;
    QHash<QString, bool> m_soundAlone; // what the scan read of each found file (ScannedFile)
    QStringList m_notTaken; // PC files nothing takes (no category, no export page)
    CPrepareData m_src;
    CPrepareData m_des;
    QMap<int, QList<int>> m_pendingTypes;
    QMap<CKvID, bool> m_iCloudStates;
    bool m_passwordProtected = false;
    bool m_devicesNotReady = false;
};

class C1ClickPreparePage : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    C1ClickPreparePage(int mode, QWidget* parent = nullptr);
    // Fills the sides' device lists; called once the page's signals are connected.
    void init();
    void setInputsDisabled(bool disabled);
    void retranslate() override;

    CSrcSelect* srcSelect() const { return m_srcSelect; }
    CTypeSelect* typeSelect() const { return m_typeSelect; }
    CTransferArea* transferArea() const { return m_transferArea; }
    CTransTitle* loadingTitle() const { return m_loadingTitle; }
    // 0 the sides, 1 the loading title.
    CTab* upperTab() const { return m_tab; }
    // The transfer button was pressed: the page loads, or has loaded, what was ticked.
    bool isStarted() const;

signals:
    // The obstacles found while loading; 1 when there are none.
    void sigAboutToTransfer(int mask);

public slots:
    void onDeviceUnsupport(bool unsupported);

private slots:
    void onInitFinished();
    void onStartTrans();

private:
    CSrcSelect* m_srcSelect;
    CTypeSelect* m_typeSelect;
    CTransferArea* m_transferArea;
    CTransTitle* m_loadingTitle;
    CTab* m_tab;
    CVBox* m_layout;
    int m_mode;
};
