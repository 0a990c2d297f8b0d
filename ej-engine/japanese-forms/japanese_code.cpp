/*
 * Converts between Shift-JIS and the romanised word-form code with three static kana tables.
 * SjisToCode steps through whole characters, tries a two-kana syllable first when asked to, then
 * the table chosen by the lead byte, and copies what no table holds. The way back runs through
 * KanaWriter: Append collects letters in pending_, ConvertPending looks the syllable up, and
 * WritePiece tidies blanks and marks before it extends text_. Pending letters and the mark flags
 * outlive a call to Append, so a text may arrive in pieces; Finish ends it.
 */
#include "ej-engine/japanese-forms/japanese_code.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>

#include "ej-engine/base/sjis_text.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

// The kana are UTF-16 here; KanaTable turns them into Shift-JIS once, when it is built.
struct KanaRow {
    std::string_view code;
    std::u16string_view kana;
};

// Hiragana to code. The small ゃ ゅ ょ come first, so that on their own they
// read as plain vowels; "wi", "wu" and "we" never win over the vowel rows.
constexpr auto kHiraganaRows = std::to_array<KanaRow>({
    {"a", u"ゃ"},  {"u", u"ゅ"},  {"o", u"ょ"},  {"a", u"あ"},  {"i", u"い"},  {"u", u"う"},
    {"e", u"え"},  {"o", u"お"},  {"A", u"ぁ"},  {"I", u"ぃ"},  {"U", u"ぅ"},  {"E", u"ぇ"},
    {"O", u"ぉ"},  {"ka", u"か"}, {"ga", u"が"}, {"ki", u"き"}, {"gi", u"ぎ"}, {"ku", u"く"},
    {"gu", u"ぐ"}, {"ke", u"け"}, {"ge", u"げ"}, {"ko", u"こ"}, {"go", u"ご"}, {"sa", u"さ"},
    {"za", u"ざ"}, {"si", u"し"}, {"zi", u"じ"}, {"su", u"す"}, {"zu", u"ず"}, {"se", u"せ"},
    {"ze", u"ぜ"}, {"so", u"そ"}, {"zo", u"ぞ"}, {"ta", u"た"}, {"da", u"だ"}, {"ti", u"ち"},
    {"di", u"ぢ"}, {"tu", u"つ"}, {"du", u"づ"}, {"te", u"て"}, {"de", u"で"}, {"to", u"と"},
    {"do", u"ど"}, {"na", u"な"}, {"ni", u"に"}, {"nu", u"ぬ"}, {"ne", u"ね"}, {"no", u"の"},
    {"ha", u"は"}, {"ba", u"ば"}, {"pa", u"ぱ"}, {"hi", u"ひ"}, {"bi", u"び"}, {"pi", u"ぴ"},
    {"hu", u"ふ"}, {"bu", u"ぶ"}, {"pu", u"ぷ"}, {"he", u"へ"}, {"be", u"べ"}, {"pe", u"ぺ"},
    {"ho", u"ほ"}, {"bo", u"ぼ"}, {"po", u"ぽ"}, {"ma", u"ま"}, {"mi", u"み"}, {"mu", u"む"},
    {"me", u"め"}, {"mo", u"も"}, {"ya", u"や"}, {"yu", u"ゆ"}, {"yo", u"よ"}, {"ra", u"ら"},
    {"ri", u"り"}, {"ru", u"る"}, {"re", u"れ"}, {"ro", u"ろ"}, {"wa", u"わ"}, {"wi", u"い"},
    {"wu", u"う"}, {"we", u"え"}, {"wo", u"を"}, {"N", u"ん"},  {"Q", u"っ"},
});
// to_array takes its size from the rows, so a row lost or doubled in an edit would still compile
// without this count.
static_assert(kHiraganaRows.size() == 83);

