/*
 * Lets a test read back what the process logged and what it wrote to standard error.
 * CapturedStderr swaps descriptor 2 itself, so output that bypasses the stderr stream is caught
 * too.
 */
#include "support/MainLog.h"

#include "support/TestEnv.h"

#include "WideText.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

std::string mainLogText()
{
    const std::string bytes = readFileBytes(TestEnv::current().tmp() / "Tessarin" / "Log" / "KvTS.log");
    std::u16string text;
    // The bytes FF FE 4B 00 give one unit, 0x004B. The unsigned casts stop bytes from 0x80 up from
    // sign-extending into the other half.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) // after the byte order mark; UTF-16LE
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                             | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return widetext::toUtf8(widetext::toWide(text));
}

CapturedStderr::CapturedStderr() : m_file(makeTempDir("stderr") / "captured.txt")
{
    // Text buffered earlier must still go to the old destination.
    std::fflush(stderr);
    m_saved.reset(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0));
    const kvplatform::UniqueFd file(::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (file.valid())
        ::dup2(file.get(), STDERR_FILENO);
}

CapturedStderr::~CapturedStderr()
{
    std::fflush(stderr);
    if (m_saved.valid())
        ::dup2(m_saved.get(), STDERR_FILENO);
}

std::string CapturedStderr::text() const
{
    std::fflush(stderr);
    return readFileBytes(m_file);
}

} // namespace testsupport
