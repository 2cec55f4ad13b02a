#pragma once

// The device page until the device overview is in place: the names of the
// connected devices, one line each, or a line asking for a device. Building
// it starts the download page's first calls to the device library.

#include <QWidget>

#include <map>

class QLabel;
class QVBoxLayout;
class CDownloadStart;

class CDeviceListPage : public QWidget
{
    Q_OBJECT

public:
    explicit CDeviceListPage(QWidget* parent = nullptr);
    ~CDeviceListPage() override;

    void showConnecting();
    void addDevice(int device);
    void removeDevice(int device);
    // The device whose category page is shown; -1 when none.
    int currentCategoryDevice() const;
    void refreshCategoryCount(int devID, int id, int iCheckedItems, int iItems);

    // The listed devices in the order they were added.
    std::vector<int> devices() const;
    QString stateText() const;

private:
    void updateState();

    QLabel* m_state;
    QVBoxLayout* m_list;
    std::map<int, QLabel*> m_rows;
    std::vector<int> m_order;
    bool m_connecting = false;
    std::unique_ptr<CDownloadStart> m_download;
};