// Katakana to code: the same syllables without ヲ (it stays Shift-JIS), then
// the katakana-only ones and the long-vowel mark.
constexpr auto kKatakanaRows = std::to_array<KanaRow>({
    {"a", u"ア"},  {"i", u"イ"},  {"u", u"ウ"},  {"e", u"エ"},  {"o", u"オ"},  {"A", u"ァ"},
    {"I", u"ィ"},  {"U", u"ゥ"},  {"E", u"ェ"},  {"O", u"ォ"},  {"ka", u"カ"}, {"ga", u"ガ"},
    {"ki", u"キ"}, {"gi", u"ギ"}, {"ku", u"ク"}, {"gu", u"グ"}, {"ke", u"ケ"}, {"ge", u"ゲ"},
    {"ko", u"コ"}, {"go", u"ゴ"}, {"sa", u"サ"}, {"za", u"ザ"}, {"si", u"シ"}, {"zi", u"ジ"},
    {"su", u"ス"}, {"zu", u"ズ"}, {"se", u"セ"}, {"ze", u"ゼ"}, {"so", u"ソ"}, {"zo", u"ゾ"},
    {"ta", u"タ"}, {"da", u"ダ"}, {"ti", u"チ"}, {"di", u"ヂ"}, {"tu", u"ツ"}, {"du", u"ヅ"},
    {"te", u"テ"}, {"de", u"デ"}, {"to", u"ト"}, {"do", u"ド"}, {"na", u"ナ"}, {"ni", u"ニ"},
    {"nu", u"ヌ"}, {"ne", u"ネ"}, {"no", u"ノ"}, {"ha", u"ハ"}, {"ba", u"バ"}, {"pa", u"パ"},
    {"hi", u"ヒ"}, {"bi", u"ビ"}, {"pi", u"ピ"}, {"hu", u"フ"}, {"bu", u"ブ"}, {"pu", u"プ"},
    {"he", u"ヘ"}, {"be", u"ベ"}, {"pe", u"ペ"}, {"ho", u"ホ"}, {"bo", u"ボ"}, {"po", u"ポ"},
    {"ma", u"マ"}, {"mi", u"ミ"}, {"mu", u"ム"}, {"me", u"メ"}, {"mo", u"モ"}, {"ya", u"ヤ"},
    {"yu", u"ユ"}, {"yo", u"ヨ"}, {"ra", u"ラ"}, {"ri", u"リ"}, {"ru", u"ル"}, {"re", u"レ"},
    {"ro", u"ロ"}, {"wa", u"ワ"}, {"wu", u"ウ"}, {"N", u"ン"},  {"Q", u"ッ"},  {"vu", u"ヴ"},
    {"fu", u"フ"}, {"KA", u"ヵ"}, {"KE", u"ヶ"}, {"YA", u"ャ"}, {"YU", u"ュ"}, {"YO", u"ョ"},
    {"WA", u"ヮ"}, {"WU", u"ゥ"}, {":", u"ー"},
});
static_assert(kKatakanaRows.size() == 87);

