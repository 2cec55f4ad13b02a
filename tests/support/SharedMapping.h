#pragma once

// A file rewritten in place through a shared writable mapping, as another
// program may do while a transfer or a conversion reads it.

#include <cstddef>
#include <filesystem>

namespace testsupport {

// A shared writable mapping of a file, written through as soon as it is
// made: its pages are dirty and writable, so that a later write through it
// reaches the file without a page fault, which alone would not give the
// file new times. Unmapped on destruction.
class DirtyMapping
{
public:
    DirtyMapping() = default;
    ~DirtyMapping();
    DirtyMapping(const DirtyMapping&) = delete;
    DirtyMapping& operator=(const DirtyMapping&) = delete;

    // False when the file cannot be mapped.
    bool map(const std::filesystem::path& path);
    // Adds seed to every byte (0: writes each as it is).
    void fill(char seed);
    void unmap();

private:
    char* m_bytes = nullptr;
    std::size_t m_size = 0;
};

// Whether the folder lies on tmpfs, whose pages are never written back:
// there a rewrite through a mapping is not seen (the READMEs say so).
bool onTmpfs(const std::filesystem::path& folder);

} // namespace testsupport
