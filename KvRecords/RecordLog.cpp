/*
 * Writes a failed check to the log and puts errno back, so the caller can still examine it.
 */
#include "RecordLog.h"

#include "LogClient.h"

#include <cerrno>

namespace kvrecords {

void logCheckFailure(const wchar_t* source, unsigned line, uint32_t code)
{
    const int lastError = errno;
    writeLog(L"error %ls %u ,err=0x%X lasterr=%u", source, line, code, static_cast<unsigned>(lastError));
    errno = lastError;
}

} // namespace kvrecords
