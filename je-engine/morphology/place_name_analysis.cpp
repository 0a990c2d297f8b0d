/*
 * Finds addresses in a sentence and turns each into one word of the lattice with its English in
 * reverse order. placename_candidates collects place names, Links pairs neighbours whose place
 * codes nest, and LongestChain follows the pairs from the largest unit down. BuildBlock lays a
 * chain out as nodes, several steps then adjust the block, and address_to_swlist registers it. The
 * finished blocks wait in blocks_ for FillUserWordNodes, prlist_collect and twlink_build, the last
 * of which empties it. Candidates and links count characters from 0, blocks and nodes from 1.
 */
#include "je-engine/morphology/place_name_analysis.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <utility>

namespace je {

namespace {

constexpr int kMaxCandidates = 200;
constexpr int kMaxPlaceLinks = 200;
constexpr std::uint16_t kAza = 0xBBFA;                      // 字
constexpr std::uint16_t kOo = 0xC2E7;                       // 大
constexpr std::uint16_t kTori = 0xC4CC;                     // 通
constexpr std::uint16_t kRi = 0xA4EA;                       // り
constexpr std::uint16_t kMiddleDot = 0xA1A6;                // ・
constexpr const char* kPlaceCategory = "\xC3\xCF\xB8\xC7";  // 地固
// BlockEnglish and prlist_collect cut a translation at its first tab, so the name must stand
// before this tail.
constexpr const char* kNodeTail = "\tnam,X\x02t\n";
constexpr const char* kAddressTail = "\tnamp,X\x02t\n";
constexpr const char* kCommaTranslation = ",\tcmm\x02t\n";

// A mask with the bits low to high set: Bits(13, 19) is 0xFE000. A high of 31 is handled apart
// because shifting a 32-bit value by 32 is undefined.
constexpr std::uint32_t Bits(int low, int high) {
    return ((high >= 31 ? 0xFFFFFFFFu : (1u << (high + 1)) - 1)) & ~((1u << low) - 1);
}
// True if no bit outside the range is set, so a code of 0 lies within any range.
constexpr bool Within(std::uint32_t code, int low, int high) {
    return (code & ~Bits(low, high)) == 0;
}

// Place codes of two names that nest: prefecture then municipality,
// municipality then district, district then sub-district.
bool Nests(std::uint32_t k, std::uint32_t l, bool firstEndsInDot) {
    // The differing bits show how far two codes agree: m within 0 to 12 means that the bits from
    // 13 up are equal. With k = 0x2000 and l = 0x2040, m is 0x40 and the first line holds.
    // Swapped, no line holds, so the larger unit must come first. Equal codes never nest. A first
    // name that ends in "・" may be followed by any smaller unit with the same upper bits.
    const std::uint32_t m = k ^ l;
    if (m == 0) return false;
    return (Within(k, 13, 19) && Within(l, 6, 19) && Within(m, 0, 12)) ||
           (Within(k, 6, 19) && Within(l, 1, 19) && Within(m, 0, 5)) ||
           (Within(k, 1, 19) && l < (1u << 20) && Within(m, 0, 0)) ||
           (firstEndsInDot && Within(k, 13, 19) && Within(m, 0, 12));
}

// Takes full-width digits and the kanji digits, whose place in the table is their value. Other
// characters give -1, which callers use as the test for "no digit".
int DigitValue(std::uint16_t ch) {
    if (ch >= 0xA3B0 && ch <= 0xA3B9) return ch - 0xA3B0;
    static constexpr std::uint16_t kKanjiDigits[] = {0xA1BB, 0xB0EC, 0xC6F3, 0xBBB0, 0xBBCD,
                                                     0xB8DE, 0xCFBB, 0xBCB7, 0xC8AC, 0xB6E5};
    for (int v = 0; v < 10; ++v) {
        if (kKanjiDigits[v] == ch) return v;
    }
    return -1;
}

}  // namespace

// The result is -1 whether or not the message is printed, so a caller can return this call
// directly.
int PlaceNameAnalysis::Fail(const char* message) const {
    if (verbose_) out_ << message << '\n';
    return -1;
}

int PlaceNameAnalysis::placename_candidates() {
    candidates_.clear();
    const int length = sentence_.Length();
    // The text of a position runs to the next excluded character, and only
    // one that holds a numeral has a digit form: both are found once for the
    // positions that share them, not again at each.
    const char* chars = sentence_.sentence_chars.data();
    int start = 0;
    int end = 0;                    // the last stretch read, [start, end)
    int numeral = 0;                // the first numeral at or after p before end, else end
    std::optional<PlaceText> text;  // from start to end
    // The known answers are read here, in the loop; a character not yet
    // asked of goes to the dictionary, which may move them.
    const std::int8_t* known = places_.MayBeginAnswers();
    // A link joins names at two positions, and most sentences have one
    // position at most where a search runs: the first waits for a second.
    // (The matches of one position come nowhere near the candidates' limit.)
    std::optional<Waiting> waiting;
    bool searching = false;
    for (int p = 0; p < length; ++p) {
        // Most characters begin no place name: their lookup would find none.
        // That is asked first, of the bytes themselves; most stretches are
        // never read.
        const auto c = static_cast<std::uint16_t>(static_cast<std::uint8_t>(chars[2 * p]) << 8 |
                                                  static_cast<std::uint8_t>(chars[2 * p + 1]));
        // A negative answer means that no name begins with this character, 0 that it has not been
        // asked about yet. Without a table every character counts as not asked.
        const std::int8_t answer = known ? known[c] : 0;
        if (answer < 0) continue;
        if (answer == 0) {
            const bool may = places_.MayBegin(c);
            known = places_.MayBeginAnswers();
            if (!may) continue;
        }
        if (sentence_.Flags(p) & kCharExcluded) continue;
        if (end <= p) {
            // The stretch runs back to the excluded character before it
            // (the last stretch ended at one).
            start = p;
            while (start > end && !(sentence_.Flags(start - 1) & kCharExcluded)) --start;
            end = p;
            while (end < length && !(sentence_.Flags(end) & kCharExcluded)) ++end;
            // A numeral found in the last stretch says nothing about this one; -1 is below any
            // position and forces a new search.
            numeral = -1;
            text.emplace(
                std::string_view(chars + 2 * start, 2 * static_cast<std::size_t>(end - start)));
        }
        // The numeral found before stays valid until p has passed it, so a stretch is scanned for
        // numerals once in all, not from every position.
        if (numeral < p) {
            numeral = p;
            while (numeral < end && !PlaceNameDictionary::IsAddressNumeral(sentence_.Char(numeral)))
                ++numeral;
        }
        const std::size_t at = 2 * static_cast<std::size_t>(p - start);
        PlaceNameDictionary::LookupPlan plan = places_.jpdb_plan(*text, at, numeral < end);
        if (!plan.Searches()) continue;
        // With one searching position in the sentence nothing is looked up and the candidates stay
        // empty. When a second turns up, the waiting one is looked up first, which keeps the
        // candidates in sentence order.
        if (!searching) {
            if (!waiting) {
                waiting = Waiting{p, start, end, numeral < end};
                continue;
            }
            searching = true;
            if (LookUpWaiting(*waiting, start, *text) < 0) return -1;
            // That lookup was planned after this one.
            plan = places_.jpdb_plan(*text, at, numeral < end);
        }
        if (LookUp(p, *text, plan) < 0) return -1;
    }
    KeepLinkable();
    return 0;
}

int PlaceNameAnalysis::LookUpWaiting(const Waiting& waiting, int start, PlaceText& text) {
    // The byte offset of the waiting position within a stretch: position 5 in a stretch from 3
    // gives 4.
    const auto at = [&](int from) { return 2 * static_cast<std::size_t>(waiting.at - from); };
    // Within the same stretch the text already read is shared. Otherwise `text` has moved on to a
    // later stretch, and the waiting position's own has to be read again.
    if (waiting.start == start)
        return LookUp(waiting.at, text, places_.jpdb_plan(text, at(start), waiting.numerals));
    PlaceText own(std::string_view(sentence_.sentence_chars)
                      .substr(2 * static_cast<std::size_t>(waiting.start),
                              2 * static_cast<std::size_t>(waiting.end - waiting.start)));
    return LookUp(waiting.at, own, places_.jpdb_plan(own, at(waiting.start), waiting.numerals));
}

int PlaceNameAnalysis::LookUp(int p, PlaceText& text, const PlaceNameDictionary::LookupPlan& plan) {
    places_.jpdb_lookup(text, plan, false);
    for (PlaceMatch& match : places_.TakeMatches()) {
        if (static_cast<int>(candidates_.size()) >= kMaxCandidates)
            return Fail("***** jpdb_swlist overflow");
        Candidate candidate{p, static_cast<int>(match.text.size() / 2), match.suffixKind,
                            std::move(match.readings), match.unread};
        const int after = p + candidate.length;
        // A match that ends in 通 takes in a following り, so that the next name is looked for after
        // 通り. A match of three characters at 2 ends with character 4; if character 5 is り, its
        // length becomes 4.
        if (sentence_.Char(after - 1) == kTori && sentence_.Char(after) == kRi) ++candidate.length;
        candidates_.push_back(std::move(candidate));
    }
    return 0;
}

// Names may touch, or have just 字 or 大字 between them. With a first name over characters 0 to 2, a
// second at 4 needs 字 at 3. Overlapping names give a negative distance and are not adjacent.
bool PlaceNameAnalysis::Adjacent(const Candidate& first, const Candidate& second) const {
    const int end = first.start + first.length;
    switch (second.start - end) {
        case 0:
            return true;
        case 1:
            return sentence_.Char(end) == kAza;
        case 2:
            return sentence_.Char(end) == kOo && sentence_.Char(end + 1) == kAza;
        default:
            return false;
    }
}

void PlaceNameAnalysis::KeepLinkable() {
    // Nearly every place name found stands alone: it joins no link, so its
    // readings are never asked for. The others keep their order, and so
    // the links theirs.
    const std::size_t count = candidates_.size();
    // Most sentences hold one place name or none: no link at all.
    if (count < 2) {
        candidates_.clear();
        return;
    }
    std::vector<std::uint8_t> linkable(count, 0);
    for (std::size_t d = 0; d < count; ++d) {
        // A candidate with a suffixKind can be the second name of a link but not the first; Links
        // applies the same test.
        if (candidates_[d].suffixKind != 0) continue;
        for (std::size_t h = 0; h < count; ++h) {
            if (Adjacent(candidates_[d], candidates_[h])) linkable[d] = linkable[h] = 1;
        }
    }
    std::size_t kept = 0;
    for (std::size_t c = 0; c < count; ++c) {
        if (!linkable[c]) continue;
        Candidate& candidate = candidates_[c];
        // The readings of a name were left unread by the lookup and are fetched here, before Links
        // compares their codes.
        if (candidate.unread) {
            places_.ReadReadings(*candidate.unread, candidate.readings);
            candidate.unread.reset();
        }
        // Moves the kept candidates down over the dropped ones. This has to happen before Links,
        // which stores indexes into this list. The test avoids moving an element onto itself.
        if (kept != c) candidates_[kept] = std::move(candidate);
        ++kept;
    }
    candidates_.resize(kept);
}

int PlaceNameAnalysis::Links() {
    links_.clear();
    for (int d = 0; d < static_cast<int>(candidates_.size()); ++d) {
        const Candidate& first = candidates_[d];
        if (first.suffixKind != 0) continue;
        const int end = first.start + first.length;
        const bool endsInDot = sentence_.Char(end - 1) == kMiddleDot;
        for (int h = 0; h < static_cast<int>(candidates_.size()); ++h) {
            const Candidate& second = candidates_[h];
            if (!Adjacent(first, second)) continue;
            const int gap = second.start - end;
            for (const PlaceReading& k : first.readings) {
                for (const PlaceReading& l : second.readings) {
                    for (const std::int32_t kc : k.codes) {
                        // Each pair of codes that nests makes a link of its own, so two names with
                        // several readings can be linked more than once. The readings are stored
                        // with the link, because a chain must not change the reading of a name
                        // halfway.
                        for (const std::int32_t lc : l.codes) {
                            if (!Nests(static_cast<std::uint32_t>(kc),
                                       static_cast<std::uint32_t>(lc), endsInDot))
                                continue;
                            if (static_cast<int>(links_.size()) >= kMaxPlaceLinks)
                                return Fail("***** jpdb_sw overflow");
                            links_.push_back({d, h, lc, k.text, l.text, gap});
                        }
                    }
                }
            }
        }
    }
    return 0;
}

// Tries every link that starts at this link's second name with the same reading, and keeps the
// longest continuation. With links A to B and B to C, the chain from the first has two links and
// three names. The recursion ends because a second name begins at or after the end of the first.
// Among chains of equal length the one that reaches further wins.
std::vector<int> PlaceNameAnalysis::LongestChain(int link) const {
    std::vector<int> best{link};
    for (int next = 0; next < static_cast<int>(links_.size()); ++next) {
        if (links_[next].first != links_[link].second ||
            links_[next].firstReading != links_[link].secondReading)
            continue;
        std::vector<int> chain = LongestChain(next);
        chain.insert(chain.begin(), link);
        const auto endOf = [&](const std::vector<int>& c) {
            const Candidate& last = candidates_[links_[c.back()].second];
            return last.start + last.length;
        };
        if (chain.size() > best.size() ||
            (chain.size() == best.size() && endOf(chain) > endOf(best)))
            best = std::move(chain);
    }
    return best;
}

// Returns the number of characters read and puts the English in `english`. １丁目２−３ takes six
// characters and gives "1-2-3"; text that does not start with a digit gives 0 and an empty string.
int PlaceNameAnalysis::address_numbers(int at, std::string& english) const {
    const auto ch = [&](int i) { return sentence_.Char(i); };
    int n = 0;
    bool afterNumber = false;
    std::string text;
    while (at + n < sentence_.Length()) {
        const int value = DigitValue(ch(at + n));
        if (value >= 0) {
            text += static_cast<char>('0' + value);
            ++n;
            afterNumber = true;
            continue;
        }
        // A separator needs a number before it, so a second separator in a row ends the address
        // number.
        if (!afterNumber) break;
        const std::uint16_t c = ch(at + n);
        // Dashes and の also occur in ordinary text, so they count as separators only with a digit
        // behind them. 丁目, 番地, 番 and 号 need none.
        const bool digitNext = DigitValue(ch(at + n + 1)) >= 0;
        // The two-character units are tested before 番 alone; otherwise 番地 would be read as 番 and
        // the reading would stop at 地.
        if (c == 0xC3FA && ch(at + n + 1) == 0xCCDC) {  // 丁目
            text += '-';
            n += 2;
        } else if (c == 0xC8D6 && ch(at + n + 1) == 0xC3CF) {  // 番地
            text += '-';
            n += 2;
        } else if (c == 0xC8D6 || c == 0xB9E6) {  // 番, 号
            text += '-';
            ++n;
        } else if ((c == 0xA1DD || c == 0xA1BD || c == 0xA5CE || c == 0xA1BC || c == 0xA4CE) &&
                   digitNext) {  // − ― ノ ー の
            text += '-';
            ++n;
        } else {
            break;
        }
        afterNumber = false;
    }
    while (!text.empty() && text.back() == '-') text.pop_back();
    // Looks at the characters read, as the dash that 丁目 left at the end is gone by now: ３丁目
    // becomes "3-", then "3", then "3-chome".
    if (n >= 2 && ch(at + n - 2) == 0xC3FA && ch(at + n - 1) == 0xCCDC) text += "-chome";
    english = text;
    return n;
}

int PlaceNameAnalysis::PostalCode(AddressBlock& block) const {
    constexpr std::uint16_t kIdeographicSpace = 0xA1A1;
    constexpr std::uint16_t kPostalMark = 0xA2A9;                                   // 〒
    constexpr std::uint16_t kPostalCodeWords[] = {0xCDB9, 0xCAD8, 0xC8D6, 0xB9E6};  // 郵便番号
    // The block's start counts from 1, so a start below 4 leaves fewer than the three digits that
    // the shortest code has.
    if (block.start < 4) return 0;
    const auto ch = [&](int i) { return sentence_.Char(i); };
    const auto isDigit = [&](int i) { return ch(i) >= 0xA3B0 && ch(i) <= 0xA3B9; };
    // Digits of the run that ends at `last`, read right to left.
    const auto digitsEndingAt = [&](int last) {
        int n = 0;
        while (isDigit(last - n)) ++n;
        return n;
    };
    int at = block.start - 2;  // 0-based, the character before the block
    while (ch(at) == kIdeographicSpace) --at;
    // The run before the block decides the form: 2 or 4 digits need a dash and exactly three
    // digits before them, while 3 or 7 stand alone. Anything else leaves the block as it is, which
    // is no error.
    const int last = digitsEndingAt(at);
    std::vector<std::pair<int, int>> groups;  // first character, count
    const std::uint16_t hyphen = ch(at - last);
    if ((last == 2 || last == 4) &&
        (hyphen == 0xA1DD || hyphen == 0xA1BD || hyphen == 0xA1BC) &&  // − ― ー
        digitsEndingAt(at - last - 1) == 3) {
        groups = {{at - last - 3, 3}, {at - last + 1, last}};
    } else if (last == 3 || last == 7) {
        groups = {{at - last + 1, last}};
    } else {
        return 0;
    }
    int codeStart = groups.front().first;
    // A postal mark or the word 郵便番号 before the digits joins the span but not the English. Neither
    // is required.
    if (ch(codeStart - 1) == kPostalMark) {
        --codeStart;
    } else {
        bool words = codeStart >= 4;
        for (int i = 0; i < 4 && words; ++i) words = ch(codeStart - 4 + i) == kPostalCodeWords[i];
        if (words) codeStart -= 4;
    }
    std::string code;
    for (const auto& [first, count] : groups) {
        if (!code.empty()) code += '-';
        for (int i = first; i < first + count; ++i)
            code += static_cast<char>('0' + (ch(i) - 0xA3B0));
    }
    // The comma node, then the code: the largest unit comes last in English.
    if (AddComma(block) < 0) return -1;
    // Reaches up to the old start of the block, so spaces after the code are taken in. With
    // 〒１０５−００１１ at the start of the sentence, the block began at 10 and the code at index 0, which
    // gives 9 characters, and the block now starts at 1. The old start is needed here, so it is
    // changed last.
    const int codeLength = block.start - 1 - codeStart;
    if (AddNode(block, TextNode(codeStart + 1, codeLength, "ZKK", code)) < 0) return -1;
    block.length += codeLength;
    block.start = codeStart + 1;
    return 0;
}

// `start` counts from 1. With empty English the translation stays empty, and such a node keeps its
// characters in the block but adds nothing to the English.
AddressNode PlaceNameAnalysis::TextNode(int start, int length, const char* pos,
                                        const std::string& english) const {
    AddressNode node;
    node.start = start;
    node.length = length;
    node.surface = sentence_.sentence_chars.substr(2 * static_cast<std::size_t>(start - 1),
                                                   2 * static_cast<std::size_t>(length));
    node.pos = pos;
    if (!english.empty()) node.translation = english + kNodeTail;
    return node;
}

int PlaceNameAnalysis::AddNode(AddressBlock& block, AddressNode node) const {
    if (static_cast<int>(block.nodes.size()) >= AddressBlock::kMaxNodes)
        return Fail("***** snodeftr overflow");
    block.nodes.push_back(std::move(node));
    return 0;
}

int PlaceNameAnalysis::AddComma(AddressBlock& block) const {
    AddressNode comma;
    comma.pos = "ZKK";
    comma.translation = kCommaTranslation;
    // The flag, not the text, is what BlockEnglish and user_word_override recognise a comma by.
    comma.lineBreakComma = true;
    return AddNode(block, std::move(comma));
}

PlaceNameAnalysis::AzaName PlaceNameAnalysis::AzaNameAt(int at) const {
    AzaName aza;
    if (sentence_.Char(at) == kAza)
        aza.azaLength = 1;
    else if (sentence_.Char(at) == kOo && sentence_.Char(at + 1) == kAza)
        aza.azaLength = 2;
    else
        return aza;
    const int from = at + aza.azaLength;
    int n = 0;
    // A kanji digit ends the name even though it is a kanji, because the digit test comes first.
    while (DigitValue(sentence_.Char(from + n)) < 0) {
        const int cls = char_class(sentence_.Char(from + n), nullptr);
        if (cls != kClassKanji && cls != kClassKatakana) break;
        ++n;
    }
    // 字 belongs to the address only if a name of kanji or katakana follows it and a digit follows
    // the name. 字山下１２ gives the lengths 1 and 2. Without a name or digit both lengths are 0, and
    // BuildBlock goes on as if there were no 字.
    if (n == 0 || DigitValue(sentence_.Char(from + n)) < 0) return {};
    aza.nameLength = n;
    return aza;
}

AddressNode PlaceNameAnalysis::AzaNameNode(int at, int length) const {
    constexpr std::string_view kSurname = "\xC0\xAB\xB8\xC7";  // 姓固
    AddressNode node = TextNode(at + 1, length, "MKY", "");
    // A place name or surname of the lattice gives the node its English.
    for (int w = 1; w < lattice_.count(); ++w) {
        const SourceWord& word = lattice_[w];
        if (word.Live() && word.entry_ref != 0 && word.start == node.start &&
            word.surface == node.surface &&
            (word.category == std::string_view(kPlaceCategory) || word.category == kSurname)) {
            // The translation stays empty here; FillUserWordNodes later takes it from the lattice
            // word with this entry_ref.
            node.entry_ref = word.entry_ref;
            node.pos = word.pos;
            return node;
        }
    }
    // With no such word the Japanese name itself stands in the English.
    node.translation = node.surface + kNodeTail;
    return node;
}

int PlaceNameAnalysis::BuildBlock(const std::vector<int>& chain, AddressBlock& block) const {
    // The names of the chain, largest unit first, with the gap before each.
    struct Name {
        const Candidate* candidate;
        const std::string* reading;
        int gap;
    };
    // The pointers reach into candidates_ and links_, neither of which changes while a block is
    // built.
    std::vector<Name> names{
        {&candidates_[links_[chain.front()].first], &links_[chain.front()].firstReading, 0}};
    for (const int link : chain) {
        const Link& l = links_[link];
        names.push_back({&candidates_[l.second], &l.secondReading, l.gap});
    }
    const Candidate& first = *names.front().candidate;
    const Candidate& last = *names.back().candidate;
    std::string numbers;
    const int lastEnd = last.start + last.length;
    AzaName aza = AzaNameAt(lastEnd);
    // Both lengths are 0 without a 字 part, so the numbers are then sought right after the last
    // name. If names cover characters 0 to 5 and １−２ follows, the block starts at 1 and is 9 long.
    const int numbersAt = lastEnd + aza.azaLength + aza.nameLength;
    const int numberLength = address_numbers(numbersAt, numbers);
    block.start = first.start + 1;
    block.length = numbersAt - first.start + numberLength;
    // English order: the numbers, then the names from the smallest unit.
    if (numberLength > 0 &&
        (AddNode(block, TextNode(numbersAt + 1, numberLength, "ZKK", numbers)) < 0 ||
         AddComma(block) < 0))
        return -1;
    if (aza.nameLength > 0 &&
        (AddNode(block, AzaNameNode(lastEnd + aza.azaLength, aza.nameLength)) < 0 ||
         AddNode(block, TextNode(lastEnd + 1, aza.azaLength, "MKY", "")) < 0 ||
         AddComma(block) < 0))
        return -1;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        const Candidate& c = *name->candidate;
        if (AddNode(block, TextNode(c.start + 1, c.length, "MKY", romanize_(*name->reading))) < 0)
            return -1;
        // The 字 or 大字 before a name becomes a node without English, so the nodes still account for
        // its characters.
        if (name->gap > 0 &&
            AddNode(block, TextNode(c.start + 1 - name->gap, name->gap, "MKY", "")) < 0)
            return -1;
        if (name + 1 != names.rend() && AddComma(block) < 0) return -1;
    }
    return 0;
}

