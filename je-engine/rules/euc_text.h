// The engine keeps its texts in EUC-JP; messages are written here in UTF-8.
#pragma once

#include <string>
#include <string_view>

std::string EucText(std::string_view utf8);
