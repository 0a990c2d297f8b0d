#include "Tarnic/Utils/code_pages.h"

#include <charconv>
#include <cstdio>

#include "platform/win32/byte_order.h"
#include "platform/win32/codepage.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;

// Code pages worth asking the system about; what it can decode is installed.
constexpr UINT kCandidateCodePages[] = {437,  874,  932,   936,   949,   950,   1200,  1201,
                                        1250, 1251, 1252,  1253,  1254,  1255,  1256,  1257,
                                        1258, 1361, 20932, 50220, 50221, 50222, 51932, 65001};

std::u16string ConvertWithCodePage(std::string_view bytes, UINT codePage) {
    std::u16string wide = MultiByteToWide(codePage, bytes);
    if (const auto zero = wide.find(u'\0'); zero != std::u16string::npos) wide.resize(zero);
    return wide;
}

bool HasPrefix(const std::uint8_t* bytes, std::size_t length, std::uint8_t first,
               std::uint8_t second) {
    return length > 1 && bytes[0] == first && bytes[1] == second;
}

}  // namespace

JapaneseEncodingKind EncodingKindFromVerdict(JapaneseEncodingVerdict verdict) {
    switch (verdict) {
        case JapaneseEncodingVerdict::JisEscK:
            return kEncodingJisEscK;
        case JapaneseEncodingVerdict::EucJp:
            return kEncodingEucJp;
        case JapaneseEncodingVerdict::ShiftJis:
            return kEncodingShiftJis;
        case JapaneseEncodingVerdict::Iso2022Jp:
            return kEncodingJisEscDollarAt;
        case JapaneseEncodingVerdict::Undecided:
            break;
    }
    return kEncodingUndecided;
}

BYTE CharsetForLanguageName(const std::string& languageName) {
    struct Entry {
        const char* name;
        BYTE charset;
    };
    // "English" maps to the Shift-JIS set: the programs show English beside Japanese.
    static constexpr Entry kCharsets[] = {{"Japanese", 128}, {"Korean", 129},  {"Arabic", 178},
                                          {"Chinese", 136},  {"Russian", 204}, {"English", 128}};
    for (const Entry& entry : kCharsets) {
        if (languageName == entry.name) return entry.charset;
    }
    return 0;
}

UINT CodePageForCharset(BYTE charset) {
    switch (charset) {
        case 128:
            return kShiftJISCodePage;
        case 129:
            return 949;
        case 130:
            return 1361;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        default:
            return 1252;
    }
}

UINT CodePageForLanguageName(const std::string& languageName) {
    return CodePageForCharset(CharsetForLanguageName(languageName));
}

UINT CodePageForWideLanguageName(const std::u16string& languageName) {
    return CodePageForLanguageName(WideToAnsi(languageName));
}

