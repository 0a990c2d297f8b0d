// The chain that writes the alternative translations of a selected stretch of one sentence of
// plain text: the plain-text chain with the alternatives translator in place of the sentence
// translator. Run it with Run.
#pragma once

#include <cstddef>

#include "engine-server/pipeline/eto_j_alt_translator.h"
#include "engine-server/pipeline/translation_chains.h"

class ZTEJAltTranslationChain : public ZTEJBTranslator {
  public:
    // selStart and selEnd count the client's characters; either -1: no selection.
    ZTEJAltTranslationChain(const ChainPreferences& preferences, IUnknown* source, IUnknown* sink,
                            IUnknown* progress, const EJTranslationOptions& options,
                            std::ptrdiff_t selStart, std::ptrdiff_t selEnd);

  private:
    EtoJAltTranslator altTranslator_;
};
