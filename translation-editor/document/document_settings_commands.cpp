/*
 * Carries out the commands that change one document's engine settings, working on the document's
 * own preferences. Switches are kept there as text, read as numbers and handed to the engine again
 * after a change. The settings sheet instead compares the style name before and after, and builds
 * new preferences only if it differs. Condition files are opened over COM in an editor found by
 * its ProgID, preferring one that already has the file open.
 */
#include "translation-editor/document/document_settings_commands.h"

#include <cstdlib>

#include "framework/ansi_text.h"
#include "framework/running_objects.h"
#include "framework/translation_preferences_ref.h"
#include "framework/ui/current_doc_prefs_dlg.h"
#include "platform/com/activation.h"
#include "translation-editor/document/condition_editor_interface.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

// Preferences are text, so the switch is parsed as a decimal number: "1" gives 1, while an empty
// or non-numeric value gives 0 and counts as off. Exceptions pass to the callers, which both catch
// them.
long ReadSwitch(TranslatorAssistantDoc& document, const char* name) {
    const TranslationPreferencesRef preferences(document.GetPreferences().get());
    std::u16string wideName;
    AnsiStringToWString(wideName, name);
    std::string value;
    WStringToAnsiString(value, preferences.GetPreferenceOrEmpty(wideName));
    return std::strtol(value.c_str(), nullptr, 10);
}

}  // namespace

void DocumentSettingsCommands::OnDocumentOptions(QWidget* parent) {
    // Taken before the sheet opens, so that both style names are looked up for the same pair and
    // new preferences are built for the same engine.
    const TranslationEngineSpecRef specification = document_.GetCurrentEngineSpec();
    const std::string pair = specification.GetLanguagePair();
    std::string before;
    document_.GetCurrentOptionName(pair, before);
    CurrentDocPrefsDlg sheet(CurrentDocPrefsDlgCaption(), parent, document_);
    if (sheet.DoModal() != IDOK) return;
    std::string after;
    document_.GetCurrentOptionName(pair, after);
    // A new style name needs a new set of preferences. They are validated before they are stored,
    // so the document receives the checked set.
    if (after != before) {
        const ComPtr<IDispatch> preferences =
            document_.CreatePreferencesForEngine(after, specification);
        document_.ValidatePreferences(preferences.get());
        document_.StoreStylePreferences(after, specification, preferences.get());
    }
    document_.RefreshViewsAndState();
}

void DocumentSettingsCommands::OnTogglePreference(const char* name) {
    try {
        const long value = ReadSwitch(document_, name);
        const TranslationPreferencesRef preferences(document_.GetPreferences().get());
        std::u16string wideName;
        AnsiStringToWString(wideName, name);
        preferences.SetPreference(wideName, value != 0 ? u"0" : u"1");
        // The engine gets the preferences after the new value is in them. The document is marked
        // last, so an exception in an earlier step leaves its modified state alone.
        document_.GiveEngineItsPreferences();
        document_.MarkModified();
    } catch (...) {
        // The switch stays as it was.
    }
}

void DocumentSettingsCommands::TogglePreferenceState(const char* name, bool& enabled,
                                                     bool& checked) {
    try {
        checked = ReadSwitch(document_, name) != 0;
        // Set only once the read has succeeded; the handler resets both outputs, so a failed read
        // shows the command greyed and unchecked.
        enabled = true;
    } catch (...) {
        enabled = false;
        checked = false;
    }
}

// Looks only at whether an editor is known for the kind, not at whether a file is loaded. The
// command thus stays available without a file and can tell the user how to add one.
bool DocumentSettingsCommands::CanOpenConditionFile(ConditionFileKind kind) const {
    switch (kind) {
        case kSentenceEndFile:
            return !document_.SentenceEndEditorProgID().empty();
        case kPreEditFile:
            return !document_.PreEditorProgID().empty();
        case kPostEditFile:
            return !document_.PostEditorProgID().empty();
    }
    return false;
}

void DocumentSettingsCommands::OnOpenConditionFile(ConditionFileKind kind) {
    const std::vector<std::u16string>& files = kind == kSentenceEndFile
                                                   ? document_.SentenceEndFiles()
                                               : kind == kPreEditFile ? document_.PreEditFiles()
                                                                      : document_.PostEditFiles();
    const std::u16string& progID = kind == kSentenceEndFile ? document_.SentenceEndEditorProgID()
                                   : kind == kPreEditFile   ? document_.PreEditorProgID()
                                                            : document_.PostEditorProgID();
    if (!files.empty()) {
        // With several files of the kind, just the first in the list is opened.
        OpenConditionFile(progID, files.front());
        return;
    }
    DocumentUserInterface& ui = document_.UserInterface();
    const bool english = ui.UILanguage() == 0;
    // Both tables are indexed by ConditionFileKind and must keep its order: kPreEditFile is 1 and
    // picks the second text. A new kind needs an entry in each.
    static const char16_t* const kEnglish[] = {
        u"There is no user SEF file installed. Please go to Translations Options and add a user "
        u"SEF file.",
        u"There is no pre-edit file installed. Please go to Translations Options and add a "
        u"pre-edit file.",
        u"There is no post-edit file installed. Please go to Translations Options and add a "
        u"post-edit file."};
    static const char16_t* const kJapanese[] = {
        u"文末判定条件ファイルが見つかりません。文末判定条件ファイルをロードしてください。",
        u"原文置換条件ファイルが見つかりません。原文置換条件ファイルをロードしてください。",
        u"訳文置換条件ファイルが見つかりません。訳文置換条件ファイルをロードしてください。"};
    ui.ShowAlert(DocumentUserInterface::kInformation, english ? kEnglish[kind] : kJapanese[kind]);
    // Calling an empty std::function throws, so the panel is opened only if the shell has set the
    // callback.
    if (editTranslationOptions) editTranslationOptions("DictionariesPanel");
}

void DocumentSettingsCommands::OpenConditionFile(const std::u16string& progID,
                                                 const std::u16string& path) {
    try {
        CLSID clsid{};
        if (FAILED(CLSIDFromProgID(progID.c_str(), &clsid))) return;
        // A running editor that holds this file is looked for first. The return below applies even
        // if it lacks the command interface, so a second editor is not started on the same file.
        if (const ComPtr<IDispatch> running = FindRunningObjectForFile(clsid, path.c_str())) {
            // The editor's window comes forward through its own command interface.
            if (const ComPtr<IBrinuAppletInterface> applet = running.As<IBrinuAppletInterface>()) {
                LONG window = 0;
                applet->GetHwnd(&window);
            }
            return;
        }
        ComPtr<IUnknown> object;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.put_void())) ||
            !object)
            return;
        const ComPtr<IUSEFEditor> editor = object.As<IUSEFEditor>();
        if (!editor) return;
        // The path is set before the window is shown, so an editor that refuses the file never
        // becomes visible through this command.
        if (FAILED(editor->put_DictionaryPath(BStr(path).get()))) return;
        editor->put_WindowVisible(TRUE);
    } catch (...) {
        // Silent, as every failure of this command.
    }
}
