/*
 * Replaces the words of a sentence that is one flagged alphanumeric heading by a single word
 * carrying its ASCII text. The run is measured first and must fill the sentence, then the word is
 * registered, linked to what follows, and the older words are unlinked around it. The lattice must
 * already hold the looked-up words and the end word, since the new word is linked to existing
 * records. A sentence that does not qualify leaves the lattice untouched and gives 0.
 */
#include "je-engine/morphology/leading_alnum_run.h"

#include <cstring>

#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

constexpr std::uint16_t kIdeographicSpace = 0xA1A1;

bool FullWidthAlnum(std::uint16_t ch) {
    return (ch >= 0xA3B0 && ch <= 0xA3B9) || (ch >= 0xA3C1 && ch <= 0xA3DA) ||
           (ch >= 0xA3E1 && ch <= 0xA3FA);
}

}  // namespace

int register_leading_alnum_run(SourceWordRegistration& registration, SourceWordLattice& lattice,
                               const SentenceBuffer& sentence) {
    const int n = sentence.Length();
    if (n == 0 || !FullWidthAlnum(sentence.Char(0)) || !(sentence.Flags(0) & kCharLeadingAlnum))
        return 0;
    int run = 0;
    bool innerSpace = false;
    for (; run < n && (sentence.Flags(run) & kCharLeadingAlnum); ++run) {
        const std::uint16_t ch = sentence.Char(run);
        if (!FullWidthAlnum(ch) && ch != kIdeographicSpace &&
            !(sentence.Flags(run) & kCharInsertedForCut))
            break;
        innerSpace = innerSpace || (ch == kIdeographicSpace && run + 1 < n);
    }
    // Stopping short of the sentence end means other text follows, and then nothing is joined.
    if (run != n || run < 2 || !innerSpace) return 0;
    // A character the driver put in for the cut stays out of the word.
    const int length = (sentence.Flags(run - 1) & kCharInsertedForCut) ? run - 1 : run;
    LookupResult hit;
    const std::string surface =
        sentence.sentence_chars.substr(0, 2 * static_cast<std::size_t>(length));
    // Longer headings than a hit holds stay as they are.
    if (length < 2 || surface.size() >= sizeof hit.word) return 0;
    // The size check above leaves room for the closing zero, which the extra byte copies.
    std::memcpy(hit.word, surface.c_str(), surface.size() + 1);
    std::strcpy(hit.attribute, kAlphaUnknown.data());
    hit.length = static_cast<std::uint8_t>(length);
    std::string ascii;
    for (int i = 0; i < length; ++i) {
        const std::uint16_t ch = sentence.Char(i);
        // The trail byte less 0x80 is the ASCII code: 0xA3C1 (Ａ) gives 0xC1 - 0x80 = 0x41, "A".
        ascii += ch == kIdeographicSpace ? ' ' : static_cast<char>((ch & 0xFF) - 0x80);
    }
    const int registered = registration.register_source_word(1, hit, {}, 1);
    if (registered <= 0) return registered < 0 ? -1 : 0;
    const int before = lattice.count() - registered;  // the new words are the last records
    // Positions count from 1, so a word of length 7 is followed by position 8.
    const int after = 1 + length;
    for (int w = before; w < lattice.count(); ++w) {
        lattice.SetTargetText(lattice[w], ascii + "\tna,X\n");
        for (int x = 1; x < before; ++x) {
            // The end word is accepted by its index, whether or not it counts as live.
            if ((lattice[x].Live() || x == lattice.end()) && lattice[x].start == after)
                lattice.swlist_link(w, x);
        }
    }
    // The words inside the run lose the links the new word stands for.
    for (int x = 1; x < before; ++x) {
        // Only the way in from word 0 and the ways out at the run's end are cut. Words in between
        // keep their links; morph_analyze removes dead ends right after this.
        SourceWord& word = lattice[x];
        if (x == lattice.end() || !word.Live() || word.End() > after) continue;
        if (word.start == 1) lattice.Unlink(0, x);
        if (word.End() != after) continue;
        // Walked from the back because Unlink takes entries out of this list. Links to the new
        // records (y >= before) stay.
        for (int k = word.succ.size() - 1; k >= 0; --k) {
            const int y = word.succ[k];
            if (y >= before) continue;
            lattice.Unlink(x, y);
        }
    }
    return 0;
}

}  // namespace je
