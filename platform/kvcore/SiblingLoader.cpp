#include "SiblingLoader.h"

#include <dlfcn.h>

namespace kvcore {

namespace {

// Code of this library alone: a function others can see may be reached
// through the program's own entry for it.
void inThisLibrary()
{
}

} // namespace

std::string siblingFolder()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&inThisLibrary), &info) || !info.dli_fname)
        return ".";
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

SiblingSymbol loadSiblingSymbol(const char* fileName, const char* symbol)
{
    const std::string path = siblingFolder() + "/" + fileName;
    SiblingSymbol found;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        found.failure = path + " cannot be loaded: " + (error ? error : "unknown error");
        return found;
    }
    found.address = ::dlsym(handle, symbol);
    if (!found.address)
        found.failure = path + " has no " + symbol;
    return found;
}

} // namespace kvcore
