/*
 * Builds the page that stays up while a 1-Click copy runs and keeps it in step with the operation
 * by polling. While the page is visible, a timer fetches a progress record and showRecord() hands
 * it to the title, the group icons and the middle animation, in that order. The order matters:
 * updateGroups() sets m_currentGroup, which updateAnimation() then uses to pick its file. Groups
 * are remembered in the order they first appear, and each side derives its icon states from that
 * list. Each icon plays its own frame animations and repaints itself as frames arrive.
 */
#include "transfer/OneClickProgressPage.h"

#include "transfer/CategoryGroups.h"
#include "transfer/PrepareData.h"
#include "transfer/TransPages.h"

#include "core/controller/CategoryTraits.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncUI.h"
#include "widgets/Box.h"
#include "widgets/TransTitle.h"

#include "core/device/DeviceGateway.h"

#include <QLabel>
#include <QMovie>
#include <QPainter>

namespace {

// Serves as the frame count given to the player, as the source of the last index (8 - 1 = 7) and
// as the point where the completion animation stops, so all three change together.
constexpr int CompletionFrames = 8;

// A group without facts, or without a completion picture stem, gives an empty prefix; both
// pointers are checked because either may be null.
QString completionPrefix(int group)
{
    const CategoryFacts* facts = categoryFacts(group);
    return facts && facts->tileCompletion ? QLatin1String(facts->tileCompletion) : QString();
}

} // namespace

// The group number becomes the object's id, which is where group() reads it back. Both players
// report to the same slot, which tells them apart by sender.
CProgressDisplayItem::CProgressDisplayItem(int group, QWidget* parent)
    : CDrawLineWidget(parent), CUIObject(CKvID(group)), m_transferringAnimation(new CSyncUI(false, this)),
      m_completionAnimation(new CSyncUI(false, this))
{
    setFixedSize(48, 48);
    setBorderLines(AllLines);
    setPenBrush(QPen(Qt::NoPen), QBrush());
    setLayout(new CVBox);
    connect(m_transferringAnimation, &CSyncUI::sigFrameChanged, this, &CProgressDisplayItem::onFrameChanged);
    connect(m_completionAnimation, &CSyncUI::sigFrameChanged, this, &CProgressDisplayItem::onFrameChanged);
    m_completeBadge = QPixmap(resPath(QStringLiteral("../res/transfer/transItem_complete.png")));
    m_transferringAnimation->setImgFrameCountAndPath(40, QStringLiteral("transfer/transferring/transfer"));
    m_completionAnimation->setImgFrameCountAndPath(CompletionFrames, completionPrefix(group));
    m_transferringAnimation->setSize(40, 40);
    m_completionAnimation->setSize(28, 28);
    // Fetched only after the frame count, path and size are set. The last frame, index 7, is the
    // resting icon of a source item; setSource(false) replaces it with frame 0.
    m_icon = m_completionAnimation->indexPixmap(CompletionFrames - 1);
}

// The players are children, deleted only by the base destructor after this class's pixmaps are
// gone, so they are stopped while those members still exist.
CProgressDisplayItem::~CProgressDisplayItem()
{
    m_transferringAnimation->stop();
    m_completionAnimation->stop();
}

void CProgressDisplayItem::setSource(bool source)
{
    m_isSource = source;
    if (!source)
        m_icon = m_completionAnimation->indexPixmap(0);
}

// A source item spins only while in progress, and any other state stops it. A destination item
// reacts visibly only to Complete, which plays its completion frames; Pending and InProgress leave
// its icon as it is.
void CProgressDisplayItem::setState(int state)
{
    m_state = state;
    if (m_isSource) {
        if (state == InProgress)
            m_transferringAnimation->start();
        else
            m_transferringAnimation->stop();
    } else if (state == Complete) {
        m_completionAnimation->start();
    }
    update();
}

// Asks the player, not m_state: a destination item in progress returns false because setState()
// does not start this player for it.
bool CProgressDisplayItem::isTransferring() const
{
    return m_transferringAnimation->isSyncing();
}

