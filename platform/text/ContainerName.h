#pragma once

// When two names of playlists or albums name the same one for a person. The
// program's dialogs refuse a name a container of the device has by it, and a
// copy between devices enters items into the destination's container of that
// name by it, so that a device holds each name once.

#include <QString>

#include <string_view>

namespace widetext {

// Equal without the blanks around them and without regard to case.
inline bool sameContainerName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

inline bool sameContainerName(std::wstring_view a, std::wstring_view b)
{
    return sameContainerName(QString::fromWCharArray(a.data(), static_cast<int>(a.size())),
                             QString::fromWCharArray(b.data(), static_cast<int>(b.size())));
}

} // namespace widetext
