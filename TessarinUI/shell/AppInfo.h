#pragma once

// Application identity and interface language: the product display name and
// version from the configuration, the language stored in the user's
// registry, and the two translation catalogues of that language (Qt's own
// and the program's) installed into the application.

#include <QString>
#include <QStringList>

class CAppInfo
{
public:
    // The one instance, built on first use; building it reads and applies
    // the stored language.
    static CAppInfo& instance();

    CAppInfo(const CAppInfo&) = delete;
    CAppInfo& operator=(const CAppInfo&) = delete;

    // The current language id, read from the registry on first call.
    int languageId();

    // Whether a language change applies the style sheet (its font is the
    // language's) at once, as before windows exist, or leaves it to the
    // caller: a new sheet re-polishes every widget of the program, seconds
    // with a few devices, so open windows show their new texts first (and a
    // preview of a language's texts needs no sheet).
    enum class Restyle
    {
        Now,
        Keep,
    };

    // Stores the language in the registry, swaps the translation catalogues
    // and rebuilds the style sheet as restyle says. Nothing happens for the
    // current id unless forced. Open windows are re-translated by the caller.
    void setLanguage(int id, bool force = false, Restyle restyle = Restyle::Now);

    // <app dir>/language/qt_<code>.qm and <app dir>/language/kv_<code>.qm of
    // the current language.
    QStringList translationFiles() const;

    QString aboutName();
    QString versionNo() const;
    QString buildNo() const;
    bool isMultiLang() const;

private:
    CAppInfo();

    int m_languageId;
    QString m_aboutName;
};

// Makes CAppInfo the answer to the settings layer's question for the UI
// language (appLanguageId), so that the first settings read builds it and
// installs the translations. Start-up calls it before anything else.
void useAppInfoAsLanguageSource();