void CProgressDisplayItem::onFrameChanged(int)
{
    if (sender() == m_transferringAnimation) {
        m_transferringFrame = m_transferringAnimation->curPixmap();
    } else if (sender() == m_completionAnimation) {
        // The counter is never reset. The first seven frames replace the icon and the eighth stops
        // the player; if Complete is set again later, the next frame stops it at once and the icon
        // stays.
        ++m_completionFramesShown;
        if (m_completionFramesShown < CompletionFrames)
            m_icon = m_completionAnimation->curPixmap();
        else
            m_completionAnimation->stop();
    }
    update();
}

void CProgressDisplayItem::paintEvent(QPaintEvent* event)
{
    CDrawLineWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the icon in the item: a 28-pixel icon in the 48-pixel square starts at (48 - 28) / 2
    // = 10.
    const QRect iconRect(QPoint((width() - m_icon.width()) / 2, (height() - m_icon.height()) / 2), m_icon.size());
    painter.drawPixmap(iconRect.topLeft(), m_icon);
    if (!m_isSource)
        return;
    if (m_state == Complete) {
        // Lines the badge's right edge up with the icon's right edge, at the icon's top.
        painter.drawPixmap(iconRect.x() + iconRect.width() - m_completeBadge.width(), iconRect.y(), m_completeBadge);
    } else if (m_state == InProgress && !m_transferringFrame.isNull()) {
        // Centres the larger spinner on the icon. With a 28-pixel icon at 10, the centre is 23, so
        // a 40-pixel frame starts at 3 and surrounds the icon.
        const QPoint at = iconRect.center() - QPoint(m_transferringFrame.width() / 2, m_transferringFrame.height() / 2);
        painter.drawPixmap(at, m_transferringFrame);
    }
}

CProgressTypeDisplay::CProgressTypeDisplay(int mode, bool isSource, QWidget* parent)
    : CDrawLineWidget(parent), m_isSource(isSource), m_mode(mode)
{
    // True when this side is a device, whose icons stand in a column; the PC side lays them out in
    // a row. For TRANS_PC2DEVICE the source is the row and the destination the column.
    const bool device = (isSource && mode != TRANS_PC2DEVICE) || (!isSource && mode != TRANS_DEVICE2PC);
    if (device)
        m_box = new CVBox;
    else
        m_box = new CHBox;
    setLayout(m_box);
    m_box->setSpacing(10);
    m_box->addSpacer(0, 0);
    // An item is made for each known group up front, so setGroups() only has to show or hide them
    // and their order stays fixed.
    for (int group : categoryGroupOrder()) {
        auto* item = new CProgressDisplayItem(group, this);
        m_items.append(item);
        m_box->addWidget(item, 0, device ? Qt::AlignHCenter : Qt::AlignVCenter);
        item->setSource(isSource);
    }
    m_box->addSpacer(0, 0);
}

void CProgressTypeDisplay::setGroups(const QVector<int>& groups)
{
    for (CProgressDisplayItem* item : m_items)
        item->setVisible(groups.contains(item->group()));
}

void CProgressTypeDisplay::updateStates(const QVector<int>& startedGroups)
{
    // Also protects last() below, which must not be called on an empty list.
    if (startedGroups.isEmpty())
        return;
    // With started groups 3 then 5, group 3 becomes complete, 5 in progress and the others
    // pending. The last started group therefore never turns complete through this method.
    for (CProgressDisplayItem* item : m_items) {
        const int group = item->group();
        if (!startedGroups.contains(group))
            item->setState(CProgressDisplayItem::Pending);
        else if (group == startedGroups.last())
            item->setState(CProgressDisplayItem::InProgress);
        else
            item->setState(CProgressDisplayItem::Complete);
    }
}

void CProgressTypeDisplay::setImage(const QString& path)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return;
    m_background = picture;
    // The widget takes the picture's exact size, so paintEvent() can draw it unscaled at the
    // origin.
    setFixedSize(picture.size());
    update();
}

