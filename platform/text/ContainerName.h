#pragma once

// When two names of playlists or albums name the same one for a person. The
// program's dialogs refuse a name a container of the device has by it, and a
// copy between devices enters items into the destination's container of that
// name by it, so that a device holds each name once.

#include <string>
#include <string_view>

namespace widetext {

// The form in which names a person reads as one are equal: canonically
// decomposed (NFD), fully case folded ("Straße" is "strasse"), decomposed
// again, without the characters that show nothing (isInvisible) and the
// blanks around it. "İ" folds to "i" with a combining dot above; a dot above
// on i or j is dropped, as the small letter bears its dot already, so
// "İstanbul" is "istanbul" (and "ISTANBUL"), while the dotless "ı" stays a
// letter of its own.
std::u16string containerNameKey(std::u16string_view name);

bool sameContainerName(std::u16string_view a, std::u16string_view b);
bool sameContainerName(std::wstring_view a, std::wstring_view b);

} // namespace widetext

#ifdef QT_CORE_LIB
#include <QString>

namespace widetext {

inline bool sameContainerName(const QString& a, const QString& b)
{
    return sameContainerName(std::u16string_view(reinterpret_cast<const char16_t*>(a.utf16()), a.size()),
                             std::u16string_view(reinterpret_cast<const char16_t*>(b.utf16()), b.size()));
}

} // namespace widetext
#endif
