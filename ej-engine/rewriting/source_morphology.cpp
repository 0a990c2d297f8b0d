#include "ej-engine/rewriting/source_morphology.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "ej-engine/dictionary/sjis_text.h"
#include "ej-engine/rewriting/affix_rules.h"
#include "ej-engine/rewriting/entry_copy.h"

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
// Bit r set for the rules r whose infix begins, or whose ending ends, with the letter.
template <std::size_t N, class Rule, class Letter>
constexpr std::array<std::uint32_t, 256> RulesByLetter(const std::array<Rule, N>& rules,
                                                       Letter letter) {
    static_assert(N <= 32);
    std::array<std::uint32_t, 256> table{};
    for (std::size_t r = 0; r < N; ++r)
        table[static_cast<unsigned char>(letter(rules[r]))] |= std::uint32_t{1} << r;
    return table;
}
constexpr auto kInfixRulesByFirstLetter =
    RulesByLetter(kInfixRules, [](const InfixRule& rule) { return rule.from.front(); });
constexpr auto kEndingRulesByLastLetter =
    RulesByLetter(kEndingRules, [](const EndingRule& rule) { return rule.pattern.back(); });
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

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

struct Run {
    char letter;
    std::size_t length;
};

}  // namespace

void LetterRunVariants(std::string_view word, VariantOutput& output) {
    if (word.empty() || !IsLetter(word.front())) return;
    // Nothing comes without a letter written three times in a row.
    bool tripled = false;
    for (std::size_t i = 2; i < word.size() && !tripled; ++i)
        tripled = word[i] == word[i - 1] && word[i] == word[i - 2];
    if (!tripled) return;
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (!IsLower(word[i]) && word[i] != ' ') return;
    }
    std::array<Run, kMaxRuns> runs;
    std::size_t runCount = 0;
    for (std::size_t i = 0; i < word.size();) {
        std::size_t end = i;
        while (end < word.size() && word[end] == word[i]) ++end;
        if (runCount == kMaxRuns) return;
        runs[runCount++] = {word[i], end - i};
        i = end;
    }
    if (runCount < 2) return;
    if (runCount == 2 && LowerAscii(runs[0].letter) == LowerAscii(runs[1].letter)) return;
    bool vowel = false, longRun = false;
    for (std::size_t r = 0; r < runCount; ++r)
        vowel = vowel || ej::IsVowelLetter(static_cast<unsigned char>(runs[r].letter));
    if (!vowel) return;
    // A final run of up to four i letters stays as written.
    std::size_t frozen = runCount;
    if (runs[runCount - 1].letter == 'i' && runs[runCount - 1].length <= 4) frozen = runCount - 1;
    std::size_t repeated = 0, notSeldom = 0;
    for (std::size_t r = 0; r < frozen; ++r) {
        if (runs[r].length < 2) continue;
        ++repeated;
        if (!IsSeldomDoubled(runs[r].letter)) ++notSeldom;
        longRun = longRun || runs[r].length >= 3;
    }
    if (!longRun || notSeldom > kMaxRunVariants) return;
    const bool onlyCommon = repeated > 6;
    // The runs that may be written twice, the first the most significant choice.
    std::array<std::size_t, kMaxRuns> choices;
    std::size_t choiceCount = 0;
    for (std::size_t r = 0; r < frozen; ++r) {
        if (runs[r].length >= 2 && !(onlyCommon && IsSeldomDoubled(runs[r].letter)))
            choices[choiceCount++] = r;
    }
    const std::size_t total =
        choiceCount >= 7 ? kMaxRunVariants
                         : std::min<std::size_t>(std::size_t{1} << choiceCount, kMaxRunVariants);
    for (std::size_t n = 0; n < total; ++n) {
        RewrittenWord variant;
        std::size_t choice = 0;
        for (std::size_t r = 0; r < runCount; ++r) {
            std::size_t length = 1;
            if (r >= frozen) {
                length = runs[r].length;
            } else if (choice < choiceCount && choices[choice] == r) {
                const std::size_t bit = choiceCount - 1 - choice;
                if (bit < 63 && ((n >> bit) & 1)) length = 2;
                ++choice;
            }
            for (std::size_t i = 0; i < length; ++i) variant.Append(runs[r].letter);
        }
        output.Output(variant.View());
    }
}

