/*
 * Decides per tag whether its bytes are UTF-8 or GBK and turns them into wide text. The value
 * alone is tested, and the verdict picks the decoder for both key and value. GBK goes through
 * iconv into UTF-8 first, so both routes end in the same widening step.
 */
#include "TagText.h"

#include "WideText.h"

#include <cerrno>
#include <iconv.h>
#include <utility>

bool isUtf8Text(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i++]);
        std::size_t following = 0;
        if (lead < 0x80)
            continue;
        if (lead >= 0xC0 && lead <= 0xDF)
            following = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            following = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            following = 3;
        else
            return false;
        // GBK bytes D6 D0 fail here: D6 asks for one following byte, but D0 & 0xC0 is 0xC0, not
        // 0x80.
        for (; following > 0 && i < bytes.size(); --following, ++i) {
            if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
                return false;
        }
    }
    return true;
}

std::wstring gbkToWide(std::string_view bytes)
{
    iconv_t converter = iconv_open("UTF-8", "GBK");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return widetext::fromUtf8(bytes);
    std::string utf8;
    char buffer[256];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer, static_cast<std::size_t>(out - buffer));
        // E2BIG only means the buffer is full: iconv has moved in and inLeft on, so the next pass
        // continues there. After other errors one byte is skipped by hand, else the loop would
        // never end.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            utf8 += "\xEF\xBF\xBD"; // U+FFFD for a byte that is not GBK
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return widetext::fromUtf8(utf8);
}

std::pair<std::wstring, std::wstring> tagToWide(std::string_view key, std::string_view value)
{
    if (isUtf8Text(value))
        return {widetext::fromUtf8(key), widetext::fromUtf8(value)};
    return {gbkToWide(key), gbkToWide(value)};
}