void ken_suffix_fix(AddressBlock& block) {
    constexpr std::string_view kKen = "\xB8\xA9";  // 県
    const std::string kenTail = std::string("-ken") + kNodeTail;
    // Applies to a short address, such as two names with a comma, that does not open with numbers.
    // It must run before PostalCode, which appends nodes and so puts the code where the largest
    // name is expected.
    if (block.nodes.empty() || block.nodes.size() > 4 || block.nodes.front().pos == "ZKK") return;
    AddressNode& largest = block.nodes.back();
    if (std::string_view(largest.surface).ends_with(kKen) && largest.translation.ends_with(kenTail))
        largest.translation.replace(largest.translation.size() - kenTail.size(), 4, "");
}

// Handles an address whose largest name ends in "・". A false result means that nothing is left to
// register and the caller drops the block.
bool PlaceNameAnalysis::ten_div_check(AddressBlock& block) {
    if (block.nodes.empty()) return true;
    const AddressNode& largest = block.nodes.back();
    const std::string_view surface = largest.surface;
    if (surface.size() < 2 || EucCode(surface, surface.size() - 2) != kMiddleDot) return true;
    const int dotAt = largest.start + largest.length - 1;
    for (int w = 1; w < lattice_.count(); ++w) {
        const SourceWord& word = lattice_[w];
        if (!word.Live() || word.start != dotAt || word.length != 1 ||
            !FieldIs(word.surface, "\xA1\xA6"))
            continue;
        registration_.SetProperty(w, "subcats", "ten_div");
        // Two names and their comma make three nodes, and without the first name no address
        // remains.
        if (block.nodes.size() <= 3) return false;
        // The name before the dot leaves the address, with its comma.
        const int end = block.start + block.length;
        // The block now begins after the dot. If it covered 1 to 12 and the largest name 1 to 4,
        // it starts at 5 with length 8.
        block.start = largest.start + largest.length;
        block.length = end - block.start;
        block.nodes.resize(block.nodes.size() - 2);
        return true;
    }
    return true;
}

