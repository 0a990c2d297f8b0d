// Paths at the edge of the system, and the path helpers our code uses.
//
// Narrow paths in our code are in the ANSI code page and may separate folders
// with '\\' or '/'; the system takes UTF-8 with '/'. Conversion happens here
// and nowhere else. Paths handed back to the code use '/'.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/win32/codepage.h"
#include "platform/win32/types.h"

namespace win32 {

// To the system's form. Text that does not convert exactly throws
// TextConversionError: a lossy conversion would name another file.
std::string SystemPath(std::string_view ansiPath);
std::string SystemPath(std::u16string_view widePath);
// From the system's form.
std::string AnsiFromSystemPath(std::string_view path, InvalidText mode = InvalidText::Strict);
std::u16string WideFromSystemPath(std::string_view path, InvalidText mode = InvalidText::Strict);
// Either of the two, by character type, for code written once for both.
template <class Char>
std::basic_string<Char> FromSystemPath(std::string_view path,
                                       InvalidText mode = InvalidText::Strict) {
    if constexpr (std::is_same_v<Char, char>) {
        return AnsiFromSystemPath(path, mode);
    } else {
        return WideFromSystemPath(path, mode);
    }
}

// The parts of a path as _splitpath gives them: drive ("C:"), folder with its
// trailing separator, file name without extension, extension with its dot.
// Both separators are accepted; ANSI text is scanned by character, so a
// double-byte character whose second byte is 0x5C is no separator.
template <class Char>
struct PathParts {
    std::basic_string<Char> drive;
    std::basic_string<Char> dir;
    std::basic_string<Char> fname;
    std::basic_string<Char> ext;
    bool operator==(const PathParts&) const = default;
};

PathParts<char> SplitPath(std::string_view ansiPath);
PathParts<char16_t> SplitPath(std::u16string_view path);
// As _makepath: adds the drive's colon, a separator after the folder and the
// extension's dot where they are missing.
std::string MakePath(const PathParts<char>& parts);
std::u16string MakePath(const PathParts<char16_t>& parts);

// The running program's file (from /proc/self/exe) and its folder.
std::filesystem::path ProgramFile();
std::filesystem::path ProgramFolder();

// Win32 result buffers: a text that does not fit (with its NUL) leaves the
// buffer alone and returns the size it needs, NUL included; otherwise the
// text's length.
template <class Char>
DWORD CopyToBuffer(std::basic_string_view<Char> text, Char* buffer, DWORD size) {
    if (!buffer || text.size() >= size) return static_cast<DWORD>(text.size() + 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = Char();
    return static_cast<DWORD>(text.size());
}

}  // namespace win32

// hModule must be null (the program itself).
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);
