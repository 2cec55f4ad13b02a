/*
 * Shows the stops of a transfer, where the user passes a check or skips it and the remaining
 * obstacle mask goes on through sigContinue. The base class owns the flow: onCheck() moves the
 * state, calls the page's verify() and, when that passes, beforeContinue() before it emits; a skip
 * goes straight to those last two steps. setState() leads to retranslate(), where the check pages
 * choose their texts by m_state. A page can be gone when its check returns, so a QPointer is
 * tested before members are used again.
 */
#include "transfer/TipTransPages.h"

#include "transfer/ICloudJobs.h"

#include "content/jobs/BackupExecs.h"
#include "content/pages/ICloudSwitchPage.h"
#include "core/controller/DataCategory.h"
#include "core/controller/DeviceFacts.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncExec.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/PWProtectedContent.h"
#include "widgets/SyncButton.h"
#include "widgets/TransTitle.h"

#include "DataType.h"

#include <QLabel>
#include <QPointer>

void setLinkText(QLabel* label, const QString& text, const QString& href)
{
    if (!label)
        return;
    // The colour becomes part of the markup, so the link has to be set again after the label is
    // enabled or disabled.
    const QString colour = label->isEnabled() ? QStringLiteral("0ea1fa") : QStringLiteral("bbbbbb");
    label->setText(QStringLiteral("<a style='color:#%3;text-decoration:none;font-size: 16px' href=\"%2\">%1</a>")
                       .arg(text.toHtmlEscaped(), href, colour));
}

// The mode is stored as the object's id, and pageMode() reads it back from there; a page given
// another id later no longer knows its mode.
CTipTransPageBase::CTipTransPageBase(int mode, int mask, QWidget* parent)
    : CDrawLineWidget(parent), CUIObject(CKvID(mode)), m_mask(mask)
{
    auto* main = new CVBox;
    main->setContentsMargins(20, 0, 20, 0);
    setLayout(main);
    main->addSpacer(0, 0);
    m_title = new CTransTitle;
    m_title->setFixedHeight(212);
    main->addWidget(m_title, 0, Qt::AlignHCenter);

    // A panel of a fixed height in a box of its own; its row is returned.
    const auto addPanel = [main](int height) {
        auto* panel = new CDrawLineWidget;
        panel->setFixedHeight(height);
        auto* row = new CHBox;
        panel->setLayout(row);
        auto* box = new CVBox;
        box->addWidget(panel);
        main->addLayout(box);
        return row;
    };
    m_contentLayout = addPanel(348);
    main->addSpacer(0, 0);
    m_bottomLayout = addPanel(125);

    auto* linkBox = new CHBox;
    linkBox->setSpacing(25);
    m_skipLink = new QLabel;
    m_skipLink->setFixedHeight(40);
    m_skipLink->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    linkBox->addWidget(m_skipLink, 0, Qt::AlignBottom);
    m_bottomLayout->addLayout(linkBox);
    m_bottomLayout->addSpacer(0, 0);
    m_button = new CClrButton;
    m_button->setMinimumWidth(160);
    m_button->setFixedHeight(48);
    m_button->setFontPixelSize(20);
    m_bottomLayout->addWidget(m_button);
    m_bottomLayout->addSpacer(0, 0);

    connect(m_button, &QAbstractButton::clicked, this, &CTipTransPageBase::onCheck);
    connect(m_skipLink, &QLabel::linkActivated, this, &CTipTransPageBase::onOpenLink);
    // Only the action is set here; while the category is empty, writeCloseAction() records
    // nothing.
    usageAction = L"prompt";
}

void CTipTransPageBase::updateLinks()
{
    setLinkText(m_skipLink, QObject::tr("Skip"), QStringLiteral("skip"));
}

void CTipTransPageBase::setBusy(bool busy)
{
    emit sigDoCheck(busy);
    // Must come before updateLinks(), which takes the link's colour from the enabled state.
    m_skipLink->setEnabled(!busy);
    updateLinks();
}

void CTipTransPageBase::setState(int state)
{
    m_state = state;
    // The action follows the state, so the next click or close is recorded under what the page
    // shows: after a failed iCloud check that is still_on, not prompt.
    usageAction = state == Failed ? failedAction() : std::wstring(L"prompt");
    retranslate();
}

void CTipTransPageBase::onCheck()
{
    // Recorded before setState(Verifying) puts the action back to prompt, so that a retry after a
    // failure is logged under the failed action.
    writeUsageAction(usageCategory.c_str(), usageAction.c_str(), 3, 1);
    setState(Verifying);
    m_skipLink->setEnabled(false);
    m_button->setText(QObject::tr("Verifying"));
    m_button->setEnabled(false);
    QPointer<CTipTransPageBase> alive(this);
    setBusy(true);
    const int result = verify();
    // The page may have been destroyed during verify(); then no member may be touched and no
    // further signal goes out.
    if (!alive)
        return;
    setBusy(false);
    m_skipLink->setEnabled(true);
    m_button->setText(QObject::tr("Continue"));
    m_button->setEnabled(true);
    setState(result);
    if (result == Prompt) {
        beforeContinue();
        emit sigContinue(m_mask);
    }
}

