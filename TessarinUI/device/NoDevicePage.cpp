/*
 * Builds the pages shown while no device is ready and runs the hover help between them. The page
 * creates a tips label that keeps a pointer back to it, and the label owns the help window as a
 * plain member. Entering the label checks that the page is laid out, sizes the window, asks
 * helpWindowPlace for a spot and shows it; leaving hides it again. Visible texts are set in the
 * retranslate methods or translated while painting, so constructors call retranslate once at their
 * end.
 */
#include "device/NoDevicePage.h"

#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"

#include <QBoxLayout>
#include <QMovie>
#include <QPainter>

#include <algorithm>

CNoDeviceTips::CNoDeviceTips()
    : m_titleLabel(new QLabel), m_reconnectLabel(new QLabel), m_usbCableLabel(new QLabel), m_usbPortLabel(new QLabel),
      m_reinstallLabel(new QLabel)
{
    // Without a parent this is a top-level window of its own: no frame, above the others, and
    // shown without taking the focus from the window the user works in.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // At least 420 x 310, and as high as its rows need (shown at its size
    // hint): a fixed height would squeeze the icons.
    setMinimumSize(420, 310);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 255, 255, 255));
    setPalette(palette);
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("CNoDeviceTips"));
    // The selector uses the object name set above, so the border goes to this window and not to
    // its child labels.
    setStyleSheet(QStringLiteral("QWidget#CNoDeviceTips{border:1px solid; border-color: rgb(0,191,255);}"));
    setAttribute(Qt::WA_StyledBackground); // draws that border

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(24, 32, 24, 25);
    main->setSpacing(0);
    auto* title = new QHBoxLayout;
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 16px; color: rgb(68, 76, 87);  }"));
    title->addWidget(m_titleLabel);
    main->addLayout(title);
    auto* list = new QVBoxLayout;
    list->setContentsMargins(8, 32, 0, 0);
    list->setSpacing(27);
    const QString textStyle = QStringLiteral("QLabel { font-size: 14px; color: rgb(75, 67, 77); font-style: bold; }");
    // The array order is the order on screen. retranslate sets each text through its label, so
    // rows can be reordered here freely, but a new row needs its text there as well.
    const QPair<const char*, QLabel*> rows[] = {{"ic_reconnect", m_reconnectLabel},
                                                {"ic_usbinterface", m_usbPortLabel},
                                                {"ic_usbcable", m_usbCableLabel},
                                                {"ic_reinstall", m_reinstallLabel}};
    for (const auto& [icon, text] : rows) {
        auto* row = new QHBoxLayout;
        auto* iconLabel = new QLabel;
        iconLabel->setPixmap(QPixmap(resPath(QStringLiteral("../res/main/%1.png").arg(QLatin1String(icon)))));
        text->setStyleSheet(textStyle);
        row->addWidget(iconLabel);
        row->addSpacing(16);
        row->addWidget(text);
        row->addStretch();
        list->addLayout(row);
    }
    // Joining the list to the installed layout also makes this window the parent of the labels,
    // which were created without one.
    main->addLayout(list);
    retranslate();
}

void CNoDeviceTips::retranslate()
{
    m_titleLabel->setText(QObject::tr("If Tessarin fails to detect your device, please try to:"));
    m_reconnectLabel->setText(QObject::tr("Reconnect your device"));
    m_usbPortLabel->setText(QObject::tr("Try another USB port"));
    m_usbCableLabel->setText(QObject::tr("Try another USB cable"));
    m_reinstallLabel->setText(QObject::tr("Reinstall iTunes"));
}

CNoDevTipsLabel::CNoDevTipsLabel(CNoDevicePage* page) : m_page(page)
{
}

void CNoDevTipsLabel::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    if (!m_page)
        return;
    // The position is only a test: a missing text label, or one still at 0, 0, keeps the help
    // closed. The placement itself uses this label's own rectangle.
    const QPoint p = m_page->textLabel() ? m_page->textLabel()->pos() : QPoint();
    if (p.isNull())
        return;
    // Beside this label, inside the page: never over the title bar, never
    // over the label itself (covering it would end the hover at once).
    const QRect page(m_page->mapToGlobal(QPoint(0, 0)), m_page->size());
    const QRect label(mapToGlobal(QPoint(0, 0)), size());
    // Size first: the placement below needs the final size, which follows the current texts.
    m_tips.adjustSize();
    m_tips.move(helpWindowPlace(label, m_tips.size(), page));
    m_tips.show();
}

