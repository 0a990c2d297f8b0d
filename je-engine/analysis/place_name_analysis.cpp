/*
 * Finds Japanese addresses in a sentence and enters each as one word, with its English text, in
 * the word lattice. Place names are looked up from each usable character, pairs that nest become
 * links, and links that share a name form chains. The earliest chain, and among those the one with
 * the most links, becomes a block, which takes in the house numbers after it and a postal code
 * before it. The search then goes on behind the last name. Candidates and links count characters
 * from 0, blocks from 1.
 */
#include "je-engine/analysis/place_name_analysis.h"

#include <algorithm>
#include <cstring>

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

// The bits from low to high, both included: Bits(6, 19) is 0xFFFC0. A high of 31 is handled apart
// because a shift by 32 would be undefined.
constexpr std::uint32_t Bits(int low, int high) {
    return ((high >= 31 ? 0xFFFFFFFFu : (1u << (high + 1)) - 1)) & ~((1u << low) - 1);
}
// True when no bit outside the range is set, so a code of 0 fits every range.
constexpr bool Within(std::uint32_t code, int low, int high) {
    return (code & ~Bits(low, high)) == 0;
}

// Place codes of two names that nest: prefecture then municipality,
// municipality then district, district then sub-district.
bool Nests(std::uint32_t k, std::uint32_t l, bool firstEndsInDot) {
    // The differing bits show what the second code adds. With k = 0x2000 and l = 0x2040 they are
    // 0x40: k uses bits 13 to 19 alone, l agrees there and adds bit 6, so the first rule holds.
    // Equal codes add nothing and do not nest. After a middle dot levels may be skipped: 0x2000
    // and 0x2003 nest only then.
    const std::uint32_t m = k ^ l;
    if (m == 0) return false;
    return (Within(k, 13, 19) && Within(l, 6, 19) && Within(m, 0, 12)) ||
           (Within(k, 6, 19) && Within(l, 1, 19) && Within(m, 0, 5)) ||
           (Within(k, 1, 19) && l < (1u << 20) && Within(m, 0, 0)) ||
           (firstEndsInDot && Within(k, 13, 19) && Within(m, 0, 12));
}

int DigitValue(std::uint16_t ch) {
    if (ch >= 0xA3B0 && ch <= 0xA3B9) return ch - 0xA3B0;
    static constexpr std::uint16_t kKanjiDigits[] = {0xA1BB, 0xB0EC, 0xC6F3, 0xBBB0, 0xBBCD,
                                                     0xB8DE, 0xCFBB, 0xBCB7, 0xC8AC, 0xB6E5};
    // The place in the table is the value, so 0xBBB0 gives 3. There is no entry for ten: numbers
    // are read digit by digit.
    for (int v = 0; v < 10; ++v) {
        if (kKanjiDigits[v] == ch) return v;
    }
    return -1;
}

}  // namespace

int PlaceNameAnalysis::Fail(const char* message) const {
    // The message depends on verbose_, the result does not, so callers can return it as their own
    // failure.
    if (verbose_) out_ << message << '\n';
    return -1;
}

int PlaceNameAnalysis::placename_candidates() {
    candidates_.clear();
    const int length = sentence_.Length();
    for (int p = 0; p < length; ++p) {
        if (sentence_.Flags(p) & kCharExcluded) continue;
        int end = p;
        while (end < length && !(sentence_.Flags(end) & kCharExcluded)) ++end;
        // The text runs up to the next excluded character, so a lookup never sees past one. Two
        // bytes make one character.
        const std::string_view text(sentence_.sentence_chars.data() + 2 * p,
                                    2 * static_cast<std::size_t>(end - p));
        places_.jpdb_lookup(text);
        for (const PlaceMatch& match : places_.Matches()) {
            // Too many matches fail the whole analysis instead of dropping the rest.
            if (static_cast<int>(candidates_.size()) >= kMaxCandidates)
                return Fail("***** jpdb_swlist overflow");
            Candidate candidate{p, static_cast<int>(match.text.size() / 2), match.suffixKind,
                                match.readings};
            const int after = p + candidate.length;
            // A name ending in 通 takes in a following り, so that the next name or number is looked
            // for behind the full spelling 通り.
            if (sentence_.Char(after - 1) == kTori && sentence_.Char(after) == kRi)
                ++candidate.length;
            candidates_.push_back(std::move(candidate));
        }
    }
    return 0;
}

