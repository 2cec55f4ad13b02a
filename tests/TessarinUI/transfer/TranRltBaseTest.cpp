// The result of a finished transfer as the result pages read it: fetched
// once per operation id, counted, written as the failed-file report,
// compared with a golden file (CR LF line ends), and listed in a dialog of
// the program. A real export with unreadable files on the device gives the
// failures.

#include "TransferEnv.h"

#include "transfer/TranRltBase.h"

#include "transfer/FailedFilesDialog.h"

#include "core/controller/DataCategory.h"
#include "core/settings/ConfigFile.h"

#include "DataType.h"

#include "support/PopupAnswerer.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>

namespace {

using namespace transfertest;

// Why a message or voice mail of an export is not taken.
const QString kFromABackup = QStringLiteral("read from a device backup; cannot be imported");

int resultFetches(const TransferEnv& env)
{
    return static_cast<int>(env.calls("DevBridge_GetResult").size());
}

// An export of two photos and two songs of which one song and two photos cannot be read.
class TransferResult : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::FixtureDevice& device = env.addDevice(1, "Anna");
        const int32_t beach = device.addMedia(DT_Photo, "beach.jpg", "beach");
        const int32_t harbour = device.addMedia(DT_Photo, "harbour.jpg", "harbour");
        const int32_t one = device.addMedia(DT_MusicAllSong, "one.mp3", "one");
        device.addMedia(DT_MusicAllSong, "two.mp3", "two");
        device.addMedia(DT_Photo, "fine.jpg", "fine");
        device.set("Faults", "UnreadableItems",
                   "17/" + std::to_string(beach) + ", 17/" + std::to_string(harbour) + ", 0/" + std::to_string(one));
        env.start();
        const fs::path pc = testsupport::makeTempDir("pc");
        CopyWindow window;
        window.run(std::make_unique<CDoCopyExec>(true, false),
                   side(TRANS_DEVICE2PC, {idOf({1, DT_Photo}), idOf({1, DT_MusicAllSong})}),
                   side(TRANS_DEVICE2PC, {}, {QString::fromStdString(pc.string())}));
        op = CKvID(window.lastId);
        devbridgetest::clearCalls();
    }

    static QString readReport()
    {
        return QString::fromUtf8(testsupport::readFileBytes(CTranRltBase::reportPath().toStdString()).c_str());
    }

    // "Detail" followed as a link; the rows of the dialog it shows ("type|name"),
    // which is then closed with OK.
    QStringList followDetail(CTranRltBase& result)
    {
        QStringList rows;
        popups.answerNext(testsupport::PopupAnswer::run([&rows](QWidget* popup) {
            if (auto* dialog = qobject_cast<CFailedFilesDialog*>(popup)) {
                for (int i = 0; i < dialog->fileList()->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* row = dialog->fileList()->topLevelItem(i);
                    rows << row->text(0) + QLatin1Char('|') + row->text(1);
                }
            }
            testsupport::PopupAnswer::press(QStringLiteral("OkButton")).apply(popup);
        }));
        const int shown = popups.count();
        result.onLinkActivated(QStringLiteral("Detail"), &parent);
        EXPECT_EQ(popups.count(), shown + 1) << "one dialog";
        return rows;
    }

    TransferEnv env;
    CKvID op;
    OpenedUrls opened;
    QWidget parent;
    testsupport::PopupAnswerer popups;
};

TEST_F(TransferResult, FetchedOnceWhenFirstAskedAndAgainForANewId)
{
    CTranRltBase result(op);
    EXPECT_EQ(resultFetches(env), 0) << "nothing asked, nothing fetched";
    EXPECT_TRUE(result.hasResults());
    EXPECT_TRUE(result.hasFailed());
    EXPECT_EQ(result.totalCount(), 2);
    EXPECT_EQ(result.failedCount(), 3);
    EXPECT_EQ(result.typeCounts(), (QMap<int, int>{{DT_MusicAllSong, 1}, {DT_Photo, 1}}));
    EXPECT_EQ(resultFetches(env), 1);

    result.setOperationId(op);
    EXPECT_EQ(result.totalCount(), 2);
    EXPECT_EQ(resultFetches(env), 1) << "the same id keeps the fetched result";

    result.setOperationId(CKvID(99999));
    EXPECT_EQ(resultFetches(env), 1);
    EXPECT_FALSE(result.hasResults()) << "an id without a result";
    EXPECT_FALSE(result.hasFailed());
    EXPECT_EQ(result.totalCount(), 0);
    EXPECT_EQ(resultFetches(env), 2);
}