std::string IntToString(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

int StringToInt(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string::npos) return 0;
    if (text[start] == '+') ++start;
    int value = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

bool IsUTF16CodePage(UINT codePage) { return IntToString(static_cast<int>(codePage)) == "1200"; }

std::vector<std::string> GetInstalledCodePages() {
    static const std::vector<std::string> installed = [] {
        std::vector<std::string> found;
        for (UINT codePage : kCandidateCodePages) {
            if (IsValidCodePage(codePage)) found.push_back(IntToString(static_cast<int>(codePage)));
        }
        return found;
    }();
    return installed;
}

bool IsCodePageInstalled(UINT codePage) {
    std::string text = IntToString(static_cast<int>(codePage));
    if (text == "51932" || text == "50220") text = "932";
    for (const std::string& installed : GetInstalledCodePages()) {
        if (installed == text) return true;
    }
    return false;
}

JapaneseEncodingVerdict SniffJapaneseEncoding(const std::uint8_t* bytes, std::size_t length) {
    std::size_t next = 0;
    // The end of the data and a byte 0xFF both end the scan.
    auto read = [&]() -> int {
        if (next >= length || bytes[next] == 0xFF) return -1;
        return bytes[next++];
    };
    bool sawUpperByte = false;
    for (int byte = read(); byte >= 0; byte = read()) {
        if (byte == kEsc) {
            byte = read();
            if (byte == '$') {
                byte = read();
                if (byte == '@' || byte == 'B') return JapaneseEncodingVerdict::Iso2022Jp;
                if (byte == '(') {
                    byte = read();
                    if (byte == 'D') return JapaneseEncodingVerdict::Iso2022Jp;
                }
            } else if (byte == '&') {
                static constexpr int kRest[] = {'@', kEsc, '$', 'B'};
                bool matched = true;
                for (int expected : kRest) {
                    byte = read();
                    if (byte != expected) {
                        matched = false;
                        break;
                    }
                }
                if (matched) return JapaneseEncodingVerdict::Iso2022Jp;
            } else if (byte == 'K') {
                return JapaneseEncodingVerdict::JisEscK;
            }
            if (byte < 0) break;
        }
        // The byte that did not continue an escape sequence is classified too.
        if (byte >= 0x80 && byte <= 0xA0) return JapaneseEncodingVerdict::ShiftJis;
        if (byte == 0xFD || byte == 0xFE) return JapaneseEncodingVerdict::EucJp;
        if (byte >= 0xA1 && byte <= 0xFC) sawUpperByte = true;
    }
    return sawUpperByte ? JapaneseEncodingVerdict::EucJp : JapaneseEncodingVerdict::Undecided;
}

UINT DetectTextCodePage(const std::uint8_t* bytes, std::size_t length,
                        const std::string& languageName) {
    if (HasPrefix(bytes, length, 0xFF, 0xFE)) return kCodePageUtf16LE;
    if (HasPrefix(bytes, length, 0xFE, 0xFF)) return kCodePageUtf16BE;
    if (HasPrefix(bytes, length, 0xEF, 0xBB)) return kCodePageUtf8;
    UINT guess = languageName.empty() || languageName == "English"
                     ? GetACP()
                     : CodePageForLanguageName(languageName);
    if (guess == kShiftJISCodePage || languageName.empty()) {
        switch (SniffJapaneseEncoding(bytes, length)) {
            case JapaneseEncodingVerdict::EucJp:
                guess = kCodePageEucJp;
                break;
            case JapaneseEncodingVerdict::Iso2022Jp:
                guess = kCodePageIso2022Jp;
                break;
            default:
                break;
        }
    }
    if (!IsCodePageInstalled(guess)) throw CodePageNotInstalledException(guess);
    return guess;
}

std::u16string DecodeTextToWide(const std::uint8_t* bytes, std::size_t length, UINT codePage) {
    if (IsUTF16CodePage(codePage)) {
        std::size_t start = 0;
        if (HasPrefix(bytes, length, 0xFF, 0xFE)) start = 2;
        return byte_order::LoadUtf16Little(bytes + start, (length - start) / 2);
    }
    std::size_t start = 0;
    if (HasPrefix(bytes, length, 0xFF, 0xFE)) {
        start = 2;
    } else if (HasPrefix(bytes, length, 0xEF, 0xBB)) {
        start = length > 2 && bytes[2] == 0xBF ? 3 : 2;
    } else if (HasPrefix(bytes, length, 0xFE, 0xFF)) {
        return byte_order::LoadUtf16Big(bytes + 2, (length - 2) / 2);
    }
    return DecodeBytesToWide(
        std::string(reinterpret_cast<const char*>(bytes) + start, length - start), codePage);
}

std::u16string DecodeBytesToWide(const std::string& bytes, UINT codePage) {
    if (codePage == kCodePageEucJp || codePage == kCodePageIso2022Jp) {
        return DecodeJapaneseBytesToWide(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size(), codePage);
    }
    return ConvertWithCodePage(bytes, codePage);
}

std::u16string DecodeJapaneseBytesToWide(const std::uint8_t* bytes, std::size_t length,
                                         UINT codePage) {
    if (codePage != kCodePageEucJp && codePage != kCodePageIso2022Jp) {
        return ConvertWithCodePage(std::string_view(reinterpret_cast<const char*>(bytes), length),
                                   codePage);
    }
    CharsetMapper2SJIS mapper;
    mapper.SetText(bytes, length, codePage);
    std::string shiftJis(mapper.AvailableLength(), '\0');
    shiftJis.resize(mapper.ReadOutput(shiftJis.data(), shiftJis.size()));
    return ConvertWithCodePage(shiftJis, kShiftJISCodePage);
}
