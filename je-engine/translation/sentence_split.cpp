/*
 * Chooses where to split a sentence that is too long. FindCandidates goes over the text once and
 * fills a table of slots, one for each kind of split point, with the first place found for each;
 * the slot number is the priority. bun_split then takes the first slot whose position is in range
 * and outside tag spans, and falls back to a change of script or the middle. Positions name the
 * first character of the second part, and 0 means none. lattice_cut_point turns a limit on words
 * into a character position.
 */
#include "je-engine/translation/sentence_split.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/translation/bcon_text.h"

namespace je {

namespace {

// A word of the split vocabulary as EUC-JP codes, read once.
struct Word {
    std::vector<std::uint16_t> codes;
    // Only clause endings use the group; the other lists leave it 0.
    int group = 0;
};

std::vector<std::uint16_t> Codes(std::string_view euc) {
    std::vector<std::uint16_t> codes;
    // Two bytes make one code, "\xA4\xEB" giving 0xA4EB, and an odd last byte would be ignored.
    // The casts keep bytes above 0x7F from being sign-extended.
    for (std::size_t i = 0; i + 1 < euc.size(); i += 2)
        codes.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(euc[i]) << 8 |
                                                   static_cast<std::uint8_t>(euc[i + 1])));
    return codes;
}

// The vocabulary is written in EUC-JP bytes: the engine's texts are.
// Clause endings and their groups: a lower group is a stronger end.
const std::vector<Word>& ClauseEndings() {
    // Built on the first call and kept, so pointers to its entries, which EndingBefore returns,
    // stay valid.
    static const std::vector<Word> endings = [] {
        struct Entry {
            const char* euc;
            int group;
        };
        // Several entries end in a shorter one, as ので does in で. Their order does not matter,
        // because EndingBefore looks for the longest; the group number alone decides the slot.
        static constexpr Entry kEntries[] = {
            {"\xA4\xEB\xA4\xAC", 0},                                          // るが
            {"\xA4\xBF\xA4\xAC", 0},                                          // たが
            {"\xA4\xAF\xA4\xAC", 0},                                          // くが
            {"\xA4\xF3\xA4\xAC", 0},                                          // んが
            {"\xA4\xB9\xA4\xAC", 0},                                          // すが
            {"\xA4\xC0\xA4\xAC", 0},                                          // だが
            {"\xA4\xCC\xA4\xAC", 0},                                          // ぬが
            {"\xA4\xA6\xA4\xAC", 0},                                          // うが
            {"\xA4\xB1\xA4\xEC\xA4\xC9\xA4\xE2", 1},                          // けれども
            {"\xA4\xB1\xA4\xEC\xA4\xC9", 1},                                  // けれど
            {"\xA4\xCB\xA4\xE2\xA4\xAB\xA4\xAB\xA4\xEF\xA4\xE9\xA4\xBA", 2},  // にもかかわらず
            {"\xA4\xCB\xA4\xE2\xB4\xD8\xA4\xEF\xA4\xE9\xA4\xBA", 2},          // にも関わらず
            {"\xA4\xCB\xA4\xE2\xB9\xB4\xA4\xEF\xA4\xE9\xA4\xBA", 2},          // にも拘わらず
            {"\xA4\xCB\xA4\xE2\xB7\xB8\xA4\xEF\xA4\xE9\xA4\xBA", 2},          // にも係わらず
            {"\xA4\xCE\xA4\xC7\xA4\xCF\xA4\xCA\xA4\xAF", 3},                  // のではなく
            {"\xA4\xC8\xA4\xC8\xA4\xE2\xA4\xCB", 4},                          // とともに
            {"\xA4\xC8\xB6\xA6\xA4\xCB", 4},                                  // と共に
            {"\xA4\xC8\xA4\xB9\xA4\xEB\xA4\xC8", 4},                          // とすると
            {"\xA4\xAC\xA4\xE6\xA4\xA8\xA4\xCB", 5},                          // がゆえに
            {"\xA4\xAC\xB8\xCE\xA4\xCB", 5},                                  // が故に
            {"\xA4\xBF\xA4\xE1\xA4\xCB", 5},                                  // ために
            {"\xA4\xBF\xA4\xE1", 5},                                          // ため
            {"\xA4\xCE\xA4\xCB", 6},                                          // のに
            {"\xA4\xCE\xA4\xC7", 6},                                          // ので
            {"\xA4\xCA\xA4\xE9", 6},                                          // なら
            {"\xA4\xCB\xA4\xE8\xA4\xC3\xA4\xC6", 7},                          // によって
            {"\xA4\xCB\xA4\xE8\xA4\xEA", 7},                                  // により
            {"\xA4\xCB\xA4\xAA\xA4\xA4\xA4\xC6", 7},                          // において
            {"\xA4\xCE\xA4\xA2\xA4\xA4\xA4\xC0\xA4\xCB", 8},                  // のあいだに
            {"\xA4\xCE\xB4\xD6\xA4\xCB", 8},                                  // の間に
            {"\xA4\xE8\xA4\xA6\xA4\xCB", 8},                                  // ように
            {"\xA4\xE8\xA4\xA6", 8},                                          // よう
            {"\xA4\xDE\xA4\xC7\xA4\xCB", 8},                                  // までに
            {"\xA4\xDE\xA4\xC7", 8},                                          // まで
            {"\xA4\xC8\xA4\xAD\xA4\xCB", 8},                                  // ときに
            {"\xA4\xC8\xA4\xAD", 8},                                          // とき
            {"\xA4\xC6\xA4\xE2", 9},                                          // ても
            {"\xA4\xD0", 9},                                                  // ば
            {"\xA4\xCA\xA4\xAC\xA4\xE9", 9},                                  // ながら
            {"\xA4\xC4\xA4\xC4", 9},                                          // つつ
            {"\xA4\xDE\xA4\xDE", 9},                                          // まま
            {"\xA4\xB7\xA4\xC6", 9},                                          // して
            {"\xA4\xC7", 10},                                                 // で
            {"\xA4\xC8", 10},                                                 // と
            {"\xA4\xF2", 11},                                                 // を
        };
        std::vector<Word> words;
        for (const Entry& entry : kEntries) words.push_back({Codes(entry.euc), entry.group});
        return words;
    }();
    return endings;
}

