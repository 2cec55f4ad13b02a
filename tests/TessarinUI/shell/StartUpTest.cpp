// Steps of main's start-up that need no window.

#include "shell/StartUp.h"

#include "content/jobs/GetImageBuffer.h"

#include "support/MainLog.h"
#include "support/MediaFiles.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The decoders' complaints about damaged pictures, which Qt passes on as
// its warnings, land in the program's log and not on its standard error
// once main's start-up has sent Qt's messages there. The thumbnail of a cut
// JPEG is decoded as the photo grid decodes it.
TEST(StartUp, TheDecodersMessagesGoToTheLog)
{
    logQtMessages();
    const std::filesystem::path file = testsupport::makeTempDir("pictures") / "cut.jpg";
    ASSERT_TRUE(testsupport::makePicture(file, 640, 480));
    const std::string whole = testsupport::readFileBytes(file);
    const std::string cut = whole.substr(0, whole.size() / 2);
    const std::string message = "Corrupt JPEG data";
    std::string said;
    {
        const testsupport::CapturedStderr stderrText;
        decodePicture(CKvID(cut.data(), static_cast<uint32_t>(cut.size())), QSize(160, 120), false);
        said = stderrText.text();
    }
    EXPECT_EQ(said.find(message), std::string::npos) << said;
    EXPECT_NE(testsupport::mainLogText().find("Qt warning: " + message), std::string::npos) << "not in the log";
}

} // namespace
