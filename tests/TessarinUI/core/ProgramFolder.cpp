/*
 * Builds a throwaway installation on disk and points the program's path lookup at it. The
 * constructor creates the folders and redirects the program and data folders; the destructor
 * undoes the redirection. Since both settings hold for the whole process, two objects must not
 * overlap in time. The other methods fill the folder by writing, linking or copying files from the
 * suite.
 */
#include "ProgramFolder.h"

#include "core/settings/ProgramPaths.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>

ProgramFolder::ProgramFolder(Contents contents)
{
    m_root = QString::fromStdString(testsupport::makeTempDir("program").string());
    m_bin = m_root + QStringLiteral("/bin");
    QDir().mkpath(m_bin);
    QDir().mkpath(m_root + QStringLiteral("/res"));
    overrideProgramDir(m_bin);
    m_previousDataDir = qgetenv("TESSARIN_DATA_DIR");
    qputenv("TESSARIN_DATA_DIR", (m_root + QStringLiteral("/data")).toUtf8());
    if (contents == Contents::Shipped) {
        copySuiteFile("config.ini");
        copySuiteFile("../res/StyleSheet.css");
    }
}

ProgramFolder::~ProgramFolder()
{
    overrideProgramDir(QString());
    qputenv("TESSARIN_DATA_DIR", m_previousDataDir);
}

void ProgramFolder::write(const QString& relativePath, const QByteArray& bytes) const
{
    // Cleaning resolves the parent step: ../res/a.png becomes res/a.png under the root, not a path
    // through bin.
    const QString path = QDir::cleanPath(m_bin + QLatin1Char('/') + relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void ProgramFolder::addSuiteFile(const std::string& fileName) const
{
    // This throws if the name already exists here, so a file can be added only once per object.
    std::filesystem::create_symlink(testsupport::suiteProgram(fileName),
                                    std::filesystem::path(m_bin.toStdString()) / fileName);
}

void ProgramFolder::copySuiteFile(const std::string& relativePath) const
{
    const std::filesystem::path target = std::filesystem::path(m_bin.toStdString()) / relativePath;
    // The path is normalised first, so that parent_path() names the real folder:
    // bin/../res/StyleSheet.css gives res.
    std::filesystem::create_directories(target.lexically_normal().parent_path());
    std::filesystem::copy_file(testsupport::suiteProgram(relativePath), target,
                               std::filesystem::copy_options::overwrite_existing);
}

namespace {

const QDir& builtLanguageDir()
{
    static const QDir dir(QString::fromStdString(testsupport::suiteProgram("language").string()));
    return dir;
}

} // namespace

void ProgramFolder::addQtCatalogue(const QString& code) const
{
    // For the code de the pattern takes qt_de.qm as well as names like qtbase_de.qm. If nothing
    // matches, nothing is copied and no error is raised.
    for (const QString& name : builtLanguageDir().entryList({QStringLiteral("qt*_%1.qm").arg(code)}, QDir::Files))
        copySuiteFile("language/" + name.toStdString());
}

void ProgramFolder::addProgramCatalogue(const QString& code) const
{
    // Unlike the Qt catalogues, a missing file here makes the copy throw.
    copySuiteFile(QStringLiteral("language/kv_%1.qm").arg(code).toStdString());
}

void ProgramFolder::addLanguage(const QString& code) const
{
    addQtCatalogue(code);
    addProgramCatalogue(code);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isLibraryResident(const char* fileName)
{
    // RTLD_NOLOAD finds a library only if it is already loaded. A handle found this way adds a
    // reference, which dlclose gives back.
    void* handle = ::dlopen(fileName, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}
