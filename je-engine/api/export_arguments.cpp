/*
 * Shared steps around the export bodies: refusing calls before start-up, flattening property lists
 * and preparing a Japanese source word. Failures are recorded as the engine error, and a more
 * precise code already recorded is kept.
 */
#include "je-engine/api/export_arguments.h"

#include <algorithm>

#include "je-engine/api/entry_words.h"
#include "je-engine/api/session.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/entries/lookup_text.h"

namespace je {

void error_unless_recorded(std::int32_t code) {
    if (engine_error_get() == 0) engine_error_set(code);
}

bool engine_started() {
    if (engine_initialised()) return true;
    engine_error_set(kErrorNotInitialised);
    return false;
}

std::string registration_properties(char** properties) {
    std::string text;
    // A null list gives an empty text. {"a=b", "c=d"} becomes a 0x12 b 0x13 c 0x12 d, and a
    // newline inside an item also separates pairs.
    for (char** item = properties; item && *item; ++item) {
        if (!text.empty()) text += '\x13';
        text += *item;
    }
    std::replace(text.begin(), text.end(), '=', '\x12');
    std::replace(text.begin(), text.end(), '\n', '\x13');
    return text;
}

bool source_entry_word(const char* word, std::string& out) {
    if (normalize_entry_word(kHeadword, true, word, out, kWordArgumentSize) != 0) {
        error_unless_recorded(kErrorBadSourceWord);
        return false;
    }
    if (!entry_word_encode(out)) {
        engine_error_set(kErrorBadSourceWord);
        return false;
    }
    return true;
}

}  // namespace je
