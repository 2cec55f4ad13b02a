#include "IOSInfoParser/KvBookmarkParser.h"

#include "IOSInfoParser/HtmlDocument.h"
#include "IOSInfoParser/HtmlPage.h"
#include "LogClient.h"

#include <algorithm>
#include <map>

using namespace kvrecords::html;

namespace {

const wchar_t* const Source = L"IOSInfoParser\\KvBookmarkParser";

const std::string BookmarksHead = pagetext::joined({
    "<html>\r\n"
    "<head>\r\n",
    pagetext::ContentType,
    "<title>Bookmarks</title>\r\n"
    "<style type=\"text/css\">\r\n"
    "html, div, body, p, form, img, h1, input { margin:0 auto; padding:0; font:14px/160% Arial, Helvetica, "
    "sans-serif; color:#333; }\r\n"
    "img, input { border:none; }\r\n"
    "img {margin-right: 6px;}\r\n"
    "#wrap {width:600px; background:#fff; border: 1px solid #ddd; padding: 4px; }\r\n"
    "h1 { color:#fefefe; font-size:20px; margin-left:16px; line-height: 60px; }\r\n"
    "#top { background:#48a3ff; }\r\n"
    ".main { padding:10px; overflow: hidden;}\r\n"
    ".main p { color:#333333; text-align:center; font-size:12px; padding-top:10px; clear:both; }\r\n"
    ".bt { text-align: center; vertical-align: middle; height: 50px; border-top: 1px solid #ddd;}\r\n"
    ".bt p {line-height: 50px; font-weight: bold;}\r\n",
    pagetext::LogoRule,
    "</style>\r\n"
    "</head>\r\n"
    "\r\n"
    "<body>\r\n"
    "<div id=\"wrap\">\r\n"
    "<div id=\"top\">\r\n"
    "<h1>",
});

const char* const BookmarksHeadAfterHeading = "</h1>\r\n"
                                              "</div>\r\n"
                                              "<div class=\"main\">\r\n"
                                              "<dl><p>\r\n";

const std::string BookmarksTail = pagetext::joined({
    "</dl><p>\r\n"
    "</div>\r\n",
    pagetext::Footer,
    "</div>\r\n"
    "</body>\r\n"
    "</html>",
});

// Whether a browser may follow the address as a link: only web and mail
// addresses, by their scheme as a browser reads it (tabs and line breaks
// removed, leading spaces and control characters skipped, case ignored).
// A "javascript:" or "file:" address, or one without a scheme (which the
// page's own folder would resolve), is not.
bool isFollowableAddress(const std::wstring& url)
{
    std::string scheme;
    bool started = false;
    for (wchar_t c : url) {
        if (c == L'\t' || c == L'\n' || c == L'\r' || (!started && c <= L' '))
            continue;
        started = true;
        if (c == L':')
            return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
        if (c > 0x7F || scheme.size() > 8)
            return false;
        scheme.push_back(static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c));
    }
    return false;
}

// The attribute that carries a bookmark's address: "href" for one a
// browser may follow, else one that makes no link of it (the entry shows
// as text; the reader takes either).
const char* const LinkAttribute = "href";
const char* const InertAddressAttribute = "data-url";

// The address of a bookmark's a element: its only attribute, a link or an
// address written as text; null when it has neither.
const char* bookmarkAddress(const GumboNode* link)
{
    const char* href = soleAttribute(link, LinkAttribute);
    return href ? href : soleAttribute(link, InertAddressAttribute);
}

// The end of a folder's list.
constexpr std::string_view FolderListEnd = "</dl><p>\r\n";
// The heading of a folder that a page continues from the page before: the
// reader adds what follows to that folder instead of making a new one.
const char* const ContinuedAttribute = "data-continued";
const std::string ContinuedFolderHeading = std::string("<dt><h3 folded ") + ContinuedAttribute + ">";

// How a piece of the list was added to the pages.
enum class Placed
{
    Done,
    Failed, // the page could not be written: the export ends
    TooLarge, // too large or too deeply nested for any page: the entry is left out
};

// The list of one export. Entries live in one vector and name their
// children by index, so neither writing nor freeing a deep tree recurses.
class BookmarkExportTree
{
public:
    explicit BookmarkExportTree(TaskProgressBlock* progress) : m_progress(progress), m_nodes(1) { }

