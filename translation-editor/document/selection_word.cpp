// The word at the selection (from the sentence's word entries, or the selected text itself) and
// the new user-dictionary entry made from it for the dictionary browser.
#include <atomic>

#include "framework/ansi_text.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/document/high_level_pos_name.h"
#include "translation-editor/document/require_interface.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/document/word_entry_lookup.h"

namespace {

std::atomic<bool> appletStarting{false};

std::u16string RangeText(const std::u16string& text, const WordRange& range) {
    if (range.start < 0 || static_cast<std::size_t>(range.start) > text.size()) return {};
    return text.substr(static_cast<std::size_t>(range.start),
                       static_cast<std::size_t>(std::max(range.length, 0)));
}

// The selected characters of the selection's side; empty for a caret or a range outside it.
std::u16string SelectedCharacters(const std::u16string& text, const SentenceSelection& s) {
    if (s.startOffset < 0 || s.endOffset <= s.startOffset ||
        static_cast<std::size_t>(s.startOffset) >= text.size())
        return {};
    return text.substr(static_cast<std::size_t>(s.startOffset),
                       static_cast<std::size_t>(s.endOffset - s.startOffset));
}

}  // namespace

AppletStartScope::AppletStartScope() { appletStarting = true; }
AppletStartScope::~AppletStartScope() { appletStarting = false; }
bool AppletStartScope::Starting() { return appletStarting; }

const SentenceInfo* TranslatorAssistantDoc::GetSelectedSentence(
    const SentenceSelection& selection) const {
    if (!InOneSentence(selection) ||
        static_cast<std::size_t>(selection.firstSentence) >= database_.GetSentenceCount())
        return nullptr;
    return &database_.GetSentence(static_cast<std::size_t>(selection.firstSentence));
}

int TranslatorAssistantDoc::ClassifySelectionWord(std::u16string* selectedText) {
    const SentenceSelection selection = ui_.CurrentSelection();
    const SentenceInfo* sentence = GetSelectedSentence(selection);
    if (!sentence) return kNotAWordSelection;
    const bool sourceSide = selection.side == 0;
    std::u16string text = SelectedCharacters(
        sourceSide ? sentence->GetSourceText() : sentence->GetTranslationText(), selection);
    if (selectedText) *selectedText = text;
    if (FindWordEntryNear(sentence->GetSharedWordEntries(), selection.startOffset, sourceSide))
        return kWordWithEntry;
    if (text.empty()) text = ui_.SelectedText(selection.side);
    if (selectedText) *selectedText = text;
    return text.empty() ? kNoWord : kWordWithoutEntry;
}

void TranslatorAssistantDoc::FillFromEntry(const SentenceInfo& sentence,
                                           const SharedWordEntry& entry,
                                           std::u16string* translationOut,
                                           std::u16string* dictionaryOut, std::u16string* posOut) {
    if (translationOut && entry.targetRanges.size() == 1)
        *translationOut = RangeText(sentence.GetTranslationText(), entry.targetRanges.front());
    if (posOut) {
        ComPtr<ITranslationEngine3> engine;
        try {
            engine = GetTranslationEngine();
        } catch (...) {
            // No engine, no name.
        }
        *posOut = GetHighLevelPOSName(engine.get(), static_cast<UINT>(entry.GetSourcePOS()));
    }
    if (dictionaryOut) {
        dictionaryOut->clear();
        if (const std::optional<std::string> name =
                dictionaryNames_.LookupName(static_cast<std::uint32_t>(entry.GetDictID())))
            AnsiStringToWString(*dictionaryOut, *name);
    }
}

int TranslatorAssistantDoc::GetSelectedSourceWord(std::u16string* sourceOut,
                                                  std::u16string* translationOut,
                                                  std::u16string* dictionaryOut,
                                                  std::u16string* posOut) {
    std::u16string selected;
    const int result = ClassifySelectionWord(&selected);
    if (!sourceOut) return result;
    if (result == kWordWithoutEntry) {
        *sourceOut = selected;
        return result;
    }
    if (result != kWordWithEntry) return result;
    const SentenceSelection selection = ui_.CurrentSelection();
    const SentenceInfo& sentence = *GetSelectedSentence(selection);
    const SharedWordEntries entries = sentence.GetSharedWordEntries();
    const SharedWordEntry& entry =
        entries[*FindWordEntryNear(entries, selection.startOffset, selection.side == 0)];
    if (entry.sourceRanges.size() == 1) {
        const WordRange& range = entry.sourceRanges.front();
        // Part of a longer word: what is selected is the word, without a translation.
        if (!selected.empty() && selected.size() != static_cast<std::size_t>(range.length)) {
            *sourceOut = selected;
            translationOut = nullptr;
        } else {
            *sourceOut = RangeText(sentence.GetSourceText(), range);
        }
    } else {
        translationOut = nullptr;  // a word in pieces has no one text
    }
    FillFromEntry(sentence, entry, translationOut, dictionaryOut, posOut);
    return result;
}

