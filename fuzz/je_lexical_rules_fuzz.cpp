// Reads any input as a word's stored transfer-rule program and turns it into
// the rules of the lexical pass: the program's form is refused with its own
// error, and any statement that decodes reads as a rule or is left out.
#include <cstdint>
#include <string_view>

#include "je-engine/transfer/lexical_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view program(reinterpret_cast<const char*>(data), size);
    je::RuleNameTables names;
    names.arc = [](std::size_t n) { return n % 3 == 0 ? "subj" : n % 3 == 1 ? "obj" : nullptr; };
    names.property = [](std::size_t n) { return n % 2 ? "pos" : nullptr; };
    names.action = [](std::size_t n) { return n % 2 ? "passive" : nullptr; };
    je::NodeFeatures word;
    word.sw = "taberu";
    try {
        je::lexical_rules_of_program(program, names, word);
    } catch (const je::RuleProgramFormatError&) {
    }
    return 0;
}
