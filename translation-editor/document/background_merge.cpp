// The end of a translation's road in the document: the finished worker's text and word entries
// stored in its sentence, automatic bookmarks, the next sentence of the run; and the operations
// that stop, reset and describe the document's background work.
#include "framework/dictionary_name_id_mapping.h"
#include "framework/translation_preferences_ref.h"
#include "framework/translator_assistant_prefs.h"
#include "translation-editor/document/background_context_builder.h"
#include "translation-editor/document/background_scanner.h"
#include "translation-editor/document/background_translator.h"
#include "translation-editor/document/background_undefined_words_scanner.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

// Source POS above this marks a translation-memory match that was not exact.
constexpr std::int32_t kExactMemoryMatch = 65001;
// Target POS above this carries the pre-edit (bit 0) and post-edit (bit 1) marks.
constexpr std::int32_t kEditMarks = 65000;

class BackgroundTranslationFailed : public std::runtime_error {
  public:
    BackgroundTranslationFailed() : std::runtime_error("background translation failed") {}
};

bool RangeOutside(const WordRange& range, std::size_t length) {
    return range.start < 0 || range.length < 0 || static_cast<std::size_t>(range.start) > length ||
           static_cast<std::size_t>(range.start) + static_cast<std::size_t>(range.length) > length;
}

// Ranges that start at the end of the text are kept here; the conversion refuses them.
void DropWordEntriesOutOfRange(std::size_t sourceLength, std::size_t translationLength,
                               SharedWordEntries& entries) {
    std::erase_if(entries, [&](const SharedWordEntry& entry) {
        for (const WordRange& range : entry.sourceRanges)
            if (RangeOutside(range, sourceLength)) return true;
        for (const WordRange& range : entry.targetRanges)
            if (RangeOutside(range, translationLength)) return true;
        return false;
    });
}

bool BadForConversion(const WordRange& range, std::uint32_t length) {
    return range.start < 0 || range.length < 0 ||
           static_cast<std::uint32_t>(range.start) >= length ||
           static_cast<std::uint64_t>(range.start) + static_cast<std::uint64_t>(range.length) >
               length;
}

bool PreferenceOn(const char* name) {
    bool value = true;
    TranslatorAssistantPrefFile().ReadBool(name, value);
    return value;
}

}  // namespace

int TranslatorAssistantDoc::TranslatingSentence() const {
    return backgroundTranslator_ ? backgroundTranslator_->SentenceIndex : -1;
}

std::vector<std::u16string> TranslatorAssistantDoc::EngineDictionaryList() {
    try {
        return TranslationPreferencesRef(GetPreferences().get()).GetDictionaryList();
    } catch (...) {
        return {};
    }
}

SharedWordEntries TranslatorAssistantDoc::ImportEngineWordEntries(const SharedWordEntries& entries,
                                                                  std::uint32_t sourceLength,
                                                                  std::uint32_t translationLength) {
    DictionaryNameIDMappingWithPrefsObj mapping(EngineDictionaryList(), dictionaryNames_);
    const auto badSource = [this] {
        ui_.AddErrorLine(u"Ignoring Bad Dictionary Source record.",
                         u"無効な辞書ソースデータを無視しました。");
    };
    SharedWordEntries result;
    for (const SharedWordEntry& entry : entries) {
        bool bad = false;
        for (const WordRange& range : entry.sourceRanges)
            if (BadForConversion(range, sourceLength)) {
                badSource();
                bad = true;
                break;
            }
        bool badTarget = false;
        for (const WordRange& range : entry.targetRanges)
            if (BadForConversion(range, translationLength)) {
                badSource();
                badTarget = true;
                break;
            }
        if (bad || badTarget) continue;
        try {
            result.push_back(mapping.MapEntry(entry));
        } catch (...) {
            ui_.AddErrorLine(u"Ignoring Bad Dictionary ID in Dictionary Source record.",
                             u"不正な辞書ＩＤを無視しました。");
            SharedWordEntry copy = entry;
            copy.SetDictID(SharedWordEntry::kNoDictID);
            result.push_back(std::move(copy));
        }
    }
    return result;
}

