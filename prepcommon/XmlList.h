#pragma once

// Reading the XML lists of the preparation tools (the copy list, the process
// list) with Boost's XML reader, bounded: the reader descends one level of
// recursion per element, so a file that nests elements too deeply is refused
// before it is parsed, as are files too large to be a list and anything that
// is not a regular file.

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <string>

namespace xmllist {

constexpr std::size_t MaxDepth = 256;
constexpr std::size_t MaxSize = 16u << 20;

// The file's tree. Throws boost::property_tree::xml_parser_error when the
// file cannot be read, is malformed, too large or too deeply nested.
boost::property_tree::ptree read(const std::string& path);

// The same for text in memory; `name` names it in errors.
boost::property_tree::ptree parse(const std::string& text, const std::string& name);

// How deeply the reader would nest elements in `text` (an element at the top
// is at depth 1) before it ends or meets an error, counted up to limit + 1.
std::size_t elementDepth(const std::string& text, std::size_t limit);

} // namespace xmllist
