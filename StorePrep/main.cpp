/*
 * Passes the result of storePrepMain on as the exit code of the process.
 */
#include "StorePrep.h"

int main()
{
    return storePrepMain();
}
