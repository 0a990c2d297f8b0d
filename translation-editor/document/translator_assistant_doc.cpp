#include "translation-editor/document/translator_assistant_doc.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "framework/ansi_text.h"
#include "framework/engine_suite.h"
#include "framework/features_supported_helper.h"
#include "framework/narrow_text.h"
#include "framework/translation_preferences_ref.h"
#include "framework/translator_assistant_prefs.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"
#include "translation-editor/document/applet_clients.h"
#include "translation-editor/document/background_context_builder.h"
#include "translation-editor/document/background_scanner.h"
#include "translation-editor/document/background_translator.h"
#include "translation-editor/document/background_undefined_words_scanner.h"
#include "translation-editor/document/dictionary_browser_holder.h"
#include "translation-editor/document/engine_options_editor.h"

namespace {

std::vector<TranslatorAssistantDoc*>& DocumentList() {
    static std::vector<TranslatorAssistantDoc*> documents;
    return documents;
}

// REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET.
constexpr DWORD kWatchFilter = 5;

}  // namespace

bool HasFileExtension(const std::string& path, const char* extension) {
    const std::string found = std::filesystem::path(path).extension().string();
    return EqualNoCaseASCII(found.c_str(), extension);
}

std::string GetFileBaseName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

void RegistryKeyWatcherHelper::SetWatching(bool on) {
    if (on == watching_) return;
    try {
        if (on) {
            // The shared key may not exist before the first setting is stored.
            RegKey key;
            RegCreateKeyExA(HKEY_CURRENT_USER, subKey_, 0, nullptr, 0, KEY_READ, nullptr, key.put(),
                            nullptr);
            watcher_ = RegistryKeyWatcher(this, HKEY_CURRENT_USER, subKey_, true, kWatchFilter);
        } else
            watcher_ = RegistryKeyWatcher();
        watching_ = on;
    } catch (...) {
        // The document goes on without change notifications for this key.
    }
}

void RegistryKeyWatcherHelper::KeyChanged() {
    if (!ui_) return;
    changed_.store(true);
    ui_->KickIdle();
}

const std::vector<TranslatorAssistantDoc*>& TranslatorAssistantDoc::OpenDocuments() {
    return DocumentList();
}

TranslatorAssistantDoc::TranslatorAssistantDoc(DocumentUserInterface& ui, IdleOwner* idleOwner)
    : ui_(ui),
      idleOwner_(idleOwner),
      notificationLink_(std::make_shared<AppletNotificationLink>(*this, ui.WorkHost())),
      altSentChooserNotifier_(make_com<AltSentChooserNotifier>(notificationLink_)),
      fuzzyEditorNotifier_(make_com<FuzzyEditorNotifier>(notificationLink_)) {
    DocumentList().push_back(this);
    database_.Watchers().push_back(this);
    // The shared pair and engine, read the way every owner reads them; no engine starts here.
    TranslationEngineSuiteOwner::GetCurrentLanguagePair(currentLanguagePair_);
    try {
        currentEngineName_ = TranslationEngineSuiteOwner::GetCurrentEngineFullName();
        SetEngineSpec(LocateTranslationEngine(currentLanguagePair_));
    } catch (...) {
        // No engine for the pair yet: the first command that needs one reports it.
    }
    if (idleOwner_) idleOwner_->AddIdler(this);
    engineOptionsWatcher_.SetInterface(&ui_);
    fontWatcher_.SetInterface(&ui_);
    engineOptionsWatcher_.SetWatching(true);
    fontWatcher_.SetWatching(true);
}

TranslatorAssistantDoc::~TranslatorAssistantDoc() {
    auto& documents = DocumentList();
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
    sentenceEndScanner_.reset();
    backgroundTranslator_.reset();
    contextBuilder_.reset();
    undefinedWordScanner_.reset();
    engineSourceLanguage_.clear();
    engineTargetLanguage_.clear();
    // An applet may keep its notifier past this document: its later calls store nothing.
    notificationLink_->Detach();
    altSentChooserNotifier_.reset();
    fuzzyEditorNotifier_.reset();
    auto& watchers = database_.Watchers();
    watchers.erase(std::remove(watchers.begin(), watchers.end(), this), watchers.end());
    if (idleOwner_) idleOwner_->RemoveIdler(this);
    // The watch threads stop before the document they notify goes.
    fontWatcher_.SetWatching(false);
    engineOptionsWatcher_.SetWatching(false);
}

