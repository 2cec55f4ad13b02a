/*
 * Shows the frames of a CSyncUI: each frame signal stores the current picture in the label, which
 * also makes it repaint, and paintEvent() draws the frame itself instead of leaving it to QLabel.
 */
#include "widgets/LoadingLabel.h"

#include "core/tasks/SyncUI.h"

#include <QPainter>

CLoadingLabel::CLoadingLabel(QWidget* parent) : QLabel(parent), busyUi(new CSyncUI(false, this))
{
    busyUi->setImgFrameCountAndPath(24, QStringLiteral("loading/loading"));
    connect(busyUi, &CSyncUI::sigFrameChanged, this, &CLoadingLabel::onFrameChanged);
}

CLoadingLabel::~CLoadingLabel()
{
    busyUi->stop();
}

void CLoadingLabel::start()
{
    busyUi->start();
}

void CLoadingLabel::stop()
{
    busyUi->stop();
    setPixmap(QPixmap());
}

bool CLoadingLabel::isSyncing() const
{
    return busyUi->isSyncing();
}

QPixmap CLoadingLabel::curPixmap() const
{
    return busyUi->curPixmap();
}

void CLoadingLabel::setSize(int w, int h)
{
    busyUi->setSize(w, h);
}

void CLoadingLabel::setSpeed(int percent)
{
    if (QMovie* movie = busyUi->gifEngine())
        movie->setSpeed(percent);
}

void CLoadingLabel::onFrameChanged(int)
{
    setPixmap(busyUi->curPixmap());
}

void CLoadingLabel::paintEvent(QPaintEvent*)
{
    if (!busyUi->isSyncing())
        return;
    const QPixmap frame = busyUi->curPixmap();
    // A label 100 wide with a frame 33 wide leaves 67, so the frame starts at x = 34. A frame
    // larger than the label gives a negative offset and is cropped about evenly on both sides.
    const QSize free = size() - frame.size();
    QPainter painter(this);
    painter.drawPixmap(qRound(free.width() / 2.0), qRound(free.height() / 2.0), frame);
}
