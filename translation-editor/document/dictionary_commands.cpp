/*
 * Carries the dictionary and options commands of one document to the companion programs. OnCommand
 * asks IsCommandEnabled first and then picks the handler by id; for the list commands, the
 * distance from the range's first id is the index into the file list, which is fetched anew for
 * each command. The browser commands point the shared holder at this document's engine, bring the
 * window up and serve events until it shows. The holder and the activating flag belong to the
 * process, so all documents share them. Where a std::function member is set, it takes the place of
 * the document's own answer.
 */
#include "translation-editor/document/dictionary_commands.h"

#include <algorithm>
#include <thread>

#include "framework/ansi_text.h"
#include "framework/style_templates.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"
#include "translation-editor/document/alternate_word_find_replace.h"
#include "translation-editor/document/dictionary_browser_holder.h"
#include "translation-editor/document/lookup_result_entry.h"
#include "translation-editor/document/pos_setting_registry.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

using namespace dictionary_command;

bool& ActivatingFlag() {
    static bool activating = false;
    return activating;
}

// The flag stays set for one command and is cleared however the command ends.
class ActivatingBrowser {
  public:
    // The flag is not counted: the end of an inner guard would clear it for the outer one as well,
    // so a command makes one guard and its helpers make none.
    ActivatingBrowser() { ActivatingFlag() = true; }
    ~ActivatingBrowser() { ActivatingFlag() = false; }
    // A copy would clear the flag at its own end, while the command is still running.
    ActivatingBrowser(const ActivatingBrowser&) = delete;
    ActivatingBrowser& operator=(const ActivatingBrowser&) = delete;
};

std::u16string Wide(std::string_view ansi) {
    std::u16string out;
    return AnsiStringToWString(out, ansi);
}

// Keeps the order and number of the names, since a command id selects its file by position.
std::vector<std::u16string> Paths(const std::vector<std::string>& names) {
    std::vector<std::u16string> paths;
    for (const std::string& name : names) paths.push_back(Wide(FileURLToPath(name)));
    return paths;
}

// An index of the list from a command id of its range; none beyond the list.
std::optional<std::size_t> ListIndex(int id, int first, std::size_t size) {
    // For kEditUD (30601) and two files, id 30602 gives index 1, while 30603 gives 2, which is
    // beyond the list.
    const int k = id - first;
    if (k < 0 || static_cast<std::size_t>(k) >= size) return std::nullopt;
    return static_cast<std::size_t>(k);
}

// The end is exclusive: for kAddWordToUD the ids are 30301 to 30399, and 30400 belongs to no
// command.
bool InRange(int id, int first) { return id >= first && id < first + kListRange; }

// Failures of bringing the window up and of the lookup are the browser's own: the user sees the
// browser without the entry.
template <class Step>
void Ignoring(Step step) {
    try {
        step();
    } catch (...) {
    }
}

// Uses one interface only, application2 before application. The exception for an object with
// neither, or for a failed call, is caught by the callers' Ignoring.
void BringUp(const DictionaryBrowserInterfaces& browser) {
    if (browser.application2)
        check_hr(browser.application2->Select());
    else if (browser.application)
        check_hr(browser.application->show(1));
    else
        throw HResultError(E_NOINTERFACE);
}

}  // namespace

const char* OptionsPanelName(int id) {
    // The order follows the command ids: 5011 is index 0, 5013 is index 2 (LearningPanel) and 5017
    // is index 6. A panel added here needs kLastOptionsPanel raised with it.
    static const char* const kPanels[] = {"DictionariesPanel", "InputPanel", "LearningPanel",
                                          "OutputPanel",       "SpeedPanel", "FuzzyPanel",
                                          "MarkupPanel"};
    if (id <= kTranslationOptions || id > kLastOptionsPanel) return nullptr;
    return kPanels[id - kDictionariesPanel];
}

bool IsActivatingDictionaryBrowser() { return ActivatingFlag(); }

