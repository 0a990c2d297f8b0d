/*
 * Decides whether a line break splits words, by analysing the text before it, the text after it
 * and the two joined. The tail and head helpers cut short chunks out of a line, and Joins weighs
 * the three lattices against each other. ConvertPeriods uses the tail helper and EndsSentence to
 * turn sentence-ending periods into "。". The analyses share the words_ buffer, so one lattice must
 * be used up before the next is asked for.
 */
#include "je-engine/layout/join_check.h"

#include <algorithm>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/layout/layout_text.h"
#include "je-engine/translation/surface_changes.h"
#include "platform/win32/codepage.h"

namespace je {

using namespace layout;

namespace {

constexpr std::size_t kCheckBytes = 300;
constexpr int kIdeographicComma = 0x2122;
constexpr int kIdeographicStop = 0x2123;
constexpr int kFullwidthComma = 0x2124;
constexpr int kFullwidthPeriod = 0x2125;

bool IsSeparator(int code) {
    return code == ' ' || code == ',' || code == 0x2121 || code == kIdeographicComma ||
           code == kIdeographicStop || code == kFullwidthComma || code == kParagraphMark;
}

bool Matches(const std::string& text, const std::string& pattern) {
    return WildcardMatches(text, pattern);
}

// The analysis names the patterns compare with, in the engine's EUC-JP.
struct Names {
    static std::string Of(std::string_view utf8) {
        return ::WideToMultiByte(20932, ::Utf8ToUtf16(utf8));
    }
    std::string anyNoun = Of("*名"), suffix = Of("尾*"), symbol = Of("記号"), stop = Of("。"),
                question = Of("？"), exclamation = Of("！"), unknown = Of("*未"),
                proper = Of("*固"), suffixNoun = Of("尾名"), affix = Of("接*"),
                auxiliary = Of("活付"), closeParen = Of("）");
};
const Names& N() {
    // Built on the first call and kept, so the conversions run once.
    static const Names names;
    return names;
}

int CharCount(std::string_view text) {
    int count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) at += CharAt(text, at).bytes;
    return count;
}

// Full-width, cut to the check's limit at a character boundary.
std::string Prepared(std::string_view text) {
    std::string wide = ascii_text_to_fullwidth(text, true);
    if (wide.size() > kCheckBytes) {
        std::size_t keep = 0;
        for (std::size_t at = 0; at < wide.size();) {
            const std::size_t next = at + static_cast<std::size_t>(CharAt(wide, at).bytes);
            // A two-byte character starting at offset 299 would end at 301, so it is left out
            // whole and 299 bytes remain.
            if (next > kCheckBytes) break;
            keep = at = next;
        }
        wide.resize(keep);
    }
    return wide;
}

}  // namespace

std::string layout_line_tail(std::string_view line) {
    // The end of the text before the line end and the blanks before it.
    std::size_t end = line.size();
    while (end > 0) {
        const std::size_t start = PreviousCharStart(line, end);
        const int code = CharAt(line, start).code;
        if (!IsBlank(code) && !IsLineEnd(code)) break;
        end = start;
    }
    std::size_t begin = end;
    bool inHiragana = true;  // walking back over the hiragana run first
    // Stops at the first hiragana met after another character: "今日は学校へ" gives "学校へ", since は comes
    // before 学.
    while (begin > 0) {
        const std::size_t start = PreviousCharStart(line, begin);
        const int code = CharAt(line, start).code;
        if (IsSeparator(code) || IsBlank(code)) break;
        if (IsHiragana(code)) {
            if (!inHiragana) break;
        } else {
            inHiragana = false;
        }
        begin = start;
    }
    return std::string(line.substr(begin, end - begin));
}

// A change is counted where hiragana gives way to another character, and the second ends the head:
// "を食べて見る" gives "を食べて".
std::string layout_line_head(std::string_view line, std::size_t from) {
    std::size_t at = from;
    int changes = 0;
    bool wasHiragana = false;
    while (at < line.size()) {
        const Char c = CharAt(line, at);
        if (IsLineEnd(c.code)) break;
        const bool hiragana = IsHiragana(c.code);
        if (wasHiragana && !hiragana && ++changes == 2) break;
        wasHiragana = hiragana;
        at += static_cast<std::size_t>(c.bytes);
        // Tested after the step, so the comma itself belongs to the head.
        if (c.code == ',' || c.code == kIdeographicComma || c.code == kFullwidthComma) break;
    }
    return std::string(line.substr(from, at - from));
}