std::vector<Word> WordsOf(std::initializer_list<const char*> texts) {
    std::vector<Word> words;
    for (const char* text : texts) words.push_back({Codes(text), 0});
    return words;
}

// Phrases ending in "は" after which a comma ends a clause between 20 and 80.
const std::vector<Word>& TopicPhrases() {
    // Matched with EndsAt, so the phrase must stand directly before the comma.
    static const std::vector<Word> words = WordsOf({
        "\xA1\xCA\xA4\xE8\xA4\xEA\xB6\xF1\xC2\xCE\xC5\xAA\xA4\xCB\xA4\xCF",  // （より具体的には
        "\xA1\xCA\xB6\xF1\xC2\xCE\xC5\xAA\xA4\xCB\xA4\xCF",                  // （具体的には
        "\xA4\xCA\xA4\xA4\xA4\xB7\xA4\xCF",                                  // ないしは
        "\xA4\xA2\xA4\xEB\xA4\xA4\xA4\xCF",                                  // あるいは
        "\xA4\xDE\xA4\xBF\xA4\xCF",                                          // または
        "\xC7\xB5\xBB\xEA\xA4\xCF",                                          // 乃至は
        "\xCB\xF4\xA4\xCF",                                                  // 又は
    });
    return words;
}

// Asides a sentence may be split before: after the comma of the first two,
// before the bracket of the others.
const std::vector<Word>& Asides() {
    // The first character of each entry decides the side of the split: FindCandidates steps over a
    // leading comma but stays before a bracket. A new entry has to begin with one of the two or it
    // is split before its first letter.
    static const std::vector<Word> words = WordsOf({
        "\xA1\xA2\xCE\xE3\xA4\xA8\xA4\xD0",                          // 、例えば
        "\xA1\xA2\xA4\xBF\xA4\xC8\xA4\xA8\xA4\xD0",                  // 、たとえば
        "\xA1\xCA\xCE\xE3\xA4\xA8\xA4\xD0",                          // （例えば
        "\xA1\xCA\xA4\xBF\xA4\xC8\xA4\xA8\xA4\xD0",                  // （たとえば
        "\xA1\xCA\xBB\xB2\xB9\xCD\xA4\xCE\xA4\xBF\xA4\xE1\xA4\xCB",  // （参考のために
        "\xA1\xCA\xA4\xB9\xA4\xCA\xA4\xEF\xA4\xC1",                  // （すなわち
        "\xA1\xCA\xA4\xBF\xA4\xC0\xA4\xB7",                          // （ただし
        "\xA1\xCA\xC3\xA2\xA4\xB7",                                  // （但し
        "\xA1\xCA\xB0\xCA\xB2\xBC",                                  // （以下
        "\xA1\xCA\xC2\xA8\xA4\xC1",                                  // （即ち
    });
    return words;
}

