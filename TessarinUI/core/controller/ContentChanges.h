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

    // Announces on the GUI thread; a device below 1 (none) is not announced.
    void announce(int device);

signals:
    void sigChanged(int device);

private:
    CContentChanges() = default;
};
