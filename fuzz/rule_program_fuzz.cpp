// Reads any input as a stored transfer-rule program and writes it as text:
// the reader and the text writer must stop at every part's end and refuse
// what the form does not hold.
#include <cstdint>
#include <string_view>

#include "je-engine/transfer-rules/rule_program_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    je::RuleNameTables names;
    names.arc = [](std::size_t n) { return n % 2 ? "arc" : nullptr; };
    names.property = [](std::size_t n) { return n % 3 ? "TW" : nullptr; };
    try {
        je::rule_program_to_text(record, names);
    } catch (const je::RuleProgramFormatError&) {
    }
    return 0;
}
