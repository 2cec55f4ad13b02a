#pragma once

// The shell over the folder-device library, for tests: a private program
// folder with the recording statprobe and rating libraries, fixture devices,
// and a main window started the way the program starts it (the core meta
// types registered first, as main does).

#include "shell/MainWin.h"
#include "shell/ShellDialogs.h"

#include "support/DeviceFixture.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ProgramFolder;

namespace shelltest {

// Dialogs that answer by themselves, recording what was asked.
class ScriptedDialogs : public CShellDialogs
{
public:
    ScriptedDialogs() { setCurrent(this); }
    ~ScriptedDialogs() override { setCurrent(nullptr); }

    // The trust dialog's answer; -1 leaves it open for the test to end.
    int trustAnswer = QDialog::Accepted;
    // Runs inside each open trust dialog's loop (the dialog's number from 0).
    std::function<void(QDialog*, int)> whileOpen;
    bool tooOld = false;
    std::vector<int> trustAsked;
    std::vector<QDialog*> openDialogs;
    int lowVersionNotices = 0;
    QStringList messages;

    QDialog* createTrustDialog(int device, QWidget* parent) override;
    bool isAppleSoftwareTooOld(const QDialog*) const override { return tooOld; }
    void runLowiTunesVersion(QWidget*) override { ++lowVersionNotices; }
    void runMessage(const QString& text, QWidget*) override { messages << text; }
};

class ShellHarness
{
public:
    ShellHarness();
    ~ShellHarness();

    testsupport::FixtureDevice& addDevice(int index, const std::string& name);
    // Builds the main window and starts the device layer behind the splash;
    // shows the window on the page start-up chooses.
    void start(bool show = true);
    // One look for plugged and unplugged devices, then waits until the main
    // window has handled what it was sent.
    void step();
    // Points the start-up update check at url, through the suite's download library.
    void useUpdateAddress(const std::string& url);
    // Lines of the usage-statistics log.
    QStringList usageLog() const;
    QStringList ratingLog() const;
    void appendUsageMarker(const QString& marker) const;

    CMainWin& window() { return *m_window; }
    // The private installation the window runs from.
    ProgramFolder& program() { return *m_program; }
    std::unique_ptr<CMainWin>& windowPtr() { return m_window; }
    quint32 initStatus() const { return m_status; }
    testsupport::DeviceFixture fixture;

private:
    std::unique_ptr<ProgramFolder> m_program;
    std::unique_ptr<CMainWin> m_window;
    QString m_usageLog;
    QString m_ratingLog;
    quint32 m_status = 0;
};

} // namespace shelltest
