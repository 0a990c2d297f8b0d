#include "ej-engine/rewriting/source_morphology.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/eight_byte_text.h"
#include "ej-engine/dictionary/fine_pos_copy.h"
#include "ej-engine/rewriting/affix_rules.h"
#include "ej-engine/rewriting/derived_entries.h"
#include "ej-engine/rewriting/entry_headword.h"

namespace ej {

namespace {

struct InfixRule {
    std::string_view from, to;
    std::size_t minRemaining;
    bool stop;
};
constexpr std::array<InfixRule, 4> kInfixRules{{
    {"ourth", "", 1, true},
    {"ae", "e", 3, false},
    {"our", "or", 2, false},
    {"ise", "ize", 3, false},
}};

struct EndingRule {
    std::string_view pattern, replacement;
    std::size_t minStem;
};
constexpr std::array<EndingRule, 27> kEndingRules{{
    {"Vlling", "Vling", 0},
    {"Vling", "Vlling", 0},
    {"Vlled", "Vled", 0},
    {"Vled", "Vlled", 0},
    {"Ci", "Cuses", 6},
    {"Cuses", "Ci", 0},
    {"os", "oes", 0},
    {"oes", "os", 0},
    {"ges", "xes", 3},
    {"xes", "ges", 3},
    {"ces", "xes", 3},
    {"xes", "ces", 3},
    {"og", "ogue", 0},
    {"ogue", "og", 0},
    {"ogs", "ogues", 0},
    {"ogues", "ogs", 0},
    {"eaux", "eaus", 0},
    {"eaus", "eaux", 0},
    {"ae", "as", 3},
    {"as", "ae", 0},
    {"ising", "izing", 0},
    {"isation", "ization", 0},
    {"isations", "izations", 0},
    {"tre", "ter", 0},
    {"tres", "ters", 0},
    {"tred", "tered", 0},
    {"tring", "tering", 0},
}};
// Variants test a word's letters against the first letter of an infix and
// the last of an ending before the rest.
static_assert(std::all_of(kInfixRules.begin(), kInfixRules.end(), [](const InfixRule& rule) {
    return ej::IsAsciiLower(rule.from.front());
}));
static_assert(std::all_of(kEndingRules.begin(), kEndingRules.end(), [](const EndingRule& rule) {
    return ej::IsAsciiLower(rule.pattern.back());
}));
// By a word's byte (either case of a letter): bit r set for the rules r
// whose infix begins, or whose ending ends, with it.
template <std::size_t N, class Rule, class Letter>
constexpr std::array<std::uint32_t, 256> RulesByLetter(const std::array<Rule, N>& rules,
                                                       Letter letter) {
    static_assert(N <= 32);
    std::array<std::uint32_t, 256> table{};
    for (std::size_t r = 0; r < N; ++r) {
        const auto c = static_cast<unsigned char>(letter(rules[r]));
        table[c] |= std::uint32_t{1} << r;
        if (ej::IsAsciiLower(c)) table[c - ('a' - 'A')] |= std::uint32_t{1} << r;
    }
    return table;
}
// Every infix and ending has two letters or more: a letter, and the one
// after it (infixes) or before it (endings), turn most rules down together.
static_assert(std::all_of(kInfixRules.begin(), kInfixRules.end(),
                          [](const InfixRule& rule) { return rule.from.size() >= 2; }));
static_assert(std::all_of(kEndingRules.begin(), kEndingRules.end(),
                          [](const EndingRule& rule) { return rule.pattern.size() >= 2; }));
constexpr auto kInfixRulesByFirstLetter =
    RulesByLetter(kInfixRules, [](const InfixRule& rule) { return rule.from.front(); });
constexpr auto kInfixRulesBySecondLetter =
    RulesByLetter(kInfixRules, [](const InfixRule& rule) { return rule.from[1]; });
constexpr auto kEndingRulesByLastLetter =
    RulesByLetter(kEndingRules, [](const EndingRule& rule) { return rule.pattern.back(); });
// By a word's byte: the ending rules whose pattern may have it the given
// number of places before its end (C and D stand for any consonant, V and W
// for any vowel); a pattern too short to reach there allows every byte.
constexpr std::array<std::uint32_t, 256> EndingRulesByLetterBefore(std::size_t before) {
    std::array<std::uint32_t, 256> table{};
    for (std::size_t r = 0; r < kEndingRules.size(); ++r) {
        const std::string_view pattern = kEndingRules[r].pattern;
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const auto c = static_cast<unsigned char>(byte);
            bool may = true;
            if (before < pattern.size()) {
                const char p = pattern[pattern.size() - 1 - before];
                may = p == 'C' || p == 'D'   ? ej::IsConsonantLetter(c)
                      : p == 'V' || p == 'W' ? ej::IsVowelLetter(c)
                                             : ej::FoldAsciiLower(c) == p;
            }
            if (may) table[byte] |= std::uint32_t{1} << r;
        }
    }
    return table;
}
constexpr auto kEndingRulesByNextToLastLetter = EndingRulesByLetterBefore(1);
constexpr auto kEndingRulesByThirdToLastLetter = EndingRulesByLetterBefore(2);
// The ending rules whose pattern a word of two bytes can hold.
constexpr std::uint32_t kTwoByteEndingRules = [] {
    std::uint32_t rules = 0;
    for (std::size_t r = 0; r < kEndingRules.size(); ++r) {
        if (kEndingRules[r].pattern.size() <= 2) rules |= std::uint32_t{1} << r;
    }
    return rules;
}();
constexpr std::size_t kEndingBufferSize = 91;
constexpr std::size_t kMinInfixWord = 5;
constexpr std::size_t kMaxRuns = 32;
constexpr std::size_t kMaxRunVariants = 64;
// The score constant: floor(-2.0f * 2048.0).
const int kVariantScoreChange = static_cast<int>(std::floor(-2.0f * 2048.0));

char LowerAscii(char c) {
    return static_cast<char>(ej::FoldAsciiLower(static_cast<unsigned char>(c)));
}
bool IsWhiteSpace(char c) { return ej::IsAsciiSpace(static_cast<unsigned char>(c)); }
bool IsLower(char c) { return ej::IsAsciiLower(static_cast<unsigned char>(c)); }
bool IsLetter(char c) { return IsLower(LowerAscii(c)); }
bool IsSeldomDoubled(char c) {
    return std::string_view("ahijkquvwxy").find(LowerAscii(c)) != std::string_view::npos;
}

static_assert(std::all_of(kInfixRules.begin(), kInfixRules.end(), [](const InfixRule& rule) {
    const std::string_view pair = rule.from.substr(0, 2);
    return pair == "ou" || pair == "ae" || pair == "is";
}));
// Whether some letter of the word may begin an infix with the letter after
// it: the byte pairs o-u, a-e and i-s, either case (every infix begins so).
bool MayHoldInfix(std::string_view word) {
    const auto pairs = [](std::uint64_t bytes) {
        using eight_bytes::BytesEqualTo;
        const std::uint64_t lower = bytes | 0x20 * eight_bytes::kOnes;  // a letter in either case
        const std::uint64_t next = lower >> 8;  // the byte after, in its place
        return ((BytesEqualTo(lower, 'o') & BytesEqualTo(next, 'u')) |
                (BytesEqualTo(lower, 'a') & BytesEqualTo(next, 'e')) |
                (BytesEqualTo(lower, 'i') & BytesEqualTo(next, 's'))) != 0;
    };
    if (word.size() < sizeof(std::uint32_t)) return true;
    // Loads seven bytes apart: each pair of bytes lies whole in one of them.
    return eight_bytes::AnyWindow(word, 7, pairs);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// False only when no byte of the word is the same as the two after it,
// told eight bytes at a time (most words have no such run).
bool MayHoldTripledByte(std::string_view word) {
    const auto tripled = [](std::uint64_t bytes, std::uint64_t places) {
        return (eight_bytes::ZeroBytes((bytes ^ bytes >> 8) | (bytes ^ bytes >> 16)) & places) != 0;
    };
    const std::size_t n = word.size();
    if (n < 3) return false;
    // The high bit of the bytes where a run of three may begin.
    constexpr std::uint64_t kFirstSix = 0x0000808080808080ull;
    if (n < eight_bytes::kBytes)
        return tripled(eight_bytes::LoadShort(word.data(), n), kFirstSix >> 8 * (8 - n));
    // Loads six bytes apart: each run of three lies whole in one of them.
    return eight_bytes::AnyWindow(word, 6,
                                  [&](std::uint64_t bytes) { return tripled(bytes, kFirstSix); });
}

struct Run {
    char letter;
    std::size_t length;
};

}  // namespace

namespace {

// The runs of repeated letters of a word and the spellings with each run
// written once or twice; none unless some letter is written three times.
class LetterRuns {
  public:
    explicit LetterRuns(std::string_view word) {
        if (word.empty() || !IsLetter(word.front())) return;
        // Nothing comes without a letter written three times in a row.
        if (!MayHoldTripledByte(word)) return;
        for (std::size_t i = 1; i < word.size(); ++i) {
            if (!IsLower(word[i]) && word[i] != ' ') return;
        }
        for (std::size_t i = 0; i < word.size();) {
            std::size_t end = i;
            while (end < word.size() && word[end] == word[i]) ++end;
            if (runCount_ == kMaxRuns) return;
            runs_[runCount_++] = {word[i], end - i};
            i = end;
        }
        if (runCount_ < 2) return;
        if (runCount_ == 2 && LowerAscii(runs_[0].letter) == LowerAscii(runs_[1].letter)) return;
        bool vowel = false, longRun = false;
        for (std::size_t r = 0; r < runCount_; ++r)
            vowel = vowel || ej::IsVowelLetter(static_cast<unsigned char>(runs_[r].letter));
        if (!vowel) return;
        // A final run of up to four i letters stays as written.
        frozen_ = runCount_;
        if (runs_[runCount_ - 1].letter == 'i' && runs_[runCount_ - 1].length <= 4)
            frozen_ = runCount_ - 1;
        std::size_t repeated = 0, notSeldom = 0;
        for (std::size_t r = 0; r < frozen_; ++r) {
            if (runs_[r].length < 2) continue;
            ++repeated;
            if (!IsSeldomDoubled(runs_[r].letter)) ++notSeldom;
            longRun = longRun || runs_[r].length >= 3;
        }
        if (!longRun || notSeldom > kMaxRunVariants) return;
        const bool onlyCommon = repeated > 6;
        // The runs that may be written twice, the first the most significant choice.
        for (std::size_t r = 0; r < frozen_; ++r) {
            if (runs_[r].length >= 2 && !(onlyCommon && IsSeldomDoubled(runs_[r].letter)))
                choices_[choiceCount_++] = r;
        }
        count_ = choiceCount_ >= 7
                     ? kMaxRunVariants
                     : std::min<std::size_t>(std::size_t{1} << choiceCount_, kMaxRunVariants);
    }