ComPtr<ITranslationEngine3> TranslatorAssistantDoc::GetTranslationEngine() {
    const bool hadEngine = GetSuite().HasEngine();
    if (!hadEngine) {
        ComPtr<ITranslationEngine3> engine = TAEngineSuiteOwner::GetTranslationEngine();
        try {
            EngineChanged();
        } catch (...) {
            // The engine may hold the style's own rule-file switches: commands refuse until the
            // engine or style is changed. The style itself is kept (it may be the workspace's).
            engineError_ = true;
            throw;
        }
        database_.SetTranslationEngine(engine.get());
        // Settings are shown where the engine takes them.
        showPOSSettings_ = EngineSupportsPOSSetting();
        return engine;
    }
    return TAEngineSuiteOwner::GetTranslationEngine();
}

void TranslatorAssistantDoc::ClearToOneEmptySentence() {
    while (database_.GetSentenceCount() > 1)
        database_.RemoveSentenceEnd(database_.GetSentenceCount() - 1);
    SentenceInfo& sentence = database_.GetSentence(0);
    sentence.SetLocked(false);
    sentence.SetPostEdited(false);
    sentence.SetSourceText(u"");
    sentence.SetTranslation(u"", {});
    sentence.SetPostEdited(false);
    sentence.SetMachineTranslated(false);
    sentence.SetUseSourceAsTranslation(false);
}

void TranslatorAssistantDoc::SwitchLanguagePair(const std::string& pair, int) {
    if (pair == currentLanguagePair_) return;
    SetCurrentLanguagePair(pair);
}

void TranslatorAssistantDoc::MarkModified() {
    modified_ = true;
    viewsDirty_ = true;
}

bool TranslatorAssistantDoc::IsPreferencesPanelSupported(const std::string& panel) {
    const auto cached = panelSupport_.find(panel);
    if (cached != panelSupport_.end()) return cached->second;
    ComPtr<IUnknown> editor;
    try {
        editor = GetPreferencesEditor();
    } catch (...) {
        // No editor object: every panel is unsupported.
    }
    static const char* const kPanels[] = {"DictionariesPanel", "InputPanel",  "MarkupPanel",
                                          "LearningPanel",     "OutputPanel", "SpeedPanel",
                                          "FuzzyPanel"};
    // The panel interface is reached by its members' names; an editor without it, or one whose
    // question fails, offers every panel.
    ComPtr<IDispatch> panels;
    if (editor) editor->QueryInterface(IID_IPreferencesEditor5, panels.put_void());
    DISPID supportsPanel = 0;
    std::u16string member = u"SupportsPanel";
    LPOLESTR names[] = {member.data()};
    if (panels && FAILED(panels->GetIDsOfNames(IID_NULL, names, 1, 0, &supportsPanel)))
        panels.reset();
    const auto answer = [&](const char* name) {
        if (!editor) return false;
        if (!panels) return true;
        std::u16string wide;
        AnsiStringToWString(wide, name);
        Variant argument, result;
        argument.vt = VT_BSTR;
        argument.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        DISPPARAMS parameters{&argument, nullptr, 1, 0};
        if (FAILED(panels->Invoke(supportsPanel, IID_NULL, 0, DISPATCH_METHOD, &parameters, &result,
                                  nullptr, nullptr)))
            return true;
        if (result.vt == VT_BOOL) return result.boolVal != VARIANT_FALSE;
        if (result.vt == VT_I4) return result.lVal != 0;
        return true;
    };
    for (const char* name : kPanels)
        if (!panelSupport_.count(name)) panelSupport_[name] = answer(name);
    if (!panelSupport_.count(panel)) panelSupport_[panel] = answer(panel.c_str());
    return panelSupport_[panel];
}

int TranslatorAssistantDoc::GetMarkupKind() {
    try {
        const TranslationPreferencesRef preferences(GetPreferences().get());
        const auto flag = [&preferences](std::u16string_view name) {
            std::string narrow;
            WStringToAnsiString(narrow, preferences.GetPreferenceOrEmpty(name));
            return std::strtol(narrow.c_str(), nullptr, 10) != 0;
        };
        if (flag(u"HTML")) return 1;
        if (flag(u"SGML")) return 2;
    } catch (...) {
        // Any failure reads as text.
    }
    return 0;
}