void PlaceNameAnalysis::user_word_override(AddressBlock& block) const {
    const auto userEntry = [&](int w) {
        // The two bits from bit 22 of an entry reference tell a user entry by the value 3. A
        // merged word counts as one if any of its parts does.
        const auto user = [](std::int32_t ref) { return ref != 0 && (ref >> 22 & 3) == 3; };
        const auto& merged = lattice_.Connection(w).merged;
        return user(lattice_[w].entry_ref) || std::any_of(merged.begin(), merged.end(), user);
    };
    for (int w = 1; w < lattice_.count(); ++w) {
        const SourceWord& word = lattice_[w];
        if (w == lattice_.end() || !word.Live() ||
            word.category != std::string_view(kPlaceCategory) || word.start < block.start ||
            word.start >= block.start + block.length || !userEntry(w))
            continue;
        const auto inside = [&](const AddressNode& node) {
            return node.length > 0 && node.start >= word.start &&
                   node.start + node.length <= word.End();
        };
        int covered = 0;
        for (const AddressNode& node : block.nodes) covered += inside(node) ? node.length : 0;
        // The word replaces nodes only if they fill it exactly. If it cuts through a node, that
        // node is not inside, the sum falls short and the address stays as it was.
        if (covered != word.length) continue;
        AddressNode user;
        user.entry_ref = word.entry_ref;
        user.start = word.start;
        user.length = word.length;
        user.surface = word.surface;
        user.pos = word.pos;
        std::vector<AddressNode> nodes;
        bool placed = false;
        // The user word takes the place of the first node it covers and the others vanish, which
        // can leave commas side by side or at an end. If it covers both names of "name, comma,
        // name", the comma behind it is dropped below and one node remains.
        for (AddressNode& node : block.nodes) {
            if (!inside(node)) {
                // No comma first, last or after another.
                if (node.lineBreakComma && (nodes.empty() || nodes.back().lineBreakComma)) continue;
                nodes.push_back(std::move(node));
            } else if (!placed) {
                nodes.push_back(user);
                placed = true;
            }
        }
        while (!nodes.empty() && nodes.back().lineBreakComma) nodes.pop_back();
        block.nodes = std::move(nodes);
        int end = block.start + block.length;
        // Starting from the end lets the smallest node start win. Commas have no characters and
        // are passed over.
        block.start = end;
        for (const AddressNode& node : block.nodes) {
            if (node.length == 0) continue;
            block.start = std::min(block.start, node.start);
            end = std::max(end, node.start + node.length);
        }
        block.length = end - block.start;
    }
}

