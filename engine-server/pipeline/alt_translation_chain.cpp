/*
 * Sets up the plain-text chain, then lends it this object's own translator member and passes on
 * the selection.
 */
#include "engine-server/pipeline/alt_translation_chain.h"

ZTEJAltTranslationChain::ZTEJAltTranslationChain(const ChainPreferences& preferences,
                                                 IUnknown* source, IUnknown* sink,
                                                 IUnknown* progress,
                                                 const EJTranslationOptions& options,
                                                 std::ptrdiff_t selStart, std::ptrdiff_t selEnd)
    : ZTEJBTranslator(preferences, source, sink, progress, options) {
    SetTranslator(&altTranslator_);
    // A single -1 is enough to leave the selection unset; 0 is a real position.
    if (selStart != -1 && selEnd != -1) SourceAdapter().SetSelections({{selStart, selEnd}});
}
