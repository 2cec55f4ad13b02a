#pragma once

// A program folder for one test: <tmp>/app/bin with config.ini and the
// chosen translation files, <tmp>/app/res with the style sheet; and the
// user's registry key of the language.

#include "support/TestEnv.h"

#include "KvRegistry.h"
#include "ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <optional>

namespace shelltest {

inline const QDir builtLanguageDir(QStringLiteral(TESSARIN_BIN_DIR "/language"));
inline constexpr std::wstring_view kLanguageKey = L"SOFTWARE\\Korvane\\Tessarin";

class ProgramFolder
{
public:
    ProgramFolder()
        : m_root(QString::fromStdString(testsupport::makeTempDir("app").string()))
    {
        QDir(m_root).mkpath(QStringLiteral("bin/language"));
        QDir(m_root).mkpath(QStringLiteral("res"));
        QFile::copy(QStringLiteral(TESSARIN_BIN_DIR "/config.ini"), binDir() + QStringLiteral("/config.ini"));
        QFile::copy(QStringLiteral(TESSARIN_BIN_DIR "/../res/StyleSheet.css"), m_root + QStringLiteral("/res/StyleSheet.css"));
        overrideProgramDir(binDir());
    }
    ~ProgramFolder() { overrideProgramDir(QString()); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString binDir() const { return m_root + QStringLiteral("/bin"); }
    QString root() const { return m_root; }

    // Qt's catalogue of a language with the module catalogues it loads.
    void addQtCatalogue(const QString& code) const
    {
        const QStringList names = builtLanguageDir.entryList({QStringLiteral("qt*_%1.qm").arg(code)}, QDir::Files);
        for (const QString& name : names)
            QFile::copy(builtLanguageDir.filePath(name), binDir() + QStringLiteral("/language/") + name);
    }

    void addProgramCatalogue(const QString& code) const
    {
        const QString name = QStringLiteral("kv_%1.qm").arg(code);
        QFile::copy(builtLanguageDir.filePath(name), binDir() + QStringLiteral("/language/") + name);
    }

    void addLanguage(const QString& code) const
    {
        addQtCatalogue(code);
        addProgramCatalogue(code);
    }

private:
    QString m_root;
};

// The registry key of the language, made as an installer would.
inline void createLanguageKey()
{
    kvregistry::Registry().createKey(kvregistry::Root::CurrentUser, kLanguageKey);
}

inline void storeLanguageName(const std::wstring& name)
{
    kvregistry::Registry registry;
    registry.createKey(kvregistry::Root::CurrentUser, kLanguageKey);
    registry.setValue(kvregistry::Root::CurrentUser, kLanguageKey, L"Language", kvregistry::Value::string(name));
}

inline std::optional<std::wstring> storedLanguageName()
{
    return kvregistry::Registry().stringValue(kvregistry::Root::CurrentUser, kLanguageKey, L"Language");
}

} // namespace shelltest
