#pragma once

// The one log line of a failed check in the record helpers:
// "error <source> <line> ,err=0x<code> lasterr=<errno>".

#include <cstdint>

namespace kvrecords {

void logCheckFailure(const wchar_t* source, unsigned line, uint32_t code);

} // namespace kvrecords
