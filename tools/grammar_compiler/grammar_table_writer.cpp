/*
 * Flattens a parsed grammar into one file image: a header, a directory of sections, then the bytes
 * of each section. WriteGrammarTables first puts the rules in table order and moves their scores
 * by the counts. It then writes a fixed-size record per rule, whose constraints and programs are
 * unit indexes into two shared UnitTables. A second pass over the same order builds the index by
 * left category and the pair lists, so rule N is element N - 1 in both passes. The shared tables
 * are turned into bytes only after the last rule has been added. A size that Checked16 finds past
 * 16 bits ends the work with an exception.
 */
#include "tools/grammar_compiler/grammar_table_writer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ej-engine/parse/grammar_table_layout.h"
#include "ej-engine/parse/grammar_tables.h"
#include "platform/win32/byte_order.h"

namespace ej::grammar_compiler {

namespace gl = grammar_layout;

namespace {

using Bytes = std::vector<unsigned char>;

[[noreturn]] void Fail(const std::string& message) {
    throw GrammarSourceError("grammar does not fit the tables: " + message);
}

// The largest value that passes is 65535. Some callers drop the result and use the call only as a
// range check on a total.
std::uint16_t Checked16(std::size_t value, const char* what) {
    if (value > 0xFFFF) Fail(std::string(what) + " past 65535");
    return static_cast<std::uint16_t>(value);
}

// A table of 8-byte units; unit 0 stays zero so that index 0 can mean none.
class UnitTable {
  public:
    UnitTable() : words_(4, 0) {}

    // Gives the unit where the entry starts; an entry seen before gets its old unit again, and an
    // empty one gets 0. For example, a first entry of 5 words starts at unit 1 and is padded to 8
    // words, so the next new entry starts at unit 3.
    std::uint16_t Add(const std::vector<std::uint16_t>& entry) {
        if (entry.empty()) return 0;
        if (const auto found = seen_.find(entry); found != seen_.end()) return found->second;
        const std::uint16_t unit = Checked16(words_.size() / 4, "table units");
        words_.insert(words_.end(), entry.begin(), entry.end());
        // Padding keeps the size a multiple of four words, which the division that gives the next
        // entry's unit relies on.
        words_.resize((words_.size() + 3) / 4 * 4, 0);
        seen_.emplace(entry, unit);
        return unit;
    }
    Bytes ToBytes() const {
        Bytes bytes(words_.size() * 2);
        for (std::size_t i = 0; i < words_.size(); ++i)
            byte_order::StoreLittle16(&bytes[2 * i], words_[i]);
        return bytes;
    }

