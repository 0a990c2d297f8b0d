// The engine's table of irregular English forms: "irregular-forms.txt" of its data.
#pragma once

#include "je-engine/generation/irregular_forms.h"

namespace je {

// Empty when the data holds no table or a damaged one: forms then come from the rules alone.
IrregularForms LoadEngineIrregularForms();

}  // namespace je
