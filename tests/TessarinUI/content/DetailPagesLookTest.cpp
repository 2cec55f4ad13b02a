// The detail pages as the program shows them: the main window opened by
// main's start-up with the build's style sheet, images and catalogues, the
// demo device of ./build.sh run, and the page on the device page where a
// category's details go, filled with the items the device page loaded: the
// albums of the photo page, the contacts with their letter index, and the
// iCloud notice of the notes. Offscreen in English and German, and on Xvfb
// with the xcb platform.

#include "ShownProgram.h"

#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/ContactDetailPage.h"
#include "content/pages/DetailPageBars.h"
#include "content/pages/ICloudSwitchPage.h"
#include "content/pages/PhotoDetailPage.h"
#include "content/pages/RecordDetailPages.h"
#include "content/views/IconView.h"
#include "content/views/IndexSelector.h"
#include "content/views/ItemListView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/SelectCategoryMenu.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "core/device/DeviceGateway.h"
#include "core/settings/UiLanguage.h"
#include "device/CategoryDetailPage.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "editors/ContactRows.h"
#include "editors/Editors.h"
#include "shell/MainWin.h"
#include "widgets/CheckBox.h"
#include "widgets/Edits.h"
#include "widgets/FakeDlg.h"
#include "widgets/IDTab.h"
#include "widgets/IconButton.h"
#include "widgets/SyncButton.h"

#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/StepScript.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <list>

using looktest::ShownProgram;

namespace {

class DetailPagesLook : public ::testing::TestWithParam<int>
{
protected:
    DetailPagesLook() : program(GetParam()) { }

    // The program with the demo device (changed by prepare first), showing
    // a page of the type on the device page as a click on the category
    // brings it up, filled with what the device page loaded; null when the
    // device does not come.
    template <typename Page>
    Page* openPage(int type, const std::function<void(const std::filesystem::path&)>& prepare = {})
    {
        const std::filesystem::path device = program.addDemoDevice();
        if (prepare)
            prepare(device);
        CCategoryPage* categories = program.openOnGrid();
        if (!categories)
            return nullptr;
        const CKvID id = categories->getID() + CKvID(type);
        auto* page = new Page(id, nullptr);
        page->buildPages();
        CCategoryDetailPage* detail = categories->detailPage();
        detail->addTab(page);
        // Filled while hidden, then shown, as the category page does it;
        // a page that asks for a refresh gets the items again.
        const auto fill = [page, detail, id, type] {
            page->setItems(detail->itemsOf(id), false);
            page->loadFinished(true);
            // The count the category page hands to the tool bar after a load.
            page->toolBar()->onUpdateCnt(CKvID(type), page->model()->checkableCount(), true);
        };
        fill();
        QObject::connect(page, &CDetailPage::sigWillRefresh, page, fill, Qt::QueuedConnection);
        emit categories->grid()->sigShowType(type);
        // Over the category's own page, which the click brought up.
        detail->setCurrentWidget(page, true);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return page;
    }

    // A press on the row's contact opens its editor, which slides in at the
    // right; once it is in place inEditor runs, then the editor is cancelled
    // and leaves the panel.
    void inEditorOfRow(CContactDetailPage* page, int row, const std::function<void(QWidget*)>& inEditor)
    {
        CItemListView* table = page->listView();
        CItemModel* model = page->model();
        COperatorWidget* panel = page->operatorWidget();
        table->scrollTo(model->index(row, 0));
        ASSERT_TRUE(testsupport::waitUntil([&] { return table->visualRect(model->index(row, 0)).isValid(); }));
        const QRect name = table->visualRect(model->index(row, 0));
        bool seen = false;
        testsupport::StepScript script({
            {[] { return true; },
             [&] {
                 QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(name.left() + 150, name.center().y()));
             }},
            {[&] { return panel->count() == 1 && !panel->isSliding() && panel->width() == COperatorWidget::FullWidth; },
             [&] {
                 QWidget* editor = panel->widget(0);
                 seen = true;
                 inEditor(editor);
                 dynamic_cast<CFakeDlg*>(editor)->cancel();
             }},
        });
        ASSERT_TRUE(testsupport::waitUntil([&] { return script.done() && panel->count() == 0; }));
        EXPECT_TRUE(seen);
        EXPECT_FALSE(panel->isVisible());
    }

    QImage snapshot(const QString& name) const
    {
        QCoreApplication::processEvents();
        const QImage picture = program.picture();
        program.save(picture, name);
        return picture;
    }

    ShownProgram program;
};

