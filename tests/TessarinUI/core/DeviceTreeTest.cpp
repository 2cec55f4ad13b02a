// Attribute getters, child lists with playlists and contact groups, the
// checkable bookmark tree and the loaded-category record.

#include "ControllerHarness.h"
#include "DataType.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/LoadedCategories.h"
#include "core/controller/TreeNode.h"
#include "core/device/DeviceGateway.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace controllertest;
using testsupport::FixtureAttr;

namespace {

constexpr int Device = 2;

// Id of an object directly below its category. Deeper objects, such as a bookmark in a folder, get
// further segments appended.
CKvID item(int type, int32_t key)
{
    return makeId({Device, type, key});
}

} // namespace

TEST(DeviceAttributes, EachGetterTakesOnlyItsOwnKind)
{
    ControllerHarness h;
    testsupport::FixtureDevice& phone = h.addDevice(Device);
    // One record with an attribute of each kind, so that a getter can be tried on kinds it does
    // not take.
    const int32_t note = phone.addRecord(DT_Note, {{"SUBJECT", "text", "Shopping"},
                                                   {"SMALL", "int32", "-5"},
                                                   {"BIG", "int64", "6000000000"},
                                                   {"FLAG", "bool", "1"},
                                                   {"PICTURE", "file", "picture.bin"}});
    h.start();
    {
        // The record holds just the file's name; the bytes have to lie in the category's folder.
        // The unnamed stream closes at the end of the statement, so they are written out before
        // the read below.
        std::ofstream(phone.categoryFolder(DT_Note) / "picture.bin", std::ios::binary)
            << std::string("\x01\x02\x03", 3);
    }
    h.step();
    const CKvID id = item(DT_Note, note);
    const CKvID missing = item(DT_Note, 9999);

    std::wstring text = L"old";
    EXPECT_EQ(getStrAttr(id, L"SUBJECT", &text), 0u);
    EXPECT_EQ(text, L"Shopping");
    text = L"old";
    // A value of another kind is not an error: the getter returns 0 and leaves the text as it was.
    // A caller that must notice this has to preset the variable.
    EXPECT_EQ(getStrAttr(id, L"SMALL", &text), 0u);
    EXPECT_EQ(text, L"old");
    // An object that cannot be read gives a nonzero result, and the text stays as well.
    EXPECT_NE(getStrAttr(missing, L"SUBJECT", &text), 0u);
    EXPECT_EQ(text, L"old");

    struct IntCase
    {
        const wchar_t* key;
        int64_t expected;
    };
    // Both integer widths are taken; 6000000000 does not fit in 32 bits. Unlike the text getter,
    // this one sets the value to 0 on a text or a bool and still returns 0.
    for (const IntCase& c :
         {IntCase{L"SMALL", -5}, IntCase{L"BIG", 6000000000}, IntCase{L"SUBJECT", 0}, IntCase{L"FLAG", 0}}) {
        int64_t value = 77;
        EXPECT_EQ(getIntAttr(id, c.key, &value), 0u);
        EXPECT_EQ(value, c.expected) << QString::fromWCharArray(c.key).toStdString();
    }
    int64_t value = 77;
    // A failed read leaves the number alone, in contrast to the wrong kinds above, which turn 77
    // into 0.
    EXPECT_NE(getIntAttr(missing, L"SMALL", &value), 0u);
    EXPECT_EQ(value, 77);

    bool flag = false;
    EXPECT_EQ(getBoolAttr(id, L"FLAG", &flag), 0u);
    EXPECT_TRUE(flag);
    // Starts as true because a false written by mistake would otherwise go unnoticed.
    bool untouched = true;
    EXPECT_EQ(getBoolAttr(id, L"SUBJECT", &untouched), 0u);
    EXPECT_TRUE(untouched);

    CKvID bytes;
    EXPECT_EQ(getBytesAttr(id, L"PICTURE", &bytes), 0u);
    // For bytes, size() is the length of the content: the three bytes of the file, not a number of
    // id segments.
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes.data()[2], 3);
    CKvID none;
    EXPECT_EQ(getBytesAttr(id, L"SUBJECT", &none), 0u);
    EXPECT_TRUE(none.isNull());
}

