#include "LibavModule.h"

#include <dlfcn.h>

bool LibavModule::open(const std::string& soname)
{
    close();
    m_handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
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