TEST_F(TransferResult, DetailWritesTheReportAsTheGoldenFileAndListsTheFilesInTheProgram)
{
    CTranRltBase result(op);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QStringList listed = followDetail(result);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Music|one.mp3"), QStringLiteral("Photo|beach.jpg"),
                                   QStringLiteral("Photo|harbour.jpg")}));

    QString report = readReport();
    // The time of each line, then the golden file's placeholder in its place.
    static const QRegularExpression time(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)"),
                                         QRegularExpression::MultilineOption);
    int lines = 0;
    for (auto it = time.globalMatch(report); it.hasNext(); ++lines) {
        const QDateTime at = QDateTime::fromString(it.next().captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_TRUE(at >= before && at <= after) << at.toString().toStdString();
    }
    EXPECT_EQ(lines, 3);
    report.replace(time, QStringLiteral("YYYY-MM-DD hh:mm:ss"));
    const std::string golden = testsupport::readFileBytes(fs::path(TESSARIN_TRANSFER_GOLDEN_DIR)
                                                          / "TessarinTransErr.txt");
    EXPECT_EQ(report.toStdString(), golden);
    EXPECT_TRUE(opened.urls.isEmpty()) << "a desktop may have nothing that opens it";
    EXPECT_EQ(CTranRltBase::reportPath(), dataDir() + QStringLiteral("/TessarinTransErr.txt"));

    // Clicked again: written again (a report without failures keeps its two first lines).
    result.setOperationId(CKvID(99999));
    EXPECT_EQ(followDetail(result), QStringList());
    EXPECT_EQ(readReport(), QString::fromStdString(golden.substr(0, golden.find("YYYY"))));
}

// Files the library named without a type, and PC files nothing took, are
// typed by the export folder they lie in when it is a backup category's
// (voice mail, messages, which cannot go back); in another category's folder
// a file without a type is of no known type: it has no type, and says so as
// its reason.
TEST_F(TransferResult, FilesWithoutATypeAreTypedByTheirExportFolder)
{
    CTranRltBase result(op, {QStringLiteral("/pc/Export/Messages/Anna 3.txt"), QStringLiteral("/pc/Export/readme.txt"),
                             QStringLiteral("/pc/Export/Music/Tone 12"),
                             QStringLiteral("/pc/Export/Voicemail/Call 1.m4a")});
    const QVector<FailedFile> files = result.failedFiles();
    QStringList rows;
    for (const FailedFile& file : files)
        rows << file.typeName + QLatin1Char('|') + file.name + QLatin1Char('|') + file.reason;
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Message|/pc/Export/Messages/Anna 3.txt|") + kFromABackup,
                                 QStringLiteral("|/pc/Export/readme.txt|not taken: unknown type"),
                                 QStringLiteral("|/pc/Export/Music/Tone 12|not taken: unknown type"),
                                 QStringLiteral("Voice Mail|/pc/Export/Voicemail/Call 1.m4a|") + kFromABackup,
                                 QStringLiteral("Music|one.mp3|"), QStringLiteral("Photo|beach.jpg|"),
                                 QStringLiteral("Photo|harbour.jpg|")}));
}

// A result that stored nothing names its first failed files in its tip;
// the messages and voice mails of an export are named with why nothing
// takes them, and in Details their names keep their room beside the reason.
TEST_F(TransferResult, MessagesAndVoiceMailsOfAnExportSayWhyAndKeepTheirNamesWhole)
{
    const QStringList names{QStringLiteral("Anna and Ben 2019-05-04.txt"), QStringLiteral("Call from Anna 1.m4a")};
    CTranRltBase result(CKvID(99999), {QStringLiteral("/pc/Export/Messages/") + names[0],
                                       QStringLiteral("/pc/Export/Voicemail/") + names[1]});
    ASSERT_TRUE(result.nothingStored());
    bool linksShown = false;
    const QString tip = result.failTip(&linksShown);
    for (const QString& name : names)
        EXPECT_TRUE(tip.contains(name + QStringLiteral(" (") + kFromABackup + QLatin1Char(')'))) << tip.toStdString();

    CFailedFilesDialog dialog(result.failedFiles(), CTranRltBase::reportPath(), &parent);
    dialog.show();
    QApplication::processEvents();
    const QTreeWidget* list = dialog.fileList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        EXPECT_EQ(row->text(1), names[i]);
        EXPECT_EQ(row->text(2), kFromABackup) << names[i].toStdString();
        EXPECT_GE(list->header()->sectionSize(1), list->fontMetrics().horizontalAdvance(names[i]))
            << "the name column shrank to " << list->header()->sectionSize(1);
    }
    EXPECT_FALSE(list->isColumnHidden(2));
}

