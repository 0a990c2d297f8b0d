/*
 * Sorts an entry's target-word lines by their code, picks the rule form from the part of speech
 * and writes the rule texts, using the case pattern's slots as the trees on both sides where it
 * yields any. The texts are then joined and compiled together. The pattern is packed last, because
 * writing the rules may have filled in the default pattern or produced a normalised form. Entries
 * barred from rules still get their word list and packed pattern. The two case-list functions at
 * the end stand apart from this path.
 */
#include "je-engine/transfer/default_expansion.h"

#include <cstdint>

#include "je-engine/base/wildcard.h"
#include "je-engine/dependency/case_pattern_readers.h"
#include "je-engine/dependency/case_slots.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/rules/packed_text.h"
#include "je-engine/transfer/english_case_patterns.h"

namespace je {
namespace {

// Each group keeps whole lines in list order, every one ending in LF, so it can be set into a rule
// unchanged. The predicate group repeats the verb and adjective lines in their mixed order, which
// joining the two groups later would lose.
struct SortedLines {
    std::string noun, verb, adjective, adverb, other, predicate;
};

// The code runs from the first tab to the next 0x01, 0x02 or LF, so "book\tn\n" gives "n". A line
// without a tab gives an empty code, which Sort counts as a noun.
std::string CodeOf(std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return {};
    const std::size_t end = std::min(line.find_first_of("\x01\x02\n", tab + 1), line.size());
    return std::string(line.substr(tab + 1, end - tab - 1));
}

SortedLines Sort(std::string_view list) {
    SortedLines s;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find('\n', at), list.size());
        // The LF is put back even on a last line that had none, so a size of 1 means an empty
        // line, which is dropped.
        const std::string line = std::string(list.substr(at, end - at)) + "\n";
        at = end + 1;
        if (line.size() == 1) continue;
        const std::string code = CodeOf(line);
        if (code.empty() || code == "n") {
            s.noun += line;
        } else if (code == "v") {
            s.verb += line;
            s.predicate += line;
        } else if (code.starts_with("adj")) {
            s.adjective += line;
            s.predicate += line;
        } else if (code.starts_with("adv")) {
            s.adverb += line;
        } else {
            s.other += line;
        }
    }
    return s;
}

// The entry's text is EUC-JP, so the literal is converted before the bytes are compared.
bool StartsWith(std::string_view text, const char* utf8) {
    return text.starts_with(EucLiteral(utf8));
}
bool Matches(std::string_view text, const char* utf8) {
    return WildcardMatches(text, EucLiteral(utf8));
}

std::string Modf(std::string_view lines) { return "[modf(1;(TW;(" + std::string(lines) + ")));]"; }

}  // namespace

