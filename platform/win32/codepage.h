// Code pages: conversion between narrow text in a code page and UTF-16, with
// Win32 semantics, over glibc iconv; and the string helpers our own code uses at
// the edge of the operating system (file names, terminal, toolkit).
//
// The ANSI code page is 932 unless the environment variable ZTPRO_ANSI_CODEPAGE
// names another supported single- or multi-byte code page.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_MACCP = 2;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_SYMBOL = 42;
constexpr UINT CP_UTF7 = 65000;
constexpr UINT CP_UTF8 = 65001;

// Shift-JIS: the engines' Japanese text, and the lists and dictionaries they
// read, are in this code page whatever the ANSI code page is.
constexpr UINT kShiftJISCodePage = 932;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_COMPOSITE = 0x00000002;
constexpr DWORD MB_USEGLYPHCHARS = 0x00000004;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

constexpr DWORD WC_DISCARDNS = 0x00000010;
constexpr DWORD WC_SEPCHARS = 0x00000020;
constexpr DWORD WC_DEFAULTCHAR = 0x00000040;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
constexpr DWORD WC_COMPOSITECHECK = 0x00000200;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

constexpr UINT MAX_LEADBYTES = 12;
constexpr UINT MAX_DEFAULTCHAR = 2;

struct CPINFO {
    UINT MaxCharSize;
    BYTE DefaultChar[MAX_DEFAULTCHAR];
    BYTE LeadByte[MAX_LEADBYTES];  // pairs of inclusive ranges, ended by a 0,0 pair
};
using LPCPINFO = CPINFO*;

struct CPINFOEXA {
    UINT MaxCharSize;
    BYTE DefaultChar[MAX_DEFAULTCHAR];
    BYTE LeadByte[MAX_LEADBYTES];
    WCHAR UnicodeDefaultChar;
    UINT CodePage;
    CHAR CodePageName[MAX_PATH];
};
using LPCPINFOEXA = CPINFOEXA*;

struct CPINFOEXW {
    UINT MaxCharSize;
    BYTE DefaultChar[MAX_DEFAULTCHAR];
    BYTE LeadByte[MAX_LEADBYTES];
    WCHAR UnicodeDefaultChar;
    UINT CodePage;
    WCHAR CodePageName[MAX_PATH];
};
using LPCPINFOEXW = CPINFOEXW*;

// Supported code pages: 437, 932, 1200, 1201, 1252, 20932, 50220, 50221, 50222,
// 51932, 65001, and CP_ACP, CP_OEMCP, CP_THREAD_ACP. Every call starts in the
// initial shift state and ends in it (ISO-2022-JP output returns to ASCII).
// WC_COMPOSITECHECK and its companions are accepted but compose nothing;
// MB_COMPOSITE and MB_USEGLYPHCHARS are refused (ERROR_INVALID_FLAGS). The
// ISO-2022-JP pages take lpDefaultChar in Shift-JIS.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        BOOL* lpUsedDefaultChar);

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
BOOL GetCPInfoExA(UINT CodePage, DWORD dwFlags, LPCPINFOEXA lpCPInfoEx);
BOOL GetCPInfoExW(UINT CodePage, DWORD dwFlags, LPCPINFOEXW lpCPInfoEx);
BOOL IsValidCodePage(UINT CodePage);
UINT GetACP();
UINT GetOEMCP();
BOOL IsDBCSLeadByte(BYTE TestChar);
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);

// Character stepping in the ANSI code page (CharNextExA: in the given one).
LPSTR CharNextA(LPCSTR lpsz);
LPSTR CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent);
LPSTR CharNextExA(WORD CodePage, LPCSTR lpCurrentChar, DWORD dwFlags);

// ---- String helpers for our own code ----

// The arithmetic between JIS X 0208 codes and Shift-JIS byte pairs, one copy
// for the code pages here and for the engines, which convert by it alone. It
// maps the JIS rows only: code page 932's extension rows (NEC-selected and IBM
// codes, user-defined rows) are the caller's to map, before or after, as its
// own text keeps them.

