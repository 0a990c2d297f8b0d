#include "framework/ansi_text.h"

#include <cstring>

#include "platform/win32/codepage.h"

std::string& WStringToAnsiString(std::string& out, std::u16string_view wide) {
    out = WideToAnsi(wide);
    return out;
}

std::string& WStringToAnsiStringOut(std::string& out, std::u16string_view wide) {
    return WStringToAnsiString(out, wide);
}

std::u16string& AnsiStringToWString(std::u16string& out, std::string_view ansi) {
    out = AnsiToWide(ansi);
    return out;
}

char* WideToNarrow(char* buffer, const WCHAR* wide, std::size_t bufferSize, UINT codePage) {
    if (!buffer || bufferSize == 0) return buffer;
    buffer[0] = 0;
    if (!wide) return buffer;
    std::string narrow = WideToMultiByte(codePage, std::u16string_view(wide));
    std::size_t count = std::min(narrow.size(), bufferSize - 1);
    std::memcpy(buffer, narrow.data(), count);
    buffer[count] = 0;
    return buffer;
}

char* WideToAnsi(char* buffer, const WCHAR* wide, std::size_t bufferSize) {
    return WideToNarrow(buffer, wide, bufferSize, CP_ACP);
}
