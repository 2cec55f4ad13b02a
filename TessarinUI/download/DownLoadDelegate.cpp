/*
 * Draws the rows of the download list and turns mouse events on them into actions. Painting also
 * drives the data: paint() copies a row out of the model, lets pollTask() bring the copy up to
 * date, writes it back and draws what the model then holds. Clicks go from editorEvent() through
 * testButton() to runAction(), which tells the device library and the model. Painting and clicking
 * both rely on buttonsOf() and buttonRect(), so a button reacts exactly where it is drawn. The
 * button and progress bar widgets only lend their style sheets to the drawing.
 */
#include "download/DownLoadDelegate.h"

#include "core/settings/ResourceFiles.h"
#include "core/tasks/AsyncExec.h"
#include "core/tasks/SyncUI.h"
#include "core/text/DisplayText.h"
#include "core/usage/StatProbeApi.h"
#include "download/DownLoadlistModel.h"
#include "download/DownloadThreads.h"
#include "widgets/PushButton.h"

#include "TaskProgress.h"
#include "core/device/DeviceGateway.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QProgressBar>
#include <QStyleOptionButton>
#include <QStyleOptionProgressBar>
#include <QUrl>

#include <list>

namespace {

constexpr int TextLeft = 68;
// Names and failure texts are elided to this width. They end at 68 + 466 = 534, and in a row 594
// wide the leftmost button starts at 594 - 48 = 546, which leaves a gap of 12.
constexpr int NameWidth = 466;
const QColor GreyText(122, 132, 144);

// Sized in pixels because the offsets of the rows are pixels too, so the text fits its place
// whatever point size the base font has.
QFont pixelFont(const QFont& base, int px)
{
    QFont font(base);
    font.setPixelSize(px);
    return font;
}

QString buttonStyle(const QString& name)
{
    const QString sheet = QStringLiteral("QPushButton{border:0px;padding:0px;background:transparent;"
                                         "border-image:url(../res/downloadVideo/%1_normal.png);}"
                                         "QPushButton:pressed{border-image:url(../res/downloadVideo/%1_press.png);}"
                                         "QPushButton:hover{border-image:url(../res/downloadVideo/%1_hover.png);}")
                              .arg(name);
    return resolveStyleSheet(sheet);
}

// Rows are repainted with every animation frame, so the file is read only when the cache does not
// hold its path. A picture that changes under the same path keeps its old look while it is cached.
QPixmap picture(const QString& path)
{
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap.load(path);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

} // namespace

CDownLoadDelegate::CDownLoadDelegate(CDownLoadlistModel* model, QWidget* page)
    : QStyledItemDelegate(page), m_model(model), m_page(page), m_animation(std::make_unique<CSyncUI>(true))
{
    // The order must match the Button enum, whose values index m_buttons and m_masks.
    const char* names[] = {"close", "redownload", "view", "delete"};
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i] = std::make_unique<CPushButton>();
        m_buttons[i]->setStyleSheet(buttonStyle(QLatin1String(names[i])));
        // The widgets are not shown, so their style sheets are applied here by hand before
        // paintButton() and paintRunning() draw with them.
        m_buttons[i]->ensurePolished();
    }
    m_progressBar = std::make_unique<QProgressBar>();
    m_progressBar->setStyleSheet(
        QStringLiteral("QProgressBar{background: rgb(232, 238, 245);\tborder-radius:1px;border: none;}"
                       "QProgressBar::chunk {background: rgb(13, 153, 252);border-radius:1px;border: none;}"));
    m_progressBar->setTextVisible(false);
    m_progressBar->ensurePolished();

    connect(m_animation.get(), &CSyncUI::sigFrameChanged, this, &CDownLoadDelegate::sigFrame);
    m_animation->start();
    // The rows are polled per frame; without a playable animation a timer
    // keeps the same pace.
    if (!m_animation->gifEngine() || !m_animation->gifEngine()->isValid()) {
        m_fallbackFrames.setInterval(80);
        connect(&m_fallbackFrames, &QTimer::timeout, this, &CDownLoadDelegate::sigFrame);
        m_fallbackFrames.start();
    }
}

// Defined here, where the classes behind the unique_ptr members are complete; the header only
// declares them.
CDownLoadDelegate::~CDownLoadDelegate() = default;

QSize CDownLoadDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(-1, RowHeight);
}

