#pragma once

// The device button of the switch bar and its menu: one row per ready
// device with a radio mark, icon, name, used-space bar and free space, and
// an information and an eject button. The button names the current device
// (CCurrentDevice), whose row is ticked; choosing a row makes its device the
// current one. Ejecting asks first, naming the row's device, and then closes
// the device on a worker (CIngoreDevThread, started with DO_EXEC_ASYNC).

#include "core/tasks/BaseExec.h"
#include "core/tasks/SyncTaskMgr.h"
#include "widgets/PushButton.h"

#include <QMenu>
#include <QWidgetAction>

struct DevInfo;
class QLabel;
class QProgressBar;

class CDevSelMenu : public QMenu
{
    Q_OBJECT

public:
    using QMenu::QMenu;
};

class CDevAction : public QWidgetAction
{
    Q_OBJECT

public:
    explicit CDevAction(QWidget* parent);
    void setDevice(bool selected, const DevInfo& info);

    // The used share of the capacity in percent, 0-100; -1 without a capacity.
    static int usedPercent(int64_t capacity, int64_t available);

    QLabel* nameLabel() const { return m_nameLabel; }
    QProgressBar* usedBar() const { return m_usedBar; }
    QLabel* freeLabel() const { return m_freeLabel; }
    bool isSelectedRow() const { return m_selected; }

signals:
    void devInfoClicked();
    void devEjection();

public slots:
    void firstClicked();
    void secondClicked();

private:
    QLabel* m_radioLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QProgressBar* m_usedBar = nullptr;
    QLabel* m_freeLabel = nullptr;
    QLabel* m_iconLabel = nullptr;
    QString m_deviceName;
    bool m_selected = false;
};

class CDeviceBtn : public CPushButton, public CThreadOwerObj
{
    Q_OBJECT

public:
    CDeviceBtn(const QString& text, QWidget* parent);

    void showDeviceMenu();
    void setDevice(int dev);
    // The widest name the button shows; a longer one is elided to it.
    void setTextRoom(int width);
    QString fullText() const { return m_fullText; }
    void rebuildMenu();
    int currentDevice() const { return m_device; }
    CDevSelMenu* menu() const { return m_menu; }

signals:
    void sigDevChanged(int dev);
    void sigHide();
    void swithTo(int pageIndex);

public slots:
    // Shows the current device (CCurrentDevice); with none it keeps what it shows.
    void validateDevice();
    // A row was chosen: its device becomes the current one.
    void onDevChanged();
    void onDevInfoClicked();
    void onDevEjection();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    int senderDevice() const;
    void showText();

    CDevSelMenu* m_menu;
    int m_device = -1;
    QString m_fullText;
    int m_textRoom = 100;
};

// Closes one device; the close goes on when the button goes meanwhile.
class CIngoreDevThread : public CBaseExecClass
{
public:
    explicit CIngoreDevThread(int dev);

    // ejectDevice's result.
    quint64 run();

private:
    int m_device;
};

// Closes the device through the controller; -1 without one.
int ejectDevice(int dev);
