/*
 * Rewrites the particle in front of a replaced verb or adjective to the one the chosen translation
 * governs. AdjustCaseParticle first checks that the word and the choice qualify, then compares the
 * particle ParseParticle finds in the choice's specification with the one FindCurrentParticle
 * recognises in the sentence, and lets ReplaceParticle make the edit. Particles are compared in
 * the internal code ("ni", "wo") and turned into text only for the edit. Everything is located
 * through the word's start offset, so that must be right beforehand.
 */
#include "ej-engine/generation/case_particle.h"

#include <algorithm>
#include <array>
#include <optional>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/ud_entry.h"
#include "ej-engine/japanese-forms/internal_code.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "ej-engine/parse/category_classes.h"

namespace ej {
namespace {

constexpr std::string_view kDefaultParticle = "wo";

bool IsSeparator(char c) { return c == ' ' || c == ':' || c == ')'; }

// The parenthesised groups of a specification, up to the first place where
// none begins.
std::vector<std::string_view> Groups(std::string_view text) {
    // The views point into text and keep their parentheses. A group ends at the first ')', so
    // groups do not nest; an unclosed one is dropped, but those before it stay.
    std::vector<std::string_view> groups;
    std::size_t at = 0;
    for (;;) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size() || text[at] != '(') break;
        const std::size_t close = text.find(')', at);
        if (close == std::string_view::npos) break;
        groups.push_back(text.substr(at, close - at + 1));
        at = close + 1;
    }
    return groups;
}

// "(", blanks, "DEL03", blanks, optional ":", blanks, optional "=", blanks, "PREP".
bool IsDeletedPreposition(std::string_view group) {
    std::size_t at = 1;
    auto skipBlanks = [&] {
        while (at < group.size() && group[at] == ' ') ++at;
    };
    // Moves on only when the word matches, which lets the optional ":" and "=" be tried with the
    // result ignored.
    auto take = [&](std::string_view word) {
        if (group.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    };
    skipBlanks();
    if (!take("DEL03")) return false;
    skipBlanks();
    take(":");
    skipBlanks();
    take("=");
    skipBlanks();
    return take("PREP");
}

std::string_view TokenFrom(std::string_view group, std::size_t& at) {
    const std::size_t begin = at;
    while (at < group.size() && !IsSeparator(group[at])) ++at;
    return group.substr(begin, at - begin);
}

std::string SpecificationOf(const AlternativeHandlePair& pair) {
    return pair.paraphrase.rep().GetParaphraseNote(pair.paraphrase.key());
}

std::u16string ParticleText(std::string_view code) {
    return FromShiftJISOrAnsi(CodeToSjis(code, true));
}

// The first pair whose particle ends the text before the word decides, with "wo" standing in for a
// pair that names none. Without a match the result is empty and the sentence stays as it is.
std::optional<std::string> FindCurrentParticle(const std::u16string& sentenceText,
                                               std::uint32_t wordStart,
                                               const std::vector<AlternativeHandlePair>& pairs) {
    const std::u16string before =
        sentenceText.substr(0, std::min<std::size_t>(wordStart, sentenceText.size()));
    const std::string code = SjisToCode(ToShiftJISOrAnsi(before), true);
    for (const AlternativeHandlePair& pair : pairs) {
        std::string particle = ParseParticle(SpecificationOf(pair));
        if (particle.empty()) particle = kDefaultParticle;
        if (code.ends_with(particle)) return particle;
    }
    return std::nullopt;
}

void ReplaceParticle(std::string_view oldCode, std::string_view newCode,
                     std::vector<TargetWordEntry>& targetWords, std::size_t wordIndex,
                     std::u16string& sentenceText) {
    const std::u16string oldText = ParticleText(oldCode), newText = ParticleText(newCode);
    const std::size_t end =
        std::min<std::size_t>(targetWords[wordIndex].start, sentenceText.size());
    // A match in the code is not enough: the particle's text must stand directly before the word,
    // or nothing is changed.
    if (oldText.size() > end ||
        sentenceText.compare(end - oldText.size(), oldText.size(), oldText) != 0)
        return;
    const std::size_t position = end - oldText.size();
    sentenceText.replace(position, oldText.size(), newText);
    const auto change =
        static_cast<std::int64_t>(newText.size()) - static_cast<std::int64_t>(oldText.size());
    if (change == 0) return;
    for (TargetWordEntry& word : targetWords) {
        // The replaced word itself moves too, while an entry starting at the particle stays. For に
        // at 2 becoming から, starts 3 and 6 become 4 and 7.
        if (word.start > position)
            word.start = static_cast<std::uint32_t>(static_cast<std::int64_t>(word.start) + change);
    }
}

}  // namespace