TEST_P(DetailPagesLook, AlbumsOnThePhotoPage)
{
    auto* page = openPage<CAlbumDetailPage>(DT_Album);
    ASSERT_NE(page, nullptr);
    CItemModel* model = page->model();
    ASSERT_GE(model->rowCount(), 2);
    CIconView* grid = page->iconView();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (grid->isIndexVisible(index) && !grid->visualRect(index).isValid())
                return false;
        }
        return true;
    }));
    QTest::qWait(500); // album covers
    grid->viewport()->update();
    snapshot(QStringLiteral("album-page"));

    // Every album tile lies within the grid, next to each other on a row.
    const QRect first = grid->visualRect(model->index(0, 0));
    const QRect second = grid->visualRect(model->index(1, 0));
    EXPECT_TRUE(grid->viewport()->rect().contains(first));
    EXPECT_EQ(second.top(), first.top());
    EXPECT_GT(second.left(), first.right() - 1);
    EXPECT_TRUE(page->selectAllBox()->isVisible());
    EXPECT_EQ(page->listView(), nullptr);
}

// The album page's "+" names a new album in place; the name of an album the
// device has (in another case, with blanks around it) is refused with the
// reason, as the playlist dialog refuses one, and no album is made. A new
// name then makes its album.
TEST_P(DetailPagesLook, ANewAlbumOfATakenNameIsRefused)
{
    program.addDemoDevice();
    CCategoryPage* categories = program.openOnGrid();
    ASSERT_NE(categories, nullptr);
    CCategoryDetailPage* detail = categories->detailPage();
    emit categories->grid()->sigShowType(DT_Album);
    const auto albums = [detail] { return detail->currentPage() ? detail->currentPage()->model() : nullptr; };
    ASSERT_TRUE(testsupport::waitUntil([&] { return !detail->isBusy() && albums() && albums()->rowCount() > 0; }));
    const int before = albums()->rowCount();
    const CKvID category = categories->getID() + CKvID(DT_Album);
    const auto stored = [&category] {
        std::list<CKvID> ids;
        EXPECT_EQ(gateway::children(category, &ids), 0u);
        return ids;
    };
    ASSERT_EQ(static_cast<int>(stored().size()), before);
    std::list<CKvVarValue> values;
    ASSERT_EQ(gateway::attributes(category + stored().front(), {AttrKey::A_NAME}, &values), 0u);
    ASSERT_TRUE(values.size() == 1 && values.front().wstr());
    const QString taken = QString::fromWCharArray(values.front().wstr());
    const auto name = [&](const QString& typed) {
        CDetailPage* page = detail->currentPage();
        QTest::mouseClick(page->toolBar()->button(TBO_ADD), Qt::LeftButton);
        QLineEdit* editor = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            editor = page->findChild<QLineEdit*>();
            return editor && editor->isVisible();
        }));
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
    };

    testsupport::PopupAnswerer answerer;
    answerer.answerNext(testsupport::PopupAnswer::run([this](QWidget* tip) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tip));
        snapshot(QStringLiteral("album-name-taken"));
        testsupport::PopupAnswer::press(QStringLiteral("OkButton")).apply(tip);
    }));
    name(QLatin1Char(' ') + taken.toUpper() + QLatin1Char(' '));
    ASSERT_TRUE(testsupport::waitUntil([&] { return answerer.count() == 1 && !detail->isBusy(); }));
    EXPECT_EQ(answerer.seen()[0].text,
              QObject::tr("An album named \"%1\" already exists. Please choose another name.").arg(taken.toUpper()));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !detail->isBusy() && albums() && albums()->rowCount() == before; }))
        << "the tile of the new name is dropped";
    EXPECT_EQ(static_cast<int>(stored().size()), before) << "no album is made";

    name(QStringLiteral("Road Trip"));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return static_cast<int>(stored().size()) == before + 1 && !detail->isBusy() && albums()
               && albums()->rowCount() == before + 1;
    })) << "a new name makes its album";
    EXPECT_EQ(answerer.count(), 1) << "a new name is not refused";
}

