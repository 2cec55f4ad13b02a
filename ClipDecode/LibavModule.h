#pragma once

#include <string>
#include <type_traits>
#include <utility>

// One FFmpeg library opened at run time by its soname.
class LibavModule
{
public:
    LibavModule() = default;
    ~LibavModule() { close(); }
    LibavModule(const LibavModule&) = delete;
    LibavModule& operator=(const LibavModule&) = delete;

    bool open(const std::string& soname);
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    // Binds one entry point by name; false (and a null pointer) when the
    // library is not open or lacks it.
    template <typename Fn>
    bool bind(Fn*& pointer, const char* name)
    {
        pointer = reinterpret_cast<Fn*>(symbol(name));
        return pointer != nullptr;
    }

private:
    void* symbol(const char* name) const;

    void* m_handle = nullptr;
};

// Calls a bound entry point, or gives the failure value when it is unbound.
template <typename R, typename... Params, typename... Args>
R callBound(R (*fn)(Params...), std::type_identity_t<R> failure, Args&&... args)
{
    return fn ? fn(std::forward<Args>(args)...) : failure;
}

template <typename... Params, typename... Args>
void callBound(void (*fn)(Params...), Args&&... args)
{
    if (fn)
        fn(std::forward<Args>(args)...);
}
