#pragma once

// The XML copy list: COPY / COPY64 (64-bit Windows) or COPY / COPY32 holds
// ShallowCopy, RecursionCopy and FileCopy entries. Each entry's children
// give src (repeatable), dstDir, ext and exclude (repeatable, lower-cased)
// and the flags copynew, copyforced and createsubdir. Texts pass through the
// redirect variables. Shallow copies run first, then recursive ones, then
// file copies. Errors while copying propagate as exceptions.

#include <boost/property_tree/ptree_fwd.hpp>

#include <set>
#include <string>
#include <vector>

struct CopyEntry
{
    std::vector<std::string> sources;
    std::string dstDir;
    std::set<std::string> extensions;
    std::set<std::string> exclusions;
    bool copynew = false;
    bool copyforced = true;
    bool createsubdir = true; // kept as read; no copy consults it
};

struct FolderItem
{
    std::string name;
    bool isDirectory = false;
};

using CopyEntryList = std::vector<CopyEntry>;

// 0 when the list was read and carried out, -1 when it could not be read.
int runCopyXml(const std::string& xmlPath);

// -1 for an empty or missing path, unreadable XML or a root other than COPY;
// a list without the element for this bitness is empty.
int readCopyXml(const std::string& xmlPath, CopyEntryList& shallow, CopyEntryList& recursive, CopyEntryList& files);
// 0 and the entry appended, or -1 when no recognised child had text.
int readCopyEntry(const boost::property_tree::ptree& element, CopyEntryList& list);

// One source of a folder entry. A source ending in "*" copies the folder's
// contents into the destination, any other the folder as a subfolder of it.
void copyShallow(const std::string& source, const std::string& dstDir, const std::set<std::string>& extensions,
                 const std::set<std::string>& exclusions, bool copynew, bool copyforced);
void copyRecursive(const std::string& source, const std::string& dstDir, const std::set<std::string>& extensions,
                   const std::set<std::string>& exclusions, bool copynew, bool copyforced);
void copyFileList(const std::vector<std::string>& sources, const std::string& dstDir, bool copynew, bool copyforced);

// Copies the file into the folder by the copy rule: with copynew and an
// existing destination only a newer source; otherwise always with copyforced,
// else only when the destination is missing. The copy lands under a
// temporary name and replaces the destination in one rename.
void copyOneFile(const std::string& source, const std::string& dstDir, bool copynew, bool copyforced);

// Entries sorted by name; names starting with a dot and links to folders are
// left out. Empty for a missing or unreadable folder.
std::vector<FolderItem> listFolder(const std::string& folder);

// The text, lower-cased, is in the set; false for an empty text.
bool matchesSet(const std::string& text, const std::set<std::string>& set);
