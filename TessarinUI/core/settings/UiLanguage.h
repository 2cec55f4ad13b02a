#pragma once

// UI language ids, their registry names and codes (the table of
// kvregistry::Languages, StoredLanguage.h), and the process-wide current
// language id that settings use to pick their language section.
//
//  id  registry name  code
//  0   English        en     (also every unknown id)
//  1   Japanese       ja
//  2   German         de
//  3   French         fr
//  4   Portuguese     pt
//  5   Spanish        es
//  6   Italian        it
//  7   ChineseTrad    zh_TW
//  8   Dutch          nl

#include <QString>
#include <string>

constexpr int kLanguageIdUnread = 256;

QString languageCode(int id);
// Exact, case-sensitive match; 0 for any other text.
int languageIdFromName(const std::wstring& name);
std::wstring languageNameFromId(int id);

// Answers the current UI language id when it has not been read yet. The
// application information fills this role; until one is set, the language
// stored in the registry is used (readRegistryLanguage).
class ILanguageIdSource
{
public:
    virtual ~ILanguageIdSource() = default;
    virtual int languageId() = 0;
};

// Not owned; null restores the registry reader.
void setLanguageIdSource(ILanguageIdSource* source);

// The cached current language id; asks the source once while unread.
int appLanguageId();
// Records a language switch (or kLanguageIdUnread to read again).
void setAppLanguageId(int id);

// HKEY_CURRENT_USER\SOFTWARE\Korvane\Tessarin, value "Language": the id of
// the stored name; 0 when the key or value is missing or longer than 260
// characters.
int readRegistryLanguage();
