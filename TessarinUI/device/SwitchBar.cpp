/*
 * Lays out three mode buttons and keeps their look in step with the marked page. Clicks end in
 * swithTo, which first announces the page and then stores and draws it as marked. Hovering changes
 * a button's look for a moment through the event filter, which consults the marked page to decide
 * what to restore. Resizing and new texts both lead to updateDeviceNameRoom, which gives the
 * device name the width the other parts leave.
 */
#include "device/SwitchBar.h"

#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"
#include "device/DeviceMenu.h"
#include "widgets/Box.h"
#include "widgets/ClickLabels.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

// Both gaps are used to build the row and again to compute the name's room, so the two stay in
// agreement.
constexpr int RowSpacing = 32;
constexpr int ArrowGap = 4;
// The device name always gets this much before it is elided.
constexpr int MinNameRoom = 100;

QString mainImage(const char* name)
{
    return resPath(QStringLiteral("../res/main/%1.png").arg(QLatin1String(name)));
}

QLabel* newMarker()
{
    return new QLabel;
}

} // namespace

CSwitchBar::CSwitchBar(QWidget* parent) : CDrawLineWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The bar is exactly as high as its background image, so painting has to stretch it only
    // sideways.
    setFixedHeight(QPixmap(mainImage("titlebar_bg")).height());
    auto* outer = new CVBox;
    setLayout(outer);
    auto* row = new CHBox;
    row->addSpacer(0, 0);
    row->setSpacing(RowSpacing);

    auto* oneClickColumn = new CVBox;
    m_oneClickBtn = new CPushButton(QObject::tr("1-Click Transfer"), nullptr);
    m_oneClickBtn->setFixedHeight(54);
    m_oneClickBtn->setFocusPolicy(Qt::NoFocus);
    m_oneClickMarker = newMarker();
    oneClickColumn->addSpacer(0, 0);
    oneClickColumn->addWidget(m_oneClickBtn);
    oneClickColumn->addWidget(m_oneClickMarker, 0, Qt::AlignHCenter | Qt::AlignBottom);
    connect(m_oneClickBtn, &QPushButton::clicked, this, &CSwitchBar::onSecondBtnClicked);

    auto* deviceColumn = new CVBox;
    auto* deviceRow = new CHBox;
    m_deviceBtn = new CDeviceBtn(QObject::tr("No device"), nullptr);
    m_deviceBtn->setFixedHeight(54);
    m_deviceBtn->setFocusPolicy(Qt::NoFocus);
    m_arrow = new ClickableQLabel;
    m_arrow->setFocusPolicy(Qt::NoFocus);
    m_arrow->setFixedSize(16, 16);
    m_arrow->setObjectName(QStringLiteral("CSwitchBarArrow"));
    // The same colour as the buttons' rgb(70,82,157), so the arrow looks like part of the device
    // button.
    m_arrow->setStyleSheet(QStringLiteral("QLabel#CSwitchBarArrow{background: #46529d;}"));
    m_arrow->setPixmap(QPixmap(mainImage("arrow_d")));
    deviceRow->addWidget(m_deviceBtn);
    auto* arrowBox = new CHBox;
    arrowBox->addWidget(m_arrow);
    arrowBox->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // 19 is (54 - 16) / 2, which centres the 16 pixel arrow on the 54 pixel button.
    arrowBox->setContentsMargins(0, 19, 0, 0);
    deviceRow->addLayout(arrowBox);
    deviceRow->addSpacing(ArrowGap);
    m_deviceMarker = newMarker();
    deviceColumn->addSpacer(0, 0);
    deviceColumn->addLayout(deviceRow);
    deviceColumn->addWidget(m_deviceMarker, 0, Qt::AlignHCenter | Qt::AlignBottom);
    connect(m_deviceBtn, &CDeviceBtn::sigDevChanged, this, &CSwitchBar::onDevChanged);
    // A page request from the device button takes the same path as a click, so the mark follows it
    // too.
    connect(m_deviceBtn, &CDeviceBtn::swithTo, this, &CSwitchBar::swithTo);
    connect(m_deviceBtn, &QPushButton::clicked, this, &CSwitchBar::onFirstBtnClicked);
    connect(m_arrow, &ClickableQLabel::clicked, this, &CSwitchBar::onArrowClicked);

    auto* downloadColumn = new CVBox;
    m_downloadBtn = new CPushButton(QObject::tr("Video Downloader"), nullptr);
    m_downloadBtn->setFocusPolicy(Qt::NoFocus);
    m_downloadBtn->setFixedHeight(54);
    m_downloadMarker = newMarker();
    downloadColumn->addSpacer(0, 0);
    downloadColumn->addWidget(m_downloadBtn);
    downloadColumn->addWidget(m_downloadMarker, 0, Qt::AlignHCenter | Qt::AlignBottom);
    connect(m_downloadBtn, &QPushButton::clicked, this, &CSwitchBar::onThirdBtnClicked);

    row->addLayout(oneClickColumn);
    row->addLayout(deviceColumn);
    row->addLayout(downloadColumn);
    row->addSpacer(0, 0);
    outer->addLayout(row);

    // The style sheet's hover rule changes only the text colour; icons and the arrow need the
    // enter and leave events, which the bar gets through these filters.
    m_deviceBtn->installEventFilter(this);
    m_oneClickBtn->installEventFilter(this);
    m_downloadBtn->installEventFilter(this);
    updateModeButtons(m_markedPage);
}

