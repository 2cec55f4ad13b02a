#pragma once

// Counts the paint events of the widgets it filters (installEventFilter);
// a paint runs within the round of event handling that delivers it.

#include <QEvent>
#include <QObject>

namespace testsupport {

class PaintCount : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace testsupport
