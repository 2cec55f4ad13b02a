#include "ApiPatcher.h"

#include "PatchedCopy.h"
#include "SundaySearch.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Reads size bytes from the start of fd; false when the file could not be
// read or ended early.
bool readWhole(int fd, unsigned char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, buffer + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::vector<ApiHit> findApiNames(std::span<const unsigned char> contents, const ApiRenameTable& table)
{
    std::vector<ApiHit> hits;
    for (const ApiRename& rename : table) {
        for (std::size_t offset : sundaySearch(contents, rename.oldText()))
            hits.push_back({offset, &rename});
    }
    return hits;
}

int apiPatchMain(int argc, const char* const argv[], std::ostream& out, std::ostream& err)
{
    const ApiRenameTable& table = apiRenameTable();
    if (argc < 2) {
        err << "usage: ApiPatch <file>\n";
        return ApiPatchNoFileArgument;
    }
    const char* path = argv[1];

    kvplatform::UniqueFd file(::open(path, O_RDWR | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!file || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        const char* reason = file ? "not a regular file" : std::strerror(errno);
        err << "ApiPatch: cannot open " << path << " for reading and writing: " << reason << '\n';
        return ApiPatchOpenFailed;
    }

    const auto size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<unsigned char[]> contents(new (std::nothrow) unsigned char[size]);
    if (!contents) {
        err << "ApiPatch: no memory for the " << size << " bytes of " << path << '\n';
        return ApiPatchNoMemory;
    }
    if (!readWhole(file.get(), contents.get(), size)) {
        err << "ApiPatch: cannot read " << path << '\n';
        return ApiPatchIoFailed;
    }

    const std::vector<ApiHit> hits = findApiNames({contents.get(), size}, table);
    if (hits.empty())
        return ApiPatchDone;

    try {
        PatchedCopy copy(std::filesystem::canonical(path), file.get(), {contents.get(), size});
        for (const ApiHit& hit : hits)
            copy.replaceAtOffset(hit.offset, *hit.rename);
        copy.commit();
    } catch (const std::exception& e) {
        err << "ApiPatch: " << path << " left unchanged: " << e.what() << '\n';
        return ApiPatchIoFailed;
    }

    for (const ApiHit& hit : hits)
        out << hit.offset << ' ' << hit.rename->oldText() << " -> " << hit.rename->newText() << '\n';
    return ApiPatchDone;
}
