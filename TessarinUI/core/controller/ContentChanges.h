#pragma once

// CContentChanges: the program-wide word that a device's items changed
// behind its pages (a transfer, import, deletion or download touched it),
// so that its grid and category pages read what it holds now. Whoever
// changes a device announces it; the device view listens.

#include <QObject>

class CContentChanges : public QObject
{
    Q_OBJECT

public:
    static CContentChanges& instance();

    // Emits sigChanged on the calling thread (a download task runs on a
    // worker: listeners connect queued); no device (below 1), no word.
    void announce(int device);

signals:
    void sigChanged(int device);

private:
    CContentChanges() = default;
};