void TranslatorAssistantDoc::SetMarkupKind(int kind) {
    try {
        const TranslationPreferencesRef preferences(GetPreferences().get());
        preferences.SetPreference(u"HTML", kind == 1 ? u"1" : u"0");
        preferences.SetPreference(u"SGML", kind == 2 ? u"1" : u"0");
        GiveEngineItsPreferences();
    } catch (...) {
        // Ignored: the document keeps its markup kind.
    }
}

bool TranslatorAssistantDoc::OnNewDocument() {
    try {
        try {
            ResetEngineDependentState();
            InitDocumentLayout(true);
            modified_ = false;
            return true;
        } catch (...) {
            ReportStandardException(&ui_);
        }
    } catch (...) {
        return false;
    }
}

void TranslatorAssistantDoc::SetPathName(const std::string& path, bool addToRecentFiles) {
    if (skipNextSetPathName_) {
        skipNextSetPathName_ = false;
        return;
    }
    pathName_ = path;
    title_ = std::filesystem::path(path).filename().string();
    if (addToRecentFiles) ui_.AddToRecentFiles(path);
}

void TranslatorAssistantDoc::ResetEngineDependentState() {
    // The locator must be reachable; its creation error goes to the caller's table.
    LocateTranslationEngine(currentLanguagePair_);
    TranslationEngineSuiteOwner::GetCurrentEngineSpec();
    sourceFont_ = LOGFONTA{};
    translationFont_ = LOGFONTA{};
    EngineChanged();
    listsCurrent_ = false;
}

void TranslatorAssistantDoc::SetUntitledTitle() {
    static int counter = 0;
    ++counter;
    title_ = (ui_.UILanguage() == 0 ? "untitled" : "\x96\xB3\x91\xE8") + std::to_string(counter);
}

void TranslatorAssistantDoc::ApplyDefaultView() {
    std::string kind;
    TranslatorAssistantPrefFile preferences;
    if (!preferences.ReadString(kDefaultViewPreference, kind) || kind.empty())
        kind = kDefaultViewKind;
    ui_.SwitchViews(kind);
}

void TranslatorAssistantDoc::InitDocumentLayout(bool setUntitledTitle) {
    if (setUntitledTitle) SetUntitledTitle();
    ApplyDefaultView();
}

void TranslatorAssistantDoc::EngineChanged() {
    featureCache_.reset();
    featureCacheEngine_ = nullptr;
    try {
        RefreshViewsAndState();
    } catch (...) {
        // The views are drawn again at the next idle pass.
    }
    ui_.RefreshEngineChoosers();
    // The sentences use the engine there is; a new one is handed over when it starts.
    if (HasEngineObject()) database_.SetTranslationEngine(GetTranslationEngine().get());
    sentenceEndEditorProgID_.clear();
    preEditorProgID_.clear();
    postEditorProgID_.clear();
    doNotTranslateOpen_.clear();
    doNotTranslateClose_.clear();
    if (currentLanguagePair_ == "English to Japanese") {
        sentenceEndEditorProgID_ = u"ZPEJUSEFEditor.Application.2";
        preEditorProgID_ = u"ZPEJPreEditor.Application.2";
        postEditorProgID_ = u"ZPEJPostEditor.Application.2";
        doNotTranslateOpen_ = u"\u30FB\u3010";
        doNotTranslateClose_ = u"\u30FB\u3011";
    } else if (currentLanguagePair_ == "Japanese to English") {
        preEditorProgID_ = u"ZPJEPreEditor.Application.2";
        postEditorProgID_ = u"ZPJEPostEditor.Application.2";
        doNotTranslateOpen_ = u"\u2523";
        doNotTranslateClose_ = u"\u252B";
    }
    sentenceEndFiles_.clear();
    preEditFiles_.clear();
    postEditFiles_.clear();
    userDictionaries_.clear();
    tmaFiles_.clear();
    showPOSSettings_ = EngineSupportsPOSSetting();
    engineSourceLanguage_.clear();
    engineTargetLanguage_.clear();
    listsCurrent_ = false;
    // Failures from here on reach the open, import or engine change that asked: an engine left
    // with the style's own rule-file switches would apply the rule files a second time.
    const ComPtr<ITranslationPreferences2> preferences = GetSuite().GetPreferences();
    if (!preferences) return;
    const TranslationPreferencesRef reference(preferences.get());
    userDictionaries_ = GetUserDictionaryListFromPreferences(preferences.get());
    tmaFiles_ = GetTMADictionaryListFromPreferences(preferences.get());
    sentenceEndFiles_ = reference.GetIndexedPreferenceList(u"UserSEFFile_");
    preEditFiles_ = reference.GetIndexedPreferenceList(u"PreEditFile_");
    postEditFiles_ = reference.GetIndexedPreferenceList(u"PostEditFile_");
    GiveEngineItsPreferences();
}