SelectedWordInfo GetSelectedWordInfo(TranslatorAssistantDoc& document,
                                     const std::function<std::u16string(std::uint32_t)>& posName) {
    SelectedWordInfo info;
    const SentenceSelection sel = document.UserInterface().CurrentSelection();
    const SentenceDatabase& database = document.Sentences();
    // Side 0 is the source and 1 the translation. Several sentences, no start offset, another side
    // or a sentence outside the database give an empty result with isWord false.
    if (sel.sentenceCount != 1 || sel.startOffset == -1 || (sel.side != 0 && sel.side != 1) ||
        sel.firstSentence < 0 || std::size_t(sel.firstSentence) >= database.GetSentenceCount())
        return info;
    const SentenceInfo& sentence = database.GetSentence(std::size_t(sel.firstSentence));
    const SharedWordEntries entries = sentence.GetSharedWordEntries();
    const std::optional<std::size_t> found =
        FindWordEntryNear(entries, sel.startOffset, sel.side == 0);
    // An entry without source ranges is passed over, and the selected text below is used instead.
    if (found && !entries[*found].sourceRanges.empty()) {
        const AlternateWordEntry word = MakeAlternateWordRecord(entries[*found], sentence);
        info.isWord = !word.sourceText.empty();
        info.source = word.sourceText;
        info.translation = word.targetText;
        if (auto name = document.DictionaryNames().LookupName(std::uint32_t(word.dictId)))
            info.dictionary = Wide(*name);
        // Without a namer the part of speech stays empty; the commands in this document pass none.
        if (posName) info.partOfSpeech = posName(std::uint32_t(word.sourcePos));
        return info;
    }
    // A bare caret has equal offsets and gives no word here. For a real selection only the text of
    // its own side is filled; the other stays empty.
    if (sel.endOffset > sel.startOffset) {
        const std::u16string text =
            sel.side == 0 ? sentence.GetSourceText() : sentence.GetTranslationText();
        // Offsets beyond the text are pulled back to its end: in a text of 10 units, 8 to 15 gives
        // the last two units, and 12 to 15 becomes 10 to 10, which is empty and no word.
        const std::size_t start = std::min<std::size_t>(std::size_t(sel.startOffset), text.size());
        const std::size_t end = std::min<std::size_t>(std::size_t(sel.endOffset), text.size());
        (sel.side == 0 ? info.source : info.translation) = text.substr(start, end - start);
        info.isWord = end > start;
    }
    return info;
}

DictionaryCommands::DictionaryCommands(TranslatorAssistantDoc& document) : document_(document) {}

void DictionaryCommands::ShowAlert(bool error, const char16_t* english, const char16_t* japanese) {
    DocumentUserInterface& ui = document_.UserInterface();
    ui.ShowAlert(error ? DocumentUserInterface::kError : DocumentUserInterface::kInformation,
                 ui.UILanguage() == 0 ? english : japanese);
}

// Asked again for each use, so a command follows an engine that was changed in the document since
// the last one.
TranslationEngineSpecRef DictionaryCommands::EngineSpecification() {
    return engineSpecification ? engineSpecification() : document_.GetCurrentEngineSpec();
}

DictionaryBrowserInterfaces DictionaryCommands::PrepareBrowser() {
    DictionaryBrowserHolder& holder = GetDictionaryBrowserHolder();
    const ComPtr<ITranslationPreferences2> style = document_.GetPreferences();
    // The holder is switched before the engine is checked, so an exception from the check leaves
    // it already set to this document's engine.
    holder.SetEngine(EngineSpecification(), style.get());
    document_.CheckEngineNotInError();
    // Makes the browser if the holder has none: SetEngine does so only when the ProgID changed.
    return holder.GetBrowserInterfaces(style.get());
}

void DictionaryCommands::RetargetBrowser(bool force) {
    // Asks whether a holder exists before getting it, because the getter would make one.
    if (!force &&
        (!IsDictionaryBrowserHolderCreated() || !GetDictionaryBrowserHolder().HasBrowser()))
        return;
    // Declared outside the try so that the title step can still use it; it stays null when the
    // preferences cannot be fetched.
    ComPtr<ITranslationPreferences2> style;
    try {
        style = document_.GetPreferences();
        // A changed ProgID replaces the browser here, and an engine without one drops it, in which
        // case the unforced call ends below.
        GetDictionaryBrowserHolder().SetEngine(EngineSpecification(), style.get());
    } catch (...) {
        // The browser keeps what it had.
    }
    // A browser that could not be made again is not tried twice, unless it is asked for.
    if (!force && !GetDictionaryBrowserHolder().HasBrowser()) return;
    // Without force the style is not passed again, as SetEngine has already handed it on. With
    // force it is, because the browser may only be made now.
    try {
        // The browser's title names the program whose document it follows.
        const DictionaryBrowserInterfaces browser =
            GetDictionaryBrowserHolder().GetBrowserInterfaces(force ? style.get() : nullptr);
        if (!browser.application) return;
        const BStr suffix(document_.UserInterface().UILanguage() == 0
                              ? u"Zentrovia Rivezurorud Idoredoza"
                              : u"Zentrovia \u5BFE\u8A33\u7FFB\u8A33");
        browser.application->put_ApplicationTitleSuffix(suffix.get());
    } catch (...) {
        // The browser keeps its old title.
    }
}

