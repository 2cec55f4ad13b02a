/*
 * Turns the XML process list into a map that the caller can walk by index. The element for the
 * system's bitness is picked, each PROC child fills a fresh entry, and path and cmd are expanded
 * with the redirect variables on the way in.
 */
#include "ProcList.h"

#include "HostInfo.h"
#include "RedirectIni.h"
#include "TextRules.h"
#include "XmlList.h"

#include <boost/property_tree/ptree.hpp>

#include <filesystem>
#include <stdexcept>

namespace {

int numberOf(std::string text)
{
    trimUnquote(text);
    return leadingInt(text);
}

} // namespace

int readProcList(const std::string& xmlPath, RunList& list)
{
    if (xmlPath.empty() || !std::filesystem::exists(xmlPath))
        return -1;
    const boost::property_tree::ptree tree = xmllist::read(xmlPath);
    const auto root = tree.find("PROCLIST");
    if (root == tree.not_found())
        throw std::runtime_error("the process list " + xmlPath + " has no PROCLIST element");
    const auto procs = root->second.find(getOsBits() == 64 ? "PROCLIST64" : "PROCLIST32");
    if (procs == root->second.not_found())
        return 0;
    for (const auto& [name, element] : procs->second) {
        if (name != "PROC")
            continue;
        ProcEntry entry;
        readProcEntry(element, entry);
        // A PROC without an index keeps the default 0, so it takes slot 0 and replaces what was
        // there.
        list[entry.index] = entry;
    }
    return 0;
}

void readProcEntry(const boost::property_tree::ptree& proc, ProcEntry& entry)
{
    for (const auto& [name, child] : proc) {
        // A copy, because the expansion and the trimming edit the text in place while the tree is
        // const.
        std::string text = child.data();
        if (text.empty())
            continue;
        if (name == "index") {
            entry.index = numberOf(text);
        } else if (name == "joincondition") {
            entry.joincondition = numberOf(text);
        } else if (name == "path") {
            CRedirectIni::expandLoaded(text);
            entry.path = text;
        } else if (name == "cmd") {
            CRedirectIni::expandLoaded(text);
            entry.cmd = text;
        }
    }
}