// Syllables and their hiragana, for output and for two-character input: the
// hiragana rows without the lone small ゃ ゅ ょ, with the contracted syllables
// after their consonant rows.
constexpr auto kTwoCharacterRows = std::to_array<KanaRow>({
    {"a", u"あ"},     {"i", u"い"},     {"u", u"う"},     {"e", u"え"},     {"o", u"お"},
    {"A", u"ぁ"},     {"I", u"ぃ"},     {"U", u"ぅ"},     {"E", u"ぇ"},     {"O", u"ぉ"},
    {"ka", u"か"},    {"ga", u"が"},    {"ki", u"き"},    {"gi", u"ぎ"},    {"ku", u"く"},
    {"gu", u"ぐ"},    {"ke", u"け"},    {"ge", u"げ"},    {"ko", u"こ"},    {"go", u"ご"},
    {"kya", u"きゃ"}, {"kyu", u"きゅ"}, {"kyo", u"きょ"}, {"gya", u"ぎゃ"}, {"gyu", u"ぎゅ"},
    {"gyo", u"ぎょ"}, {"sa", u"さ"},    {"za", u"ざ"},    {"si", u"し"},    {"zi", u"じ"},
    {"su", u"す"},    {"zu", u"ず"},    {"se", u"せ"},    {"ze", u"ぜ"},    {"so", u"そ"},
    {"zo", u"ぞ"},    {"sya", u"しゃ"}, {"syu", u"しゅ"}, {"syo", u"しょ"}, {"zya", u"じゃ"},
    {"zyu", u"じゅ"}, {"zyo", u"じょ"}, {"ta", u"た"},    {"da", u"だ"},    {"ti", u"ち"},
    {"di", u"ぢ"},    {"tu", u"つ"},    {"du", u"づ"},    {"te", u"て"},    {"de", u"で"},
    {"to", u"と"},    {"do", u"ど"},    {"tya", u"ちゃ"}, {"tyu", u"ちゅ"}, {"tyo", u"ちょ"},
    {"dya", u"ぢゃ"}, {"dyu", u"ぢゅ"}, {"dyo", u"ぢょ"}, {"na", u"な"},    {"ni", u"に"},
    {"nu", u"ぬ"},    {"ne", u"ね"},    {"no", u"の"},    {"nya", u"にゃ"}, {"nyu", u"にゅ"},
    {"nyo", u"にょ"}, {"ha", u"は"},    {"ba", u"ば"},    {"pa", u"ぱ"},    {"hi", u"ひ"},
    {"bi", u"び"},    {"pi", u"ぴ"},    {"hu", u"ふ"},    {"bu", u"ぶ"},    {"pu", u"ぷ"},
    {"he", u"へ"},    {"be", u"べ"},    {"pe", u"ぺ"},    {"ho", u"ほ"},    {"bo", u"ぼ"},
    {"po", u"ぽ"},    {"hya", u"ひゃ"}, {"hyu", u"ひゅ"}, {"hyo", u"ひょ"}, {"bya", u"びゃ"},
    {"byu", u"びゅ"}, {"byo", u"びょ"}, {"pya", u"ぴゃ"}, {"pyu", u"ぴゅ"}, {"pyo", u"ぴょ"},
    {"ma", u"ま"},    {"mi", u"み"},    {"mu", u"む"},    {"me", u"め"},    {"mo", u"も"},
    {"mya", u"みゃ"}, {"myu", u"みゅ"}, {"myo", u"みょ"}, {"ya", u"や"},    {"yu", u"ゆ"},
    {"yo", u"よ"},    {"ra", u"ら"},    {"ri", u"り"},    {"ru", u"る"},    {"re", u"れ"},
    {"ro", u"ろ"},    {"rya", u"りゃ"}, {"ryu", u"りゅ"}, {"ryo", u"りょ"}, {"wa", u"わ"},
    {"wi", u"い"},    {"wu", u"う"},    {"we", u"え"},    {"wo", u"を"},    {"N", u"ん"},
    {"Q", u"っ"},
});
static_assert(kTwoCharacterRows.size() == 116);

// A kana table with its kana in Shift-JIS, both ways; where several rows
// share a key, the first row wins, as when the table is searched in order.
class KanaTable {
  public:
    template <std::size_t N>
    explicit KanaTable(const std::array<KanaRow, N>& rows) {
        // Row order decides the duplicates, since try_emplace leaves an existing key alone: in the
        // two-character rows い comes first with "i" and later with "wi", so い reads as "i" while
        // both codes write い.
        for (const KanaRow& row : rows) {
            std::string kana = WideToMultiByte(kShiftJISCodePage, row.kana, InvalidText::Strict);
            // Copies `kana` as its key; the next line moves the string away, so the two can't be
            // swapped.
            codeOfKana_.try_emplace(kana, row.code);
            kanaOfCode_.try_emplace(std::string(row.code), std::move(kana));
        }
    }
    // Null when the table lacks the key; otherwise the pointer leads into the map, which isn't
    // changed after the constructor.
    const std::string* Code(std::string_view kana) const { return Find(codeOfKana_, kana); }
    const std::string* Kana(std::string_view code) const { return Find(kanaOfCode_, code); }

  private:
    using Map = std::map<std::string, std::string, std::less<>>;
    static const std::string* Find(const Map& map, std::string_view key) {
        const auto found = map.find(key);
        return found == map.end() ? nullptr : &found->second;
    }

    Map codeOfKana_;
    Map kanaOfCode_;
};

// Built on the first call and then shared; the language initialises a local static once even when
// several threads arrive together.
const KanaTable& Hiragana() {
    static const KanaTable table(kHiraganaRows);
    return table;
}
const KanaTable& Katakana() {
    static const KanaTable table(kKatakanaRows);
    return table;
}
const KanaTable& TwoCharacter() {
    static const KanaTable table(kTwoCharacterRows);
    return table;
}

constexpr unsigned char kHiraganaLead = 0x82;
constexpr unsigned char kSymbolLead = 0x81;
constexpr unsigned char kKatakanaLead = 0x83;

// The table that reads a single character, by its lead byte.
const KanaTable* TableOf(std::string_view character) {
    if (character.size() != 2) return nullptr;
    switch (static_cast<unsigned char>(character[0])) {
        case kHiraganaLead:
            return &Hiragana();
        // The long-vowel mark ー has this lead byte, hence the katakana table; other characters
        // under it are not found there and stay as they are.
        case kSymbolLead:
        case kKatakanaLead:
            return &Katakana();
        default:
            return nullptr;
    }
}