void CProgressTypeDisplay::setItemMargins(const QMargins& margins)
{
    m_box->setContentsMargins(margins);
}

CProgressDisplayItem* CProgressTypeDisplay::itemOfGroup(int group) const
{
    for (CProgressDisplayItem* item : m_items) {
        if (item->group() == group)
            return item;
    }
    return nullptr;
}

void CProgressTypeDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

C1ClickProgressPage::C1ClickProgressPage(int mode, QWidget* parent)
    : CDrawLineWidget(parent), m_mode(mode), m_title(new CTransTitle), m_currentGroup(categoryGroupOrder().first())
{
    auto* outer = new CVBox;
    setLayout(outer);
    outer->setContentsMargins(20, 20, 20, 0);
    outer->addWidget(m_title, 0, Qt::AlignHCenter);
    auto* row = new CHBox;
    outer->addLayout(row, 1);
    row->addSpacer(0, 0);
    row->setContentsMargins(20, 20, 20, 0);
    row->setSpacing(10);
    m_sourceDisplay = new CProgressTypeDisplay(mode, true);
    m_animationLabel = new QLabel;
    m_destinationDisplay = new CProgressTypeDisplay(mode, false);
    row->addWidget(m_sourceDisplay);
    row->addWidget(m_animationLabel);
    row->addWidget(m_destinationDisplay);
    row->addSpacer(0, 0);
    outer->addSpacer(0, 0);

    // The timer is only prepared here; showEvent() starts it.
    connect(&m_pollTimer, &QTimer::timeout, this, &C1ClickProgressPage::onTimeout);
    m_pollTimer.setInterval(PollInterval);
    retranslate();
}

void C1ClickProgressPage::setSelectedGroups(const QVector<int>& groups)
{
    m_sourceDisplay->setGroups(groups);
    m_destinationDisplay->setGroups(groups);
    // An empty selection keeps the previous current group, which is initially the first of the
    // group order.
    if (!groups.isEmpty())
        m_currentGroup = groups.first();
}

// Picture and margins belong together, since the margins place the icons inside the picture. A
// kind other than 0, 1 or 2 keeps the old picture, because its empty path does not load, but
// resets the margins to zero.
void C1ClickProgressPage::setSideKinds(int sourceKind, int destinationKind)
{
    m_sourceDisplay->setImage(sideImagePath(sourceKind));
    m_sourceDisplay->setItemMargins(sideImageMargins(sourceKind));
    m_destinationDisplay->setImage(sideImagePath(destinationKind));
    m_destinationDisplay->setItemMargins(sideImageMargins(destinationKind));
}

// Rebuilds the title from a reset record, so it shows no progress until the next poll, at most
// about 80 ms later on a visible page, writes the real text.
void C1ClickProgressPage::retranslate()
{
    TaskProgressRecord record;
    record.reset();
    updateTitle(record);
}

QString C1ClickProgressPage::modeText(int mode)
{
    switch (mode) {
    case TRANS_PC2DEVICE:
        return QObject::tr("PC to iDevice");
    case TRANS_DEVICE2DEVICE:
        return QObject::tr("iDevice to iDevice");
    case TRANS_DEVICE2PC:
        return QObject::tr("iDevice to PC");
    default:
        return QString();
    }
}

QString C1ClickProgressPage::sideImagePath(int sideKind)
{
    switch (sideKind) {
    case 0:
        return resPath(QStringLiteral("../res/transfer/transProgressDev_phone.png"));
    case 1:
        return resPath(QStringLiteral("../res/transfer/transProgressDev_pad.png"));
    case 2:
        return resPath(QStringLiteral("../res/transfer/transProgress_local.png"));
    default:
        return QString();
    }
}

QMargins C1ClickProgressPage::sideImageMargins(int sideKind)
{
    switch (sideKind) {
    case 0:
    case 1:
        return QMargins(12, 36, 12, 32);
    case 2:
        return QMargins(48, 28, 48, 20);
    default:
        return QMargins();
    }
}

