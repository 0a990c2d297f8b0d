#include "framework/code_page_names.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/common_prefs.h"

namespace {

struct CodePageName {
    const char* key;
    const char16_t* english;
    const char16_t* japanese;
    const char16_t* spanish;
};

constexpr CodePageName kCodePages[] = {
    {"037", u"EBCDIC", u"EBCDIC", u"EBCDIC"},
    {"437", u"United States (MS-DOS)", u"米国 (MS-DOS)", u"Estados Unidos (MS-DOS)"},
    {"500", u"EBCDIC (500V1)", u"EBCDIC (500V1)", u"EBCDIC (500V1)"},
    {"708", u"Arabic (ASMO 708)", u"アラビア語 (ASMO 708)", u"Árabe (ASMO 708)"},
    {"709", u"Arabic (ASMO 449+, BCON V4)", u"アラビア語 (ASMO 449+, BCON V4)",
     u"Árabe (ASMO 449+, BCON V4)"},
    {"710", u"Arabic (Transparent Arabic)", u"アラビア語 (Transparent Arabic)",
     u"Árabe (árabe transparente)"},
    {"720", u"Arabic (Transparent ASMO)", u"アラビア語 (Transparent ASMO)",
     u"Árabe (ASMO transparente)"},
    {"737", u"Greek (formerly 437G)", u"ギリシャ語 (旧 437G)", u"Griego (antes 437G)"},
    {"775", u"Baltic", u"バルト語", u"Báltico"},
    {"850", u"Latin I (MS-DOS Multilingual)", u"ラテン I (MS-DOS 多言語)",
     u"Latín I (MS-DOS multilingüe)"},
    {"852", u"Latin II (MS-DOS Slavic)", u"ラテン II (MS-DOS スラブ語)",
     u"Latín II (MS-DOS eslavo)"},
    {"855", u"Cyrillic IBM (primarily Russian)", u"キリル言語 IBM (主にロシア語)",
     u"Cirílico IBM (sobre todo ruso)"},
    {"857", u"Turkish (IBM)", u"トルコ語 (IBM)", u"Turco (IBM)"},
    {"860", u"Portuguese (MS-DOS)", u"ポルトガル語 (MS-DOS)", u"Portugués (MS-DOS)"},
    {"861", u"Icelandic (MS-DOS)", u"アイスランド語 (MS-DOS)", u"Islandés (MS-DOS)"},
    {"862", u"Hebrew", u"ヘブライ語", u"Hebreo"},
    {"863", u"Canadian French (MS-DOS)", u"カナダ フランス語 (MS-DOS)",
     u"Francés canadiense (MS-DOS)"},
    {"864", u"Arabic", u"アラビア語", u"Árabe"},
    {"865", u"Nordic (MS-DOS)", u"北欧言語 (MS-DOS)", u"Nórdico (MS-DOS)"},
    {"866", u"Russian (MS-DOS)", u"ロシア語 (MS-DOS)", u"Ruso (MS-DOS)"},
    {"869", u"Modern Greek (IBM)", u"現代ギリシャ語 (IBM)", u"Griego moderno (IBM)"},
    {"874", u"Thai", u"タイ語", u"Tailandés"},
    {"875", u"EBCDIC", u"EBCDIC", u"EBCDIC"},
    {"932", u"Japan (Shift-JIS)", u"日本語 (Shift-JIS)", u"Japonés (Shift-JIS)"},
    {"936", u"Chinese (PRC, Singapore)", u"中国語 (中華人民共和国、シンガポール)",
     u"Chino (RPC, Singapur)"},
    {"949", u"Korean", u"韓国語", u"Coreano"},
    {"950", u"Chinese (Taiwan; Hong Kong, PRC) ", u"中国語 (台湾、香港)",
     u"Chino (Taiwán; Hong Kong, RPC)"},
    {"1026", u"EBCDIC", u"EBCDIC", u"EBCDIC"},
    {"1200", u"Unicode", u"Unicode", u"Unicode"},
    {"1201", u"Unicode (Big-Endian)", u"Unicode (ビッグ エンディアン)", u"Unicode (big-endian)"},
    {"1250", u"Eastern European (Windows)", u"東ヨーロッパ言語 (Windows)",
     u"Europa oriental (Windows)"},
    {"1251", u"Cyrillic (Windows)", u"キリル言語 (Windows)", u"Cirílico (Windows)"},
    {"1252", u"US ANSI (Windows)", u"米国 ANSI (Windows)", u"ANSI de EE. UU. (Windows)"},
    {"1253", u"Greek (Windows)", u"ギリシャ語 (Windows)", u"Griego (Windows)"},
    {"1254", u"Turkish (Windows)", u"トルコ語 (Windows)", u"Turco (Windows)"},
    {"1255", u"Hebrew", u"ヘブライ語", u"Hebreo"},
    {"1256", u"Arabic", u"アラビア語", u"Árabe"},
    {"1257", u"Baltic", u"バルト語", u"Báltico"},
    {"1258", u"Vietnamese (Windows)", u"ベトナム語 (Windows)", u"Vietnamita (Windows)"},
    {"1361", u"Korean (Johab)", u"韓国語 (Johab)", u"Coreano (Johab)"},
    {"10000", u"Roman (Macintosh)", u"西ヨーロッパ言語 (Macintosh)", u"Romano (Macintosh)"},
    {"10001", u"Japanese (Macintosh)", u"日本語 (Macintosh)", u"Japonés (Macintosh)"},
    {"10007", u"Greek I (Macintosh)", u"ギリシャ語 I (Macintosh)", u"Griego I (Macintosh)"},
    {"10029", u"Latin II (Macintosh)", u"ラテン II (Macintosh)", u"Latín II (Macintosh)"},
    {"10079", u"Icelandic (Macintosh)", u"アイスランド語 (Macintosh)", u"Islandés (Macintosh)"},
    {"10081", u"Turkish (Macintosh)", u"トルコ語 (Macintosh)", u"Turco (Macintosh)"},
    {"20105", u"IA5 (IRV)", u"IA5 (IRV)", u"IA5 (IRV)"},
    {"20106", u"German (IA5)", u"ドイツ語 (IA5)", u"Alemán (IA5)"},
    {"20107", u"Swedish (IA5)", u"スウェーデン語 (IA5)", u"Sueco (IA5)"},
    {"20108", u"Norwegian (IA5)", u"ノルウェー語 (IA5)", u"Noruego (IA5)"},
    {"20866", u"Cyrillic (KOI8-R)", u"キリル言語 (KOI8-R)", u"Cirílico (KOI8-R)"},
    {"28591", u"Western (ISO)", u"西ヨーロッパ言語 (ISO)", u"Occidental (ISO)"},
    {"28592", u"Central European (ISO)", u"中央ヨーロッパ言語 (ISO)", u"Europa central (ISO)"},
    {"28593", u"Latin 3 (ISO)", u"ラテン 3 (ISO)", u"Latín 3 (ISO)"},
    {"28594", u"Baltic (ISO)", u"バルト語 (ISO)", u"Báltico (ISO)"},
    {"28595", u"Cyrillic (ISO)", u"キリル言語 (ISO)", u"Cirílico (ISO)"},
    {"28596", u"Arabic (ISO)", u"アラビア語 (ISO)", u"Árabe (ISO)"},
    {"28597", u"Greek (ISO)", u"ギリシャ語 (ISO)", u"Griego (ISO)"},
    {"28598", u"Hebrew (ISO)", u"ヘブライ語 (ISO)", u"Hebreo (ISO)"},
    {"50220", u"Japanese (JIS)", u"日本語 (JIS)", u"Japonés (JIS)"},
    {"50221", u"Japanese (JIS-Allow 1 byte Kana)", u"日本語 (JIS 1 バイト カナ可)",
     u"Japonés (JIS, kana de 1 byte)"},
    {"50222", u"Japanese (JIS-Allow 1 byte Kana)", u"日本語 (JIS 1 バイト カナ可)",
     u"Japonés (JIS, kana de 1 byte)"},
    {"50225", u"Korean (ISO)", u"韓国語 (ISO)", u"Coreano (ISO)"},
    {"50932", u"Japanese (Auto Select)", u"日本語 (自動選択)", u"Japonés (selección automática)"},
    {"50949", u"Korean (Auto Select)", u"韓国語 (自動選択)", u"Coreano (selección automática)"},
    {"51932", u"Japanese (EUC)", u"日本語 (EUC)", u"Japonés (EUC)"},
    {"51949", u"Korean (EUC)", u"韓国語 (EUC)", u"Coreano (EUC)"},
    {"52936", u"Chinese Simplified (HZ)", u"簡体字中国語 (HZ)", u"Chino simplificado (HZ)"},
    {"65000", u"Unicode (UTF-7)", u"Unicode (UTF-7)", u"Unicode (UTF-7)"},
    {"65001", u"Unicode (UTF-8)", u"Unicode (UTF-8)", u"Unicode (UTF-8)"},
};

constexpr uint8_t kHangulCharset = 129;
constexpr uint8_t kBig5Charset = 136;

struct FaceBonus {
    const char* name;
    int bonus;
};

// The faces this desktop installs (IPA, Noto CJK) stand below the classic
// ones, the proportional Gothic first as with those.
constexpr FaceBonus kShiftJisFaces[] = {
    {"MS UI Gothic", 6},  {"MS PGothic", 5},       {"MS Gothic", 4},         {"IPAPGothic", 4},
    {"IPAGothic", 3},     {"Noto Sans CJK JP", 3}, {"MS Mincho", 2},         {"MS PMincho", 2},
    {"ＭＳ ゴシック", 2}, {"ＭＳ 明朝", 2},        {"ＭＳ Ｐゴシック", 2},   {"ＭＳ Ｐ明朝", 2},
    {"IPAMincho", 1},     {"IPAPMincho", 1},       {"Noto Serif CJK JP", 1},
};
constexpr FaceBonus kBig5Faces[] = {
    {"MS Hei", 3}, {"MingLiU", 3}, {"MS PHei", 3}, {"PMingLiU", 3}, {"Noto Sans CJK TC", 2},
};
constexpr FaceBonus kHangulFaces[] = {
    {"Gulim", 3}, {"GulimChe", 3}, {"PGulim", 3}, {"PGulimChe", 3}, {"Noto Sans CJK KR", 2},
};
constexpr FaceBonus kOtherFaces[] = {
    {"MS UI Gothic", 3},
    {"Lucida Sans Unicode", 2},
    {"Arial", 1},
};

template <std::size_t N>
int Bonus(const FaceBonus (&table)[N], const std::string& name) {
    for (const auto& face : table)
        if (name == face.name) return face.bonus;
    return 0;
}

int FaceBonusFor(uint8_t charset, const std::string& name) {
    switch (charset) {
        case SHIFTJIS_CHARSET:
            return name.starts_with("@") ? -5 : Bonus(kShiftJisFaces, name);
        case kBig5Charset:
            return Bonus(kBig5Faces, name);
        case kHangulCharset:
            return Bonus(kHangulFaces, name);
        default:
            return Bonus(kOtherFaces, name);
    }
}

struct Score {
    int main;
    int second;
};

Score ScoreOf(uint8_t charset, const InstalledFace& face) {
    Score score{FaceBonusFor(charset, face.name) + (face.scalable ? 1 : 0), 0};
    if (face.italic) score.second -= 2;
    if (face.underline) score.second -= 2;
    if (face.strikeOut) score.second -= 2;
    if (face.fixedPitch) score.second -= 1;
    if (face.name.empty() || face.name.starts_with("@")) score.second -= 5;
    return score;
}

std::optional<InstalledFace> BestFace(uint8_t charset, const std::vector<InstalledFace>& faces) {
    std::optional<InstalledFace> best;
    Score bestScore{-1, 0};
    int bestWeight = 400;
    for (const auto& face : faces) {
        const Score score = ScoreOf(charset, face);
        bool better = score.main > bestScore.main;
        if (!better && best && score.main == bestScore.main && score.second >= bestScore.second) {
            const int distance = std::abs(face.weight - 400);
            const int bestDistance = std::abs(bestWeight - 400);
            better = score.second > bestScore.second || distance < bestDistance ||
                     (distance == bestDistance && face.name < best->name);
        }
        if (better) {
            best = face;
            bestScore = score;
            bestWeight = face.weight;
        }
    }
    return best;
}

}  // namespace

