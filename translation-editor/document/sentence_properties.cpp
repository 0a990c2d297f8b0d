/*
 * Compares two selection summaries by the state each count shows, so a changed count need not make
 * them differ.
 */
#include "translation-editor/document/sentence_properties.h"

bool SameFlagStates(const SentenceFlagCounts& a, const SentenceFlagCounts& b) {
    if (a.total != b.total) return false;
    const std::int32_t SentenceFlagCounts::*fields[] = {
        &SentenceFlagCounts::locked,
        &SentenceFlagCounts::translateAsSrc,
        &SentenceFlagCounts::machineTranslated,
        &SentenceFlagCounts::postEdited,
        &SentenceFlagCounts::bookMarked,
        &SentenceFlagCounts::needsMachineTranslation,
        &SentenceFlagCounts::srcChangedSinceTrg,
        &SentenceFlagCounts::manualEndOfSentence};
    // Of 5 sentences, counts 2 and 3 both read as mixed and match; 5 and 4 differ.
    for (auto field : fields)
        if (FlagCountState(a.*field, a.total) != FlagCountState(b.*field, b.total)) return false;
    return true;
}
