// Data built into the program (markup schemes), found by type and name as the program's own
// resources are; names compare without regard to ASCII case.
#pragma once

#include <string_view>

// False when no resource of that type and name exists.
bool FindBuiltinResource(std::string_view type, std::string_view name, std::string_view* bytes);
