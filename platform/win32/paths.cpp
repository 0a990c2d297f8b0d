#include "platform/win32/paths.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"
#include "platform/win32/system_error.h"

namespace win32 {

namespace {

template <class Char>
constexpr bool IsSeparator(Char c) {
    return c == Char('/') || c == Char('\\');
}

std::string WithSlashes(std::string utf8) {
    // In UTF-8 the byte 0x5C is always the backslash itself.
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return utf8;
}

template <class Char>
constexpr bool IsAsciiLetter(Char c) {
    return (c >= Char('a') && c <= Char('z')) || (c >= Char('A') && c <= Char('Z'));
}

// Splits at character boundaries, which for ANSI text means stepping over
// the second byte of a double-byte character.
template <class Char, class Step>
PathParts<Char> split(std::basic_string_view<Char> path, Step nextCharacter) {
    PathParts<Char> parts;
    std::size_t start = 0;
    if (path.size() >= 2 && path[1] == Char(':') && IsAsciiLetter(path[0])) {
        parts.drive = path.substr(0, 2);
        start = 2;
    }
    std::size_t nameStart = start;
    std::size_t lastDot = std::basic_string_view<Char>::npos;
    for (std::size_t i = start; i < path.size(); i = nextCharacter(path, i)) {
        if (IsSeparator(path[i])) {
            nameStart = i + 1;
            lastDot = std::basic_string_view<Char>::npos;
        } else if (path[i] == Char('.')) {
            lastDot = i;
        }
    }
    parts.dir = path.substr(start, nameStart - start);
    std::size_t nameEnd = lastDot == std::basic_string_view<Char>::npos ? path.size() : lastDot;
    parts.fname = path.substr(nameStart, nameEnd - nameStart);
    parts.ext = path.substr(nameEnd);
    return parts;
}

template <class Char>
std::basic_string<Char> make(const PathParts<Char>& parts) {
    std::basic_string<Char> path = parts.drive;
    if (path.size() == 1) path += Char(':');
    path += parts.dir;
    if (!parts.dir.empty() && !IsSeparator(parts.dir.back())) path += Char('/');
    path += parts.fname;
    if (!parts.ext.empty() && parts.ext.front() != Char('.')) path += Char('.');
    path += parts.ext;
    return path;
}

// Absolute and without "." and ".." steps, as Windows resolves them, on the
// text alone. A trailing separator stays only where the name had one.
std::string FullPath(const std::string& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error) throw FileSystemError(error.value(), "Cannot resolve", path);
    std::string text = full.lexically_normal().string();
    if (text.size() > 1 && text.back() == '/' && !IsSeparator(path.back())) text.pop_back();
    return text;
}

template <class Char>
DWORD GetFullPathName(const Char* fileName, DWORD bufferLength, Char* buffer, Char** filePart) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    try {
        std::basic_string<Char> full = FromSystemPath<Char>(FullPath(SystemPath(fileName)));
        DWORD result = CopyToBuffer<Char>(full, buffer, bufferLength);
        if (result < bufferLength && filePart) {
            auto slash = full.find_last_of(Char('/'));
            *filePart = slash + 1 == full.size() ? nullptr : buffer + slash + 1;
        }
        return result;
    } catch (const TextConversionError&) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    } catch (const FileSystemError& e) {
        SetLastErrorFromErrno(e.code().value());
    }
    return 0;
}

// A name that does not fit is cut to the buffer, as GetModuleFileName does.
template <class Char>
DWORD GetModuleFileName(HMODULE module, Char* fileName, DWORD size) {
    if (module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    try {
        std::basic_string<Char> path = FromSystemPath<Char>(ProgramFile().string());
        if (size == 0) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        DWORD length = std::min<DWORD>(static_cast<DWORD>(path.size()), size - 1);
        path.copy(fileName, length);
        fileName[length] = Char();
        if (length < path.size()) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return size;
        }
        SetLastError(ERROR_SUCCESS);
        return length;
    } catch (const TextConversionError&) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    } catch (const FileSystemError& e) {
        SetLastErrorFromErrno(e.code().value());
    }
    return 0;
}

}  // namespace

std::string SystemPath(std::string_view ansiPath) {
    return WithSlashes(AnsiToUtf8(ansiPath, InvalidText::Strict));
}

std::string SystemPath(std::u16string_view widePath) {
    return WithSlashes(Utf16ToUtf8(widePath, InvalidText::Strict));
}

std::string AnsiFromSystemPath(std::string_view path, InvalidText mode) {
    return Utf8ToAnsi(path, mode);
}

std::u16string WideFromSystemPath(std::string_view path, InvalidText mode) {
    return Utf8ToUtf16(path, mode);
}

PathParts<char> SplitPath(std::string_view ansiPath) {
    return split<char>(ansiPath, [](std::string_view text, std::size_t i) {
        bool doubleByte = IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size();
        return i + (doubleByte ? 2 : 1);
    });
}

PathParts<char16_t> SplitPath(std::u16string_view path) {
    return split<char16_t>(path, [](std::u16string_view, std::size_t i) { return i + 1; });
}

std::string MakePath(const PathParts<char>& parts) { return make(parts); }

std::u16string MakePath(const PathParts<char16_t>& parts) { return make(parts); }

std::filesystem::path ProgramFile() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw FileSystemError(error.value(), "Cannot read", "/proc/self/exe");
    return path;
}

std::filesystem::path ProgramFolder() { return ProgramFile().parent_path(); }

}  // namespace win32

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    return win32::GetModuleFileName(module, fileName, size);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    return win32::GetModuleFileName(module, fileName, size);
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
    return win32::GetFullPathName(fileName, bufferLength, buffer, filePart);
}

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart) {
    return win32::GetFullPathName(fileName, bufferLength, buffer, filePart);
}
