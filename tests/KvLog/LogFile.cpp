/*
 * Gives the log tests their paths and turns a raw log file back into entries. The path functions
 * build on one another from the current test environment's temporary folder. parse checks the byte
 * order mark, joins byte pairs into UTF-16 units and cuts entries at CR LF. A malformed file adds
 * a non-fatal failure and returns the entries read so far.
 */
#include "LogFile.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <regex>

namespace logfile {

std::filesystem::path logFolder()
{
    return testsupport::TestEnv::current().tmp() / "Tessarin" / "Log";
}
std::filesystem::path mainLog()
{
    return logFolder() / "KvTS.log";
}
std::filesystem::path detailFolder()
{
    return logFolder() / "KvTSDetailLog";
}
std::filesystem::path detailLog()
{
    return detailFolder() / "KvTSDetailLog.log";
}

std::u16string fromUtf8(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

std::vector<Line> parse(const std::string& bytes)
{
    std::vector<Line> lines;
    EXPECT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.size() % 2, 0u);
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') {
        ADD_FAILURE() << "missing byte order mark";
        return lines;
    }
    std::u16string text;
    // The casts to unsigned char stop a byte such as E9 from being sign-extended into the high
    // half: E9 00 must give 0x00E9.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                             | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    static const std::regex head(R"(^(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}) \((\d+)/(\d+)\) )");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u"\r\n", start);
        if (end == std::u16string::npos) {
            ADD_FAILURE() << "last line is not ended by CR LF";
            break;
        }
        std::u16string raw = text.substr(start, end - start);
        std::string ascii;
        // One unit becomes exactly one char, so a match length in ascii is also an offset in raw.
        // The head "2024-01-01 00:00:00 (1/1) " is 26 characters long, and the text starts at
        // raw[26].
        for (std::size_t k = 0; k < raw.size() && k < 64; ++k)
            ascii.push_back(raw[k] < 128 ? static_cast<char>(raw[k]) : '?');
        std::smatch m;
        if (!std::regex_search(ascii, m, head)) {
            ADD_FAILURE() << "line without head: " << ascii;
            break;
        }
        Line line;
        line.date = m[1];
        line.threadId = std::stol(m[2]);
        line.processId = std::stol(m[3]);
        line.text = raw.substr(static_cast<std::size_t>(m.length(0)));
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

} // namespace logfile