TEST(DeviceAttributes, JoinedTextsSkipTheSeparatorAfterAnEmptyStart)
{
    ControllerHarness h;
    testsupport::FixtureDevice& phone = h.addDevice(Device);
    const int32_t ann = phone.addContact("Ann", "");
    const int32_t smith = phone.addContact("", "Smith");
    const int32_t both = phone.addContact("Ann", "Smith");
    h.start();
    h.step();
    const std::list<std::wstring> keys{L"FIRST_NAME", L"LAST_NAME"};
    // The separator is put in when the text so far is not empty, even if the next part is. "Ann"
    // with no last name therefore ends in a space, while "Smith" with no first name does not begin
    // with one.
    const std::pair<int32_t, const wchar_t*> cases[] = {{ann, L"Ann "}, {smith, L"Smith"}, {both, L"Ann Smith"}};
    for (const auto& [key, expected] : cases) {
        std::wstring name;
        EXPECT_EQ(getJoinedStrAttr(item(DT_Contact, key), keys, &name, L" "), 0u);
        EXPECT_EQ(name, expected);
    }
    std::wstring name = L"kept";
    EXPECT_NE(getJoinedStrAttr(item(DT_Contact, 9999), keys, &name, L" "), 0u);
    EXPECT_EQ(name, L"kept");

    // Many at once join alike; an object that cannot be read has no text.
    std::vector<std::wstring> names;
    // The results keep the places of the ids. The unreadable second contact gets an empty text,
    // and the call as a whole still returns 0, so the result code does not reveal single failures.
    EXPECT_EQ(getJoinedStrAttrs(
                  {item(DT_Contact, ann), item(DT_Contact, 9999), item(DT_Contact, smith), item(DT_Contact, both)},
                  keys, &names, L" "),
              0u);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Ann ", L"", L"Smith", L"Ann Smith"}));
    names = {L"kept"};
    // Here the whole call fails, and the earlier contents of names stay, unlike the empty entry
    // for a single unreadable contact.
    EXPECT_NE(getJoinedStrAttrs({makeId({7, DT_Contact, ann})}, keys, &names, L" "), 0u) << "no such device";
    EXPECT_EQ(names, std::vector<std::wstring>{L"kept"});
}

TEST(DeviceChildren, ContactsGroupedByLetterInOneTable)
{
    ControllerHarness h;
    testsupport::FixtureDevice& phone = h.addDevice(Device);
    struct Contact
    {
        const char* first;
        const char* last;
    };
    // In the device's order.
    const Contact contacts[] = {
        {"Bob", ""},       {"alice", ""}, {"3M", ""},  {"", ""},      {"A", ""},
        {"Émile", "Zola"}, {"张", "伟"},  {"bob", ""}, {"", "Young"}, {"Anna", "Berg"},
    };
    // Holds the keys in the order of the table above, so contact(i) below means contacts[i].
    std::vector<int32_t> keys;
    for (const Contact& c : contacts)
        keys.push_back(phone.addContact(c.first, c.last, {"+1 555"}));
    h.start();
    h.step();

    const auto contact = [&](int index) { return item(DT_Contact, keys[index]); };
    // A heading takes the place of a record: ContactGroupType stands where the category would, and
    // the character's code where the key would.
    const auto header = [](char c) { return makeId({Device, ContactGroupType, c}); };
    // The last name counts when the first is empty, which puts Young under Y. Case is ignored
    // within a letter, and equal names keep the device's order. Names that do not start with A to
    // Z go under "#" at the end, so Émile is not filed under E; the contact without a name leads
    // that group.
    const QVector<CKvID> expected{
        header('A'),
        contact(4) /* A */,
        contact(1) /* alice */,
        contact(9) /* Anna Berg */,
        header('B'),
        contact(0) /* Bob */,
        contact(7) /* bob, after Bob as it came later */,
        header('Y'),
        contact(8) /* Young */,
        header('#'),
        contact(3) /* no name */,
        contact(2) /* 3M */,
        contact(5) /* Émile Zola */,
        contact(6) /* 张 伟 */,
    };
    QVector<CKvID> out;
    // The return value counts the headings too: 10 contacts and 4 headings make 14.
    EXPECT_EQ(h.controller().getChildren(makeId({Device, DT_Contact}), &out, true, false), expected.size());
    EXPECT_EQ(out, expected);
    // The notice counts the contacts, not their letter headings.
    EXPECT_EQ(h.delegate.refreshes(), (std::vector<CountRefresh>{{Device, DT_Contact, 0, 10}}));

    QVector<CKvID> plain;
    // With the two flags the other way round, the contacts come without headings in the device's
    // order and no second notice is sent, as the unchanged count of one below shows.
    EXPECT_EQ(h.controller().getChildren(makeId({Device, DT_Contact}), &plain, false, true), 10);
    QVector<CKvID> inOrder;
    for (int i = 0; i < 10; ++i)
        inOrder.append(contact(i));
    EXPECT_EQ(plain, inOrder);
    EXPECT_EQ(h.delegate.refreshes().size(), 1u);

    QVector<CKvID> grouped = inOrder;
    devbridgetest::clearCalls();
    // Regroups the list in place and returns the number of headings put in, not the new size.
    EXPECT_EQ(groupContactsByLetter(grouped), 4); // A, B, Y, #
    EXPECT_EQ(grouped, expected);
    // The names come in one library call, not one per contact.
    EXPECT_TRUE(h.calls("DevBridge_GetAttributes").empty());
    const auto batches = h.calls("DevBridge_GetAttributesOfMany");
    ASSERT_EQ(batches.size(), 1u);
    // The parent is empty because the list already holds complete ids.
    EXPECT_EQ(batches.front().arguments, L"[] 10 ids {FIRST_NAME,LAST_NAME}");
}

