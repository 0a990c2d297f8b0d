// The text of one bilingual document: source and translation in two text stores, cut into
// sentence pairs by the separator U+0000, with one record per pair. Sentence i of the source
// always pairs with sentence i of the translation; every sentence but the last ends with one
// separator on each side, and the sentence markers tile both stores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/document-model/native_newlines.h"
#include "framework/document-model/shared_word_entry.h"
#include "platform/ui/led/text_store.h"
#include "platform/ui/led/undo.h"
#include "translation-editor/sentences/engine_sentence_end.h"
#include "translation-editor/sentences/sentence_info.h"

class FailureAlerts;

class SentenceDatabaseWatcher {
  public:
    virtual ~SentenceDatabaseWatcher() = default;
    virtual void AboutToRemoveSentenceEnd(std::size_t /*index*/) {}
    virtual void SentenceEndRemoved(std::size_t /*index*/) {}
    virtual void AboutToInsertSentence(std::size_t /*index*/) {}
    virtual void SentenceInserted(std::size_t /*index*/) {}
    virtual void AboutToChangeSentence(std::size_t /*index*/) {}
    virtual void SentenceChanged(std::size_t /*index*/) {}
};

// What the edit rules ask the user and the engine. Questions are modal; while one is open the
// database refuses other changes (SentenceDatabaseBusy).
class SentenceEditQuestions {
  public:
    enum Question {
        kChangePreciousSource = 116,
        kOverwritePreciousFuzzy = 117,
        kOverwritePreciousAlternate = 118,
    };
    virtual ~SentenceEditQuestions() = default;
    // Yes without asking when the preference switches the question off.
    virtual bool AskBeforeWithPostEdited(Question question, std::string_view preference) = 0;
    // Keys typed while a question is open are held; replaying must queue them for after the
    // running change, never type them at once.
    virtual void HoldTypingInEditors() {}
    virtual void ReplayHeldTyping() {}
    virtual void DropHeldTyping() {}
};

// The selection record of the views as the database reads it.
struct SentenceSelection {
    int side = 3;  // 0 source, 1 translation, 3 none
    int firstSentence = 0;
    int startOffset = -1;  // -1: whole sentences
    int endOffset = -1;
    int sentenceCount = 1;
};

class SentenceDatabase {
  public:
    class HelperMarkerOwner : public Led::MarkerOwner {
      public:
        HelperMarkerOwner(SentenceDatabase& database, Led::ChunkedArrayTextStore& store,
                          bool sourceSide)
            : database_(database), store_(store), sourceSide_(sourceSide) {}
        void DidUpdateText(const Led::UpdateInfo& update) noexcept override;
        Led::ChunkedArrayTextStore* PeekAtTextStore() const override { return &store_; }
        bool IsSourceSide() const { return sourceSide_; }
        SentenceDatabase& Database() const { return database_; }

      private:
        SentenceDatabase& database_;
        Led::ChunkedArrayTextStore& store_;
        bool sourceSide_;
    };

    // questions and alerts may be null: no question is asked (the answer is yes), no alert
    // shown.
    explicit SentenceDatabase(SentenceEditQuestions* questions = nullptr,
                              FailureAlerts* alerts = nullptr);
    SentenceDatabase(const SentenceDatabase&) = delete;
    SentenceDatabase& operator=(const SentenceDatabase&) = delete;
    ~SentenceDatabase();

    // Edited by the owner; notified in this order, over a copy taken when a notification starts.
    std::vector<SentenceDatabaseWatcher*>& Watchers() { return watchers_; }
    void SetQuestions(SentenceEditQuestions* questions) { questions_ = questions; }
    // The engine asked whether text typed after a precious sentence continues it; null for
    // none (the text then counts as continuing).
    void SetTranslationEngine(IUnknown* engine);

    std::size_t GetSentenceCount() const { return sentences_.size(); }
    SentenceInfo& GetSentence(std::size_t index) { return *sentences_.at(index); }
    const SentenceInfo& GetSentence(std::size_t index) const { return *sentences_.at(index); }
    Led::ChunkedArrayTextStore& SourceStore() { return sourceStore_; }
    Led::ChunkedArrayTextStore& TranslationStore() { return translationStore_; }
    const Led::ChunkedArrayTextStore& SourceStore() const { return sourceStore_; }
    const Led::ChunkedArrayTextStore& TranslationStore() const { return translationStore_; }
    Led::MultiLevelUndoCommandHandler& SourceUndo() { return sourceUndo_; }
    Led::MultiLevelUndoCommandHandler& TranslationUndo() { return translationUndo_; }
    HelperMarkerOwner& SourceOwner() { return sourceOwner_; }
    HelperMarkerOwner& TranslationOwner() { return translationOwner_; }

    bool notificationsEnabled = true;
    int movedInsertionSentence = -1;
    bool programmaticUpdate = false;
    // True while a question about an edit is open.
    bool IsAsking() const { return asking_; }

