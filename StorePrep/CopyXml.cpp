/*
 * Carries out an XML copy list. The list is read completely into three groups before anything is
 * copied, so an unreadable list changes no file. Folder entries walk their source through
 * listFolder, filter the names and pass each remaining file to copyOneFile, which file entries
 * call directly. There the copy rule is decided, and replaceFile writes the new content beside the
 * target and renames it into place. Reading errors come back as -1, while copying errors leave
 * runCopyXml as exceptions and end the remaining work.
 */
#include "CopyXml.h"

#include "HostInfo.h"
#include "RedirectIni.h"
#include "ReplacingFile.h"
#include "XmlList.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The classic locale changes only A to Z, so the bytes of UTF-8 names stay intact.
std::string lowerAscii(std::string text)
{
    boost::algorithm::to_lower(text, std::locale::classic());
    return text;
}

bool flagValue(const std::string& text)
{
    // Anything but "true" in some letter case, such as "1" or "yes", counts as false.
    return boost::algorithm::iequals(text, "true", std::locale::classic());
}

// The last dot of the name and what follows; empty without a dot.
std::string extensionOf(const std::string& name)
{
    // "a.tar.gz" gives ".gz". The dot is part of the result, so the listed extensions need it too.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool passesFilters(const std::string& name, const std::set<std::string>& extensions,
                   const std::set<std::string>& exclusions)
{
    // Without listed extensions every file passes this test; with some, a file without a dot is
    // refused, since matchesSet rejects the empty text.
    if (!extensions.empty() && !matchesSet(extensionOf(name), extensions))
        return false;
    // Exclusions are compared with the whole file name, not with a part or a pattern.
    return exclusions.empty() || !matchesSet(name, exclusions);
}

// The folder a source names and where its files go.
struct FolderCopy
{
    std::string folder;
    std::string destination;
};

FolderCopy resolveFolderCopy(const std::string& source, const std::string& dstDir)
{
    if (source.back() == '*')
        return {fs::path(source).parent_path().string(), dstDir};
    // For "/a/b" and "/d" the destination is "/d/b".
    return {source, dstDir + "/" + fs::path(source).filename().string()};
}

// Copies the files of the folder, and with recursive those of its subfolders
// breadth-first; a folder with nothing listed gets its destination created.
void copyFolder(const std::string& source, const std::string& dstDir, const std::set<std::string>& extensions,
                const std::set<std::string>& exclusions, bool copynew, bool copyforced, bool recursive)
{
    if (source.empty() || dstDir.empty())
        return;
    const FolderCopy top = resolveFolderCopy(source, dstDir);
    std::deque<std::string> queue{top.folder};
    while (!queue.empty()) {
        const std::string folder = std::move(queue.front());
        queue.pop_front();
        // The part below the top folder is appended to the destination. With top folder "/a/b"
        // going to "/d/b", the subfolder "/a/b/c" leaves "/c" and lands in "/d/b/c".
        const std::string destination = top.destination + folder.substr(top.folder.size());
        const auto items = listFolder(folder);
        // Otherwise copyOneFile creates the destination when the first file passes, so a folder
        // whose files are all filtered out gets none. A missing source folder also lists as empty
        // and has its destination created.
        if (items.empty())
            fs::create_directories(destination);
        for (const FolderItem& item : items) {
            const std::string path = folder + "/" + item.name;
            // Extension and exclusion filters are not applied to folders, only to the files in
            // them.
            if (item.isDirectory) {
                if (recursive)
                    queue.push_back(path);
            } else if (passesFilters(item.name, extensions, exclusions)) {
                copyOneFile(path, destination, copynew, copyforced);
            }
        }
        if (!recursive)
            break;
    }
}

bool shouldCopy(const fs::path& source, const fs::path& target, bool copynew, bool copyforced)
{
    const bool targetExists = fs::exists(target);
    // The comparison is strict: equal write times mean no copy. copynew takes precedence over
    // copyforced here; with no target the last line decides, and the file is copied.
    if (copynew && targetExists)
        return fs::last_write_time(source) > fs::last_write_time(target);
    return copyforced || !targetExists;
}

