#include "je-engine/rules/euc_text.h"

#include "platform/win32/codepage.h"

std::string EucText(std::string_view utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}
