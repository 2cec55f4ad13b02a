/*
 * Finds the folder this library was loaded from and resolves a symbol in another library there,
 * independent of the working directory.
 */
#include "SiblingLibrary.h"

#include "LogClient.h"
#include "Text.h"

#include <dlfcn.h>
#include <string>

namespace devbridge {

namespace {

std::string ownFolder()
{
    Dl_info info{};
    // The address of a function in this library makes dladdr report this library's own file; "."
    // is the fallback.
    if (!dladdr(reinterpret_cast<void*>(&loadSiblingSymbol), &info) || !info.dli_fname)
        return ".";
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace

void* loadSiblingSymbol(const char* fileName, const char* symbol)
{
    const std::string path = ownFolder() + "/" + fileName;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        writeLog(L"DevBridge: %ls cannot be loaded: %ls", fromUtf8(path).c_str(), fromUtf8(dlerror()).c_str());
        // The handle is not closed, so the returned address stays valid.
        return nullptr;
    }
    void* address = dlsym(handle, symbol);
    if (!address)
        writeLog(L"DevBridge: %ls has no %ls", fromUtf8(path).c_str(), fromUtf8(symbol).c_str());
    return address;
}

} // namespace devbridge
