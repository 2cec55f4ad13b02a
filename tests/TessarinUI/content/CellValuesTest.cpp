// Cell value types with their sort orders, duration texts and album helpers.

#include "ControllerHarness.h"
#include "content/models/CellValues.h"

#include <gtest/gtest.h>

using controllertest::makeId;

namespace {

TEST(CellValues, DurationTexts)
{
    struct Case
    {
        qint64 milliseconds;
        const char* text;
    };
    // Part seconds are cut off, not rounded: 59999 gives 59 seconds. 3725000 ms is 3725 s, so 1 h,
    // 2 min and 5 s. Hours never roll over into days and may need three digits.
    for (const Case& c : {Case{0, "00:00:00"}, Case{999, "00:00:00"}, Case{3725000, "01:02:05"},
                          Case{360000000, "100:00:00"}, Case{59999, "00:00:59"},
                          // Past 2^31 ms (about 25 days) the text does not wrap.
                          Case{Q_INT64_C(3000000000), "833:20:00"}})
        EXPECT_EQ(durationText(c.milliseconds), QLatin1String(c.text)) << c.milliseconds;
}

TEST(CellValues, AlbumHelpers)
{
    struct Case
    {
        CKvID id;
        bool builtin;
        const char* name;
        int pixmapKind;
        bool albumItem;
    };
    // {1, 11} itself counts as an album item, but an id below an album does not: {1, 11, 12, 7}
    // has no built-in name, yet gets pixmap kind 3 like its parent {1, 11, 12}.
    const Case cases[] = {
        {makeId({1, 11}), false, "", 0, true},
        {makeId({1, 11, 12}), true, "Photo Library", 3, true},
        {makeId({1, 11, 13}), true, "Camera Roll", 5, true},
        {makeId({1, 11, 14}), true, "Photo Video", 6, true},
        {makeId({1, 11, 34}), true, "Screenshots", 7, true},
        {makeId({1, 11, 35}), true, "Recently Deleted", 4, true},
        {makeId({1, 11, 20}), false, "", 0, true},
        {makeId({1, 11, 12, 7}), false, "", 3, false},
        {makeId({1, 17, 5}), false, "", 0, false},
    };
    for (const Case& c : cases) {
        // The preset text shows whether the helper wrote to its out parameter: when it returns
        // false, the caller's string must stay as it was.
        QString name = QStringLiteral("unchanged");
        EXPECT_EQ(builtinAlbumName(c.id, &name), c.builtin) << c.name;
        EXPECT_EQ(name, c.builtin ? QLatin1String(c.name) : QStringLiteral("unchanged"));
        EXPECT_EQ(albumPixmapKind(c.id), c.pixmapKind) << c.name;
        EXPECT_EQ(isAlbumItemId(c.id), c.albumItem) << c.name;
    }
}

// The registered comparators decide QVariant comparison, as the model's sort uses it.
TEST(CellValues, CompositeValuesCompareThroughQVariant)
{
    // Must run before the first comparison, because the QVariant operators below depend on the
    // registered comparators.
    registerCellValueTypes();
    const auto resolution = [](int w, int h) { return QVariant::fromValue(resolutionNode{w, h}); };
    const auto name = [](const char* text) {
        return QVariant::fromValue(iconNameNode{QLatin1String(text), QPixmap()});
    };
    // QVariant's less-than operator is marked deprecated in Qt, so the warning is silenced around
    // these comparisons only.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    EXPECT_TRUE(resolution(100, 200) == resolution(200, 100));
    EXPECT_FALSE(resolution(100, 200) < resolution(200, 100));
    // Area decides, not width: 100 x 100 is 10000 and 50 x 201 is 10050. With equal areas, as
    // above, neither value is less.
    EXPECT_TRUE(resolution(100, 100) < resolution(50, 201));
    EXPECT_TRUE(name("B") < name("b"));
    EXPECT_FALSE(name("b") < name("B"));
    EXPECT_TRUE(name("same") == name("same"));
    QT_WARNING_POP
    // Areas beyond 32 bits still order.
    EXPECT_TRUE(cellValueLess(resolution(70000, 70000), resolution(80000, 80000)));
}

// The model's order agrees with Qt's QVariant order for every value kind it meets.
TEST(CellValues, SortOrderAgreesWithQVariantOrder)
{
    registerCellValueTypes();
    const QVariant values[] = {
        QVariant(),
        QVariant(QString()),
        QVariant(QStringLiteral("apple")),
        QVariant(QStringLiteral("Apple")),
        QVariant(QStringLiteral("apples")),
        QVariant(qlonglong(-5)),
        QVariant(qlonglong(7)),
        QVariant(qlonglong(Q_INT64_C(6000000000))),
        QVariant::fromValue(resolutionNode{2, 3}),
        QVariant::fromValue(resolutionNode{3, 2}),
        QVariant::fromValue(resolutionNode{1, 1}),
        QVariant::fromValue(iconNameNode{QStringLiteral("Zed"), QPixmap()}),
        QVariant::fromValue(iconNameNode{QStringLiteral("abc"), QPixmap()}),
    };
    for (const QVariant& a : values) {
        for (const QVariant& b : values) {
            // Only pairs of one type are compared, in both directions and each value with itself,
            // so ties such as 2 x 3 and 3 x 2 are covered too.
            if (a.userType() != b.userType())
                continue;
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            EXPECT_EQ(cellValueLess(a, b), a < b) << a.toString().toStdString() << " < " << b.toString().toStdString();
            QT_WARNING_POP
        }
    }
    // A cell without value sorts before every text.
    EXPECT_TRUE(cellValueLess(QVariant(), QVariant(QStringLiteral("apple"))));
    // Sorting needs a strict order, so the reverse must be false. The loop skipped this pair
    // because an invalid QVariant and a text differ in type.
    EXPECT_FALSE(cellValueLess(QVariant(QStringLiteral("apple")), QVariant()));
}

} // namespace
