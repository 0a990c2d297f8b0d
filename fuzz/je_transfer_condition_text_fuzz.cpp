// Random condition texts evaluated against a fixed target tree, and compiled
// into records where the compiler takes them: no crash, no hang, and the
// evaluators answer 1, 0 or -1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/je_transfer_fixture.h"
#include "je-engine/transfer/condition_compiler.h"
#include "je-engine/transfer/condition_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TransferFuzzTree tree;
    je::TransferState& state = tree.State();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int result = je::tcond_or(state, text);
    if (result < -1 || result > 1) std::abort();
    je::CompiledConditions table;
    try {
        const int group = je::condition_compile(text, table);
        state.compiled = &table;
        const int compiled = je::tstr_cndchk_main(state, group);
        state.compiled = nullptr;
        if (compiled < -1 || compiled > 1) std::abort();
    } catch (const je::ConditionCompileError&) {
        state.compiled = nullptr;
    }
    return 0;
}