  private:
    std::vector<std::uint16_t> words_;
    // Keyed by the entry before padding, so entries that differ only in trailing zero words are
    // kept apart.
    std::map<std::vector<std::uint16_t>, std::uint16_t> seen_;
};

// The entry is a head word, the set code with two presence flags, then the required words, then
// the forbidden words. No word count is stored, so the flags are what tells which parts follow.
// Set code 0 means no constraint and gives an empty entry, which UnitTable turns into unit 0.
std::vector<std::uint16_t> ConstraintEntry(const SourceConstraint& c) {
    if (c.setCode == 0) return {};
    std::vector<std::uint16_t> entry = {
        static_cast<std::uint16_t>(c.setCode | (c.hasRequired ? gl::constraint::kHasRequired : 0) |
                                   (c.hasForbidden ? gl::constraint::kHasForbidden : 0))};
    if (c.hasRequired) entry.insert(entry.end(), c.required.begin(), c.required.end());
    if (c.hasForbidden) entry.insert(entry.end(), c.forbidden.begin(), c.forbidden.end());
    return entry;
}

// Rules of one left category together: unary then binary for key bit 0, then
// for key bit 1; binary rules by right key.
bool RuleOrder(const SourceRule& a, const SourceRule& b) {
    // Tuples compare member by member, and false sorts before true, so unary rules (right is 0)
    // come ahead of binary ones. Sorting by right key last puts equal right keys side by side,
    // which the pair lists need in order to count them.
    const auto rank = [](const SourceRule& r) {
        return std::tuple(r.left, r.LeftKey() & 1, r.right != 0, r.RightKey());
    };
    return rank(a) < rank(b);
}

// Each set code has its record at a fixed place, while the feature definitions of all the sets go
// one after another into `defs`. With 3, 0 and 2 features in the first three sets, the
// first-feature fields are 0, 0 and 3.
Bytes FeatureSetBytes(const GrammarSource& g, std::vector<unsigned char>& defs) {
    Bytes bytes(gl::feature_set::kSize * gl::feature_set::kCount, 0);
    std::uint16_t first = 0;
    for (std::size_t code = 0; code < gl::feature_set::kCount; ++code) {
        const SourceSet& set = g.sets[code];
        unsigned char* p = &bytes[code * gl::feature_set::kSize];
        // The free feature set is written with one word whatever the source says.
        const std::uint16_t words = code == gl::feature_set::kFreeFeatureSet ? 1 : set.words;
        byte_order::StoreLittle16(p + gl::feature_set::kWords, words);
        byte_order::StoreLittle16(p + gl::feature_set::kFeatureCount,
                                  static_cast<std::uint16_t>(set.features.size()));
        // An empty set gets 0 here and not the running index, so the feature count has to be read
        // before this field means anything.
        byte_order::StoreLittle16(p + gl::feature_set::kFirstFeature,
                                  set.features.empty() ? 0 : first);
        const auto name = gl::feature_set::kNames[code];
        std::copy(name.begin(), name.end(), p + gl::feature_set::kName);
        for (const SourceFeature& f : set.features) {
            Bytes def(gl::feature_def::kSize, 0);
            byte_order::StoreLittle16(&def[gl::feature_def::kWidth], f.width);
            byte_order::StoreLittle16(&def[gl::feature_def::kPosition], f.position);
            byte_order::StoreLittle16(&def[gl::feature_def::kValueCount],
                                      static_cast<std::uint16_t>(f.values.size()));
            for (std::size_t v = 0; v < f.values.size(); ++v) {
                // A value takes two bytes, the letter and then its code, so value v starts 2 * v
                // bytes into the area.
                def[gl::feature_def::kValues + 2 * v] =
                    static_cast<unsigned char>(f.values[v].first);
                def[gl::feature_def::kValues + 2 * v + 1] = f.values[v].second;
            }
            def[gl::feature_def::kDefault] = static_cast<unsigned char>(f.defaultLetter);
            defs.insert(defs.end(), def.begin(), def.end());
        }
        first = Checked16(first + set.features.size(), "feature definitions");
    }
    return bytes;
}

// A text in the operation table: its bytes two to a word, NUL-terminated.
std::vector<std::uint16_t> TextWords(const std::string& text) {
    // Adding 2 before halving leaves room for the NUL at either parity: "ab" takes two words, the
    // second zero, and "abc" also takes two, with the NUL in the high byte of the second.
    std::vector<std::uint16_t> words((text.size() + 2) / 2, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The first character goes in the low byte, so "ab" starts with 0x6261. The cast to
        // unsigned char keeps a byte above 0x7F from spreading its sign over the other half.
        words[i / 2] |=
            static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) << (8 * (i % 2)));
    }
    return words;
}

// The feature operations, then the case-slot operations with their operands.
std::vector<std::uint16_t> Program(const SourceRule& r, UnitTable& operations) {
    // Frame texts are added to the operation table here, as a side effect, and the program holds
    // only their units. An operation with a frame text takes two words, one without takes one.
    std::vector<std::uint16_t> program = r.program;
    for (const SourceSlotOperation& op : r.slotOperations) {
        program.push_back(op.opcode);
        if (!op.frameText.empty()) program.push_back(operations.Add(TextWords(op.frameText)));
    }
    return program;
}

