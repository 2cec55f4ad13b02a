// The keys the program names (DevBridgeNames.h) are the library's own: each
// attribute key is in its vocabulary with the kind its values have, and the
// 8-bit spellings of its tables match the wide constants.

#include "Attributes.h"
#include "Status.h"

#include <gtest/gtest.h>

using devbridge::ValueKind;

// Each row is checked in four ways: the narrow spelling is found, the wide spelling gives the same
// id, the id has the row's kind, and the library's own name for the id spells the key. The table
// is written out by hand, so a key added to AttrKey is covered only once it has a row here.
TEST(KeyVocabulary, EveryAttributeKeyIsKnownWithItsKind)
{
    using namespace AttrKey;
    struct Row
    {
        const wchar_t* key;
        ValueKind kind;
    };
    const Row rows[] = {
        {A_NAME, ValueKind::Text},
        {A_ALBUM, ValueKind::Text},
        {ATT_SINGER, ValueKind::Text},
        {ARTIST, ValueKind::Text},
        {EXTENSION, ValueKind::Text},
        {ATT_APP_VERSION, ValueKind::Text},
        {ATT_GENRE, ValueKind::Text},
        {SENDER, ValueKind::Text},
        {FIRST_NAME, ValueKind::Text},
        {LAST_NAME, ValueKind::Text},
        {MIDDLE_NAME, ValueKind::Text},
        {COMPANY_NAME, ValueKind::Text},
        {NOTES, ValueKind::Text},
        {IDENTIFIER, ValueKind::Text},
        {SUMMARY, ValueKind::Text},
        {DESCRIPTION, ValueKind::Text},
        {TITLE, ValueKind::Text},
        {URL, ValueKind::Text},
        {TYPE, ValueKind::Text},
        {VALUE, ValueKind::Text},
        {LABEL, ValueKind::Text},
        {TEXT, ValueKind::Text},
        {SUBJECT, ValueKind::Text},
        {CONTENT, ValueKind::Text},
        {LOCATION, ValueKind::Text},
        {PREFIX, ValueKind::Text},
        {SUFFIX, ValueKind::Text},
        {NICKNAME, ValueKind::Text},
        {FIRST_NAME_YOMI, ValueKind::Text},
        {MIDDLE_NAME_YOMI, ValueKind::Text},
        {LAST_NAME_YOMI, ValueKind::Text},
        {JOB_TITLE, ValueKind::Text},
        {DEPARTMENT, ValueKind::Text},
        {DISPLAY_AS_COMPANY, ValueKind::Text},
        {BIRTHDAY, ValueKind::Text},
        {STREET, ValueKind::Text},
        {CITY, ValueKind::Text},
        {PROVINCE, ValueKind::Text},
        {POSTAL_CODE, ValueKind::Text},
        {COUNTRY, ValueKind::Text},
        {A_CTIME, ValueKind::Int64},
        {A_SZIE, ValueKind::Int64},
        {ATT_TRACKLENGTH, ValueKind::Int64},
        {ATT_APP_DOC_SIZE, ValueKind::Int64},
        {ATT_APP_SOFTWARE_SIZE, ValueKind::Int64},
        {DATE_CREATED, ValueKind::Int64},
        {DATE_MODIFIED, ValueKind::Int64},
        {DATE, ValueKind::Int64},
        {VISIT_TIME, ValueKind::Int64},
        {STARTDATE, ValueKind::Int64},
        {ENDDATE, ValueKind::Int64},
        {DURATION, ValueKind::Int64},
        {A_WIDTH, ValueKind::Int32},
        {A_HEIGTH, ValueKind::Int32},
        {A_MEDIATYPE, ValueKind::Int32},
        {A_DATATYPE, ValueKind::Int32},
        {IS_FROM_ME, ValueKind::Bool},
        {IMAGE, ValueKind::File},
        {A_ICON, ValueKind::File},
        {A_CONTENT, ValueKind::File},
    };
    for (const Row& row : rows) {
        const std::wstring_view key(row.key);
        // Copying each wchar_t into a char keeps its value only for ASCII, so this lookup works
        // only as long as the keys are plain ASCII.
        const std::string narrow(key.begin(), key.end());
        const std::optional<devbridge::KeyId> id = devbridge::keys::find(narrow);
        // An unknown key ends the test here, because the checks below dereference the optional.
        // Those checks only record a failure, so a wrong kind in one row does not hide mistakes in
        // later rows.
        ASSERT_TRUE(id) << narrow;
        EXPECT_EQ(devbridge::keys::id(key), *id) << narrow;
        EXPECT_EQ(devbridge::keys::kind(*id), row.kind) << narrow;
        EXPECT_TRUE(spellsKey(devbridge::keys::name(*id), key)) << narrow;
    }
    // The device's own misspellings are the keys.
    EXPECT_TRUE(devbridge::keys::find("A_SZIE"));
    // Lookup goes by exact spelling and corrects nothing: A_SZIE is found, while the usual
    // spelling must stay unknown.
    EXPECT_FALSE(devbridge::keys::find("A_SIZE"));
    EXPECT_TRUE(devbridge::keys::find("A_HEIGTH"));
}

// A match needs the same length, the same case and the same characters. Against A_NAME, the text
// A_NAM ends one character early and A_NAMES goes on one too long, so a comparison that stopped at
// the shorter of the two would wrongly accept both.
TEST(KeyVocabulary, SpellingsCompareWholeKeys)
{
    struct Case
    {
        const char* text;
        const wchar_t* key;
        bool same;
    };
    // The last row begins with a two-byte UTF-8 letter, an accented A. The text is therefore 7
    // bytes against the key's 6 characters, and the accent must not be dropped to make it match.
    const Case cases[] = {
        {"A_NAME", AttrKey::A_NAME, true},
        {"A_NAM", AttrKey::A_NAME, false},
        {"A_NAMES", AttrKey::A_NAME, false},
        {"a_name", AttrKey::A_NAME, false},
        {"", ObjectKind::Any, true},
        {"A_SIZE", AttrKey::A_SZIE, false},
        {"\xC3\x81_NAME", AttrKey::A_NAME, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spellsKey(c.text, c.key), c.same) << c.text;
}

// The program's statuses are placed and distinct; a cancelled transfer answers
// the one status the program tests for.
TEST(KeyVocabulary, StatusesAreDistinctAndCancelledIsShared)
{
    // The library's code is cast as it stands, with no place added, so the shared status has to
    // equal the bare code.
    EXPECT_EQ(static_cast<DevBridgeStatus>(devbridge::CodeCancelled), DevStatusCancelled);
    const DevBridgeStatus program[] = {StatusTrustRefused,  StatusDeviceOpenFailed, TRUST_E_APPLE_SOFTWARE_TOO_OLD,
                                       StatusDeviceGone,    StatusRefreshCancelled, StatusItemJobCancelled,
                                       StatusBadFolderPath, StatusNoDestinationId,  StatusNoDestinationFolder,
                                       StatusNoNewItem,     StatusSaveStopped,      StatusClosedDuringCopy};
    for (std::size_t i = 0; i < std::size(program); ++i) {
        EXPECT_NE(statusPlace(program[i]), 0u) << std::hex << program[i];
        // Starting at i + 1 compares each pair once and never a status with itself: 12 statuses
        // give 66 comparisons.
        for (std::size_t j = i + 1; j < std::size(program); ++j)
            EXPECT_NE(program[i], program[j]);
    }
}