// Copies under a fresh hidden name beside the target (never through an entry
// planted there), keeps the source's mode and write time (as a Windows file
// copy does) and renames over the target.
void replaceFile(const fs::path& source, const fs::path& target)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer before the file type could
    // be checked. O_NOCTTY keeps a terminal device from becoming the controlling terminal.
    const kvplatform::UniqueFd input(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st = {};
    // When the open fails, fstat is not called, so errno still tells why. The check uses the open
    // descriptor, so the file examined is the very one that is copied.
    if (!input || ::fstat(input.get(), &st) != 0)
        throw fs::filesystem_error("cannot read", source, std::error_code(errno, std::generic_category()));
    if (!S_ISREG(st.st_mode))
        throw fs::filesystem_error("cannot copy what is not a file", source,
                                   std::make_error_code(std::errc::invalid_argument));
    const kvplatform::UniqueFd folder = kvplatform::openFolder(target.parent_path());
    // The mask keeps the read, write and execute bits and drops set-user-ID, set-group-ID and
    // sticky.
    kvplatform::ReplacingFile copy(folder.get(), target.parent_path(), target.filename().string(), st.st_mode & 0777);
    copy.copyFrom(input.get());
    // Set after the content, because writing would change the time again. Keeping the source's
    // write time also lets a later copynew run see equal times and skip the file.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(copy.fd(), times) != 0)
        throw fs::filesystem_error("cannot set the write time of", target,
                                   std::error_code(errno, std::generic_category()));
    // Comes last, so the target's name gets the new file only once content and times are complete.
    copy.commit();
}

} // namespace

int runCopyXml(const std::string& xmlPath)
{
    CopyEntryList shallow, recursive, files;
    if (readCopyXml(xmlPath, shallow, recursive, files) != 0)
        return -1;
    // The order of the groups matters when they share a destination: a later group meets the files
    // an earlier one has placed.
    for (const CopyEntry& entry : shallow) {
        for (const std::string& source : entry.sources)
            copyShallow(source, entry.dstDir, entry.extensions, entry.exclusions, entry.copynew, entry.copyforced);
    }
    for (const CopyEntry& entry : recursive) {
        for (const std::string& source : entry.sources)
            copyRecursive(source, entry.dstDir, entry.extensions, entry.exclusions, entry.copynew, entry.copyforced);
    }
    // File entries ignore ext and exclude; the named files are subject to the copy rule alone.
    for (const CopyEntry& entry : files)
        copyFileList(entry.sources, entry.dstDir, entry.copynew, entry.copyforced);
    return 0;
}

int readCopyXml(const std::string& xmlPath, CopyEntryList& shallow, CopyEntryList& recursive, CopyEntryList& files)
{
    if (xmlPath.empty() || !fs::exists(xmlPath)) {
        reportFailure("copy list not found: " + xmlPath);
        return -1;
    }
    // Covers reading only. Exceptions thrown while copying arise outside this block and reach the
    // caller of runCopyXml.
    try {
        const boost::property_tree::ptree tree = xmllist::read(xmlPath);
        const auto root = tree.find("COPY");
        if (root == tree.not_found()) {
            reportFailure("copy list without a COPY element: " + xmlPath);
            return -1;
        }
        const auto list = root->second.find(getOsBits() == 64 ? "COPY64" : "COPY32");
        if (list == root->second.not_found())
            return 0;
        // Elements with other names are skipped. The result of readCopyEntry is not used, so an
        // entry without any recognised text simply adds nothing.
        for (const auto& [name, element] : list->second) {
            if (name == "ShallowCopy")
                readCopyEntry(element, shallow);
            else if (name == "RecursionCopy")
                readCopyEntry(element, recursive);
            else if (name == "FileCopy")
                readCopyEntry(element, files);
        }
    } catch (const std::exception& e) {
        reportFailure("cannot read the copy list " + xmlPath + ": " + e.what());
        return -1;
    }
    return 0;
}