    std::size_t Count() const { return count_; }

    // The n-th spelling, from 0 below Count().
    void Variant(std::size_t n, RewrittenWord& out) const {
        out.Clear();
        std::size_t choice = 0;
        for (std::size_t r = 0; r < runCount_; ++r) {
            std::size_t length = 1;
            if (r >= frozen_) {
                length = runs_[r].length;
            } else if (choice < choiceCount_ && choices_[choice] == r) {
                const std::size_t bit = choiceCount_ - 1 - choice;
                if (bit < 63 && ((n >> bit) & 1)) length = 2;
                ++choice;
            }
            for (std::size_t i = 0; i < length; ++i) out.Append(runs_[r].letter);
        }
    }

  private:
    std::array<Run, kMaxRuns> runs_;
    std::size_t runCount_ = 0;
    std::size_t frozen_ = 0;
    std::array<std::size_t, kMaxRuns> choices_;
    std::size_t choiceCount_ = 0;
    std::size_t count_ = 0;
};

}  // namespace

void LetterRunVariants(std::string_view word, VariantOutput& output) {
    const LetterRuns runs(word);
    RewrittenWord variant;
    for (std::size_t n = 0; n < runs.Count(); ++n) {
        runs.Variant(n, variant);
        output.Output(variant.View());
    }
}

namespace {

// The first variant of the word at or after the step (0 for the first), in
// the order of SpellingVariants, and in step the one after it; false when no
// variant is left. A caller that walks the variants one at a time resumes
// where the last was found rather than making every variant before it again.
bool NextSpellingVariant(std::string_view word, std::uint32_t& step, RewrittenWord& out) {
    // Steps: each infix rule at each letter, then each ending rule, then
    // each spelling of the letter runs.
    const std::size_t endingSteps = word.size() * kInfixRules.size();
    const std::size_t runSteps = endingSteps + kEndingRules.size();
    std::size_t at = step;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(word[i]); };
    if (word.size() >= kMinInfixWord && at < endingSteps && MayHoldInfix(word)) {
        // The rules whose infix begins with the letter and the next one, from
        // the step on.
        std::uint32_t from = ~std::uint32_t{0} << (at % kInfixRules.size());
        for (std::size_t position = at / kInfixRules.size(); position + 1 < word.size();
             ++position, from = ~std::uint32_t{0}) {
            std::uint32_t rules = kInfixRulesByFirstLetter[byte(position)] & from;
            if (rules == 0) continue;  // most letters begin no infix
            rules &= kInfixRulesBySecondLetter[byte(position + 1)];
            for (; rules != 0; rules &= rules - 1) {
                const std::size_t r = static_cast<std::size_t>(std::countr_zero(rules));
                const InfixRule& rule = kInfixRules[r];
                if (word.size() < rule.from.size() + rule.minRemaining ||
                    position + rule.from.size() > word.size() ||
                    !EqualNoCase(word.substr(position, rule.from.size()), rule.from)) {
                    continue;
                }
                if (rule.stop) break;  // no further infix rule at this letter
                out.Clear();
                out.Append(word.substr(0, position));
                out.Append(rule.to);
                out.Append(word.substr(position + rule.from.size()));
                step = static_cast<std::uint32_t>(position * kInfixRules.size() + r + 1);
                return true;
            }
        }
    }
    at = std::max(at, endingSteps);
    // The ending rules whose last three pattern letters may end the word.
    std::uint32_t endings = 0;
    if (word.size() >= 2 && at < runSteps) {
        const std::size_t last = word.size() - 1;
        endings =
            kEndingRulesByLastLetter[byte(last)] & kEndingRulesByNextToLastLetter[byte(last - 1)] &
            (last >= 2 ? kEndingRulesByThirdToLastLetter[byte(last - 2)] : kTwoByteEndingRules) &
            ~std::uint32_t{0} << (at - endingSteps);
    }
    for (; endings != 0; endings &= endings - 1) {
        const std::size_t r = static_cast<std::size_t>(std::countr_zero(endings));
        const EndingRule& rule = kEndingRules[r];
        out.Clear();
        if (AffixPatternRewrite(out, kEndingBufferSize, word, rule.replacement, rule.pattern,
                                rule.minStem)) {
            step = static_cast<std::uint32_t>(endingSteps + r + 1);
            return true;
        }
    }
    at = std::max(at, runSteps);
    const LetterRuns runs(word);
    if (at - runSteps >= runs.Count()) return false;
    runs.Variant(at - runSteps, out);
    step = static_cast<std::uint32_t>(at + 1);
    return true;
}

}  // namespace