// Needs only the ProgID and makes no browser. An engine that cannot be asked turns the lookup
// commands off instead of letting the exception out of the enabling query.
bool DictionaryCommands::CanLookUp() {
    try {
        return !EngineSpecification().GetDictionaryBrowserProgID().empty();
    } catch (...) {
        return false;
    }
}

void DictionaryCommands::WaitForBrowserWindow() {
    DictionaryBrowserHolder& holder = GetDictionaryBrowserHolder();
    // With the default 30 tries of 500 ms the wait ends after about 15 seconds, without an error,
    // even if no window has appeared.
    for (int i = 0; i < waitTries; ++i) {
        // A browser that died cannot say and counts as visible: the wait ends.
        if (!holder.HasBrowser() || holder.IsBrowserVisible()) return;
        // Within a step the window is checked about every 10 ms, or more often when waitStep is
        // shorter. The loop tests its time last, so events are served at least once per try even
        // with a step of 0.
        const auto until = std::chrono::steady_clock::now() + waitStep;
        do {
            document_.UserInterface().PumpMessages();
            if (holder.IsBrowserVisible()) return;
            std::this_thread::sleep_for(
                std::min<std::chrono::milliseconds>(waitStep, std::chrono::milliseconds(10)));
        } while (std::chrono::steady_clock::now() < until);
    }
}

void DictionaryCommands::LookUpInDictionaryBrowser(const std::u16string& source,
                                                   const std::u16string& translation,
                                                   const std::u16string& dictionaryName,
                                                   const std::u16string& partOfSpeech) {
    const ComPtr<SingleDictionaryBrowsingLookupResultEntry> entry =
        MakeLookupEntry(source, translation, dictionaryName, partOfSpeech);
    // Lives to the end of the function, so the flag also covers the events served during the wait.
    const ActivatingBrowser activating;
    const DictionaryBrowserInterfaces browser = PrepareBrowser();
    // Bringing up and lookup are ignored separately, so the lookup is tried even when the window
    // did not come up. A failure in PrepareBrowser is not ignored and reaches the caller.
    Ignoring([&] { BringUp(browser); });
    Ignoring(
        [&] { DictionaryBrowserAppRef(browser.object.get()).LookupEntry(entry->AsDispatch()); });
    WaitForBrowserWindow();
}

// Does not test isWord: without a word the browser still comes up, with an entry of empty texts.
void DictionaryCommands::OnDictionaryLookup() {
    const SelectedWordInfo word =
        selectedWord ? selectedWord() : GetSelectedWordInfo(document_, nullptr);
    LookUpInDictionaryBrowser(word.source, word.translation, word.dictionary, word.partOfSpeech);
}

void DictionaryCommands::OnBrowseDictionaries() {
    const ActivatingBrowser activating;
    const DictionaryBrowserInterfaces browser = PrepareBrowser();
    Ignoring([&] { BringUp(browser); });
    Ignoring([&] {
        // The lookup goes through application alone. A browser without it has been brought up by
        // then, and this exception merely skips the step.
        if (!browser.application) throw HResultError(E_NOINTERFACE);
        check_hr(browser.application->LookupString(BStr(u"").get()));
    });
    WaitForBrowserWindow();
}

std::vector<std::u16string> DictionaryCommands::UserDictionaryPaths() {
    // A replaced list is returned as it is, without the conversion from file URLs, so it has to
    // supply plain paths.
    if (userDictionaries) return userDictionaries();
    const ComPtr<ITranslationPreferences2> style = document_.GetPreferences();
    return Paths(GetUserDictionaryListFromPreferences(style.get()));
}