int PlaceNameAnalysis::Links() {
    links_.clear();
    for (int d = 0; d < static_cast<int>(candidates_.size()); ++d) {
        const Candidate& first = candidates_[d];
        // A name with another suffix kind can only be the last of a chain.
        if (first.suffixKind != 0) continue;
        const int end = first.start + first.length;
        const bool endsInDot = sentence_.Char(end - 1) == kMiddleDot;
        for (int h = 0; h < static_cast<int>(candidates_.size()); ++h) {
            const Candidate& second = candidates_[h];
            // The names must adjoin or have just 字 or 大字 between them. If the first ends at 3 and
            // the second starts at 5, the gap is 2 and characters 3 and 4 must be 大 and 字. A
            // negative gap means that the second starts before the first ends.
            int gap = second.start - end;
            if (gap == 1 && sentence_.Char(end) != kAza) continue;
            if (gap == 2 && !(sentence_.Char(end) == kOo && sentence_.Char(end + 1) == kAza))
                continue;
            if (gap < 0 || gap > 2) continue;
            for (const PlaceReading& k : first.readings) {
                for (const PlaceReading& l : second.readings) {
                    for (const std::int32_t kc : k.codes) {
                        for (const std::int32_t lc : l.codes) {
                            if (!Nests(static_cast<std::uint32_t>(kc),
                                       static_cast<std::uint32_t>(lc), endsInDot))
                                continue;
                            if (static_cast<int>(links_.size()) >= kMaxPlaceLinks)
                                return Fail("***** jpdb_sw overflow");
                            // Each nesting pair of codes makes a link of its own, so two names
                            // with several readings or codes can be linked more than once, and
                            // each link counts towards the limit.
                            links_.push_back({d, h, lc, k.text, l.text, gap});
                        }
                    }
                }
            }
        }
    }
    return 0;
}

