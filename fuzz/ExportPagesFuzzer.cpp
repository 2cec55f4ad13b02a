// Any bytes as a page beside an Image folder, read by the readers of the
// contacts, notes and bookmarks pages and by the recognition of exports.

#include "IOSInfoParser/KvBookmarkParser.h"
#include "IOSInfoParser/KvContactsParser.h"
#include "IOSInfoParser/KvHtmlInfoParser.h"
#include "IOSInfoParser/KvNotesParser.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A private folder with the page and an Image folder holding a picture, a
// link out of the folder and a sub-folder, for the pages to point at.
struct PageFolder
{
    fs::path folder;
    std::wstring page;

    PageFolder()
    {
        // In memory where possible: a disk busy with other work stalls the
        // page's writes and reads, which libFuzzer reports as timeouts.
        const fs::path base = ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "export-pages-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? fs::path(pattern) : base;
        fs::create_directories(folder / "Image" / "sub.dat");
        std::ofstream(folder / "Image" / "1001.dat") << "picture";
        std::ofstream(folder / "secret.dat") << "secret";
        std::error_code ignored;
        fs::create_symlink(folder / "secret.dat", folder / "Image" / "link.dat", ignored);
        page = utf8ToWString((folder / "page.html").string());
    }

    ~PageFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PageFolder folder;
    std::ofstream(wStringToUtf8(folder.page), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    BookmarkFolderMap folders;
    BookmarkMap bookmarks;
    CKvBookmarkParser().ParserBookmark(folder.page, folders, bookmarks, nullptr);
    ContactMaps contacts;
    CKvContactsParser().ParserContacts(folder.page, contacts, nullptr);
    NoteMap notes;
    CKvNotesParser().ParserNotes(folder.page, notes, nullptr);

    int quickType = -1;
    CKvHtmlInfoParser().ParseHtml(folder.page, &quickType);
    int type = -1;
    int count = -1;
    if (CKvHtmlInfoParser().ParseHtml(folder.page, &type, &count) && count <= 0)
        std::abort(); // a page taken by the full form holds items
    return 0;
}
