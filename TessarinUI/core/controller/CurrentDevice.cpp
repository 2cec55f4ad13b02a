/*
 * Keeps offered device ids in arrival order and one as current, -1 for none; setCurrent signals
 * only real changes.
 */
#include "core/controller/CurrentDevice.h"

CCurrentDevice& CCurrentDevice::instance()
{
    static CCurrentDevice current;
    return current;
}

void CCurrentDevice::offer(int dev)
{
    if (dev < 0 || m_devices.contains(dev))
        return;
    m_devices.append(dev);
    if (m_current == -1)
        setCurrent(dev);
}

void CCurrentDevice::withdraw(int dev)
{
    if (!m_devices.removeOne(dev) || dev != m_current)
        return;
    // The longest-offered device takes over: with 3 and 5 offered, withdrawing current 3 selects
    // 5.
    setCurrent(m_devices.isEmpty() ? -1 : m_devices.front());
}

void CCurrentDevice::clear()
{
    m_devices.clear();
    setCurrent(-1);
}

bool CCurrentDevice::choose(int dev)
{
    if (!m_devices.contains(dev))
        return false;
    setCurrent(dev);
    return true;
}

void CCurrentDevice::setCurrent(int dev)
{
    if (dev == m_current)
        return;
    // Stored before the signal, so directly connected slots see the new id.
    m_current = dev;
    emit sigChanged(dev);
}
