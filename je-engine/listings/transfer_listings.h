// Developers' listings of a sentence under translation: its source words,
// the source node features of the transfer, the current property set, and the
// rules a dictionary entry carries (surface and dependency conditions, case
// pattern, transfer programs, reading). Nothing in the translation calls
// them; the rows have fixed layouts so that two runs compare line by line.
// Rows go to `out`, the column headers to `header`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "je-engine/listings/listing_text.h"
#include "je-engine/morphology/source_word_lattice.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/rules/rule_condition.h"
#include "je-engine/structure/word_item.h"
#include "je-engine/transfer/target_tree.h"

namespace je {

inline constexpr std::size_t kListingNamesMax = 200;

// Names for 32-bit values (dictionary numbers) that the listings print
// beside them; a value registered twice keeps its first name.
class ListingNames {
  public:
    // 0, or 1 when the table is full.
    int listing_name_register(std::uint32_t value, std::string_view name);
    void listing_name_reset() { names_.clear(); }
    // Null when the value has no name.
    const std::string* Find(std::uint32_t value) const;

  private:
    std::map<std::uint32_t, std::string> names_;
};

// What the terms of a surface rule's "%" groups are printed with: the
// condition-property table's names for kinds 0 to 22 ("#k" without one),
// and "katsuyo" or, for the bit-test direction, "subpos" for kind 25.
struct ConditionTermNames {
    const RuleNameSlot* properties = nullptr;
    bool katsuyo = true;
};

// A rule record: eight offsets into the loaded dictionary data, each item
// there starting with its 16-bit big-endian size; -1, a negative offset or
// an item of size 0 means no such rule.
using RuleRecord = std::array<std::int32_t, 8>;

// The names of the absent slots and then each present rule under its title.
// A target-word record carries a second dependency rule and a second
// transfer program in the last two slots.
void list_rule_record(std::ostream& out, const RuleRecord& record, std::string_view data,
                      bool targetRecord = false, const ConditionTermNames& names = {});
// A condition code (surface and dependency rules) from its first node, at
// nesting level 1.
void list_condition_code(std::ostream& out, std::string_view code);
// A surface rule's condition code, whose condition texts may hold "%"
// blocks of condition-term groups: each group "[", its mark, its terms
// joined by "&" or "|" ("(" ... ")" around a run opened by a new-group
// term), "]"; a term its kind's name, "!" when negated, "=" and its value.
void list_surface_rule(std::ostream& out, std::string_view code, const ConditionTermNames& names);
// A transfer program's text one statement a line, numbered within its
// block, the blocks between "{" and "}".
void list_program_text(std::ostream& out, std::string_view text);
// The display form of a target-word text: 0x01, 0x02, TAB and LF as "/",
// "`", "(" and ")", a bracket of the text escaped, ")" closing it.
std::string target_text_display(std::string_view text);

// "\n***** blkboard *****\n\t" and the whole current property set.
void list_blackboard(std::ostream& out, PropArea& area);
// The lattice's words with their property texts and target words (with
// `rules`, the rule record of each word, looked up by the caller), then the
// blackboard.
using WordRules = std::function<bool(int word, RuleRecord& record, std::string_view& data)>;
void list_source_words(std::ostream& out, std::ostream& header, const SourceWordLattice& lattice,
                       PropArea& area, const ListingNames& names, const WordRules& rules = {});
// The word items of a sequence (up to the first without text) with their
// flags, dictionary numbers, property texts and target words.
void list_ilist(std::ostream& out, std::ostream& header, std::span<const WordItem> items,
                PropArea& area);
// The source node features of the transfer's tree, after the blackboard.
void list_snodeftr(std::ostream& out, std::ostream& header, const TreeTables& tree, PropArea& area);

}  // namespace je
