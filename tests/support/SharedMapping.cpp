/*
 * Keeps one file mapped shared and writable, so that fill() changes the file's bytes without a
 * write call; map() replaces an earlier mapping.
 */
#include "support/SharedMapping.h"

#include "UniqueFd.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/statfs.h>

namespace testsupport {

DirtyMapping::~DirtyMapping()
{
    unmap();
}

bool DirtyMapping::map(const std::filesystem::path& path)
{
    unmap();
    const kvplatform::UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    std::error_code error;
    m_size = static_cast<std::size_t>(std::filesystem::file_size(path, error));
    // An empty file is turned down here, as mmap refuses a length of 0.
    if (!fd.valid() || error || m_size == 0)
        return false;
    void* bytes = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    // The mapping outlives the descriptor, which closes on return.
    m_bytes = bytes == MAP_FAILED ? nullptr : static_cast<char*>(bytes);
    fill(0);
    return m_bytes != nullptr;
}

void DirtyMapping::fill(char seed)
{
    // volatile keeps the compiler from dropping the writes for seed 0, which change no value but
    // must dirty the pages. With no mapping the loop does nothing.
    volatile char* bytes = m_bytes;
    for (std::size_t i = 0; bytes && i < m_size; ++i)
        bytes[i] = static_cast<char>(bytes[i] + seed);
}

void DirtyMapping::unmap()
{
    if (m_bytes)
        ::munmap(m_bytes, m_size);
    m_bytes = nullptr;
}

bool onTmpfs(const std::filesystem::path& folder)
{
    struct statfs fileSystem = {};
    return ::statfs(folder.c_str(), &fileSystem) == 0 && fileSystem.f_type == TMPFS_MAGIC;
}

} // namespace testsupport
