/*
 * Ties the busy animation to visibility: showing starts it, fixes the size to the current frame
 * and centres the overlay on its parent, and hiding stops it. A filter on the parent centres it
 * again after a resize, and each frame renews the window mask.
 */
#include "widgets/LoopingDialog.h"

#include "core/tasks/SyncUI.h"
#include "widgets/Box.h"
#include "widgets/LoadingLabel.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QResizeEvent>

LoopingDialog::LoopingDialog(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), loadingLabel(new CLoadingLabel)
{
    auto* box = new CVBox;
    setLayout(box);
    box->addWidget(loadingLabel);
    connect(loadingLabel->syncUI(), &CSyncUI::sigFrameChanged, this, &LoopingDialog::onFrameChanged);
}

void LoopingDialog::centreIn(const QSize& area)
{
    move((area.width() - width()) / 2, (area.height() - height()) / 2);
}

void LoopingDialog::showEvent(QShowEvent* event)
{
    loadingLabel->start();
    setFixedSize(loadingLabel->curPixmap().size());
    if (QWidget* parent = parentWidget()) {
        centreIn(parent->size());
        // Repeated shows do not stack filters, as Qt keeps one entry per filter object.
        parent->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

void LoopingDialog::hideEvent(QHideEvent* event)
{
    loadingLabel->stop();
    QWidget::hideEvent(event);
}

bool LoopingDialog::eventFilter(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::Resize && target == parentWidget())
        centreIn(static_cast<QResizeEvent*>(event)->size());
    return QWidget::eventFilter(target, event);
}

void LoopingDialog::onFrameChanged(int)
{
    auto* busyUi = qobject_cast<CSyncUI*>(sender());
    if (!busyUi)
        return;
    const QPixmap frame = busyUi->curPixmap();
    // The heuristic mask cuts away the background found from the frame's edges; a null frame
    // leaves the previous mask in place.
    if (!frame.isNull())
        setMask(frame.createHeuristicMask(true));
}

void LoopingDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    QWidget::keyPressEvent(event);
}
