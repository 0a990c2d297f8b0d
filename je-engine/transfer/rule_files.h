// The transfer rule files as the engine holds them between its start and its
// end: one transfer dictionary per rule file, the default lexical rules by
// part of speech, and the positions of the case labels among the arc names.
// Every index a file holds is checked against its section when it is read.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/rules/rule_diagnostics.h"
#include "je-engine/transfer/compiled_condition.h"
#include "je-engine/transfer/rule_files_format.h"
#include "je-engine/transfer/rule_tables.h"

struct LexicalTable;

namespace je {

struct SelectedRule;

// A rule file that breaks its form: a section that runs past the file, an
// index outside its section, a chain that loops.
class TransferDicFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kLocalRuleFile = "jelocal.dic";
inline constexpr const char* kPretransferRuleFile = "jeprrule.dic";
inline constexpr const char* kTransferRuleFile = "jetrrule.dic";
inline constexpr const char* kPregenerationRuleFile = "jepregene.dic";
inline constexpr const char* kDefaultRuleFile = "jersv.dic";

struct TransferRuleRecord {
    std::uint8_t kind = rule_files::kRulePattern;  // 0x80 a pattern rule, else a control statement
    bool hashSource = false;                       // the source pattern is marked "#"
    bool lastOfGroup = false;
    std::uint8_t kindCode = 16;
    std::uint32_t arcMask = 0;
    std::int32_t source = 0;
    std::int32_t target = -1;
    std::int32_t shortRecord = -1;
    std::int32_t condition = -1;
    std::int32_t actionOffset = -1;
    std::uint16_t actionLength = 0;
    std::int16_t firstSubRule = -1;
    std::int16_t next = -1;
};

struct TransferDic {
    bool loaded = false;
    std::vector<TransferRuleRecord> rules;  // the end record is not kept
    std::string text;                       // action texts
    std::vector<PatternElement> elements;
    std::vector<DeleteListEntry> shortRecords;
    // cndtbl2_base with feat1_name_tbl, feat2_name_tbl and logic_val_tbl (one
    // byte per condition, not stored).
    CompiledConditions conditions;
    // The pattern rules the passes made current, by index, kept for the
    // dictionary's life: each is decoded once, not once per pass. Whoever
    // changes the rules in place clears it.
    std::vector<std::shared_ptr<const SelectedRule>> selected;
};

// Throws TransferDicFormatError.
TransferDic ReadTransferDic(std::string_view bytes);
// The stored form; throws TransferDicFormatError for a dictionary the loader
// would refuse.
std::string WriteTransferDic(const TransferDic& dictionary);

// 0, or -1 when the file cannot be read or is damaged (said in verbose mode).
int read_transfer_dic(std::FILE* file, TransferDic& dictionary,
                      const RuleDiagnostics* diagnostics = nullptr);
void free_transfer_dic(TransferDic& dictionary);

// The elements of the pattern that starts at `first` (its end element not
// included), the deleted-variable run that starts at `first` (-1: the default,
// empty one), and a rule's action text (empty for none). The loader has
// checked the indexes.
std::vector<PatternElement> transfer_dic_pattern(const TransferDic& dictionary, std::int32_t first);
std::vector<DeleteListEntry> transfer_dic_short_records(const TransferDic& dictionary,
                                                        std::int32_t first);
std::string_view transfer_dic_action(const TransferDic& dictionary, const TransferRuleRecord& rule);

struct DefaultRuleTable {
    bool loaded = false;
    std::vector<DefaultLexRule> entries;
};

// Throws TransferDicFormatError for a file of another size, a pattern without
// its NUL or an offset outside the text area or to a text without its NUL.
DefaultRuleTable ReadDefaultRules(std::string_view bytes);
// Throws TransferDicFormatError when the entries do not fit the file.
std::string WriteDefaultRules(const std::vector<DefaultLexRule>& entries);

// The case labels the transfer finds by their arc-name position.
inline constexpr std::array<const char*, 8> kCaseLabels = {"subj", "obj", "adv", "advp",
                                                           "adjn", "adj", "npp", "det"};

// The auxiliary stores the rule files open beside them; each hook returns 0
// when it succeeded. The engine start sets them; a hook left empty counts as
// done.
struct RuleFileServices {
    std::function<int()> openCooccurrence;
    std::function<int()> openPatterns;
    std::function<int()> openTargetWordDb;
    std::function<int()> openCollocations;
    std::function<int()> corpusPath;
    std::function<int()> openCorpus;
    std::function<void()> closeAll;
};

struct TransferRuleSet {
    TransferDic local;
    TransferDic pretransfer;
    TransferDic transfer;
    TransferDic pregeneration;
    DefaultRuleTable defaults;
    std::array<int, 8> caseLabelIndex = {-1, -1, -1, -1, -1, -1, -1, -1};
    int targetWordReuseMode = 0;
};

// 0 when everything loaded, else -1; a failed file does not stop the others
// from loading, so that one start reports every problem.
int load_rule_files(TransferRuleSet& rules, const LexicalTable* names,
                    const RuleFileServices& services, const RuleDiagnostics* diagnostics = nullptr);
// Frees the dictionaries and closes the auxiliary stores.
void rule_stats_print(TransferRuleSet& rules, const RuleFileServices& services);

}  // namespace je
