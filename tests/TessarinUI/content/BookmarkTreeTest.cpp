// The bookmark tree model over a folder device: rows and parents of the
// tree, check states through folders, removal of a folder.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DataType.h"
#include "content/models/ItemRoles.h"
#include "content/models/SafariListModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using contenttest::TestItemView;
using controllertest::makeId;

namespace {

// Checks CSafariListModel against real bookmark records of a fixture device. SetUp stores the
// records, starts the controller, gives the view its root id and model, and hands the model only
// the top-level ids; the rows below come from the model itself. That order matters, because a
// model without a view takes no items. Ids are paths of keys from the device down, and the tests
// use them next to model indexes to check that both lead to the same nodes.
constexpr int Device = 1;
constexpr int Bookmarks = DT_SafariBookmark;

// Work [ Docs, Tools [ Git ] ], News; News has the key 20, the number of the
// bookmark category that the tree's root stands for.
class BookmarkTree : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::FixtureDevice& phone = h.addDevice(Device);
        // Uses up keys until 15 is reached. The five records below then get 16 to 20 in the order
        // they are added, which makes News 20.
        while (phone.addRecord(26, {{"SUBJECT", "text", "filler"}}) < 15) {
        }
        const auto bookmark = [&](const char* name, int32_t parent) {
            return phone.addRecord(Bookmarks, {{"A_NAME", "text", name}, {"URL", "text", "https://example.org"}},
                                   parent);
        };
        work = phone.addContainer(Bookmarks, "Work");
        docs = bookmark("Docs", work);
        tools = phone.addContainer(Bookmarks, "Tools", work);
        git = bookmark("Git", tools);
        news = bookmark("News", 0);
        // A fatal check, since the test of an ordinary bookmark with the root's number means
        // nothing under another key.
        ASSERT_EQ(news, 20);
        h.start();
        h.step();

        // The root id is what the model's items hang under, so it is set before the model is
        // attached and filled.
        view.setRootId(makeId({Device, Bookmarks}));
        model = new CSafariListModel;
        view.setModel(model);
        std::list<CKvID> top;
        ASSERT_EQ(DevBridge_GetChildren(makeId({Device, Bookmarks}), L"", &top, CKvID(0)), 0u);
        QVector<CKvID> ids;
        // The children come back relative to the folder asked for, so the device and category have
        // to be put in front.
        for (const CKvID& child : top)
            ids << makeId({Device, Bookmarks}) + child;
        model->addItems(ids, false);
    }

    // With the keys from SetUp, Work is {1, 20, 16} and Git, two folders deeper, {1, 20, 16, 18,
    // 19}.
    CKvID workId() const { return makeId({Device, Bookmarks, work}); }
    CKvID toolsId() const { return workId() + CKvID(tools); }
    CKvID gitId() const { return toolsId() + CKvID(git); }
    CKvID docsId() const { return workId() + CKvID(docs); }
    CKvID newsId() const { return makeId({Device, Bookmarks, news}); }
    static CKvID idOf(const QModelIndex& index) { return index.data(ItemIdRole).value<CKvID>(); }

    controllertest::ControllerHarness h;
    int work = 0, docs = 0, tools = 0, git = 0, news = 0;
    TestItemView view{true};
    CSafariListModel* model = nullptr;
};

TEST_F(BookmarkTree, RowsAndParentsFollowTheTree)
{
    ASSERT_EQ(model->rowCount(), 2);
    const QModelIndex workIndex = model->index(0, 0);
    EXPECT_EQ(idOf(workIndex), workId());
    // Column 1 answers with the same id as column 0 of its row.
    EXPECT_EQ(idOf(model->index(1, 1)), newsId());
    EXPECT_FALSE(model->parent(workIndex).isValid()) << "top-level rows hang under the root";
    EXPECT_TRUE(model->hasChildren(workIndex));
    EXPECT_FALSE(model->hasChildren(model->index(1, 0)));
    // An invalid index stands for the root, which has rows here.
    EXPECT_TRUE(model->hasChildren(QModelIndex()));
    ASSERT_EQ(model->rowCount(workIndex), 2);

    const QModelIndex toolsIndex = model->index(1, 0, workIndex);
    EXPECT_EQ(idOf(toolsIndex), toolsId());
    const QModelIndex gitIndex = model->index(0, 0, toolsIndex);
    EXPECT_EQ(idOf(gitIndex), gitId());
    const QModelIndex gitParent = model->parent(gitIndex);
    EXPECT_EQ(gitParent.row(), 1) << "the folder's own position under its parent";
    EXPECT_EQ(idOf(gitParent), toolsId());
    EXPECT_EQ(idOf(model->parent(gitParent)), workId());
    EXPECT_FALSE(model->index(5, 0).isValid());
    EXPECT_EQ(model->nodeOfId(gitId()), model->nodeAt(gitIndex));
    // Column 0 has no text of its own, and the answer is an invalid value, not an empty string.
    EXPECT_FALSE(model->index(0, 0).data(Qt::DisplayRole).isValid());
    EXPECT_EQ(idKeyText(gitId()), QString::number(git));
}

