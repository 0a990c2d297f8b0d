// Lattice rules for names, numbers and symbols: name words the reduction
// must leave alone, the katakana "アン" read also as a given name, and runs of
// one separator symbol ("…", "．．．", "−−") joined into one symbol word,
// and links across marker words checked under the connection matrix.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "je-engine/morphology/lattice_properties.h"
#include "je-engine/morphology/source_word_registration.h"

namespace je {

class NameNumberRules {
  public:
    NameNumberRules(SourceWordLattice& lattice, const SentenceBuffer& sentence)
        : lattice_(lattice), sentence_(sentence) {}

    // Given names, and surnames written the Japanese way, keep their links.
    void mark_name_connections(const LatticeProperties& properties);
    // 0, or -1 when the table is full.
    int split_ann_names();
    // Whether some record was of a name category when mark_name_connections
    // looked, or was made a surname by split_ann_names since: the words of
    // the later passes are those words, copies of them, dictionary-less
    // readings and joins, so the passes that look for names need not look
    // when none was seen.
    struct NamesSeen {
        bool given = false;
        bool surname = false;
        // Those records by index, in order, for a pass that looks at names
        // alone. They stay where they were while the records below
        // `listedBelow` do: then the record at `listedBelow - 1` is the same
        // (compaction keeps the records' order), and every record from
        // `listedBelow` on came since.
        std::array<std::uint8_t, kMaxSourceWords> words;
        int wordCount = 0;
        int listedBelow = 0;
        std::uint64_t lastSerial = 0;
        bool Listed(const SourceWordLattice& lattice) const {
            return listedBelow > 0 && lattice.count() >= listedBelow &&
                   lattice.Serial(listedBelow - 1) == lastSerial;
        }
        // Adds a record made a name in place, keeping the order.
        void List(int w);
    };
    const NamesSeen& Names() const { return names_; }
    int join_symbol_runs();
    // Marker words stand aside: of the words before a chain of them, those
    // that connect to none of the words after it lose their link into it,
    // as long as some word before it does connect.
    void cut_incompatible_links(const SourceWordRegistration& registration);

  private:
    // A new word over characters first..first+length-1 (0-based) taking the
    // predecessors of the words that start there and the successors of those
    // that end there; the words inside lose their links. Its index or -1.
    int ReplaceSpan(int first, int length);

    SourceWordLattice& lattice_;
    const SentenceBuffer& sentence_;
    // mark_name_connections' answer for each surname property cell met.
    std::vector<std::pair<std::int16_t, bool>> knownCells_;
    NamesSeen names_;
};

}  // namespace je