// Gives English to nodes that name a dictionary entry but have no translation yet. It has to run
// before twlink_build, which leaves out nodes without a translation and then clears the blocks.
void PlaceNameAnalysis::FillUserWordNodes() {
    for (AddressBlock& block : blocks_) {
        bool filled = false;
        for (AddressNode& node : block.nodes) {
            if (node.entry_ref == 0 || !node.translation.empty()) continue;
            for (int w = 1; w < lattice_.count(); ++w) {
                const SourceWord& word = lattice_[w];
                if (word.Live() && word.entry_ref == node.entry_ref && word.start == node.start &&
                    word.length == node.length) {
                    // Takes the first line of the word's text with its newline. If there is no
                    // newline, npos + 1 wraps to 0 and the translation stays empty.
                    node.translation = word.tw_text.substr(0, word.tw_text.find('\n') + 1);
                    filled = true;
                    break;
                }
            }
        }
        if (!filled) continue;
        block.english = BlockEnglish(block);
        // The block's word may have been removed or replaced since it was registered, so its text
        // is rewritten only if it is still live and starts where the block does.
        if (block.word >= 0 && block.word < lattice_.count() && lattice_[block.word].Live() &&
            lattice_[block.word].start == block.start)
            lattice_.SetTargetText(lattice_[block.word], block.english + kAddressTail);
    }
}