std::u16string CodePageDisplayName(const std::string& codePage, int uiLanguage) {
    for (const auto& entry : kCodePages)
        if (codePage == entry.key) {
            const char16_t* name = uiLanguage == kUILanguageJapanese  ? entry.japanese
                                   : uiLanguage == kUILanguageSpanish ? entry.spanish
                                                                      : entry.english;
            return std::u16string(codePage.begin(), codePage.end()) + u"  " + name;
        }
    return std::u16string(codePage.begin(), codePage.end());
}

std::u16string CodePageDisplayName(const std::string& codePage) {
    return CodePageDisplayName(codePage, UILanguageState::GetLanguage());
}

LOGFONTA DefaultFontForCharset(uint8_t charset, const FaceEnumerator& enumerate) {
    auto best = BestFace(charset, enumerate(charset));
    if (!best && charset != DEFAULT_CHARSET)
        best = BestFace(DEFAULT_CHARSET, enumerate(DEFAULT_CHARSET));
    LOGFONTA font;
    if (best) {
        SetFaceName(font, best->name);
        font.lfCharSet = best->charset;
    } else {
        font.lfCharSet = charset;
    }
    return font;
}

LOGFONTA DefaultLogFontForLanguage(uint8_t charset, const FaceEnumerator& enumerate,
                                   int systemPointSize, int dotsPerInchY) {
    const LOGFONTA face = DefaultFontForCharset(charset, enumerate);
    int size = 8;
    if (systemPointSize > 11)
        size = 14;
    else if (systemPointSize >= 7)
        size = systemPointSize + 2;
    LOGFONTA font;
    font.lfHeight =
        -static_cast<int32_t>(std::lround(static_cast<double>(size) * dotsPerInchY / 72));
    font.lfCharSet = face.lfCharSet;
    font.lfFaceName = face.lfFaceName;
    return font;
}
