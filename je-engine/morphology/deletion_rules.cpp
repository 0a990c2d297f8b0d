/*
 * Finds runs of lattice words that satisfy a rule's items and registers undefined words over them.
 * The compiled rules are cached per table load, and each is run over the lattice in passes. A word
 * that passes the lead, item and protection tests starts a depth-first search along the successor
 * links, or along the predecessor links when the direction is backward. Match and Complete share
 * one Search, whose flags tell apply_deletion_rules whether to remove the start word and whether
 * to go on. Registrations change the lattice during a search, so bounds and link lists are read
 * again after them.
 */
#include "je-engine/morphology/deletion_rules.h"

#include <algorithm>
#include <cstring>

#include "je-engine/morphology/unknown_categories.h"
#include "platform/win32/byte_order.h"

namespace je {

namespace {

using namespace bunsetsu_format;

// Spelled as EUC-JP bytes, two per character, so that the comparisons do not depend on the
// encoding of the source file.
constexpr std::string_view kPlaceSuffix = "\xC3\xCF\xC8\xF8";  // 地尾
constexpr std::string_view kPlaceName = "\xC3\xCF\xB8\xC7";    // 地固
constexpr std::string_view kGivenName = "\xCC\xBE\xB8\xC7";    // 名固
constexpr std::string_view kSurname = "\xC0\xAB\xB8\xC7";      // 姓固
constexpr std::string_view kAnyName = "*\xCC\xBE";             // *名
constexpr std::string_view kNoun = "\xCC\xBE";                 // 名
constexpr std::string_view kSymbol = "\xB5\xAD\xB9\xE6";       // 記号
constexpr std::string_view kPunctuation = "*\xC5\xC0";         // *点
constexpr std::string_view kCase = "\xB3\xCA\xC9\xD5";         // 格付
constexpr std::string_view kShita = "\xA4\xB7\xA4\xBF";        // した
constexpr std::string_view kMiddleDot = "\xA1\xA6";            // ・
constexpr std::string_view kPart = "\xC9\xF4";                 // 部
// The test in Match is >=, so the longest run that can match has 19 characters.
constexpr int kMaxMatchChars = 20;
// Rules that keep finding words stop after this many passes.
constexpr int kMaxPasses = 2 * kMaxSourceWords;

// Bytes 0x00-0x1F and 0x80-0x9F have neither of the bits 0x60 and are refused, which covers an
// empty surface. The lead byte 0xA4 leaves 0x20 and passes.
bool Printable(const SourceWord& word) {
    return (static_cast<std::uint8_t>(word.surface[0]) & 0x60) != 0;
}

// Empty or one-byte text counts as no kanji. Lead bytes from 0xB0 are the kanji rows, and the two
// iteration marks are let in because they continue a kanji run.
bool IsKanjiStart(std::string_view text) {
    if (text.size() < 2) return false;
    const std::uint16_t ch = EucCode(text, 0);
    return (ch >> 8) >= 0xB0 || ch == 0xA1B5 || ch == 0xA1B9;  // ゝ 々
}

}  // namespace

// Rebuilds the list only when the load count differs from the one last seen. The conditions are
// compiled from the loaded tables, so they must not outlive a reload.
const std::vector<DeletionRules::Rule>& DeletionRules::Rules() {
    if (rulesLoad_ == tables_.LoadCount()) return rules_;
    rulesLoad_ = tables_.LoadCount();
    rules_.clear();
    const auto bytes = tables_.SectionBytes(kDeldic);
    for (std::size_t at = 0; at + kDeletionRuleSize <= bytes.size(); at += kDeletionRuleSize) {
        // A zero lead byte ends the list even if more records would fit in the section.
        if (bytes[at] == 0) break;
        Rule rule;
        // The lead byte packs two values: 0x43 gives 3 items in the low four bits and place 1, the
        // sentence end, in the top two. The clamp keeps the item index inside the conditions
        // array.
        rule.items = std::min(bytes[at] & 0x0F, static_cast<int>(kDeletionItems));
        rule.place = bytes[at] >> 6;
        // One signed base per rule, shared by the conditions of all its items; 0xFFFF reads as -1.
        const auto base = static_cast<std::int16_t>(byte_order::LoadLittle16(bytes, at + 2));
        for (int item = 0; item < rule.items; ++item) {
            std::array<std::uint16_t, kItemTerms> terms{};
            for (int t = 0; t < kItemTerms; ++t) {
                const std::size_t term = at + 4 + item * kDeletionItemSize + 2 * t;
                terms[t] = byte_order::LoadLittle16(bytes, term);
            }
            rule.conditions[item] = matcher_.Compile(terms.data(), base);
        }
        rules_.push_back(rule);
    }
    return rules_;
}

bool DeletionRules::ItemHolds(const Rule& rule, int item, int w) const {
    return matcher_.Holds(rule.conditions[item], lattice_[w]);
}

bool DeletionRules::HasCategory(const LinkList& links, std::string_view pattern) const {
    for (int k = 0; k < links.size(); ++k) {
        if (WildcardMatches(lattice_[links[k]].category, pattern)) return true;
    }
    return false;
}

// Asked only for the start word of a match. Match does not ask it again, so a protected word can
// still be taken as a later item.
bool DeletionRules::Protected(int w) const {
    const SourceWord& word = lattice_[w];
    const std::string_view category = word.category;
    const auto place = [](std::string_view c) { return c == kPlaceSuffix || c == kPlaceName; };
    // Place names between place names.
    bool placeBefore = false, placeSuffixBefore = false, placeAfter = false;
    for (int k = 0; k < word.pred.size(); ++k) {
        const SourceWord& p = lattice_[word.pred[k]];
        // A predecessor with an empty surface counts as a place name, so a place name at the head
        // of the sentence is protected when another follows it.
        placeBefore = placeBefore || place(p.category) || p.surface[0] == 0;
        placeSuffixBefore = placeSuffixBefore || FieldIs(p.category, kPlaceSuffix);
    }
    for (int k = 0; k < word.succ.size(); ++k)
        placeAfter = placeAfter || place(lattice_[word.succ[k]].category);
    if (place(category) && placeAfter && placeBefore) return true;
    if (placeSuffixBefore) {
        if (category == kPlaceName) return true;
        bool other = false;
        // After a place suffix, a word of another category is protected unless the lattice offers
        // a rival reading: a live place name over the same characters, or an unknown word starting
        // right where this one ends.
        for (int x = 1; x < lattice_.count() && !other; ++x) {
            const SourceWord& o = lattice_[x];
            if (x == w || x == lattice_.end() || !o.Live()) continue;
            other = (o.start == word.start && o.length == word.length &&
                     FieldIs(o.category, kPlaceName)) ||
                    (o.start == word.End() && IsUnknownCategory(o.category));
        }
        if (!other) return true;
    }
    // A given name after a surname, before a title.
    const auto titled = [&](int x) {
        // Looks one link past x, so the title follows the name after the given name: surname,
        // given name, name, title. A middle dot may stand between the two names, and then the
        // second may be a single character.
        for (int k = 0; k < lattice_[x].succ.size(); ++k) {
            if (properties_.Has(lattice_[x].succ[k], "subcats", "title")) return true;
        }
        return false;
    };
    if (category == kGivenName && properties_.Has(w, "subcats", "wkjm")) {
        bool surname = false;
        for (int k = 0; k < word.pred.size(); ++k) {
            const int p = word.pred[k];
            surname = surname || (FieldIs(lattice_[p].category, kSurname) &&
                                  !properties_.Has(p, "subcats", "wkjm"));
        }
        for (int k = 0; k < word.succ.size() && surname; ++k) {
            const int s = word.succ[k];
            if (WildcardMatches(lattice_[s].category, kAnyName) && lattice_[s].length > 1 &&
                titled(s))
                return true;
            if (!FieldIs(lattice_[s].surface, kMiddleDot)) continue;
            for (int j = 0; j < lattice_[s].succ.size(); ++j) {
                const int t = lattice_[s].succ[j];
                if (WildcardMatches(lattice_[t].category, kAnyName) && titled(t)) return true;
            }
        }
    }
    // A one-kanji noun before the counter 部.
    if (word.length == 1 && category == kNoun && properties_.Has(w, "swfrm", "kanji") &&
        (word.start <= 2 || !IsKanjiStart(sentence_.sentence_chars.substr(
                                2 * static_cast<std::size_t>(word.start - 2), 2)))) {
        for (int k = 0; k < word.succ.size(); ++k) {
            const SourceWord& s = lattice_[word.succ[k]];
            // Only the first successor is looked at to decide whether the kanji run goes on after
            // the counter.
            if (s.length == 1 && FieldIs(s.surface, kPart) && FieldIs(s.category, kNoun) &&
                (s.succ.size() == 0 || !IsKanjiStart(lattice_[s.succ[0]].surface)))
                return true;
        }
    }
    return false;
}

// Tests the sentence boundary on the side where the search begins. The boundary on the far side is
// known only when the last item is reached, so Complete tests that one.
bool DeletionRules::StartWord(const Search& search, int w) const {
    const SourceWord& word = lattice_[w];
    if (w == lattice_.end() || !word.Live() || word.surface[0] == 0) return false;
    if (search.forward && search.rule->place == 2 && (word.pred.size() == 0 || word.pred[0] != 0))
        return false;
    if (!search.forward && search.rule->place == 1 &&
        (word.succ.size() == 0 || word.succ[0] != lattice_.end()))
        return false;
    return !Protected(w);
}

// Folds kanji numerals into kanji, and separators, commas and stops into the other class, so that
// these differences do not break a run.
int DeletionRules::WordClass(int w) const {
    const int cls = char_class(EucCode(lattice_[w].surface, 0),
                               [this](std::uint16_t ch) { return tables_.IsKanjiNumeral(ch); });
    if (cls == kClassKanjiNumeral) return kClassKanji;
    if (cls == kClassSeparatorDot || cls == kClassComma || cls == kClassStop) return kClassOther;
    return cls;
}

// The previous class is that of the word visited before, which in a backward search stands to the
// right. The exceptions therefore work one way: kanji then symbol passes, symbol then kanji does
// not. A negative class marks the first word, which passes.
bool DeletionRules::ClassContinues(int previousClass, int w) const {
    const int cls = WordClass(w);
    if (previousClass < 0 || cls == previousClass) return true;
    const SourceWord& word = lattice_[w];
    if (previousClass == kClassKanji && cls == kClassOther)
        return FieldIs(word.category, kSymbol) || WildcardMatches(word.category, kPunctuation);
    if (previousClass == kClassKatakana && cls == kClassKanji)
        return FieldIs(word.surface, kShita) && FieldIs(word.category, kNoun);
    return false;
}

// Takes b as the word for one item and recurses into its neighbours for the next, so one start
// word can complete several runs. A single refused branch sets mismatch for the whole search,
// which keeps the start word in the lattice.
int DeletionRules::Match(Search& search, int b, int depth, int previousClass) {
    const SourceWord& word = lattice_[b];
    const Rule& rule = *search.rule;
    // A backward search reads the items from the last one: with 3 items, depth 0 tests item 2 and
    // depth 2 tests item 0.
    const int item = search.forward ? depth : rule.items - 1 - depth;
    if (b == 0 || b == lattice_.end() || !word.Live() || !Printable(word) ||
        (word.word_flags & ~kCharLeadingAlnum) !=
            (lattice_[search.first].word_flags & ~kCharLeadingAlnum) ||
        search.length + word.length >= kMaxMatchChars || !ClassContinues(previousClass, b) ||
        !ItemHolds(rule, item, b)) {
        search.mismatch = true;
        return 0;
    }
    // Drops what an earlier, deeper branch left behind, so the path holds exactly the words from
    // the start to b.
    search.path.resize(depth);
    search.path.push_back(b);
    if (depth + 1 == rule.items) return Complete(search, b);
    search.length += word.length;
    const LinkList& next = search.forward ? word.succ : word.pred;
    // A completed branch may have removed b itself, and then its other neighbours are no longer
    // followed.
    for (int k = 0; k < next.size() && lattice_[b].Live();) {
        const int x = next[k];
        if (Match(search, x, depth + 1, WordClass(b)) < 0) return -1;
        // A word taken out of the list during its search leaves its place.
        if (k < next.size() && next[k] == x) ++k;
    }
    // Undoes the addition, so that sibling branches are measured from the same length.
    search.length -= word.length;
    return 0;
}

int DeletionRules::Complete(Search& search, int last) {
    const Rule& rule = *search.rule;
    const SourceWord& word = lattice_[last];
    const LinkList& beyond = search.forward ? word.succ : word.pred;
    // No neighbour gives -1, which equals neither sentence boundary, so a rule bound to that side
    // is refused.
    const int next = beyond.size() > 0 ? beyond[0] : -1;
    if ((search.forward && rule.place == 1 && next != lattice_.end()) ||
        (!search.forward && rule.place == 2 && next != 0)) {
        search.mismatch = true;
        return 0;
    }
    search.applied = true;
    std::vector<int> span = search.path;
    if (!search.forward) std::reverse(span.begin(), span.end());
    // The inner words are also registered singly: in a span of 4 these are words 1 and 2, while a
    // span of 2 has none.
    for (std::size_t k = 1; k + 1 < span.size(); ++k) {
        if (undefined_.register_undefined_word(span[k]) != 0) return -1;
    }
    // In a pair of a one-kanji word and a one-character case word, the kanji is also registered on
    // its own.
    if (span.size() == 2 && lattice_[span[0]].length == 1 &&
        properties_.Has(span[0], "swfrm", "kanji") && lattice_[span[1]].length == 1 &&
        FieldIs(lattice_[span[1]].category, kCase) &&
        undefined_.register_undefined_word(span[0]) != 0)
        return -1;
    for (const int w : span) properties_.Release(w);
    if (undefined_.register_span_word(span) != 0) return -1;
    // Pruning comes last, once the span word is registered; a negative result ends the whole run.
    return lattice_.lattice_prune() < 0 ? -1 : 0;
}

int DeletionRules::apply_deletion_rules() {
    for (const Rule& rule : Rules()) {
        Search search;
        search.rule = &rule;
        bool changed = false;
        // The undefined words a rule registers would match it again and
        // again: they start no match of the same rule.
        const int firstRegistered = lattice_.count();
        // The direction turns only after a pass that matched but removed nothing, and only if an
        // earlier pass in that direction did remove a word. For example, pass 1 removes, pass 2
        // only matches, pass 3 runs backward and stops the rule if it removes nothing.
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            bool removed = false;
            bool applied = false;
            // The first item is the cheaper test; a word it refuses changes
            // nothing whether it could start a match or not. The direction
            // stays for the pass: the item is read once.
            const int firstItem = search.forward ? 0 : rule.items - 1;
            const RuleTermMatcher::LeadTest lead =
                RuleTermMatcher::Lead(rule.conditions[firstItem]);
            // The table may grow (or be compacted) under a match: its size is
            // read again after every word the inline tests let through.
            const auto bound = [&] { return std::min(lattice_.count(), firstRegistered); };
            for (int w = 1, words = bound(); w < words; ++w) {
                if (!lattice_[w].Live() || !lead.MayHold(lattice_[w])) continue;
                if (ItemHolds(rule, firstItem, w) && StartWord(search, w)) {
                    search.first = w;
                    search.path.clear();
                    search.length = 0;
                    search.mismatch = false;
                    search.applied = false;
                    if (Match(search, w, 0, -1) < 0) return -1;
                    applied = applied || search.applied;
                    // The start word goes only if no branch was refused and the search has not
                    // already taken it out.
                    if (!search.mismatch && lattice_[w].Live()) {
                        properties_.Release(w);
                        lattice_.RemoveWord(w);
                        removed = true;
                    }
                }
                words = bound();
            }
            if (removed) {
                changed = true;
            } else if (applied && changed) {
                search.forward = !search.forward;
                changed = false;
            } else {
                break;
            }
        }
    }
    return 0;
}

}  // namespace je