// Works in whole pixels with QRect, whose right() and bottom() are the last pixel inside, hence
// the + 1 terms. Example: area 1000 x 700 at 0, 0, window 420 x 310, label 150 x 21 at 425, 350:
// left is 499 - 210 = 289 and above is 350 - 8 - 310 = 32, which fits. With the label at y 300,
// above is -18, so the window goes below at 329 and ends at 639.
QPoint helpWindowPlace(const QRect& label, const QSize& window, const QRect& area)
{
    constexpr int gap = 8;
    // The inner max keeps the upper bound from falling under the lower one, which std::clamp does
    // not allow; a window wider than the area starts at its left edge.
    const int left = std::clamp(label.center().x() - window.width() / 2, area.left(),
                                std::max(area.left(), area.right() + 1 - window.width()));
    const int above = label.top() - gap - window.height();
    if (above >= area.top())
        return {left, above};
    const int below = label.bottom() + 1 + gap;
    if (below + window.height() <= area.bottom() + 1)
        return {left, below};
    return {left, std::max(area.top(), above)};
}

void CNoDevTipsLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    m_tips.hide();
}

// Paints everything itself and never calls QLabel's painting, so the label's own text is not
// drawn; that text only gives the label its size hint.
void CNoDevTipsLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString text = QObject::tr("Device can't be detected?");
    QFont font = this->font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(50, 136, 255));
    const QRect textRect(rect().topLeft(), QSize(QFontMetrics(font).horizontalAdvance(text) + 2, height()));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    const QPixmap help = QPixmap(resPath(QStringLiteral("../res/widgets/help.png")))
                             .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The icon follows the text directly, 2 pixels down; with its 16 pixels it ends at 18, inside
    // the minimum height of 21 set by the page.
    painter.drawPixmap(textRect.width(), rect().top() + 2, help);
}

// The tips label receives this before the page is built; that works because its constructor only
// stores the pointer.
CNoDevicePage::CNoDevicePage() : m_textLabel(new QLabel), m_tipsLabel(new CNoDevTipsLabel(this))
{
    auto* main = new QVBoxLayout(this);
    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    main->addStretch();
    main->addLayout(row1);
    main->addLayout(row2);
    main->addStretch();
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(resPath(QStringLiteral("../res/transfer/img_startup.png"))));
    row1->addWidget(picture, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout;
    row2->addStretch();
    row2->addLayout(column);
    row2->addStretch();
    m_textLabel->setStyleSheet(QStringLiteral("QLabel{ font-size: 16px; color: rgb(75, 67, 77); font-style: bold; }"));
    column->addWidget(m_textLabel);
    auto* tipsRow = new QHBoxLayout;
    m_tipsLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 16px;}"));
    m_tipsLabel->setMinimumWidth(150);
    m_tipsLabel->setMinimumHeight(21);
    tipsRow->addWidget(m_tipsLabel);
    // The stretch takes the rest of the row, so the hover area does not spread over the empty
    // space beside the text.
    tipsRow->addStretch();
    column->addLayout(tipsRow);
    retranslate();
}

void CNoDevicePage::retranslate()
{
    // The same string is drawn in the label's paintEvent; change both together, or the size no
    // longer fits the drawing.
    m_tipsLabel->setText(QObject::tr("Device can't be detected?"));
    m_textLabel->setText(QObject::tr("Please connect your iOS device with USB cable."));
}

CConnectDevicePage::CConnectDevicePage(QWidget* parent) : QWidget(parent), m_movieLabel(new QLabel)
{
    setContentsMargins(145, 0, 145, 0);
    auto* layout = new CVBox;
    setLayout(layout);
    // QLabel does not take ownership of a movie, so the label is made its parent here.
    auto* movie = new QMovie(resPath(QStringLiteral("../res/main/img_connect.gif")), QByteArray(), m_movieLabel);
    m_movieLabel->setMovie(movie);
    movie->start();
    layout->addWidget(m_movieLabel, 1, Qt::AlignCenter);
}

CConnectDevicePage::~CConnectDevicePage()
{
    // The label is still alive here, since child widgets are deleted only after this body has run.
    if (QMovie* movie = m_movieLabel->movie())
        movie->deleteLater();
}

void CConnectDevicePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font = this->font();
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(QColor(68, 68, 68));
    // The text is not part of the layout; it is placed from the label's current geometry at each
    // paint. A label at y 150 with height 200 puts it at 420. The huge rectangle height keeps
    // wrapped lines from being cut off.
    const int top = m_movieLabel->y() + m_movieLabel->height() + 70;
    painter.drawText(QRect(0, top, width(), 65535), Qt::AlignTop | Qt::AlignHCenter | Qt::TextWrapAnywhere,
                     QObject::tr("Connecting, please wait..."));
}