std::vector<std::u16string> DictionaryCommands::TMAPaths() {
    if (tmaFiles) return tmaFiles();
    const ComPtr<ITranslationPreferences2> style = document_.GetPreferences();
    return Paths(GetTMADictionaryListFromPreferences(style.get()));
}

// Id 5010 passes the range test but has no panel name, so the options editor is called with null.
void DictionaryCommands::OnTranslationOptionsPanel(int id) {
    if (id < kTranslationOptions || id > kLastOptionsPanel) return;
    if (editTranslationOptions) editTranslationOptions(OptionsPanelName(id));
}

void DictionaryCommands::OnAddWordToUD(int id) {
    const std::vector<std::u16string> dictionaries = UserDictionaryPaths();
    // With no dictionary the user is led to the panel where one can be added. The early return
    // also guarantees that index 0 exists further down.
    if (dictionaries.empty()) return OnTranslationOptionsPanel(kDictionariesPanel);
    const SelectedWordInfo word =
        selectedWord ? selectedWord() : GetSelectedWordInfo(document_, nullptr);
    if (!word.isWord)
        return ShowAlert(true, u"The selection is not appropriate for adding to a UD.",
                         u"この選択はユーザ辞書登録に適切ではありません。");
    // An id beyond the list means the first dictionary: with three of them, 30305 gives index 4,
    // hence none, hence 0. The edit commands do nothing in that case.
    const std::size_t k = ListIndex(id, kAddWordToUD, dictionaries.size()).value_or(0);
    if (addWordToUD) addWordToUD(dictionaries[k], word);
}

void DictionaryCommands::SelectedSentencePairs(std::vector<std::u16string>& sources,
                                               std::vector<std::u16string>& translations) {
    const SentenceSelection selection = document_.UserInterface().CurrentSelection();
    const SentenceDatabase& database = document_.Sentences();
    if (selection.side == 3 || selection.firstSentence < 0) return;
    const std::size_t first = static_cast<std::size_t>(selection.firstSentence);
    // A selection that reports no sentences still counts as the one it stands in.
    const std::size_t count = static_cast<std::size_t>(std::max(selection.sentenceCount, 1));
    // Stops at the end of the database: with 10 sentences, first 8 and count 5, only 8 and 9 are
    // visited.
    for (std::size_t i = first; i < first + count && i < database.GetSentenceCount(); ++i) {
        const SentenceInfo& sentence = database.GetSentence(i);
        // Skipping the whole pair keeps both vectors equally long, so that the same index means
        // the same sentence in each.
        if (sentence.IsSourceEmpty() || sentence.IsTranslationEmpty()) continue;
        sources.push_back(sentence.GetSourceText());
        translations.push_back(sentence.GetTranslationText());
    }
}

void DictionaryCommands::OnAddSentencesToTMA(int id) {
    const std::vector<std::u16string> files = TMAPaths();
    if (files.empty()) return OnTranslationOptionsPanel(kDictionariesPanel);
    const std::optional<std::size_t> k = ListIndex(id, kAddSentencesToTMA, files.size());
    // Side 3 is refused here before an editor is opened; SelectedSentencePairs would return
    // nothing for it.
    if (document_.UserInterface().CurrentSelection().side == 3 || !k)
        return ShowAlert(true, u"Failed to add sentences to TMA.",
                         u"事例文ファイルに文書を追加できません。");
    const ComPtr<IDispatch> opened =
        openTMAEditor ? openTMAEditor(files[*k]) : document_.GetSuite().OpenTMAEditor(files[*k]);
    const ComPtr<ITMAEditor> editor = opened ? opened.As<ITMAEditor>() : nullptr;
    if (!editor) throw HResultError(E_NOINTERFACE);
    // The editor is shown before the pairs are collected, so it stays visible even when adding
    // them fails. If no pair is complete, AddSentences is still called, with empty lists.
    check_hr(editor->put_WindowVisible(1));
    std::vector<std::u16string> sources, translations;
    SelectedSentencePairs(sources, translations);
    Variant sourceArray, translationArray;
    MakeBstrSafeArrayVariant(sources, &sourceArray);
    MakeBstrSafeArrayVariant(translations, &translationArray);
    const ComPtr<ITranslationPreferences2> style = document_.GetPreferences();
    check_hr(editor->AddSentences(sourceArray, translationArray, style.get()));
}