TEST_F(TransferResult, LinksAreMatchedExactly)
{
    CTranRltBase result(op);
    CConfigFile::setValue(QStringLiteral("solution_kb_url"), QStringLiteral("https://help.example.org/transfer"));
    for (const char* href : {"detail", "DETAIL", "solution", "Details", ""})
        result.onLinkActivated(QLatin1String(href), &parent);
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(CTranRltBase::reportPath()));
    EXPECT_EQ(popups.count(), 0);

    result.onLinkActivated(QStringLiteral("Solution"), &parent);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://help.example.org/transfer"))});
    CConfigFile::setValue(QStringLiteral("solution_kb_url"), QString());
    result.onLinkActivated(QStringLiteral("Solution"), &parent);
    EXPECT_EQ(opened.urls.size(), 1) << "no configured page opens nothing";
}

TEST_F(TransferResult, AReportThatCannotBeWrittenStillListsTheFiles)
{
    ASSERT_TRUE(QDir().mkpath(CTranRltBase::reportPath())); // a folder where the report goes
    CTranRltBase result(op);
    EXPECT_FALSE(result.writeFailedReport());
    EXPECT_EQ(followDetail(result).size(), 3);
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST(TransferFailTip, CarriesTheTwoLinksInItsFixedForm)
{
    bool linksShown = false;
    CTranRltBase result;
    EXPECT_EQ(result.failTip(&linksShown),
              QStringLiteral(
                  " Some files fail to transfer. <a  style=\"color: rgb(57, 155, 255)\" href=\"Detail\">Details</a>"
                  " <a  style=\"color: rgb(57, 155, 255)\" href=\"Solution\">Solution</a>"));
    EXPECT_TRUE(linksShown);
}

// The result of an import of PC files onto a folder device, as the copy
// engine runs it.
class ReportOfAnImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.addDevice(1, "Anna");
        env.start();
    }

    // The operation of an import of these files (name and bytes) into
    // target; handed: the paths given to it.
    CKvID import(const std::map<std::string, std::string>& files, const CKvID& target)
    {
        handed.clear();
        for (const auto& [name, bytes] : files) {
            testsupport::writeFileBytes(pc / name, bytes);
            handed.push_back(qpath(pc / name));
        }
        CopyWindow window;
        window.run(std::make_unique<CDoCopyExec>(true, false), side(TRANS_PC2DEVICE, {}, handed),
                   side(TRANS_PC2DEVICE, {target}));
        return CKvID(window.lastId);
    }

    std::list<QString> handed;

    TransferEnv env;
    const fs::path pc = testsupport::makeTempDir("pc");
};

// What an import could not take is named under its own type: a file that
// no category takes (refused by the library, or left out by the program
// before the copy) with no type and "not taken" as its reason, an empty
// song as a song that "cannot be converted".
TEST_F(ReportOfAnImport, FilesNothingTakesAreNamedAsNotTakenNeverAsSongs)
{
    const CKvID op = import({{"notes.xyz", "text"}, {"tune.mp3", ""}}, idOf({1}));
    const OpenedUrls opened;
    CTranRltBase result(op, {QStringLiteral("README")});
    result.setPcSources(handed);
    ASSERT_TRUE(result.writeFailedReport());

    QStringList rows;
    for (const QString& line :
         QString::fromUtf8(testsupport::readFileBytes(CTranRltBase::reportPath().toStdString()).c_str())
             .split(QStringLiteral("\r\n"))
             .mid(2, 3))
        rows << line.mid(26); // the time cell left out
    EXPECT_EQ(
        rows,
        (QStringList{CTranRltBase::formatRow(
                         {QString(), qpath(pc / "notes.xyz") + QStringLiteral(" (not taken: unknown type)")}, {26, -1}),
                     CTranRltBase::formatRow({QString(), QStringLiteral("README (not taken: unknown type)")}, {26, -1}),
                     CTranRltBase::formatRow({fileTypeInfoByType(DT_MusicAllSong).displayName,
                                              qpath(pc / "tune.mp3") + QStringLiteral(" (cannot be converted)")},
                                             {26, -1})}));
}

