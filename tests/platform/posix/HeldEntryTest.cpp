// Held entries, files and folders: the sweep removes the leftovers of their
// exact name form and nothing that merely starts the same way; where the
// file system refuses locks they are made and held without one, and nothing
// else is left; the sweep, which cannot tell them from leftovers there,
// removes none of them.

#include "FreeName.h"
#include "HeldEntry.h"
#include "UniqueFd.h"

#include "support/RefusingFolder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using kvplatform::HeldNameForm;

namespace {

// Of each form, the leftovers (no one holds them) go; a user's entry whose
// name is longer or shorter, carries a tail the form has not (or lacks the
// one it has), or another character among the six, stays untouched.
TEST(HeldEntry, TheSweepRemovesOnlyLeftoversOfTheExactNameForm)
{
    struct Case
    {
        HeldNameForm form;
        std::vector<std::string> leftovers;
        std::vector<std::string> users;
    };
    const Case cases[] = {
        {{HeldNameForm::Kind::Folder, ".ClipFetch-"},
         {".ClipFetch-ABCDEF", ".ClipFetch-0a1B2c"},
         {".ClipFetch-ABCDEFG", ".ClipFetch-ABCDE", ".ClipFetch-ABCDEF-mine", ".ClipFetch-AB.DEF", ".ClipFetch-AB-DEF",
          ".ClipFetch-", "ClipFetch-ABCDEF", "x.ClipFetch-ABCDEF", ".clipfetch-ABCDEF"}},
        {{HeldNameForm::Kind::File, ".convert-", true},
         {".convert-Ab3dE9-song.mp3", ".convert-000000-x"},
         {".convert-Ab3dE9", ".convert-Ab3dE9song.mp3", ".convert-Ab3dE-song.mp3", ".convert-Ab3dE90-song.mp3",
          ".convert-Ab d9x-song.mp3", "x.convert-Ab3dE9-song.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form.prefix));
        const fs::path dir = testsupport::makeTempDir("sweep");
        const bool folders = c.form.kind == HeldNameForm::Kind::Folder;
        const auto make = [&](const std::string& name, const char* bytes) {
            if (folders)
                fs::create_directory(dir / name);
            testsupport::writeFileBytes(folders ? dir / name / "inside" : dir / name, bytes);
        };
        for (const std::string& name : c.leftovers)
            make(name, "left");
        for (const std::string& name : c.users)
            make(name, "the user's");
        const kvplatform::UniqueFd parent(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(parent.valid());

        std::vector<std::string> removed = kvplatform::removeLeftovers(parent.get(), c.form);
        std::sort(removed.begin(), removed.end());
        std::vector<std::string> leftovers = c.leftovers;
        std::sort(leftovers.begin(), leftovers.end());
        EXPECT_EQ(removed, leftovers);
        std::vector<std::string> users = c.users;
        std::sort(users.begin(), users.end());
        std::vector<std::string> remaining = testsupport::entryNames(dir);
        std::sort(remaining.begin(), remaining.end());
        EXPECT_EQ(remaining, users);
        for (const std::string& name : c.users)
            EXPECT_EQ(testsupport::readFileBytes(folders ? dir / name / "inside" : dir / name), "the user's") << name;
    }
}

// A tailed name keeps its mark and as much of the tail as the folder's
// longest name leaves, cut at whole characters, its extension kept: also a
// song named in about 80 CJK characters, 3 bytes each.
TEST(HeldEntry, ATailTooLongForTheFolderIsCutToFitBesideTheMark)
{
    const HeldNameForm form{HeldNameForm::Kind::File, ".convert-", true};
    std::string cjk;
    for (int i = 0; i < 84; ++i)
        cjk += "\u66f2";
    for (const std::string& tail : {std::string("song.mp3"), cjk + ".wma", std::string(300, 'a') + ".wma"}) {
        SCOPED_TRACE(tail.size());
        const fs::path dir = testsupport::makeTempDir("tailed");
        const kvplatform::UniqueFd parent(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(parent.valid());
        kvplatform::HeldEntry entry;
        ASSERT_TRUE(entry.create(parent.get(), form, tail)) << std::strerror(errno);
        const std::string& name = entry.name();
        EXPECT_TRUE(form.matches(name)) << name;
        EXPECT_LE(name.size(), kvplatform::NameMaxBytes);
        const std::string kept = name.substr(form.prefix.size() + 7);
        EXPECT_EQ(fs::path(kept).extension(), fs::path(tail).extension()) << name;
        if (tail.size() + form.prefix.size() + 7 <= kvplatform::NameMaxBytes) {
            EXPECT_EQ(kept, tail);
        } else {
            EXPECT_GT(name.size(), kvplatform::NameMaxBytes - 3) << "no more cut than the bound asks";
            const std::string stem = fs::path(kept).stem().string();
            EXPECT_EQ(tail.substr(0, stem.size()), stem) << "the tail's start is kept";
            EXPECT_NE(static_cast<unsigned char>(tail[stem.size()]) & 0xC0, 0x80) << "cut inside a character";
        }
        EXPECT_EQ(testsupport::entryNames(dir), std::vector<std::string>{name});
    }
}

TEST(HeldEntry, WhereLocksAreRefusedItIsHeldWithoutOneAndNothingElseIsLeft)
{
    const fs::path dir = testsupport::makeTempDir("refusing");
    testsupport::RefusingFolder refusing(dir);
    refusing.refuseLocks();
    ASSERT_TRUE(refusing.inEffect()) << "the shim is not loaded";
    const kvplatform::UniqueFd parent(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(parent.valid());
    struct Case
    {
        HeldNameForm form;
        const char* tail;
    };
    for (const Case& c : {Case{{HeldNameForm::Kind::Folder, ".ClipFetch-"}, ""},
                          Case{{HeldNameForm::Kind::File, ".convert-", true}, "song.mp3"}}) {
        SCOPED_TRACE(std::string(c.form.prefix));
        kvplatform::HeldEntry entry;
        ASSERT_TRUE(entry.create(parent.get(), c.form, c.tail));
        EXPECT_FALSE(entry.locked());
        EXPECT_TRUE(c.form.matches(entry.name())) << entry.name();
        EXPECT_EQ(testsupport::entryNames(dir), std::vector<std::string>{entry.name()});
        EXPECT_EQ(fs::is_directory(dir / entry.name()), c.form.kind == HeldNameForm::Kind::Folder);
        EXPECT_TRUE(kvplatform::removeLeftovers(parent.get(), c.form).empty()) << "held by a maker at work";
        entry.release();
        EXPECT_TRUE(kvplatform::removeLeftovers(parent.get(), c.form).empty()) << "no sweep can tell it there";
        fs::remove(dir / testsupport::entryNames(dir).front());
    }
}

} // namespace