    // Places every folder under its parent. A folder whose parent is not
    // among the folders, or which is caught in a loop of parents, goes to
    // the top with the folders below it.
    void placeFolders(const BookmarkFolderMap& folders)
    {
        std::map<std::wstring, std::vector<const Bookmarks_FolderRecord*>> childrenOf;
        for (const auto& entry : folders)
            if (!entry.second.parents.empty())
                childrenOf[entry.second.parentId()].push_back(&entry.second);
        auto placeWithChildren = [&](const Bookmarks_FolderRecord& top, std::size_t parent) {
            std::vector<std::pair<const Bookmarks_FolderRecord*, std::size_t>> pending{{&top, parent}};
            while (!pending.empty() && isTaskRunning(m_progress)) {
                const auto [folder, under] = pending.back();
                pending.pop_back();
                if (m_folders.count(folder->idText))
                    continue;
                const std::size_t node = add(under, folder->uid, true, toHtmlText(folder->name, true), {});
                m_folders.emplace(folder->idText, node);
                auto children = childrenOf.find(folder->idText);
                if (children != childrenOf.end())
                    for (const Bookmarks_FolderRecord* child : children->second)
                        pending.emplace_back(child, node);
            }
        };
        for (const auto& entry : folders)
            if (entry.second.parents.empty())
                placeWithChildren(entry.second, 0);
        for (const auto& entry : folders)
            placeWithChildren(entry.second, 0);
    }

    // Places a bookmark in its folder, or at the top when it has none.
    void placeBookmark(const Bookmarks_BookmarkRecord& bookmark)
    {
        auto folder = bookmark.parents.empty() ? m_folders.end() : m_folders.find(bookmark.parentId());
        add(folder == m_folders.end() ? 0 : folder->second, bookmark.uid, false, toHtmlText(bookmark.title, true),
            std::string(isFollowableAddress(bookmark.url) ? LinkAttribute : InertAddressAttribute) + "=\""
                + toHtmlText(bookmark.url, true) + "\"");
    }

    // Writes the entries below the root, each folder with its list, one
    // piece at a time through append(text, closingAfter, closingBefore,
    // reopening) (CKvIOSInfoParser::appendRecord, as Placed), which
    // continues the list on the next page of the series inside the folders
    // open there. An entry that no page takes (a folder nested deeper than
    // the readers take) is left out with everything in it: leftOut(uid,
    // name) for each of them. False once a piece could not be written.
    template <typename Append, typename LeftOut>
    bool write(Append&& append, LeftOut&& leftOut) const
    {
        std::string closing; // closes the folders open now
        std::string reopening; // opens them again, continued, on a new page
        std::vector<std::size_t> reopeningLengths;
        // Each step writes a node (second false) or closes a folder's list.
        std::vector<std::pair<std::size_t, bool>> pending;
        auto pushChildren = [&](std::size_t node) {
            const auto& children = m_nodes[node].children;
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                pending.emplace_back(*child, false);
        };
        pushChildren(0);
        while (!pending.empty()) {
            const auto [index, closingStep] = pending.back();
            pending.pop_back();
            const Node& node = m_nodes[index];
            if (closingStep) {
                const std::string after = closing.substr(FolderListEnd.size());
                if (append(std::string(FolderListEnd), after, closing, reopening) != Placed::Done)
                    return false;
                closing = after;
                reopening.resize(reopeningLengths.back());
                reopeningLengths.pop_back();
                continue;
            }
            const std::string after = node.folder ? closing + std::string(FolderListEnd) : closing;
            const Placed placed = append(node.folder ? folderStart("<dt><h3 folded>", node)
                                                     : "<dt><a " + node.address + ">" + node.name + "</a>\r\n",
                                         after, closing, reopening);
            if (placed == Placed::Failed)
                return false;
            if (placed == Placed::TooLarge) {
                leaveOut(index, leftOut);
            } else if (node.folder) {
                closing = after;
                reopeningLengths.push_back(reopening.size());
                reopening += folderStart(ContinuedFolderHeading, node);
                pending.emplace_back(index, true);
                pushChildren(index);
            }
        }
        return true;
    }

private:
    struct Node
    {
        CKvID uid; // orders the entries of a folder
        bool folder = false;
        std::string name; // folder name or bookmark title, as written
        std::string address; // a bookmark's address attribute, as written
        std::vector<std::size_t> children;
    };