// Each file an import left out, or the library refused for a reason its
// kind tells, is named with that reason: in the Details dialog beside its
// type and its file name (its path in the name's tooltip), and in the
// report after its path, whichever side named it (the library by its name,
// the program by its path).
TEST_F(ReportOfAnImport, LeftOutAndUnconvertibleFilesAreNamedWithTheirReason)
{
    CTranRltBase result(import({{"Tune.mid", "MThd"}}, idOf({1, DT_MusicAllSong})), {QStringLiteral("/pc/readme.xyz")});
    result.setPcSources(handed);
    const QString tune = qpath(pc / "Tune.mid");
    result.addLeftOut({{QStringLiteral("/pc/cover.jpg"), DT_Photo, LeftOutReason::NotThisCategory},
                       {QStringLiteral("/pc/Old.wma"), DT_MusicAllSong, LeftOutReason::ConversionSkipped},
                       {QStringLiteral("/pc/clip.avi"), DT_Movies, LeftOutReason::ConversionsOff}});

    const QString music = fileTypeInfoByType(DT_MusicAllSong).displayName;
    const QString setting = QStringLiteral("left out by the setting \"Do not import videos which need to transcode.\"");
    QStringList rows;
    for (const FailedFile& file : result.failedFiles())
        rows << file.typeName + QLatin1Char('|') + file.name + QLatin1Char('|') + file.reason;
    EXPECT_EQ(rows, (QStringList{QStringLiteral("|/pc/readme.xyz|not taken: unknown type"),
                                 music + QLatin1Char('|') + tune + QStringLiteral("|cannot be converted"),
                                 music + QStringLiteral("|/pc/Old.wma|skipped, as it needs transcoding"),
                                 QStringLiteral("Movie|/pc/clip.avi|") + setting,
                                 QStringLiteral("Photo|/pc/cover.jpg|not a type this category takes")}));
    EXPECT_EQ(result.failedCount(), 5);

    CFailedFilesDialog dialog(result.failedFiles(), CTranRltBase::reportPath(), nullptr);
    QStringList shown;
    QStringList tips;
    for (int i = 0; i < dialog.fileList()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = dialog.fileList()->topLevelItem(i);
        shown << row->text(0) + QLatin1Char('|') + row->text(1) + QLatin1Char('|') + row->text(2);
        tips << row->toolTip(1);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("|readme.xyz|not taken: unknown type"),
                                  music + QStringLiteral("|Tune.mid|cannot be converted"),
                                  music + QStringLiteral("|Old.wma|skipped, as it needs transcoding"),
                                  QStringLiteral("Movie|clip.avi|") + setting,
                                  QStringLiteral("Photo|cover.jpg|not a type this category takes")}));
    EXPECT_EQ(tips, (QStringList{QStringLiteral("/pc/readme.xyz"), tune, QStringLiteral("/pc/Old.wma"),
                                 QStringLiteral("/pc/clip.avi"), QStringLiteral("/pc/cover.jpg")}));
    EXPECT_FALSE(dialog.fileList()->isColumnHidden(2));
    EXPECT_EQ(dialog.fileList()->headerItem()->text(2), QStringLiteral("Reason"));

    ASSERT_TRUE(result.writeFailedReport());
    const std::string report = testsupport::readFileBytes(CTranRltBase::reportPath().toStdString());
    // Every PC file by its path, whichever side named it.
    EXPECT_NE(report.find(tune.toStdString() + " (cannot be converted)\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("/pc/Old.wma (skipped, as it needs transcoding)\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("/pc/readme.xyz (not taken: unknown type)\r\n"), std::string::npos) << report;
}

TEST(TransferReportRows, CellsArePaddedToTheirWidthAndNeverCut)
{
    struct Case
    {
        QStringList cells;
        QVector<int> widths;
        const char* row;
    };
    const Case cases[] = {
        {{QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral("rest")}, {4, 3, -1}, "ab  c  rest"},
        {{QStringLiteral("Music Video Long Type Name!"), QStringLiteral("f.mp4")},
         {26, -1},
         "Music Video Long Type Name!f.mp4"},
        {{QStringLiteral("exactly26charactersxxxxxxx"), QStringLiteral("x")}, {26, -1}, "exactly26charactersxxxxxxxx"},
        {{QStringLiteral("\u00e9t\u00e9"), QStringLiteral("x")}, {5, -1}, "\u00e9t\u00e9  x"},
        {{}, {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTranRltBase::formatRow(c.cells, c.widths), QString::fromUtf8(c.row));
}

} // namespace
