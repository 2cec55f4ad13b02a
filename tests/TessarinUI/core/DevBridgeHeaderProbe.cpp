// Compiled by the test devbridge_header_only_in_gateway, which passes only
// when this include is not found: outside the device gateway no file of the
// program sees the device library's entry points.
#include "DevBridge.h"