constexpr bool IsAsciiLetter(unsigned char byte) {
    return ej::IsAsciiLower(byte) || ej::IsAsciiUpper(byte);
}
// Letters that wait for the rest of their syllable.
constexpr bool IsConsonant(unsigned char byte) {
    // "v" and "f" are not in the set, so they are converted alone at once: "vu" becomes "v" and う.
    return std::string_view("kgsztdnhbpmrwy").find(static_cast<char>(byte)) !=
           std::string_view::npos;
}

}  // namespace

// `at` must lie inside the text. A lead byte at the very end counts as one byte, so a loop that
// steps by this length stops exactly at the end of the text.
std::size_t SjisCharLength(std::string_view text, std::size_t at) {
    return ej::IsSJISLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                   text[at + 1] != '\0'
               ? 2
               : 1;
}

std::string SjisToCode(std::string_view sjis, bool withPairs, std::vector<std::size_t>* offsets) {
    std::string code;
    const auto append = [&](std::string_view text, std::size_t at) {
        // Keeps one offset for each code byte: "kyo" read at offset 2 adds 2, 0, 0. The text must
        // not be empty, or the resize would drop the value just pushed.
        if (offsets) {
            offsets->push_back(at);
            offsets->resize(offsets->size() + text.size() - 1, 0);
        }
        code += text;
    };
    for (std::size_t i = 0; i < sjis.size();) {
        const std::size_t length = SjisCharLength(sjis, i);
        // Only kana pairs are in the table: two double-byte characters.
        if (withPairs && length == 2 && i + length < sjis.size() &&
            SjisCharLength(sjis, i + length) == 2) {
            // The key is four bytes, so the table's single kana can't match here: きょ gives "kyo"
            // and skips both characters, while かき is not found and か goes on alone.
            if (const std::string* syllable = TwoCharacter().Code(sjis.substr(i, 2 * length))) {
                append(*syllable, i);
                i += 2 * length;
                continue;
            }
        }
        const std::string_view character = sjis.substr(i, length);
        const KanaTable* table = TableOf(character);
        const std::string* syllable = table ? table->Code(character) : nullptr;
        append(syllable ? std::string_view(*syllable) : character, i);
        i += length;
    }
    return code;
}

namespace {

constexpr std::string_view kDoubleBar = "\x81\x61";  // ∥
// Marks whose blanks the writer tidies: none after an opening mark, none
// before a closing one.
constexpr std::string_view kOpeningMarks[] = {"(", "[", "<", "\x81\x69", "\x81\x6f", "\x81\x75"};
constexpr std::string_view kClosingMarks[] = {")", "]", ">", "\x81\x6a", "\x81\x70", "\x81\x76"};

bool StartsWithMark(std::string_view text, std::span<const std::string_view> marks) {
    return std::any_of(marks.begin(), marks.end(),
                       [&](std::string_view mark) { return text.starts_with(mark); });
}
bool EndsWithOpeningMark(std::string_view text) {
    return std::any_of(std::begin(kOpeningMarks), std::end(kOpeningMarks),
                       [&](std::string_view mark) { return text.ends_with(mark); });
}
std::string_view SkipAsciiBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}
// A placeholder name of a punctuation class, never written.
bool IsPlaceholder(std::string_view text) { return SkipAsciiBlanks(text).starts_with("zxj"); }

}  // namespace

