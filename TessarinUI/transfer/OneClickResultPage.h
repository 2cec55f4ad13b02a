#pragma once

// The last page of a 1-Click Transfer: a picture of the destination with
// the completion title, the number of files transferred, the failure tip
// with its "Detail" and "Solution" links when files failed, and two
// buttons: Complete (leave the wizard) and View (open the export folder,
// or show where the items went on the device). A transfer that stopped
// part-way (cancelled, or a device lost) shows the destination in orange
// under "Transfer Cancelled!" and says what stopped it in the words of the
// category pages' results (TransferTexts.h).
//
//  - C1ClickResultPage: the page; the result comes from CTranRltBase.
//  - CRltTypeView: the tip picture that View shows above its button.

#include "transfer/TranRltBase.h"
#include "transfer/TransferOutcome.h"

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"
#include "widgets/TipLine.h"

#include <QPoint>

class CClrButton;
class CIdBtn;
class QLabel;

class C1ClickResultPage : public CDrawLineWidget, public CUIObject, public CTranRltBase
{
    Q_OBJECT

public:
    // id: the wizard's operation number followed by the destination device
    // number; the result is read under the operation number alone.
    // outcome: how the copy ended, with the PC files of the source left out
    // before it (those nothing takes, those not converted), named among the failed.
    C1ClickResultPage(const CKvID& id, int mode, QWidget* parent = nullptr, const TransferOutcome& outcome = {});

    // The folder View opens when the destination is the PC: the one the
    // export made, else the one named before the copy.
    void setExportFolder(const QString& folder) { m_exportFolder = folder; }
    QString exportFolder();
    void retranslate() override;

    // "Import Completed", "Copy Completed" or "Transfer Completed"; empty otherwise.
    static QString titleText(int mode);
    // The destination picture: the PC for mode 3, else an iPad or a phone;
    // green when the transfer completed, else orange.
    static QString destinationPicture(int mode, int destinationDevice, bool completed = true);
    // How the transfer ended; Failed when it stored nothing while files failed.
    TransferEnd end();

    CIdBtn* completeButton() const { return m_completeButton; }
    CClrButton* viewButton() const { return m_viewButton; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* filesLabel() const { return m_filesLabel; }
    CTipLine* failedLabel() const { return m_failedLabel; }
    QLabel* pictureLabel() const { return m_pictureLabel; }
    QString pictureFile() const { return m_pictureFile; }

signals:
    // The user chose Complete.
    void sigComplete();

public slots:
    void onBtnClicked();
    // "Detail" writes the failed-file report and lists the failed files, "Solution" opens the help page.
    void onOpenLink(const QString& href);

private slots:
    // The destination device left: View, which shows where the items went
    // on it, is greyed.
    void onDevOffline(int device);

private:
    // View is greyed when nothing arrived or the destination device is gone.
    void updateViewButton();
    void onView(QWidget* anchor);
    // The failure tip, or what stopped the transfer; empty when neither.
    QString failedText();

    int m_mode;
    TransferOutcome m_outcome;
    // The destination device; -1 for the PC.
    int m_destination = -1;
    bool m_destinationGone = false;
    CIdBtn* m_completeButton = nullptr;
    CClrButton* m_viewButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_filesLabel = nullptr;
    CTipLine* m_failedLabel = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QString m_pictureFile;
    QString m_exportFolder;
};

// Shows, as a tool tip over the View button, where a transfer of the mode
// put the items on the device.
class CRltTypeView
{
public:
    explicit CRltTypeView(int mode) : m_mode(mode) { }

    void showTip(QWidget* anchor) const;

    // The device-to-device picture for mode 2, the PC-to-device one otherwise.
    static QString tipPicture(int mode);
    // Above the anchor by the picture's and its own height; (0, 0) without one.
    static QPoint tipPosition(const QWidget* anchor, int pictureHeight);

private:
    int m_mode;
};
