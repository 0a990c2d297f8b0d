// The class the cross-process tests of the browsing service activate: an
// object that hands out a browsing manager, as the engine object does.
#pragma once

#include "platform/com/guid.h"

// {5E0C6A12-3B7D-4C1E-9F20-7A41D2C9B803}
inline constexpr CLSID CLSID_JEBrowsingTestFinder{
    0x5E0C6A12, 0x3B7D, 0x4C1E, {0x9F, 0x20, 0x7A, 0x41, 0xD2, 0xC9, 0xB8, 0x03}};
