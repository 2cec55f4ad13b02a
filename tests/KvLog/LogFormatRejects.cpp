// Each case is a wrong use of writeLog that must fail to compile.
#include "LogClient.h"

int main()
{
#if defined(BAD_CASE_narrow_string)
    writeLog(L"%s", L"wide text needs %ls");
#elif defined(BAD_CASE_int_for_text)
    writeLog(L"%ls", 42);
#elif defined(BAD_CASE_text_for_int)
    writeLog(L"%d", L"text");
#elif defined(BAD_CASE_missing_argument)
    writeLog(L"%d and %d", 1);
#elif defined(BAD_CASE_extra_argument)
    writeLog(L"%d", 1, 2);
#endif
    return 0;
}