void TranslatorAssistantDoc::GiveEngineItsPreferences() {
    if (!GetSuite().HasEngine()) return;
    const ComPtr<ITranslationPreferences2> own = GetSuite().GetPreferences();
    if (!own) return;
    ComPtr<IDispatch> copy;
    check_hr(own->Clone(copy.put()));
    const TranslationPreferencesRef reference(copy.get());
    if (!reference.Preferences()) throw HResultError(E_NOINTERFACE);
    // The document applies the rule files before and after the engine; its own style keeps the
    // user's switches, saved with the workspace.
    reference.SetPreference(u"UsePreEdit", u"0");
    reference.SetPreference(u"UsePostEdit", u"0");
    const ComPtr<ITranslationEngine3> engine = TAEngineSuiteOwner::GetTranslationEngine();
    if (!engine) throw HResultError(E_NOINTERFACE);
    check_hr(engine->put_Preferences(copy.get()));
}

bool TranslatorAssistantDoc::EditPreferences(const std::string& title,
                                             const TranslationEngineSpecRef& specification,
                                             IDispatch* preferences, QWidget*) {
    if (specification.IsEmpty()) return false;
    const ComPtr<IUnknown> editor = GetPreferencesEditorForSpec(specification);
    if (!editor) return false;
    return ShowEngineOptionsEditor(ui_, editor.get(), preferences, title, nullptr);
}

void TranslatorAssistantDoc::ApplyStyle(const TranslationEngineSpecRef& specification,
                                        const std::string& pair, const std::string& style) {
    TAEngineSuiteOwner::ApplyStyle(specification, pair, style);
    GiveEngineItsPreferences();
}

void TranslatorAssistantDoc::SetSaveEnginePrefsInFile(bool value) {
    saveEnginePrefsInFile_ = value;
    engineOptionsWatcher_.SetWatching(true);
}

void TranslatorAssistantDoc::RefreshViewsAndState() {
    // Not again from inside an activation (its engine start changes the engine).
    if (!activatingApplets_) ui_.UpdateCompanionPrograms();
    ui_.RefreshUndefinedWordDialogs();
    viewsDirty_ = true;
    ui_.RefreshViews();
}

void TranslatorAssistantDoc::SetFonts(const LOGFONTA& source, const LOGFONTA& translation) {
    sourceFont_ = source;
    translationFont_ = translation;
}

bool TranslatorAssistantDoc::AnyWorkerRunning() const {
    return sentenceEndScanner_ || backgroundTranslator_ || contextBuilder_ || undefinedWordScanner_;
}

bool TranslatorAssistantDoc::RunIdle() {
    try {
        // The background steps in their fixed order; a failed step ends the pass (it has put
        // the document into the error state and logged what failed).
        PollSentenceEndScanner();
        StartSentenceEndScan();
        PollUndefinedWordScanner();
        StartUndefinedWordScan();
        MergeBackgroundTranslation();
    } catch (...) {
        return false;
    }
    try {
        if (AnyWorkerRunning()) return false;
        if (engineOptionsWatcher_.TakeChanged()) {
            ReReadEngineOptions();
            return true;
        }
        if (fontWatcher_.TakeChanged()) {
            ReReadFonts();
            return true;
        }
    } catch (...) {
        // The idle step never fails.
    }
    return false;
}

void TranslatorAssistantDoc::ReReadEngineOptions() { ReapplyCurrentStyle(); }

void TranslatorAssistantDoc::ReReadFonts() { ui_.RefreshViews(); }