void CDownLoadDelegate::readFailure(CDownLoadData& row)
{
    // Set before the answer is known, so a download without a reason is not asked about again in
    // every frame. The flag lasts only if the caller stores the row.
    row.failureAsked = true;
    std::list<CKvVarValue> values;
    gateway::downloadInfo(row.taskId, {DownloadKey::VIDEO_FAILURE}, &values);
    if (!values.empty())
        if (const wchar_t* text = values.front().wstr())
            row.failure = QString::fromWCharArray(text);
}

// Works on the caller's copy. A failed row gets its reason at most once, a row its worker has not
// started is left alone, and a finished row may still pick up missing file facts before the early
// return.
bool CDownLoadDelegate::pollTask(CDownLoadData& row, bool skipInfo)
{
    // A row can also become failed without a poll, as when the close button sets the state in the
    // model; its reason is fetched here.
    if (row.state == DS_Failed && row.polling && !row.failureAsked)
        readFailure(row);
    if (row.state == DS_Failed || !row.polling)
        return false;
    const CKvID task(row.taskId);
    if (!skipInfo && (row.fileName.isEmpty() || row.size == 0 || row.thumbnailPath.isEmpty())) {
        std::list<CKvVarValue> values;
        gateway::downloadInfo(row.taskId,
                              {DownloadKey::VIDEO_FILESIZE, DownloadKey::VIDEO_FILENAME, DownloadKey::VIDEO_THUMBNAIL},
                              &values);
        // The values are matched to the keys by position: size, name, thumbnail. The iterator
        // moves on even when a value has another type, so a missing size cannot shift the name
        // into its place.
        auto value = values.begin();
        if (value != values.end()) {
            if (const int64_t* size = value->int64Ptr())
                row.size = *size;
            ++value;
        }
        if (value != values.end()) {
            if (const wchar_t* name = value->wstr())
                row.fileName = QString::fromWCharArray(name);
            ++value;
        }
        if (value != values.end()) {
            if (const wchar_t* path = value->wstr())
                row.thumbnailPath = QString::fromWCharArray(path);
        }
    }
    if (row.state == DS_Finished)
        return false;
    TaskProgressRecord record;
    record.reset();
    // Without a record the row keeps its last progress and state, and the next poll tries again.
    if (gateway::progress(task, &record) != 0)
        return false;
    const bool finished = applyProgress(row, record);
    if (row.state == DS_Failed)
        readFailure(row);
    return finished;
}

QRect CDownLoadDelegate::buttonRect(int button, const QRect& row)
{
    // One past the last pixel; QRect::right() would give one less. With x 0 and width 594, delete
    // covers 576 to 593 and view or redownload 546 to 563, 12 pixels apart.
    const int right = row.x() + row.width();
    switch (button) {
    case CloseButton:
        return QRect(right - 18, row.y() + 37, 18, 18);
    case RedownloadButton:
    case ViewButton:
        return QRect(right - 48, row.y() + 28, 18, 18);
    case DeleteButton:
        return QRect(right - 18, row.y() + 28, 18, 18);
    default:
        return QRect();
    }
}

// Viewing opens the row's folder, which for a device is just the staging folder, so a finished
// device row offers delete alone.
QList<int> CDownLoadDelegate::buttonsOf(const CDownLoadData& row)
{
    if (row.state == DS_Finished)
        return row.deviceId == -1 ? QList<int>{ViewButton, DeleteButton} : QList<int>{DeleteButton};
    if (row.state == DS_Failed)
        return {RedownloadButton, DeleteButton};
    return {CloseButton};
}

void CDownLoadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_model || !painter)
        return;
    CDownLoadData row = index.data().value<CDownLoadData>();
    // An invalid index also yields a default record with id -1, so nothing is polled or drawn for
    // it.
    if (row.taskId == -1)
        return;
    // pollTask() returns true only on the poll that turns the row finished, so the device is
    // refreshed then and not in every later frame.
    if (pollTask(row, false) && row.deviceId != -1)
        refreshDevice(row.deviceId);
    m_model->updateRow(index, row);
    row = index.data().value<CDownLoadData>();

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect& rect = option.rect;
    if (!row.thumbnailPath.isEmpty()) {
        painter->drawPixmap(QRect(rect.x(), rect.y() + 13, 60, 48), picture(row.thumbnailPath));
    } else if (row.isFinal()) {
        painter->drawPixmap(QRect(rect.x(), rect.y() + 13, 60, 48),
                            picture(resPath(QStringLiteral("../res/downloadVideo/default_video.png"))));
    } else {
        // The busy picture sits in the middle of the 60 x 48 thumbnail area: 22 + 16 + 22 = 60
        // across and 16 + 16 + 16 = 48 down.
        painter->drawPixmap(QRect(rect.x() + 22, rect.y() + 29, 16, 16), m_animation->curPixmap());
    }
    const bool hovered = index.row() == m_hoveredRow;
    if (row.state == DS_Finished)
        paintFinished(painter, rect, row, hovered);
    else if (row.state == DS_Failed)
        paintFailed(painter, rect, row, hovered);
    else
        paintRunning(painter, rect, row, hovered);
    painter->restore();
}

