// A contacts export too large for one page, imported from the Contacts page
// as a person does it in the program (main's start-up, style sheet, the
// demo devices): choosing its first page brings every contact of the export,
// and the page lists them.

#include "ScriptedFileDialogs.h"
#include "ShownProgram.h"

#include "content/models/ItemModel.h"
#include "content/pages/DetailPage.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "device/CategoryDetailPage.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "transfer/TransforWizard.h"
#include "widgets/IconButton.h"

#include "IOSInfoParser/KvContactsParser.h"

#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

using testsupport::PopupAnswer;

namespace {

// More contacts than one page holds: about 28 MB of pages.
constexpr int ExportedContacts = 20000;

// The export of ExportedContacts ordinary contacts (name, company, a note,
// one phone number, one e-mail address) into folder, as the program writes it.
void writeContactsExport(const fs::path& folder)
{
    ContactMaps maps;
    const std::wstring note(60, L'n');
    for (int i = 0; i < ExportedContacts; ++i) {
        Contacts_ContactRecord contact;
        contact.setIdTextFromUid();
        contact.firstName = L"Given" + std::to_wstring(i);
        contact.lastName = L"Family";
        contact.company = L"Company " + std::to_wstring(i % 97);
        contact.note = note;
        insertRecord(maps.contacts, contact);
        Contacts_PhoneNumberRecord phone;
        phone.setIdTextFromUid();
        phone.parents.push_back(contact.idText);
        phone.label = L"home";
        phone.value = L"+49 30 " + std::to_wstring(i);
        insertRecord(maps.phoneNumbers, phone);
        Contacts_EmailAddressRecord mail;
        mail.setIdTextFromUid();
        mail.parents.push_back(contact.idText);
        mail.label = L"work";
        mail.value = L"given" + std::to_wstring(i) + L"@example.com";
        insertRecord(maps.emailAddresses, mail);
    }
    ASSERT_EQ(CKvContactsParser().ExportContacts(folder.wstring(), L"Busy iPhone", maps, nullptr), 0u);
}

TEST(RecordPageImport, ALargeContactsExportComesBackFromItsFirstPage)
{
    looktest::ShownProgram program;
    ASSERT_FALSE(program.openWithDemoDevices().tablet.empty());
    CCategoryPage* categories = program.showGridOf(2);
    ASSERT_NE(categories, nullptr);
    CCategoryDetailPage* detail = categories->detailPage();
    looktest::openFromGrid(categories, CT_Contact, DT_Contact);
    CDetailPage* contacts = detail->currentPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !detail->isBusy() && contacts->model()->rowCount() > 0; }));
    const int before = contacts->model()->checkableCount();

    const fs::path pc = testsupport::makeTempDir("pc");
    writeContactsExport(pc);
    ASSERT_GT(fs::file_size(pc / "contact.html"), 0u);
    ASSERT_TRUE(fs::exists(pc / "contact-2.html")) << "the export continues on a second page";

    testsupport::PopupAnswerer popups(PopupAnswer::press(QStringLiteral("OkButton")));
    popups.passOver([](QWidget* w) { return qobject_cast<CTransforWizard*>(w) != nullptr; });
    ScriptedFileDialogs dialogs;
    dialogs.answers = QStringList{QString::fromStdString((pc / "contact.html").string())};
    QTest::mouseClick(contacts->toolBar()->button(TBO_PC_TO_DEVICE), Qt::LeftButton);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return !detail->findChild<CTransforWizard*>() && !detail->isBusy(); }, 240000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return contacts->model()->checkableCount() == before + ExportedContacts; },
                                       120000))
        << contacts->model()->checkableCount() << " listed, " << before << " before";
}

} // namespace
