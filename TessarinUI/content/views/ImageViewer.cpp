/*
 * Pages through a grid's photos in a popup. A move records the wanted row in m_current, and a
 * short timer then starts the load from the event loop. The load looks in the pixmap cache first;
 * otherwise it turns the busy animation and reads the item, and the result comes back through
 * pictureArrived to display. Events run during a read, so m_current can change under a running
 * load; comparing it with m_loading tells whether another round is needed. Animation frames and
 * photos share one label, so m_busy decides how its contents are treated.
 */
#include "content/views/ImageViewer.h"

#include "content/jobs/GetImageBuffer.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/views/ViewObj.h"
#include "core/controller/DevStateNotify.h"
#include "core/device/DeviceGateway.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncUI.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/ClickLabels.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/IconButton.h"
#include "widgets/RoundRect.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QShortcut>
#include <QSpacerItem>
#include <QTransform>

#include <cstdlib>

namespace {

const std::wstring kContent = AttrKey::A_CONTENT;
const std::wstring kIcon = AttrKey::A_ICON;
// In pixels, not characters, and for the item's name alone, before the suffix is added.
constexpr int TitleNameWidth = 100;

} // namespace

ImageLabel::ImageLabel(QWidget* parent) : CDrawLineWidget(parent)
{
    m_column = new CVBox;
    m_column->setSpacing(10);
    setLayout(m_column);
    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("ImageLabelText"));
    m_text->setAlignment(Qt::AlignHCenter);
    m_text->hide();
    m_column->addWidget(m_text, 1, Qt::AlignBottom | Qt::AlignHCenter);
    m_pictureLabel = new QLabel;
    m_pictureLabel->setObjectName(QStringLiteral("ImageLabelPicture"));
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_column->addWidget(m_pictureLabel, 1, Qt::AlignCenter);
}

// A hidden text label takes no room in the column, so without text the picture is centred in the
// whole area; with text it moves to the top of its cell, close under the line.
void ImageLabel::setText(const QString& text)
{
    m_fullText = text;
    setElidedText(m_text, text, Qt::ElideRight, AreaWidth);
    m_text->setVisible(!text.isEmpty());
    m_column->setAlignment(m_pictureLabel, text.isEmpty() ? Qt::AlignCenter : Qt::AlignTop | Qt::AlignHCenter);
    update();
}

QString ImageLabel::text() const
{
    return m_fullText;
}

void ImageLabel::setPixmap(const QPixmap& picture)
{
    m_picture = picture;
    // A quarter turn can make a fitted picture too high: it is shown fitted
    // again, while the stored one keeps every pixel for further turns.
    const QSize area(AreaWidth, AreaHeight);
    // Example: a 670 x 400 photo turned once is 400 x 670, too high, and is shown at about 310 x
    // 520. m_picture stays 400 x 670, so the next turn gives 670 x 400 at full size.
    const bool tooLarge = picture.width() > area.width() || picture.height() > area.height();
    m_pictureLabel->setPixmap(tooLarge ? picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation) : picture);
    update();
}

void ImageLabel::setError(bool error)
{
    if (error) {
        setText(QObject::tr("Cannot preview because it exceeds maximum size (100 MB) or is corrupted."));
        // Emptying the stored picture as well makes rotate return early, which keeps the message
        // on screen.
        setPixmap(QPixmap());
    } else {
        setText(QString());
        setPixmap(m_picture);
    }
}

// Deliberately empty: the base class's painting is not run, and the text and the picture are child
// labels that paint themselves.
void ImageLabel::paintEvent(QPaintEvent*)
{
}

ImageViewer::BottomArea::BottomArea(QWidget* parent) : QWidget(parent)
{
    auto* row = new CHBox;
    row->setContentsMargins(23, 16, 23, 16);
    row->setSpacing(23);
    setLayout(row);
    const auto button = [&](const char* name) {
        auto* made = new CIconButton(
            stateImagePaths(QLatin1String(name), QStringLiteral("imageViewer"), QStringLiteral("png")), this);
        made->setObjectName(QStringLiteral("ImageViewer_") + QLatin1String(name));
        // The icon's first available size is used, or 24 x 24 when the icon reports none.
        made->setIconSize(made->icon().availableSizes().value(0, QSize(24, 24)));
        row->addWidget(made, 0);
        return made;
    };
    m_previous = button("pre");
    m_next = button("next");
    m_rotateLeft = button("rotate_left");
    m_rotateRight = button("rotate_right");
}

