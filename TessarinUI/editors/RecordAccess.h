#pragma once

// Small pieces shared by the item editors' device reads and writes: values
// of a read taken by position, texts of values, and the outcome of a save
// made of several writes.

#include "DevBridgeTypes.h"

#include <QString>

#include <list>
#include <string>
#include <vector>

// The values of one attribute read, by position; a missing position reads
// as an empty value, so a short answer never reads past its end.
class CRecordValues
{
public:
    CRecordValues() = default;
    explicit CRecordValues(const std::list<CKvVarValue>& values) : m_values(values.begin(), values.end()) { }

    std::size_t size() const { return m_values.size(); }
    const CKvVarValue& at(std::size_t index) const;
    // The text of a text value; empty for any other kind.
    std::wstring text(std::size_t index) const;
    // The bytes of a byte value; empty for any other kind.
    CKvID bytes(std::size_t index) const;
    // A boolean; false for any other kind.
    bool flag(std::size_t index) const;
    // A 64-bit integer, or null for any other kind.
    const int64_t* int64(std::size_t index) const;

private:
    std::vector<CKvVarValue> m_values;
};

// Reads keys of id; status 0 with the values, else the read's status and no values.
DevBridgeStatus readRecord(const CKvID& id, const std::list<std::wstring>& keys, CRecordValues* out);

// The outcome of one save: the status of the first write that failed, else
// the status of the last one (the commit). A save is reported as done only
// when every write succeeded.
class CSaveSteps
{
public:
    // Notes one write; true when it succeeded.
    bool note(DevBridgeStatus status);
    bool failed() const { return m_first != 0; }
    // Widened without sign, as the task framework carries results.
    quint64 result() const { return m_first; }

private:
    DevBridgeStatus m_first = 0;
};

QString toQString(const std::wstring& text);
