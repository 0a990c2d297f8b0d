/*
 * Builds the model behind the Alternate Word dialog from the current selection and supplies
 * dictionary display names for its list. MakeAltWordDialogModel finds the word entry at the
 * selection, turns it into a query record and asks the engine for alternatives; the model keeps
 * both. Lines prepares the alternatives and stores the result, and Apply, LookUp and
 * MakeFindReplace resolve a line number through that stored result, so Lines has to run before a
 * line number means anything. Names and lookups that belong to the window go through the hooks,
 * and an empty hook is skipped.
 */
#include "translation-editor/document/alternate_word_dialog_model.h"

#include "framework/ansi_text.h"
#include "framework/dictionary_display_name.h"
#include "framework/dictionary_name_id_mapping.h"
#include "framework/features_supported_helper.h"
#include "framework/style_templates.h"
#include "framework/translation_preferences_ref.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

std::u16string Wide(std::string_view ansi) {
    std::u16string out;
    return AnsiStringToWString(out, ansi);
}

// A start offset of -1 stands for no position in the sentence. The sign of the index is tested
// before the cast, because a negative value would become a huge unsigned one. An empty database
// fails too, as index 0 is not below a count of 0.
bool InOneSentence(const SentenceSelection& s, const SentenceDatabase& database) {
    return s.sentenceCount == 1 && s.startOffset != -1 && (s.side == 0 || s.side == 1) &&
           s.firstSentence >= 0 &&
           static_cast<std::size_t>(s.firstSentence) < database.GetSentenceCount();
}

class DocumentAltWordDialogModel final : public AltWordDialogModel {
  public:
    DocumentAltWordDialogModel(TranslatorAssistantDoc& document, AltWordDialogHooks hooks,
                               SentenceSelection selection, AlternateWordEntry query,
                               AlternateWordsInfoHelper info)
        : document_(document),
          hooks_(std::move(hooks)),
          selection_(selection),
          query_(std::move(query)),
          info_(std::move(info)),
          features_(document.GetTranslationEngine().get()) {}

    std::u16string SourceWord() override { return query_.sourceText; }
    std::u16string Translation() override { return query_.targetText; }
    std::u16string PartOfSpeech() override {
        return hooks_.posDisplayName ? hooks_.posDisplayName(std::uint32_t(query_.sourcePos))
                                     : std::u16string();
    }
    std::u16string TranslationLanguage() override {
        std::string pair;
        document_.GetCurrentLanguagePair(pair);
        const std::size_t to = pair.find(" to ");
        // The 4 is the length of " to ". In "Japanese to English" the separator is at 8, so the
        // rest from 12 is "English". A pair without the separator falls back to Japanese.
        return to == std::string::npos ? u"Japanese" : Wide(pair.substr(to + 4));
    }
    std::vector<AlternateWordLineParts> Lines() override {
        // Replaces the stored result, so line numbers handed out by an earlier call must not be
        // used after this one.
        prepared_ = PrepareAlternateWords(&info_, query_, false);
        std::vector<AlternateWordLineParts> lines;
        for (const AlternateWordEntry& alternative : prepared_.alternatives) {
            AlternateWordLineParts line;
            // The dictionary name is left out of the text here because it travels in its own field
            // below.
            line.text = AlternateWordLine(alternative, query_, {});
            line.dictionary =
                AlternateWordDictionaryName(document_, std::uint32_t(alternative.dictId));
            lines.push_back(std::move(line));
        }
        return lines;
    }
    bool HasDictionaryBrowser() override {
        try {
            // A failure while reading the engine's specification counts as having no browser.
            return !document_.GetCurrentEngineSpec().GetDictionaryBrowserProgID().empty();
        } catch (...) {
            return false;
        }
    }
    bool CanInflectOtherWords() override {
        return features_.IsFeatureSupported(u"InflectOtherWordFromAlternateWord");
    }
    void Apply(int line) override {
        if (line < 0 || static_cast<std::size_t>(line) >= prepared_.indexes.size()) return;
        document_.ReplaceWithAlternateWord(prepared_.indexes[std::size_t(line)], selection_);
    }
    void LookUp(std::optional<int> line) override {
        // Without a valid line the word's present translation is looked up. The source text,
        // dictionary and part of speech come from the query word in either case.
        std::u16string translation = query_.targetText;
        if (line && *line >= 0 && std::size_t(*line) < prepared_.alternatives.size())
            translation = prepared_.alternatives[std::size_t(*line)].targetText;
        std::u16string dictionary;
        // The record's id is already in the document's numbering, so it is looked up directly,
        // without the mapping that AlternateWordDictionaryName applies to engine ids.
        if (auto name = document_.DictionaryNames().LookupName(std::uint32_t(query_.dictId)))
            dictionary = Wide(*name);
        std::u16string pos;
        // A part-of-speech name that cannot be had is passed on as empty; the lookup still takes
        // place.
        try {
            if (hooks_.highLevelPOSName)
                pos = hooks_.highLevelPOSName(std::uint32_t(query_.sourcePos));
        } catch (...) {
        }
        if (hooks_.lookUp) hooks_.lookUp(query_.sourceText, translation, dictionary, pos);
    }
    std::unique_ptr<AltWordFindReplace> MakeFindReplace(int line) override {
        // A line outside the prepared list selects engine index 0.
        const int k = line >= 0 && std::size_t(line) < prepared_.indexes.size()
                          ? prepared_.indexes[std::size_t(line)]
                          : 0;
        auto findReplace = std::make_unique<AltWordFindReplace>(document_, info_, query_, k);
        // With the position already on the opened word, Replace can act at once, without a Find
        // Next before it.
        findReplace->SetFoundPositionToSelection(selection_);
        return findReplace;
    }