    // leftOut for the node and every node below it.
    template <typename LeftOut>
    void leaveOut(std::size_t top, LeftOut& leftOut) const
    {
        std::vector<std::size_t> pending{top};
        while (!pending.empty()) {
            const Node& node = m_nodes[pending.back()];
            pending.pop_back();
            leftOut(node.uid, node.name);
            pending.insert(pending.end(), node.children.begin(), node.children.end());
        }
    }

    static std::string folderStart(std::string_view heading, const Node& folder)
    {
        return std::string(heading) + folder.name + "</h3>\r\n<dl><p>\r\n";
    }

    // Adds an entry under parent: folders before bookmarks, each in uid order.
    std::size_t add(std::size_t parent, const CKvID& uid, bool folder, std::string name, std::string address)
    {
        const std::size_t index = m_nodes.size();
        m_nodes.push_back(Node{uid, folder, std::move(name), std::move(address), {}});
        std::vector<std::size_t>& siblings = m_nodes[parent].children;
        const auto before = [&](std::size_t a, std::size_t b) {
            const Node& x = m_nodes[a];
            const Node& y = m_nodes[b];
            return x.folder != y.folder ? x.folder : x.uid < y.uid;
        };
        siblings.insert(std::upper_bound(siblings.begin(), siblings.end(), index, before), index);
        return index;
    }

    TaskProgressBlock* m_progress;
    std::vector<Node> m_nodes; // [0] is the root
    std::map<std::wstring, std::size_t> m_folders;
};

} // namespace

// Reads the entries of one parsed page into the maps.
class CKvBookmarkParser::PageReader
{
public:
    PageReader(BookmarkFolderMap& folders, BookmarkMap& bookmarks, std::vector<std::wstring>& openFolders,
               TaskProgressBlock* progress)
        : m_folders(folders), m_bookmarks(bookmarks), m_openFolders(openFolders), m_progress(progress)
    {
    }

    // The sibling product's page: every link anywhere is a bookmark.
    void readLumbrellPage(const GumboNode* root)
    {
        walkElements(root, [&](const GumboNode* element) {
            if (!isTaskRunning(m_progress))
                return Walk::Stop;
            if (const char* href = isElement(element, GUMBO_TAG_A) ? soleAttribute(element, "href") : nullptr)
                addBookmark(element, href, std::wstring());
            return Walk::Descend;
        });
    }

    // The program's page: the entries of the lists in the "main" division.
    void readMainDiv(const GumboNode* root)
    {
        walkElements(root, [&](const GumboNode* element) {
            if (!isTaskRunning(m_progress))
                return Walk::Stop;
            if (isElement(element, GUMBO_TAG_DIV) && soleAttributeEquals(element, "class", "main"))
                readList(element, std::wstring());
            return Walk::Descend;
        });
    }

private:
    // The dt entries of the dl children of element. An entry is a folder
    // heading (h3) followed by its lists, or a link. Read in page order as
    // a recursion over the nesting would, with a stack of its own.
    void readList(const GumboNode* element, const std::wstring& parentId)
    {
        enum class Kind
        {
            Division,
            List,
            Entry
        };
        struct Frame
        {
            const GumboNode* node;
            Kind kind;
            std::wstring parentId;
            std::size_t depth; // folders around the entries
            unsigned next = 0;
            bool folderSeen = false;
        };
        std::vector<Frame> stack;
        stack.push_back({element, Kind::Division, parentId, 0});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const GumboVector& children = frame.node->v.element.children;
            if (frame.next >= children.length) {
                stack.pop_back();
                continue;
            }
            const auto* child = static_cast<const GumboNode*>(children.data[frame.next++]);
            switch (frame.kind) {
            case Kind::Division:
                if (isElement(child, GUMBO_TAG_DL))
                    stack.push_back({child, Kind::List, frame.parentId, frame.depth});
                break;
            case Kind::List:
                if (isElement(child, GUMBO_TAG_DT))
                    stack.push_back({child, Kind::Entry, frame.parentId, frame.depth});
                break;
            case Kind::Entry:
                if (isElement(child, GUMBO_TAG_H3)) {
                    addFolder(child, frame.parentId, frame.depth);
                    frame.folderSeen = true;
                } else if (isElement(child, GUMBO_TAG_DL) && frame.folderSeen) {
                    stack.push_back({child, Kind::List, frame.parentId, frame.depth + 1});
                } else if (isElement(child, GUMBO_TAG_A) && !frame.folderSeen) {
                    if (const char* href = bookmarkAddress(child))
                        addBookmark(child, href, frame.parentId);
                }
                break;
            }
        }
    }

    // A folder named by the heading's first text, at depth folders below
    // the top; the new folder becomes the parent. A heading without text
    // makes no folder. A heading marked continued names the folder open at
    // its place at the end of the page before, which becomes the parent.
    void addFolder(const GumboNode* heading, std::wstring& parentId, std::size_t depth)
    {
        const std::string name = elementText(heading, TextPick::First);
        if (name.empty())
            return;
        if (hasAttribute(heading, ContinuedAttribute) && depth < m_openFolders.size()
            && parentId == (depth == 0 ? std::wstring() : m_openFolders[depth - 1])) {
            parentId = m_openFolders[depth];
            m_openFolders.resize(depth + 1);
            return;
        }
        Bookmarks_FolderRecord folder;
        folder.setIdTextFromUid();
        folder.name = utf8ToWString(name);
        if (!parentId.empty())
            folder.parents.push_back(parentId);
        parentId = folder.idText;
        m_openFolders.resize(depth);
        m_openFolders.push_back(folder.idText);
        insertRecord(m_folders, folder);
    }

    void addBookmark(const GumboNode* link, const char* href, const std::wstring& parentId)
    {
        Bookmarks_BookmarkRecord bookmark;
        bookmark.setIdTextFromUid();
        bookmark.url = utf8ToWString(href);
        bookmark.title = utf8ToWString(elementText(link, TextPick::Last));
        if (!parentId.empty())
            bookmark.parents.push_back(parentId);
        insertRecord(m_bookmarks, bookmark);
    }

    BookmarkFolderMap& m_folders;
    BookmarkMap& m_bookmarks;
    std::vector<std::wstring>& m_openFolders;
    TaskProgressBlock* m_progress;
};