void PlaceNameAnalysis::prlist_collect(ProperNounList& list) const {
    // A name that ends in 県, 市 or 区 is listed without it as well.
    static constexpr std::pair<std::string_view, std::string_view> kSuffixes[] = {
        {"\xB8\xA9", "-ken"}, {"\xBB\xD4", "-shi"}, {"\xB6\xE8", "-ku"}};
    for (const AddressBlock& block : blocks_) {
        for (const AddressNode& node : block.nodes) {
            // Lists nodes whose English begins with a letter, which leaves out numbers, commas and
            // names kept in Japanese. The cast is needed because isalpha is undefined for negative
            // values.
            if (!list.Enabled() || node.surface.empty() || node.translation.empty() ||
                !std::isalpha(static_cast<unsigned char>(node.translation[0])))
                continue;
            ProperNoun noun;
            noun.entry_ref = node.entry_ref;
            noun.surface = node.surface;
            noun.seen = static_cast<std::uint8_t>(node.start);
            noun.length = static_cast<std::uint8_t>(node.length);
            noun.pos = "MKY";
            noun.text = node.translation;
            noun.category = kPlaceCategory;
            if (list.Add(noun) < 0) return;
            if (node.length < 2) continue;
            for (const auto& [suffix, english] : kSuffixes) {
                if (!std::string_view(node.surface).ends_with(suffix)) continue;
                // Both spellings lose the suffix: "Yokohama-shi" by four characters and
                // "Yokohamashi" by three. English that ends in neither form is kept whole, while
                // the surface still loses its last character.
                std::string name = node.translation.substr(0, node.translation.find('\t'));
                // Readings are written out without the hyphen ("Yokohamashi").
                if (name.ends_with(english))
                    name.resize(name.size() - english.size());
                else if (name.size() > english.size() && name.ends_with(english.substr(1)))
                    name.resize(name.size() - english.size() + 1);
                noun.surface.resize(noun.surface.size() - suffix.size());
                noun.length = static_cast<std::uint8_t>(noun.length - 1);
                noun.text = name + kNodeTail;
                if (list.Add(noun) < 0) return;
            }
        }
    }
}