void TranslatorAssistantDoc::GetCurrentLanguagePair(std::string& pair) {
    pair = currentLanguagePair_;
}

void TranslatorAssistantDoc::SetCurrentLanguagePair(const std::string& pair) {
    if (pair == currentLanguagePair_) return;
    currentLanguagePair_ = pair;
    const TranslationEngineSpecRef specification = LocateTranslationEngine(pair);
    NoteEngineChanged(specification);
    SetEngineSpec(specification);
    // Work on the old engine stops, and its error state goes with it.
    ResetAfterBackgroundFailure();
    EngineChanged();
}

void TranslatorAssistantDoc::GetCurrentOptionName(const std::string& pair, std::string& style) {
    const auto kept = stylePerPair_.find(pair);
    if (kept != stylePerPair_.end()) {
        style = kept->second;
        return;
    }
    TAEngineSuiteOwner::GetCurrentOptionName(pair, style);
    try {
        if (!StyleExists(LocateTranslationEngine(pair), style)) style.clear();
    } catch (...) {
        style.clear();
    }
    stylePerPair_[pair] = style;
}

void TranslatorAssistantDoc::SetCurrentOptionName(const std::string& pair,
                                                  const std::string& style) {
    stylePerPair_[pair] = style;
}

void TranslatorAssistantDoc::ValidatePreferences(IDispatch* preferences) {
    const TranslationPreferencesRef reference(preferences);
    ITranslationPreferences2* validated = reference.Preferences();
    if (!validated) throw HResultError(E_NOINTERFACE);
    std::vector<std::u16string> kept;
    bool dropped = false;
    for (const std::u16string& name : reference.GetDictionaryList()) {
        BSTR bstr = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
        const HRESULT hr = validated->ValidateDictionary(bstr, nullptr);
        SysFreeString(bstr);
        if (FAILED(hr)) {
            dropped = true;
            ui_.AddErrorLine(u"Unloading old, damaged or missing User Dictionary.",
                             u"Unloading old, damaged or missing User Dictionary.");
        } else {
            kept.push_back(name);
        }
    }
    if (dropped) reference.SetDictionaryList(kept);
    check_hr(validated->Validate(nullptr));
}

ComPtr<IDispatch> TranslatorAssistantDoc::GetAltSentChooserNotifier() const {
    return altSentChooserNotifier_.As<IDispatch>();
}

ComPtr<IDispatch> TranslatorAssistantDoc::GetFuzzyEditorNotifier() const {
    return fuzzyEditorNotifier_.As<IDispatch>();
}

void TranslatorAssistantDoc::RecordAppletSelection(Applet applet,
                                                   const SentenceSelection& selection) {
    AppletSelection& recorded =
        applet == Applet::AlternateSentenceChooser ? altSentenceSelection_ : fuzzyEditorSelection_;
    recorded.selection = selection;
    recorded.source.clear();
    if (selection.firstSentence >= 0 &&
        static_cast<std::size_t>(selection.firstSentence) < database_.GetSentenceCount())
        recorded.source = database_.GetSentence(selection.firstSentence).GetSourceText();
}

std::optional<AppletSentenceRecord> TranslatorAssistantDoc::RecordedSentence(Applet applet) {
    const AppletSelection& recorded =
        applet == Applet::AlternateSentenceChooser ? altSentenceSelection_ : fuzzyEditorSelection_;
    const SentenceSelection& selection = recorded.selection;
    if (selection.firstSentence < 0) return std::nullopt;
    if (applet == Applet::AlternateSentenceChooser &&
        (selection.sentenceCount != 1 || selection.startOffset == -1 ||
         (selection.side != 0 && selection.side != 1)))
        return std::nullopt;
    return AppletSentenceRecord{static_cast<std::size_t>(selection.firstSentence), recorded.source};
}

