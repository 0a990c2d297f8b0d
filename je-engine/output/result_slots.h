// The result slots of a translation call: the candidate text of each
// translation parsed into the sentence texts, the word records and the
// candidate entries handed to the caller, in the caller's text code, kept
// until the next call; and the other candidates the dictionaries offer for a
// source word.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/output/phrase_groups.h"
#include "je-engine/output/result_records.h"

namespace je {

// The texts of one candidate; the caller reads an array of them as a list of
// text pointers, four to an entry, ended by an entry with a null word.
struct CandidateEntry {
    char* word = nullptr;
    char* target = nullptr;
    char* pos = nullptr;
    char* marks = nullptr;
};

// The fields of a result record that a slot fills; the export copies them
// into the caller's record.
struct ResultFields {
    const char* source = nullptr;
    const char* target = nullptr;
    const SourceWordRecord* sourceWords = nullptr;
    const TargetWordRecord* targetWords = nullptr;
    std::int32_t memoryFlag = 0;  // left as it was unless set
    std::int32_t earlyFlag = 0;   // left as it was unless set
};

// What the sentence loop knows of the translation beside its candidate text.
struct TranslationFacts {
    bool fromMemory = false;  // taken from the translation memory
    bool early = false;       // the early result
    // Phrase groups were asked for (mode 3); the sentence they are computed
    // over, its output words in target-record order.
    const PhraseSentence* phrases = nullptr;
};

// What finding other candidates asks of the dictionaries: whether the output
// part-of-speech code has a display name, and the candidate text built again
// for the headword in other-candidates mode (0, or 1 for a headword that is
// no valid dictionary word, its error recorded).
struct OtherCandidateSource {
    std::function<bool(std::string_view pos)> posKnown;
    std::function<int(std::string_view headword, std::string& candidateText)> rebuild;
};

// An optional '-' and decimal digits from pos: the position after them; no
// digit gives 0 and the same position.
std::size_t signed_number_read(std::size_t pos, std::string_view text, int& out);
// 0 and the separators 0x11 to 0x14 end a field.
bool is_field_end(char c);

class ResultSlots {
  public:
    static constexpr int kSlots = 8;
    static constexpr std::size_t kMaxWords = 250;
    static constexpr std::size_t kSentenceBytes = 4000;

    ResultSlots();

    // Parses the candidate text into the next slot (slot 0 without
    // continueCall) and fills its record; used receives the slots used.
    // 0; -1 for a malformed text, no slot left or a failed conversion;
    // 101 (recorded) when memory runs out.
    int result_slot_fill(bool continueCall, std::string_view candidateText,
                         const TranslationFacts& facts, std::span<ResultFields> records, int& used);
    int SlotsUsed() const { return used_; }

    // The candidates of the first target record with the number, or null;
    // an index outside the slots used means slot 0.
    const CandidateEntry* twcand_of(int slotIndex, int wordNumber) const;
    // 0 (out null when nothing is found), or 1 when the headword is not a
    // valid dictionary word.
    int other_twcand_of(int slotIndex, int sourceNumber, const OtherCandidateSource& source,
                        const CandidateEntry*& out);
    // Replaces the slot's other candidates from a candidate text: 0, or -1
    // without a target part.
    int other_twcand_store(int slotIndex, std::string_view candidateText);
    const CandidateEntry* other_twcand_lookup(int slotIndex, int number) const;

    void result_slots_free();

    // The records of a slot, for the export and for tests.
    std::span<const SourceWordRecord> SourceWords(int slot) const;
    std::span<const TargetWordRecord> TargetWords(int slot) const;

  private:
    struct OtherRecord {
        std::int32_t number = 0;
        std::vector<CandidateEntry> entries;  // ended by a null word
    };
    struct Slot {
        std::deque<std::string> texts;
        std::string source;
        std::string target;
        bool sourceCut = false;
        bool targetCut = false;
        std::vector<SourceWordRecord> sourceWords;
        std::vector<TargetWordRecord> targetWords;
        std::vector<std::pair<std::int16_t, std::int16_t>> candidateIndex;
        std::vector<CandidateEntry> candidates;
        std::deque<std::string> otherTexts;
        std::vector<OtherRecord> others;
    };
    // A field's text from pos, converted and kept; null when the conversion
    // fails.
    char* field_text_take(std::deque<std::string>& store, std::string_view text,
                          std::size_t& pos) const;
    int target_lines_parse(Slot& slot, std::string_view text);
    int source_lines_parse(Slot& slot, std::string_view text);
    // Candidate groups after a first candidate; false when a conversion failed.
    bool candidate_groups_parse(std::deque<std::string>& store, std::string_view text,
                                std::size_t& pos, std::vector<CandidateEntry>& entries) const;
    void result_numbers_compact(Slot& slot);
    void sentence_append(std::string& sentence, bool& cut, const char* word) const;
    Slot& SlotAt(int index);
    const Slot& SlotAt(int index) const;

    std::array<Slot, kSlots> slots_;
    int used_ = 0;
    PhraseGroups phraseGroups_;
};

}  // namespace je
