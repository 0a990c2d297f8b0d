// The alternate-word commands: which word a selection stands on, and another translation of it
// put into the sentence with the word entries the engine rewrote.
#include "framework/dictionary_name_id_mapping.h"
#include "framework/ui/alternate_words.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/document/word_entry_lookup.h"

namespace {

// A source POS from here on stands for a whole sentence (memory or similar example).
constexpr std::int32_t kWholeSentencePOS = 65001;

}  // namespace

bool TranslatorAssistantDoc::CanShowAlternateWords() {
    const SentenceSelection selection = ui_.CurrentSelection();
    if (!InOneSentence(selection) ||
        static_cast<std::size_t>(selection.firstSentence) >= database_.GetSentenceCount())
        return false;
    const SharedWordEntries entries =
        database_.GetSentence(static_cast<std::size_t>(selection.firstSentence))
            .GetSharedWordEntries();
    if (!FindWordEntryNear(entries, selection.startOffset, selection.side == 0)) return false;
    return !(entries.size() == 1 && entries.front().GetSourcePOS() >= kWholeSentencePOS);
}

void TranslatorAssistantDoc::ChooseAlternateWord(int index) {
    const SentenceSelection now = ui_.CurrentSelection();
    const SentenceSelection& listed = alternateWordsSelection_;
    // The alternatives listed belong to the selection they were made for.
    if (!InOneSentence(now) || !InOneSentence(listed) || now.side != listed.side ||
        now.firstSentence != listed.firstSentence || now.startOffset != listed.startOffset ||
        now.endOffset != listed.endOffset)
        return;
    ReplaceWithAlternateWord(index, listed);
}

std::uint32_t TranslatorAssistantDoc::MapToEngineID(std::uint32_t documentID) {
    try {
        return DictionaryNameIDMappingWithPrefsObj(EngineDictionaryList(), dictionaryNames_)
            .MapLocalID(documentID);
    } catch (...) {
        return SharedWordEntry::kNoDictID;
    }
}

void TranslatorAssistantDoc::ReplaceWithAlternateWord(int alternateIndex,
                                                      const SentenceSelection& selection) {
    if (!InOneSentence(selection) ||
        static_cast<std::size_t>(selection.firstSentence) >= database_.GetSentenceCount())
        return;
    const std::size_t index = static_cast<std::size_t>(selection.firstSentence);
    const SentenceInfo& sentence = database_.GetSentence(index);
    SharedWordEntries entries = sentence.GetSharedWordEntries();
    const std::optional<std::size_t> found =
        FindWordEntryNear(entries, selection.startOffset, selection.side == 0);
    if (!found) return;
    const SharedWordEntry& entry = entries[*found];
    if (entry.sourceRanges.empty() || entry.targetRanges.empty()) return;
    const std::u16string source = sentence.GetSourceText();
    const std::u16string translation = sentence.GetTranslationText();
    const WordRange sourceWord = entry.sourceRanges.front();
    const WordRange targetWord = entry.targetRanges.front();
    const auto cut = [](const std::u16string& text, const WordRange& range) {
        if (range.start < 0 || static_cast<std::size_t>(range.start) > text.size())
            return std::u16string();
        return text.substr(static_cast<std::size_t>(range.start),
                           static_cast<std::size_t>(std::max(range.length, 0)));
    };
    AlternateWordEntry word;
    word.sourceText = cut(source, sourceWord);
    word.targetText = cut(translation, targetWord);
    word.sourcePos = entry.GetSourcePOS();
    word.targetPos = entry.GetTargetPOS();
    word.dictWordLen = entry.GetDictWordLen();
    word.dictId =
        static_cast<std::int32_t>(MapToEngineID(static_cast<std::uint32_t>(entry.GetDictID())));

    const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
    const AlternateWordsInfoHelper alternatives =
        AlternateWordRef(engine.get()).GenerateAlternateWordsInSentence(source, word);
    SharedWordEntries rewritten = entries;
    std::u16string newTranslation = translation;
    alternatives.FancyGenerateChosenInflection(source, sourceWord.start,
                                               sourceWord.start + sourceWord.length, &rewritten,
                                               &newTranslation, alternateIndex, true);
    // The chosen entry comes back in the engine's numbering; the others keep the document's.
    const std::optional<std::size_t> chosen =
        rewritten.size() == entries.size() ? std::optional<std::size_t>(*found)
                                           : FindWordEntryAt(rewritten, sourceWord.start, true);
    if (chosen) rewritten[*chosen] = ImportEngineWordEntry(rewritten[*chosen]);
    database_.SetMachineTranslation(index, newTranslation, rewritten);
    idleUpdate_ = true;
    viewsDirty_ = true;
    if (selection.side == 1) {
        const SharedWordEntries stored = database_.GetSentence(index).GetSharedWordEntries();
        if (const auto again = FindWordEntryAt(stored, sourceWord.start, true);
            again && !stored[*again].targetRanges.empty()) {
            const WordRange& target = stored[*again].targetRanges.front();
            ui_.SelectTranslationRange(index, static_cast<std::size_t>(target.start),
                                       static_cast<std::size_t>(target.start + target.length));
        }
    }
    RefreshViewsAndState();
}
