/*
 * Cleans a text of invisible characters and outer blanks to make a title, and derives one from a
 * file name by the same cleaning.
 */
#include "ShownTitle.h"

#include "FileStem.h"
#include "VisibleText.h"

namespace widetext {

namespace {

constexpr std::wstring_view Blanks = L" \t\n\v\f\r\u00A0\u3000";

} // namespace

std::wstring shownTitle(std::wstring_view text)
{
    std::wstring shown;
    shown.reserve(text.size());
    for (const wchar_t c : text)
        if (c != L'\0' && !isInvisible(static_cast<char32_t>(c)))
            shown.push_back(c);
    const std::size_t first = shown.find_first_not_of(Blanks);
    if (first == std::wstring::npos)
        return {};
    return shown.substr(first, shown.find_last_not_of(Blanks) + 1 - first);
}

std::wstring titleOfFileName(std::wstring_view name)
{
    std::wstring title = shownTitle(withoutExtension(name));
    // An empty title passes this test too, as find_first_not_of finds nothing in it: ".. .mp3"
    // loses its extension, leaves only dots and so falls back to the whole name.
    if (title.find_first_not_of(L'.') == std::wstring::npos)
        title = shownTitle(name);
    return title;
}

} // namespace widetext
