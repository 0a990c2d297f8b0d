// Language names, character sets and code pages; code-page detection of text
// files and their decoding to UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tarnic/Utils/charset_mapper.h"
#include "platform/win32/types.h"

constexpr UINT kCodePageUtf16LE = 1200;
constexpr UINT kCodePageUtf16BE = 1201;
constexpr UINT kCodePageUtf8 = 65001;
constexpr UINT kCodePageEucJp = 51932;
constexpr UINT kCodePageIso2022Jp = 50220;

class CodePageNotInstalledException : public std::runtime_error {
  public:
    explicit CodePageNotInstalledException(UINT codePage)
        : std::runtime_error("code page " + std::to_string(codePage) + " is not installed"),
          codePage_(codePage) {}
    UINT CodePage() const { return codePage_; }

  private:
    UINT codePage_;
};

// Verdict of SniffJapaneseEncoding. Its numbers differ from those of the
// streaming converter's JapaneseEncodingKind; EncodingKindFromVerdict converts.
enum class JapaneseEncodingVerdict : int {
    Undecided = 1,
    JisEscK = 2,
    EucJp = 3,
    ShiftJis = 4,
    Iso2022Jp = 6,
};

JapaneseEncodingKind EncodingKindFromVerdict(JapaneseEncodingVerdict verdict);

// Language names are compared exactly ("Japanese", "Korean", ...).
BYTE CharsetForLanguageName(const std::string& languageName);
UINT CodePageForCharset(BYTE charset);
UINT CodePageForLanguageName(const std::string& languageName);
UINT CodePageForWideLanguageName(const std::u16string& languageName);

std::string IntToString(int value);
// The leading decimal value, 0 when there is none.
int StringToInt(const std::string& text);

bool IsUTF16CodePage(UINT codePage);
// The code pages this system can decode, as decimal strings; found once.
std::vector<std::string> GetInstalledCodePages();
// EUC-JP and ISO-2022-JP count as installed when Shift-JIS is.
bool IsCodePageInstalled(UINT codePage);

JapaneseEncodingVerdict SniffJapaneseEncoding(const std::uint8_t* bytes, std::size_t length);
// By byte-order mark, then language, then (for Japanese) the bytes themselves.
UINT DetectTextCodePage(const std::uint8_t* bytes, std::size_t length,
                        const std::string& languageName);
// The text as UTF-16, its byte-order mark removed.
std::u16string DecodeTextToWide(const std::uint8_t* bytes, std::size_t length, UINT codePage);
// Ends at the first zero character.
std::u16string DecodeBytesToWide(const std::string& bytes, UINT codePage);
// EUC-JP and ISO-2022-JP go through Shift-JIS.
std::u16string DecodeJapaneseBytesToWide(const std::uint8_t* bytes, std::size_t length,
                                         UINT codePage);