    // Lookups. Offsets up to the text length are inside; larger ones give the last sentence.
    std::size_t FindSentenceBySourceOffset(std::size_t offset) const;
    std::size_t FindSentenceByTranslationOffset(std::size_t offset) const;
    // 0 when no sentence owns the marker.
    std::size_t IndexOfSourceMarker(const Led::Marker* marker) const;
    std::size_t IndexOfTranslationMarker(const Led::Marker* marker) const;
    std::size_t FindFirstUnlockedFlaggedSentence() const;
    std::size_t FindNextNeedingTranslation(std::size_t from) const;
    std::size_t CountNeedingUndefWordScan() const;
    std::size_t FindNextNeedingUndefWordScan(std::size_t after) const;
    void MarkNeedsUndefWordScan(std::size_t index);
    std::size_t GetSelectionSourceStart(const SentenceSelection& selection) const;
    std::size_t GetSelectionSourceEnd(const SentenceSelection& selection) const;

    // Structure. Indexes must be below the count unless stated.
    std::size_t InsertSentenceEnd(std::size_t sourceOffset, std::size_t translationOffset);
    std::size_t InsertSentenceEndAtSource(std::size_t sourceOffset);
    std::size_t InsertEmptySentenceBefore(std::size_t index);
    // Does nothing on a database of one sentence.
    void RemoveSentenceEnd(std::size_t index);
    void JoinWithNextKeepingState(std::size_t index);
    // Ends are relative to the source start of their sentence; one that is not above 0 or lies
    // past the text is refused (logged, false) and the others are still applied.
    bool ApplySentenceEnd(std::size_t index, std::int64_t endOffset);
    void ApplySentenceEnds(std::size_t firstIndex, const std::vector<std::int64_t>& ends);
    SentenceInfo& AppendSentence(const SentenceTransferRecord& record);
    bool RepairSeparators(std::size_t index);
    void ExtendDirtyRange(std::size_t index);
    bool RepairDirtySentences();
    void ClearUndoHistory();

    // Edit rules: the sentence markers' hooks and the translation setters.
    void BeforeSentenceTextChange(std::size_t index, bool isSource, const Led::UpdateInfo* change);
    void AfterSentenceTextChange(std::size_t index, bool isSource);
    void AfterSentenceTextChangeAtEnd(std::size_t index, bool isSource) {
        AfterSentenceTextChange(index, isSource);
    }
    bool InsertionContinuesSentence(std::size_t index, std::u16string_view insertedText);
    void ReplaceTranslation(std::size_t index, std::u16string_view text,
                            const SharedWordEntries& entries);
    void SetMachineTranslation(std::size_t index, std::u16string_view text,
                               const SharedWordEntries& entries);
    void SetFuzzyEditorTranslation(std::size_t index, std::u16string_view text,
                                   const SharedWordEntries& entries);
    void SetAlternateTranslation(std::size_t index, std::u16string_view text,
                                 const SharedWordEntries& entries);
    void SetSentencePOSSettings(std::size_t index, const std::vector<POSSettingEntry>& settings);

    // For the sentence markers: the hook bodies, under the failure table.
    void SentenceMarkerAboutToUpdate(const SentenceInfo::SentenceMarker& marker,
                                     const Led::UpdateInfo& update);
    void SentenceMarkerDidUpdate(const SentenceInfo::SentenceMarker& marker,
                                 const Led::UpdateInfo& update) noexcept;

    // Attachment markers waiting to be removed after the running update.
    void QueueRemoval(bool sourceSide, std::unique_ptr<Led::Marker> marker);
    void FlushPendingRemovals(bool sourceSide);

  private:
    class NotificationsOff;
    class ProgrammaticUpdate;

    void AddFirstSentence();
    void SplitSentence(std::size_t sourceOffset, std::size_t translationOffset, std::size_t index);
    void JoinWithNext(std::size_t index);
    bool RepairSide(std::size_t index, bool sourceSide);
    std::size_t FindByOffset(std::size_t offset, bool sourceSide) const;
    std::size_t IndexOfMarker(const Led::Marker* marker, bool sourceSide) const;
    void CheckNotAsking() const;
    bool Ask(SentenceEditQuestions::Question question, std::string_view preference);
    void SetArrivingTranslation(std::size_t index, std::u16string_view text,
                                const SharedWordEntries& entries,
                                SentenceEditQuestions::Question question,
                                std::string_view preference);
    template <class Notify>
    void NotifyWatchers(Notify notify);

    std::vector<SentenceDatabaseWatcher*> watchers_;
    int dirtyFirst_ = -1;
    int dirtyLast_ = -1;
    Led::MultiLevelUndoCommandHandler sourceUndo_{3, 100};
    Led::ChunkedArrayTextStore sourceStore_;
    HelperMarkerOwner sourceOwner_{*this, sourceStore_, true};
    Led::MultiLevelUndoCommandHandler translationUndo_{3, 100};
    Led::ChunkedArrayTextStore translationStore_;
    HelperMarkerOwner translationOwner_{*this, translationStore_, false};
    std::vector<std::unique_ptr<SentenceInfo>> sentences_;
    std::vector<std::unique_ptr<Led::Marker>> pendingSourceRemovals_;
    std::vector<std::unique_ptr<Led::Marker>> pendingTranslationRemovals_;
    SentenceEditQuestions* questions_;
    FailureAlerts* alerts_;
    std::unique_ptr<EngineSentenceEnd> engine_;
    bool asking_ = false;
};

// Empty when the database keeps its invariants, else what is wrong: equal counts, count - 1
// separators a side each ending its sentence, markers tiling both stores.
std::string CheckSentenceDatabaseInvariants(const SentenceDatabase& database);