bool DictionaryJoinCheck::Joins(std::string_view endText, std::string_view headText) {
    const std::string end = Prepared(endText);
    const std::string head = Prepared(headText);
    if (end.empty() || head.empty()) return false;
    std::string joined = end + head;
    chouon_change(joined);
    // Overwrites words_ through EndsSentence, so it has to come before the lattices are read
    // below.
    if (periodStyle_) ConvertPeriods(joined);
    const int endChars = CharCount(end);
    // The break: the first character of the head in the joined text. The
    // conversions keep the end's characters in place.
    const int breakAt = endChars + 1;

    if (!analysis_.Analyze(end, words_)) return false;
    // In the three flags 0 means yes: here, that a word of a kind that may close a phrase ends at
    // the last character. The length is that of the longest such word, at least 1.
    int endFlag = 1;
    int endLength = 1;
    for (const LatticeWord& word : words_) {
        if (word.End() != endChars) continue;
        if (Matches(word.pos, N().anyNoun) || Matches(word.pos, N().suffix) ||
            word.pos == N().symbol || word.surface == N().stop || word.surface == N().question ||
            word.surface == N().exclamation || Matches(word.subcategory, "si*")) {
            endFlag = 0;
            endLength = std::max(endLength, word.length);
        }
    }

    // Stays 1 when the head has no analysis or no known word of a fitting kind starts at its first
    // character.
    int headFlag = 1;
    int headLength = 1;
    if (analysis_.Analyze(head, words_)) {
        for (const LatticeWord& word : words_) {
            if (word.start != 1 || Matches(word.pos, N().unknown)) continue;
            if ((Matches(word.pos, N().proper) && word.pos != N().suffixNoun) ||
                word.pos == N().symbol || Matches(word.pos, N().affix) ||
                Matches(word.leadForm, "ka*") || Matches(word.leadForm, "ta*") ||
                Matches(word.leadForm, "si*")) {
                headFlag = 0;
                headLength = std::max(headLength, word.length);
            }
        }
    }

    int joinFlag = 1;
    int joinLength = 1;
    if (analysis_.Analyze(joined, words_)) {
        // Sorted by start, words across the break come before words that begin at it. The pointers
        // refer into words_, which must not change until the loop ends.
        std::vector<const LatticeWord*> order;
        for (const LatticeWord& word : words_) order.push_back(&word);
        std::stable_sort(
            order.begin(), order.end(),
            [](const LatticeWord* a, const LatticeWord* b) { return a->start < b->start; });
        for (const LatticeWord* word : order) {
            if (word->start > breakAt) break;
            if (word->start < breakAt && word->End() >= breakAt) {
                joinFlag = 0;
                joinLength = std::max(joinLength, word->length);
            } else if (word->start == breakAt) {
                // An unknown word at the break, with nothing crossing it, ends the search as no
                // join. A known one there sets the flag but leaves joinLength alone.
                if (Matches(word->pos, N().unknown) && joinFlag == 1) break;
                joinFlag = 0;
            }
        }
    }

    // The joined text has words at the break while one side cannot stand alone.
    if (joinFlag == 0 && (endFlag == 1 || headFlag == 1)) return true;
    if (joinFlag == 1) return false;
    // Both readings hold, so length decides: an end word and a head word of 2 characters each give
    // way to a crossing word of 4 or more. With no crossing word joinLength is 1 and loses to the
    // sum, which is at least 2.
    if (joinLength >= endLength + headLength) return true;
    // The head holds a sentence end within its first five characters.
    std::size_t at = 0;
    for (int n = 1; n <= 5 && at < head.size(); ++n) {
        const Char c = CharAt(head, at);
        // A "。" as the very first character does not count.
        if (n >= 2 && c.code == kIdeographicStop) return true;
        at += static_cast<std::size_t>(c.bytes);
    }
    return false;
}

bool DictionaryJoinCheck::EndsSentence(std::string_view chunk) {
    const std::string text = Prepared(chunk);
    // Without an analysis the answer is no, so the period stays as written.
    if (text.empty() || !analysis_.Analyze(text, words_)) return false;
    const int chars = CharCount(text);
    for (const LatticeWord& word : words_) {
        if (word.End() != chars) continue;
        if (Matches(word.dictText, "si*") || Matches(word.subcategory, "si*") ||
            (Matches(word.pos, N().auxiliary) && word.subcategory == "nil") ||
            word.surface == N().closeParen)
            return true;
    }
    return false;
}

void DictionaryJoinCheck::ConvertPeriods(std::string& line) {
    static const std::string kStop = EucOf(kIdeographicStop);
    for (std::size_t at = 0; at < line.size();) {
        const Char c = CharAt(line, at);
        bool candidate = false;
        if (c.code == '.') {
            const Char next = CharAt(line, at + 1);
            // "3.14" keeps its period: the next character is a single byte and neither a blank nor
            // ')'.
            candidate = next.bytes == 2 || next.bytes == 0 || IsBlank(next.code) ||
                        next.code == ')' || next.code == 127;
        } else if (c.code == kFullwidthPeriod) {
            const Char next = CharAt(line, at + 2);
            // A full-width period counts only when it stands alone, so a run such as "．．．" is left
            // as it is.
            const bool afterPeriod =
                at > 0 && CharAt(line, PreviousCharStart(line, at)).code == kFullwidthPeriod;
            candidate = next.code != kFullwidthPeriod && !afterPeriod;
        }
        // Earlier periods already turned into "。" are separators, so the tail begins after them.
        if (candidate && EndsSentence(layout_line_tail(line.substr(0, at)))) {
            line.replace(at, static_cast<std::size_t>(c.bytes), kStop);
            // The stop can be longer than a one-byte ".", so its own size moves the position on.
            at += kStop.size();
            continue;
        }
        at += static_cast<std::size_t>(c.bytes);
    }
}

}  // namespace je
