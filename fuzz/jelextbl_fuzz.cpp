// Loads any input as "jelextbl.dic" and looks up every kind of name: a damaged
// file must fail to load, never make a lookup read outside the mapping.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_file_support.h"
#include "je-engine/rules/lexical_table.h"

// Runs one load, lookup and unload cycle on the input as a rule-name table. A refused load returns
// before any lookup or unload. After a load, results are mostly dropped, since the calls
// themselves are the test, while the field code found for a name is fed on to the code and row
// lookups.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInputFile input(data, size);
    if (!input.Ok()) return 0;
    LexicalTable table;
    if (load_lextbl_file(table, -1, input.Name().c_str()) != 0) return 0;
    for (std::size_t i = 0; i < 600; ++i) {
        lextbl_arc_name(table, i);
        lextbl_property_name(table, i);
        lextbl_function_name(table, i);
        lextbl_action_name(table, i / 16, i % 16);
    }
    const RuleNameSlot* conditions = lextbl_condition_names(table);
    // Takes exactly 7 bytes of the slot, so the string passed on is terminated even when the slot
    // has no zero byte.
    for (int kind = 0; kind < 23; ++kind)
        lextbl_prop_registered(table, std::string(conditions[kind], 7).c_str());
    std::string code, key, display;
    for (const char* name : {"comp", "Computing", "med", "", "zzz"}) {
        field_name_to_code(table, name, code);
        field_code_to_names(table, code.c_str(), key, display);
        field_row_rank(table, field_code_row(table, code.c_str()));
    }
    rule_path_lookup(table, "comp/Medicine/x");
    // Goes one row beyond each end: with 2 rows it tries -1, 0, 1 and 2.
    for (std::int32_t row = -1; row <= table.fieldRowCount; ++row) {
        field_row_names(table, row, key, display);
        field_row_rank(table, row);
    }
    if (std::FILE* sink = std::fopen("/dev/null", "w")) {
        field_table_dump(table, sink);
        std::fclose(sink);
    }
    unload_lextbl(table);
    return 0;
}
