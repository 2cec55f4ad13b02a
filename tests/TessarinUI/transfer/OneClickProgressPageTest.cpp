// The 1-Click progress page driven by progress records as the device
// library fills them: the title, the group icons on both sides, the middle
// animation, and polling only while the page is on screen.

#include "transfer/OneClickProgressPage.h"

#include "transfer/PrepareData.h"

#include "widgets/TransTitle.h"

#include "DataType.h"

#include "TessarinUI/core/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TaskProgressRecord record(int phase, int index = 0, int count = 0, const char16_t* name = u"")
{
    TaskProgressRecord r;
    r.reset();
    r.phase = phase;
    r.itemIndex = index;
    r.itemCount = count;
    std::char_traits<char16_t>::copy(r.name, name, std::char_traits<char16_t>::length(name) + 1);
    return r;
}

class ProgressPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(program.root() + QStringLiteral("/res")).removeRecursively();
        ASSERT_TRUE(QFile::link(QStringLiteral(TESSARIN_TEST_RES_DIR), program.root() + QStringLiteral("/res")));
    }

    // Each side's item states in group order (Picture, Audio, Video, More).
    static QVector<int> states(const CProgressTypeDisplay* display)
    {
        QVector<int> out;
        for (const CProgressDisplayItem* item : display->items())
            out << item->state();
        return out;
    }

    static QString movieName(const C1ClickProgressPage& page) { return QFileInfo(page.animationFile()).fileName(); }

    ProgramFolder program;
};

TEST_F(ProgressPage, BeforeAnyAnswerItPreparesInTheModesWords)
{
    const struct
    {
        int mode;
        const char* text;
    } cases[] = {{TRANS_PC2DEVICE, "PC to iDevice"},
                 {TRANS_DEVICE2DEVICE, "iDevice to iDevice"},
                 {TRANS_DEVICE2PC, "iDevice to PC"}};
    for (const auto& c : cases) {
        C1ClickProgressPage page(c.mode);
        page.showRecord(record(PhaseInitial));
        EXPECT_EQ(page.title()->title()->text(), QStringLiteral("Preparing..."));
        EXPECT_EQ(page.title()->subTitle()->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(movieName(page), QStringLiteral("arrow.gif"));
        EXPECT_EQ(page.currentGroup(), 37);
    }
}

// Pictures, then songs, then contacts of a transfer that ticked Picture,
// Audio and More: each group in turn in progress, the ones before complete,
// Video pending and hidden; going back to pictures changes the animation only.
TEST_F(ProgressPage, GroupsFollowTheTypesBeingCopied)
{
    C1ClickProgressPage page(TRANS_DEVICE2PC);
    page.setSelectedGroups({37, 35, 48});
    page.setSideKinds(0, 2);
    const CProgressTypeDisplay* source = page.sourceDisplay();
    const CProgressTypeDisplay* destination = page.destinationDisplay();
    EXPECT_FALSE(source->itemOfGroup(36)->isVisibleTo(&page));
    EXPECT_TRUE(source->itemOfGroup(48)->isVisibleTo(&page));
    EXPECT_FALSE(destination->itemOfGroup(36)->isSource());
    EXPECT_EQ(source->size(), QPixmap(C1ClickProgressPage::sideImagePath(0)).size());

    const struct
    {
        int phase;
        QVector<int> states; // Picture, Audio, Video, More
        const char* movie;
    } steps[] = {{DT_Photo, {0, 2, 2, 2}, "transfer_photo.gif"},
                 {DT_MusicAllSong, {1, 0, 2, 2}, "transfer_audio.gif"},
                 {DT_Contact, {1, 1, 2, 0}, "transfer_other.gif"},
                 {DT_Album, {1, 1, 2, 0}, "transfer_photo.gif"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.phase);
        page.showRecord(record(step.phase, 1, 3, u"IMG_0001.JPG"));
        EXPECT_EQ(states(source), step.states);
        EXPECT_EQ(states(destination), step.states);
        EXPECT_EQ(movieName(page), QString::fromLatin1(step.movie));
        EXPECT_EQ(page.title()->title()->text(), QStringLiteral("Transferring(1/3):IMG_0001.JPG"));
    }
    // Only the source's group in progress animates.
    EXPECT_TRUE(source->itemOfGroup(48)->isTransferring());
    EXPECT_FALSE(source->itemOfGroup(37)->isTransferring());
    EXPECT_FALSE(destination->itemOfGroup(48)->isTransferring());
}

TEST_F(ProgressPage, TranscodingHidesTheSidesAndSaysWhy)
{
    C1ClickProgressPage page(TRANS_PC2DEVICE);
    page.setSelectedGroups({36});
    page.show();
    page.showRecord(record(PhaseTranscoding, 0, 0, u"clip.mov"));
    EXPECT_FALSE(page.sourceDisplay()->isVisible());
    EXPECT_FALSE(page.destinationDisplay()->isVisible());
    EXPECT_EQ(movieName(page), QStringLiteral("transcoding.gif"));
    EXPECT_EQ(page.title()->title()->text(), QStringLiteral("Transcoding:clip.mov"));
    EXPECT_EQ(page.title()->subTitle()->text(),
              QStringLiteral("Video formats not supported by Apple need to transcode to be playable on device."));

    page.showRecord(record(DT_Movies, 1, 1, u"clip.mp4"));
    EXPECT_TRUE(page.sourceDisplay()->isVisible());
    EXPECT_TRUE(page.destinationDisplay()->isVisible());
    EXPECT_EQ(page.title()->subTitle()->text(), QStringLiteral("PC to iDevice"));
    EXPECT_EQ(movieName(page), QStringLiteral("transfer_video.gif"));
}

// Types outside the four groups start no item: every started item becomes
// complete, none is in progress, and the middle shows no animation.
TEST_F(ProgressPage, ATypeWithoutAGroupLeavesNoItemInProgress)
{
    C1ClickProgressPage page(TRANS_DEVICE2PC);
    page.setSelectedGroups({37, 35, 36, 48});
    page.showRecord(record(DT_Photo));
    page.showRecord(record(30));
    EXPECT_EQ(states(page.sourceDisplay()), (QVector<int>{1, 2, 2, 2}));
    EXPECT_TRUE(page.animationFile().isEmpty());
}

TEST_F(ProgressPage, PollsOnlyWhileOnScreen)
{
    QWidget window;
    auto* page = new C1ClickProgressPage(TRANS_DEVICE2PC, &window);
    int asked = 0;
    page->setOperationSource([&] {
        ++asked;
        return CKvID();
    });
    EXPECT_FALSE(page->isPolling());
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(page->isPolling());
    EXPECT_GE(asked, 1);
    page->hide();
    EXPECT_FALSE(page->isPolling());
    const int before = asked;
    QApplication::processEvents();
    EXPECT_EQ(asked, before);
    // With no operation to read the page keeps preparing.
    EXPECT_EQ(page->title()->title()->text(), QStringLiteral("Preparing..."));
}

} // namespace
