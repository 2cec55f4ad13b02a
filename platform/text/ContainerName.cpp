#include "ContainerName.h"

#include "VisibleText.h"
#include "WideText.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace widetext {

namespace {

constexpr char32_t CombiningDotAbove = 0x0307;

// What an ICU call writes into a buffer of text, which it sizes itself (a
// second call when the first tells the length); text itself when ICU fails.
template <typename Write>
std::u16string rewritten(const std::u16string& text, Write&& write)
{
    std::u16string out(text.size() + 16, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = write(out, status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(static_cast<std::size_t>(length));
        status = U_ZERO_ERROR;
        length = write(out, status);
    }
    if (U_FAILURE(status))
        return text;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// text canonically decomposed.
std::u16string decomposed(const UNormalizer2* nfd, const std::u16string& text)
{
    return rewritten(text, [&](std::u16string& out, UErrorCode& status) {
        return unorm2_normalize(nfd, text.data(), static_cast<int32_t>(text.size()), out.data(),
                                static_cast<int32_t>(out.size()), &status);
    });
}

// text fully case folded (one character may become several: "ß" is "ss").
std::u16string caseFolded(const std::u16string& text)
{
    return rewritten(text, [&](std::u16string& out, UErrorCode& status) {
        return u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), text.data(),
                             static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
    });
}

// The code points of a decomposed text without the invisible ones and
// without a dot above that follows i or j among its marks.
std::wstring withoutInvisibles(const std::u16string& text)
{
    std::wstring out;
    for (int32_t at = 0; at < static_cast<int32_t>(text.size());) {
        UChar32 c = 0;
        U16_NEXT(text.data(), at, static_cast<int32_t>(text.size()), c);
        const auto code = static_cast<char32_t>(c);
        if (isInvisible(code))
            continue;
        if (code == CombiningDotAbove) {
            std::size_t base = out.size();
            while (base > 0 && u_getCombiningClass(static_cast<UChar32>(out[base - 1])) != 0)
                --base;
            if (base > 0 && (out[base - 1] == L'i' || out[base - 1] == L'j'))
                continue;
        }
        out.push_back(static_cast<wchar_t>(code));
    }
    return out;
}

} // namespace

std::u16string containerNameKey(std::u16string_view name)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status))
        return std::u16string(name);
    const std::wstring key = withoutInvisibles(decomposed(nfd, caseFolded(decomposed(nfd, std::u16string(name)))));
    const auto blank = [](wchar_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; };
    std::size_t start = 0;
    std::size_t end = key.size();
    while (start < end && blank(key[start]))
        ++start;
    while (end > start && blank(key[end - 1]))
        --end;
    return toU16(std::wstring_view(key).substr(start, end - start));
}

bool sameContainerName(std::u16string_view a, std::u16string_view b)
{
    return containerNameKey(a) == containerNameKey(b);
}

bool sameContainerName(std::wstring_view a, std::wstring_view b)
{
    return sameContainerName(toU16(a), toU16(b));
}

} // namespace widetext
