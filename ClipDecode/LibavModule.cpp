#include "LibavModule.h"

#include <dlfcn.h>

bool LibavModule::open(const std::string& soname)
{
    close();
    // The libraries stay mapped after close: FFmpeg and the libraries it
    // pulls in keep global state that does not survive being unloaded.
    m_handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return m_handle != nullptr;
}

void LibavModule::close()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

void* LibavModule::symbol(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}
