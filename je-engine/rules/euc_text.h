// The engine keeps its texts in EUC-JP; messages are written here in UTF-8.
#pragma once

#include <string>
#include <string_view>

std::string EucText(std::string_view utf8);
// EucText of a literal, converted once and kept for the life of the process.
const std::string& EucLiteral(const char* utf8);
