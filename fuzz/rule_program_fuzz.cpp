// Reads any input as a stored transfer-rule program, writes it as text and
// steps through it statement by statement as the pattern transfer does: the
// reader, the text writer and the stepping must stop at every part's end and
// refuse what the form does not hold.
#include <cstdint>
#include <string_view>

#include "je-engine/transfer-rules/rule_program_steps.h"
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
    try {
        je::RuleProgramReader reader;
        std::size_t total = 0;
        je::rule_program_open(reader, record, total);
        reader.names = names;
        je::RulePatternTests tests;
        tests.arc = [](std::uint32_t, int arc, bool) { return arc % 2 == 0; };
        je::RuleStatementTexts texts;
        // Each step moves forwards, so the walk ends.
        while (reader.readPosition < reader.program.size()) {
            const int result = je::rule_statement_next(reader, 0, "w", tests, texts);
            if (result == -1) {
                je::rule_position_set(reader, reader.readPosition + 1);
            } else if (result == 0) {
                je::rule_actions_text(reader, texts.actionPosition, texts.actionLength);
            } else if (texts.blockPosition >= 0) {
                je::rule_block_skip(reader);
            }
        }
    } catch (const je::RuleProgramFormatError&) {
    }
    return 0;
}
