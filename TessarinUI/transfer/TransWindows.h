#pragma once

// The category transfer windows whose source is items of a device, and the
// layer they share with the import window:
//  - CTransWin<T>: a window with its selected-source view (device ids or
//    PC paths) over the window's type check list;
//  - CTransFromDevice: device items as the source; checks the destination
//    and leads through the iCloud, decrypt and trust pages when needed;
//  - CTransDeviceToDevice: to another device;
//  - CTransExportToPCWin: to a PC folder the user picks.
// A category page uses them in this order: construct (with the page as
// parent), addDstDevice (device to device only), setSrcItems, run(); when
// run() answers false it shows resultPage().

#include "transfer/SrcSelectedView.h"
#include "transfer/TransforWizard.h"

#include "core/controller/DataCategory.h"
#include "widgets/SyncButton.h"

#include <QLabel>

#include <list>

// folder + "/" + the name of the export folder the export will make in it;
// empty for an empty folder.
QString exportFolderPath(const QString& folder);
// The device is ready, or the user trusted the computer when asked; false
// without a device controller.
bool isDestinationUsable(int device);

template <typename T>
class CTransWin : public CTransforWizard, public CSrcSelectedView<T>
{
public:
    CTransWin(int mode, bool myDeviceMode, QWidget* parent) : CTransforWizard(myDeviceMode, parent)
    {
        this->setTypeView(typeView());
        this->setMode(mode);
        typeView()->setAddVisible(mode == TRANS_PC2DEVICE);
    }

    int countOfType(int type) override { return CSrcSelectedView<T>::countOfType(type); }
    void refreshTypeTexts() override { CSrcSelectedView<T>::refreshTypeTexts(); }

    // The type of the first source id, else of the first destination id.
    QVector<int> sourceTypes() const override
    {
        if (!m_myDeviceMode)
            return {};
        if (!m_src.ids.empty())
            return {typeOfId(m_src.ids.front())};
        if (!m_des.ids.empty())
            return {typeOfId(m_des.ids.front())};
        return {};
    }

    void updateSelection() override
    {
        const int count = this->selectedCount();
        const bool disabled = count < 1 && !this->hasBackupType();
        if (pageKind() == SourcePage)
            leftButton()->setEnabled(!disabled);
        if (statusLabel())
            statusLabel()->setText(
                QObject::tr("You have selected %1 items:").arg(QStringLiteral("<b>%1</b>").arg(count)));
    }
};

class CTransFromDevice : public CTransWin<CKvID>
{
    Q_OBJECT

public:
    CTransFromDevice(int mode, bool myDeviceMode, QWidget* parent);

    // The items to transfer; true when the list is empty.
    bool setSrcItems(const std::list<CKvID>& items);

    bool run() override;
    void addSrcItems(const QVariantList& list) override;
    QVariantList sourceList() override;
    void onLoadFinished() override;
    void onCancelClicked() override;
    void onConfirm() override;

    // A two-segment id (device, type) stands for its whole category.
    bool isContainer(const CKvID& item) const override;
    CKvID categoryId(int type) const override;
    bool isSyncedType(int type) const override;

public slots:
    void onRemoveType(int type);

protected:
    bool hasSyncedSourceTypes() const;
    bool needsDecrypt() const;
    // After the user switched iCloud off: lists the synced types again.
    void refreshSyncedTypes();
    // Hands the typed backup password to the device; a wrong one keeps the page.
    void decryptAndTransfer();
    void startTransfer();
    // What follows the source page: iCloud, trust or decrypt page, or the copy.
    void continueFromSource(bool askICloud);
    bool destinationReady() const;

    // The device whose categories would be the source; the windows work on
    // the items they were given and leave it at -1.
    const int m_srcDevice = -1;
};

class CTransDeviceToDevice : public CTransFromDevice
{
    Q_OBJECT

public:
    CTransDeviceToDevice(bool myDeviceMode, QWidget* parent);

    void addDstDevice(int device);

    bool run() override;
    void onConfirm() override;
    void onCancelClicked() override;
};

class CTransExportToPCWin : public CTransFromDevice
{
    Q_OBJECT

public:
    CTransExportToPCWin(bool myDeviceMode, QWidget* parent);

    bool run() override;
    QString destinationName() const override { return m_exportPath; }
    void onCancelClicked() override;
    void onConfirm() override;

public slots:
    void reject() override;

private:
    // The folder "Open folder" opens; empty while the window has none.
    QString m_exportPath;
};