// Empty when the group has no facts or no picture stem; otherwise the stem fills the file name, so
// a stem "abc" gives transfer_abc.gif.
QString C1ClickProgressPage::transferAnimationPath(int group)
{
    const CategoryFacts* facts = categoryFacts(group);
    if (!facts || !facts->tileStem)
        return QString();
    return resPath(QStringLiteral("../res/transfer/transfer_%1.gif").arg(QLatin1String(facts->tileStem)));
}

QString C1ClickProgressPage::animationFile() const
{
    const QMovie* movie = m_animationLabel->movie();
    return movie ? movie->fileName() : QString();
}

void C1ClickProgressPage::onTimeout()
{
    // Calling an empty std::function would throw, so a page without a source falls back to a null
    // id.
    const CKvID op = m_operationSource ? m_operationSource() : CKvID();
    TaskProgressRecord record;
    record.reset();
    // Without an operation the record stays as reset() left it, and that is what the page shows.
    if (!op.isNull())
        gateway::progress(op, &record);
    showRecord(record);
}

void C1ClickProgressPage::showRecord(const TaskProgressRecord& record)
{
    updateTitle(record);
    updateGroups(record);
    updateAnimation(record);
}

void C1ClickProgressPage::showEvent(QShowEvent* event)
{
    CDrawLineWidget::showEvent(event);
    if (!m_pollTimer.isActive()) {
        // The extra poll right after starting the timer refreshes the page at once instead of
        // leaving old content up for the first interval.
        m_pollTimer.start();
        onTimeout();
    }
}

void C1ClickProgressPage::hideEvent(QHideEvent* event)
{
    m_pollTimer.stop();
    CDrawLineWidget::hideEvent(event);
}

void C1ClickProgressPage::updateTitle(const TaskProgressRecord& record)
{
    const QString title = CTransProgressWidget::progressText(record);
    const QString subTitle = record.phase == PhaseTranscoding ? QObject::tr(
                                 "Video formats not supported by Apple need to transcode to be playable on device.")
                                                              : modeText(m_mode);
    m_title->setText(title, subTitle);
}

// Both sides are hidden during transcoding, and come back with the first record of another phase.
// A negative phase is not a data type, so it leaves the groups alone.
void C1ClickProgressPage::updateGroups(const TaskProgressRecord& record)
{
    const bool transcoding = record.phase == PhaseTranscoding;
    m_sourceDisplay->setVisible(!transcoding);
    m_destinationDisplay->setVisible(!transcoding);
    if (record.phase < 0)
        return;
    m_currentGroup = categoryGroupOfType(record.phase);
    // If the copy returns to a group already started, the icons keep their states, while
    // m_currentGroup has changed and the middle animation follows it. Nothing clears the list, so
    // a page serves one copy.
    if (m_startedGroups.contains(m_currentGroup))
        return;
    m_startedGroups.append(m_currentGroup);
    m_sourceDisplay->updateStates(m_startedGroups);
    m_destinationDisplay->updateStates(m_startedGroups);
}

void C1ClickProgressPage::updateAnimation(const TaskProgressRecord& record)
{
    QString file;
    // Transcoding is tested before the negative phases, so it gets its own picture whatever the
    // sign of its constant.
    if (record.phase == PhaseTranscoding)
        file = resPath(QStringLiteral("../res/transfer/transcoding.gif"));
    else if (record.phase < 0)
        file = resPath(QStringLiteral("../res/transfer/arrow.gif"));
    else
        file = transferAnimationPath(m_currentGroup);
    QMovie* movie = m_animationLabel->movie();
    // This runs on each poll; without the check the animation would restart every 80 ms and hardly
    // get past its first frames.
    if (movie && movie->fileName() == file)
        return;
    if (!movie) {
        // QLabel does not take ownership of a movie, so the label is made its parent to have it
        // deleted along.
        movie = new QMovie(file, QByteArray(), m_animationLabel);
        m_animationLabel->setMovie(movie);
    } else {
        movie->setFileName(file);
    }
    // start() has no effect on a movie that is already running, so it is stopped first to begin
    // the new file at its first frame.
    movie->stop();
    movie->start();
}