// The row is taken by value because its maximum may be replaced. With minimum and maximum both 0,
// Qt would draw a busy indicator instead of a share.
void CDownLoadDelegate::paintRunning(QPainter* painter, const QRect& rect, CDownLoadData row, bool hovered) const
{
    if (row.maximum == 0)
        row.maximum = 100;
    QStyleOptionProgressBar bar;
    bar.initFrom(m_progressBar.get());
    // 68 + 526 = 594, so the bar ends at the right edge of a list as wide as the page makes it.
    bar.rect = QRect(rect.x() + TextLeft, rect.y() + 24, 526, 2);
    bar.minimum = 0;
    bar.maximum = row.maximum;
    bar.progress = row.progress;
    bar.state |= QStyle::State_Enabled | QStyle::State_Horizontal;
    m_progressBar->style()->drawControl(QStyle::CE_ProgressBar, &bar, painter, m_progressBar.get());

    painter->setFont(pixelFont(painter->font(), 12));
    painter->setPen(GreyText);
    QString status = QObject::tr("Analyzing, please wait...");
    // Preparing and converting show the downloading text as well; analysing alone has its own text
    // and hides the percentage.
    if (row.state != DS_Analyzing) {
        status = QObject::tr("Downloading...");
        if (row.size > 0)
            status += sizeText(static_cast<quint64>(row.size));
    }
    painter->drawText(QPoint(rect.x() + TextLeft, rect.y() + 49), status);
    if (row.state != DS_Analyzing) {
        const QString percent = percentText(row.progress, row.maximum);
        painter->setPen(QColor(50, 136, 255));
        const int width = painter->fontMetrics().horizontalAdvance(percent);
        // Right-aligned to end 26 pixels before the edge, 8 short of the 18 pixel close button.
        painter->drawText(QPoint(rect.x() + rect.width() - width - 26, rect.y() + 49), percent);
    }
    paintButton(painter, CloseButton, rect, hovered);
}

void CDownLoadDelegate::paintFinished(QPainter* painter, const QRect& rect, const CDownLoadData& row,
                                      bool hovered) const
{
    paintName(painter, rect, row.fileName);
    // A negative size counts as 0; cast to unsigned, -1 would become 18446744073709551615.
    const QString size = sizeText(static_cast<quint64>(std::max<qint64>(row.size, 0)));
    painter->setFont(pixelFont(painter->font(), 12));
    const int width = painter->fontMetrics().horizontalAdvance(size);
    painter->setPen(QColor(229, 229, 229));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(rect.x() + TextLeft, rect.y() + 40, width + 4, 16));
    painter->setPen(GreyText);
    painter->drawText(QPoint(rect.x() + TextLeft + 2, rect.y() + 54), size);
    for (int button : buttonsOf(row))
        paintButton(painter, button, rect, hovered);
}

void CDownLoadDelegate::paintFailed(QPainter* painter, const QRect& rect, const CDownLoadData& row, bool hovered) const
{
    // A download that fails early may have no file name yet, so its link stands in.
    paintName(painter, rect, row.fileName.isEmpty() ? row.url : row.fileName);
    painter->setFont(pixelFont(painter->font(), 12));
    painter->setPen(QColor(213, 28, 51));
    painter->drawText(QPoint(rect.x() + TextLeft, rect.y() + 56),
                      ::elidedText(downloadFailedText(row.failure), Qt::ElideRight, NameWidth, painter->font()));
    for (int button : buttonsOf(row))
        paintButton(painter, button, rect, hovered);
}

void CDownLoadDelegate::paintName(QPainter* painter, const QRect& rect, const QString& name) const
{
    const QFont font = pixelFont(painter->font(), 14);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QPoint(rect.x() + TextLeft, rect.y() + 30), ::elidedText(name, Qt::ElideRight, NameWidth, font));
}

