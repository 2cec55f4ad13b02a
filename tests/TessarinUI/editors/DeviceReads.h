#pragma once

// Reads of the device library for checking what an editor wrote.

#include "DevBridge.h"

#include <list>
#include <string>

namespace editortest {

// One text attribute as the device library reads it now; "<failed>" when the read fails.
inline std::wstring readText(const CKvID& id, const wchar_t* key)
{
    std::list<CKvVarValue> values;
    if (DevBridge_GetAttributes(id, {key}, &values) != 0 || values.empty())
        return L"<failed>";
    const wchar_t* text = values.front().wstr();
    return text ? text : L"";
}

// The item under parent whose text attribute key reads value; empty when none.
inline CKvID findItem(const CKvID& parent, const wchar_t* key, const std::wstring& value)
{
    std::list<CKvID> children;
    DevBridge_GetChildren(parent, L"", &children, CKvID(0));
    for (const CKvID& child : children)
        if (readText(parent + child, key) == value)
            return parent + child;
    return CKvID();
}

} // namespace editortest