std::string PlaceNameAnalysis::BlockEnglish(const AddressBlock& block) {
    std::string english;
    for (const AddressNode& node : block.nodes) {
        // Nodes are put together without spaces, so the commas alone separate names. From a
        // translation only the part before its first tab is used.
        if (node.lineBreakComma) {
            english += ", ";
        } else if (!node.translation.empty()) {
            english += node.translation.substr(0, node.translation.find('\t'));
        }
    }
    return english;
}

// Puts the nodes of each address before its word in the output order. The blocks are used up by
// this, on failure too, so a second call finds nothing to do.
int PlaceNameAnalysis::twlink_build(TwLink& links) {
    const auto fail = [&](const char* message) {
        blocks_.clear();
        return Fail(message);
    };
    for (const AddressBlock& block : blocks_) {
        auto word = std::find_if(links.order.begin(), links.order.end(), [&](int n) {
            // A block is matched by the address flag and its start, so one whose word did not
            // reach the output is passed over.
            return (links.nodes[n].flags & kCharAddress) && links.nodes[n].start == block.start;
        });
        if (word == links.order.end()) continue;
        std::vector<int> added;
        for (const AddressNode& node : block.nodes) {
            if (node.translation.empty()) continue;
            if (static_cast<int>(links.nodes.size()) >= TwLink::kMaxNodes)
                return fail("***** snodeftr overflow");
            if (static_cast<int>(links.order.size() + added.size()) >= TwLink::kMaxOrder)
                return fail("***** twlink overflow");
            // The index is noted before the node is appended. The order itself is not touched
            // until the nodes are complete, so the iterator `word` stays valid up to the insert.
            added.push_back(static_cast<int>(links.nodes.size()));
            links.nodes.push_back({node.start, 0, node.surface, node.translation});
        }
        // The nodes go before the address word, which stays for the whole.
        links.order.insert(word, added.begin(), added.end());
    }
    blocks_.clear();
    return 0;
}

