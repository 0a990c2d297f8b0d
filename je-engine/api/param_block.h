// The part of a parameter block that the maintenance libraries each take
// before their own work: the code mode, the lock mode and the settings key.
// Header-only: those libraries carry their own copy of the base, not this
// layer's library.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/api/jemt.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/settings.h"

namespace je {

enum class ParamBlockStatus {
    Applied,
    // The block, its settings key or the settings under it are missing; no
    // error is recorded, the caller reports its own.
    NoSettings,
    // The code mode was refused and its error recorded.
    CodeModeRefused,
};

// Applies `block` and selects the settings under its key with `suffix`
// appended, which `key` receives. With `needPath`, settings that give no
// JEPATH count as missing.
inline ParamBlockStatus apply_param_block(const jemt_param_block* block, std::string_view suffix,
                                          bool needPath, std::string& key) {
    if (block == nullptr) return ParamBlockStatus::NoSettings;
    if (set_io_code_mode(block->codeMode) != 0) return ParamBlockStatus::CodeModeRefused;
    engine_state().lockMode = block->lockMode == 1 ? 1 : 2;
    if (block->settingsKey == nullptr || *block->settingsKey == '\0')
        return ParamBlockStatus::NoSettings;
    key = std::string(block->settingsKey) + std::string(suffix);
    if (registry_mode_set(key.c_str()) != 0 || (needPath && engine_getenv("JEPATH") == nullptr))
        return ParamBlockStatus::NoSettings;
    return ParamBlockStatus::Applied;
}

}  // namespace je