// Conjunctions a sentence may be split before.
const std::vector<Word>& Conjunctions() {
    // The split goes before these words, so the conjunction opens the second part.
    static const std::vector<Word> words = WordsOf({
        "\xA4\xAA\xA4\xE8\xA4\xD3",  // および
        "\xB5\xDA\xA4\xD3",          // 及び
        "\xA4\xCA\xA4\xA4\xA4\xB7",  // ないし
        "\xC7\xB5\xBB\xEA",          // 乃至
    });
    return words;
}

// Characters after which a clause ending is a weak one ("ための", "とに").
constexpr std::array<std::uint16_t, 7> kWeakFollowers = {
    0xA4CE, 0xA4CB, 0xA4CA, 0xA4A4, 0xA4AA, 0xA4AC, 0xA4C8};  // の に な い お が と

constexpr std::uint16_t kIdeographicComma = 0xA1A2;  // 、
constexpr std::uint16_t kFullwidthComma = 0xA1A4;    // ，
constexpr std::uint16_t kIdeographicSpace = 0xA1A1;
constexpr std::uint16_t kOpenParen = 0xA1CA;   // （
constexpr std::uint16_t kCloseParen = 0xA1CB;  // ）
constexpr std::uint16_t kSemicolon = 0xA1A8;   // ；
constexpr std::uint16_t kColon = 0xA1A7;       // ：
constexpr std::uint16_t kLongMark = 0xA1BC;    // ー

bool IsComma(std::uint16_t ch) { return ch == kIdeographicComma || ch == kFullwidthComma; }
bool IsDigit(std::uint16_t ch) { return ch >= 0xA3B0 && ch <= 0xA3B9; }

// The word ends right before `end`.
bool EndsAt(std::span<const std::uint16_t> text, int end, const Word& word) {
    // The end is exclusive: a word of two codes with end 10 covers positions 8 and 9. A word
    // longer than the text before it does not match.
    const int size = static_cast<int>(word.codes.size());
    if (end < size || end > static_cast<int>(text.size())) return false;
    return std::equal(word.codes.begin(), word.codes.end(), text.begin() + (end - size));
}

bool StartsAt(std::span<const std::uint16_t> text, int at, const Word& word) {
    const int size = static_cast<int>(word.codes.size());
    if (at < 0 || at + size > static_cast<int>(text.size())) return false;
    return std::equal(word.codes.begin(), word.codes.end(), text.begin() + at);
}

// The longest clause ending that ends right before `end`, or null.
const Word* EndingBefore(std::span<const std::uint16_t> text, int end) {
    const Word* best = nullptr;
    for (const Word& word : ClauseEndings()) {
        // The longest match wins because a short ending is often the tail of a stronger one: after
        // ので both ので (group 6) and で (group 10) match, and group 6 is the right one. Two different
        // entries of equal length cannot both match, so there are no ties.
        if (EndsAt(text, end, word) && (!best || word.codes.size() > best->codes.size()))
            best = &word;
    }
    return best;
}

// Slots, in the order they are tried. The comma slots keep the position
// after the comma.
constexpr int kSymbolRunSlot = 0;
// Endings before a comma rank above the same endings without one, which start at slot 13.
constexpr int kCommaEndingSlot = 1;  // 1..10 by the ending's group (slot 31: を)
constexpr int kTopicCommaSlot = 11;
constexpr int kAsideSlot = 12;
constexpr int kBareEndingSlot = 13;   // 13..18
// The same six bands as the bare endings, for places too near the start or too far on, so they are
// tried later.
constexpr int kOuterEndingSlot = 19;  // 19..24
constexpr int kWeakEndingSlot = 25;
constexpr int kConjunctionSlot = 26;
constexpr int kMarkSlot = 27;
constexpr int kBlankSlot = 28;
constexpr int kParenSlot = 29;
constexpr int kSeparatorSlot = 30;
constexpr int kNumberCommaSlot = 31;
constexpr int kPlainCommaSlot = 32;