// The rule's template of a part, or its mother category's when it gives none.
const SourceConstraint& Template(const GrammarSource& g, const SourceRule& r, std::size_t part) {
    // Parts count from 0 in the rule but from 1 in the default templates, so part 0 is looked up
    // as 1. When neither side gives a template, the rule's own one with set code 0 is returned and
    // ends up as unit 0. The result refers into the grammar or the rule, so both must outlive its
    // use.
    if (r.templates[part].setCode != 0) return r.templates[part];
    const auto found = g.defaultTemplates.find({r.mother, static_cast<int>(part) + 1});
    return found != g.defaultTemplates.end() ? found->second : r.templates[part];
}

Bytes ModeScoreRecord(std::uint16_t id, const std::string& mode, std::int16_t score) {
    namespace ms = gl::mode_score;
    Bytes record(ms::kSize, 0);
    byte_order::StoreLittle16(&record[ms::kId], id);
    byte_order::StoreLittle16(&record[ms::kScore], static_cast<std::uint16_t>(score));
    // Copying at most kModeSize - 1 characters leaves a closing zero byte; a longer mode name is
    // cut.
    std::copy_n(mode.begin(), std::min(mode.size(), ms::kModeSize - 1), &record[ms::kMode]);
    return record;
}

// Class records refer to the other two tables by index, so the three must come from the same run.
// All three are empty when the grammar has no classes.
struct ThesaurusBytes {
    Bytes classes;
    Bytes levels;
    Bytes ancestors;
};

ThesaurusBytes WriteThesaurus(const GrammarSource& g) {
    namespace c = gl::thesaurus_class;
    namespace a = gl::thesaurus_ancestor;
    ThesaurusBytes t;
    if (g.classes.empty()) return t;
    t.classes.assign(c::kSize * c::kCount, 0);
    std::vector<float> levels;
    std::size_t entries = 0;
    for (const auto& [code, source] : g.classes) {
        // Equal levels share one entry, in order of first use: levels 0.5, 1.0, 0.5 give indexes
        // 0, 1, 0 and a table of two. The comparison is exact, so values that differ in the last
        // bit are separate levels.
        auto level = std::find(levels.begin(), levels.end(), source.level);
        if (level == levels.end()) level = levels.insert(levels.end(), source.level);
        // The record's place comes from the class code, so codes the grammar doesn't name keep an
        // all-zero record.
        unsigned char* record = &t.classes[code * c::kSize];
        byte_order::StoreLittle16(record + c::kLevel,
                                  Checked16(level - levels.begin(), "thesaurus levels"));
        // The start is the number of ancestors written for earlier classes, so it has to be stored
        // before `entries` grows. Classes with 2 and 3 ancestors start at 0 and 2.
        byte_order::StoreLittle16(record + c::kStart, Checked16(entries, "thesaurus ancestors"));
        byte_order::StoreLittle16(record + c::kLength,
                                  Checked16(source.ancestors.size(), "ancestors"));
        byte_order::StoreLittle16(record + c::kFlags, source.open ? c::kOpen : 0);
        for (const auto& [ancestor, entry] : source.ancestors) {
            Bytes bytes(a::kSize, 0);
            byte_order::StoreLittle16(&bytes[a::kCode], ancestor);
            byte_order::StoreLittle16(&bytes[a::kFlag], entry.flag);
            byte_order::StoreLittleFloat32(&bytes[a::kWeight], entry.weight);
            t.ancestors.insert(t.ancestors.end(), bytes.begin(), bytes.end());
        }
        entries += source.ancestors.size();
    }
    // The loop checks the total only before each class is added, so the last class needs this
    // check.
    Checked16(entries, "thesaurus ancestors");
    for (const float level : levels) {
        Bytes bytes(gl::kLevelSize, 0);
        byte_order::StoreLittleFloat32(bytes.data(), level);
        t.levels.insert(t.levels.end(), bytes.begin(), bytes.end());
    }
    return t;
}

