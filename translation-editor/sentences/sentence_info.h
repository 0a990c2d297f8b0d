// The record of one sentence pair: its state bits, its two sentence markers and what is
// attached to its text (POS settings, word entries, undefined words) as markers that move with
// edits. Offsets handed out and taken in are relative to the sentence start of their side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/document-model/native_newlines.h"
#include "framework/document-model/shared_word_entry.h"
#include "platform/ui/led/text_store.h"

class SentenceDatabase;

// The unit in which readers and importers hand sentences to the database.
struct SentenceTransferRecord {
    std::u16string sourceText;
    std::u16string translationText;
    SharedWordEntries sharedWordEntries;
    std::vector<POSSettingEntry> posSettings;
};

// Markers refer back to their record and the record refers to its database, so a record stays at
// one address, is not copied, and must not outlive the database.
class SentenceInfo {
  public:
    // Each flag is one bit of a single byte, and all eight are taken. A record that needs scanning
    // and is locked has state 0x05.
    enum StateBit : std::uint8_t {
        NeedsScanning = 0x01,
        MachineTranslated = 0x02,
        Locked = 0x04,
        TranslateAsSrc = 0x08,
        PostEdited = 0x10,
        BookMarked = 0x20,
        NeedsMachineTranslation = 0x40,
        SrcChangedSinceTrg = 0x80,
    };
    // Kept in a byte of its own, because StateBit is full. The values overlap with StateBit, so
    // the enum type decides which byte is meant.
    enum State2Bit : std::uint8_t { ManualEndOfSentence = 0x01, NeedsUndefWordScan = 0x02 };

    // Spans the sentence's text on one side together with its separator. It takes no decision
    // itself but passes both phases of an update to the database, which can reach the record
    // through Info.
    class SentenceMarker : public Led::Marker {
      public:
        explicit SentenceMarker(SentenceInfo& info) : info_(info) {}
        void AboutToUpdateText(const Led::UpdateInfo& update) override;
        void DidUpdateText(const Led::UpdateInfo& update) noexcept override;
        SentenceInfo& Info() const { return info_; }

      private:
        SentenceInfo& info_;
    };
    // Covers the source text that a POS setting applies to and is dropped when an edit leaves it
    // empty.
    class POSSettingInfoMarker : public Led::Marker {
      public:
        POSSettingInfoMarker(SentenceInfo& info, std::u16string name)
            : info_(info), posName(std::move(name)) {}
        void DidUpdateText(const Led::UpdateInfo& update) noexcept override;

      private:
        SentenceInfo& info_;

      public:
        // Kept with the marker, so the name and its position are dropped together; GetPOSSettings
        // returns both.
        std::u16string posName;
    };
    // Marks one undefined word in the source; editing within the word keeps the marker until no
    // text is left under it.
    class UndefWordInfoMarker : public Led::Marker {
      public:
        explicit UndefWordInfoMarker(SentenceInfo& info) : info_(info) {}
        void DidUpdateText(const Led::UpdateInfo& update) noexcept override;

      private:
        SentenceInfo& info_;
    };
    // Marks one word of a word entry, on either side despite its name: SetSharedWordEntries puts
    // it in the source and the translation store alike.
    class DictSourceInfoMarker : public Led::Marker {
      public:
        explicit DictSourceInfoMarker(SentenceInfo& info) : info_(info) {}
        void DidUpdateText(const Led::UpdateInfo& update) noexcept override;

      private:
        SentenceInfo& info_;
    };

    explicit SentenceInfo(SentenceDatabase& database);
    SentenceInfo(const SentenceInfo&) = delete;
    SentenceInfo& operator=(const SentenceInfo&) = delete;
    ~SentenceInfo();

    // A new record starts out as needing a scan, with the other flags clear.
    std::uint8_t state = NeedsScanning;
    std::uint8_t state2 = 0;

    // The argument's enum type selects the byte: Has(NeedsScanning) tests state and
    // Has(ManualEndOfSentence) tests state2, though both values are 0x01.
    bool Has(StateBit bit) const { return (state & bit) != 0; }
    bool Has(State2Bit bit) const { return (state2 & bit) != 0; }
    // Changes one bit and leaves the others: clearing Locked in 0x05 gives 0x01.
    void Set(StateBit bit, bool on) { state = on ? (state | bit) : (state & ~bit); }
    void Set(State2Bit bit, bool on) { state2 = on ? (state2 | bit) : (state2 & ~bit); }
    void SetStateBit0(bool on) { Set(NeedsScanning, on); }
    void SetMachineTranslated(bool on) { Set(MachineTranslated, on); }
    void SetLocked(bool on) { Set(Locked, on); }
    void SetUseSourceAsTranslation(bool on) { Set(TranslateAsSrc, on); }
    void SetPostEdited(bool on) { Set(PostEdited, on); }
    void SetBookmarked(bool on) { Set(BookMarked, on); }
    // Bit 6 is 0x40, that is NeedsMachineTranslation.
    void SetStateBit6(bool on) { Set(NeedsMachineTranslation, on); }
    void SetSrcChangedSinceTrg(bool on) { Set(SrcChangedSinceTrg, on); }
    void SetManualEndOfSentence(bool on) { Set(ManualEndOfSentence, on); }
    // Bit 1 of state2, not of state. SetUndefinedWords clears it by itself.
    void SetExtraStateBit1(bool on) { Set(NeedsUndefWordScan, on); }
    void CopyStateFrom(const SentenceInfo& other);

