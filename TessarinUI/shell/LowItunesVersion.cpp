/*
 * Builds a popup with a picture, a text holding a download link and an OK button that accepts it.
 * The link address comes from the configuration and is written into the text. A click hands it to
 * onOpenLink, which records the usage and then opens the address with the desktop's handler.
 */
#include "shell/LowItunesVersion.h"

#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/SyncButton.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

CLowItunesVersion::CLowItunesVersion(QWidget* parent) : PopupWindow(parent, {}, PopupWindowTitle::CloseButton)
{
    setFixedSize(640, 485);
    contentLayout->setContentsMargins(20, 20, 20, 20);
    contentLayout->addSpacer(0, 0);

    auto* body = new CVBox();
    body->setSpacing(20);
    body->setContentsMargins(50, 0, 50, 0);
    auto* picture = new QLabel();
    picture->setPixmap(QPixmap(resPath(QStringLiteral("../res/widgets/itunes_install.png"))));
    body->addWidget(picture, 0, Qt::AlignHCenter);

    // The inner arg puts the address into the opening tag; the outer one fills both marks in a
    // single pass, so an escape such as %20 in the address is not taken for a place mark.
    auto* tip = new QLabel(QObject::tr("Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.")
                               .arg(QStringLiteral("<a style=\"color: rgb(57, 155, 255)\" href=\"%1\">")
                                        .arg(CConfigFile::value(QStringLiteral("ituneLowVerion32"))),
                                    QStringLiteral("</a>")));
    tip->setMinimumWidth(530);
    tip->setWordWrap(true);
    tip->setAlignment(Qt::AlignHCenter);
    tip->setObjectName(QStringLiteral("lowversionTip"));
    tip->setStyleSheet(QStringLiteral("QLabel#lowversionTip{ font-size: 16px;color: #333333;}"));
    // QLabel opens no external links by itself unless told to, so the click arrives as this
    // signal.
    connect(tip, &QLabel::linkActivated, this, &CLowItunesVersion::onOpenLink);
    body->addWidget(tip);
    contentLayout->addLayout(body);
    contentLayout->addSpacer(0, 0);

    auto* ok = new CSyncButton(QObject::tr("OK"), nullptr);
    ok->setMinimumSize(90, 30);
    connect(ok, &QPushButton::clicked, this, &PopupWindow::accept);
    contentLayout->addWidget(ok, 0, Qt::AlignRight);
}

void CLowItunesVersion::onOpenLink(const QString& link)
{
    writeUsageAction(L"itunes_install", L"click_here", 1, 1);
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}
