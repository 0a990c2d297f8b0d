// Attaches translations to the lattice: each dictionary entry a word refers
// to is merged once and its target words are shared with every word of the
// same entry, surface and category; katakana words that no dictionary knows
// get a letter translation from the romanisation tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "je-engine/lookup/area_memory.h"
#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/lookup/translation_dictionaries.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/digit_group_table.h"
#include "je-engine/morphology/shared_property_sets.h"
#include "je-engine/morphology/source_word_lattice.h"

namespace je {

class DefinitionExpansion {
  public:
    DefinitionExpansion(const TranslationDictionaries& dictionaries, const BunsetsuTables& tables,
                        SourceWordLattice& lattice, bool verbose = false,
                        std::ostream& out = std::cout)
        : dictionaries_(dictionaries),
          tables_(tables),
          lattice_(lattice),
          verbose_(verbose),
          out_(out) {}

    // The digit groups of the words' hits, for translations with "<n>"
    // references.
    void SetDigitGroups(const DigitGroupTable* table) { digitGroups_ = table; }
    // Where the words' properties live; without it entries add none.
    void SetPropertySets(SharedPropertySets* sets) { properties_ = sets; }
    // The words from index `from` on; `kindMask` selects the entry fields.
    // With `formsFollow` (a form pass over every word comes next, and the
    // passes before it read no written form), a word takes its entry's set
    // with its written form at once, where that pass would give it no
    // other: nothing shares the entry's set only to give it up there.
    void expand_word_definitions(std::uint16_t kindMask, int from = 1, bool formsFollow = false);
    // The letter translation of a katakana text: chunks first, then, when
    // `unitByUnit` (KATA_ROMAN on), unit by unit; empty when neither applies.
    std::string RomanizedText(std::string_view katakana, bool unitByUnit);
    // Appends the letter translation of a katakana word to its target text.
    void romanize_katakana(int word);
    // The engine's option byte, which lets the dictionaries' own flag ask for
    // their entries' trailing texts (on unless set otherwise).
    void SetOptionByte(std::uint8_t option) { optionByte_ = option; }
    // The kind mask of a word's merge: with the trailing texts when every
    // dictionary the word was found in is flagged and the option byte lets
    // the flag through.
    std::uint16_t WordKindMask(int w, std::uint16_t kindMask) const;

    // What the expansion knew of a word it gave an entry's properties (from
    // none): the written form of its surface, whether the entry's
    // properties may hold a gender, and whether the word holds its form
    // already. Good while the word is the record it expanded (a pass that
    // writes a surface makes a new record) and holds the set it was given.
    struct WordNote {
        std::uint64_t serial = ~std::uint64_t{0};
        std::int16_t props = -1;
        std::uint8_t form = 0;
        bool mayHoldGender = true;
        bool formGiven = false;
    };
    // Asked for every word of the form pass: inline.
    const WordNote* NoteOf(int w) const {
        const WordNote& note = notes_[w];
        return note.serial == lattice_.Serial(w) && note.props == lattice_[w].props ? &note
                                                                                    : nullptr;
    }