void CSwitchBar::setVisible(bool visible)
{
    QWidget::setVisible(visible);
}

void CSwitchBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap background(mainImage("titlebar_bg"));
    const QPixmap scaled = background.scaled(width(), background.height(), Qt::IgnoreAspectRatio,
                                             Qt::FastTransformation);
    painter.drawPixmap(0, height() - scaled.height(), scaled);
}

void CSwitchBar::resizeEvent(QResizeEvent* event)
{
    CDrawLineWidget::resizeEvent(event);
    updateDeviceNameRoom();
}

// Computes what is left for the name once everything else in the row has its width. Example: side
// buttons of 170 and 180, gaps of 128, arrow 16, its gap 4 and 40 of icon and padding make 538; a
// bar 900 wide leaves 362, while one 600 wide leaves 62, which is raised to 100.
void CSwitchBar::updateDeviceNameRoom()
{
    // Font size and padding come from the style sheet and count only after polishing; size hints
    // taken earlier would be wrong.
    for (QPushButton* button : {static_cast<QPushButton*>(m_deviceBtn), static_cast<QPushButton*>(m_oneClickBtn),
                                static_cast<QPushButton*>(m_downloadBtn)})
        button->ensurePolished();
    // The row's spacers and columns are 4 gaps apart; the device button
    // itself needs its icon and padding beside the name.
    const int buttonChrome = m_deviceBtn->sizeHint().width()
                             - m_deviceBtn->fontMetrics().horizontalAdvance(m_deviceBtn->text());
    const int used = m_oneClickBtn->sizeHint().width() + m_downloadBtn->sizeHint().width() + 4 * RowSpacing
                     + m_arrow->width() + ArrowGap + buttonChrome;
    m_deviceBtn->setTextRoom(std::max(MinNameRoom, width() - used));
}

// Active buttons are white, the others pale until hovered. The callers pass 0 as right padding for
// the device button, whose arrow follows directly, and 4 for the others.
void CSwitchBar::setModeButtonStyle(QPushButton* button, int paddingRight, bool active)
{
    button->setStyleSheet(
        QStringLiteral("QPushButton{text-align:left;padding-left:8px;padding-right:%1px;font-size: 16px;color: rgb(%2);"
                       "border:none;background: rgb(70,82,157);}\t\t\t\t\t\t  "
                       "QPushButton:hover{color: rgb(255, 255, 255);}")
            .arg(paddingRight)
            .arg(active ? QStringLiteral("255, 255, 255") : QStringLiteral("194,194,255")));
}

// Sets all three buttons afresh, which also drops any hover look; a page without a button, such as
// the initial -1, leaves them all unmarked.
void CSwitchBar::updateModeButtons(int page)
{
    const QSize iconSize(20, 20);
    for (QPushButton* button : {static_cast<QPushButton*>(m_deviceBtn), static_cast<QPushButton*>(m_oneClickBtn),
                                static_cast<QPushButton*>(m_downloadBtn)})
        button->setIconSize(iconSize);
    m_deviceBtn->setIcon(QIcon(mainImage(page == DevicePage ? "useractive" : "user")));
    m_oneClickBtn->setIcon(QIcon(mainImage(page == OneClickPage ? "transferactive" : "transfer")));
    m_downloadBtn->setIcon(QIcon(mainImage(page == DownloadPage ? "downloadactive" : "download")));
    setModeButtonStyle(m_deviceBtn, 0, page == DevicePage);
    setModeButtonStyle(m_oneClickBtn, 4, page == OneClickPage);
    setModeButtonStyle(m_downloadBtn, 4, page == DownloadPage);
    const QPixmap marker(mainImage("arrow"));
    for (QLabel* label : {m_deviceMarker, m_oneClickMarker, m_downloadMarker}) {
        // Empty markers keep the height of the image, so the row does not jump when the mark
        // moves.
        label->setFixedHeight(marker.height());
        label->setPixmap(QPixmap());
    }
    QLabel* marked = page == DevicePage     ? m_deviceMarker
                     : page == OneClickPage ? m_oneClickMarker
                     : page == DownloadPage ? m_downloadMarker
                                            : nullptr;
    if (marked)
        marked->setPixmap(marker);
    m_arrow->setPixmap(QPixmap(mainImage(page == DevicePage ? "arrow_d_hover" : "arrow_d")));
    update();
}