void CTipTransPageBase::onOpenLink(const QString&)
{
    // Lets through only a signal of the skip label itself, and nothing while a check runs, since
    // onCheck() will decide then whether to continue.
    if (sender() != m_skipLink || m_state == Verifying)
        return;
    writeUsageAction(usageCategory.c_str(), usageAction.c_str(), 4, 1);
    beforeContinue();
    emit sigContinue(m_mask);
}

void CTipTransPageBase::onGetUEKeyData(QString& category, QString& action)
{
    category = QString::fromStdWString(usageCategory);
    action = QString::fromStdWString(usageAction);
}

void CTipTransPageBase::showEvent(QShowEvent* event)
{
    CDrawLineWidget::showEvent(event);
    // The right margin takes the link's width to balance the link on the left, which keeps the
    // button between its two spacers near the middle. With the link hidden the margins stay as
    // they were.
    if (m_skipLink->isVisible())
        m_bottomLayout->setContentsMargins(20, 0, m_skipLink->width(), 40);
}

void CTipTransPageBase::writeCloseAction()
{
    if (isVisible() && !usageCategory.empty() && !usageAction.empty())
        writeUsageAction(usageCategory.c_str(), usageAction.c_str(), 1, 1);
}

// With mask 0 and the base verify(), which returns 0, a click on the button passes at once and
// emits sigContinue(0).
CNoItemTransPage::CNoItemTransPage(int mode, QWidget* parent) : CTipTransPageBase(mode, 0, parent)
{
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(resPath(QStringLiteral("../res/transfer/no_trans_item.png"))));
    m_contentLayout->addSpacer(0, 0);
    m_contentLayout->addWidget(picture);
    m_contentLayout->addSpacer(0, 0);
    // Each page calls this in its own constructor, because a virtual call made in the base
    // constructor would not reach the override.
    retranslate();
}

void CNoItemTransPage::setName(const QString& name)
{
    m_name = name;
    retranslate();
}

void CNoItemTransPage::retranslate()
{
    const QString text = pageMode() == 1
                             ? QObject::tr("Oops, Tessarin loaded 0 file from folder '%1' for you this time.")
                             : QObject::tr("Oops, Tessarin loaded 0 files on device '%1' for you this time.");
    m_title->setText(QObject::tr("No File"), text.arg(m_name));
    m_button->setText(QObject::tr("I got it"));
    m_skipLink->hide();
}

CiCloudSwitchOnTransPage::CiCloudSwitchOnTransPage(int mode, int mask, QWidget* parent)
    : CTipTransPageBase(mode, mask, parent)
{
    // Contacts come first, and only the bit whose steps are shown is taken out: with both set, the
    // tip shows contacts and NotesSynced stays in m_mask. With neither set, the tip shows notes.
    int type = DT_Note;
    if (m_mask & CiCloudSwitchOnExec::ContactsSynced) {
        type = DT_Contact;
        m_mask &= ~CiCloudSwitchOnExec::ContactsSynced;
    } else if (m_mask & CiCloudSwitchOnExec::NotesSynced) {
        m_mask &= ~CiCloudSwitchOnExec::NotesSynced;
    }
    m_tip = new CiCloudSwitchTip(fileTypeInfoByType(type).name, true);
    connect(this, &CiCloudSwitchOnTransPage::sigResetTip, m_tip, &CiCloudSwitchTip::onReset);
    m_contentLayout->addSpacer(0, 0);
    m_contentLayout->addLayout(m_tip);
    m_contentLayout->addSpacer(0, 0);
    retranslate();
    writeUsageAction(L"icloud", L"trigger", 11, 1);
}

void CiCloudSwitchOnTransPage::retranslate()
{
    // The constructor's call runs before setCategories(), so the name can be empty; the Prompt
    // text shown at that point does not use it.
    const QString device = m_categories.isEmpty() ? QString() : deviceName(m_categories.first().toInt());
    switch (m_state) {
    case Verifying:
        m_title->setText(QObject::tr("Verifying iCloud"),
                         QObject::tr("Verifying iCloud on device '%1' for you, please wait a moment...").arg(device));
        m_button->setText(QObject::tr("Verifying"));
        break;
    case Failed:
        m_title->setText(QObject::tr("iCloud Is Still On"),
                         QObject::tr("iCloud on device '%1' is still on, please try again or click 'Skip' to abort "
                                     "transferring Contacts and Notes.")
                             .arg(device));
        m_button->setText(QObject::tr("Continue"));
        break;
    default:
        m_title->setText(QObject::tr("Close iCloud"),
                         QObject::tr("Contacts and Notes cannot be transferred if you don't turn off iCloud."));
        m_button->setText(QObject::tr("Continue"));
        break;
    }
    updateLinks();
    m_skipLink->setToolTip(QObject::tr("Contact and note won't be transferred if skipping"));
}