std::string ParseParticle(std::string_view specification) {
    const std::vector<std::string_view> groups = Groups(specification);
    if (groups.empty()) return {};
    std::size_t chosen = groups.size() - 1;
    if (IsDeletedPreposition(groups[chosen])) {
        if (chosen == 0) return {};
        --chosen;
    }
    const std::string_view group = groups[chosen];
    std::size_t at = 1;
    // Skips the group's first token: in "(OBJ +ni:PostP)" that is OBJ, the next is "+ni", and
    // PostP after the colon lets "ni" through.
    TokenFrom(group, at);
    while (at < group.size() && IsSeparator(group[at])) ++at;
    const std::string_view particle = TokenFrom(group, at);
    if (particle.empty() || (particle[0] != '+' && particle[0] != '=')) return {};
    at = group.find(':', at);
    if (at == std::string_view::npos) return {};
    ++at;
    while (at < group.size() && group[at] == ' ') ++at;
    const std::string_view caseName = TokenFrom(group, at);
    if (caseName != "Nom" && caseName != "Acc" && caseName != "Gen" && caseName != "PostP")
        return {};
    return std::string(particle.substr(1));
}

bool IsGoverningPOS(std::uint32_t sourcePOS) {
    static constexpr std::array<std::string_view, 15> kGoverning = {
        "VT01",  "VT07",  "VI03",  "VI04",  "VI06",  "VI07VI08", "VI12", "ADJ01",
        "ADJ02", "ADJ04", "ADJ05", "ADJ06", "ADJ07", "ADJ10",    "ADJ13"};
    const std::string_view name = POSTagName(static_cast<int>(sourcePOS));
    return std::find(kGoverning.begin(), kGoverning.end(), name) != kGoverning.end();
}

void AdjustCaseParticle(std::u16string& sentenceText, std::vector<TargetWordEntry>& targetWords,
                        const std::vector<AlternativeHandlePair>& alternativePairs,
                        const AlternativeHandlePair& chosenPair, std::size_t wordIndex) {
    if (wordIndex >= targetWords.size()) return;
    const TargetWordEntry& word = targetWords[wordIndex];
    // The low byte holds the class code; the bits above it carry features of the form and would
    // spoil the lookup.
    const ClassKind kind = ClassKindOfCode(word.targetPOS & 0xFF);
    if ((kind != kVerbKind && kind != kAdjectivalKind) || !IsGoverningPOS(word.sourcePOS)) return;
    const std::uint32_t chosenTag = chosenPair.finePOS.rep().GetPOSCode(chosenPair.finePOS.key());
    // The choice stores a grammar symbol index and the word a POS tag code, so each goes through
    // its own function before the categories can be compared.
    if (BroadWordClassOf(chosenTag) != POSCategoryOfTag(word.sourcePOS)) return;

    const std::string wanted = ParseParticle(SpecificationOf(chosenPair));
    const std::optional<std::string> current =
        FindCurrentParticle(sentenceText, word.start, alternativePairs);
    if (!current) return;
    // A specification that names "wo" counts the same as one that names nothing, so both lead back
    // to the default.
    const bool wantsOwn = !wanted.empty() && wanted != kDefaultParticle;
    if (*current != kDefaultParticle) {
        if (!wantsOwn) {
            ReplaceParticle(*current, kDefaultParticle, targetWords, wordIndex, sentenceText);
        } else if (wanted != *current) {
            ReplaceParticle(*current, wanted, targetWords, wordIndex, sentenceText);
        }
    } else if (wantsOwn) {
        ReplaceParticle(*current, wanted, targetWords, wordIndex, sentenceText);
    }
}

}  // namespace ej
