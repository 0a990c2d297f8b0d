/*
 * Runs a sentence through the morphological analyser and copies the live words of its lattice into
 * LatticeWord records. Analyze keeps a dictionary address where a word has one, and Reading later
 * looks the stored reading up by that address.
 */
#include "je-engine/layout/morph_layout_analysis.h"

#include <optional>

#include "je-engine/layout/conjugation_forms.h"
#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/lookup/field_bytes.h"

namespace je {

bool MorphLayoutAnalysis::Analyze(std::string_view euc, std::vector<LatticeWord>& words) {
    words.clear();
    // The analyser takes whole two-byte characters only.
    if (euc.empty() || !analyzer_.SetSentence(euc)) return false;
    if (analyzer_.morph_analyze(0, 0x1F7F) != 0) return false;
    const SourceWordLattice& lattice = analyzer_.Lattice();
    // Index 0 and the end index are passed over, so neither reaches the output as a word.
    for (int i = 1; i < lattice.count(); ++i) {
        if (i == lattice.end()) continue;
        const SourceWord& w = lattice[i];
        if (!w.Live()) continue;
        LatticeWord word;
        word.start = w.start;
        word.length = w.length;
        word.surface = FieldText(w.surface);
        word.pos = FieldText(w.pos);
        const LayoutForms forms = layout_word_forms(word.pos, word.surface, FieldText(w.conj));
        word.subcategory = forms.last;
        word.leadForm = forms.lead;
        // An entry_ref of zero or less sets no address, and Reading answers address 0 with an
        // empty string.
        if (w.entry_ref > 0) word.address = static_cast<std::uint32_t>(w.entry_ref);
        words.push_back(std::move(word));
    }
    return true;
}

// The reading that confirms a reading in brackets is the entry's own.
std::string MorphLayoutAnalysis::Reading(const LatticeWord& word) {
    if (word.address == 0) return {};
    return stored_reading(analyzer_.Dictionaries(), word.address).value_or(std::string());
}

}  // namespace je