SharedWordEntry TranslatorAssistantDoc::ImportEngineWordEntry(const SharedWordEntry& entry) {
    try {
        DictionaryNameIDMappingWithPrefsObj mapping(EngineDictionaryList(), dictionaryNames_);
        return mapping.MapEntry(entry);
    } catch (...) {
        ui_.AddErrorLine(u"Ignoring Bad Dictionary ID in DictSourceInfo record.",
                         u"不正な辞書ＩＤを無視しました。");
        SharedWordEntry copy = entry;
        copy.SetDictID(SharedWordEntry::kNoDictID);
        return copy;
    }
}

void TranslatorAssistantDoc::MergeBackgroundTranslation() {
    try {
        if (!backgroundTranslator_) {
            ContinueTranslateRun();
            return;
        }
        const int state = backgroundTranslator_->GetState();
        if (state == BackgroundTranslator::NoWorker || state == BackgroundTranslator::Running)
            return;
        if (state == BackgroundTranslator::Failed) throw BackgroundTranslationFailed();
        // Taken out first: storing the result notifies the document of its own change.
        const std::unique_ptr<BackgroundTranslator> translator = std::move(backgroundTranslator_);
        MergeFinishedTranslation(*translator);
        idleUpdate_ = true;
        viewsDirty_ = true;
        ui_.KickIdle();
    } catch (...) {
        ResetAfterBackgroundFailure();
        backgroundTranslator_.reset();
        engineError_ = true;
        throw;
    }
}

void TranslatorAssistantDoc::MergeFinishedTranslation(BackgroundTranslator& translator) {
    if (translator.SentenceIndex < 0 ||
        static_cast<std::size_t>(translator.SentenceIndex) >= database_.GetSentenceCount())
        return;
    const std::size_t index = static_cast<std::size_t>(translator.SentenceIndex);
    SentenceInfo& sentence = database_.GetSentence(index);
    SharedWordEntries entries = translator.GetSharedWordEntries();
    const std::u16string translation = translator.GetTranslation();
    DropWordEntriesOutOfRange(sentence.GetSourceText().size(), translation.size(), entries);
    const SharedWordEntries converted =
        ImportEngineWordEntries(entries, static_cast<std::uint32_t>(translator.GetSource().size()),
                                static_cast<std::uint32_t>(translation.size()));
    {
        struct Storing {
            bool& flag;
            ~Storing() { flag = false; }
        } storing{storingResult_ = true};
        database_.SetMachineTranslation(index, translation, converted);
    }
    if (translator.IsPartial() && !sentence.Has(SentenceInfo::Locked)) {
        // The engine saw only part of the sentence: it stays marked, and the run moves past it
        // so that it does not ask for the same part again.
        sentence.SetStateBit6(true);
        if (translateRun_.first <= index)
            translateRun_.first = static_cast<std::uint32_t>(index + 1);
        ui_.AddErrorLine(
            u"The translation engine translated only part of a sentence; the "
            u"sentence still needs machine translation.",
            u"翻訳エンジンは文の一部だけを翻訳しました。この文はまだ機械翻訳が必要です。");
    }
    const SharedWordEntries stored = sentence.GetSharedWordEntries();
    if (stored.size() != 1) return;
    const SharedWordEntry& only = stored.front();
    const std::int32_t targetPOS = only.GetTargetPOS();
    const bool bookmark = (only.GetSourcePOS() > kExactMemoryMatch &&
                           PreferenceOn("AutomaticlyBookmarkFuzzyTranslations")) ||
                          (targetPOS > kEditMarks && (targetPOS & 1) &&
                           PreferenceOn("AutomaticlyBookmarkPreEditTranslations")) ||
                          (targetPOS > kEditMarks && (targetPOS & 2) &&
                           PreferenceOn("AutomaticlyBookmarkPostEditTranslations"));
    if (bookmark) {
        sentence.SetBookmarked(true);
        ui_.InvalidateActiveView();
    }
}

void TranslatorAssistantDoc::ContinueTranslateRun() {
    if (!translateRun_.running) return;
    const std::size_t i = database_.FindNextNeedingTranslation(translateRun_.first);
    if (i > translateRun_.last || i >= database_.GetSentenceCount()) {
        translateRun_.running = false;
        ui_.KickIdle();
        return;
    }
    TranslateSentence(i);
}

bool TranslatorAssistantDoc::StopBackgroundWork() {
    bool any = false;
    if (sentenceEndScanner_) {
        sentenceEndScanner_.reset();
        any = true;
    }
    if (contextBuilder_) {
        StopContextBuilder();
        any = true;
    }
    if (backgroundTranslator_) {
        backgroundTranslator_.reset();
        any = true;
    }
    if (undefinedWordScanner_) {
        undefinedWordScanner_.reset();
        any = true;
    }
    if (any) ui_.KickIdle();
    return any;
}