// At least 220 x 56, more when the layout needs it. Four buttons 24 wide would take 2 x 23 margins
// + 3 x 23 gaps + 96 = 211, so 220 would hold.
QSize ImageViewer::BottomArea::sizeHint() const
{
    return QSize(220, 56).expandedTo(layout()->minimumSize());
}

// The separator stands in the middle of the gap between two buttons. right() is the last column
// inside a button, hence the + 1: with right() 100 and left() 124 the gap is 101 to 123 and x is
// 225 / 2 = 112.
void ImageViewer::BottomArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0));
    drawRoundRect(&painter, rect().adjusted(1, 1, -1, -1), 6, 6);
    // The separator between the navigation pair and the rotation pair.
    const int x = (m_next->geometry().right() + m_rotateLeft->geometry().left() + 1) / 2;
    painter.setPen(QColor(72, 72, 72));
    painter.drawLine(x, 16, x, height() - 16);
}

ImageViewer::ImageViewer(const CKvID& id, const QModelIndex& current, QWidget* parentView)
    : PopupWindow(parentView, {}, PopupWindowTitle::CloseButton), CIDObj(id), m_parentView(parentView),
      m_current(current), m_loading(current)
{
    m_busy = new CSyncUI(false, this);
    m_busy->setImgFrameCountAndPath(24, QStringLiteral("loading/loading"));
    connect(m_busy, &CSyncUI::sigFrameChanged, this, &ImageViewer::onFrameChanged);

    // Window scope lets the key work whichever child has the focus. The null members are fine
    // because activated is connected separately.
    m_prevKey = new QShortcut(QKeySequence(QKeySequence::MoveToPreviousChar), this, nullptr, nullptr,
                              Qt::WindowShortcut);
    connect(m_prevKey, &QShortcut::activated, this, &ImageViewer::prevPix);
    m_nextKey = new QShortcut(QKeySequence(QKeySequence::MoveToNextChar), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_nextKey, &QShortcut::activated, this, &ImageViewer::nextPix);

    contentLayout->addSpacerItem(new QSpacerItem(0, 40, QSizePolicy::Maximum, QSizePolicy::MinimumExpanding));
    auto* pictureRow = new CHBox;
    pictureRow->addSpacer(0, 0);
    m_label = new ImageLabel(this);
    m_label->setFixedSize(ImageLabel::AreaWidth, ImageLabel::AreaHeight);
    pictureRow->addWidget(m_label);
    pictureRow->addSpacer(0, 0);
    contentLayout->addLayout(pictureRow);
    contentLayout->addSpacerItem(new QSpacerItem(0, 35, QSizePolicy::Maximum, QSizePolicy::MinimumExpanding));
    auto* buttonRow = new CHBox;
    buttonRow->setSpacing(20);
    buttonRow->addSpacer(0, 0);
    m_bottom = new BottomArea(this);
    buttonRow->addWidget(m_bottom);
    buttonRow->addSpacer(0, 0);
    contentLayout->addLayout(buttonRow);
    contentLayout->addSpacerItem(new QSpacerItem(0, 36, QSizePolicy::Maximum, QSizePolicy::MinimumExpanding));
    connect(m_bottom->previousButton(), &QPushButton::clicked, this, &ImageViewer::prevPix);
    connect(m_bottom->nextButton(), &QPushButton::clicked, this, &ImageViewer::nextPix);
    connect(m_bottom->rotateLeftButton(), &QPushButton::clicked, this, &ImageViewer::leftRotate);
    connect(m_bottom->rotateRightButton(), &QPushButton::clicked, this, &ImageViewer::rightRotate);

    setNeedRate(true);
    setFixedSize(1000, 720);
    writeUsageAction(L"my_device_secondary", L"preview", 1, 1);
    // SLOT matches the slot by its text at run time, so renaming onDeviceOffline or changing its
    // parameter would still compile but break the connection.
    connectDevSignal(this, DevOffLine, SLOT(onDeviceOffline(int)), true);
    connect(&m_timer, &QTimer::timeout, this, &ImageViewer::onTimeout);
    // Must follow the creation of the bottom area and both shortcuts, which it switches.
    updateButtons(m_current);
}