// Registers the block as one place-name word and returns how many words registration made, 0 if
// none, or -1 on failure.
int PlaceNameAnalysis::address_to_swlist(AddressBlock& block) {
    LookupResult hit;
    const std::string surface = sentence_.sentence_chars.substr(
        2 * static_cast<std::size_t>(block.start - 1), 2 * static_cast<std::size_t>(block.length));
    std::strncpy(hit.word, surface.c_str(), sizeof hit.word - 1);
    std::strncpy(hit.attribute, kPlaceCategory, sizeof hit.attribute - 1);
    hit.length = static_cast<std::uint8_t>(block.length);
    hit.connectionKind = '1';
    if (lattice_.Full()) return Fail("***** swlist overflow");
    const int registered = registration_.register_source_word(block.start, hit, "", 1);
    if (registered < 0) return -1;
    const int before = lattice_.count() - registered;     // the new words are the last records
    if (registered > 1) lattice_.TruncateTo(before + 1);  // one word for the address
    for (int w = before; w < lattice_.count(); ++w) {
        SourceWord& word = lattice_[w];
        std::strcpy(word.pos, "MKY");
        word.word_flags |= kCharAddress;
        lattice_.SetTargetText(word, block.english + kAddressTail);
        word.tw_count = 1;
        lattice_.Connection(w).conn_kind = '1';
        for (int x = 1; x < before; ++x) {
            // Links the address to the live words that start right behind it; End() is the
            // position after the last character.
            if (lattice_[x].Live() && lattice_[x].start == word.End()) lattice_.swlist_link(w, x);
        }
    }
    if (registered > 0) {
        block.word = before;
        // The flags count characters from 0 and the block from 1. They are set only if a word was
        // really made.
        for (int c = block.start - 1; c < block.start - 1 + block.length; ++c)
            sentence_.sentence_char_flags[c] |= kCharAddress;
    }
    return registered;
}

