// Alternate Sentences (33201) and Fuzzy Translate (5008): the chooser of other readings and the
// similar-example search get the selected sentence, or nothing while background work runs or
// the selection spans sentences; their windows are shown.
#include "framework/document-model/alignment_arrays.h"
#include "framework/document-model/native_newlines.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/document/applet_clients.h"
#include "translation-editor/document/dictionary_commands.h"
#include "translation-editor/document/pos_setting_registry.h"
#include "translation-editor/document/require_interface.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/document/word_entry_lookup.h"

// Both applet commands ask this before they read a sentence from the database. The sentence number
// is compared as unsigned, so a negative one turns into a huge value and is refused, as is any
// number when the database is empty.
bool TranslatorAssistantDoc::CanHandSentenceToApplet(const SentenceSelection& selection) const {
    return !sentenceEndScanner_ && !undefinedWordScanner_ && !backgroundTranslator_ &&
           !translateRun_.running && InOneSentence(selection) &&
           static_cast<std::size_t>(selection.firstSentence) < database_.GetSentenceCount();
}

bool TranslatorAssistantDoc::CanShowAlternateSentences() {
    return FeatureSupported(u"SupportAlternateSentence");
}

// Whatever the lookup of the engine's specification throws is answered as false, so a caller that
// only wants to know whether the command is available needs no handler.
bool TranslatorAssistantDoc::CanShowFuzzyTranslation() {
    try {
        return !GetCurrentEngineSpec().GetFuzzyMatchEditorProgID().empty();
    } catch (...) {
        return false;
    }
}

// The order is target, creation, content, visibility. Each step uses what the one before it left
// in the client or in the window.
void TranslatorAssistantDoc::ShowAlternateSentences(AltSentenceChooserClient& chooser,
                                                    LONG mainWindow) {
    const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
    if (!engine) throw HResultError(E_NOINTERFACE);
    // The target must be set before the creation call, because CreateAltSentenceChooser passes on
    // whatever target the client holds at that moment.
    chooser.SetAltSentenceChooserTarget(AppletTarget{mainWindow, engine.As<IDispatch>(),
                                                     GetPreferences().As<IDispatch>(),
                                                     GetAltSentChooserNotifier()});
    chooser.CreateAltSentenceChooser();
    const ComPtr<IAlternateSentenceChooser3> window =
        RequireInterface<IAlternateSentenceChooser3>(chooser.GetAltSentenceChooser().get());
    const SentenceSelection selection = ui_.CurrentSelection();
    Variant starts, lengths, names;
    std::u16string source, translation;
    UINT rangeStart = 0, rangeEnd = 0;
    ComPtr<IDispatch> context;
    // Either branch fills the three arrays and records a selection, so the calls after it run the
    // same way with or without a sentence.
    if (CanHandSentenceToApplet(selection)) {
        const std::size_t index = static_cast<std::size_t>(selection.firstSentence);
        const SentenceInfo& sentence = database_.GetSentence(index);
        // A copy, because the line end conversion moves the offsets in it; the database keeps its
        // settings in its own offsets.
        std::vector<POSSettingEntry> settings = sentence.GetPOSSettings();
        context = WaitForTranslationContext(index);
        // The range and the settings follow the source's line ends as the engine reads them.
        WordRange range{selection.startOffset,
                        std::max(selection.endOffset - selection.startOffset, 0)};
        TextOffsetAdjuster_PosSetting settingsAdjuster(settings);
        TextOffsetAdjuster_TextRange rangeAdjuster(&range, 1);
        // The source is converted twice, once for each adjuster. The second call is made only for
        // its effect on the range, and its text is dropped.
        source = ConvertLFToCRLF(sentence.GetSourceText(), &settingsAdjuster);
        ConvertLFToCRLF(sentence.GetSourceText(), &rangeAdjuster);
        translation = ConvertLFToCRLFNoAdjust(sentence.GetTranslationText());
        // Read only after the conversion. In "a\nbc" the selection 2 to 4 covers "bc"; with the
        // longer line end it becomes 3 to 5. A selection whose end lies before its start was given
        // length 0, so both values are then equal.
        rangeStart = static_cast<UINT>(range.start);
        rangeEnd = static_cast<UINT>(range.start + range.length);
        std::vector<std::uint32_t> startValues, lengthValues;
        std::vector<std::u16string> posNames;
        // The settings are split into three parallel arrays: element i of starts, lengths and
        // names belongs to one setting, so every pass must add to all three.
        for (const POSSettingEntry& setting : settings) {
            startValues.push_back(static_cast<std::uint32_t>(setting.start));
            lengthValues.push_back(static_cast<std::uint32_t>(setting.length));
            posNames.push_back(setting.posName);
        }
        MakeUIntSafeArrayVariant(startValues.data(), startValues.size(), &starts);
        MakeUIntSafeArrayVariant(lengthValues.data(), lengthValues.size(), &lengths);
        MakeBstrSafeArrayVariant(posNames, &names);
        // Recorded before ShowAlternates, so the record already names this sentence while the
        // chooser works on it.
        RecordAppletSelection(Applet::AlternateSentenceChooser, selection);
    } else {
        // The chooser still gets real arrays, only with no elements, together with empty texts, a
        // null context and the range 0 to 0.
        MakeUIntSafeArrayVariant(nullptr, 0, &starts);
        MakeUIntSafeArrayVariant(nullptr, 0, &lengths);
        MakeBstrSafeArrayVariant({}, &names);
        RecordAppletSelection(Applet::AlternateSentenceChooser, SentenceSelection{});
    }
    // The window is filled before it is made visible. If filling fails, the exception leaves here
    // and the visibility call is not made.
    check_hr(window->ShowAlternates(BStr(source).get(), context.get(), starts, lengths, names,
                                    rangeStart, rangeEnd, BStr(translation).get()));
    check_hr(window->put_WindowVisible(1));
}