// Tries every link that can follow and keeps the chain with the most links; among equals the one
// reaching further wins, then the one found first. The recursion ends because a second name starts
// no earlier than the first one's end, so each step moves right in the sentence.
std::vector<int> PlaceNameAnalysis::LongestChain(int link) const {
    std::vector<int> best{link};
    for (int next = 0; next < static_cast<int>(links_.size()); ++next) {
        // The shared name must have the same reading in both links, since it appears only once in
        // the English text.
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

// Reads the numbers from `at` on and returns how many characters they take, 0 if no digit comes
// first. ３丁目５番１号 takes 7 characters and gives "3-5-1", the hyphen left by 号 being cut off at the
// end.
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
        // A unit or dash counts only directly after a digit, so a second one in a row ends the
        // number.
        if (!afterNumber) break;
        const std::uint16_t c = ch(at + n);
        // Dashes and the particle need a digit behind them; otherwise they belong to the text that
        // follows and are not taken.
        const bool digitNext = DigitValue(ch(at + n + 1)) >= 0;
        if (c == 0xC3FB && ch(at + n + 1) == 0xCCDC) {  // 丁目
            text += '-';
            n += 2;
        } else if (c == 0xC8D6 && ch(at + n + 1) == 0xC3CF) {  // 番地
            // Tested before 番 alone, which would leave 地 outside the address.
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
    // When 丁目 comes last its hyphen has been removed already: ３丁目 gives "3" and then "3-chome".
    if (n >= 2 && ch(at + n - 2) == 0xC3FB && ch(at + n - 1) == 0xCCDC) text += "-chome";
    english = text;
    return n;
}

void PlaceNameAnalysis::PostalCode(AddressBlock& block) const {
    constexpr std::uint16_t kIdeographicSpace = 0xA1A1;
    constexpr std::uint16_t kPostalMark = 0xA2A9;                                   // 〒
    constexpr std::uint16_t kPostalCodeWords[] = {0xCDB9, 0xCAD8, 0xC8D6, 0xB9E6};  // 郵便番号
    // The shortest code has three digits, so at least three characters must come before the block.
    if (block.start < 4) return;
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
    const int last = digitsEndingAt(at);
    std::vector<std::pair<int, int>> groups;  // first character, count
    const std::uint16_t hyphen = ch(at - last);
    // For 〒１２３−４５６７ right before a block that starts at 10, `at` is 8 and `last` is 4; the hyphen
    // is at 4 and three digits end at 3. The groups are {1, 3} and {5, 4}, and the code reads
    // "123-4567".
    if ((last == 2 || last == 4) &&
        (hyphen == 0xA1DD || hyphen == 0xA1BD || hyphen == 0xA1BC) &&  // − ― ー
        digitsEndingAt(at - last - 1) == 3) {
        groups = {{at - last - 3, 3}, {at - last + 1, last}};
    } else if (last == 3 || last == 7) {
        // Without a hyphen the digits stay in one group, so seven of them are written without a
        // break.
        groups = {{at - last + 1, last}};
    } else {
        return;
    }
    int codeStart = groups.front().first;
    // The mark or the words before the digits only widen the block; the digits are taken as a code
    // without them too.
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
    block.english += ", " + code;
    // Uses the old start, so it must come before the next line. Spaces between code and address
    // become part of the block. In the example above the length grows by 10 - 1 - 0 = 9 and the
    // start becomes 1.
    block.length += block.start - 1 - codeStart;
    block.start = codeStart + 1;
}

int PlaceNameAnalysis::address_to_swlist(const AddressBlock& block) {
    LookupResult hit;
    const std::string surface = sentence_.sentence_chars.substr(
        2 * static_cast<std::size_t>(block.start - 1), 2 * static_cast<std::size_t>(block.length));
    std::strncpy(hit.word, surface.c_str(), sizeof hit.word - 1);
    std::strncpy(hit.attribute, kPlaceCategory, sizeof hit.attribute - 1);
    hit.length = static_cast<std::uint8_t>(block.length);
    hit.connectionKind = '1';
    if (lattice_.Full()) return Fail("***** swlist overflow");
    // The words registered below are those from this index on; the loops tell them from the older
    // ones by it.
    const int before = lattice_.count();
    const int registered = registration_.register_source_word(block.start, hit, "", 1);
    if (registered < 0) return -1;
    if (registered > 1) lattice_.TruncateTo(before + 1);  // one word for the address
    for (int w = before; w < lattice_.count(); ++w) {
        SourceWord& word = lattice_[w];
        std::strcpy(word.pos, "MKY");
        word.word_flags |= kCharAddress;
        word.tw_text = block.english + "\tnamp,X\x02t\n";
        word.tw_count = 1;
        lattice_.Connection(w).conn_kind = '1';
        // Joins the address to the words entered earlier that start where it ends. Word 0 is
        // passed over.
        for (int x = 1; x < before; ++x) {
            if (lattice_[x].Live() && lattice_[x].start == word.End()) lattice_.swlist_link(w, x);
        }
    }
    // The characters are marked only if a word was registered for them.
    if (registered > 0) {
        for (int c = block.start - 1; c < block.start - 1 + block.length; ++c)
            sentence_.sentence_char_flags[c] |= kCharAddress;
    }
    return registered;
}

// Returns -1 on failure, 0 when there is no address, 1 when the first address begins the sentence
// and 2 when it begins later. A place name that links to no other makes no address.
int PlaceNameAnalysis::place_name_analysis(bool available) {
    blocks_.clear();
    if (!available) return 0;
    if (placename_candidates() < 0 || Links() < 0) return -1;
    // Among links of the same first name, the longer second name first.
    std::stable_sort(links_.begin(), links_.end(), [&](const Link& a, const Link& b) {
        return a.first == b.first && candidates_[a.second].length > candidates_[b.second].length;
    });
    int covered = 0;  // characters before this belong to an address already
    int result = 0;
    for (;;) {
        std::vector<int> best;
        for (int link = 0; link < static_cast<int>(links_.size()); ++link) {
            // Each round moves `covered` past the last name it used, so the chain just taken
            // cannot come up again and the loop ends.
            if (candidates_[links_[link].first].start < covered) continue;
            std::vector<int> chain = LongestChain(link);
            const auto start = [&](const std::vector<int>& c) {
                return candidates_[links_[c.front()].first].start;
            };
            if (best.empty() || start(chain) < start(best) ||
                (start(chain) == start(best) && chain.size() > best.size()))
                best = std::move(chain);
        }
        if (best.empty()) break;
        const Candidate& first = candidates_[links_[best.front()].first];
        const Candidate& last = candidates_[links_[best.back()].second];
        AddressBlock block{first.start + 1, last.start + last.length - first.start, {}};
        std::string numbers;
        block.length += address_numbers(last.start + last.length, numbers);
        // English order: the numbers, then the names from the smallest unit.
        std::vector<std::string> names{romanize_(links_[best.front()].firstReading)};
        // Two links name three places: the first name of the first link, then the second name of
        // each. Read backwards after the numbers "3-5-1", names A, B and C give "3-5-1, C, B, A".
        for (const int link : best) names.push_back(romanize_(links_[link].secondReading));
        block.english = numbers;
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            if (!block.english.empty()) block.english += ", ";
            block.english += *name;
        }
        // Needs the finished English text, to which it appends, and may move the block's start,
        // which the registration and the result below both use.
        PostalCode(block);
        if (address_to_swlist(block) < 0) return -1;
        if (result == 0) result = block.start == 1 ? 1 : 2;
        blocks_.push_back(std::move(block));
        covered = last.start + last.length;
    }
    return result;
}

}  // namespace je
