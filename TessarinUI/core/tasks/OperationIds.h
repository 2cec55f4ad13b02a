#pragma once

// Operation ids: the device library names one long operation (a category
// load, a child list, a copy) by an id for GetProgress and Cancel, and
// copies and downloads share one id space there. Every operation the
// program starts takes its id from one process-wide counter, so no two
// live operations share an id and a cancel sent when one task ends never
// reaches another. The counter runs above the ids of video downloads
// (below 10^9, kept in the library's history across runs) and of backup
// jobs (small numbers), and wraps within its own range. Any thread.

#include "KvID.h"

#include <cstdint>
#include <functional>
#include <mutex>

constexpr int32_t FirstOperationId = 1'000'000'000;

// The next id as a one-segment CKvID.
CKvID newOperationId();

// The ids one transfer runs under: the window mints the first before the
// copy starts and passes the sequence in; the copy engine moves on to a
// fresh id after each category it loads; the window reads the current one
// to poll progress and to find the result. Any thread.
class COperationIdSequence
{
public:
    using Mint = std::function<CKvID()>;

    // Mints its first id at once.
    explicit COperationIdSequence(Mint mint = newOperationId);

    CKvID current() const;
    // A fresh id, from now on the current one.
    CKvID next();

private:
    const Mint m_mint;
    mutable std::mutex m_mutex;
    CKvID m_current;
};