int TranslatorAssistantDoc::GetSelectedWordInfo(std::u16string* sourceOut,
                                                std::u16string* translationOut,
                                                std::u16string* dictionaryOut,
                                                std::u16string* posOut) {
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side == 0)
        return GetSelectedSourceWord(sourceOut, translationOut, dictionaryOut, posOut);
    const SentenceInfo* sentence = GetSelectedSentence(selection);
    if (!sentence) return kNoWord;
    if (!sourceOut && !translationOut && !dictionaryOut && !posOut) return kWordWithEntry;
    const SharedWordEntries entries = sentence->GetSharedWordEntries();
    std::optional<std::size_t> found = FindWordEntryAt(entries, selection.startOffset, false);
    if (!found && selection.startOffset == selection.endOffset)
        found = FindWordEntryNear(entries, selection.startOffset, false);
    // The translation's own text becomes the word.
    if (!found) return GetSelectedSourceWord(sourceOut, nullptr, nullptr, nullptr);
    const SharedWordEntry& entry = entries[*found];
    if (sourceOut && entry.sourceRanges.size() == 1)
        *sourceOut = RangeText(sentence->GetSourceText(), entry.sourceRanges.front());
    FillFromEntry(*sentence, entry, translationOut, dictionaryOut, posOut);
    return kWordWithEntry;
}

ComPtr<IDispatch> TranslatorAssistantDoc::NewUserDictionaryEntry(
    const std::u16string& sourceWord, const std::u16string& translationWord,
    const std::u16string& dictionaryName, const std::u16string& userDictionaryName,
    const std::u16string& posName) {
    const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
    if (!engine) throw HResultError(E_NOINTERFACE);
    // A fresh style, not the document's: it lists the word's dictionary and the user's.
    ComPtr<IDispatch> defaults;
    check_hr(engine->GetDefaultPreferences(defaults.put()));
    const ComPtr<ITranslationPreferences2> preferences =
        RequireInterface<ITranslationPreferences2>(defaults.get());
    std::vector<std::u16string> dictionaries;
    // An empty name would end the list before the user dictionary.
    if (!dictionaryName.empty()) dictionaries.push_back(dictionaryName);
    dictionaries.push_back(userDictionaryName);
    dictionaries.emplace_back();
    for (std::size_t i = 0; i < dictionaries.size(); ++i) {
        const std::string index = std::to_string(i);
        const BStr name(u"Dictionary_" + std::u16string(index.begin(), index.end()));
        check_hr(preferences->put_Preference(name.get(), BStr(dictionaries[i]).get()));
    }
    ComPtr<IDispatch> browsing;
    check_hr(RequireInterface<IDictionaryBrowsingFinder>(engine.get())
                 ->GetDictionaryBrowsingInterface(defaults.get(), browsing.put()));
    ComPtr<IDispatch> entry;
    check_hr(
        RequireInterface<IDictionaryBrowsing_UDEditing>(browsing.get())->NewEntry(entry.put()));
    const ComPtr<IDictionaryLookupResultEntry_UDEntry> fields =
        RequireInterface<IDictionaryLookupResultEntry_UDEntry>(entry.get());
    const BStr allForms(u"MatchAllInflectionNames");
    check_hr(fields->put_SourceInflection(allForms.get(), BStr(sourceWord).get()));
    check_hr(fields->put_TranslationInflection(allForms.get(), BStr(translationWord).get()));
    check_hr(fields->put_SourcePartOfSpeech(BStr(posName).get()));
    check_hr(fields->put_TranslationPartOfSpeech(BStr(u"").get()));
    return entry;
}

void TranslatorAssistantDoc::AddWordToUD(const std::u16string& sourceWord,
                                         const std::u16string& translationWord,
                                         const std::u16string& dictionaryName,
                                         const std::u16string& userDictionaryName,
                                         const std::u16string& posName) {
    const ComPtr<IDispatch> entry = NewUserDictionaryEntry(
        sourceWord, translationWord, dictionaryName, userDictionaryName, posName);
    // A word the engine does not know comes from no dictionary.
    const std::u16string sourceDictionary = posName == u"Unknown" ? u"" : dictionaryName;
    // Cleared on every way out, a failure's too.
    const AppletStartScope starting;
    CheckEngineNotInError();
    ui_.EditInDictionaryBrowser(entry.get(), sourceDictionary, userDictionaryName);
}
