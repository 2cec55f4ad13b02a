// Compiled by the test command, not linked: as it is it builds; with
// TESSARIN_LEAVE_OUT_A_ROW (a data type whose row is missing) it must not.

#include "DataTypeTable.h"

namespace {

constexpr kvcore::DataTypeRows rows()
{
    kvcore::DataTypeRows copy = kvcore::kDataTypes;
#ifdef TESSARIN_LEAVE_OUT_A_ROW
    copy[DT_Last - DT_First] = {};
#endif
    return copy;
}

static_assert(kvcore::oneRowPerDataType(rows()), "one row per data type");

} // namespace