// A rule's counted share of its mother's uses, as a score: ln of the share
// (one use added to every rule, so that an unseen rule is not ruled out)
// against an even share among the mother's rules, within this bound.
constexpr double kCountBound = 2.0;

// Moves each rule's score by its counts, times the grammar's count weight.
void ApplyRuleCounts(const GrammarSource& g, std::vector<SourceRule>& rules) {
    // The counts are keyed by table number, so `rules` must already be in table order. Without
    // counts the scores stay as the source gave them.
    if (g.ruleCounts.empty()) return;
    // The last key is the highest, so one comparison covers the counted rule numbers.
    if (g.ruleCounts.rbegin()->first > rules.size()) {
        throw GrammarSourceError("rule " + std::to_string(g.ruleCounts.rbegin()->first) +
                                 " is counted but the grammar has " + std::to_string(rules.size()) +
                                 " rules");
    }
    const auto uses = [&](std::size_t n) {
        const auto found = g.ruleCounts.find(static_cast<std::uint16_t>(n + 1));
        return found == g.ruleCounts.end() ? 0.0 : static_cast<double>(found->second);
    };
    const auto motherKey = [](const SourceRule& r) {
        // The mother's key bit separates two groups within one category: mother 5 gives key 10 or
        // 11, and rules compete only within their own key.
        return r.mother * 2 + ((r.flags & gl::rule::kMotherKeyBit) ? 1 : 0);
    };
    std::map<int, std::pair<double, double>> mothers;  // uses and rules by mother key
    // The totals of each mother must be complete before a share can be worked out, hence two
    // passes.
    for (std::size_t n = 0; n < rules.size(); ++n) {
        auto& [motherUses, siblings] = mothers[motherKey(rules[n])];
        motherUses += uses(n);
        siblings += 1.0;
    }
    for (std::size_t n = 0; n < rules.size(); ++n) {
        const auto [motherUses, siblings] = mothers[motherKey(rules[n])];
        // Two sibling rules with 3 and 0 uses get shares 4/5 and 1/5. Times two siblings that is
        // 1.6 and 0.4, with logarithms of about 0.47 and -0.92. A mother's only rule always has
        // share 1, so its score doesn't move.
        const double share = (uses(n) + 1.0) / (motherUses + siblings);
        const double moved = std::clamp(std::log(share * siblings), -kCountBound, kCountBound);
        const long score =
            rules[n].score + std::lround(g.countWeight * moved / gl::rule_statistics::kUnit);
        // Held at the ends of the 16-bit range, as a plain cast could turn a high score into a
        // negative one.
        rules[n].score = static_cast<std::int16_t>(std::clamp(score, -32768L, 32767L));
    }
}

}  // namespace

std::vector<SourceRule> RulesInTableOrder(const GrammarSource& grammar) {
    std::vector<SourceRule> rules = grammar.rules;
    // The sort is stable: rules that compare equal keep their source order, so their numbers don't
    // depend on the sort's inner workings.
    std::stable_sort(rules.begin(), rules.end(), RuleOrder);
    return rules;
}

