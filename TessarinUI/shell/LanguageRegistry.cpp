#include "LanguageRegistry.h"

#include "LanguageTable.h"

#include "KvRegistry.h"

#include <optional>

namespace {

constexpr std::wstring_view kKey = L"SOFTWARE\\Korvane\\Tessarin";
constexpr std::wstring_view kValue = L"Language";
constexpr std::size_t kMaxChars = 260;

// The value's text whatever its type, as a reader of raw value data sees it:
// string types as text, other data as UTF-16LE up to the first null.
std::optional<std::wstring> storedText(const kvregistry::Value& value)
{
    using kvregistry::ValueType;
    if (value.type == ValueType::String || value.type == ValueType::ExpandString)
        return value.text;
    if (value.type == ValueType::MultiString)
        return value.strings.empty() ? std::wstring() : value.strings.front();
    if (value.type == ValueType::DWord || value.type == ValueType::QWord)
        return std::nullopt;
    std::wstring text;
    for (std::size_t i = 0; i + 1 < value.bytes.size(); i += 2) {
        const wchar_t unit = static_cast<wchar_t>(value.bytes[i] | (value.bytes[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

} // namespace

int readRegistryLanguage()
{
    const kvregistry::Registry registry;
    const auto value = registry.value(kvregistry::Root::CurrentUser, kKey, kValue);
    if (!value)
        return 0;
    const auto text = storedText(*value);
    if (!text || text->size() > kMaxChars)
        return 0;
    return languageIdFromName(*text);
}

bool writeRegistryLanguage(const std::wstring& name)
{
    kvregistry::Registry registry;
    if (!registry.keyExists(kvregistry::Root::CurrentUser, kKey))
        return false;
    return registry.setValue(kvregistry::Root::CurrentUser, kKey, kValue, kvregistry::Value::string(name));
}