CKvBookmarkParser::CKvBookmarkParser() : CKvIOSInfoParser("Bookmarks")
{
}

std::string CKvBookmarkParser::getHtmlHead(const std::string& heading) const
{
    return BookmarksHead + heading + BookmarksHeadAfterHeading;
}

std::string CKvBookmarkParser::getHtmlTail() const
{
    return BookmarksTail;
}

uint32_t CKvBookmarkParser::ParserBookmark(const std::wstring& path, BookmarkFolderMap& folders, BookmarkMap& bookmarks,
                                           TaskProgressBlock* progress)
{
    HtmlPage page;
    page.load(wStringToMultiByte(path), MaxExportPageBytes);
    return ParserBookmark(path, page, folders, bookmarks, progress);
}

uint32_t CKvBookmarkParser::ParserBookmark(const std::wstring& path, HtmlPage& page, BookmarkFolderMap& folders,
                                           BookmarkMap& bookmarks, TaskProgressBlock* progress)
{
    CKvEventLockGuard guard(m_lock);
    m_progress = progress;
    uint32_t status = 0;
    if (!page.loaded()) {
        status = BookmarksUnreadable;
    } else {
        const std::string& text = page.text();
        const GumboNode* root = page.root(HtmlDocument::Length::Full, [this] { return isTaskRunning(m_progress); });
        // A page read into empty maps begins a series.
        if (folders.empty() && bookmarks.empty())
            m_openFolders.clear();
        if (root && titleContains(root, sectionKeyword())) {
            PageReader reader(folders, bookmarks, m_openFolders, m_progress);
            if (text.find(SiblingProductName) != std::string::npos)
                reader.readLumbrellPage(root);
            else if (text.find(ProductName) != std::string::npos)
                reader.readMainDiv(root);
        }
        if (folders.empty() && bookmarks.empty())
            status = BookmarksNothingFound;
    }
    writeDetailLog(L"ParserBookmark Para: %ls, eRet = %d, mapFolderCount = %d, mapBookmarkCount = %d", path.c_str(),
                   static_cast<int>(status), static_cast<int>(folders.size()), static_cast<int>(bookmarks.size()));
    return status;
}