int CommaSlotOf(int group) {
    // Groups 0 to 8 go to slots 1 to 9, and groups 9 and 10 share slot 10. を before a comma is
    // group 11 and drops to slot 31, among the last choices.
    return group == 11 ? kNumberCommaSlot : kCommaEndingSlot + std::min(group, 9);
}

void Offer(std::array<int, kSplitSlots>& slots, int slot, int position) {
    // The first offer stays, and as the scan runs from left to right that is the leftmost place.
    // Position 0 counts as empty, so an offer of 0 leaves the slot free for a later one.
    if (slots[static_cast<std::size_t>(slot)] == 0)
        slots[static_cast<std::size_t>(slot)] = position;
}

bool IsSymbolRunChar(std::uint16_t ch) {
    const int lead = ch >> 8;
    // Rows 1 and 2 hold punctuation and symbols, row 8 the pieces of ruled lines.
    return lead == 0xA1 || lead == 0xA2 || lead == 0xA8;
}

void FindCandidates(std::span<const std::uint16_t> text, std::array<int, kSplitSlots>& slots) {
    const int n = static_cast<int>(text.size());
    // Only the start of a candidate is limited by the scan; runs and words are matched against the
    // whole text.
    const int scan = std::min(n, kSplitScanPositions);
    for (int i = 0; i < scan; ++i) {
        const std::uint16_t ch = text[static_cast<std::size_t>(i)];
        // A run of five or more equal symbols.
        if (IsSymbolRunChar(ch) && (i == 0 || text[static_cast<std::size_t>(i - 1)] != ch)) {
            int run = 1;
            while (i + run < n && text[static_cast<std::size_t>(i + run)] == ch) ++run;
            if (run >= 5) Offer(slots, kSymbolRunSlot, i);
        }
        for (const Word& aside : Asides()) {
            if (!StartsAt(text, i, aside)) continue;
            // For "、例えば" at 12 the split is 13, and the comma stays with the first part; for
            // "（例えば" at 12 it is 12.
            Offer(slots, kAsideSlot, IsComma(aside.codes[0]) ? i + 1 : i);
        }
        if (IsComma(ch)) {
            bool placed = false;
            if (const Word* ending = EndingBefore(text, i)) {
                // With the comma of "ので、" at 25, group 6 goes to slot 7 with position 26.
                Offer(slots, CommaSlotOf(ending->group), i + 1);
                placed = true;
            }
            // The range is that of the comma's own position, both ends included.
            if (i >= 20 && i <= 80) {
                for (const Word& topic : TopicPhrases()) {
                    if (EndsAt(text, i, topic)) {
                        Offer(slots, kTopicCommaSlot, i + 1);
                        placed = true;
                    }
                }
            }
            const std::uint16_t before = i > 0 ? text[static_cast<std::size_t>(i - 1)] : 0;
            // A comma after a digit may belong to a number or a list, as in "１，０００", so it is one
            // of the last choices.
            if (IsDigit(before) || before == kCloseParen) {
                Offer(slots, kNumberCommaSlot, i + 1);
                placed = true;
            }
            // The last slot is for commas that nothing else explained.
            if (!placed) Offer(slots, kPlainCommaSlot, i + 1);
            // Commas skip the rest. Otherwise the ending before the comma would also be offered as
            // a bare ending, with the split before the comma.
            continue;
        }
        // A clause ending with no comma after it: the split comes after it.
        if (const Word* ending = EndingBefore(text, i); ending && i > 0) {
            // The character after the ending can show that it does not close a clause: ため followed
            // by の goes on as "ための". Such places go to the weak slot whatever their group.
            const bool weak =
                std::find(kWeakFollowers.begin(), kWeakFollowers.end(), ch) != kWeakFollowers.end();
            // Two groups share a band: 0 and 1 give 0, 10 and 11 give 5. Group 5 gives band 2, so
            // slot 15 when the position is 30 to 100 and slot 21 elsewhere.
            const int band = std::min(ending->group, 11) / 2;
            if (weak)
                Offer(slots, kWeakEndingSlot, i);
            else if (i >= 30 && i <= 100)
                Offer(slots, kBareEndingSlot + std::min(band, 5), i);
            else
                Offer(slots, kOuterEndingSlot + std::min(band, 5), i);
        }
        for (const Word& conjunction : Conjunctions()) {
            if (StartsAt(text, i, conjunction)) Offer(slots, kConjunctionSlot, i);
        }
        // A blank before a bracket or another blank ranks above a single blank. All splits here go
        // before the character except after a semicolon or colon, which stays with the first part.
        const std::uint16_t next = i + 1 < n ? text[static_cast<std::size_t>(i + 1)] : 0;
        if (ch == kIdeographicSpace && (next == kOpenParen || next == kIdeographicSpace))
            Offer(slots, kMarkSlot, i);
        else if (ch == kIdeographicSpace)
            Offer(slots, kBlankSlot, i);
        else if (ch == kOpenParen)
            Offer(slots, kParenSlot, i);
        else if (ch == kSemicolon || ch == kColon)
            Offer(slots, kSeparatorSlot, i + 1);
    }
}

}  // namespace