  private:
    // The property texts of the merges: many entries share one, and a hint
    // kept for the text serves all of them, also once the sets were reset;
    // so does the text's gender answer. Emptied with the merges.
    struct SharedText {
        SharedPropertySets::Hint hint;
        bool mayHoldGender = false;
    };
    using SharedTexts = std::unordered_map<std::string, SharedText>;
    // Target words of this many bytes or fewer (most) lie in their merge's
    // room, and are read with it; longer ones in longTargetWords_.
    static constexpr std::size_t kHeldTargetBytes = 224;
    static constexpr std::size_t kLine = 64;
    // The bytes of a surface kept in its slot: its text up to byte 15 in
    // eight-byte pieces, zero-padded, at least one zero byte.
    static constexpr std::size_t kSlotSurfaceBytes = 16;
    // The surface lies in the slot: the merge's key has no further references.
    static constexpr std::uint8_t kSurfaceInSlot = 0xFF;
    // One slot of the merge table, a cache line: what the expansion takes
    // from one merge of entries, and its key. A word nearly always finds its
    // merge here and reads no further line: the short surface lies in the
    // slot, the target words are taken as a view of the room. The rest of a
    // merge lies in mergeRoom_ on whole lines of its own: the 16 further
    // references of the word's connection when it has any, then the surface
    // (its text up to byte 39, in pieces as in the slot) when it is not in
    // the slot, then the target words when they are held.
    struct alignas(kLine) Merged {
        // The entry's property text with what is kept for it, once for all
        // the merges of that text in sharedTexts_; null for none.
        SharedTexts::value_type* conditions = nullptr;
        // The set a word takes with its written form, once one took it:
        // read with the merge, not looked up.
        SharedPropertySets::FormHint formSet;
        // The key's entry; 0 for a free slot (a word that merges has one).
        std::uint32_t address = 0;
        // The first line of the rest in the room.
        std::uint32_t rest = 0;
        std::uint32_t longTargetWords = 0;  // index + 1; 0 for target words held
        std::uint16_t kindMask = 0;
        // Of target words held in the rest (kHeldTargetBytes at most).
        std::uint8_t targetBytes = 0;
        std::uint8_t lines = 0;
        // Where the surface and the held target words begin, in bytes after
        // the rest's start; the surface at sizeof(References) follows the
        // references, and kSurfaceInSlot keeps it in `surface`.
        std::uint8_t surfaceAt = kSurfaceInSlot;
        std::uint8_t targetAt = 0;
        // Of the surface and the property text, for the notes.
        std::uint8_t form = 0;
        char mark = 0;
        bool failed = false;
        bool mayHoldGender = false;
        // Whether the words take the target words as they are, when no digit
        // group is filled in: the surface is not quoted, the text not cut.
        bool plain = false;
        // Whether a word may take the set of the text with its form at once:
        // the form pass has no gender to take out of it, no clock time to
        // add first.
        bool givesForm = false;
        char surface[kSlotSurfaceBytes] = {};
    };
    static_assert(sizeof(Merged) == kLine && offsetof(Merged, surface) % 8 == 0);
    static_assert(kHeldTargetBytes <= 0xFF);
    const char* RestOf(const Merged& merged) const {
        return reinterpret_cast<const char*>(mergeLines_) + std::size_t{merged.rest} * kLine;
    }
    // A text too long to be held, and its lines.
    struct LongTargetWords {
        std::string text;
        int lines = 0;
    };
    std::string_view TargetWords(const Merged& merged) const {
        return merged.longTargetWords == 0
                   ? std::string_view(RestOf(merged) + merged.targetAt, merged.targetBytes)
                   : longTargetWords_[merged.longTargetWords - 1].text;
    }
    int TargetLines(const Merged& merged) const {
        return merged.longTargetWords == 0 ? merged.lines
                                           : longTargetWords_[merged.longTargetWords - 1].lines;
    }
    using References = std::array<std::uint32_t, 16>;
    // Whether a merge is the one of a word: its entry, the 16 further
    // references of its connection (none stored: all zero) and its stored
    // surface (its last byte taken as zero).
    bool Matches(const Merged& merged, std::uint32_t wordAddress, std::uint16_t wordKindMask,
                 const std::array<std::int32_t, 16>& wordMerged,
                 const char (&wordSurface)[kSurfaceBytes]) const;
    // Of all of the key but the surface: an entry is nearly always met under
    // one surface, and the few that are not are told apart by the comparison.
    // Asked for every word: inlined, defined and used in the .cpp only.
    [[gnu::always_inline]] static inline std::uint64_t KeyHash(
        std::uint32_t address, std::uint16_t kindMask, const std::array<std::int32_t, 16>& merged);
    // Common words come back in sentence after sentence: each merge is kept
    // until the dictionaries change. Looked up for nearly every word, so the
    // table is flat: a probe reads one slot, and its rest only for a long key.
    // The merge of word `w`'s entries, its key's hash known. Inlined: defined
    // and used in the .cpp only.
    [[gnu::always_inline]] inline Merged& MergedEntries(int w, std::uint16_t kindMask,
                                                        std::uint64_t hash);
    // A miss: merges the entries and keeps them in free slot `at`. Apart, so
    // that a lookup that finds its merge sets up none of this.
    [[gnu::noinline]] Merged& MergeAnew(int w, std::uint16_t kindMask, std::uint64_t hash,
                                        std::size_t at);
    // A fresh table when the dictionaries changed or it is full; called before
    // the merges of an expansion are looked up.
    void PrepareMerges();
    // The words' target texts may lie in the merges, which are about to go:
    // they are copied to the lattice's own texts first.
    void KeepTargetTextsApart();
    // Three quarters full at most: a table of one 2 MB page.
    static constexpr std::size_t kMergeSlots = std::size_t{1} << 15;  // a power of two
    static constexpr std::size_t kMaxMerges = kMergeSlots / 4 * 3;
    void LoadTables();
    // The text a word takes of its merge's target words (quoted, its digit
    // groups filled in, cut to the field): `targetWords` itself or `text`.
    // Out of line: most merges are plain.
    [[gnu::noinline]] std::string_view WordText(const SourceWord& word,
                                                std::string_view targetWords, std::string& text);
    // Adds an entry's property text to a word's properties.
    // Inlined: defined and used in the .cpp only.
    [[gnu::always_inline]] inline void AddEntryProperties(SourceWord& word, const Merged& merged);
    // The entry's set with the word's written form, for a word without
    // properties whose form pass would end there: false when the word did
    // not take it.
    [[gnu::always_inline]] inline bool GiveEntryForm(SourceWord& word, Merged& merged);

