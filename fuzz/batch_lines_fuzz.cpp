// The logical lines of a batch file on any bytes, each line checked as a
// flat entry: every input ends, lines stay within their limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "je-engine/libs/flat-entries/flat_entry_check.h"
#include "je-engine/libs/flat-entries/logical_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    je::flat::LogicalLineReader reader(in);
    std::string line;
    bool tooLong = false;
    while (reader.Next(line, tooLong, 1500)) {
        if (line.size() >= 1500) std::abort();
        je::flat::FlatRecord record;
        je::flat::MessageList messages;
        je::flat::flat_entry_check(line, record, messages);
    }
    return 0;
}
