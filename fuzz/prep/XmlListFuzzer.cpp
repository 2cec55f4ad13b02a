// The XML lists of the preparation tools, read as they are read: the input
// must never crash the reader, and where the reader accepts it, the nesting
// the bound was checked against must be the nesting of the tree it built.
#include "XmlList.h"

#include <boost/property_tree/xml_parser.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::size_t treeDepth(const boost::property_tree::ptree& tree)
{
    std::size_t deepest = 0;
    for (const auto& [name, child] : tree) {
        if (name != "<xmlattr>" && name != "<xmlcomment>")
            deepest = std::max(deepest, 1 + treeDepth(child));
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t scanned = xmllist::elementDepth(text, xmllist::MaxDepth);
    try {
        const boost::property_tree::ptree tree = xmllist::parse(text, "fuzz.xml");
        if (treeDepth(tree) != scanned)
            std::abort();
    } catch (const boost::property_tree::xml_parser_error&) {
    }
    return 0;
}