void SpellingVariants(std::string_view word, VariantOutput& output) {
    std::uint32_t step = 0;
    RewrittenWord variant;
    while (NextSpellingVariant(word, step, variant)) output.Output(variant.View());
}

namespace {

// Whether eight bytes hold one below 0x21, as every white-space byte is.
bool MayHoldWhiteSpace(std::uint64_t bytes) { return eight_bytes::HasByteBelow(bytes, 0x21); }

// The component that begins at or after the offset: [start, end).
bool ComponentFrom(std::string_view word, std::size_t offset, std::size_t& start,
                   std::size_t& end) {
    start = offset;
    while (start < word.size() && IsWhiteSpace(word[start])) ++start;
    end = start;
    // Components are mostly whole words: eight bytes at a time up to the
    // bytes that hold the next space.
    const std::size_t n = word.size();
    while (end + eight_bytes::kBytes <= n &&
           !MayHoldWhiteSpace(eight_bytes::Load(word.data() + end))) {
        end += eight_bytes::kBytes;
    }
    // The bytes left, mostly the end of the word: in a load that overlaps
    // the ones before, or with padding that is no white space.
    if (end < n && end + eight_bytes::kBytes > n) {
        const std::uint64_t rest =
            n >= eight_bytes::kBytes
                ? eight_bytes::Load(word.data() + n - eight_bytes::kBytes)
                : eight_bytes::LoadShort(word.data() + end, n - end) |
                      (~std::uint64_t{0} << 8 * (n - end) & 'A' * eight_bytes::kOnes);
        if (!MayHoldWhiteSpace(rest)) end = n;
    }
    while (end < n && !IsWhiteSpace(word[end])) ++end;
    return start < end;
}

}  // namespace

