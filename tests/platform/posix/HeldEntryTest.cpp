// Held entries, files and folders: where the file system refuses locks they
// are made and held without one, and nothing else is left; the sweep, which
// cannot tell them from leftovers there, removes none of them.

#include "HeldEntry.h"
#include "UniqueFd.h"

#include "support/RefusingFolder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using kvplatform::HeldNameForm;

namespace {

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
