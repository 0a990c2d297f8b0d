/*
 * Loads the irregular forms from the engine's data, falling back to an empty table.
 */
#include "je-engine/translation/engine_irregular_forms.h"

#include <string>

#include "je-engine/base/data_files.h"
#include "platform/win32/paths.h"

namespace je {

IrregularForms LoadEngineIrregularForms() {
    std::string found;
    if (!engine_file_exists("irregular-forms.txt", found)) return {};
    try {
        return IrregularForms::Load(win32::SystemPath(found));
    } catch (const IrregularFormsError&) {
        // Only IrregularFormsError is absorbed; any other exception reaches the caller.
        return {};
    }
}

}  // namespace je