TEST(DeviceChildren, EmptyContactsAndFailedListings)
{
    ControllerHarness h;
    h.addDevice(Device);
    // Device 3 exists, but its contact table cannot be parsed. Device 8, used below, was not added
    // at all.
    h.addDevice(3).writeRawTable(DT_Contact, "\x01\x02 not a table\n");
    h.start();
    h.step();
    QVector<CKvID> out;
    EXPECT_EQ(h.controller().getChildren(makeId({Device, DT_Contact}), &out, true, false), 0);
    EXPECT_TRUE(out.isEmpty());
    // A device that does not exist, a table that cannot be read: nothing
    // listed, and the notice says that nothing could be counted.
    EXPECT_EQ(h.controller().getChildren(makeId({8, DT_Contact}), &out, true, false), 0);
    EXPECT_EQ(h.controller().getChildren(makeId({3, DT_Contact}), &out, true, false), 0);
    EXPECT_TRUE(out.isEmpty());
    // The return value is 0 for an empty category and for a failed listing alike. The notice tells
    // them apart: 0 for nothing there, -1 for a failure.
    EXPECT_EQ(h.delegate.refreshes(),
              (std::vector<CountRefresh>{{Device, DT_Contact, 0, 0}, {8, DT_Contact, 0, -1}, {3, DT_Contact, 0, -1}}));
}

TEST(DeviceChildren, ThePlaylistCategoryStartsWithAllMusic)
{
    ControllerHarness h;
    testsupport::FixtureDevice& phone = h.addDevice(Device);
    // The song belongs to the category of all songs. The playlist gets an entry of its own that
    // refers to it.
    const int32_t song = phone.addMedia(DT_MusicAllSong, "song.mp3", "ID3 bytes", {{"A_NAME", "text", "Song"}});
    const int32_t party = phone.addContainer(DT_Music, "Party");
    const int32_t quiet = phone.addContainer(DT_Music, "Quiet");
    const int32_t entry = phone.addEntry(DT_Music, party, DT_MusicAllSong, song);
    h.start();
    h.step();

    QVector<CKvID> out;
    EXPECT_EQ(h.controller().getChildren(makeId({Device, DT_Music}), &out, true, false), 3);
    // The heading is the id of the whole song category, with two segments, while the playlists
    // have three.
    EXPECT_EQ(out, (QVector<CKvID>{makeId({Device, DT_MusicAllSong}), item(DT_Music, party), item(DT_Music, quiet)}));
    // The notice counts the playlists, not the heading before them.
    EXPECT_EQ(h.delegate.refreshes(), (std::vector<CountRefresh>{{Device, DT_Music, 0, 2}}));

    QVector<CKvID> entries;
    EXPECT_EQ(h.controller().getChildren(item(DT_Music, party), &entries, false, false), 1);
    // The listing names the entry by its own key within the playlist, not by the key of the song
    // it refers to.
    EXPECT_EQ(entries, (QVector<CKvID>{makeId({Device, 3, party, entry})}));

    // Earlier contents of out count too.
    EXPECT_EQ(h.controller().getChildren(item(DT_Music, quiet), &entries, false, false), 1);
}

