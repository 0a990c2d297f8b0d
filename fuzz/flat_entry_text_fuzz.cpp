// The flat entry check on any line, and the stored form of what passes read
// back: a faulty line gets its messages, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "je-engine/libs/flat-entries/flat_entry_check.h"
#include "je-engine/libs/flat-entries/flat_record_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    je::flat::FlatRecord record;
    je::flat::MessageList messages;
    if (je::flat::flat_entry_check(text, record, messages)) {
        je::CodeTableContents codes;
        je::TranslationDictionaryWord word;
        if (je::flat::flat_to_entry(record, codes, word) == 0)
            je::flat::entry_to_flat(word, codes, record);
    }
    je::flat::msg_list_text(messages);
    return 0;
}
