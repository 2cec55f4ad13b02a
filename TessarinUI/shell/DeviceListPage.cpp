/*
 * Shows one label per device under a state line. m_rows finds a device's label and m_order keeps
 * the order of arrival; both must change together. Each change ends in updateState(), which picks
 * the line from the rows and the connecting flag.
 */
#include "DeviceListPage.h"

#include "DevInfo.h"
#include "DownloadStart.h"
#include "UIController.h"

#include <QLabel>
#include <QVBoxLayout>

CDeviceListPage::CDeviceListPage(QWidget* parent)
    : QWidget(parent), m_state(new QLabel(this)), m_list(new QVBoxLayout),
      m_download(std::make_unique<CDownloadStart>())
{
    setObjectName(QStringLiteral("DeviceListPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    m_state->setObjectName(QStringLiteral("DeviceListState"));
    layout->addWidget(m_state);
    layout->addLayout(m_list);
    layout->addStretch(1);
    updateState();
}

// Defined here, where CDownloadStart is a complete type, as unique_ptr needs to delete it.
CDeviceListPage::~CDeviceListPage() = default;

void CDeviceListPage::showConnecting()
{
    if (!m_rows.empty())
        return;
    m_connecting = true;
    updateState();
}

void CDeviceListPage::addDevice(int device)
{
    if (m_rows.count(device))
        return;
    DevInfo info;
    // The answer is not checked: without a name, device 7 is listed as "Device 7".
    CUIController::instance()->devInfo(device, &info, false);
    QString name = QString::fromStdWString(info.deviceName);
    if (name.isEmpty())
        name = QObject::tr("Device %1").arg(device);
    auto* row = new QLabel(name, this);
    row->setObjectName(QStringLiteral("DeviceName"));
    m_list->addWidget(row);
    m_rows[device] = row;
    m_order.push_back(device);
    // Cleared here, so removing the last device later asks for a cable instead of showing
    // "Connecting".
    m_connecting = false;
    updateState();
}

void CDeviceListPage::removeDevice(int device)
{
    const auto it = m_rows.find(device);
    if (it == m_rows.end())
        return;
    // Deleting the label also takes it out of the layout and its parent.
    delete it->second;
    m_rows.erase(it);
    std::erase(m_order, device);
    updateState();
}

int CDeviceListPage::currentCategoryDevice() const
{
    // The longest-listed device answers: with 3 and then 5 added, it is 3, and 5 once 3 is
    // removed.
    return m_order.empty() ? -1 : m_order.front();
}

void CDeviceListPage::refreshCategoryCount(int, int, int, int)
{
    // The list shows names only; counts belong to the category grid.
}

std::vector<int> CDeviceListPage::devices() const
{
    return m_order;
}

QString CDeviceListPage::stateText() const
{
    return m_state->text();
}

void CDeviceListPage::updateState()
{
    if (!m_rows.empty())
        m_state->setText(QObject::tr("Connected devices:"));
    else if (m_connecting)
        m_state->setText(QObject::tr("Connecting, please wait..."));
    else
        m_state->setText(QObject::tr("Please connect your iOS device with USB cable."));
}
