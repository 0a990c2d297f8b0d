// Readable text of a registry subtree: one block per key, its full path on the
// first line, then one "name = TYPE:value" line per value, in the order the
// registry enumerates them. "@" names the default value.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/registry.h"

namespace zt::registry {

// The value part of a line: "REG_SZ:text", "REG_DWORD:0x0000002a (42)", ...
std::string FormatValue(DWORD type, const std::vector<BYTE>& data);

// Writes key and every key below it; title is the path printed for key.
LONG DumpKey(HKEY key, const std::string& title, std::ostream& out);

}  // namespace zt::registry