int lattice_cut_point(const SourceWordLattice& lattice) {
    constexpr int kWords = 100;
    // 0 tells the caller that there is no cut point.
    if (lattice.count() < kWords) return 0;
    // The lattice may hold several words that end on the same character. Marking the ends first
    // counts each place once, whatever the order of the words.
    std::array<bool, BconText::kChars> ends{};
    for (int w = 0; w < lattice.count(); ++w) {
        const SourceWord& word = lattice[w];
        // A word of no length would mark the character before its start.
        if (word.length == 0) continue;
        const int end = word.start + word.length - 1;
        if (end >= 0 && end < BconText::kChars) ends[static_cast<std::size_t>(end)] = true;
    }
    int seen = 0;
    for (int end = 0; end < BconText::kChars; ++end) {
        // This is the last character of the hundredth word end, not the one after it. If fewer
        // than 100 different ends exist, the loop runs out and 0 is returned.
        if (ends[static_cast<std::size_t>(end)] && ++seen == kWords) return end;
    }
    return 0;
}

int bun_split(std::span<const std::uint16_t> text, int cutPoint, int wordCount) {
    const int n = static_cast<int>(text.size());
    // Bracket depth before each character.
    std::vector<int> depth(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0, d = 0; i < n; ++i) {
        // For an opening tag at 2 and its closing tag at 5, the depth is 0 at 2, 1 from 3 to 5 and
        // 0 again at 6: a split is allowed before the opening tag and after the closing one. A
        // closing tag without an opening one leaves the depth at 0.
        depth[static_cast<std::size_t>(i)] = d;
        const std::uint16_t ch = text[static_cast<std::size_t>(i)];
        if (OpensSpan(ch)) ++d;
        if (ClosesSpan(ch) && d > 0) --d;
        depth[static_cast<std::size_t>(i) + 1] = d;
    }
    std::array<int, kSplitSlots> slots{};
    FindCandidates(text, slots);
    // The order of the array is the priority, so a strong ending late in the text wins over a weak
    // one near the middle.
    for (int p : slots) {
        // A cut point of 0 sets no upper bound. A position at or past the end would leave the
        // second part empty, as after a comma that closes the text.
        if (p == 0 || p >= n || (cutPoint > 0 && p > cutPoint)) continue;
        if (depth[static_cast<std::size_t>(p)] == 0) return p;
        // Directly before closing tags the split moves behind them all, so the tags stay with the
        // text they close. A place deeper in a span is given up and the next slot is tried.
        if (ClosesSpan(text[static_cast<std::size_t>(p)])) {
            while (p < n && ClosesSpan(text[static_cast<std::size_t>(p)])) ++p;
            return p;
        }
    }
    // Never 0, which would leave the first part empty: a text of one character gives 1, one of
    // nine gives 4.
    const int half = n / 2 == 0 ? 1 : n / 2;
    constexpr int kManyWords = 200;
    // With this many words the middle is taken at once, without looking for a better place.
    if (wordCount >= kManyWords) return half;
    // Looks in the second half of the range before the cut point: 40 gives positions 21 to 38.
    // With a cut point of 0 the loop does not run. The start is at least 1, so the character
    // before always exists.
    for (int i = cutPoint / 2 + 1; i < cutPoint - 1 && i < n; ++i) {
        const std::uint16_t ch = text[static_cast<std::size_t>(i)];
        const int lead = ch >> 8;
        const int before = text[static_cast<std::size_t>(i - 1)] >> 8;
        // A kanji after hiragana usually begins a new word, and a symbol can open the second part.
        // The long mark is a row 1 symbol too, but it belongs to the katakana word before it, so
        // splitting there would break the word.
        if ((lead > 0xB0 && before == 0xA4) || (lead == 0xA1 && ch != kLongMark)) return i;
    }
    return half;
}

}  // namespace je
