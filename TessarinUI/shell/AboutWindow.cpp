/*
 * Builds the About popup once, in its constructor, from configuration values and picture files.
 * Each band of the window is a horizontal box added to the popup's content layout, so the order of
 * the calls in buildUi is the order from top to bottom. The badge is a label that does its own
 * painting from radii and colours held in its fields.
 */
#include "shell/AboutWindow.h"

#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "shell/AppInfo.h"
#include "widgets/Box.h"

#include <QPainter>

bool isBetaBuild()
{
    // The comparison is case-sensitive: "yes", "1" or an empty value means no badge.
    return CConfigFile::value(QStringLiteral("isBetaVersion")) == QLatin1String("YES");
}

CRoundLabel::CRoundLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
}

void CRoundLabel::setRadius(int x, int y)
{
    xRadius = x;
    yRadius = y;
    // Only schedules a repaint; Qt merges several requests, so setting radius and colours in a row
    // normally paints once.
    update();
}

void CRoundLabel::setColors(const QColor& text, const QColor& background)
{
    textColor = text;
    backgroundColor = background;
    update();
}

void CRoundLabel::paintEvent(QPaintEvent*)
{
    // QLabel's own painting is not called, so a pixmap, rich text or alignment set on this label
    // would not show.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Without a pen the shape gets no outline; the pen is set again below because drawText takes
    // its colour from it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor);
    // Absolute size makes the radii pixels: the default 2 by 2 rounds the corners equally on a
    // short and a wide badge.
    painter.drawRoundedRect(rect(), xRadius, yRadius, Qt::AbsoluteSize);
    painter.setPen(textColor);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// Nothing to recompute, since painting reads rect() each time.
void CRoundLabel::resizeEvent(QResizeEvent*)
{
}

CAboutWindow::CAboutWindow(QWidget* parent) : PopupWindow(parent, {}, PopupWindowTitle::CloseButton)
{
    setFixedSize(560, 420);
    buildUi();
}

void CAboutWindow::OkClicked()
{
    close();
}

void CAboutWindow::buildUi()
{
    // Margins come in Qt's order left, top, right, bottom. The box joins contentLayout before it
    // is returned, so callers only fill it.
    const auto row = [this](int left, int top, int right, int bottom) {
        auto* box = new CHBox();
        box->setContentsMargins(left, top, right, bottom);
        contentLayout->addLayout(box);
        return box;
    };
    contentLayout->addSpacer(0, 0);

    auto* logo = new QLabel();
    // The picture is forced to 80 by 80, which stretches one that is not square.
    logo->setPixmap(QPixmap(resPath(QStringLiteral("../res/main/AboutLogo.png")))
                        .scaled(80, 80, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    row(0, 25, 0, 0)->addWidget(logo, 0, Qt::AlignHCenter);

    auto* name = new QLabel(CAppInfo::instance().aboutName());
    name->setStyleSheet(QStringLiteral("QLabel { font-size: 24px;  font-weight: bold;color: #333333;}"));
    row(0, 25, 0, 0)->addWidget(name, 0, Qt::AlignHCenter);

    CHBox* versionRow = row(0, 7, 0, 40);
    versionRow->addSpacer(0, 0);
    // Version text and badge share an inner box, so the 5 pixel spacing applies between them and
    // the pair stays together between the outer spacers.
    auto* versionBox = new CHBox();
    versionBox->setSpacing(5);
    auto* build = new QLabel(QObject::tr("Version: %1").arg(CAppInfo::instance().versionNo()));
    build->setObjectName(QStringLiteral("buildLabel"));
    build->setStyleSheet(QStringLiteral("QLabel#buildLabel{ font-size: 14px;color: #333333;}"));
    versionBox->addWidget(build);
    if (isBetaBuild()) {
        auto* beta = new CRoundLabel(QObject::tr("Beta"), nullptr);
        beta->setMinimumWidth(30);
        versionBox->addWidget(beta);
    }
    versionRow->addLayout(versionBox);
    versionRow->addSpacer(0, 0);

    contentLayout->addSpacer(0, 0);

    CHBox* makerRow = row(24, 0, 25, 10);
    makerRow->setSpacing(16);
    auto* makerLogo = new QLabel();
    makerLogo->setPixmap(QPixmap(resPath(QStringLiteral("../res/main/logo_korvane.png"))));
    makerRow->addWidget(makerLogo);
    auto* texts = new CVBox();
    // arg() replaces both occurrences of %1, so the configured address is the link's target and
    // its visible text.
    auto* link = new QLabel(QStringLiteral("<style> a {text-decoration: none} </style> "
                                           "<a  style=\"color: rgb(0, 168, 230)\" href=\"%1\">%1</a>")
                                .arg(CConfigFile::value(QStringLiteral("aboutUrl"))));
    link->setObjectName(QStringLiteral("LinkLabel"));
    link->setStyleSheet(QStringLiteral("QLabel#LinkLabel { font-size: 15px; }"));
    // Qt opens the link itself, so linkActivated is not emitted and needs no slot.
    link->setOpenExternalLinks(true);
    texts->addWidget(link, 0, Qt::AlignLeft);
    auto* notice = new QLabel(CConfigFile::value(QStringLiteral("copyright")));
    // Of the window's 560 pixels, margins of 24 and 25, the spacing of 16 and this 436 leave at
    // most 59 for the logo.
    notice->setFixedWidth(436);
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("QLabel { font-size: 12px;color: #000000;line-height: 1.67}"));
    texts->addWidget(notice, 0, Qt::AlignLeft);
    texts->addSpacer(0, 0);
    makerRow->addLayout(texts);
}
