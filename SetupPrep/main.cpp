/*
 * Passes control to setupPrepMain and returns its result as the exit code.
 */
#include "SetupPrep.h"

int main()
{
    return setupPrepMain();
}