int CiCloudSwitchOnTransPage::verify()
{
    CiCloudSwitchOnExecRlt holder;
    auto job = std::make_unique<CiCloudSwitchOnExec>();
    // Connected before DO_EXEC takes the job over; the mask found is read from holder after the
    // wait.
    connect(job.get(), &CiCloudSwitchOnExec::sigEmitResult, &holder, &CiCloudSwitchOnExecRlt::onGetResult);
    QPointer<CiCloudSwitchOnTransPage> alive(this);
    DO_EXEC(m_button->syncUI(), taskOwnerOf(this), std::move(job), &CiCloudSwitchOnExec::run, m_categories);
    // The value returned for a destroyed page has no effect, as onCheck() makes the same test
    // before it looks at the result.
    if (!alive)
        return Failed;
    const int found = holder.mask;
    // Only the two sync bits are merged into the mask, yet any value above 0 fails the check.
    m_mask |= found & (CiCloudSwitchOnExec::NotesSynced | CiCloudSwitchOnExec::ContactsSynced);
    if (found > 0) {
        // Contacts win again when both are still on; once only notes remain, the next failed check
        // switches the tip to the notes steps.
        emit sigResetTip((found & CiCloudSwitchOnExec::ContactsSynced) != 0);
        return Failed;
    }
    return Prompt;
}

void CiCloudSwitchOnTransPage::beforeContinue()
{
    // Runs after a passed check and after a skip alike, so sigContinue carries neither sync bit,
    // only the other obstacles.
    m_mask &= ~(CiCloudSwitchOnExec::NotesSynced | CiCloudSwitchOnExec::ContactsSynced);
}

CPWProtectedTransPage::CPWProtectedTransPage(int mode, int mask, QWidget* parent)
    : CTipTransPageBase(mode, mask, parent)
{
    // The panel's decrypt button starts the check instead; onCheck() goes on updating the base
    // button while it is hidden.
    m_button->hide();
    m_content = new CPWProtectedContent;
    m_contentLayout->addSpacer(0, 0);
    m_contentLayout->addLayout(m_content);
    m_contentLayout->addSpacer(0, 0);
    connect(m_content, &CPWProtectedContent::sigDecrypt, this, &CPWProtectedTransPage::onCheck);
    usageCategory = L"itunes_backup";
    retranslate();
}

void CPWProtectedTransPage::retranslate()
{
    switch (m_state) {
    case Verifying:
        m_title->setText(QObject::tr("Verifying iTunes Backup Password"),
                         QObject::tr("Verifying iTunes backup password for you, please wait a moment..."));
        break;
    case Failed:
        m_title->setText(
            QObject::tr("Invalid iTunes Backup Password"),
            QObject::tr("Please try again or click 'Skip' to abort transferring messages and voice mails."));
        break;
    default:
        m_title->setText(QObject::tr("Decrypt iTunes Backup"),
                         QObject::tr("Messages and Voice Mails cannot be transferred if you don't enter the password "
                                     "below to decrypt iTunes backup."));
        break;
    }
    updateLinks();
    m_skipLink->setToolTip(QObject::tr("Messages and voice mails won't be transferred if skipping."));
    // The page's state number is handed over as the panel's own, so the two sets of state values
    // must agree.
    if (m_content)
        m_content->setState(m_state);
}

int CPWProtectedTransPage::verify()
{
    if (!m_content || !m_content->decryptButton())
        return Failed;
    CClrButton* decrypt = m_content->decryptButton();
    // Disabled during the wait so that a second click cannot start another check inside this one.
    decrypt->setEnabled(false);
    m_content->setState(CPWProtectedContent::Verifying);
    QPointer<CPWProtectedTransPage> alive(this);
    // The id must be the source device by now; the constructor set it to the mode.
    const quint64 status = DO_EXEC(decrypt->syncUI(), taskOwnerOf(this), std::make_unique<CCheckPasswordExec>(),
                                   &CCheckPasswordExec::run, CKvID(getID().toInt()), m_content->password());
    if (!alive)
        return Failed;
    decrypt->setEnabled(true);
    // Any status other than 0 counts as a failed check, whatever its cause.
    return status == 0 ? Prompt : Failed;
}
