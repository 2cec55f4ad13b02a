#pragma once

// One usage action held for later: emitting sigWrite() writes it (on the
// object's thread) and then deletes the object. Create it on the heap.

#include <QObject>

#include <cstdint>
#include <string>

class CUEActionWriter : public QObject
{
    Q_OBJECT
public:
    // A null category or action is kept as an empty text.
    CUEActionWriter(const wchar_t* category, const wchar_t* action, uint64_t value, int count);

signals:
    void sigWrite();

private slots:
    void onWriteValue();

private:
    std::wstring m_category;
    std::wstring m_action;
    uint64_t m_value;
    int m_count;
};