void CDownLoadDelegate::paintButton(QPainter* painter, int button, const QRect& row, bool hovered) const
{
    CPushButton* widget = m_buttons[static_cast<size_t>(button)].get();
    QStyleOptionButton option;
    option.initFrom(widget);
    option.rect = buttonRect(button, row);
    option.state = QStyle::State_Enabled;
    // The masks belong to a kind of button, not to a row. Without the row check, hovering over one
    // delete button would light up those of all rows. A pressed button passes the sunken state
    // alone, since the hover picture would otherwise cover the pressed one.
    if (hovered) {
        const int mask = m_masks[static_cast<size_t>(button)];
        option.state |= (mask & QStyle::State_Sunken) ? QStyle::State_Sunken : QStyle::State(mask);
    }
    widget->style()->drawControl(QStyle::CE_PushButton, &option, painter, widget);
}

bool CDownLoadDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    if (!event || !model || !m_model)
        return false;
    CDownLoadData row = index.data().value<CDownLoadData>();
    // Polled only to learn which buttons the row has now; file facts are skipped to keep mouse
    // moves cheap. The copy is not stored, so a finish first seen here is left for paint() to
    // notice, store and follow with the device refresh.
    pollTask(row, true);
    // A release ends what the last press began; a new press starts afresh.
    if (event->type() == QEvent::MouseButtonPress)
        m_pressedButton = m_pressedRow = -1;
    bool handled = false;
    for (int button : buttonsOf(row))
        handled = testButton(button, event, option.rect, index) || handled;
    if (event->type() == QEvent::MouseButtonRelease)
        m_pressedButton = m_pressedRow = -1;
    return handled;
}

bool CDownLoadDelegate::testButton(int button, QEvent* event, const QRect& row, const QModelIndex& index)
{
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    int& mask = m_masks[static_cast<size_t>(button)];
    if (!buttonRect(button, row).contains(mouse->pos())) {
        mask = 0;
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressedRow = index.row();
        m_pressedButton = button;
        mask |= QStyle::State_Sunken;
        return true;
    case QEvent::MouseButtonRelease:
        // An action needs press and release on the same button of the same row. Leaving the button
        // in between clears its look but not the remembered press, so coming back and releasing
        // still counts.
        if (m_pressedRow != index.row() || m_pressedButton != button)
            return false;
        // Cleared before the action, which may remove the row or change the buttons it shows.
        mask &= ~QStyle::State_Sunken;
        runAction(button, index.row());
        return true;
    case QEvent::MouseMove:
        m_hoveredRow = index.row();
        mask |= QStyle::State_MouseOver;
        return true;
    default:
        return false;
    }
}

void CDownLoadDelegate::runAction(int button, int rowNumber)
{
    // A copy, because the actions below change or remove the model's row while its id is still
    // needed.
    const CDownLoadData row = m_model->index(rowNumber).data().value<CDownLoadData>();
    if (row.taskId == -1)
        return;
    switch (button) {
    case CloseButton:
        gateway::cancel(CKvID(row.taskId));
        m_model->setState(row.taskId, DS_Failed);
        break;
    case RedownloadButton:
        // The library forgets the old run first, then the model's row is reset, and only then is
        // the row read again and started, so the start gets the reset data.
        gateway::resetDownload(row.taskId);
        m_model->resetDownload(row.taskId);
        m_model->startDownload(m_model->getDownload(row.taskId));
        writeUsageAction(L"video_downloader", L"redownload", 1, 1);
        break;
    case ViewButton:
        if (!row.folder.isEmpty()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(row.folder));
            writeUsageAction(L"video_downloader", L"view", 1, 1);
        }
        break;
    case DeleteButton:
        m_model->removeDownload(row.taskId);
        writeUsageAction(L"video_downloader", L"delete", 1, 1);
        break;
    default:
        break;
    }
}

void CDownLoadDelegate::refreshDevice(int device) const
{
    // m_page becomes null once the page is destroyed. The refresh runs asynchronously because
    // paint() calls this and must not wait for a device.
    if (!m_page)
        return;
    DO_EXEC_ASYNC(taskOwnerOf(m_page), std::make_unique<RefreshDeviceInfo>(device), &RefreshDeviceInfo::run,
                  [](quint64) {});
}