bool CSwitchBar::eventFilter(QObject* watched, QEvent* event)
{
    const bool enter = event->type() == QEvent::Enter;
    const bool leave = event->type() == QEvent::Leave;
    if (enter || leave) {
        // Entering always highlights, but leaving resets only a button whose page is not the
        // marked one. With DevicePage marked, leaving the device button changes nothing, while
        // leaving the download button makes it pale again.
        if (watched == m_deviceBtn && (enter || m_markedPage != DevicePage)) {
            m_deviceBtn->setIcon(QIcon(mainImage(enter ? "useractive" : "user")));
            setModeButtonStyle(m_deviceBtn, 0, enter);
            m_arrow->setPixmap(QPixmap(mainImage(enter ? "arrow_d_hover" : "arrow_d")));
        } else if (watched == m_oneClickBtn && (enter || m_markedPage != OneClickPage)) {
            m_oneClickBtn->setIcon(QIcon(mainImage(enter ? "transferactive" : "transfer")));
            setModeButtonStyle(m_oneClickBtn, 4, enter);
        } else if (watched == m_downloadBtn && (enter || m_markedPage != DownloadPage)) {
            m_downloadBtn->setIcon(QIcon(mainImage(enter ? "downloadactive" : "download")));
            setModeButtonStyle(m_downloadBtn, 4, enter);
        }
    }
    // The event is passed on, so the buttons still handle their own hovering.
    return CDrawLineWidget::eventFilter(watched, event);
}

void CSwitchBar::swithTo(int pageIndex)
{
    // The signal goes out first, so a directly connected receiver still reads the previous page
    // from markedPage().
    emit sigSwitchPage(pageIndex);
    m_markedPage = pageIndex;
    updateModeButtons(pageIndex);
}

void CSwitchBar::onFirstBtnClicked()
{
    // The menu opens only if the device page was already marked before this click; coming from
    // another page, the click just switches.
    if (m_markedPage == DevicePage)
        m_deviceBtn->showDeviceMenu();
    swithTo(DevicePage);
}

void CSwitchBar::onSecondBtnClicked()
{
    swithTo(OneClickPage);
}

void CSwitchBar::onThirdBtnClicked()
{
    swithTo(DownloadPage);
}

void CSwitchBar::onArrowClicked()
{
    // Unlike the button, the arrow opens the menu from any page and does not itself ask for a
    // switch.
    m_deviceBtn->showDeviceMenu();
}

void CSwitchBar::onDevChanged(int dev)
{
    emit sigDevChange(dev);
}

void CSwitchBar::onGetSelectedDev(int& dev)
{
    // Answers through the reference, so a directly connected signal can fetch the device.
    dev = m_deviceBtn->currentDevice();
}

int CSwitchBar::currentDevice() const
{
    return m_deviceBtn->currentDevice();
}

// Without a controller the bar stays as it is. Without devices the bar and its parts are hidden;
// with devices only the parts are shown again, and the bar itself must be made visible by its
// user.
void CSwitchBar::refreshDevices(int)
{
    CUIController* controller = CUIController::instance();
    if (!controller)
        return;
    const bool any = !controller->getDevList(-1).empty();
    if (!any)
        setVisible(false);
    m_deviceBtn->validateDevice();
    // The list type is spelled out because the parts have different pointer types, from which none
    // could be deduced.
    for (QWidget* part : std::initializer_list<QWidget*>{m_deviceBtn, m_arrow, m_deviceMarker, m_oneClickBtn,
                                                         m_oneClickMarker, m_downloadBtn, m_downloadMarker})
        part->setVisible(any);
}

void CSwitchBar::retranslate()
{
    m_downloadBtn->setText(QObject::tr("Video Downloader"));
    m_oneClickBtn->setText(QObject::tr("1-Click Transfer"));
    // The device button's text depends on the current device, so it is refreshed through the
    // button instead of being set here.
    m_deviceBtn->validateDevice();
    // Comes last, as the new texts change the widths the name's room is computed from.
    updateDeviceNameRoom();
}
