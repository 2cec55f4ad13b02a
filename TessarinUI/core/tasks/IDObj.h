#pragma once

// CTypeObj / CIDObj: the mix-in that gives a page, model or work object the
// id of the device, category or item it shows or works on.

#include "KvID.h"

template <typename T>
class CTypeObj
{
public:
    explicit CTypeObj(const T& id = T()) : m_id(id) { }
    virtual ~CTypeObj() = default;

    virtual T getID() const { return m_id; }
    virtual void setID(const T& id) { m_id = id; }

private:
    T m_id;
};

class CIDObj : public CTypeObj<CKvID>
{
public:
    using CTypeObj<CKvID>::CTypeObj;
};
