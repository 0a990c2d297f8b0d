/*
 * Decides whether a word, together with the words related to it, satisfies a compiled condition
 * record. word_condition_match has Parse turn the big-endian record into groups and a value area,
 * then Matcher walks the groups in order. A group without a relation tests the word itself; one
 * with a relation needs a related word of its own, found by backtracking. Internally true means a
 * match, but the public function returns 0 for it.
 */
#include "je-engine/structure/word_condition.h"

#include <algorithm>
#include <string>
#include <vector>

#include "je-engine/base/wildcard.h"

namespace je {
namespace {

std::uint16_t Word16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

struct Group {
    std::uint16_t relation = 0;
    std::vector<std::uint16_t> terms;  // ended by a word of offset 0
};

struct Parsed {
    std::vector<Group> groups;
    std::string values;
};

// Example: 00 08 00 01 10 02, one term word, two value bytes. The size is 2 + 8 = 10 and the count
// 1; header 0x1002 gives relation 0x1000 and 2 - 1 = 1 term. The values then start at byte 8 and
// are 2 bytes long.
bool Parse(std::span<const std::uint8_t> code, Parsed& out) {
    const std::size_t size = word_condition_size(code);
    if (size < 4) return false;
    const std::span<const std::uint8_t> body = code.subspan(0, size);
    // A group count of 0 is read as 1, so a record has at least one group header or is rejected.
    const int count = std::max<int>(1, Word16(body, 2));
    std::size_t at = 4;
    for (int g = 0; g < count; ++g) {
        if (at + 2 > body.size()) return false;
        const std::uint16_t header = Word16(body, at);
        const std::size_t words = (header & kGroupWordsMask);
        if (words < 1) return false;
        Group group;
        group.relation = header & kRelationBits;
        at += 2;
        for (std::size_t k = 0; k + 1 < words; ++k, at += 2) {
            if (at + 2 > body.size()) return false;
            // Terms beyond kRuleMaxTerms are dropped, but `at` still moves past them; otherwise
            // the next header and the value area would be read from the wrong place.
            if (group.terms.size() < kRuleMaxTerms) group.terms.push_back(Word16(body, at));
        }
        // rlmatch_terms reads up to ten terms or the first of offset 0.
        group.terms.push_back(0);
        out.groups.push_back(std::move(group));
    }
    out.values.assign(reinterpret_cast<const char*>(body.data() + at), body.size() - at);
    // A term's offset reaches at most 255 bytes in and its value runs to a
    // NUL: both are there whatever the record says.
    out.values.append(257, '\0');
    return true;
}

RuleWord WordOf(const OrderWord& word) {
    RuleWord rule;
    rule.properties = word.props;
    rule.surface = word.surface.c_str();
    rule.pos = word.pos.c_str();
    rule.subpos = word.katsuyo.c_str();
    rule.form = word.keitai.c_str();
    rule.number = static_cast<char>(word.number);
    rule.gender = static_cast<char>(word.gender);
    rule.swcnt = word.swcnt;
    rule.merge = static_cast<char>(word.merge);
    return rule;
}

class Matcher {
  public:
    Matcher(const WordConditionContext& context, const Parsed& parsed)
        : context_(context), parsed_(parsed) {
        // Reads through context.lattice, so the caller must have ruled out a null lattice before
        // building a Matcher.
        rule_.area = context.lattice->area;
        rule_.wildcardMatch = wildcard_match;
    }

    // Tries to satisfy the groups from `element` on. `used` holds the related words already taken
    // by earlier groups, so one related word cannot serve two groups.
    bool Match(std::size_t element, int word, std::vector<int>& used) {
        if (element >= parsed_.groups.size()) return true;
        const Group& group = parsed_.groups[element];
        if (group.relation == 0) return Terms(group, word) && Match(element + 1, word, used);
        const auto& related = context_.related->related_words_build(*context_.lattice, word);
        // Entry 0 of the list is not a candidate, as the loop below starts at 1; a list of one
        // entry therefore means there is no related word.
        if (related.size() <= 1) return NoCandidate(group) && Match(element + 1, word, used);
        for (std::size_t k = 1; k < related.size(); ++k) {
            const int other = related[k];
            if (word_relation_test(*context_.lattice, group.relation, word, other) == 0) continue;
            if (std::find(used.begin(), used.end(), other) != used.end()) continue;
            if (!Terms(group, other)) continue;
            used.push_back(other);
            if (Match(element + 1, word, used)) return true;
            // The later groups failed with this choice, so the word is given back and the next
            // candidate is tried. With candidates A and B, where group 1 accepts both and group 2
            // accepts A alone, group 1 first takes A, fails, and then takes B.
            used.pop_back();
        }
        return false;
    }

  private:
    // The "no candidate" form: a first term negated, with no value.
    static bool NoCandidate(const Group& group) {
        // terms[0] exists even for a group without term words, because Parse ends each list with a
        // 0; such a group is not negated and so gives false here.
        return (group.terms[0] & kRuleTermOffset) == 0 && (group.terms[0] & kRuleTermNegated) != 0;
    }
    bool Terms(const Group& group, int word) {
        if (word < 0 || word >= context_.lattice->count()) return false;
        const RuleWord rule = WordOf(context_.lattice->words[static_cast<std::size_t>(word)]);
        if (context_.lattice->area == nullptr) return false;
        // Without the lexical table's names a property term cannot be read.
        if (context_.names == nullptr) {
            // Stops at the terminator, so kinds after it do not matter. One term of a kind below
            // kRuleKindSurface makes the whole group fail.
            for (const std::uint16_t term : group.terms) {
                if ((term & kRuleTermOffset) == 0) break;
                if (rule_term_kind(term) < kRuleKindSurface) return false;
            }
        }
        return rlmatch_terms(rule_, group.terms.data(), rule, -1, parsed_.values.c_str(),
                             context_.names) == 1;
    }

    const WordConditionContext& context_;
    const Parsed& parsed_;
    RuleMatchContext rule_;
};

}  // namespace

std::size_t word_condition_size(std::span<const std::uint8_t> code) {
    if (code.size() < 2) return 0;
    const std::size_t size = 2 + Word16(code, 0);
    // The size word does not count itself: a value of 10 means 12 bytes. Bytes after the record
    // are allowed, so `code` may run on past its end.
    return size <= code.size() ? size : 0;
}

int word_condition_match(const WordConditionContext& context, std::span<const std::uint8_t> code,
                         int word) {
    Parsed parsed;
    // A missing lattice or related-word source is answered like a condition that does not hold.
    // This check must stay ahead of the Matcher.
    if (context.lattice == nullptr || context.related == nullptr || !Parse(code, parsed)) return 1;
    Matcher matcher(context, parsed);
    std::vector<int> used;
    return matcher.Match(0, word, used) ? 0 : 1;
}

}  // namespace je
