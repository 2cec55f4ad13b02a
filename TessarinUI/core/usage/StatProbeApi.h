#pragma once

// Usage statistics through the outside library statprobe, loaded by name on
// first use. When it is missing every call returns 0 and the next call tries
// to load it again; the program runs normally without it. Safe to call from
// any thread; the library itself must accept calls from several threads.

#include "StatProbe.h"

#include <QLibrary>

#include <cstdint>
#include <mutex>
#include <string>

class CStatProbeApi
{
public:
    static CStatProbeApi* instance();

    // Loads and binds the library; true only when every required entry point is bound.
    bool load();
    // Frees the library; the next call loads it again.
    void unload();

    int install(bool silent, int reserved);
    int uninstall(int reserved);
    int setValueToUrl(int id, int reserved);
    int actionServer(int a, int b, int c);
    int setValue(int id, const std::wstring& text);
    int increment(int id, int amount);
    int send(int mode);
    int process();
    uint64_t beginAction();
    int setActionData(uint64_t handle, const wchar_t* category, const wchar_t* action, uint64_t value, int count);
    // beginAction, then setActionData with the new handle; the latter's result.
    int writeAction(const wchar_t* category, const wchar_t* action, uint64_t value, int count);
    // The library's user id; empty without the library.
    std::wstring userId();

    ~CStatProbeApi();
    CStatProbeApi(const CStatProbeApi&) = delete;
    CStatProbeApi& operator=(const CStatProbeApi&) = delete;

private:
    CStatProbeApi() = default;

    struct EntryPoints
    {
        ue_install_fn install = nullptr;
        ue_uninstall_fn uninstall = nullptr;
        ue_set_value_to_url_fn setValueToUrl = nullptr;
        ue_set_value_fn setValue = nullptr;
        ue_increment_fn increment = nullptr;
        ue_send_fn send = nullptr;
        ue_process_fn process = nullptr;
        ue_action_begin_fn actionBegin = nullptr;
        ue_action_set_date_fn actionSetDate = nullptr;
        ue_action_server_fn actionServer = nullptr;
        ue_get_uid_fn getUid = nullptr;
    };

    bool loadLocked();
    // The entry points, loading the library first while it is not loaded.
    EntryPoints entryPoints();

    std::mutex m_mutex;
    QLibrary m_library;
    EntryPoints m_entries;
    bool m_loggedMissing = false;
};

// Records a usage action; value 0 with count 1 is sent as 1. action may be null.
int writeUsageAction(const wchar_t* category, const wchar_t* action, uint64_t value = 1, int count = 1);
int setUsageValue(int id, const std::wstring& text);
int incrementUsageValue(int id, int amount);