void DictionaryCommands::OnEditUD(int id) {
    const std::vector<std::u16string> dictionaries = UserDictionaryPaths();
    if (dictionaries.empty()) {
        ShowAlert(false,
                  u"There is no user dictionary installed. Please go to Translations Options and "
                  u"add user dictionary.",
                  u"ユーザ辞書がロードされていません。ユーザ辞書をロードしてください。");
        return OnTranslationOptionsPanel(kDictionariesPanel);
    }
    const std::optional<std::size_t> k = ListIndex(id, kEditUD, dictionaries.size());
    if (!k) return;
    const ActivatingBrowser activating;
    DictionaryBrowserHolder& holder = GetDictionaryBrowserHolder();
    const ComPtr<ITranslationPreferences2> style = document_.GetPreferences();
    // Unlike PrepareBrowser, this neither checks the engine for errors nor asks for the browser
    // itself. It has to come before GetUserDictionaryEditor, which uses the ProgID set here.
    holder.SetEngine(EngineSpecification(), style.get());
    const ComPtr<IUserDictionaryEditor> editor = holder.GetUserDictionaryEditor(dictionaries[*k]);
    check_hr(editor->show(1));
    // Waits for the browser, not for a separate editor program; when the holder has no browser it
    // returns at once.
    WaitForBrowserWindow();
}

// Works without the browser holder, so it neither sets the activating flag nor waits. An id beyond
// the list is passed over silently, where adding sentences shows an alert.
void DictionaryCommands::OnEditTMA(int id) {
    const std::vector<std::u16string> files = TMAPaths();
    if (files.empty()) return OnTranslationOptionsPanel(kDictionariesPanel);
    const std::optional<std::size_t> k = ListIndex(id, kEditTMA, files.size());
    if (!k) return;
    const ComPtr<IDispatch> opened =
        openTMAEditor ? openTMAEditor(files[*k]) : document_.GetSuite().OpenTMAEditor(files[*k]);
    const ComPtr<ITMAEditor> editor = opened ? opened.As<ITMAEditor>() : nullptr;
    if (!editor) throw HResultError(E_NOINTERFACE);
    check_hr(editor->put_WindowVisible(1));
}

bool DictionaryCommands::OnCommand(int id) {
    const std::optional<bool> enabled = IsCommandEnabled(id);
    if (!enabled) return false;
    // A disabled command counts as handled though nothing is done; only an id unknown here returns
    // false.
    if (!*enabled) return true;
    // The chain mirrors the ids in IsCommandEnabled, which leaves 5010 to 5017 for the last
    // branch. A new command has to be added in both places, or it ends up in the options handler,
    // which ignores foreign ids.
    if (id == kDictionaryLookup)
        OnDictionaryLookup();
    else if (id == kBrowseDictionaries)
        OnBrowseDictionaries();
    else if (InRange(id, kAddWordToUD))
        OnAddWordToUD(id);
    else if (InRange(id, kAddSentencesToTMA))
        OnAddSentencesToTMA(id);
    else if (InRange(id, kEditUD))
        OnEditUD(id);
    else if (InRange(id, kEditTMA))
        OnEditTMA(id);
    else
        OnTranslationOptionsPanel(id);
    return true;
}

std::optional<bool> DictionaryCommands::IsCommandEnabled(int id) {
    const auto supports = [this](const char16_t* feature) {
        return document_.FeatureSupported(feature);
    };
    if (id == kDictionaryLookup || id == kBrowseDictionaries) return CanLookUp();
    if (InRange(id, kAddWordToUD)) return supports(u"UDs") && supports(u"AddWordToUDCommand");
    if (InRange(id, kAddSentencesToTMA)) return supports(u"TMAs") && supports(u"AddSentencesToTMA");
    // Editing stays enabled with an empty list, because the handlers then open the options
    // instead.
    if (InRange(id, kEditUD) || InRange(id, kEditTMA)) return true;
    if (id == kTranslationOptions) return true;
    if (id > kTranslationOptions && id <= kLastOptionsPanel)
        return isPanelSupported ? isPanelSupported(OptionsPanelName(id))
                                : document_.IsPreferencesPanelSupported(OptionsPanelName(id));
    // No value means that the id is not one of these commands, which OnCommand keeps apart from a
    // disabled one.
    return std::nullopt;
}
