#pragma once

// The folder the page fuzz targets write each input to: a private folder
// with the page and an Image folder holding a picture, a link out of the
// folder and a sub-folder, for the pages to point at.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzzpages {

struct PageFolder
{
    std::filesystem::path folder;
    std::filesystem::path page;

    PageFolder()
    {
        namespace fs = std::filesystem;
        // In memory where possible: a disk busy with other work stalls the
        // page's writes and reads, which libFuzzer reports as timeouts.
        const fs::path base = ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "export-pages-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? fs::path(pattern) : base;
        fs::create_directories(folder / "Image" / "sub.dat");
        std::ofstream(folder / "Image" / "1001.dat") << "picture";
        std::ofstream(folder / "secret.dat") << "secret";
        std::error_code ignored;
        fs::create_symlink(folder / "secret.dat", folder / "Image" / "link.dat", ignored);
        page = folder / "page.html";
    }

    ~PageFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Makes the bytes the page.
    void write(const uint8_t* data, size_t size) const
    {
        std::ofstream(page, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
};

} // namespace fuzzpages