std::vector<unsigned char> WriteGrammarTables(const GrammarSource& grammar) {
    std::vector<SourceRule> rules = RulesInTableOrder(grammar);
    // Record 0 counts too, so at most 65534 rules fit. The unchecked casts of n + 1 further down
    // rely on this.
    Checked16(rules.size() + 1, "rule count");
    ApplyRuleCounts(grammar, rules);

    UnitTable constraints;
    UnitTable operations;
    Bytes ruleBytes(gl::rule::kSize, 0);  // record 0 is never used
    Bytes statistics(gl::rule_statistics::kSize, 0);
    Bytes modeScores;
    for (std::size_t n = 0; n < rules.size(); ++n) {
        const SourceRule& r = rules[n];
        Bytes record(gl::rule::kSize, 0);
        record[gl::rule::kFlags] = r.flags;
        record[gl::rule::kMinimumStart] = r.minimumStart;
        byte_order::StoreLittle16(&record[gl::rule::kMother], r.mother);
        byte_order::StoreLittle16(&record[gl::rule::kLeft], r.left);
        byte_order::StoreLittle16(&record[gl::rule::kRight], r.right);
        // A rule has three parts, each with a template, a left check and a right check. Equal
        // constraints of different rules or parts share one unit.
        for (std::size_t p = 0; p < 3; ++p) {
            byte_order::StoreLittle16(&record[gl::rule::kTemplates + 2 * p],
                                      constraints.Add(ConstraintEntry(Template(grammar, r, p))));
            byte_order::StoreLittle16(&record[gl::rule::kLeftChecks + 2 * p],
                                      constraints.Add(ConstraintEntry(r.leftChecks[p])));
            byte_order::StoreLittle16(&record[gl::rule::kRightChecks + 2 * p],
                                      constraints.Add(ConstraintEntry(r.rightChecks[p])));
        }
        const auto number = static_cast<std::uint16_t>(n + 1);
        byte_order::StoreLittle16(&record[gl::rule::kStatistics], number);
        // The length is stored beside the start because the table pads the program with zeros, and
        // its end could not be found from the units alone. An empty program has length 0 and start
        // 0.
        const std::vector<std::uint16_t> program = Program(r, operations);
        byte_order::StoreLittle16(&record[gl::rule::kProgramLength],
                                  Checked16(program.size(), "program length"));
        byte_order::StoreLittle16(&record[gl::rule::kProgramStart], operations.Add(program));
        byte_order::StoreLittleFloat32(&record[gl::rule::kWeight], r.weight);
        ruleBytes.insert(ruleBytes.end(), record.begin(), record.end());

        Bytes values(gl::rule_statistics::kSize, 0);
        // The statistics fields are numbered in words, hence the factor 2; the rule record's
        // fields are byte offsets.
        byte_order::StoreLittle16(&values[2 * gl::rule_statistics::kModeId], number);
        byte_order::StoreLittle16(&values[2 * gl::rule_statistics::kScore],
                                  static_cast<std::uint16_t>(r.score));
        statistics.insert(statistics.end(), values.begin(), values.end());
        for (const auto& [mode, score] : r.modeScores) {
            const Bytes modeRecord = ModeScoreRecord(number, mode, score);
            modeScores.insert(modeScores.end(), modeRecord.begin(), modeRecord.end());
        }
    }

    // The index by left category and the pair lists of the binary blocks.
    Bytes index(gl::rule_index::kSize * gl::rule_index::kEntries, 0);
    // A dummy pair fills place 0, so a start of 0 in the index can mean that there is no list.
    std::vector<std::uint16_t> pairs = {0, 0};
    for (std::size_t n = 0; n < rules.size();) {
        const std::uint16_t category = rules[n].left;
        std::array<std::uint16_t, gl::rule_index::kFields> entry{};
        // Field 0 is the category's first rule. Fields 1 and 2 count unary and binary rules for
        // key bit 0, fields 3 and 4 the same for bit 1, and fields 5 and 6 are the pair list
        // starts. The table order makes the blocks adjacent: first rule 10 with counts 2, 3, 1, 2
        // puts the binary blocks at rules 12 and 16.
        entry[0] = static_cast<std::uint16_t>(n + 1);
        for (; n < rules.size() && rules[n].left == category; ++n) {
            const SourceRule& r = rules[n];
            const int bit = r.LeftKey() & 1;
            if (r.right == 0) {
                ++entry[bit ? 3 : 1];
                continue;
            }
            ++entry[bit ? 4 : 2];
            std::uint16_t& start = entry[bit ? 6 : 5];
            const bool opens = start == 0;
            if (opens) start = Checked16(pairs.size() / 2, "rule pairs");
            // Right keys 8, 8, 11 give the pairs (8, 2), (11, 1) and then the end pair. The test
            // of `opens` keeps a new block from adding to the last pair of the block before it.
            if (!opens && pairs[pairs.size() - 2] == r.RightKey()) {
                ++pairs.back();
            } else {
                pairs.insert(pairs.end(), {r.RightKey(), 1});
            }
            // Unary rules come first for each key bit, so a following rule with the same category
            // and bit is binary and belongs to this block.
            const bool blockEnds = n + 1 == rules.size() || rules[n + 1].left != category ||
                                   (rules[n + 1].LeftKey() & 1) != bit;
            if (blockEnds) pairs.insert(pairs.end(), {gl::rule_pair::kEndKey, 0});
        }
        for (std::size_t f = 0; f < entry.size(); ++f) {
            byte_order::StoreLittle16(&index[category * gl::rule_index::kSize + 2 * f], entry[f]);
        }
    }
    // Only the starts of the lists were checked so far; this covers the end of the last one.
    Checked16(pairs.size() / 2, "rule pairs");
    Bytes pairBytes(pairs.size() * 2);
    for (std::size_t i = 0; i < pairs.size(); ++i)
        byte_order::StoreLittle16(&pairBytes[2 * i], pairs[i]);

    Bytes defs;
    // This call also fills `defs`, so it must come before the section list copies them.
    const Bytes sets = FeatureSetBytes(grammar, defs);
    Bytes partSets(gl::part_sets::kSize * gl::part_sets::kEntries, 0);
    for (const auto& [category, parts] : grammar.partSets) {
        for (std::size_t p = 0; p < 3; ++p) {
            byte_order::StoreLittle16(&partSets[category * gl::part_sets::kSize + 2 * p], parts[p]);
        }
    }

    const ThesaurusBytes thesaurus = WriteThesaurus(grammar);
    Bytes defaultSlot;
    if (grammar.defaultSlot) {
        defaultSlot.assign(gl::case_slot::kSize, 0);
        EncodeCaseSlot(*grammar.defaultSlot, defaultSlot.data());
    }

    // Sections without data are still listed, with size 0, so the directory has the same entries
    // for every grammar.
    const std::vector<std::pair<gl::Section, Bytes>> sections = {
        {gl::Section::kRules, ruleBytes},
        {gl::Section::kRuleIndex, index},
        {gl::Section::kRulePairs, pairBytes},
        {gl::Section::kConstraints, constraints.ToBytes()},
        {gl::Section::kOperations, operations.ToBytes()},
        {gl::Section::kFeatureSets, sets},
        {gl::Section::kFeatureDefs, defs},
        {gl::Section::kCategoryPartSets, partSets},
        {gl::Section::kRuleStatistics, statistics},
        {gl::Section::kModeScores, modeScores},
        {gl::Section::kThesaurusClasses, thesaurus.classes},
        {gl::Section::kThesaurusLevels, thesaurus.levels},
        {gl::Section::kThesaurusAncestors, thesaurus.ancestors},
        {gl::Section::kDefaultSlot, defaultSlot},
    };
    Bytes file(gl::kHeaderSize + sections.size() * gl::kDirectoryEntrySize, 0);
    std::copy(gl::kMagic.begin(), gl::kMagic.end(), file.begin());
    byte_order::StoreLittle32(&file[8], gl::kVersion);
    byte_order::StoreLittle32(&file[12], static_cast<std::uint32_t>(sections.size()));
    for (std::size_t s = 0; s < sections.size(); ++s) {
        // Appending section bytes can move the file's storage, so this pointer is taken afresh for
        // each section and not used after the insert.
        unsigned char* entry = &file[gl::kHeaderSize + s * gl::kDirectoryEntrySize];
        byte_order::StoreLittle32(entry, static_cast<std::uint32_t>(sections[s].first));
        // The size before the append is the section's offset from the start of the file.
        byte_order::StoreLittle32(entry + 4, static_cast<std::uint32_t>(file.size()));
        byte_order::StoreLittle32(entry + 8, static_cast<std::uint32_t>(sections[s].second.size()));
        file.insert(file.end(), sections[s].second.begin(), sections[s].second.end());
    }
    return file;
}

}  // namespace ej::grammar_compiler