uint32_t CKvBookmarkParser::ExportBookmark(const std::wstring& folder, const std::wstring& title,
                                           const BookmarkFolderMap& folders, const BookmarkMap& bookmarks,
                                           TaskProgressBlock* progress)
{
    CKvEventLockGuard guard(m_lock);
    m_progress = progress;
    prepareExportFolder(folder, "safari_bookmark.html");
    const uint32_t status = writeBookmarkFile(title, folders, bookmarks);
    writeDetailLog(L"ExportBookmark Para: %ls/safari_bookmark.html, eRet = %d, mapFolderCount = %d, "
                   L"mapBookmarkCount = %d",
                   folder.c_str(), static_cast<int>(status), static_cast<int>(folders.size()),
                   static_cast<int>(bookmarks.size()));
    return status;
}

uint32_t CKvBookmarkParser::writeBookmarkFile(const std::wstring& title, const BookmarkFolderMap& folders,
                                              const BookmarkMap& bookmarks)
{
    uint32_t status = 0;
    m_failedRecords.clear();
    if (!writeHtmlHead(title)) {
        status = BookmarksHeadNotWritten;
        abandonPage();
    } else {
        BookmarkExportTree tree(m_progress);
        tree.placeFolders(folders);
        const auto folderCount = static_cast<int32_t>(folders.size());
        addProgressItemIndex(m_progress, folderCount);
        addProgressDone(m_progress, folderCount);
        for (const auto& entry : bookmarks) {
            if (!isTaskRunning(m_progress)) {
                status = BookmarksStopped;
                break;
            }
            tree.placeBookmark(entry.second);
            addProgressItemIndex(m_progress, 1);
            addProgressDone(m_progress, 1);
        }
        if (status == 0) {
            std::vector<CKvID> leftOut;
            const bool written = tree.write(
                [this](const std::string& text, const std::string& closingAfter, const std::string& closingBefore,
                       const std::string& reopening) {
                    const Appended appended = appendRecord(text, closingAfter, closingBefore, reopening);
                    return appended == Appended::Done       ? Placed::Done
                           : appended == Appended::TooLarge ? Placed::TooLarge
                                                            : Placed::Failed;
                },
                [&](const CKvID& uid, const std::string& name) {
                    writeLog(L"IOSInfoParser: bookmark entry \"%ls\" is nested too deeply or too large for a page; "
                             L"it is not exported",
                             utf8ToWString(name).c_str());
                    leftOut.push_back(uid);
                });
            copyLogo();
            if (!written || !finishPage(getHtmlTail())) {
                status = BookmarksBodyNotWritten;
                abandonPage();
            } else if (!leftOut.empty()) {
                // The others are on the pages; only those left out fail.
                logExportFailure(Source, BookmarksBodyNotWritten);
                reportLeftOut(folders, bookmarks, leftOut, BookmarksBodyNotWritten);
                addTypeCount(m_progress, DT_SafariBookmark,
                             static_cast<int32_t>(folders.size() + bookmarks.size() - leftOut.size()));
                return BookmarksBodyNotWritten;
            }
        } else {
            abandonPage();
        }
    }
    if (status != 0) {
        logExportFailure(Source, status);
        reportFailedItems(folders, bookmarks, status);
    } else {
        addTypeCount(m_progress, DT_SafariBookmark, static_cast<int32_t>(folders.size() + bookmarks.size()));
    }
    return status;
}

void CKvBookmarkParser::reportLeftOut(const BookmarkFolderMap& folders, const BookmarkMap& bookmarks,
                                      const std::vector<CKvID>& leftOut, uint32_t status)
{
    for (const CKvID& uid : leftOut) {
        if (const auto folder = folders.find(uid); folder != folders.end())
            reportFailedRecord(DT_SafariBookmark, folder->second, folder->second.name, status);
        else if (const auto entry = bookmarks.find(uid); entry != bookmarks.end())
            reportFailedRecord(DT_SafariBookmark, entry->second,
                               entry->second.title.empty() ? entry->second.url : entry->second.title, status);
    }
}

void CKvBookmarkParser::reportFailedItems(const BookmarkFolderMap& folders, const BookmarkMap& bookmarks,
                                          uint32_t status)
{
    for (const auto& entry : folders)
        reportFailedRecord(DT_SafariBookmark, entry.second, entry.second.name, status);
    for (const auto& entry : bookmarks) {
        const Bookmarks_BookmarkRecord& bookmark = entry.second;
        reportFailedRecord(DT_SafariBookmark, bookmark, bookmark.title.empty() ? bookmark.url : bookmark.title, status);
    }
}
