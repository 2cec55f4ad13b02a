#pragma once

// CCurrentDevice: the device the window names and acts on, decided in this
// one place. The device page offers each device whose pages it made, in the
// order they came: the first one offered becomes current, a device chosen in
// the device menu becomes current, and when the current device leaves the
// first one left takes its place. The switch bar and its menu, the category
// pages and the 1-Click Transfer's proposed device follow it. GUI thread only.

#include <QObject>
#include <QVector>

class CCurrentDevice : public QObject
{
    Q_OBJECT

public:
    static CCurrentDevice& instance();

    // -1 while no device is offered.
    int device() const { return m_current; }
    // The devices offered, in the order they came.
    const QVector<int>& devices() const { return m_devices; }

    void offer(int dev);
    void withdraw(int dev);
    // Every device withdrawn (the device page goes).
    void clear();
    // Makes an offered device current; false (and no change) for any other.
    bool choose(int dev);

signals:
    // The current device is now dev; -1 when the last one was withdrawn.
    void sigChanged(int dev);

private:
    CCurrentDevice() = default;
    void setCurrent(int dev);

    QVector<int> m_devices;
    int m_current = -1;
};
