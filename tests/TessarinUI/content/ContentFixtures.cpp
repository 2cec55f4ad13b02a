/*
 * Prepares what content tests need around the widgets: pictures, German texts, mouse input,
 * installed files and delayed device reads. The read gate works through the device library's test
 * control: its constructor sets the hold, so it must exist before the read starts, and release()
 * or the destructor lifts it.
 */
#include "ContentFixtures.h"

#include "DevBridgeTestControl.h"
#include "core/settings/ConfigFile.h"
#include "core/tasks/UIObject.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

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

QStringList inGerman(const QStringList& sources)
{
    QTranslator german;
    EXPECT_TRUE(german.load(QStringLiteral(TESSARIN_BIN_DIR "/language/kv_de.qm")));
    QCoreApplication::installTranslator(&german);
    // Runs while the translator is installed; the lookups below also need it, so removal comes
    // last.
    CUIObject::retranslateAll();
    QStringList texts;
    for (const QString& source : sources)
        texts << QCoreApplication::translate("QObject", source.toUtf8().constData());
    QCoreApplication::removeTranslator(&german);
    return texts;
}

void doubleClick(QWidget* widget, const QPoint& at)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

ShippedProgram::ShippedProgram()
{
    const QDir buildRes(QStringLiteral(TESSARIN_BIN_DIR "/../res"));
    QDir().mkpath(resFile(QString()));
    for (const QString& folder : buildRes.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QFile::link(buildRes.filePath(folder), resFile(folder));
    // Copied rather than linked like the image folders, so changes to this config.ini do not reach
    // the build's file.
    QFile::copy(QStringLiteral(TESSARIN_BIN_DIR "/config.ini"), CConfigFile::appFilePath(QStringLiteral("config.ini")));
}

ReadGate::ReadGate(const CKvID& item, const std::wstring& key)
{
    devbridgetest::holdCalls({.function = "DevBridge_GetAttributes", .key = key, .idPrefix = item});
}

ReadGate::~ReadGate()
{
    // The thread uses this object's members, so it must end before they are destroyed.
    if (m_releaser.joinable())
        m_releaser.join();
    else
        devbridgetest::releaseCalls("DevBridge_GetAttributes"); // never released: no read waits after the test
}

void ReadGate::release()
{
    // A second call does nothing; assigning to a joinable std::thread would end the program.
    if (m_releaser.joinable())
        return;
    m_releaser = std::thread([this] {
        // Stored before the read is let go. If the wait times out, m_met stays false and the hold
        // is still lifted.
        m_met = devbridgetest::waitForHeldCalls(1, "DevBridge_GetAttributes", 10000);
        devbridgetest::releaseCalls("DevBridge_GetAttributes");
    });
}

} // namespace contenttest
