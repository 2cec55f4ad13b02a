/*
 * Drives one patch run: opens the file once, lets ApiNameScanner collect the hits and hands them
 * to replaceAll on the same descriptor. The search ends before the first write, so offsets and old
 * names describe the unchanged file. Each failure ends the run with its own message on err and an
 * exit code.
 */
#include "ApiPatcher.h"

#include "ApiNameScanner.h"
#include "ReplaceAtOffset.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <ostream>
#include <sys/stat.h>

int apiPatchMain(int argc, const char* const argv[], std::ostream& out, std::ostream& err)
{
    const ApiRenameTable& table = apiRenameTable();
    if (argc < 2) {
        err << "usage: ApiPatch <file>\n";
        return ApiPatchNoFileArgument;
    }
    const char* path = argv[1];

    // Asking for write access here makes a read-only file fail before the scan. O_NOCTTY keeps a
    // terminal named as path from becoming the controlling one.
    kvplatform::UniqueFd file(::open(path, O_RDWR | O_CLOEXEC | O_NOCTTY));
    struct stat st = {};
    if (!file || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        const char* reason = file ? "not a regular file" : std::strerror(errno);
        err << "ApiPatch: cannot open " << path << " for reading and writing: " << reason << '\n';
        return ApiPatchOpenFailed;
    }

    ApiNameScanner scanner(table);
    try {
        if (!scanner.scanFile(file.get())) {
            err << "ApiPatch: cannot read " << path << ": " << std::strerror(errno) << '\n';
            return ApiPatchIoFailed;
        }
    } catch (const std::bad_alloc&) {
        err << "ApiPatch: no memory to read " << path << '\n';
        return ApiPatchNoMemory;
    }

    const std::vector<ApiHit> hits = scanner.hits();
    if (hits.empty())
        return ApiPatchDone;

    try {
        replaceAll(file.get(), hits);
    } catch (const std::exception& e) {
        err << "ApiPatch: " << path << ": " << e.what() << '\n';
        return ApiPatchIoFailed;
    }

    // Printed only after replaceAll has returned, so a run that failed lists no replacements.
    for (const ApiHit& hit : hits)
        out << hit.offset << ' ' << hit.rename->oldText() << " -> " << hit.rename->newText() << '\n';
    return ApiPatchDone;
}
