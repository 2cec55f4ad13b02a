/*
 * Keeps one read's values by position; the typed getters go through one bounds-checked lookup. It
 * also folds the statuses of a save's writes into one result.
 */
#include "editors/RecordAccess.h"

#include "core/device/DeviceGateway.h"

const CKvVarValue& CRecordValues::at(std::size_t index) const
{
    // Static so that the reference returned for a missing position stays valid after the call.
    static const CKvVarValue empty;
    return index < m_values.size() ? m_values[index] : empty;
}

std::wstring CRecordValues::text(std::size_t index) const
{
    const wchar_t* text = at(index).wstr();
    return text ? std::wstring(text) : std::wstring();
}

CKvID CRecordValues::bytes(std::size_t index) const
{
    return at(index).bytes();
}

bool CRecordValues::flag(std::size_t index) const
{
    const bool* value = at(index).boolPtr();
    return value && *value;
}

const int64_t* CRecordValues::int64(std::size_t index) const
{
    return at(index).int64Ptr();
}

DevBridgeStatus readRecord(const CKvID& id, const std::list<std::wstring>& keys, CRecordValues* out)
{
    std::list<CKvVarValue> values;
    const DevBridgeStatus status = gateway::attributes(id, keys, &values);
    *out = status == 0 ? CRecordValues(values) : CRecordValues();
    return status;
}

bool CSaveSteps::note(DevBridgeStatus status)
{
    // Only the first failure is kept: statuses 0, 5, 7 leave 5 in m_first, while the call for 7
    // still returns false.
    if (status != 0 && m_first == 0)
        m_first = status;
    return status == 0;
}

QString toQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}
