/*
 * Keeps the current language id and carries a change through the registry, the settings layer, the
 * two translators and, if wanted, the style sheet. The first call of instance() does all this for
 * the stored language. Names and version are plain configuration reads.
 */
#include "shell/AppInfo.h"

#include "core/settings/ConfigFile.h"
#include "core/settings/UiLanguage.h"
#include "shell/LanguageRegistry.h"
#include "shell/StyleSheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <array>

namespace {

struct CatalogueSlot
{
    QTranslator translator;
    bool installed = false;
};

// Slot 0 holds Qt's catalogue, slot 1 the program's; they live as long as
// the process.
std::array<CatalogueSlot, 2>& catalogueSlots()
{
    static std::array<CatalogueSlot, 2> catalogues;
    return catalogues;
}

void installCatalogue(CatalogueSlot& slot, const QString& path)
{
    // The translator object is reused, so it is taken out of the application before load()
    // replaces its contents.
    if (slot.installed) {
        QCoreApplication::removeTranslator(&slot.translator);
        slot.installed = false;
    }
    // When the file is missing or does not load, the slot stays uninstalled and texts fall back to
    // other catalogues or the source text.
    if (QFileInfo(path).isAbsolute() && QFileInfo::exists(path) && slot.translator.load(path))
        slot.installed = QCoreApplication::installTranslator(&slot.translator);
}

class AppInfoLanguageSource final : public ILanguageIdSource
{
public:
    int languageId() override { return CAppInfo::instance().languageId(); }
};

} // namespace

CAppInfo& CAppInfo::instance()
{
    static CAppInfo info;
    return info;
}

CAppInfo::CAppInfo() : m_languageId(kLanguageIdUnread)
{
    // languageId() finds the unread marker and applies the stored language with force; the call
    // after it then sees the same id and returns at once.
    const int id = languageId();
    setLanguage(id, false);
}

int CAppInfo::languageId()
{
    if (m_languageId == kLanguageIdUnread)
        setLanguage(readRegistryLanguage(), true);
    return m_languageId;
}

void CAppInfo::setLanguage(int id, bool force, Restyle restyle)
{
    if (id == m_languageId && !force)
        return;
    m_languageId = id;
    // translationFiles() asks CConfigFile for the language code instead of reading m_languageId,
    // so the id is passed on before the files are chosen.
    setAppLanguageId(id);
    writeRegistryLanguage(languageNameFromId(id));

    const QStringList files = translationFiles();
    // Files and slots match by index. Qt searches the translator installed last first, so the
    // program's catalogue takes precedence over Qt's.
    for (std::size_t slot = 0; slot < catalogueSlots().size(); ++slot)
        installCatalogue(catalogueSlots()[slot], files.at(static_cast<int>(slot)));

    switch (restyle) {
    case Restyle::Now:
        applyStyleSheet();
        break;
    case Restyle::Keep:
        break;
    }
}

QStringList CAppInfo::translationFiles() const
{
    const QString folder = CConfigFile::appDir() + QStringLiteral("/language/");
    const QString code = CConfigFile::currentLanguageCode();
    return {folder + QStringLiteral("qt_") + code + QStringLiteral(".qm"),
            folder + QStringLiteral("kv_") + code + QStringLiteral(".qm")};
}

QString CAppInfo::aboutName()
{
    // A non-empty name is kept for the life of the process; an empty one is read again on the next
    // call.
    if (m_aboutName.isEmpty())
        m_aboutName = CConfigFile::value(QStringLiteral("aboutName"));
    return m_aboutName;
}

QString CAppInfo::versionNo() const
{
    return CConfigFile::value(QStringLiteral("versionNo"));
}

QString CAppInfo::buildNo() const
{
    return CConfigFile::value(QStringLiteral("buildNo"));
}

bool CAppInfo::isMultiLang() const
{
    // Text that is not a number converts to 0 and so gives false.
    return CConfigFile::value(QStringLiteral("multiLang")).toInt() == 1;
}

void useAppInfoAsLanguageSource()
{
    // Static because only its address is handed over, so it must outlive this call.
    static AppInfoLanguageSource source;
    setLanguageIdSource(&source);
}
