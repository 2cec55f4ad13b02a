/*
 * Checks that retranslateAll calls retranslate() once on each CUIObject alive at that moment, even
 * when ids change or objects die during the round. Part counts its calls and can run a callback
 * from inside one, which lets a test change the set of objects mid-round.
 */
#include "core/tasks/UIObject.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class Part : public CUIObject
{
public:
    using CUIObject::CUIObject;
    void retranslate() override
    {
        ++calls;
        if (onRetranslate)
            onRetranslate();
    }
    int calls = 0;
    std::function<void()> onRetranslate;
};

} // namespace

TEST(UIObject, RetranslateAllReachesExactlyTheLiveObjects)
{
    Part kept(CKvID(1));
    auto dropped = std::make_unique<Part>();
    Part renamed;
    renamed.setID(renamed.getID()); // the same id again: still one entry
    renamed.setID(CKvID(9));
    dropped.reset();

    CUIObject::retranslateAll();
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(renamed.calls, 1);
    EXPECT_EQ(renamed.getID(), CKvID(9));

    Part later;
    CUIObject::retranslateAll();
    EXPECT_EQ(kept.calls, 2);
    EXPECT_EQ(later.calls, 1);
}

TEST(UIObject, AnObjectDestroyedDuringTheRoundIsSkipped)
{
    auto a = std::make_unique<Part>();
    auto b = std::make_unique<Part>();
    Part* first = a.get() < b.get() ? a.get() : b.get();
    // A reference to the owning pointer, so that the reset in the callback also empties a or b and
    // nothing is deleted twice.
    std::unique_ptr<Part>& second = a.get() < b.get() ? b : a;
    first->onRetranslate = [&] { second.reset(); };
    CUIObject::retranslateAll();
    EXPECT_EQ(first->calls, 1);
    EXPECT_FALSE(second);
}

TEST(UIObject, TheDefaultIdIsOneSegmentOfTheCurrentTime)
{
    const auto before = QDateTime::currentDateTime().toSecsSinceEpoch();
    Part part;
    // The clock is read on both sides of the construction, because the second may change in
    // between.
    const auto after = QDateTime::currentDateTime().toSecsSinceEpoch();
    EXPECT_EQ(part.getID().size(), 4u);
    EXPECT_GE(part.getID().toInt(), before);
    EXPECT_LE(part.getID().toInt(), after);
}