    const TranslationDictionaries& dictionaries_;
    const BunsetsuTables& tables_;
    std::uint8_t optionByte_ = 1;
    SourceWordLattice& lattice_;
    bool verbose_;
    std::ostream& out_;
    const DigitGroupTable* digitGroups_ = nullptr;
    SharedPropertySets* properties_ = nullptr;
    bool kataRoman_ = false;
    // A romanisation table whose units are found by their first character:
    // a katakana word asks for the units at each of its characters.
    class UnitTable {
      public:
        void Assign(std::vector<RomanisationUnit> units);
        bool empty() const { return units_.empty(); }
        // The first unit in table order whose katakana (not empty) stands at
        // `at` of the text; null for none.
        const RomanisationUnit* At(std::string_view text, std::size_t at) const;

      private:
        std::vector<RomanisationUnit> units_;
        // The first two bytes and index of each unit, in that order; only
        // when every unit that is not empty has two bytes.
        std::vector<std::pair<std::uint16_t, std::uint32_t>> byFirst_;
        bool indexed_ = false;
    };
    UnitTable units_;
    UnitTable chunks_;
    static constexpr std::size_t kMostRestLines = 6;
    static_assert(sizeof(References) + kSurfaceBytes + kHeldTargetBytes <= kMostRestLines * kLine);
    static_assert(std::is_trivially_copyable_v<Merged>);
    // The slots first, then the rests: reserved whole at the start, on room
    // in 2 MB pages, so that the slots and the rests a run fills take a
    // fault for each 2 MB in place of one for each 4 KB. The rests' room
    // holds kMaxMerges of the largest.
    static constexpr std::size_t kSlotBytes = kMergeSlots * sizeof(Merged);
    static constexpr std::size_t kRestBytes = kMaxMerges * kMostRestLines * kLine;
    AreaMemory mergeRoom_;
    Merged* mergeSlots_ = nullptr;
    std::uint8_t* mergeLines_ = nullptr;
    std::size_t mergeCount_ = 0;
    std::size_t mergeLinesUsed_ = 0;
    bool slotsUsed_ = false;
    std::array<WordNote, kMaxSourceWords> notes_{};
    // Words view these texts: a string moved as the vector grows keeps its
    // buffer, as every one is longer than a short string's.
    std::vector<LongTargetWords> longTargetWords_;
    SharedTexts sharedTexts_;
    // What a merge reads into and writes, kept so that their buffers serve
    // the next one.
    std::vector<DictionaryEntry> mergeReads_;
    TranslationRecord mergeRecord_;
    std::string mergeBuffer_;
    // The text of a word that does not take its merge's target words as they
    // are, kept for its room likewise.
    std::string wordText_;
    std::uint64_t mergesGeneration_ = 0;
};

}  // namespace je