TEST_F(BookmarkTree, ChecksReachTheWholeFolder)
{
    QSignalSpy changed(model, &CBaseItemModel::checkedNodesChanged);
    model->setCheckState(gitId(), ItemChecked, true);
    EXPECT_EQ(model->checkState(toolsId()), ItemChecked) << "its only bookmark is checked";
    EXPECT_EQ(model->checkState(workId()), ItemPartlyChecked);
    // Tools and Git. A partly checked folder such as Work does not count.
    EXPECT_EQ(model->checkedCount(), 2);
    // One call sends one signal, however many nodes change. The calls below that pass false as
    // last argument send none, so the second signal comes from setCheckStates.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);

    // The bookmark whose key is the root's number is an ordinary bookmark.
    model->setCheckState(newsId(), ItemChecked, false);
    EXPECT_EQ(model->checkState(newsId()), ItemChecked);
    EXPECT_EQ(model->checkState(docsId()), ItemUnchecked);
    EXPECT_EQ(model->checkedCount(), 3);

    std::list<CKvID> checked;
    model->getChecked(&checked, CTreeNode::CheckedContainers);
    // A fully checked folder is listed along with its content and before it; Work is only partly
    // checked and left out.
    EXPECT_EQ(checked, (std::list<CKvID>{toolsId(), gitId(), newsId()}));

    model->setCheckState(workId(), ItemChecked, false);
    EXPECT_EQ(model->checkState(docsId()), ItemChecked);
    // Folders count too: Work, Docs, Tools, Git and News.
    EXPECT_EQ(model->checkableCount(), 5);
    model->setCheckStates(model->itemIds(), ItemUnchecked);
    EXPECT_EQ(model->checkedCount(), 0);
    EXPECT_EQ(changed.count(), 2);
    // An id without a segment stands for the whole tree.
    model->setCheckState(CKvID(), ItemChecked, false);
    EXPECT_EQ(model->checkedCount(), model->checkableCount());
}

TEST_F(BookmarkTree, RemovingAFolderForgetsEverythingBelowIt)
{
    const QModelIndex workIndex = model->index(0, 0);
    const QModelIndex toolsIndex = model->index(1, 0, workIndex);
    const QModelIndex gitIndex = model->index(0, 0, toolsIndex);
    const QModelIndex toolsName = model->index(1, 1, workIndex);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    // Qt does not update plain indexes when rows go, unlike persistent ones, so the model itself
    // has to recognise the ones kept above.
    model->removeItem(toolsIndex, toolsId());
    ASSERT_EQ(removed.count(), 1);
    // The signal names Work as the parent and row 1, the place Tools had under it.
    EXPECT_EQ(removed.at(0).at(0).value<QModelIndex>(), model->index(0, 0));
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(model->rowCount(workIndex), 1);
    // Indexes of the folder, of its other column and of what was inside it are dead.
    for (const QModelIndex& gone : {toolsIndex, gitIndex, toolsName})
        EXPECT_FALSE(gone.data(ItemIdRole).isValid());
    EXPECT_EQ(model->nodeOfId(gitId()), nullptr);
    // Five nodes less Tools and the Git inside it.
    EXPECT_EQ(model->checkableCount(), 3);

    model->reset();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->nodeOfId(newsId()), nullptr);
}

TEST(BookmarkTreeAlone, NothingLoadsWithoutAView)
{
    CSafariListModel model;
    // Without a view there is no root id to place the item under, so the call has no effect.
    model.addItems({makeId({Device, Bookmarks, 3})}, false);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.checkableCount(), 0);
    // index(0, 0) is already invalid in an empty model, and parent() has to accept that.
    EXPECT_FALSE(model.parent(model.index(0, 0)).isValid());
}

} // namespace
