#include "ProgramFolder.h"

#include "ProgramPaths.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>

ProgramFolder::ProgramFolder()
{
    m_root = QString::fromStdString(testsupport::makeTempDir("program").string());
    m_bin = m_root + QStringLiteral("/bin");
    QDir().mkpath(m_bin);
    QDir().mkpath(m_root + QStringLiteral("/res"));
    overrideProgramDir(m_bin);
    m_previousDataDir = qgetenv("TESSARIN_DATA_DIR");
    qputenv("TESSARIN_DATA_DIR", (m_root + QStringLiteral("/data")).toUtf8());
}

ProgramFolder::~ProgramFolder()
{
    overrideProgramDir(QString());
    qputenv("TESSARIN_DATA_DIR", m_previousDataDir);
}

void ProgramFolder::write(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = QDir::cleanPath(m_bin + QLatin1Char('/') + relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void ProgramFolder::addSuiteFile(const std::string& fileName) const
{
    std::filesystem::create_symlink(testsupport::suiteProgram(fileName),
                                    std::filesystem::path(m_bin.toStdString()) / fileName);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isLibraryResident(const char* fileName)
{
    void* handle = ::dlopen(fileName, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}
