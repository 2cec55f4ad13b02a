/*
 * Shows the update check to the user: a waiting window while it runs, then one window or tip for
 * the outcome. AutoUpdateWindow starts the check and gets the answer in onCheckEnd, which closes
 * the waiting window and picks the follow-up by state. Each way of leaving the waiting window goes
 * through stopCheck, so that no answer arrives for a window that is closed or gone. stopCheck may
 * therefore run several times for one closing, and what it calls has to bear that. The helpers at
 * the top build the centred rows, pictures and closing buttons that the windows share.
 */
#include "shell/UpdateWindows.h"

#include "core/settings/ResourceFiles.h"
#include "shell/AppInfo.h"
#include "widgets/Box.h"
#include "widgets/LoadingLabel.h"
#include "widgets/PushButton.h"
#include "widgets/SyncButton.h"
#include "widgets/TipWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

// %1 takes the font size in pixels.
const QString kTextStyle = QStringLiteral("QLabel { color: rgba(51, 51, 51, 1); font-size: %1px; }");

QSpacerItem* sideSpacer()
{
    // Expanding in width only: one on each side shares the spare width and centres what is
    // between, while a single one before a widget pushes it to the right.
    return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A row with a spacer on each side of widget (or only before it).
QHBoxLayout* centredRow(QWidget* widget, Qt::Alignment alignment, bool trailingSpacer = true)
{
    auto* row = new QHBoxLayout();
    row->addItem(sideSpacer());
    row->addWidget(widget, 0, alignment);
    if (trailingSpacer)
        row->addItem(sideSpacer());
    return row;
}

QLabel* pictureLabel(const char* image)
{
    // Created without a parent; Qt gives it one when its row joins the layout of a window, which
    // then owns it.
    auto* label = new QLabel();
    label->setPixmap(QPixmap(resPath(QString::fromLatin1(image))));
    return label;
}

CSyncButton* closingButton(QDialog* window, const char* text, const char* objectName)
{
    // tr() gets a variable here, which Qt's string extraction can't read. Callers therefore wrap
    // the literal in QT_TRANSLATE_NOOP with the context "QObject", the one this lookup uses.
    auto* button = new CSyncButton(QObject::tr(text), nullptr);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFixedHeight(32);
    button->setMinimumWidth(90);
    QObject::connect(button, &QPushButton::clicked, window, &QWidget::close);
    return button;
}

} // namespace

AutoUpdateWindow::AutoUpdateWindow(QWidget* parent)
    : PopupWindow(parent, {}, PopupWindowTitle::CloseButton), loadingLabel(new CLoadingLabel()),
      textLabel(new QLabel()), cancelButton(new CPushButton())
{
    setFixedSize(440, 240);
    loadingLabel->setSpeed(500);
    QHBoxLayout* loadingRow = centredRow(loadingLabel, Qt::AlignTop);
    loadingRow->setContentsMargins(0, 44, 0, 0);
    contentLayout->addLayout(loadingRow);

    textLabel->setStyleSheet(kTextStyle.arg(14));
    QHBoxLayout* textRow = centredRow(textLabel, Qt::AlignHCenter | Qt::AlignTop);
    textRow->setContentsMargins(0, 26, 0, 0);
    contentLayout->addLayout(textRow);

    cancelButton->setStylePreset(true);
    cancelButton->setText(QObject::tr("Cancel"));
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    cancelButton->setMinimumWidth(90);
    cancelButton->setFixedHeight(35);
    QHBoxLayout* buttonRow = centredRow(cancelButton, {}, false);
    buttonRow->setContentsMargins(0, 16, 20, 20);
    contentLayout->addLayout(buttonRow);

    connect(cancelButton, &QPushButton::clicked, this, &AutoUpdateWindow::CancelClicked);

    loadingLabel->start();
    textLabel->setText(QObject::tr("Checking for a new version..."));
    textLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 16px; }"));
}

AutoUpdateWindow::~AutoUpdateWindow()
{
    // The check's callback holds this, so the task has to be stopped before the members it uses
    // are destroyed.
    stopCheck();
}

int AutoUpdateWindow::run()
{
    // The work runs on the task pool, so the modal loop can start at once and keep the animation
    // and the Cancel button alive.
    startCheck();
    return exec();
}

void AutoUpdateWindow::startCheck()
{
    startNewVersionCheck(this, [this](const NewVersionInfo& info) { onCheckEnd(info); });
}

QString AutoUpdateWindow::text() const
{
    return textLabel->text();
}

// A running check ends its cancelled download by itself; its answer is dropped.
void AutoUpdateWindow::stopCheck()
{
    stopTasks();
    loadingLabel->stop();
}

void AutoUpdateWindow::CancelClicked()
{
    // close() leads to closeEvent, which stops the check as well; stopping first means the answer
    // is already dropped when closing begins.
    stopCheck();
    close();
}

