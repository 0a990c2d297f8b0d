// The part of a parameter block that the maintenance libraries each take
// before their own work: the code mode, the lock mode and the settings key.
// Header-only: those libraries carry their own copy of the base, not this
// layer's library.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/api/jemt.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/settings.h"

namespace je {

// Applies `block` and selects the settings under its key with `suffix`
// appended, which `key` receives: 0, or 1 with the error recorded, the code
// mode's own or `missingError` for a missing block, settings key or
// settings. With `needPath`, settings that give no JEPATH count as missing.
inline int apply_param_block(const jemt_param_block* block, std::string_view suffix, bool needPath,
                             std::string& key, int missingError) {
    const auto missing = [&] {
        engine_error_set(missingError);
        return 1;
    };
    if (block == nullptr) return missing();
    if (set_io_code_mode(block->codeMode) != 0) return 1;
    engine_state().lockMode = block->lockMode == 1 ? 1 : 2;
    if (block->settingsKey == nullptr || *block->settingsKey == '\0') return missing();
    key = std::string(block->settingsKey) + std::string(suffix);
    if (registry_mode_set(key.c_str()) != 0 || (needPath && engine_getenv("JEPATH") == nullptr))
        return missing();
    return 0;
}

}  // namespace je