ImageViewer::~ImageViewer() = default;

// showCurrent only arms the timer here; the read itself starts once the popup's event loop runs.
int ImageViewer::exec()
{
    showCurrent();
    return PopupWindow::exec();
}

// The id goes in as hex, so any byte value gives a printable key: bytes 01 AF give "viewer:01af:"
// plus the attribute. The attribute keeps an item's full picture and its thumbnail apart.
QString ImageViewer::cacheKey(const CKvID& item, const std::wstring& attribute)
{
    const QByteArray bytes(reinterpret_cast<const char*>(item.data()), static_cast<int>(item.size()));
    return QStringLiteral("viewer:%1:%2").arg(QString::fromLatin1(bytes.toHex()), QString::fromStdWString(attribute));
}

bool ImageViewer::isLoading() const
{
    return m_timer.isActive() || m_busy->isSyncing();
}

// Centres the window in the primary screen's usable area: with 1920 x 1040 available, the 1000 x
// 720 window is offset by 460 and 160.
void ImageViewer::showEvent(QShowEvent* event)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.topLeft()
             + QPoint(std::abs(available.width() - width()) / 2, std::abs(available.height() - height()) / 2));
    }
    PopupWindow::showEvent(event);
}

// Also empty when the parent view has been destroyed, since the QPointer is then null; callers
// treat an empty id as nothing to load.
CKvID ImageViewer::itemId(const QModelIndex& index) const
{
    if (!dynamic_cast<CViewObj*>(m_parentView.data()) || !index.isValid() || !index.model())
        return CKvID();
    return index.data(ItemIdRole).value<CKvID>();
}

QString ImageViewer::nameOf(const CKvID& item) const
{
    std::wstring name;
    getStrAttr(item, AttrKey::A_NAME, &name);
    return QString::fromStdWString(name);
}

void ImageViewer::showCurrent()
{
    m_loading = m_current;
    // A load under way finishes first; the timer then loads this item.
    if (m_busy->isSyncing()) {
        display(m_busy->curPixmap());
        return;
    }
    m_timer.start(1);
}

// The wanted row is copied first because loadItem can run events. If the user goes from row 4 to
// row 5 during the read, showCurrent sets m_loading to row 5, the comparison with row 4 fails, and
// the timer keeps running to load row 5 next.
void ImageViewer::onTimeout()
{
    const QPersistentModelIndex wanted = m_current;
    loadItem(wanted);
    if (m_loading == wanted)
        m_timer.stop();
}

void ImageViewer::loadItem(const QModelIndex& index)
{
    const CKvID item = itemId(index);
    if (item.isNull())
        return;
    m_name = nameOf(item);
    QPixmap cached;
    // The full picture is preferred to the thumbnail. The animation may still be turning for an
    // overtaken load, so it is stopped before display, which would otherwise put the name above
    // the photo.
    if (QPixmapCache::find(cacheKey(item, kContent), &cached) || QPixmapCache::find(cacheKey(item, kIcon), &cached)) {
        m_busy->stop();
        display(cached);
        return;
    }
    updateTitle();
    m_busy->start();
    m_loading = m_current;
    // The thumbnail is read only when the content gave no picture.
    if (fetch(item, kContent).isNull())
        fetch(item, kIcon);
}

QPixmap ImageViewer::fetch(const CKvID& item, const std::wstring& attribute)
{
    CGetImageBuffer buffer(item, attribute, QSize(ImageLabel::AreaWidth, ImageLabel::AreaHeight), false);
    connect(&buffer, &CGetImageBuffer::sigLoadPixmapFinished, this,
            [this, &attribute](const CKvID& arrived, const QPixmap& picture) {
                pictureArrived(arrived, picture, attribute);
            });
    buffer.loadPixmap();
    return buffer.pixmap();
}

