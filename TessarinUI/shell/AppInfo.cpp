#include "AppInfo.h"

#include "AppEnvironment.h"
#include "LanguageRegistry.h"
#include "LanguageTable.h"
#include "StyleSheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <array>
#include <atomic>

namespace {

// Read by the configuration layer from any thread.
std::atomic<int> g_cachedLanguageId{CAppInfo::kUnread};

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
    if (slot.installed) {
        QCoreApplication::removeTranslator(&slot.translator);
        slot.installed = false;
    }
    if (QFileInfo(path).isAbsolute() && QFileInfo::exists(path) && slot.translator.load(path))
        slot.installed = QCoreApplication::installTranslator(&slot.translator);
}

} // namespace

CAppInfo& CAppInfo::instance()
{
    static CAppInfo info;
    return info;
}

CAppInfo::CAppInfo()
{
    const int id = languageId();
    setLanguage(id, false);
}

int CAppInfo::languageId()
{
    if (m_languageId == kUnread)
        setLanguage(readRegistryLanguage(), true);
    return m_languageId;
}

void CAppInfo::setLanguage(int id, bool force)
{
    if (id == m_languageId && !force)
        return;
    m_languageId = id;
    g_cachedLanguageId = id;
    writeRegistryLanguage(languageNameFromId(id));

    const QStringList files = translationFiles();
    for (std::size_t slot = 0; slot < catalogueSlots().size(); ++slot)
        installCatalogue(catalogueSlots()[slot], files.at(static_cast<int>(slot)));

    applyStyleSheet();
}

QStringList CAppInfo::translationFiles() const
{
    const QString folder = appEnvironment().appDir() + QStringLiteral("/language/");
    const QString code = uiLanguageCode(g_cachedLanguageId);
    return {folder + QStringLiteral("qt_") + code + QStringLiteral(".qm"),
            folder + QStringLiteral("kv_") + code + QStringLiteral(".qm")};
}

QString CAppInfo::aboutName()
{
    if (m_aboutName.isEmpty())
        m_aboutName = appEnvironment().setting(QStringLiteral("aboutName"));
    return m_aboutName;
}

QString CAppInfo::versionNo() const
{
    return appEnvironment().setting(QStringLiteral("versionNo"));
}

QString CAppInfo::buildNo() const
{
    return appEnvironment().setting(QStringLiteral("buildNo"));
}

bool CAppInfo::isMultiLang() const
{
    return appEnvironment().setting(QStringLiteral("multiLang")).toInt() == 1;
}

int appLanguageId()
{
    const int cached = g_cachedLanguageId;
    if (cached != CAppInfo::kUnread)
        return cached;
    return CAppInfo::instance().languageId();
}
