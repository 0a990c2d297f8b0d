// The readable transfer tables as the compiler reads them: tree rules with
// their slots and items, conversion codes, the grammar rules' conversion
// lists, and the scale words of numbers. Texts are already in Shift-JIS.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ej-engine/transfer/transfer_table_layout.h"

namespace ej::transfer_compiler {

// A malformed source: the message names the file and the line.
class TransferSourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct SourceItem {
    bool action = false;
    std::uint8_t kind = 0;
    std::uint8_t insert = 0;  // item flags bits 1-2
    bool span = false;        // the target is the span node
    std::string text;
    std::string secondText;
    std::uint32_t operand = 0;
};

struct SourceSlot {
    std::uint8_t skipMode = 0;
    std::uint8_t anchorMode = 0;
    std::vector<SourceItem> items;
};

// Where a rule takes its verb form from a forms table: the rule is written
// once for each of the table's rows.
struct SourceConjugation {
    std::string table;
    std::size_t column = 0;
    std::size_t slot = 0;
    std::size_t item = 0;  // the place of the row's conditions and rewrite
};

struct SourceRule {
    std::string file;
    int line = 0;
    bool numberRule = false;
    std::uint8_t flags = 0;
    std::array<std::uint16_t, transfer_layout::rule::kGateWords> gates{};
    std::uint32_t technical = 0;
    std::vector<SourceSlot> slots;
    std::optional<SourceConjugation> conjugation;
};

// One row of a forms table: the verb class and stem ending it is for, and a
// form for each of the table's columns.
struct SourceFormRow {
    std::string jclass;  // empty: any class
    std::string ending;
    std::vector<std::string> forms;
};

struct SourceForms {
    std::vector<std::string> columns;
    std::vector<SourceFormRow> rows;
};

struct SourceConversionCode {
    std::uint16_t code = 0;
    std::uint16_t termCount = 0;
    bool extraAllowed = false;
    bool wrap = false;
    std::int16_t inside = 0;
    std::uint16_t firstLevel = 0;
    std::string name;
    std::vector<std::uint16_t> references;
};

struct SourceTemplate {
    std::uint16_t category = 0;
    std::uint8_t kind = transfer_layout::grammar_template::kPlain;
    std::uint8_t childCount = 0;
};

struct SourceGrammarItem {
    std::uint16_t category = 0;
    std::uint8_t kind = transfer_layout::grammar_item::kEnd;
    std::vector<SourceTemplate> templates;
};

struct SourceAnnotation {
    std::uint16_t grammarRule = 0;
    std::uint16_t grammarLine = 0;
    std::vector<SourceGrammarItem> items;  // with the end item when not empty
    std::vector<std::pair<std::uint16_t, std::uint16_t>> conversions;  // code, target
};

struct SourceScale {
    std::string category;
    std::uint16_t shift = transfer_layout::scale::kNoShift;
    std::vector<std::pair<std::uint16_t, std::string>> units;
};

struct TransferSource {
    std::vector<SourceRule> rules;  // in source order
    std::vector<SourceConversionCode> codes;
    std::vector<SourceAnnotation> annotations;
    std::vector<SourceScale> scales;
    std::map<std::string, SourceForms> forms;  // by name, for the rules that follow
};

// A rule folder's order list: its source files, one a line, in the order they
// compile. Rules apply in that order and a forms table serves the rules after it.
inline constexpr char kCompileOrderFile[] = "compile-order.txt";
// The files the order list names, in its order, each relative to the list's
// folder; blank lines and lines that start with "#" name none. Throws
// TransferSourceError for a listed file that is missing, listed twice or not
// inside the folder, and for a .trn file in the folder or below it that the
// list leaves out.
std::vector<std::filesystem::path> ReadCompileOrder(const std::filesystem::path& list);

// Reads the source files in order into one set of tables.
TransferSource ParseTransferSources(const std::vector<std::filesystem::path>& files);
// The same from text, for tests; name stands for the file in messages.
void ParseTransferText(TransferSource& source, const std::string& text, const std::string& name);

// The tables in the layout the transfer reads. Throws TransferSourceError when
// they do not fit it (too many vocabulary codes for a trie, for example).
std::vector<unsigned char> WriteTransferTables(const TransferSource& source);

}  // namespace ej::transfer_compiler
