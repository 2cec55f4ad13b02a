/*
 * Works on C strings, caller-owned buffers and int lengths, and keeps no state between calls.
 * Refused input yields 0 or an empty string, which looks the same as a real empty result. Output
 * buffers are written without a size check, so the caller must size them beforehand.
 */
#include "core/files/FileHelpers.h"

#include <QByteArray>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAccessDenied = 25;
constexpr int kMaxUpperCopy = 1024;

} // namespace

int fileSizeByName(const char* path)
{
    if (!path || std::strcmp(path, ".") == 0 || std::strcmp(path, "..") == 0)
        return 0;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    // errno is read before any other call can overwrite it.
    if (fd < 0)
        return errno == EACCES ? kAccessDenied : 0;
    struct stat info = {};
    // Sizes from 2 GiB wrap: 3 GiB (3221225472) comes back as -1073741824, and exactly 4 GiB as 0.
    const int size = ::fstat(fd, &info) == 0 ? static_cast<int>(static_cast<uint32_t>(info.st_size)) : 0;
    ::close(fd);
    return size;
}

std::string toUpperCopy(const char* text, int length)
{
    if (!text || length < 1 || length > kMaxUpperCopy)
        return {};
    std::string copy(text, static_cast<std::size_t>(length));
    // toupper is undefined for negative values other than EOF, hence the unsigned char step for
    // bytes above 127.
    for (char& c : copy)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return copy;
}

int replaceHtmlMarkup(std::string& text)
{
    static const std::pair<const char*, const char*> kReplacements[] = {
        {"&nbs;", " "}, {"<div>", ""}, {"</div>", "\r\n"}, {"<br>", "\r\n"}};
    for (const auto& [pattern, replacement] : kReplacements) {
        const std::size_t patternLength = std::strlen(pattern);
        // Each search restarts at the beginning, so a pattern formed by a removal is caught too:
        // "<d<div>iv>" becomes "<div>", then "". The loop ends because no replacement contains its
        // own pattern.
        for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern))
            text.replace(at, patternLength, replacement);
    }
    return 0;
}

int base64Decode(const char* text, int length, unsigned char* out, int* decodedLength)
{
    if (!text || length <= 0) {
        if (decodedLength)
            *decodedLength = 0;
        return 0;
    }
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray(text, length),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // One invalid character gives size 0, so no partly decoded bytes reach out.
    const int size = decoded ? static_cast<int>(decoded.decoded.size()) : 0;
    if (decodedLength)
        *decodedLength = size;
    if (out && size > 0)
        std::memcpy(out, decoded.decoded.constData(), static_cast<std::size_t>(size));
    return size;
}

int base64Encode(const unsigned char* data, int length, char* out, int* encodedLength)
{
    if (!encodedLength)
        return 0;
    const QByteArray encoded = data && length > 0 ? QByteArray(reinterpret_cast<const char*>(data), length).toBase64()
                                                  : QByteArray();
    if (out) {
        // Three bytes give 4 characters plus the NUL, 5 in all; null or empty data writes the NUL
        // alone.
        std::memcpy(out, encoded.constData(), static_cast<std::size_t>(encoded.size()));
        out[encoded.size()] = '\0';
    }
    *encodedLength = static_cast<int>(encoded.size());
    return *encodedLength;
}