// Runs for overtaken loads too, so the item is compared with the current one before anything on
// screen changes. Null pictures are not cached, so a failed read is tried again on the next visit.
void ImageViewer::pictureArrived(const CKvID& item, const QPixmap& picture, const std::wstring& attribute)
{
    const CKvID current = itemId(m_current);
    if (current.isNull())
        return;
    if (!picture.isNull())
        QPixmapCache::insert(cacheKey(item, attribute), picture);
    // A photo the user has left meanwhile waits in the cache.
    if (item == current) {
        m_busy->stop();
        display(picture);
    }
}

void ImageViewer::display(const QPixmap& picture)
{
    QString text;
    if (m_busy->isSyncing()) {
        m_name = nameOf(itemId(m_loading));
        text = m_name;
    }
    m_label->setText(text);
    m_label->setPixmap(picture);
    // Comes after setText, which would otherwise wipe the failure message.
    if (picture.isNull())
        m_label->setError(true);
    updateButtons(m_current);
    updateTitle();
}

// Frames go through setPixmap like photos, so while loading the label's stored picture is an
// animation frame.
void ImageViewer::onFrameChanged(int)
{
    m_label->setText(m_name);
    m_label->setPixmap(m_busy->curPixmap());
}

void ImageViewer::updateTitle()
{
    const QString name = fontMetrics().elidedText(m_name, Qt::ElideMiddle, TitleNameWidth);
    setTitle(name + QLatin1Char('-') + QObject::tr("Photos"));
}

void ImageViewer::prevPix()
{
    step(-1);
}

void ImageViewer::nextPix()
{
    step(1);
}

// m_current changes only once a photo is found. With videos in rows 4 and 5, a step of 1 from row
// 3 lands on row 6; if the rows end first, the viewer stays on row 3.
void ImageViewer::step(int delta)
{
    QModelIndex at = m_current;
    do {
        at = at.sibling(at.row() + delta, at.column());
        if (!at.isValid()) {
            updateButtons(m_current);
            return;
        }
    } while (at.data(IsVideoRole).toBool());
    m_current = at;
    showCurrent();
    updateButtons(m_current);
}

// Looks past videos just as step does, so a button is enabled only if step would find a photo:
// with a video in row 0, row 1 has no previous.
bool ImageViewer::photoReachable(const QModelIndex& from, int delta) const
{
    if (!from.isValid() || !from.model())
        return false;
    const int rows = from.model()->rowCount(from.parent());
    for (int row = from.row() + delta; row >= 0 && row < rows; row += delta) {
        const QModelIndex at = from.sibling(row, from.column());
        if (at.isValid() && !at.data(IsVideoRole).toBool())
            return true;
    }
    return false;
}

// Button and shortcut are switched together, so the keyboard cannot go where the button does not.
void ImageViewer::updateButtons(const QModelIndex& index)
{
    const bool previous = photoReachable(index, -1);
    const bool next = photoReachable(index, 1);
    m_bottom->previousButton()->setEnabled(previous);
    m_prevKey->setEnabled(previous);
    m_bottom->nextButton()->setEnabled(next);
    m_nextKey->setEnabled(next);
}

void ImageViewer::leftRotate()
{
    rotate(-90);
}

void ImageViewer::rightRotate()
{
    rotate(90);
}

// Refused while loading, when the stored picture is an animation frame. Turns add up on the
// label's unscaled picture and never reach the cache, so a photo revisited later appears
// unrotated.
void ImageViewer::rotate(qreal degrees)
{
    if (m_busy->isSyncing())
        return;
    const QPixmap shown = m_label->pixmap();
    if (shown.isNull())
        return;
    // Quarter turns move whole pixels, so the fast mode loses no quality.
    m_label->setPixmap(shown.transformed(QTransform().rotate(degrees), Qt::FastTransformation));
    m_label->setText(QString());
    update();
}

// Other devices' removals are ignored. The timer is stopped before the popup ends so that no
// further tick starts a load.
void ImageViewer::onDeviceOffline(int iDev)
{
    if (iDev != getID().toInt())
        return;
    m_timer.stop();
    m_busy->stop();
    done(0);
    announceDeviceDisconnect(iDev, m_parentView);
}
