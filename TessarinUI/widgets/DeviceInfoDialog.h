#pragma once

// DeviceInfoDialog: the popup with the device's icon and name, a storage bar
// split into six categories with a legend of sizes, and ten device facts. A
// work object (CGetInfoThread, started with DO_EXEC_ASYNC) makes a first read
// of the values on a worker; when it ends the dialog reads them again and
// fills itself. It closes when its own device goes offline; a read still
// running then is cancelled and its work object freed when it ends.
//
// storageStops / storageBarStyle: the colour bands of the storage bar.

#include "core/tasks/BaseExec.h"
#include "core/tasks/SyncTaskMgr.h"
#include "widgets/PopupWindow.h"

#include <QList>
#include <QStringList>

#include <array>
#include <atomic>

class QLabel;
class QProgressBar;

// One gradient stop: position 0-1 and colour "r,g,b".
struct StorageStop
{
    double position;
    QString colour;
    bool operator==(const StorageStop&) const = default;
};

// Each non-zero share is a band from its start to its end; the next band
// starts a millionth later; the last category runs to 1. Positions stay
// within 0-1 and never decrease.
QList<StorageStop> storageStops(const std::array<float, 6>& ratios, const QStringList& colours);
QString storageBarStyle(const std::array<float, 6>& ratios, const QStringList& colours);

// The first read of the device values, on a worker.
class CGetInfoThread : public CBaseExecClass
{
public:
    explicit CGetInfoThread(int dev);
    ~CGetInfoThread() override;
    // Work objects not yet deleted.
    static int liveCount();

    quint64 run();

private:
    int m_device;
    static std::atomic<int> s_live;
};

class DeviceInfoDialog : public PopupWindow, public CThreadOwerObj
{
    Q_OBJECT

public:
    DeviceInfoDialog(int devID, QWidget* parent);

    // What the labels show now.
    QString shownName() const;
    QStringList shownSizes() const;
    QStringList shownFacts() const;
    QString storageStyle() const;

public slots:
    void onDeviceChanged(int iDev);
    void onInitFinished();

private:
    void buildLayout();
    void readValues();
    void refreshDisplay();

    int devID;
    QLabel* iconLabel = nullptr;
    QLabel* nameLabel = nullptr;
    QProgressBar* storageBar = nullptr;
    QWidget* factsFrame = nullptr;
    QStringList factTexts;
    QStringList factCaptions;
    QStringList colours;
    QStringList categoryNames;
    QStringList sizeTexts;
    QString deviceName;
    int deviceType = 0;
    std::array<float, 6> ratios{};
    QList<QLabel*> sizeLabels;
    QList<QLabel*> factValueLabels;
};

// Shows the information of a ready device modally; nothing for -1 or a
// device that is not ready. Returns when the dialog is closed, when parent
// is destroyed, or when the dialog's window goes and takes it along.
void showDeviceInfoDialog(QWidget* parent, int dev);
