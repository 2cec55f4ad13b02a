// What a category's import dialog offers, the category takes: for every
// category whose page imports files and every extension its dialog offers, a
// real file of that kind goes through the import window into a folder device
// and is listed in the category as it is, converted first (songs the device
// cannot play to MP3, videos to MP4), or refused by name, never counted as
// done.

#include "TransferEnv.h"
#include "WindowHost.h"

#include "transfer/ImportWindow.h"

#include "content/views/ToolBarOp.h"
#include "core/controller/CategoryTraits.h"
#include "core/tasks/CoreMetaTypes.h"

#include "DataTypeTable.h"
#include "WideText.h"

#include "support/MediaFiles.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using namespace transfertest;
using testsupport::PopupAnswer;

enum class Outcome
{
    Taken,
    Converted,
    Refused
};

// What becomes of a file of each extension a dialog offers.
const std::map<std::string, Outcome>& outcomes()
{
    static const std::map<std::string, Outcome> table = {
        {"mp3", Outcome::Taken},
        {"m4a", Outcome::Taken},
        {"m4b", Outcome::Taken},
        {"m4p", Outcome::Taken},
        {"m4r", Outcome::Taken},
        {"aac", Outcome::Taken},
        {"wav", Outcome::Taken},
        {"aif", Outcome::Taken},
        {"aiff", Outcome::Taken},
        {"flac", Outcome::Taken},
        {"ogg", Outcome::Taken},
        {"oga", Outcome::Taken},
        {"opus", Outcome::Taken},
        {"wma", Outcome::Converted},
        {"mid", Outcome::Refused},
        // No encoder here writes Monkey's Audio: the file that stands for
        // one is none, and is refused by name as a song that cannot be read.
        {"ape", Outcome::Refused},
        {"mp4", Outcome::Taken},
        {"m4v", Outcome::Taken},
        {"mov", Outcome::Taken},
        {"wmv", Outcome::Converted},
        {"rm", Outcome::Converted},
        {"mkv", Outcome::Converted},
        {"avi", Outcome::Converted},
        {"flv", Outcome::Converted},
        {"rmvb", Outcome::Converted},
        {"webm", Outcome::Converted},
        {"mpg", Outcome::Converted},
        {"mpeg", Outcome::Converted},
        {"3gp", Outcome::Converted},
        {"jpg", Outcome::Taken},
        {"jpeg", Outcome::Taken},
        {"bmp", Outcome::Taken},
        {"tif", Outcome::Taken},
        {"tiff", Outcome::Taken},
        {"png", Outcome::Taken},
        {"gif", Outcome::Taken},
        {"heic", Outcome::Taken},
        {"webp", Outcome::Taken},
        {"pdf", Outcome::Taken},
        {"epub", Outcome::Taken},
        {"ibooks", Outcome::Taken},
        {"ipa", Outcome::Taken},
    };
    return table;
}

// The categories whose pages import PC files (records come from the
// program's own pages and have tests of their own).
std::vector<int> importingTypes()
{
    std::vector<int> types;
    for (int type : importableTypes()) {
        const CategoryTraits* row = categoryTraits(type);
        if ((row->toolBarMask & TBO_PC_TO_DEVICE) && kvcore::dataTypeFacts(type)->kind != kvcore::ItemKind::Records)
            types.push_back(type);
    }
    return types;
}

std::vector<std::string> offeredExtensions(int type)
{
    std::vector<std::string> extensions;
    for (const QString& pattern : QString::fromLatin1(categoryTraits(type)->importFilter).split(QLatin1Char(';')))
        extensions.push_back(pattern.mid(2).toStdString());
    return extensions;
}

class ImportFilters : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        registerCoreMetaTypes();
        popups.passOver([](QWidget* window) { return qobject_cast<CTransforWizard*>(window) != nullptr; });
        env.addDevice(1, "Anna");
        pc = testsupport::makeTempDir("pc");
    }

    TransferEnv env;
    ScriptedFileDialogs dialogs;
    testsupport::PopupAnswerer popups{PopupAnswer::press(QStringLiteral("OK"))};
    fs::path pc;
};

TEST_P(ImportFilters, EveryOfferedFileIsTakenConvertedOrRefusedByName)
{
    const int type = GetParam();
    const int stored = kvcore::dataTypeFacts(type)->member;
    QStringList chosen;
    Files taken;
    std::set<std::string> converted;
    std::list<std::wstring> refused;
    bool converts = false;
    for (const std::string& ext : offeredExtensions(type)) {
        SCOPED_TRACE(ext);
        ASSERT_TRUE(outcomes().count(ext)) << "an offered extension without an outcome";
        const std::string name = "file-" + ext + "." + ext;
        const fs::path file = pc / name;
        if (!testsupport::makeFileOfItsKind(file))
            testsupport::writeFileBytes(file, "no " + ext + " encoder here");
        chosen << qpath(file);
        switch (outcomes().at(ext)) {
        case Outcome::Taken:
            taken[name] = {testsupport::readFileBytes(file)};
            break;
        case Outcome::Converted:
            converts = true;
            converted.insert("file-" + ext + (kvcore::fileExtension(ext)->kind == kvcore::FK_Audio ? ".mp3" : ".mp4"));
            break;
        case Outcome::Refused:
            converts = true; // asked about as one to convert, then refused
            refused.push_back(widetext::fromUtf8(name));
            break;
        }
    }
    env.start();
    WindowHost host{1, type};
    host.show();
    dialogs.fileAnswers = {chosen};
    host.whenShown = [&](CTransforWizard& window) {
        if (!converts)
            return;
        ASSERT_TRUE(testsupport::waitUntil([&] { return window.pageKind() == CTransforWizard::TranscodePage; }));
        window.leftButton()->click(); // Transcode
    };
    const WindowRun run = host.importInto(idOf({1, type}));

    // Taken files arrive byte for byte; conversions under their new names.
    Files arrived = env.storedFiles(1, stored);
    std::set<std::string> convertedArrived;
    for (const std::string& name : converted) {
        auto file = arrived.find(name);
        ASSERT_NE(file, arrived.end()) << name << " was not converted";
        EXPECT_FALSE(file->second.bytes.empty()) << name;
        arrived.erase(file);
    }
    EXPECT_EQ(arrived, taken);
    // The library lists all of them in the category.
    EXPECT_EQ(env.itemsOf(1, stored).size(), taken.size() + converted.size());
    // The refused are named, under the category, and none counts as done.
    const OperationResult result = resultOf(run.operationId.toInt());
    std::list<std::wstring> failed;
    for (const auto& [failedType, names] : result.failedPerType)
        failed.insert(failed.end(), names.begin(), names.end());
    failed.sort();
    refused.sort();
    EXPECT_EQ(failed, refused);
    int done = 0;
    for (const auto& [doneType, count] : result.countPerType)
        done += count;
    EXPECT_EQ(done, static_cast<int>(taken.size() + converted.size()));
}

INSTANTIATE_TEST_SUITE_P(Categories, ImportFilters, ::testing::ValuesIn(importingTypes()), [](const auto& info) {
    return QString::fromLatin1(categoryTraits(info.param)->importName).remove(QLatin1Char(' ')).toStdString()
           + std::to_string(info.param);
});

} // namespace