TEST_P(DetailPagesLook, ContactsWithTheLetterIndex)
{
    auto* page = openPage<CContactDetailPage>(DT_Contact);
    ASSERT_NE(page, nullptr);
    CIndexSelector* index = page->indexSelector();
    ASSERT_NE(index, nullptr);
    CItemModel* model = page->model();
    QChar lastLetter;
    int enabled = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        enabled += index->button(QLatin1Char(c))->isEnabled();
    ASSERT_GE(enabled, 3);
    for (char c = 'Z'; c >= 'A' && lastLetter.isNull(); --c) {
        if (index->button(QLatin1Char(c))->isEnabled())
            lastLetter = QLatin1Char(c);
    }
    QTest::mouseClick(index->button(lastLetter), Qt::LeftButton);
    QCoreApplication::processEvents();
    snapshot(QStringLiteral("contact-page"));

    // The index is whole on screen, beside the table, with the chosen letter
    // marked.
    EXPECT_TRUE(index->button(lastLetter)->isSelected());
    EXPECT_TRUE(index->button(CIndexSelector::OtherLetter)->isVisible());
    const QRect indexPlace = program.placeOf(index);
    const QRect tablePlace = program.placeOf(page->listView());
    EXPECT_LE(indexPlace.right(), tablePlace.left());
    EXPECT_TRUE(indexPlace.contains(program.placeOf(index->button(CIndexSelector::OtherLetter))));
    // Letters follow each other without covering one another.
    int previousTop = -1;
    for (char c : QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ#")) {
        const QRect place = program.placeOf(index->button(QLatin1Char(c)));
        EXPECT_GE(place.top() - previousTop, CIndexSelector::MinButtonHeight) << c;
        previousTop = place.top();
    }
    EXPECT_EQ(page->toolBar()->categoryButton()->text(),
              categoryTypeInfoOfType(DT_Contact).displayName + QStringLiteral("(%1)").arg(model->checkableCount()));
}

TEST_P(DetailPagesLook, AContactOpensInTheOperationPanel)
{
    auto* page = openPage<CContactDetailPage>(DT_Contact);
    ASSERT_NE(page, nullptr);
    inEditorOfRow(page, 1, [&](QWidget* editor) {
        snapshot(QStringLiteral("contact-editor"));
        const QRect pagePlace = program.placeOf(page);
        EXPECT_TRUE(pagePlace.contains(program.placeOf(editor)));
        EXPECT_GE(program.placeOf(editor).left(), program.placeOf(page->listView()).right());
    });
}

// In a main window of 1024 x 700 the editor of the contact with the longest
// e-mail address, opened by a click on its row and given rows enough to
// scroll, lies inside the window: its fields within the panel (the list of
// numbers and addresses scrolls up and down, never sideways) and every
// number and address whole.
TEST_P(DetailPagesLook, AContactEditorFitsASmallWindow)
{
    auto* page = openPage<CContactDetailPage>(DT_Contact);
    ASSERT_NE(page, nullptr);
    program.window().resize(1024, 700);
    CItemModel* model = page->model();
    int row = -1;
    std::size_t longest = 0;
    for (int i = 0; i < model->rowCount(); ++i) {
        const CKvID id = model->index(i, 0).data(ItemIdRole).value<CKvID>();
        for (const Info& mail : CContactOperation(id).getEmailAddressList()) {
            if (mail.value.size() > longest) {
                row = i;
                longest = mail.value.size();
            }
        }
    }
    ASSERT_GE(row, 0);
    inEditorOfRow(page, row, [&](QWidget* shownEditor) {
        auto* editor = qobject_cast<ContactDetailDialog*>(shownEditor);
        ASSERT_NE(editor, nullptr);
        // Rows enough for the list to scroll in this window.
        for (int i = 0; i < 3; ++i) {
            editor->addPhoneNumber();
            editor->phoneRows()->rows().back()->valueEditor()->setText(QStringLiteral("+49 30 555 019%1").arg(i));
            editor->addEmailAddress();
            editor->emailRows()->rows().back()->valueEditor()->setText(QStringLiteral("zelda%1@example.org").arg(i));
        }
        auto* scroll = editor->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        ASSERT_TRUE(testsupport::waitUntil([&] { return scroll->verticalScrollBar()->isVisible(); }));
        snapshot(QStringLiteral("contact-editor-1024x700"));
        const QRect window = program.placeOf(&program.window());
        const QRect shown = program.placeOf(editor);
        EXPECT_TRUE(window.contains(shown));
        const QRect viewport = program.placeOf(scroll->viewport());
        int fields = 0;
        for (QWidget* field : editor->findChildren<QWidget*>()) {
            if (!field->isVisible()
                || !(qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field)
                     || qobject_cast<QTextEdit*>(field) || qobject_cast<QAbstractButton*>(field)))
                continue;
            ++fields;
            const QRect place = program.placeOf(field);
            const std::string what = field->metaObject()->className();
            if (scroll->viewport()->isAncestorOf(field)) {
                EXPECT_GE(place.left(), viewport.left()) << what;
                EXPECT_LE(place.right(), viewport.right()) << what << " cut at the panel's side";
            } else {
                EXPECT_TRUE(shown.contains(place)) << what;
            }
        }
        EXPECT_GT(fields, 20);
        // Every name, number and address whole in its field.
        for (const QLineEdit* name : {editor->firstNameEditor(), editor->lastNameEditor(), editor->companyEditor()})
            EXPECT_TRUE(looktest::textFits(name)) << name->text().toStdString() << " is cut";
        for (const InfoWidgetLayout* rows : {editor->phoneRows(), editor->emailRows()}) {
            for (InfoWidget* row : rows->rows())
                EXPECT_TRUE(looktest::textFits(row->valueEditor()))
                    << row->valueEditor()->text().toStdString() << " is cut";
        }
    });
}