// A bookmark tree: Work [ Docs, Tools [ Git ], Mail ], News.
TEST(DeviceTree, BookmarkTreeWithTriStateCheck)
{
    ControllerHarness h;
    testsupport::FixtureDevice& phone = h.addDevice(Device);
    // Adds a bookmark below the given folder; parent 0 puts it at the top level.
    const auto bookmark = [&](const char* name, int32_t parent) {
        return phone.addRecord(DT_SafariBookmark, {{"A_NAME", "text", name}, {"URL", "text", "https://example.org"}},
                               parent);
    };
    // The order of these additions is the order in which the tree must list its nodes later.
    const int32_t work = phone.addContainer(DT_SafariBookmark, "Work");
    const int32_t docs = bookmark("Docs", work);
    const int32_t tools = phone.addContainer(DT_SafariBookmark, "Tools", work);
    const int32_t git = bookmark("Git", tools);
    const int32_t mail = bookmark("Mail", work);
    const int32_t news = bookmark("News", 0);
    h.start();
    h.step();

    CTreeNode root(makeId({Device, DT_SafariBookmark}));
    std::list<CKvID> top;
    // Lists the top level only. loadTreeNode then brings in what lies below: Docs, Tools, Git and
    // Mail are not passed to it, yet they are found in the tree afterwards.
    ASSERT_EQ(DevBridge_GetChildren(root.id(), L"", &top, CKvID(0)), 0u);
    for (const CKvID& child : top)
        h.controller().loadTreeNode(&root, child.toInt());
    h.controller().loadTreeNode(&root, 9999); // unreadable: not added

    // An id spells out the path, so Git is the category, Work, Tools and its own key. The check
    // functions below take just the last key and find the node at whatever depth it lies.
    const CKvID workId = item(DT_SafariBookmark, work);
    const CKvID toolsId = workId + CKvID(tools);
    const CKvID docsId = workId + CKvID(docs), gitId = toolsId + CKvID(git), mailId = workId + CKvID(mail);
    const CKvID newsId = item(DT_SafariBookmark, news);
    std::list<CKvID> ids;
    root.getIds(&ids, false);
    // Without folders the bookmarks come depth first; with folders, each folder stands before its
    // contents.
    EXPECT_EQ(ids, (std::list<CKvID>{docsId, gitId, mailId, newsId}));
    ids.clear();
    root.getIds(&ids, true);
    EXPECT_EQ(ids, (std::list<CKvID>{workId, docsId, toolsId, gitId, mailId, newsId}));

    // Starts at -1, which is no check state, so a lookup that succeeds without writing would show.
    const auto state = [&](int32_t key) {
        int s = -1;
        EXPECT_TRUE(root.getCheckState(key, &s));
        return s;
    };
    struct Step
    {
        int32_t key;
        int set;
        std::vector<int> work_tools_git_root; // states after the step
    };
    // States are 0 for unchecked, 1 for partly checked and 2 for checked. The steps build on each
    // other. Checking Git completes Tools (2), but Work stays at 1 until Mail is checked too.
    // Clearing Tools clears Git below it and takes Work and the root back to 1. Setting Work
    // reaches the nodes below it, and after it is cleared the root stays at 1 because of News.
    const Step steps[] = {
        {docs, 2, {1, 0, 0, 1}},  {git, 2, {1, 2, 2, 1}},  {mail, 2, {2, 2, 2, 1}}, {news, 2, {2, 2, 2, 2}},
        {tools, 0, {1, 0, 0, 1}}, {work, 2, {2, 2, 2, 2}}, {work, 0, {0, 0, 0, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.key) + " -> " + std::to_string(s.set));
        ASSERT_TRUE(root.setCheckState(s.key, s.set));
        EXPECT_EQ((std::vector<int>{state(work), state(tools), state(git), root.checkState()}), s.work_tools_git_root);
    }
    EXPECT_EQ(state(docs), 0); // cleared with its folder
    EXPECT_EQ(root.checkedCount(false), 1); // News
    // An unknown key is refused with false, and the caller's variable is left alone.
    EXPECT_FALSE(root.setCheckState(4242, 2));
    int unknown = 9;
    EXPECT_FALSE(root.getCheckState(4242, &unknown));
    EXPECT_EQ(unknown, 9);

    // Partly checked folders, reported as the flags ask.
    ASSERT_TRUE(root.setCheckState(git, 2));
    ASSERT_TRUE(root.setCheckState(docs, 2));
    EXPECT_EQ(root.checkedCount(false), 3);
    // With true, folders count as well, even Work, which is just partly checked because Mail is
    // not.
    EXPECT_EQ(root.checkedCount(true), 5); // + Work, Tools
    // Checked bookmarks are reported whatever the flags. One flag adds Tools, which is fully
    // checked, the other adds Work, which is partly checked, and the two can be combined. The
    // order stays that of the tree.
    const std::pair<int, std::list<CKvID>> flagCases[] = {
        {0, {docsId, gitId, newsId}},
        {CTreeNode::CheckedContainers, {docsId, toolsId, gitId, newsId}},
        {CTreeNode::PartlyCheckedContainers, {workId, docsId, gitId, newsId}},
        {CTreeNode::CheckedContainers | CTreeNode::PartlyCheckedContainers, {workId, docsId, toolsId, gitId, newsId}},
    };
    for (const auto& [flags, expected] : flagCases) {
        std::list<CKvID> checked;
        root.getChecked(&checked, flags);
        EXPECT_EQ(checked, expected) << "flags " << flags;
    }

    // Removing the last child of a folder clears the folder and recomputes above.
    EXPECT_TRUE(root.removeChild(git));
    EXPECT_EQ(state(tools), 0);
    EXPECT_EQ(state(work), 1);
    EXPECT_TRUE(root.removeChild(docs));
    EXPECT_EQ(state(work), 0); // only unchecked Tools and Mail left
    EXPECT_EQ(root.checkState(), 1); // News
    // The key of the root is the category number, the last segment of its id. A node can be
    // removed from its parent only, and the root has none here.
    EXPECT_FALSE(root.removeChild(DT_SafariBookmark)); // the root itself stays
    EXPECT_FALSE(root.removeChild(git));
    EXPECT_TRUE(root.hasChildren());
    root.clear();
    EXPECT_FALSE(root.hasChildren());
    // clear also resets the id, so afterwards the node no longer stands for the bookmark category.
    EXPECT_EQ(root.id(), CKvID(-1));
}

TEST(LoadedCategories, MarkedCategoriesReadTrueUntilCleared)
{
    // There is no harness here: the record of loaded categories is kept outside the test and can
    // be used without a controller.
    const CKvID messages = makeId({1, DT_Message});
    EXPECT_FALSE(isCategoryLoaded(messages));
    setCategoryLoaded(messages, true);
    EXPECT_TRUE(isCategoryLoaded(messages));
    // The mark holds for the exact id. Another category of the same device is not covered, and
    // neither is an object below the marked category.
    EXPECT_FALSE(isCategoryLoaded(makeId({1, DT_VoiceMail})));
    EXPECT_FALSE(isCategoryLoaded(makeId({1, DT_Message, 0})));
    // Besides testing the reset, this removes the mark, which later tests in the same process
    // could otherwise find.
    setCategoryLoaded(messages, false);
    EXPECT_FALSE(isCategoryLoaded(messages));
}
