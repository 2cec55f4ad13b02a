#pragma once

#include "UniqueFd.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kvplatform {

// A file that takes the place of `name` in a folder only once it is whole.
// It is written under a fresh temporary name beside that name, made
// exclusively (an entry that someone planted there, a link say, is never
// opened), and renamed over the name by commit(); a link or file that held
// the name is replaced, never written through. Without commit() the
// temporary file is removed again. Failures throw
// std::filesystem::filesystem_error.
class ReplacingFile
{
public:
    // folderFd: the open folder; folderPath: its path, for messages.
    ReplacingFile(int folderFd, std::filesystem::path folderPath, std::string name, mode_t mode = 0600);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    int fd() const { return m_file.get(); }
    std::filesystem::path path() const { return m_folderPath / m_name; }

    void write(std::string_view bytes);
    // Appends the whole of an open regular file.
    void copyFrom(int sourceFd);
    void commit();

private:
    [[noreturn]] void fail(const std::string& what, int error) const;

    int m_folderFd;
    std::filesystem::path m_folderPath;
    std::string m_name;
    std::string m_temporaryName;
    UniqueFd m_file;
    bool m_committed = false;
};

// Opens a folder to make files in; links on the way are followed (the
// caller names the folder). Throws std::filesystem::filesystem_error.
UniqueFd openFolder(const std::filesystem::path& folder);

} // namespace kvplatform
