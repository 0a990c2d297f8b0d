// TranslatorAssistantDoc: one open bilingual document of the translation editor. It owns the
// sentence database, the document's engine suite (its TAEngineSuiteOwner part), the settings its
// workspace stores, the running background workers and two registry watchers; it opens, imports,
// cuts into sentences and saves. Everything runs on the user-interface thread except the
// watchers' callbacks, which only raise a flag and kick the idle step.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/document-model/name_to_id_table.h"
#include "framework/idle_owner.h"
#include "framework/log_font.h"
#include "framework/registry_key_watcher.h"
#include "framework/ui/current_doc_prefs_dlg.h"
#include "framework/ui/ta_engine_suite_owner.h"
#include "platform/com/objidl.h"
#include "translation-editor/document/applet_notifiers.h"
#include "translation-editor/document/document_user_interface.h"
#include "translation-editor/sentences/sentence_database.h"

class AltSentenceChooserClient;
class IFeaturesSupportedHelperCache;
class BackgroundContextBuilder;
class BackgroundScanner;
class BackgroundTranslator;
class BackgroundUndefWordsScanner;
class FuzzyEditorClient;

inline constexpr char kWorkspaceExtension[] = ".tad";
inline constexpr char kTMXExtension[] = ".tmx";
// The editor preference that names the view kind new windows show.
inline constexpr char kDefaultViewPreference[] = "DefaultView";
inline constexpr char kDefaultViewKind[] = "SideBySide";

// Compares the extension (with its dot) of the path's file name, ignoring ASCII case.
bool HasFileExtension(const std::string& path, const char* extension);
// The file name without folder and extension.
std::string GetFileBaseName(const std::string& path);

// Watches one key of the shared preferences: a change raises the flag and kicks the idle step.
class RegistryKeyWatcherHelper : public RegistryKeyWatcher::Notifier {
  public:
    explicit RegistryKeyWatcherHelper(const char* subKey) : subKey_(subKey) {}
    void SetInterface(DocumentUserInterface* ui) { ui_ = ui; }
    // Failures leave the watch as it was.
    void SetWatching(bool on);
    bool IsWatching() const { return watching_; }
    // Reads and clears the flag in one step: the watch thread may raise it meanwhile.
    bool TakeChanged() { return changed_.exchange(false); }
    bool IsChanged() const { return changed_.load(); }
    void KeyChanged() override;

  private:
    const char* subKey_;
    DocumentUserInterface* ui_ = nullptr;
    std::atomic<bool> changed_{false};
    bool watching_ = false;
    RegistryKeyWatcher watcher_;
};

class SharedFontSettingsRegistryKeyWatcher : public RegistryKeyWatcherHelper {
  public:
    SharedFontSettingsRegistryKeyWatcher()
        : RegistryKeyWatcherHelper("Software\\Zentrovia\\ZTPro\\CommonPreferences\\Fonts") {}
};

class SharedEngineOptionsRegistryKeyWatcher : public RegistryKeyWatcherHelper {
  public:
    SharedEngineOptionsRegistryKeyWatcher()
        : RegistryKeyWatcherHelper(
              "Software\\Zentrovia\\ZTPro\\CommonPreferences\\Translation Engine") {}
};

// The program-wide applet-start flag, set while a command starts a companion program: the main
// frame keeps applets whose window is still hidden meanwhile.
class AppletStartScope {
  public:
    AppletStartScope();
    ~AppletStartScope();
    AppletStartScope(const AppletStartScope&) = delete;
    AppletStartScope& operator=(const AppletStartScope&) = delete;
    static bool Starting();
};

