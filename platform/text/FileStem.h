#pragma once

// The part of a file name before its extension, by the one rule of the
// names the program gives files: the extension is what follows the last dot
// of the last name, unless that dot leads the name (".bashrc" is a name,
// not an extension).

#include <string_view>

namespace widetext {

namespace detail {

template <typename Char>
constexpr std::basic_string_view<Char> withoutExtension(std::basic_string_view<Char> path)
{
    const std::size_t slash = path.rfind(Char('/'));
    const std::size_t nameStart = slash == std::basic_string_view<Char>::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind(Char('.'));
    return dot == std::basic_string_view<Char>::npos || dot <= nameStart ? path : path.substr(0, dot);
}

} // namespace detail

// path without the extension of its last name ("a.b.mp3": "a.b", "song.":
// "song"); whole when that name has none ("noext", ".bashrc", "dir.x/file").
// The view is of path's own characters.
constexpr std::string_view withoutExtension(std::string_view path)
{
    return detail::withoutExtension(path);
}

constexpr std::wstring_view withoutExtension(std::wstring_view path)
{
    return detail::withoutExtension(path);
}

} // namespace widetext
