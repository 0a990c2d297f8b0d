// Wide and ANSI text at the boundary of the framework's helpers.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/types.h"

// The wide text in the ANSI code page; empty for an empty or null text.
std::string& WStringToAnsiString(std::string& out, std::u16string_view wide);
std::string& WStringToAnsiStringOut(std::string& out, std::u16string_view wide);
// The ANSI text as a wide text.
std::u16string& AnsiStringToWString(std::u16string& out, std::string_view ansi);

// Converts a zero-terminated wide text into a buffer of `bufferSize` bytes in
// a code page, always zero-terminated; what does not fit is left out.
char* WideToNarrow(char* buffer, const WCHAR* wide, std::size_t bufferSize, UINT codePage);
char* WideToAnsi(char* buffer, const WCHAR* wide, std::size_t bufferSize);