int default_expansion(std::string_view pos, std::string_view targetWords,
                      std::string_view casePattern, std::string_view features,
                      std::string_view codes, const RuleNameNumbers& names, DefaultExpansion& out) {
    out = DefaultExpansion{};
    out.targetWords = std::string(targetWords);
    if (targetWords.empty()) return -1;
    std::string pattern(casePattern);
    const bool nounLike = StartsWith(pos, "名");
    // The search text is left open after "y", so "(noadj yu)" matches too. Being adjectival lifts
    // the bar that otherwise keeps words starting with 名 without rules.
    const bool adjectivalNoun =
        codes == "MAJ" || features.find("(noadj y") != std::string_view::npos;
    // 両名 does not start with 名, so it passes this test and reaches its own branch below.
    const bool noRules = (nounLike && !adjectivalNoun) || Matches(pos, "機能") ||
                         Matches(pos, "副*") || Matches(pos, "別*") || Matches(pos, "連*") ||
                         Matches(pos, "*固");
    const SortedLines lines = Sort(targetWords);
    // The case slots, for predicates.
    std::vector<case_slot> slots;
    std::string normalised;
    int count = 0;
    // Gives the two slot trees, or false when there is no usable pattern. The default is stored in
    // the shared pattern variable, so it is also what gets packed at the end. Repeated calls give
    // the same trees, since the parser clears its outputs first.
    auto caseTrees = [&](std::string& source, std::string& target) {
        if (pattern.empty() && !lines.verb.empty()) pattern = EucText(kDefaultVerbCasePattern);
        if (pattern.empty()) return false;
        // A pattern in the stored four-field form gives its markers.
        std::string flat;
        // Each slot is cut after its first "]": "[が][][][ga]/[を][][][wo]" becomes "[が]/[を]". A
        // "=label" is cut off as well, so the English labels here come from the markers alone.
        for (std::size_t at = 0; at < pattern.size();) {
            const std::size_t end = std::min(pattern.find('/', at), pattern.size());
            const std::string_view slot = std::string_view(pattern).substr(at, end - at);
            at = end + 1;
            if (!flat.empty()) flat += '/';
            flat += std::string(slot.substr(0, slot.find(']') + 1));
        }
        if (english_case_pattern_parse(slots, flat, normalised, count) != 0 || count == 0)
            return false;
        english_case_slot_texts(source, target, slots);
        return true;
    };
    // With no verb or adjective lines nothing is written and the default pattern is not filled in.
    // Without slots, the D* condition is added only if the entry also has noun lines.
    auto predicateRules = [&] {
        if (lines.predicate.empty()) return;
        std::string source, target;
        if (caseTrees(source, target)) {
            out.texts.push_back("1" + source + "=1" + target + "/[]" + Modf(lines.predicate));
        } else if (!lines.noun.empty()) {
            out.texts.push_back("1=#/[1:1.pos=\"D*\":]" + Modf(lines.predicate));
        } else {
            out.texts.push_back("1=#/[]" + Modf(lines.predicate));
        }
    };
    if (!noRules) {
        if (pos == EucLiteral("容")) {
            out.texts.push_back("1=#/[1:1.pos=\"M*\":]" + Modf(lines.adjective));
            predicateRules();
            // The slot trees are written once more with two empty parts, so the slots are mapped
            // even when there were no predicate lines.
            std::string source, target;
            if (caseTrees(source, target))
                out.texts.push_back("1" + source + "=1" + target + "/[][]");
        } else if (pos == EucLiteral("両名")) {
            if (features.find("(noadj yu)") == std::string_view::npos)
                out.texts.push_back("1=#/[1:1.pos=\"M*\":]" + Modf(lines.noun));
            predicateRules();
        } else if (StartsWith(pos, "上") || StartsWith(pos, "下") || StartsWith(pos, "五") ||
                   StartsWith(pos, "さ") || StartsWith(pos, "か") || StartsWith(pos, "動")) {
            predicateRules();
        } else if ((pos == EucLiteral("形") || (nounLike && adjectivalNoun)) &&
                   !lines.noun.empty() && !lines.adjective.empty()) {
            // The adjective lines move into the rule and the list passed on keeps only the nouns.
            // The branch therefore requires both groups to be non-empty.
            out.targetWords = lines.noun;
            std::string source, target;
            const bool slotted = caseTrees(source, target);
            out.texts.push_back("1" + (slotted ? source : std::string()) + "=1" +
                                (slotted ? target : std::string()) +
                                "/[1:1.majc=\"adj\"|1.mftc=\"adj\":]" + Modf(lines.adjective));
        }
    }
    // A text that does not compile leaves the entry without rules.
    std::string text;
    for (const std::string& t : out.texts) text += t;
    // All texts are compiled as one, so a single bad text costs the entry every rule; the texts
    // themselves stay in the result.
    if (!text.empty() && rule_compile(text, names, out.block) != 0) out.block.clear();
    if (!pattern.empty()) {
        std::uint8_t packed[kPackedTextLimit] = {};
        // The normalised form exists only if the slots were parsed; an entry barred from rules
        // packs its pattern as given.
        const std::string source = normalised.empty() ? pattern : normalised;
        // The first two bytes hold the total length, high byte first, themselves included: 0x01
        // 0x04 means 260 bytes. If packing fails, the packed pattern stays empty and the result is
        // still 0.
        if (sem_text_pack(source.c_str(), packed) == 0)
            out.packedCasePattern.assign(reinterpret_cast<const char*>(packed),
                                         (packed[0] << 8 | packed[1]));
    }
    return 0;
}

int case_pattern_text(std::string_view caseList, std::string& text, int& slots) {
    text.clear();
    slots = 0;
    if (caseList.empty()) return 0;
    // The room the case-pattern reader allows for a word's pattern.
    constexpr std::size_t kCasePatternLimit = 900;
    const int converted = flat_case_pattern_convert(caseList, text, kCasePatternLimit);
    std::vector<ParsedCaseSlot> parsed;
    // Slots are counted even after a failed conversion, so the caller learns how many precede the
    // fault. A negative count is reported as 0 slots with -1.
    const int count = case_pattern_slots(text, parsed);
    slots = count > 0 ? count : 0;
    return converted == 0 && count >= 0 ? 0 : -1;
}

int case_slots_from_packed(std::string_view packed, std::string& text, int& slots) {
    text.clear();
    slots = 0;
    // The zeroed buffer is passed on as a C string, so the list ends at its first NUL.
    char expanded[kPackedTextLimit * 4] = {};
    if (sem_text_unpack(expanded, reinterpret_cast<const std::uint8_t*>(packed.data()),
                        packed.size(), sizeof expanded) != 0)
        return -1;
    return case_pattern_text(expanded, text, slots);
}

}  // namespace je
