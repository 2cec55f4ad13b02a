/*
 * Passes usage statistics to a library resolved at run time. The free functions at the end go
 * through the one shared object. Its calls take a copy of the bound function pointers under the
 * mutex, loading the library first if needed, and then enter the library with the mutex released.
 * A pointer that is not bound makes the call return 0 or an empty text, so callers need no check
 * of their own.
 */
#include "core/usage/StatProbeApi.h"

#include "LogClient.h"
#include "core/files/OutsideLibrary.h"

#include <array>

namespace {

const QString kLibraryName = QStringLiteral("statprobe");
constexpr int kUserIdCapacity = 255;

template <typename Fn>
void bind(QLibrary& library, Fn& entry, const char* name)
{
    // resolve() gives null for a name the library does not export, so every pointer is tested
    // before use.
    entry = reinterpret_cast<Fn>(library.resolve(name));
}

} // namespace

CStatProbeApi* CStatProbeApi::instance()
{
    // Built by the first caller, which the language makes thread-safe; its destructor unloads the
    // library when the program ends.
    static CStatProbeApi api;
    return &api;
}

CStatProbeApi::~CStatProbeApi()
{
    unload();
}

bool CStatProbeApi::load()
{
    std::lock_guard lock(m_mutex);
    return loadLocked();
}

// The caller holds m_mutex, which is not recursive: entryPoints() therefore calls this and not
// load(), which would lock a second time.
bool CStatProbeApi::loadLocked()
{
    if (!m_library.isLoaded() && !loadOutsideLibrary(m_library, kLibraryName)) {
        // Later calls try the load again, so only the first failure is logged.
        if (!m_loggedMissing)
            writeLog(L"CStatProbeApi::load: statprobe not loaded: %ls", m_library.errorString().toStdWString().c_str());
        m_loggedMissing = true;
        return false;
    }
    EntryPoints& e = m_entries;
    bind(m_library, e.install, "ue_install");
    bind(m_library, e.uninstall, "ue_uninstall");
    bind(m_library, e.setValueToUrl, "ue_set_value_to_url");
    bind(m_library, e.setValue, "ue_set_value");
    bind(m_library, e.increment, "ue_increment");
    bind(m_library, e.send, "ue_send");
    bind(m_library, e.process, "ue_process");
    bind(m_library, e.actionBegin, "ue_action_begin");
    bind(m_library, e.actionSetDate, "ue_action_set_date");
    bind(m_library, e.actionServer, "ue_action_server");
    bind(m_library, e.getUid, "ue_get_uid");
    const bool complete = e.install && e.uninstall && e.setValueToUrl && e.setValue && e.actionSetDate && e.increment
                          && e.send && e.process && e.actionBegin && e.actionServer && e.getUid;
    if (!complete)
        writeLog(L"CStatProbeApi::load: statprobe lacks entry points");
    // With some names missing the library stays loaded and the pointers found stay bound, so calls
    // that have theirs still reach it although load() answers false.
    return complete;
}

void CStatProbeApi::unload()
{
    std::lock_guard lock(m_mutex);
    // The pointers lead into the library's code, so they are cleared before it is unloaded.
    m_entries = {};
    if (m_library.isLoaded())
        m_library.unload();
}

CStatProbeApi::EntryPoints CStatProbeApi::entryPoints()
{
    std::lock_guard lock(m_mutex);
    if (!m_library.isLoaded())
        loadLocked();
    return m_entries;
}

int CStatProbeApi::install(bool silent, int reserved)
{
    auto e = entryPoints();
    return e.install ? e.install(silent, reserved) : 0;
}

int CStatProbeApi::uninstall(int reserved)
{
    auto e = entryPoints();
    return e.uninstall ? e.uninstall(reserved) : 0;
}

int CStatProbeApi::setValueToUrl(int id, int reserved)
{
    auto e = entryPoints();
    return e.setValueToUrl ? e.setValueToUrl(id, reserved) : 0;
}

int CStatProbeApi::actionServer(int a, int b, int c)
{
    auto e = entryPoints();
    return e.actionServer ? e.actionServer(a, b, c) : 0;
}

int CStatProbeApi::setValue(int id, const std::wstring& text)
{
    auto e = entryPoints();
    return e.setValue ? e.setValue(id, text.c_str()) : 0;
}

int CStatProbeApi::increment(int id, int amount)
{
    auto e = entryPoints();
    return e.increment ? e.increment(id, amount) : 0;
}

int CStatProbeApi::send(int mode)
{
    auto e = entryPoints();
    return e.send ? e.send(mode) : 0;
}

int CStatProbeApi::process()
{
    auto e = entryPoints();
    return e.process ? e.process() : 0;
}

uint64_t CStatProbeApi::beginAction()
{
    auto e = entryPoints();
    return e.actionBegin ? e.actionBegin() : 0;
}

int CStatProbeApi::setActionData(uint64_t handle, const wchar_t* category, const wchar_t* action, uint64_t value,
                                 int count)
{
    auto e = entryPoints();
    return e.actionSetDate ? e.actionSetDate(handle, category, action, value, count) : 0;
}

int CStatProbeApi::writeAction(const wchar_t* category, const wchar_t* action, uint64_t value, int count)
{
    // One binding for the pair: a library that appears in between must not
    // receive an action without its handle.
    auto e = entryPoints();
    // Both pointers are tested before the first call, so no action is begun whose handle could not
    // be passed on.
    if (!e.actionBegin || !e.actionSetDate)
        return 0;
    return e.actionSetDate(e.actionBegin(), category, action, value, count);
}

std::wstring CStatProbeApi::userId()
{
    auto e = entryPoints();
    if (!e.getUid)
        return {};
    // Zero-filled, and scanned only up to its size: an id of 255 characters without a closing zero
    // is still read within the buffer.
    std::array<wchar_t, kUserIdCapacity> buffer{};
    e.getUid(buffer.data(), kUserIdCapacity);
    std::size_t length = 0;
    while (length < buffer.size() && buffer[length])
        ++length;
    return std::wstring(buffer.data(), length);
}

int writeUsageAction(const wchar_t* category, const wchar_t* action, uint64_t value, int count)
{
    if (count == 1 && value == 0)
        value = 1;
    return CStatProbeApi::instance()->writeAction(category, action, value, count);
}

int setUsageValue(int id, const std::wstring& text)
{
    return CStatProbeApi::instance()->setValue(id, text);
}

int incrementUsageValue(int id, int amount)
{
    return CStatProbeApi::instance()->increment(id, amount);
}