// Position: the offset of the current component (the word itself before the
// first Next); step: where that component's variants resume (0: none made yet).
void Morphology_E_Source_RewriterRuleSetRep::First(RuleCursor& cursor, std::string_view word,
                                                   MaybeAnyLongerCallback*) const {
    cursor.word.Assign(word);
    cursor.position = 0;
    cursor.step = 0;
}

void Morphology_E_Source_RewriterRuleSetRep::Next(RuleCursor& cursor, std::string_view word) const {
    std::size_t start = 0, end = 0;
    RewrittenWord variant;
    while (ComponentFrom(word, cursor.position, start, end)) {
        // The step resumes the component's variants where the last one was found.
        while (NextSpellingVariant(word.substr(start, end - start), cursor.step, variant)) {
            cursor.word.Clear();
            if (cursor.word.Append(word.substr(0, start)) && cursor.word.Append(variant.View()) &&
                cursor.word.Append(word.substr(end))) {
                return;
            }
        }
        cursor.position = static_cast<std::uint32_t>(end);
        cursor.step = 0;
    }
    cursor.done = true;
}

bool Morphology_E_Source_RewriterRuleSetRep::Accept(const RuleCursor& cursor, std::string_view,
                                                    Entry_EX& entry, AcceptContext& context) const {
    if (cursor.step == 0) return true;
    return AcceptLoweredEntry(entry, context);
}

RuleSet<Entry_EX> MakeMorphologyRuleSet() {
    return RuleSet<Entry_EX>(std::make_unique<Morphology_E_Source_RewriterRuleSetRep>());
}

bool AcceptLoweredEntry(Entry_EX& entry, AcceptContext& context) {
    if (IsZxjDictionaryEntry(entry)) return false;
    const EntryHeadword found(*entry.rep());
    const std::string_view headword = found.View();
    Entry_EX lowered = DeriveEntry(context, "variant", headword, entry, headword, [&] {
        Entry_EX copy = context.scratch.rep()->AddEntry(std::string(headword));
        for (auto it = entry.GetFinePOSes(); !it.AtEnd(); it.Next()) {
            const FinePOS_EX found = it.Current();
            FinePOS_EX finePOS = ej::CopyFinePOSInto(found, copy);
            finePOS.rep().SetFinePOSPValue(
                finePOS.key(),
                SaturatingScore(found.rep().GetFinePOSPValue(found.key()), kVariantScoreChange));
            for (auto p = found.GetParaphrases(); !p.AtEnd(); p.Next())
                ej::CopyParaphraseInto(p.Current(), finePOS);
        }
        return copy;
    });
    entry = lowered;
    return true;
}

}  // namespace ej
