#include "ContentFixtures.h"

#include <QBuffer>
#include <QImage>

#include "DevBridgeTestControl.h"

namespace contenttest {

std::string pngBytes(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

ReadGate::ReadGate(const CKvID& item, const std::wstring& key)
{
    devbridgetest::holdCalls({.function = "DevBridge_GetAttributes", .key = key, .idPrefix = item});
}

ReadGate::~ReadGate()
{
    if (m_releaser.joinable())
        m_releaser.join();
    else
        devbridgetest::releaseCalls("DevBridge_GetAttributes"); // never released: no read waits after the test
}

void ReadGate::release()
{
    if (m_releaser.joinable())
        return;
    m_releaser = std::thread([this] {
        m_met = devbridgetest::waitForHeldCalls(1, "DevBridge_GetAttributes", 10000);
        devbridgetest::releaseCalls("DevBridge_GetAttributes");
    });
}

} // namespace contenttest
