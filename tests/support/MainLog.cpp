#include "support/MainLog.h"

#include "support/TestEnv.h"

#include "WideText.h"

namespace testsupport {

std::string mainLogText()
{
    const std::string bytes = readFileBytes(TestEnv::current().tmp() / "Tessarin" / "Log" / "KvTS.log");
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) // after the byte order mark; UTF-16LE
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                             | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return widetext::toUtf8(widetext::toWide(text));
}

} // namespace testsupport
