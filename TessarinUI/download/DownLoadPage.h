#pragma once

// CDownLoadPage: the video download page of the device area. The user pastes
// a link and downloads the video to a PC folder or onto a ready device; the
// device library runs each download as a task and the list below shows them
// with their progress. Building the page hands the library its download
// data folder and reads the stored downloads on a worker; below
// the list a row of buttons opens popular video sites.

#include "core/tasks/SyncTaskMgr.h"
#include "core/tasks/UIObject.h"
#include "download/DownLoadData.h"
#include "widgets/DrawLineWidget.h"

#include <QMap>
#include <QVector>

class CClrButton;
class CDownLoadDelegate;
class CDownLoadlistModel;
class CElidingComboBox;
class CHBox;
class CLineEdit;
class CLowVersionTipBar;
class CPushButton;
class QLabel;
class QListView;

class CDownLoadPage : public CDrawLineWidget, public CUIObject, public CThreadOwerObj
{
    Q_OBJECT

public:
    explicit CDownLoadPage(QWidget* parent = nullptr);
    // Its work still running is cancelled; the model then stops the downloads.
    ~CDownLoadPage() override;

    void retranslate() override;

    // The folder where downloads for a device wait before they are copied.
    QString stagingFolder() const { return m_stagingFolder; }
    // The device library's download data folder: the application-data folder and "/".
    static QString downloadDataDir();
    // The target of the combo: -1 for the PC, else a device.
    int currentTarget() const { return m_currentTarget; }
    // Targets in combo order, -1 (the PC) first.
    QVector<int> targets() const { return m_targets; }

    CElidingComboBox* targetCombo() const { return m_combo; }
    CLineEdit* folderEdit() const { return m_folderEdit; }
    CPushButton* browseButton() const { return m_browseButton; }
    CLineEdit* linkEdit() const { return m_linkEdit; }
    CClrButton* downloadButton() const { return m_downloadButton; }
    QListView* listView() const { return m_list; }
    CDownLoadlistModel* model() const { return m_model; }
    CDownLoadDelegate* delegate() const { return m_delegate; }
    CLowVersionTipBar* tipBar() const { return m_tipBar; }
    // The label under a site's button (site name in lower case); null when none.
    QLabel* siteLabel(const QString& site) const { return m_siteLabels.value(site); }

public slots:
    void download();
    void onDeviceChanged(int deviceId, int state);
    void comboBoxChanged(int index);
    void selectDir();
    void updateListView();
    void getHistoryRecord(QList<CDownLoadData> downloadList);
    void refreshDownloadButton(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void createSiteButtons();
    void siteClicked(const QString& site);
    void refreshTargets();
    void setListVisible(bool visible);
    void subscribeDeviceEvents();
    void loadHistory();
    // A task id that no row and no stored task of the device library uses.
    int newTaskId() const;

    QLabel* m_targetLabel = nullptr;
    CElidingComboBox* m_combo = nullptr;
    CLineEdit* m_folderEdit = nullptr;
    CPushButton* m_browseButton = nullptr;
    CLineEdit* m_linkEdit = nullptr;
    CClrButton* m_downloadButton = nullptr;
    QListView* m_list = nullptr;
    CHBox* m_siteLayout = nullptr;
    QLabel* m_hotLabel = nullptr;
    QWidget* m_topSpacer = nullptr;
    QWidget* m_bottomSpacer = nullptr;
    CLowVersionTipBar* m_tipBar = nullptr;
    CDownLoadlistModel* m_model = nullptr;
    CDownLoadDelegate* m_delegate = nullptr;

    QVector<int> m_targets{-1};
    int m_currentTarget = -1;
    QString m_stagingFolder;
    QMap<QString, QLabel*> m_siteLabels;
};
