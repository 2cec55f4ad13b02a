#include "core/files/DefaultDirDialog.h"

#include "core/settings/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

namespace {

constexpr int kNotRemembered = 2;

// The files a person named in Qt's own file dialog. It answers with the
// files selected in its list, which follows names typed in quotes only in
// part: a name its filter hides is never selected, and while the names are
// typed, the empty quotes that begin the next one select the folder itself
// and the letter after them takes a file out of the selection again. Names
// typed in quotes are therefore taken as typed, from the dialog's folder.
QStringList namedFiles(const QFileDialog& dialog)
{
    const auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString text = nameField ? nameField->text() : QString();
    if (!text.contains(QLatin1Char('"')))
        return dialog.selectedFiles();
    const QDir folder = dialog.directory();
    QStringList named;
    const QStringList parts = text.split(QLatin1Char('"'));
    // Every second part lies between quotes (the last one may be left open).
    for (int i = 1; i < parts.size(); i += 2) {
        const QString path = QDir::cleanPath(folder.absoluteFilePath(parts.at(i)));
        if (!parts.at(i).isEmpty() && !named.contains(path))
            named << path;
    }
    return named.isEmpty() ? dialog.selectedFiles() : named;
}

class QtFileDialogs : public IFileDialogRunner
{
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& startDir, const QString& filter,
                         QString* selectedFilter, QFileDialog::Options options) override
    {
        return QFileDialog::getOpenFileName(parent, caption, startDir, qtDialogFilter(filter), selectedFilter, options);
    }

    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& startDir, const QString& filter,
                              QString* selectedFilter, QFileDialog::Options options) override
    {
        QFileDialog dialog(parent, caption, startDir, qtDialogFilter(filter));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setOptions(options);
        if (selectedFilter && !selectedFilter->isEmpty())
            dialog.selectNameFilter(*selectedFilter);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        if (selectedFilter)
            *selectedFilter = dialog.selectedNameFilter();
        return namedFiles(dialog);
    }

    QString existingDirectory(QWidget* parent, const QString& caption, const QString& startDir,
                              QFileDialog::Options options) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, startDir, options);
    }
};

QString settingKey(int kind)
{
    return kind == 0 ? QStringLiteral("srcDefaultDir") : QStringLiteral("dstDefaultDir");
}

// The first desktop folder that exists, else the home folder: many
// desktops name a desktop folder that was never made.
QString desktop()
{
    for (const QString& location : QStandardPaths::standardLocations(QStandardPaths::DesktopLocation))
        if (QFileInfo(location).isDir())
            return location;
    return QDir::homePath();
}

const QString& firstOf(const QString& text)
{
    return text;
}
QString firstOf(const QStringList& list)
{
    return list.isEmpty() ? QString() : list.first();
}

} // namespace

QString qtDialogFilter(const QString& filter)
{
    QString out = filter;
    int depth = 0;
    for (QChar& c : out) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && depth > 0)
            --depth;
        else if (c == QLatin1Char(';') && depth > 0)
            c = QLatin1Char(' ');
    }
    return out;
}

// Counts one dialog call for as long as it is on the stack; the last one to
// go wakes the threads that wait for all dialogs to close.
class CDefaultDirDialog::OpenDialog
{
public:
    explicit OpenDialog(CDefaultDirDialog& dialogs) : m_dialogs(dialogs)
    {
        std::lock_guard lock(m_dialogs.m_openMutex);
        ++m_dialogs.m_openDialogs;
    }
    ~OpenDialog()
    {
        std::lock_guard lock(m_dialogs.m_openMutex);
        if (--m_dialogs.m_openDialogs == 0)
            m_dialogs.m_allClosed.notify_all();
    }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

private:
    CDefaultDirDialog& m_dialogs;
};

CDefaultDirDialog& CDefaultDirDialog::instance()
{
    static CDefaultDirDialog dialogs;
    return dialogs;
}

void CDefaultDirDialog::setRunner(IFileDialogRunner* runner)
{
    m_runner = runner;
}

void CDefaultDirDialog::waitUntilAllClosed()
{
    std::unique_lock lock(m_openMutex);
    ++m_waiting;
    m_allClosed.wait(lock, [this] { return m_openDialogs.load() == 0; });
    --m_waiting;
}

void CDefaultDirDialog::setDirKind(int kind)
{
    m_dirKind = kind;
    const QString stored = kind == kNotRemembered ? QString() : CConfigFile::value(settingKey(kind));
    if (!stored.isEmpty()) {
        m_lastDir = stored;
        return;
    }
    const QString desk = desktop();
    if (!desk.isEmpty())
        m_lastDir = desk;
}

QString CDefaultDirDialog::startDir(const QString& folderHint)
{
    const QString path = folderHint.isEmpty() ? m_lastDir : folderHint;
    if (QFile::exists(path))
        return path;
    const QString desk = desktop();
    if (!desk.isEmpty())
        m_lastDir = desk;
    return m_lastDir;
}

void CDefaultDirDialog::rememberDir(const QString& path)
{
    const QFileInfo info(path);
    m_lastDir = info.isDir() ? path : info.absolutePath();
    if (m_dirKind != kNotRemembered)
        CConfigFile::setValue(settingKey(m_dirKind), m_lastDir);
}

template <typename Result, typename Ask>
Result CDefaultDirDialog::run(const QString& folderHint, Ask ask)
{
    OpenDialog open(*this);
    static QtFileDialogs qtDialogs;
    IFileDialogRunner& runner = m_runner ? *m_runner : qtDialogs;
    Result result = ask(runner, startDir(folderHint));
    const QString picked = firstOf(result);
    if (!picked.isEmpty())
        rememberDir(picked);
    return result;
}

QString CDefaultDirDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& folderHint,
                                           const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    return run<QString>(folderHint, [&](IFileDialogRunner& runner, const QString& start) {
        return runner.openFileName(parent, caption, start, filter, selectedFilter, options);
    });
}

QStringList CDefaultDirDialog::getOpenFileNames(QWidget* parent, const QString& caption, const QString& folderHint,
                                                const QString& filter, QString* selectedFilter,
                                                QFileDialog::Options options)
{
    return run<QStringList>(folderHint, [&](IFileDialogRunner& runner, const QString& start) {
        return runner.openFileNames(parent, caption, start, filter, selectedFilter, options);
    });
}

QString CDefaultDirDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& folderHint,
                                                QFileDialog::Options options)
{
    return run<QString>(folderHint, [&](IFileDialogRunner& runner, const QString& start) {
        return runner.existingDirectory(parent, caption, start, options);
    });
}