// Returns 0 without an address, 1 if the first one registered opens the sentence, 2 if it starts
// later, and -1 on failure.
int PlaceNameAnalysis::place_name_analysis(bool available) {
    blocks_.clear();
    if (!available) return 0;
    if (placename_candidates() < 0) return -1;
    // Most sentences keep no candidate: no link, no block.
    if (candidates_.empty()) {
        // The links of the sentence before would otherwise stay behind.
        links_.clear();
        return 0;
    }
    if (Links() < 0) return -1;
    // Among links of the same first name, the longer second name first.
    std::stable_sort(links_.begin(), links_.end(), [&](const Link& a, const Link& b) {
        return a.first == b.first && candidates_[a.second].length > candidates_[b.second].length;
    });
    int covered = 0;  // characters before this belong to an address already
    int result = 0;
    for (;;) {
        std::vector<int> best;
        for (int link = 0; link < static_cast<int>(links_.size()); ++link) {
            if (candidates_[links_[link].first].start < covered) continue;
            std::vector<int> chain = LongestChain(link);
            const auto start = [&](const std::vector<int>& c) {
                return candidates_[links_[c.front()].first].start;
            };
            // The chain that starts first wins, then the one with more links. On a full tie the
            // earlier link stays, which is why the sort above matters.
            if (best.empty() || start(chain) < start(best) ||
                (start(chain) == start(best) && chain.size() > best.size()))
                best = std::move(chain);
        }
        if (best.empty()) break;
        const Candidate& last = candidates_[links_[best.back()].second];
        AddressBlock block;
        if (BuildBlock(best, block) < 0) return -1;
        // The order counts: the nodes are settled first, 県 is treated while the largest name is
        // still last, and the code is added after that. The English is put together once the nodes
        // no longer change.
        user_word_override(block);
        ken_suffix_fix(block);
        if (PostalCode(block) < 0) return -1;
        const bool keep = ten_div_check(block);
        block.english = BlockEnglish(block);
        // Set before the block can be dropped, since otherwise the same chain would be chosen
        // again without end.
        covered = last.start + last.length;
        if (!keep) continue;
        if (address_to_swlist(block) < 0) return -1;
        if (result == 0) result = block.start == 1 ? 1 : 2;
        blocks_.push_back(std::move(block));
    }
    return result;
}

}  // namespace je