void TranslatorAssistantDoc::StopUndefinedWordScanner() {
    undefinedWordScanner_.reset();
    ui_.KickIdle();
}

void TranslatorAssistantDoc::StopSentenceEndScanner() {
    sentenceEndScanner_.reset();
    scannerStale_ = false;
    ui_.KickIdle();
}

void TranslatorAssistantDoc::ResetAfterBackgroundFailure() {
    try {
        StopBackgroundWork();
    } catch (...) {
        // Reset all the same.
    }
    translationContext_.reset();
    contextPreparedFor_ = -1;
    engineError_ = false;
    translateRun_.running = false;
}

bool TranslatorAssistantDoc::CheckEngineNotInError() const {
    if (engineError_) throw EngineInErrorStateException();
    return false;
}

std::u16string TranslatorAssistantDoc::GetTranslationStatusText() {
    const bool english = ui_.UILanguage() == 0;
    const auto pick = [english](const char16_t* en, const char16_t* ja) {
        return std::u16string(english ? en : ja);
    };
    if (!HasEngineObject()) return pick(u"Not Started", u"未翻訳");
    if (engineError_) return pick(u"Error", u"エラー");
    if (sentenceEndScanner_) return pick(u"Scanning", u"スキャン中");
    if (undefinedWordScanner_) return pick(u"Scanning", u"未知語検索中");
    if (backgroundTranslator_ || translateRun_.running) return pick(u"Translating", u"翻訳中");
    return pick(u"Idle", u"待機中");
}

// ---- what the document hears of its sentences' changes

void TranslatorAssistantDoc::AboutToChangeSentence(std::size_t index) {
    if (storingResult_) return;
    if (sentenceEndScanner_) scannerStale_ = true;
    if (undefinedWordScanner_) StopUndefinedWordScanner();
    if (contextBuilder_ && contextBuilder_->SentenceIndex > static_cast<int>(index))
        StopContextBuilder();
    if (contextPreparedFor_ > static_cast<std::int64_t>(index)) contextPreparedFor_ = -1;
    if (backgroundTranslator_ && backgroundTranslator_->SentenceIndex == static_cast<int>(index))
        StopBackgroundWork();
}

void TranslatorAssistantDoc::SentenceChanged(std::size_t) {
    modified_ = true;
    viewsDirty_ = true;
    idleUpdate_ = true;
}

void TranslatorAssistantDoc::NoteStructureChanged(std::size_t first, std::size_t last, int shift) {
    if (storingResult_) return;
    if (sentenceEndScanner_) scannerStale_ = true;
    // Its results are by sentence index: the marks stay, and the next pass starts it again.
    if (undefinedWordScanner_) StopUndefinedWordScanner();
    if (contextBuilder_ && contextBuilder_->SentenceIndex >= static_cast<int>(first))
        StopContextBuilder();
    if (contextPreparedFor_ >= static_cast<std::int64_t>(first)) contextPreparedFor_ = -1;
    if (!backgroundTranslator_) return;
    int& translating = backgroundTranslator_->SentenceIndex;
    if (shift == 0) {
        // Before the change: the sentences it cuts lose their worker.
        if (translating >= static_cast<int>(first) && translating <= static_cast<int>(last)) {
            backgroundTranslator_.reset();
            ui_.KickIdle();
        }
    } else if (translating > static_cast<int>(last)) {
        translating += shift;
    }
}

void TranslatorAssistantDoc::AboutToInsertSentence(std::size_t index) {
    // Sentence index - 1 is cut in two.
    if (index > 0) NoteStructureChanged(index - 1, index - 1, 0);
}

void TranslatorAssistantDoc::SentenceInserted(std::size_t index) {
    if (index > 0) NoteStructureChanged(index - 1, index - 1, +1);
}

void TranslatorAssistantDoc::AboutToRemoveSentenceEnd(std::size_t index) {
    // The last sentence joins the one before it; any other joins the next.
    joiningFirst_ = index + 1 < database_.GetSentenceCount() ? index : index - 1;
    NoteStructureChanged(joiningFirst_, joiningFirst_ + 1, 0);
}

void TranslatorAssistantDoc::SentenceEndRemoved(std::size_t) {
    NoteStructureChanged(joiningFirst_, joiningFirst_ + 1, -1);
}