void TranslatorAssistantDoc::ActivateApplets(bool active, AltSentenceChooserClient& chooser,
                                             FuzzyEditorClient& fuzzyEditor, LONG mainWindow) {
    const bool wasActivating = std::exchange(activatingApplets_, true);
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{activatingApplets_, wasActivating};
    if (!active) {
        try {
            chooser.DetachAltSentenceChooser();
        } catch (...) {
            // A dead applet is detached all the same.
        }
        try {
            fuzzyEditor.DetachFuzzyEditor();
        } catch (...) {
        }
        UpdateVadoVidedlationPane(false, false);
        return;
    }
    const auto target = [&](ComPtr<IDispatch> notifier) {
        return AppletTarget{mainWindow, GetTranslationEngine().As<IDispatch>(),
                            GetPreferences().As<IDispatch>(), std::move(notifier)};
    };
    try {
        // A shown chooser this engine cannot serve goes, also one the document left took down.
        if (chooser.AltSentenceChooserShownOrWas() && GetTranslationEngine() &&
            !FeatureSupported(u"SupportAlternateSentence"))
            chooser.ReleaseAltSentenceChooser();
        else
            chooser.SetAltSentenceChooserTarget(target(GetAltSentChooserNotifier()));
    } catch (...) {
        // Without an engine, or with an applet that cannot start, the chooser stays as it was.
    }
    try {
        const std::string progID = GetCurrentEngineSpec().GetFuzzyMatchEditorProgID();
        if (fuzzyEditor.HaveFuzzyEditor() && fuzzyEditor.FuzzyEditorIsVisible() && progID.empty())
            fuzzyEditor.ReleaseFuzzyEditor();
        else
            fuzzyEditor.SetFuzzyEditorTarget(target(GetFuzzyEditorNotifier()), progID);
    } catch (...) {
    }
    UpdateVadoVidedlationPane(true, false);
}

void TranslatorAssistantDoc::UpdateVadoVidedlationPane(bool activate, bool force) {
    if (!activate) {
        if (!IsVadoVidedPaneCreated()) return;
        try {
            GetVadoVidedPane().SetEngineEtc(nullptr, nullptr, nullptr);
        } catch (...) {
        }
        return;
    }
    if (!IsVadoVidedPaneCreated() && !force) return;
    try {
        VadoVidedPane& pane = GetVadoVidedPane();
        // The suite's own: an update of a companion never alerts.
        const TranslationEngineSpecRef specification = GetSuite().GetSpec();
        if (specification.IsEmpty()) {
            pane.SetEngineEtc(nullptr, nullptr, nullptr);
            return;
        }
        const std::string pair =
            specification.GetTargetLanguage() + " to " + specification.GetSourceLanguage();
        const TranslationEngineSpecRef reverse = LocateTranslationEngine(pair);
        if (reverse.IsEmpty()) {
            pane.SetEngineEtc(nullptr, nullptr, nullptr);
            return;
        }
        TranslationEngineObjectSuite suite(reverse);
        const ComPtr<ITranslationEngine3> engine = suite.CreateEngineObjects();
        const ComPtr<ITranslationPreferences2> preferences = suite.GetPreferences();
        std::string style;
        GetCurrentOptionName(pair, style);
        LoadStyle(style, reverse, preferences.get());
        pane.SetEngineEtc(engine.get(), preferences.get(), suite.GetSpec().GetDispatch());
    } catch (...) {
        // The window keeps the engine it had.
    }
}

bool TranslatorAssistantDoc::FeatureSupported(const std::u16string& feature) {
    if (!HasEngineObject()) return false;
    try {
        const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
        if (!engine) return false;
        // The cache holds its engine, so the address cannot be another engine's meanwhile.
        if (!featureCache_ || featureCacheEngine_ != engine.get()) {
            featureCache_ = std::make_unique<IFeaturesSupportedHelperCache>(engine.get());
            featureCacheEngine_ = engine.get();
        }
        return featureCache_->IsFeatureSupported(feature);
    } catch (...) {
        return true;
    }
}

bool TranslatorAssistantDoc::FeatureSupportedA(const std::string& feature) {
    std::u16string wide;
    return FeatureSupported(AnsiStringToWString(wide, feature));
}

void TranslatorAssistantDoc::ShowError(const std::u16string& english,
                                       const std::u16string& japanese, const std::u16string& arg1) {
    ui_.ShowAlert(DocumentUserInterface::kError, ui_.UILanguage() == 0 ? english : japanese, arg1);
}

void TranslatorAssistantDoc::ShowInformation(const std::u16string& english,
                                             const std::u16string& japanese,
                                             const std::u16string& arg1) {
    ui_.ShowAlert(DocumentUserInterface::kInformation, ui_.UILanguage() == 0 ? english : japanese,
                  arg1);
}
