// Mutated compiled-condition tables (records, both name tables, memo size)
// evaluated group by group without the reader's checks, and read with them:
// no crash, no hang, no access outside the tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/je_transfer_fixture.h"
#include "je-engine/transfer/compiled_condition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TransferFuzzTree tree;
    if (size < 3) return 0;
    je::TransferState& state = tree.State();
    // Header: memo size, then the lengths of the two name tables.
    const std::size_t memo = data[0] % 32;
    std::size_t name1 = data[1], name2 = data[2];
    data += 3, size -= 3;
    name1 = std::min(name1, size);
    name2 = std::min(name2, size - name1);
    je::CompiledConditions table;
    table.feat1_name_tbl.assign(data, data + name1);
    table.feat2_name_tbl.assign(data + name1, data + name1 + name2);
    table.logic_val_tbl.assign(memo, je::kMemoUnset);
    data += name1 + name2, size -= name1 + name2;
    const std::size_t whole = size - size % je::kConditionRecordBytes;
    if (!je::cndtbl2_decode(data, whole, table.cndtbl2)) std::abort();
    state.compiled = &table;
    for (std::size_t g = 0; g < table.cndtbl2.size() && g < 64; ++g) {
        const int r = je::tstr_cndchk_main(state, int(g));
        if (r < -1 || r > 1) std::abort();
    }
    je::CompiledConditions checked;
    checked.feat1_name_tbl = table.feat1_name_tbl;
    checked.feat2_name_tbl = table.feat2_name_tbl;
    checked.logic_val_tbl = table.logic_val_tbl;
    std::string error;
    if (je::cndtbl2_read(data, whole, checked, error) && checked.cndtbl2.size() != whole / 16)
        std::abort();
    state.compiled = nullptr;
    return 0;
}
