#pragma once

// File and folder dialogs that start where the user picked last time and
// remember the new pick: source files (kind 0, setting "srcDefaultDir"),
// destination folders (kind 1, "dstDefaultDir") or, for kind 2, only in
// memory for the rest of the run. Also tells another thread whether a file
// dialog is open, and lets it wait until the last one has closed, so device
// removals never reach a dialog's nested event loop.

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>

// The filter as Qt's own file dialogs read it: inside the parentheses of
// each entry the patterns are separated by blanks, where the program writes
// them with ";" ("All(*.jpg;*.png;)" -> "All(*.jpg *.png )"). The ";;"
// between entries stays.
QString qtDialogFilter(const QString& filter);

// What actually asks the user; tests put their own answers here.
class IFileDialogRunner
{
public:
    virtual ~IFileDialogRunner() = default;
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& startDir,
                                 const QString& filter, QString* selectedFilter, QFileDialog::Options options) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& startDir,
                                      const QString& filter, QString* selectedFilter, QFileDialog::Options options) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& startDir,
                                      QFileDialog::Options options) = 0;
};

class CDefaultDirDialog
{
public:
    static CDefaultDirDialog& instance();

    // Not owned; null restores Qt's dialogs.
    void setRunner(IFileDialogRunner* runner);

    // Called before each dialog: 0 source files, 1 destination folders, 2 not remembered.
    void setDirKind(int kind);

    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folderHint, const QString& filter,
                            QString* selectedFilter = nullptr, QFileDialog::Options options = {});
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folderHint,
                                 const QString& filter, QString* selectedFilter = nullptr,
                                 QFileDialog::Options options = {});
    QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folderHint,
                                 QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    // True while one of the three calls above is in progress; safe from any thread.
    bool hasOpenDialog() const { return m_openDialogs.load() > 0; }
    // Blocks the calling thread until no dialog is open. Another thread than
    // the one that shows the dialogs (it would wait for itself).
    void waitUntilAllClosed();
    // Threads blocked in waitUntilAllClosed right now.
    int waitingThreads() const { return m_waiting.load(); }

    // The hint, else the last folder; the desktop when that path does not exist.
    QString startDir(const QString& folderHint);
    // Remembers a picked file's folder, or a picked folder.
    void rememberDir(const QString& path);

    QString lastDir() const { return m_lastDir; }

private:
    CDefaultDirDialog() = default;

    class OpenDialog;
    template <typename Result, typename Ask>
    Result run(const QString& folderHint, Ask ask);

    QString m_lastDir;
    // Changed under m_openMutex; the last close wakes m_allClosed.
    std::mutex m_openMutex;
    std::condition_variable m_allClosed;
    std::atomic<int> m_openDialogs{0};
    std::atomic<int> m_waiting{0};
    int m_dirKind = 2;
    IFileDialogRunner* m_runner = nullptr;
};
