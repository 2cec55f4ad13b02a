/*
 * Runs the shell inside the test process, on fixture devices and with device events that move on
 * request. The constructor sets up the log paths and the program folder, start() writes the
 * fixture, builds the main window and starts the device layer, and step() then moves the events
 * forward one look at a time. Devices and the update address belong before start(). Scripted
 * dialogs answer through zero timers, so the answer comes once an event loop runs.
 */
#include "ShellHarness.h"

#include "ProgramFolder.h"

#include "DevBridgeTestControl.h"
#include "core/controller/UIController.h"
#include "core/tasks/CoreMetaTypes.h"
#include "shell/AppInfo.h"
#include "shell/StartUp.h"

#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <thread>

namespace shelltest {

QDialog* ScriptedDialogs::createTrustDialog(int device, QWidget* parent)
{
    trustAsked.push_back(device);
    auto* dialog = new QDialog(parent);
    openDialogs.push_back(dialog);
    // A dialog that finishes and is destroyed later is erased twice; the second erase finds
    // nothing. The handlers use this object, so it must outlive the dialogs.
    QObject::connect(dialog, &QObject::destroyed, [this, dialog] { std::erase(openDialogs, dialog); });
    QObject::connect(dialog, &QDialog::finished, [this, dialog] { std::erase(openDialogs, dialog); });
    if (whileOpen) {
        // Fixed now, because more dialogs may be asked for before the timer fires: the first
        // dialog gets 1 - 1 = 0.
        const int number = static_cast<int>(trustAsked.size()) - 1;
        QTimer::singleShot(0, dialog, [this, dialog, number] { whileOpen(dialog, number); });
    }
    if (trustAnswer >= 0) {
        const int answer = trustAnswer;
        QTimer::singleShot(0, dialog, [dialog, answer] { dialog->done(answer); });
    }
    return dialog;
}

ShellHarness::ShellHarness()
    : fixture(testsupport::makeTempDir("devices")), m_program(std::make_unique<ProgramFolder>())
{
    registerCoreMetaTypes(); // as main does first
    m_usageLog = QDir::tempPath() + QStringLiteral("/statprobe.log");
    m_ratingLog = QDir::tempPath() + QStringLiteral("/userrate.log");
    qputenv("TESSARIN_FAKE_STATPROBE_LOG", m_usageLog.toUtf8());
    qputenv("TESSARIN_FAKE_USERRATE_LOG", m_ratingLog.toUtf8());
    m_program->addSuiteFile("libstatprobe.so");
    m_program->addSuiteFile("libKvUserRate.so");
    useAppInfoAsLanguageSource();
}

ShellHarness::~ShellHarness()
{
    // The controller is shut down while the window still exists. Without a window, because start()
    // never ran or a test reset windowPtr(), neither step is taken.
    if (m_window) {
        CUIController::instance()->uninit();
        m_window.reset();
    }
}

void ShellHarness::useUpdateAddress(const std::string& url)
{
    m_program->write(QStringLiteral("config.ini"),
                     "[main]\nversionNo=1.2.3.4\ncheckNewVersionUrl=" + QByteArray::fromStdString(url) + "\n");
    m_program->addSuiteFile("libKvDownload.so");
}

testsupport::FixtureDevice& ShellHarness::addDevice(int index, const std::string& name)
{
    return fixture.addDevice(name, index, name);
}

void ShellHarness::start(bool show)
{
    fixture.write();
    devbridgetest::setDevicesRoot(fixture.root().string());
    // Set before the device layer starts, so that device events wait for step().
    devbridgetest::setManualEvents(true);
    m_window = std::make_unique<CMainWin>();
    m_status = startDeviceLayer(*m_window);
    m_window->showPage(!isDriverReady(m_status));
    if (show)
        m_window->show();
}

void ShellHarness::step()
{
    const uint64_t ticket = devbridgetest::requestEventStep();
    testsupport::waitUntil([ticket] { return devbridgetest::eventStepDone(ticket); });
    // The window's handlers are queued behind the step.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

static QStringList readLines(const QString& path)
{
    // A log that does not exist yet reads as no lines.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ShellHarness::usageLog() const
{
    return readLines(m_usageLog);
}

QStringList ShellHarness::ratingLog() const
{
    return readLines(m_ratingLog);
}

void ShellHarness::appendUsageMarker(const QString& marker) const
{
    QFile file(m_usageLog);
    if (file.open(QIODevice::Append))
        file.write(marker.toUtf8() + '\n');
}

} // namespace shelltest
