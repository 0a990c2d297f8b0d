// The transfer tables reader on arbitrary bytes: a damaged file is refused
// with CorruptTransferTables, never read out of bounds; a file that loads is
// walked as the rule loop would.
#include <cstddef>
#include <cstdint>
#include <span>

#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/transfer_tables.h"
#include "ej-engine/transfer/tree_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const ej::TransferTables tables = ej::TransferTables::FromBytes(std::span(data, size));
        const ej::JapaneseNodePtr tree =
            ej::ParseJapaneseTree("(S0 (NP (ART) (N \"hon\" :N)) (VP (VT01 \"yom-\" :VCm)))");
        ej::ApplyTreeRules(*tree, tables, ej::TransferOptions{}, false);
    } catch (const ej::CorruptTransferTables&) {
    }
    return 0;
}