void AutoUpdateWindow::closeEvent(QCloseEvent* event)
{
    stopCheck();
    PopupWindow::closeEvent(event);
}

void AutoUpdateWindow::done(int code)
{
    // Needed besides closeEvent because QDialog turns Esc into reject(), which ends in done()
    // without a close event.
    stopCheck();
    PopupWindow::done(code);
}

void AutoUpdateWindow::onCheckEnd(const NewVersionInfo& info)
{
    // Runs inside the callback of the very task it stops, so stopTasks has to allow a call from
    // there.
    stopCheck();
    // Hides the waiting window before the result appears. The follow-up runs its own modal loop
    // within this call, so run() returns only after that window is closed too, and this object
    // stays valid as its parent meanwhile.
    close();
    switch (info.state) {
    case CHECK_FAILED:
        showCheckFailedTip(this);
        break;
    case CHECK_NEWER:
        showNewVersionWindow(this, info);
        break;
    case CHECK_LATEST:
        showNoNewVersionWindow(this);
        break;
    default:
        break;
    }
}

HasNewVersionWindow::HasNewVersionWindow(const QString& version, const NewVersionInfo& info, QWidget* parent)
    : PopupWindow(parent, {}, PopupWindowTitle::CloseButton)
{
    setFixedSize(400, 260);
    QHBoxLayout* logoRow = centredRow(pictureLabel("../res/main/AboutLogo.png"), Qt::AlignTop);
    logoRow->setContentsMargins(0, 12, 0, 0);
    contentLayout->addLayout(logoRow, 0);

    auto* texts = new CVBox();
    auto* message = new QLabel(
        QObject::tr("A new version of %1 %2 is available.").arg(CAppInfo::instance().aboutName(), version)
        + QStringLiteral(" ") + QObject::tr("If you want to update now, please visit:"));
    // One arg() replaces both %1, so the address is the link's target as well as its visible text.
    auto* link = new QLabel(QStringLiteral("<a  style=\"color: rgb(57, 155, 255)\" href=\"%1\">%1</a>").arg(info.url));
    link->setObjectName(QStringLiteral("releaseLink"));
    // Lets Qt open the page in the desktop's browser when the link is clicked; without it the
    // label would only emit linkActivated.
    link->setOpenExternalLinks(true);
    for (QLabel* label : {message, link}) {
        label->setStyleSheet(kTextStyle.arg(15));
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    auto* textBox = new QVBoxLayout();
    textBox->setContentsMargins(25, 0, 25, 0);
    textBox->addLayout(texts);
    contentLayout->addLayout(textBox, 0);

    auto* buttonRow = new CHBox();
    buttonRow->setContentsMargins(0, 0, 25, 20);
    buttonRow->addSpacer(0, 0);
    buttonRow->addWidget(closingButton(this, QT_TRANSLATE_NOOP("QObject", "Cancel"), "CancelButton"));
    contentLayout->addLayout(buttonRow, 0);
}

NoNewVersionWindow::NoNewVersionWindow(QWidget* parent) : PopupWindow(parent, {}, PopupWindowTitle::CloseButton)
{
    setFixedSize(440, 240);
    QHBoxLayout* pictureRow = centredRow(pictureLabel("../res/widgets/complete.png"), Qt::AlignTop);
    pictureRow->setContentsMargins(0, 50, 0, 0);
    // The stretch factors 2, 2 and 1 of the three rows share out the spare height, with the button
    // row getting the smallest part.
    contentLayout->addLayout(pictureRow, 2);

    auto* message = new QLabel(QObject::tr("You are using the latest version."));
    message->setStyleSheet(kTextStyle.arg(14));
    contentLayout->addLayout(centredRow(message, {}), 2);

    auto* buttonRow = new CHBox();
    buttonRow->setContentsMargins(0, 0, 20, 20);
    buttonRow->addSpacer(0, 0);
    buttonRow->addWidget(closingButton(this, QT_TRANSLATE_NOOP("QObject", "OK"), "OKButton"));
    contentLayout->addLayout(buttonRow, 1);
}

void showNewVersionWindow(QWidget* parent, const NewVersionInfo& info)
{
    // The window lives on the stack and exec() blocks, so it is destroyed as soon as the user
    // closes it. Only the URL is taken from info inside; the version shown is the first argument.
    HasNewVersionWindow window(info.version, info, parent);
    window.exec();
}

void showNoNewVersionWindow(QWidget* parent)
{
    NoNewVersionWindow window(parent);
    window.exec();
}

void showCheckFailedTip(QWidget* parent)
{
    // Also reached when a newer version was found but its description names no release page.
    TipWindow tip(QObject::tr("Failed to check for updates."), parent);
    tip.exec();
}