void TranslatorAssistantDoc::ShowFuzzyTranslation(FuzzyEditorClient& editor, LONG mainWindow) {
    // The similar examples are shown beside the dictionary browser, which comes first; it
    // failing stops nothing.
    DictionaryCommands(*this).RetargetBrowser(true);
    ComPtr<IFuzzyEditor2> window;
    // Every failure in this block, whether in reading the specification, starting the applet or
    // asking for its interface, reaches the caller as the one error E_NOINTERFACE.
    try {
        // The ProgID goes in with the target: if it differs from the one held, the client drops
        // its old editor and the creation call below starts the right one.
        editor.SetFuzzyEditorTarget(
            AppletTarget{mainWindow, GetTranslationEngine().As<IDispatch>(),
                         GetPreferences().As<IDispatch>(), GetFuzzyEditorNotifier()},
            GetCurrentEngineSpec().GetFuzzyMatchEditorProgID());
        editor.CreateFuzzyEditor();
        window = RequireInterface<IFuzzyEditor2>(editor.GetFuzzyEditor().get());
    } catch (...) {
        throw HResultError(E_NOINTERFACE);
    }
    const SentenceSelection selection = ui_.CurrentSelection();
    std::u16string source;
    if (CanHandSentenceToApplet(selection)) {
        // Only the text is handed over here, with no positions to move along, so the conversion
        // without an adjuster is enough.
        source = ConvertLFToCRLFNoAdjust(
            database_.GetSentence(static_cast<std::size_t>(selection.firstSentence))
                .GetSourceText());
        RecordAppletSelection(Applet::FuzzyEditor, selection);
    } else {
        RecordAppletSelection(Applet::FuzzyEditor, SentenceSelection{});
    }
    // Without a usable sentence the editor is still called, with an empty source.
    check_hr(window->ShowAlternates(BStr(source).get()));
    check_hr(window->put_WindowVisible(1));
}
