// The engine's error texts: one table of codes with a Japanese (Shift-JIS)
// and an English text, and the body of jemt_get_err_msg.
#pragma once

#include <cstdint>
#include <string>

namespace je {

// The text of a code in Shift-JIS (Japanese) or ASCII (English); a code without
// a row gives the fallback with its number.
std::string error_message_text(std::int32_t code, bool english);

// The text in the caller's code, at most 127 bytes, in the engine's message
// buffer (overwritten by the next call). English when MESSAGE_PRINT_LANG is
// exactly "english". Never fails and sets no error.
const char* get_err_msg(std::int32_t code);

}  // namespace je
