// A title shows no character that shows nothing or turns the text around,
// no NUL and no blanks around it; a title made from a file name is its
// name without the extension, or the whole name when that leaves nothing.

#include "ShownTitle.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShownTitle, WithoutInvisibleCharactersAndBlanksAround)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Plain", L"Plain"},
        {L"Holiday\u202Egpj.exe", L"Holidaygpj.exe"},
        {L"\u2067Isolated\u2069 \u202Aembedded\u202C", L"Isolated embedded"},
        {L"Zero\u200Bwidth\u200D\uFEFF", L"Zerowidth"},
        {L"  \t Blanks \r\n", L"Blanks"},
        {L"\u200B Title \u2066", L"Title"},
        {L"\u3000Ideographic\u00A0", L"Ideographic"},
        {L"Tab\tinside", L"Tab\tinside"},
        {std::wstring(L"Over\0long", 9), L"Overlong"},
        {L"Ünïcode 歌の題 \U0001F600", L"Ünïcode 歌の題 \U0001F600"},
        {L"\u200B\u202E ", L""},
        {L"", L""},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(widetext::shownTitle(text), shown) << testing::PrintToString(text);
}

TEST(ShownTitle, OfAFileName)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Song.mp3", L"Song"},   {L" spaced .mp3", L"spaced"}, {L"a.b.mp3", L"a.b"},
        {L"..mp3", L"..mp3"},     {L"....mp3", L"....mp3"},     {L" . .mp3", L". .mp3"},
        {L".mp3", L".mp3"},       {L"noext", L"noext"},         {L"Holiday\u202Egpj.mp3", L"Holidaygpj"},
        {L"\u200B.mp3", L".mp3"}, {L"  .mp3", L".mp3"},
    };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(widetext::titleOfFileName(name), title) << testing::PrintToString(name);
}
