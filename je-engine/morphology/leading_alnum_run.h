// A sentence that the sentence driver flagged as a heading of full-width
// letters and digits with spaces in it ("ＡＢＣ　１２３") becomes one word
// whose translation is its ASCII form.
#pragma once

#include "je-engine/morphology/source_word_registration.h"

namespace je {

// 0 (registered or nothing to do), or -1 when the registration failed.
int register_leading_alnum_run(SourceWordRegistration& registration, SourceWordLattice& lattice,
                               const SentenceBuffer& sentence);

}  // namespace je
