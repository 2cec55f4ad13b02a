/*
 * Hands the command line and the standard streams to apiPatchMain; a result of -3 reaches a shell
 * as 253.
 */
#include "ApiPatcher.h"

#include <iostream>

int main(int argc, char** argv)
{
    return apiPatchMain(argc, argv, std::cout, std::cerr);
}