// In a main window of its smallest size, 1000 x 700, the contact editor
// keeps its white at the right as at the left: the name fields, the rows of
// numbers and addresses and the Note box end on one line, that far inside
// the editor and the window, without a scroll bar and beside one.
TEST_P(DetailPagesLook, AContactEditorKeepsItsSideMarginsInTheSmallestWindow)
{
    auto* page = openPage<CContactDetailPage>(DT_Contact);
    ASSERT_NE(page, nullptr);
    program.window().resize(1000, 700);
    QCoreApplication::processEvents();
    ASSERT_EQ(program.window().size(), QSize(1000, 700));
    inEditorOfRow(page, 1, [&](QWidget* shownEditor) {
        auto* editor = qobject_cast<ContactDetailDialog*>(shownEditor);
        ASSERT_NE(editor, nullptr);
        auto* scroll = editor->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        const auto expectMargins = [&](const QString& picture) {
            QCoreApplication::processEvents();
            snapshot(picture);
            const QRect shown = program.placeOf(editor);
            const QRect window = program.placeOf(&program.window());
            const int left = program.placeOf(editor->firstNameEditor()).left() - shown.left();
            const QRect note = program.placeOf(editor->noteEditor());
            EXPECT_GE(shown.right() - note.right(), 20) << "the Note box reaches the editor's side";
            EXPECT_GE(window.right() - note.right(), 20) << "the Note box reaches the window's side";
            EXPECT_GT(left, 20);
            // One right edge: the name fields, each row's remove button, the Note box and Cancel.
            QList<QWidget*> ends{editor->firstNameEditor(), editor->lastNameEditor(), editor->companyEditor(),
                                 editor->cancelButton()};
            for (const InfoWidgetLayout* rows : {editor->phoneRows(), editor->emailRows()})
                for (InfoWidget* row : rows->rows())
                    ends << row->removeButton();
            for (QWidget* end : ends)
                EXPECT_EQ(program.placeOf(end).right(), note.right()) << end->metaObject()->className();
        };
        expectMargins(QStringLiteral("contact-editor-1000x700"));
        ASSERT_FALSE(scroll->verticalScrollBar()->isVisible()) << "rows for the list without a scroll bar";
        for (int i = 0; i < 4; ++i) {
            editor->addPhoneNumber();
            editor->addEmailAddress();
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return scroll->verticalScrollBar()->isVisible(); }));
        expectMargins(QStringLiteral("contact-editor-1000x700-scrolling"));
    });
}

TEST_P(DetailPagesLook, TheICloudTipOfTheNotes)
{
    // The demo device with iCloud keeping its notes.
    auto* page = openPage<CNoteDetailPage>(DT_Note, [](const std::filesystem::path& device) {
        ASSERT_TRUE(looktest::changeFacts(device, "\nNotes=0", "\nNotes=1"));
    });
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pageTab()->currentIndex(), CiCloudSwitchDetailPage::SyncTipPage);
    auto* tip = page->pageTab()->currentWidget()->findChild<CSyncButton*>();
    ASSERT_NE(tip, nullptr);
    QTest::qWait(100);
    snapshot(QStringLiteral("icloud-tip"));

    // The banner's Refresh shows its whole text; every step picture is on screen.
    EXPECT_TRUE(looktest::textFits(tip));
    const QRect pagePlace = program.placeOf(page);
    const QList<QLabel*> labels = page->pageTab()->currentWidget()->findChildren<QLabel*>();
    int pictures = 0;
    for (const QLabel* label : labels) {
        if (label->pixmap(Qt::ReturnByValue).width() < 60)
            continue;
        ++pictures;
        EXPECT_TRUE(pagePlace.contains(program.placeOf(label))) << label->pixmap(Qt::ReturnByValue).width();
    }
    EXPECT_EQ(pictures, 4);
}

INSTANTIATE_TEST_SUITE_P(Languages, DetailPagesLook, ::testing::Values(0, 2),
                         [](const auto& info) { return languageCode(info.param).toStdString(); });

} // namespace