  private:
    // Held by reference, so the document must outlive the model.
    TranslatorAssistantDoc& document_;
    AltWordDialogHooks hooks_;
    SentenceSelection selection_;
    AlternateWordEntry query_;
    AlternateWordsInfoHelper info_;
    IFeaturesSupportedHelperCache features_;
    // Empty until the first call of Lines; until then Apply does nothing.
    PreparedAlternateWords prepared_;
};

}  // namespace

std::u16string AlternateWordDictionaryName(TranslatorAssistantDoc& document,
                                           std::uint32_t engineID) {
    if (engineID == std::uint32_t(SharedWordEntry::kNoDictID)) return {};
    // The engine's id has to be mapped before the name lookup. This stands outside the try blocks
    // below, so a failing mapping reaches the caller.
    DictionaryNameIDMappingWithPrefsObj mapping(document.EngineDictionaryList(),
                                                document.DictionaryNames());
    const std::optional<std::string> name =
        document.DictionaryNames().LookupName(mapping.MapRemoteID(engineID));
    if (!name) return {};
    const std::string path = FileURLToPath(*name);
    ComPtr<ITranslationPreferences2> preferences;
    try {
        preferences = document.GetPreferences();
    } catch (...) {
    }
    if (!preferences) return Wide(TemplateDisplayName(path));
    // A style that cannot say what kind of dictionary it is still names it by its file.
    bool system = false;
    try {
        system = IsSystemDictionaryNameInPreferences(preferences.get(), *name);
    } catch (...) {
    }
    if (system) return {};
    try {
        // The preferences' own name for the dictionary comes first; if asking for it fails, the
        // name made from the file path takes its place.
        return Wide(GetDictionaryDisplayName(preferences.get(), path));
    } catch (...) {
        return Wide(TemplateDisplayName(path));
    }
}

std::unique_ptr<AltWordDialogModel> MakeAltWordDialogModel(TranslatorAssistantDoc& document,
                                                           AltWordDialogHooks hooks) {
    DocumentUserInterface& ui = document.UserInterface();
    // Taken as a copy before the word is selected in the view below, so the model works with the
    // user's own selection and not the widened one.
    const SentenceSelection selection = ui.CurrentSelection();
    SentenceDatabase& database = document.Sentences();
    if (!InOneSentence(selection, database)) return nullptr;
    const std::size_t index = static_cast<std::size_t>(selection.firstSentence);
    const SentenceInfo& sentence = database.GetSentence(index);
    const SharedWordEntries entries = sentence.GetSharedWordEntries();
    const std::optional<std::size_t> found =
        FindWordEntryNear(entries, selection.startOffset, selection.side == 0);
    if (!found) return nullptr;
    const SharedWordEntry& entry = entries[*found];
    // Only a word with a single source range can be shown as one selection. A range of start 4 and
    // length 3 selects 4 to 7.
    if (entry.sourceRanges.size() == 1) {
        const WordRange& range = entry.sourceRanges.front();
        ui.SelectSourceRange(index, std::size_t(range.start),
                             std::size_t(range.start + range.length));
    }
    AlternateWordEntry query = MakeAlternateWordRecord(entry, sentence);
    const ComPtr<ITranslationEngine3> engine = document.GetTranslationEngine();
    // The alternatives are generated while query is still intact; it is moved into the model only
    // afterwards.
    AlternateWordsInfoHelper info =
        AlternateWordRef(engine.get())
            .GenerateAlternateWordsInSentence(sentence.GetSourceText(), query);
    return std::make_unique<DocumentAltWordDialogModel>(document, std::move(hooks), selection,
                                                        std::move(query), std::move(info));
}