// The Shift-JIS byte pair of a JIS X 0208 code: row and cell bytes, 0x21 to
// 0x7E each (as ISO-2022-JP and, less 0x80, EUC-JP carry them).
constexpr std::array<BYTE, 2> JisToShiftJis(BYTE row, BYTE cell) {
    const BYTE first = static_cast<BYTE>(((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0));
    const BYTE second =
        static_cast<BYTE>((row & 1) ? cell + (cell <= 0x5F ? 0x1F : 0x20) : cell + 0x7E);
    return {first, second};
}

// The JIS X 0208 row and cell of a Shift-JIS byte pair. They are computed for
// any two bytes, and `inJisRows` says whether both came out in 0x21 to 0x7E:
// the engines keep the row and cell of a pair that is no JIS character too,
// and take a trail byte of 0x7F as 0x80, where a code-page conversion first
// refuses a lead byte outside 0x81-0x9F and 0xE0-0xEF or a trail byte outside
// 0x40-0x7E and 0x80-0xFC.
struct JisCode {
    BYTE row = 0;
    BYTE cell = 0;
    bool inJisRows = false;
};
constexpr JisCode ShiftJisToJis(BYTE lead, BYTE trail) {
    int row = lead <= 0x9F ? 2 * (lead - 0x71) + 1 : 2 * (lead - 0xB1) + 1;
    int cell = trail > 0x7F ? trail - 1 : trail;
    if (cell >= 0x9E) {
        cell -= 0x7D;
        ++row;
    } else {
        cell -= 0x1F;
    }
    return {static_cast<BYTE>(row), static_cast<BYTE>(cell),
            row >= 0x21 && row <= 0x7E && cell >= 0x21 && cell <= 0x7E};
}

// Raised by the strict helpers when text is malformed in its encoding or has a
// character the target code page cannot represent exactly.
class TextConversionError : public std::runtime_error {
  public:
    TextConversionError(const std::string& message, UINT codePage)
        : std::runtime_error(message), codePage_(codePage) {}
    UINT CodePage() const { return codePage_; }

  private:
    UINT codePage_;
};

// Replace: malformed input becomes U+FFFD (or the code page's default character),
// unmappable characters become the default character, as the Win32 functions do.
// Strict: both throw TextConversionError; no best-fit mapping is used.
enum class InvalidText { Replace, Strict };

std::string Utf16ToUtf8(std::u16string_view text, InvalidText mode = InvalidText::Replace);
std::u16string Utf8ToUtf16(std::string_view text, InvalidText mode = InvalidText::Replace);

// The UTF-16 units of well-formed UTF-8 into `units`, and into `starts` for
// each unit the offset of the byte its character begins at (both units of a
// pair have their sequence's), then the text's size: a piece of the units is
// then a piece of the bytes. The room of both is kept from call to call, for
// callers that convert text after text. False, with both unspecified, when
// the text is not well-formed: Utf8ToUtf16 says how bad sequences are replaced.
bool Utf8ToUtf16Units(std::string_view text, std::u16string& units,
                      std::vector<std::uint32_t>& starts);

std::u16string MultiByteToWide(UINT codePage, std::string_view text,
                               InvalidText mode = InvalidText::Replace);
std::string WideToMultiByte(UINT codePage, std::u16string_view text,
                            InvalidText mode = InvalidText::Replace);

// ANSI means the code page GetACP() returns at the time of the call.
std::u16string AnsiToWide(std::string_view text, InvalidText mode = InvalidText::Replace);
std::string WideToAnsi(std::u16string_view text, InvalidText mode = InvalidText::Replace);
std::string AnsiToUtf8(std::string_view text, InvalidText mode = InvalidText::Replace);
std::string Utf8ToAnsi(std::string_view text, InvalidText mode = InvalidText::Replace);