    SentenceMarker& SourceMarker() { return sourceMarker_; }
    SentenceMarker& TranslationMarker() { return translationMarker_; }
    const SentenceMarker& SourceMarker() const { return sourceMarker_; }
    const SentenceMarker& TranslationMarker() const { return translationMarker_; }

    std::size_t GetSourceStart() const { return sourceMarker_.GetStart(); }
    std::size_t GetTranslationStart() const { return translationMarker_.GetStart(); }
    // The end of the text: before the separator, at most the store length.
    std::size_t GetSourceEnd() const;
    std::size_t GetTranslationEnd() const;
    std::u16string GetSourceText() const;
    std::u16string GetTranslationText() const;
    // The start is relative to the sentence, not to the store, and the result ends before the
    // first separator.
    std::u16string GetSourceTextRange(std::size_t start, std::size_t length) const;
    std::u16string GetTranslationTextRange(std::size_t start, std::size_t length) const;
    // Separators in text are dropped; the same text changes nothing.
    void SetSourceText(std::u16string_view text);
    void SetTranslation(std::u16string_view text, const SharedWordEntries& entries);
    // Looks at length alone: a sentence holding one space is not empty, though IsBlank accepts it.
    bool IsSourceEmpty() const { return GetSourceEnd() == GetSourceStart(); }
    bool IsTranslationEmpty() const { return GetTranslationEnd() == GetTranslationStart(); }
    bool IsEmpty() const { return IsSourceEmpty() && IsTranslationEmpty(); }
    bool IsBlank() const;
    std::size_t CountLeadingSourceWhitespace() const;
    std::size_t CountLeadingTranslationWhitespace() const;
    std::u16string GetSourceTextWithoutLeadingWhitespace() const;
    std::u16string GetTranslationTextWithoutLeadingWhitespace() const;

    // Ranges that leave the sentence's text are dropped (one log line a call).
    SharedWordEntries GetSharedWordEntries() const;
    // Set the text first, since ranges are measured against the text present at the time of the
    // call.
    void SetSharedWordEntries(const SharedWordEntries& entries);
    std::vector<POSSettingEntry> GetPOSSettings() const;
    void SetPOSSettings(const std::vector<POSSettingEntry>& settings);
    std::vector<WordRange> GetUndefinedWords() const;
    void SetUndefinedWords(const std::vector<WordRange>& words);

    // These three are called by the annotation markers after an update. A marker that the record
    // does not hold is ignored.
    void RemovePOSSettingMarker(Led::Marker* marker);
    void RemoveUndefWordMarker(Led::Marker* marker);
    void DropSharedWordEntryOfMarker(Led::Marker* marker);

    SentenceDatabase& Database() const { return database_; }

  private:
    // Ties words of both sides into one unit that is stored and dropped as a whole; either list
    // may be empty.
    struct WordEntry {
        std::vector<std::unique_ptr<DictSourceInfoMarker>> sourceWords;
        std::vector<std::unique_ptr<DictSourceInfoMarker>> targetWords;
        SharedWordEntry attributes;  // ranges unused: the markers hold them
    };
    // Defined in the .cpp file, so it can be used only there. The given vector is empty
    // afterwards.
    template <class M>
    void QueueAll(std::vector<std::unique_ptr<M>>& markers, bool sourceSide);
    // Whether [start, start + length) lies within the side's text.
    bool FitsText(std::int64_t start, std::int64_t length, bool sourceSide) const;

    // Must be declared before the markers only in so far as the constructor's initializer list
    // follows the same order.
    SentenceDatabase& database_;
    SentenceMarker sourceMarker_;
    SentenceMarker translationMarker_;
    // The record owns these markers while the stores work with their addresses, so they are given
    // up through the database's queue.
    std::vector<std::unique_ptr<POSSettingInfoMarker>> posSettings_;
    std::vector<WordEntry> wordEntries_;
    std::vector<std::unique_ptr<UndefWordInfoMarker>> undefinedWords_;
};