int readCopyEntry(const boost::property_tree::ptree& element, CopyEntryList& list)
{
    CopyEntry entry;
    bool taken = false;
    for (const auto& [name, child] : element) {
        std::string text = child.data();
        if (text.empty())
            continue;
        // Expansion comes before the name is looked at, so flags can be given through variables
        // too. src, ext and exclude collect their values, while for the other names the last one
        // wins.
        CRedirectIni::expandLoaded(text);
        if (name == "src")
            entry.sources.push_back(std::move(text));
        else if (name == "dstDir")
            entry.dstDir = std::move(text);
        else if (name == "ext")
            entry.extensions.insert(lowerAscii(std::move(text)));
        else if (name == "exclude")
            entry.exclusions.insert(lowerAscii(std::move(text)));
        else if (name == "copynew")
            entry.copynew = flagValue(text);
        else if (name == "copyforced")
            entry.copyforced = flagValue(text);
        else if (name == "createsubdir")
            entry.createsubdir = flagValue(text);
        else
            continue;
        // Reached only by recognised names, because the final else skips to the next child.
        taken = true;
    }
    if (!taken)
        return -1;
    list.push_back(std::move(entry));
    return 0;
}

void copyShallow(const std::string& source, const std::string& dstDir, const std::set<std::string>& extensions,
                 const std::set<std::string>& exclusions, bool copynew, bool copyforced)
{
    copyFolder(source, dstDir, extensions, exclusions, copynew, copyforced, false);
}

void copyRecursive(const std::string& source, const std::string& dstDir, const std::set<std::string>& extensions,
                   const std::set<std::string>& exclusions, bool copynew, bool copyforced)
{
    copyFolder(source, dstDir, extensions, exclusions, copynew, copyforced, true);
}

void copyFileList(const std::vector<std::string>& sources, const std::string& dstDir, bool copynew, bool copyforced)
{
    if (dstDir.empty())
        return;
    // Created even when the source list is empty.
    fs::create_directories(dstDir);
    for (const std::string& source : sources) {
        if (!source.empty())
            copyOneFile(source, dstDir, copynew, copyforced);
    }
}

void copyOneFile(const std::string& source, const std::string& dstDir, bool copynew, bool copyforced)
{
    if (source.empty() || dstDir.empty())
        return;
    // Comes before the copy rule, so the folder exists afterwards even if the file is skipped.
    fs::create_directories(dstDir);
    const fs::path target = dstDir + "/" + fs::path(source).filename().string();
    if (shouldCopy(source, target, copynew, copyforced))
        replaceFile(source, target);
}

std::vector<FolderItem> listFolder(const std::string& folder)
{
    std::vector<FolderItem> items;
    if (folder.empty())
        return items;
    std::error_code ec;
    // The error code versions do not throw: a folder that cannot be opened gives an empty list,
    // and an error midway ends the walk with the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code statusError;
        // An entry whose status cannot be read counts as a file, so the problem surfaces when it
        // is copied.
        const bool isDirectory = it->is_directory(statusError);
        // Following links to folders could lead a recursive copy in circles. Links to files stay
        // listed, and the file they point to is copied.
        if (isDirectory && it->is_symlink(statusError))
            continue;
        items.push_back({name, isDirectory});
    }
    // Directory order is arbitrary; sorting makes the copy order repeatable.
    std::sort(items.begin(), items.end(), [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
    return items;
}

bool matchesSet(const std::string& text, const std::set<std::string>& set)
{
    // Only the text is lower-cased, so the set must already be: ".TXT" is found in a set holding
    // ".txt", but not in one holding ".TXT".
    return !text.empty() && set.count(lowerAscii(text)) > 0;
}