class TranslatorAssistantDoc : public SentenceDatabaseWatcher,
                               public TAEngineSuiteOwner,
                               public CurrentDocPrefsDlg::Document,
                               public IdleOwner::Idler,
                               public AppletNotificationOwner {
  public:
    // The idle owner may be null (no idle task is added then).
    TranslatorAssistantDoc(DocumentUserInterface& ui, IdleOwner* idleOwner);
    ~TranslatorAssistantDoc() override;
    TranslatorAssistantDoc(const TranslatorAssistantDoc&) = delete;
    TranslatorAssistantDoc& operator=(const TranslatorAssistantDoc&) = delete;

    // Every open document, in construction order.
    static const std::vector<TranslatorAssistantDoc*>& OpenDocuments();

    // The engine, created on first use; a new engine runs the engine-change step first.
    ComPtr<ITranslationEngine3> GetTranslationEngine() override;
    // One empty sentence pair, neither Locked nor PostEdited; other state bits stay.
    virtual void ClearToOneEmptySentence();
    virtual void SwitchLanguagePair(const std::string& pair, int kind = 0);
    virtual void MarkModified();

    bool IsPreferencesPanelSupported(const std::string& panel);
    // 0 text, 1 HTML, 2 SGML, from the preferences "HTML" and "SGML"; failures give 0.
    int GetMarkupKind();
    void SetMarkupKind(int kind);

    // The framework's steps.
    bool OnNewDocument();
    bool OnOpenDocument(const std::string& path);
    // ".tad" writes the workspace, ".tmx" the TMX export (case ignored); any other extension
    // asks for Save As and answers false. A failure is reported and keeps the old file.
    bool OnSaveDocument(const std::string& path);
    bool DoSave(const std::string& path, bool replace);
    bool SaveModified();
    void ReportSaveLoadException(const std::string& path, std::exception_ptr failure, bool saving);
    void SetPathName(const std::string& path, bool addToRecentFiles = true);
    const std::string& GetPathName() const { return pathName_; }
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& GetTitle() const { return title_; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified) override { modified_ = modified; }

    // Opening (the open path's pieces).
    bool AskOpenDocumentProperties(const std::string& path, unsigned& codePage);
    bool TranslationStyleExists(const std::string& style);
    // Builds the document from an older-version workspace (".ZTP", ".ZTW"); failures are thrown.
    void ImportLegacyWorkspace(const std::string& path);

    // Import.
    bool ImportTextDocument(const std::string& path, unsigned codePage, bool isPDF);
    void ImportMarkupDocument(const std::string& path, const std::u16string& text);
    void OpenTMXDocument(const std::string& path);
    // Cuts a text with LF line ends into sentences appended to the document.
    bool ScanImportedText(const std::u16string& text);
    // False when a scan already runs or the user cancelled.
    bool RescanSentenceEnds(std::size_t first, std::size_t last, bool force);

    // Saving.
    bool ExportTMX(const std::string& path);
    // Writes and commits the workspace streams; the codec is the exchange library's.
    void SaveToStorage(IStorage* root);
    void LoadFromStorage(IStorage* root);

    // Reset, title and default view.
    void ResetEngineDependentState();
    void SetUntitledTitle();
    void ApplyDefaultView();
    void InitDocumentLayout(bool setUntitledTitle);

    // The engine-change step: ProgIDs, markers and lists of the language pair.
    void EngineChanged();
    // The engine translates with a copy of the document's style whose "UsePreEdit" and
    // "UsePostEdit" are "0"; made again whenever the document changes its style.
    void GiveEngineItsPreferences();
    void ApplyStyle(const TranslationEngineSpecRef& specification, const std::string& pair,
                    const std::string& style) override;
    // The style's user dictionaries and translation-memory files, from the engine change.
    const std::vector<std::string>& UserDictionaries() const { return userDictionaries_; }
    const std::vector<std::string>& TMAFiles() const { return tmaFiles_; }
    // Runs the engine's options editor on the style; true when the style changed.
    bool EditPreferences(const std::string& title, const TranslationEngineSpecRef& specification,
                         IDispatch* preferences, QWidget* parent) override;
    void SetSaveEnginePrefsInFile(bool value);
    bool GetSaveEnginePrefsInFile() const { return saveEnginePrefsInFile_; }
    void RefreshViewsAndState();
    std::vector<std::string> GetViewKinds() { return ui_.ViewKinds(); }

    // The idle step: runs only the watcher part here; true when it handled a flag.
    bool RunIdle() override;

    // TAEngineSuiteOwner: the pair and the styles are kept in the document.
    void GetCurrentLanguagePair(std::string& pair) override;
    void SetCurrentLanguagePair(const std::string& pair) override;
    void GetCurrentOptionName(const std::string& pair, std::string& style) override;
    void SetCurrentOptionName(const std::string& pair, const std::string& style) override;
    // Drops user dictionaries the engine no longer loads (with a log line), then validates.
    void ValidatePreferences(IDispatch* preferences) override;

    // CurrentDocPrefsDlg::Document.
    LOGFONTA GetSourceFont() const override { return sourceFont_; }
    LOGFONTA GetTranslationFont() const override { return translationFont_; }
    void SetFonts(const LOGFONTA& source, const LOGFONTA& translation) override;
    void SetEngineChangeFlag(bool flag) override { SetSaveEnginePrefsInFile(flag); }
    ConfigureEnginesPage::ConfigureEnginesPageOwner& GetEngineSuiteOwner() override {
        return *this;
    }
    TranslationEngineSpecRef GetCurrentEngineSpec() override {
        return TranslationEngineSuiteOwner::GetCurrentEngineSpec();
    }

    SentenceDatabase& Sentences() override { return database_; }
    const SentenceDatabase& Sentences() const { return database_; }

    // The applets' notifiers: the objects handed to the chooser and the fuzzy-match editor.
    ComPtr<IDispatch> GetAltSentChooserNotifier() const;
    ComPtr<IDispatch> GetFuzzyEditorNotifier() const;
    // Records the selection whose sentence is handed to the applet, with that sentence's source
    // as it is now: a choice made after the source changed is not stored.
    void RecordAppletSelection(Applet applet, const SentenceSelection& selection);
    // AppletNotificationOwner: the chooser's record must be a part of one sentence on one side.
    std::optional<AppletSentenceRecord> RecordedSentence(Applet applet) override;
    // The document's window became active (the applets are pointed at this document: its
    // engine, preferences and notifiers) or inactive (they are detached). Failures leave the
    // applets as they are.
    void ActivateApplets(bool active, AltSentenceChooserClient& chooser,
                         FuzzyEditorClient& fuzzyEditor, LONG mainWindow = 0);
    // The back-translation window, when there is one (or force is set), gets the engine of the
    // reverse language pair with the style last chosen for that pair, and no engine when none
    // is registered; a document that stops being active takes its engine away. Failures leave
    // the window as it is.
    void UpdateVadoVidedlationPane(bool activate, bool force);
    NameToIDTable& DictionaryNames() { return dictionaryNames_; }
    DocumentUserInterface& UserInterface() { return ui_; }
    bool EngineInError() const { return engineError_; }
    void SetEngineInError(bool inError) { engineError_ = inError; }
    bool HasSentenceEndScanner() const { return sentenceEndScanner_ != nullptr; }
    const std::string& GetWorkspaceStyleName() const { return workspaceStyleName_; }
    void SetWorkspaceStyleName(const std::string& name) { workspaceStyleName_ = name; }
    bool ListsAreCurrent() const { return listsCurrent_; }
    bool ViewsDirty() const { return viewsDirty_; }
    void ClearViewsDirty() { viewsDirty_ = false; }
    const std::u16string& OpeningMarker() const { return doNotTranslateOpen_; }
    const std::u16string& ClosingMarker() const { return doNotTranslateClose_; }
    const std::vector<std::u16string>& PreEditFiles() const { return preEditFiles_; }
    const std::vector<std::u16string>& PostEditFiles() const { return postEditFiles_; }
    const std::vector<std::u16string>& SentenceEndFiles() const { return sentenceEndFiles_; }
    // The condition file lists of the current engine; the engine-change step fills them.
    void SetConditionFiles(std::vector<std::u16string> sentenceEnd,
                           std::vector<std::u16string> preEdit,
                           std::vector<std::u16string> postEdit) {
        sentenceEndFiles_ = std::move(sentenceEnd);
        preEditFiles_ = std::move(preEdit);
        postEditFiles_ = std::move(postEdit);
    }
    const std::u16string& SentenceEndEditorProgID() const { return sentenceEndEditorProgID_; }
    const std::u16string& PreEditorProgID() const { return preEditorProgID_; }
    const std::u16string& PostEditorProgID() const { return postEditorProgID_; }
    RegistryKeyWatcherHelper& EngineOptionsWatcher() { return engineOptionsWatcher_; }
    RegistryKeyWatcherHelper& FontWatcher() { return fontWatcher_; }
    // Set by the older-workspace import: the next SetPathName of this document does nothing.
    void SkipNextSetPathName() { skipNextSetPathName_ = true; }

    // SentenceDatabaseWatcher: edits stop the work on what they change; splits and joins stop
    // the work on the sentences they cut and renumber the work behind them.
    void AboutToChangeSentence(std::size_t index) override;
    void SentenceChanged(std::size_t index) override;
    void AboutToInsertSentence(std::size_t index) override;
    void SentenceInserted(std::size_t index) override;
    void AboutToRemoveSentenceEnd(std::size_t index) override;
    void SentenceEndRemoved(std::size_t index) override;

    // Commands refuse to run while the document's engine has failed.
    class EngineInErrorStateException : public std::runtime_error {
      public:
        EngineInErrorStateException()
            : std::runtime_error("the document's translation engine is in an error state") {}
    };

    // The translate run: the sentences [first, last] marked NeedsMachineTranslation are
    // translated one after the other; last kToEnd runs to the end of the document.
    static constexpr std::uint32_t kToEnd = 0x7FFFFFFF;
    struct TranslateRun {
        bool running = false;
        std::uint32_t first = 0;
        std::uint32_t last = 0;
    };
    const TranslateRun& GetTranslateRun() const { return translateRun_; }

    // Translation commands (5005, 5006, 5007) and their enabling.
    void OnTranslateSelection();
    void OnTranslateAllRemaining();
    void OnStopTranslation();
    bool CanTranslateSelection();
    bool CanTranslateAllRemaining() const;
    bool CanStopTranslation() const;
    // Starts the background translation of a sentence, unless the sentence-end scan has not
    // passed it yet or its context is still being built.
    void TranslateSentence(std::size_t index);
    bool EnsureTranslationContext(std::size_t index);
    ComPtr<IDispatch> GetTranslationContext() const { return translationContext_; }
    // Builds the context at once, serving the apartment meanwhile.
    ComPtr<IDispatch> WaitForTranslationContext(std::size_t index);
    void StopContextBuilder();

    // The idle steps that drive the background work, in the order the idle hook runs them.
    void PollSentenceEndScanner();
    void StartSentenceEndScan();
    void PollUndefinedWordScanner();
    void StartUndefinedWordScan();
    void MergeBackgroundTranslation();
    // Scans a sentence too long for the background scanner while the user waits; false when
    // a scanner runs or there is no such sentence.
    bool ScanLongSentence(std::size_t index);
    void SetBackgroundScanning(bool on) { automaticScanning_ = on; }

    // Word entries inside the texts, their engine dictionary ids made the document's.
    SharedWordEntries ImportEngineWordEntries(const SharedWordEntries& entries,
                                              std::uint32_t sourceLength,
                                              std::uint32_t translationLength);
    SharedWordEntry ImportEngineWordEntry(const SharedWordEntry& entry);
    // The engine's dictionary list (its index is the engine's dictionary id); empty when the
    // preferences cannot be read.
    virtual std::vector<std::u16string> EngineDictionaryList();

    // Deletes every background worker; true when one existed (the idle step is kicked then).
    bool StopBackgroundWork();
    void StopSentenceEndScanner();
    void StopUndefinedWordScanner();
    void ResetAfterBackgroundFailure();
    bool HasUndefinedWordScanner() const { return undefinedWordScanner_ != nullptr; }
    // Set when the undefined-word scan ended or was given up; read and cleared.
    bool TakeUndefinedWordsChanged() { return std::exchange(undefinedWordsChanged_, false); }
    // False, or throws EngineInErrorStateException.
    bool CheckEngineNotInError() const;
    // "Idle", "Translating", "Scanning", "Error" or "Not Started" in the interface language.
    std::u16string GetTranslationStatusText();
    bool HasBackgroundTranslator() const { return backgroundTranslator_ != nullptr; }
    // The sentence being translated; -1 when none is.
    int TranslatingSentence() const;
    bool HasContextBuilder() const { return contextBuilder_ != nullptr; }
    // Set when background work changed what the selection-dependent windows show.
    bool TakeIdleUpdate() { return std::exchange(idleUpdate_, false); }
    // A view's selection changed: the windows that follow it are updated at the next idle step
    // and the alternatives listed for the old selection are forgotten.
    void NoteSelectionChanged();

    // Sentence state commands.
    void OnLock();
    void OnUnlock();
    void OnAddBookmark();
    void OnRemoveBookmark();
    void OnRemoveAllBookmarks();
    void OnPreviousBookmark();
    void OnNextBookmark();
    // k counts bookmarked sentences from 0 in document order.
    void OnGoToBookmark(std::size_t k);
    void OnRevert();
    void OnRecheckEndOfSentence();
    void OnSetEndOfSentence();
    void OnRemoveEndOfSentence();
    void OnShowPOSSettings();
    bool CanLock();
    bool CanUnlock();
    bool CanAddBookmark();
    bool CanRemoveBookmark();
    bool CanRemoveAllBookmarks() const;
    bool CanGoToNeighbourBookmark();
    bool CanRevert() const;
    bool CanRecheckEndOfSentence() const;
    bool CanSetEndOfSentence();
    bool CanRemoveEndOfSentence();
    bool CanShowPOSSettings();
    bool GetShowPOSSettings() const { return showPOSSettings_; }
    // Whether the engine offers the feature (the cached "SupportPOSSetting").
    virtual bool EngineSupportsPOSSetting();
    // The engine-feature cache: each name is asked of the engine object once. False while the
    // engine has not started (a menu never starts it), true when asking fails, so that a broken
    // question hides no command. The cache is emptied by an engine change.
    bool FeatureSupported(const std::u16string& feature);
    bool FeatureSupportedA(const std::string& feature);
    // Whether the document's engine object exists.
    virtual bool HasEngineObject() { return GetSuite().HasEngine(); }

    // Part-of-speech settings on the selection (30101 "Automatic" clears, 30102 + i sets or
    // toggles off name i of the engine's list).
    void ApplyPOSSetting(int id);
    bool CanApplyPOSSetting();
    // Reloaded from the engine; empty when it offers none.
    std::vector<std::u16string> GetSettablePOSNames();

    // 30003: every undefined word of the source, once each, into a text file the user names.
    void OnExportAllUndefinedWords();
    bool CanExportAllUndefinedWords();
    // The words, one a line (CR LF) in the ANSI code page; stops early when the user stops.
    // Throws HResultError(E_FAIL) when the engine fails, after the words found before.
    void ExportUndefinedWords(std::string& out);
    // 30001: the next undefined word after the selection is selected; the search wraps to the
    // start once when "UndefinedWordsWrapAtEnd" is on, then tells that there is none.
    void OnFindNextUndefinedWord();
    bool CanFindNextUndefinedWord();
    // The first undefined word that starts at or after an offset of the source text, as a
    // range of it; none up to the end. E_NOINTERFACE for an engine that finds none.
    std::optional<std::pair<std::size_t, std::size_t>> FindNextUndefinedWordFrom(
        std::size_t startOffset);

    // Alternate words (33101, 33102 + k): the word under a selection in one sentence gets
    // another translation from the engine.
    bool CanShowAlternateWords();
    // The selection whose alternatives the menu or dialog lists.
    void RecordAlternateWordsSelection(const SentenceSelection& selection) {
        alternateWordsSelection_ = selection;
    }
    // Alternative index of the recorded selection's word, while the selection is still it.
    void ChooseAlternateWord(int index);
    void ReplaceWithAlternateWord(int alternateIndex, const SentenceSelection& selection);
    // A document dictionary id in the engine's numbering; kNoDictID when it has none.
    std::uint32_t MapToEngineID(std::uint32_t documentID);

    // The word at the selection. ClassifySelectionWord answers what the selection holds (the
    // selected text, or the word at a caret, goes to selectedText); the Get...Word calls fill
    // what the word record has (each out parameter may be null) and answer the same.
    enum SelectionWordKind {
        kNoWord = 0,
        kWordWithEntry = 1,
        kNotAWordSelection = 2,
        kWordWithoutEntry = 3
    };
    const SentenceInfo* GetSelectedSentence(const SentenceSelection& selection) const;
    int ClassifySelectionWord(std::u16string* selectedText);
    int GetSelectedSourceWord(std::u16string* sourceOut, std::u16string* translationOut,
                              std::u16string* dictionaryOut, std::u16string* posOut);
    // As GetSelectedSourceWord; a selection in the translation finds its entry there.
    int GetSelectedWordInfo(std::u16string* sourceOut, std::u16string* translationOut,
                            std::u16string* dictionaryOut, std::u16string* posOut);
    // A new user-dictionary entry of the engine's browsing service, filled from the word, for a
    // fresh style listing the word's dictionary and the user dictionary. Failures are thrown.
    ComPtr<IDispatch> NewUserDictionaryEntry(const std::u16string& sourceWord,
                                             const std::u16string& translationWord,
                                             const std::u16string& dictionaryName,
                                             const std::u16string& userDictionaryName,
                                             const std::u16string& posName);
    // Opens the dictionary browser on that entry, to be added to the user dictionary.
    void AddWordToUD(const std::u16string& sourceWord, const std::u16string& translationWord,
                     const std::u16string& dictionaryName, const std::u16string& userDictionaryName,
                     const std::u16string& posName);

    // 33201 Alternate Sentences and 5008 Fuzzy Translate: the applet, pointed at this document,
    // gets the selected sentence (nothing while background work runs or for a selection over
    // several sentences) and shows its window. Failures are thrown (E_NOINTERFACE for a missing
    // engine or applet).
    bool CanShowAlternateSentences();
    bool CanShowFuzzyTranslation();
    void ShowAlternateSentences(AltSentenceChooserClient& chooser, LONG mainWindow = 0);
    void ShowFuzzyTranslation(FuzzyEditorClient& editor, LONG mainWindow = 0);

    // The document commands by id: false for an id the document does not serve; the enabled
    // and checked state of one it serves.
    bool OnDocumentCommand(int id);
    std::optional<bool> IsDocumentCommandEnabled(int id);
    std::optional<bool> IsDocumentCommandChecked(int id) const;

  protected:
    // The idle step's acts on a watcher flag; the editor's shell extends them.
    virtual void ReReadEngineOptions();
    virtual void ReReadFonts();

  private:
    bool OpenByKind(const std::string& path);
    bool SaveWorkspace(const std::string& path);
    void SetUpEngineAfterOpen(int kind);
    void ShowError(const std::u16string& english, const std::u16string& japanese,
                   const std::u16string& arg1 = {});
    void ShowInformation(const std::u16string& english, const std::u16string& japanese,
                         const std::u16string& arg1 = {});
    bool AnyWorkerRunning() const;
    // One engine call for the first undefined word of a text, on a worker thread while the
    // windows are served; stopped when the progress window is cancelled.
    struct UndefinedWordAnswer {
        bool stopped = false;
        std::uint32_t start = 0, end = 0;  // in the text; start == end: no word
    };
    UndefinedWordAnswer ScanForUndefinedWord(IUnknown* engine, const std::u16string& text,
                                             ProgressWindow* progress);
    bool CanHandSentenceToApplet(const SentenceSelection& selection) const;
    void FillFromEntry(const SentenceInfo& sentence, const SharedWordEntry& entry,
                       std::u16string* translationOut, std::u16string* dictionaryOut,
                       std::u16string* posOut);
    // Shared by the translation-run steps.
    void ContinueTranslateRun();
    void MergeFinishedTranslation(BackgroundTranslator& translator);
    // Sentence-end commands' pieces.
    bool UnlockToChangeEnd(std::size_t index);
    bool JoinSelectedSentences(const SentenceSelection& selection);
    void SetSourceLength(std::size_t index, std::size_t length);
    // The user's own end of a sentence: its new length, kept as the user set it.
    void SetManualSentenceEnd(std::size_t index, std::size_t length);
    std::size_t SourceLength(std::size_t index) const;
    // The selected sentences, clipped to the document; empty without a selection.
    std::pair<std::size_t, std::size_t> SelectedRange(const SentenceSelection& selection) const;
    void MarkStateChanged();
    // A structural change from outside the running scan makes its results stale.
    void NoteStructureChanged(std::size_t first, std::size_t last, int shift);

    DocumentUserInterface& ui_;
    IdleOwner* idleOwner_;
    std::map<std::string, bool> panelSupport_;
    // The feature answers of one engine object; made again for another one.
    std::unique_ptr<IFeaturesSupportedHelperCache> featureCache_;
    IUnknown* featureCacheEngine_ = nullptr;
    bool activatingApplets_ = false;
    std::u16string engineSourceLanguage_, engineTargetLanguage_;
    bool engineError_ = false;
    SentenceDatabase database_;
    NameToIDTable dictionaryNames_;
    bool viewsDirty_ = true;
    std::unique_ptr<BackgroundScanner> sentenceEndScanner_;
    bool scannerStale_ = false;
    std::unique_ptr<BackgroundTranslator> backgroundTranslator_;
    std::unique_ptr<BackgroundUndefWordsScanner> undefinedWordScanner_;
    bool undefinedWordsChanged_ = false;
    std::unique_ptr<BackgroundContextBuilder> contextBuilder_;
    std::unique_ptr<BackgroundContextBuilder> retiredBuilder_;
    bool waitingOnBuilder_ = false;
    ComPtr<IDispatch> translationContext_;
    std::int64_t contextPreparedFor_ = -1;
    TranslateRun translateRun_;
    // Set while the document stores a result: its own change must not stop its workers.
    bool storingResult_ = false;
    // The pair of sentences a join in progress makes one.
    std::size_t joiningFirst_ = 0;
    bool idleUpdate_ = false;
    bool showPOSSettings_ = false;
    std::vector<std::u16string> settablePOSNames_;
    SentenceSelection alternateWordsSelection_;
    bool automaticScanning_ = true;
    SharedEngineOptionsRegistryKeyWatcher engineOptionsWatcher_;
    std::string currentEngineName_;
    std::string currentLanguagePair_;
    std::map<std::string, std::string> stylePerPair_;
    std::string workspaceStyleName_;
    bool saveEnginePrefsInFile_ = false;
    std::vector<std::u16string> sentenceEndFiles_, preEditFiles_, postEditFiles_;
    std::vector<std::string> userDictionaries_, tmaFiles_;
    std::u16string sentenceEndEditorProgID_, preEditorProgID_, postEditorProgID_;
    std::u16string doNotTranslateOpen_, doNotTranslateClose_;
    bool listsCurrent_ = false;
    LOGFONTA sourceFont_{}, translationFont_{};
    SharedFontSettingsRegistryKeyWatcher fontWatcher_;
    std::string pathName_;
    std::string title_;
    bool modified_ = false;
    bool skipNextSetPathName_ = false;
    struct AppletSelection {
        SentenceSelection selection;
        std::u16string source;
    };
    AppletSelection altSentenceSelection_, fuzzyEditorSelection_;
    std::shared_ptr<AppletNotificationLink> notificationLink_;
    ComPtr<AltSentChooserNotifier> altSentChooserNotifier_;
    ComPtr<FuzzyEditorNotifier> fuzzyEditorNotifier_;
};