// The returned length leaves out letters still pending: on a fresh writer Append("k") returns 0,
// and a following Append("a") writes か and returns 2.
std::size_t KanaWriter::Append(std::string_view code) {
    for (std::size_t i = 0; i < code.size();) {
        const auto byte = static_cast<unsigned char>(code[i]);
        if (byte >= 0x80) {
            // Letters still waiting go out first, or they would land behind this character.
            ConvertPending();
            const std::size_t length = SjisCharLength(code, i);
            WritePiece(code.substr(i, length));
            i += length;
        } else if (byte == ' ') {
            // A space doesn't close a syllable: "k a" still becomes か.
            ++i;
        } else if (byte == '-') {
            // A stem that ends in "w" before a hyphen reads "wo" as "o" (kaw-ou).
            if (!pending_.empty()) hyphenSeen_ = true;
            ++i;
        } else if (byte == '{' && code.find('}', i + 1) != std::string_view::npos) {
            ConvertPending();
            const std::size_t close = code.find('}', i + 1);
            WriteBraced(code.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (!IsAsciiLetter(byte)) {
            ConvertPending();
            WritePiece(code.substr(i, 1));
            ++i;
        } else {
            pending_ += static_cast<char>(byte);
            ++i;
            // A vowel, "N", "Q" or another capital completes a syllable at once. Three letters are
            // the longest code in the table, so a third consonant is flushed too instead of piling
            // up.
            if (!IsConsonant(byte) || pending_.size() >= kMaxPending) ConvertPending();
        }
    }
    return text_.size();
}

// Call it last: the text is moved out of the writer, and the flags about the last piece are not
// reset.
std::string KanaWriter::Finish(bool keepRemainder) {
    if (keepRemainder && pending_.size() == 1) text_ += pending_;
    pending_.clear();
    hyphenSeen_ = false;
    return std::move(text_);
}

void KanaWriter::WriteBraced(std::string_view braced) {
    if (IsPlaceholder(braced)) return;
    for (std::size_t i = 0; i < braced.size();) {
        std::size_t length = SjisCharLength(braced, i);
        // A space goes out with the character after it, so that the blank
        // rules of WritePiece see them together.
        if (braced[i] == ' ' && i + 1 < braced.size()) length += SjisCharLength(braced, i + 1);
        WritePiece(braced.substr(i, length));
        i += length;
    }
}

void KanaWriter::ConvertPending() {
    if (pending_.empty()) return;
    std::string syllable = std::move(pending_);
    // A moved-from string has no guaranteed value, so it is emptied before new letters are added.
    pending_.clear();
    // The flag is set only by a hyphen that met pending letters, so "kaw-ou" gives お, while the
    // "wo" of "koto-wo", whose hyphen met none, stays を.
    if (hyphenSeen_ && syllable == "wo") syllable = "o";
    hyphenSeen_ = false;
    // A syllable without a row, such as "kN", goes out as its letters.
    const std::string* kana = TwoCharacter().Kana(syllable);
    WritePiece(kana ? *kana : syllable);
}

void KanaWriter::WritePiece(std::string_view piece) {
    if (text_.empty() && skipLeadingBlanks_) piece = SkipAsciiBlanks(piece);
    // A blank between an opening and a closing mark is kept: after "(" the piece " )" passes
    // whole, while " a" loses its blank.
    if (afterOpeningMark_ && !StartsWithMark(SkipAsciiBlanks(piece), kClosingMarks))
        piece = SkipAsciiBlanks(piece);
    // Blanks already written are taken back here, because only now is the closing mark known: "a "
    // and then "）" leave "a）".
    if (StartsWithMark(piece, kClosingMarks)) {
        while (!text_.empty() && text_.back() == ' ') text_.pop_back();
    }
    // Returning before the flags change lets an emptied piece keep the state: after "(" several
    // separate blanks are dropped in a row.
    if (piece.empty() || IsPlaceholder(piece)) return;
    // afterDoubleBar_ stays set here, so a run of three or more bars also shrinks to one.
    if (piece == kDoubleBar && afterDoubleBar_) return;
    text_ += piece;
    afterOpeningMark_ = EndsWithOpeningMark(piece);
    afterDoubleBar_ = piece == kDoubleBar;
}

std::string CodeToSjis(std::string_view code, bool keepRemainder) {
    KanaWriter writer;
    writer.Append(code);
    return writer.Finish(keepRemainder);
}

std::string RomajiToKana(std::string_view romaji, int) {
    std::string code;
    for (std::size_t i = 0; i < romaji.size();) {
        const std::size_t length = SjisCharLength(romaji, i);
        // Marks are dropped only as single bytes: the trail byte of 急 equals "}" and must stay.
        // With "-" gone before the writer sees it, its "w" rule doesn't apply: "kaw-ou" gives かをう
        // here but かおう through CodeToSjis.
        if (length == 2 || (romaji[i] != '}' && romaji[i] != '-')) code += romaji.substr(i, length);
        i += length;
    }
    return CodeToSjis(code, true);
}

// Not reversible for contracted syllables: きょ becomes "kio", which RomajiToKana reads as きお.
std::string KanaToRomaji(std::string_view kana) { return SjisToCode(kana, false); }

}  // namespace ej