void SpellingVariants(std::string_view word, VariantOutput& output) {
    if (word.size() >= kMinInfixWord) {
        for (std::size_t at = 0; at < word.size(); ++at) {
            const std::uint32_t rules =
                kInfixRulesByFirstLetter[static_cast<unsigned char>(LowerAscii(word[at]))];
            if (rules == 0) continue;
            for (const InfixRule& rule : kInfixRules) {
                if (LowerAscii(word[at]) != rule.from.front() ||
                    word.size() < rule.from.size() + rule.minRemaining ||
                    at + rule.from.size() > word.size() ||
                    !EqualNoCase(word.substr(at, rule.from.size()), rule.from)) {
                    continue;
                }
                if (rule.stop) break;
                RewrittenWord variant;
                variant.Append(word.substr(0, at));
                variant.Append(rule.to);
                variant.Append(word.substr(at + rule.from.size()));
                output.Output(variant.View());
            }
        }
    }
    // Every ending ends in a plain letter, which turns most words down.
    std::uint32_t endings =
        word.empty()
            ? 0
            : kEndingRulesByLastLetter[static_cast<unsigned char>(LowerAscii(word.back()))];
    for (; endings != 0; endings &= endings - 1) {
        const EndingRule& rule = kEndingRules[static_cast<std::size_t>(std::countr_zero(endings))];
        RewrittenWord variant;
        if (AffixPatternRewrite(variant, kEndingBufferSize, word, rule.replacement, rule.pattern,
                                rule.minStem)) {
            output.Output(variant.View());
        }
    }
    LetterRunVariants(word, output);
}

namespace {

// The n-th variant (from 0) of the component at [start, end) of the word, put
// back into the whole word; false when there is none.
bool VariantOfComponent(std::string_view word, std::size_t start, std::size_t end, std::uint32_t n,
                        RewrittenWord& out, bool& tooLong) {
    std::uint32_t seen = 0;
    bool found = false;
    tooLong = false;
    VariantReceiver receiver([&](std::string_view variant) {
        if (found || seen++ != n) return;
        found = true;
        out.Clear();
        tooLong = !out.Append(word.substr(0, start)) || !out.Append(variant) ||
                  !out.Append(word.substr(end));
    });
    SpellingVariants(word.substr(start, end - start), receiver);
    return found;
}

// The component that begins at or after the offset: [start, end).
bool ComponentFrom(std::string_view word, std::size_t offset, std::size_t& start,
                   std::size_t& end) {
    start = offset;
    while (start < word.size() && IsWhiteSpace(word[start])) ++start;
    end = start;
    while (end < word.size() && !IsWhiteSpace(word[end])) ++end;
    return start < end;
}

}  // namespace

// Position: the offset of the current component (the word itself before the
// first Next); step: the next variant of that component.
void Morphology_E_Source_RewriterRuleSetRep::First(RuleCursor& cursor, std::string_view word,
                                                   MaybeAnyLongerCallback*) const {
    cursor.word.Assign(word);
    cursor.position = 0;
    cursor.step = 0;
}

void Morphology_E_Source_RewriterRuleSetRep::Next(RuleCursor& cursor, std::string_view word) const {
    std::size_t start = 0, end = 0;
    while (ComponentFrom(word, cursor.position, start, end)) {
        bool tooLong = false;
        if (VariantOfComponent(word, start, end, cursor.step++, cursor.word, tooLong)) {
            if (!tooLong) return;
            continue;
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
    const std::string headword = entry.GetText();
    Entry_EX lowered = DeriveEntry(context, "variant", headword, entry, [&] {
        Entry_EX copy = context.scratch.rep()->AddEntry(headword);
        for (auto it = entry.GetFinePOSes(); !it.AtEnd(); it.Next()) {
            const FinePOS_EX found = it.Current();
            FinePOS_EX finePOS = CopyFinePOSInto(found, copy);
            finePOS.rep().SetFinePOSPValue(
                finePOS.key(),
                SaturatingScore(found.rep().GetFinePOSPValue(found.key()), kVariantScoreChange));
            for (auto p = found.GetParaphrases(); !p.AtEnd(); p.Next())
                CopyParaphraseInto(p.Current(), finePOS);
        }
        return copy;
    });
    entry = lowered;
    return true;
}
