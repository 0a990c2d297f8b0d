// Sentences made of characters that exercise the lookup walk (kana, kanji,
// numerals, digits, separators, letters, symbols) go through the
// morphological analysis over the built dictionaries: whatever the result,
// the lattice stays inside its tables, its links stay symmetric and the
// address nodes handed over stay inside the node list.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/je_analysis_fuzz_support.h"

namespace {

// EUC-JP characters the input bytes choose from.
constexpr const char* kAlphabet[] = {
    "\xA4\xCF", "\xA4\xF2", "\xA4\xAC", "\xA4\xCB", "\xA4\xC7", "\xA4\xBF", "\xA4\xEA", "\xA4\xC3",
    "\xA4\xF3", "\xA4\xDE", "\xA4\xB9", "\xA4\xCA", "\xA5\xA2", "\xA5\xEA", "\xA5\xB3", "\xA5\xF3",
    "\xA5\xD4", "\xA5\xE5", "\xA1\xBC", "\xA5\xBF", "\xA5\xC3", "\xA1\xA6", "\xB0\xEC", "\xC6\xF3",
    "\xBD\xBD", "\xC9\xB4", "\xC0\xE9", "\xCB\xFC", "\xA3\xB0", "\xA3\xB1", "\xA3\xB3", "\xA1\xA4",
    "\xA1\xA2", "\xA1\xA5", "\xA1\xA7", "\xA1\xDD", "\xA3\xC1", "\xA3\xC2", "\xA3\xE1", "\xA1\xD6",
    "\xA1\xD7", "\xA1\xCA", "\xA1\xCB", "\xA2\xA3", "\xA1\xF9", "\xC5\xEC", "\xB5\xFE", "\xC5\xD4",
    "\xC0\xE9", "\xC2\xE5", "\xC5\xC4", "\xB6\xE8", "\xB3\xD8", "\xB9\xBB", "\xBF\xA9", "\xA4\xD9",
    "\xB9\xD4", "\xA4\xAF", "\xC7\xAF", "\xB1\xDF", "\xA1\xA3", "\xA1\xC8", "\xA1\xC9", "\xA2\xAE",
};

void CheckLattice(const je::SourceWordLattice& lattice) {
    if (lattice.count() > je::kMaxSourceWords) __builtin_trap();
    for (int w = 0; w < lattice.count(); ++w) {
        const je::SourceWord& word = lattice[w];
        if (!word.Live()) continue;
        for (int k = 0; k < word.succ.size(); ++k) {
            const int s = word.succ[k];
            if (s >= lattice.count() || !lattice[s].pred.contains(static_cast<std::uint8_t>(w)))
                __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static JapaneseAnalysis engine;
    std::string sentence;
    for (std::size_t i = 0; i < size && i < je::kMaxSentenceChars; ++i)
        sentence += kAlphabet[data[i] % std::size(kAlphabet)];
    if (!engine.analyzer->SetSentence(sentence)) return 0;
    if (engine.analyzer->morph_analyze(0, 0x1F7F) == 0) {
        const je::SourceWordLattice& lattice = engine.analyzer->Lattice();
        CheckLattice(lattice);
        // The address nodes go into the node list within its limits.
        je::TwLink links;
        for (const int w : engine.analyzer->BestSegmentation()) {
            links.order.push_back(static_cast<int>(links.nodes.size()));
            links.nodes.push_back({lattice[w].start, lattice[w].word_flags, lattice[w].surface,
                                   std::string(lattice[w].tw_text)});
        }
        const std::size_t words = links.nodes.size();
        if (engine.analyzer->twlink_build(links) == 0) {
            if (links.nodes.size() > std::max<std::size_t>(words, je::TwLink::kMaxNodes))
                __builtin_trap();
            for (const int n : links.order)
                if (n < 0 || n >= static_cast<int>(links.nodes.size())) __builtin_trap();
        }
    }
    return 0;
}
