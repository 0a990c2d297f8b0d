/*
 * Runs the editor from start to shutdown and carries out its commands. StartProgram registers the
 * COM side first; a start by an automation client stops there, without windows, while a normal
 * start goes on to build the main frame, the document manager and the idle work. The frame calls
 * back through function members set here, so menu state comes from IsCommandEnabled and
 * IsCommandChecked and a chosen command goes to OnCommand. The two applet clients, the document
 * manager and the frame are shared by nearly all methods, and several of them stay null in an
 * automation start. EndProgram takes everything down in an order that lets documents go before the
 * frame they live in.
 */
#include "translation-editor/program/translator_assistant_app.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QSessionManager>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "framework/app_template_command_line.h"
#include "framework/common_prefs.h"
#include "framework/dictionary_browsing_remoting.h"
#include "framework/engine_suite.h"
#include "framework/published_engine_locator.h"
#include "framework/translation_engine_remoting.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/app_prefs_dlg.h"
#include "framework/ui/doc_prefs_dlg.h"
#include "framework/ui/server_module.h"
#include "framework/ui/ui_text.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/server_module.h"
#include "platform/ui/application.h"
#include "platform/win32/message_queue.h"
#include "translation-editor/document/applet_clients.h"
#include "translation-editor/document/dictionary_browser_holder.h"
#include "translation-editor/document/dictionary_commands.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/ui/about_dialog.h"
#include "translation-editor/ui/application_failure_alerts.h"
#include "translation-editor/ui/child_frame.h"
#include "translation-editor/ui/document_manager.h"
#include "translation-editor/ui/editor_failure_report.h"
#include "translation-editor/ui/editor_helpers.h"
#include "translation-editor/ui/editor_message_box.h"
#include "translation-editor/ui/editor_work_host.h"
#include "translation-editor/ui/error_logging_window.h"
#include "translation-editor/ui/main_frame.h"
#include "translation-editor/ui/print_support.h"
#include "translation-editor/ui/sentence_properties_window.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"
#include "translation-editor/ui/undefined_words_dialogs.h"
#include "translation-editor/ui/word_properties_window.h"

namespace {

bool Japanese() { return UILanguageState::GetLanguage() == kUILanguageJapanese; }

namespace command {
// These ids are matched in OnCommand, IsCommandEnabled and IsCommandChecked. A new id needs a case
// in the first two at least: without one OnCommand returns false and IsCommandEnabled gives no
// answer for it.
constexpr int kFuzzyTranslate = 5008;
constexpr int kAlternateSentences = 33201;
constexpr int kAbout = 57664;
constexpr int kAppOptions = 34001;
constexpr int kNewDocOptions = 34003;
constexpr int kSharedOptions = 34005;
constexpr int kStyleManager = 30500;
constexpr int kSentenceProperties = 30501;
constexpr int kWordProperties = 33303;
constexpr int kVadoVidedStatusBar = 34004;
constexpr int kAltSentenceWindow = 24121;
constexpr int kFuzzyWindow = 24122;
// This id and kVadoVidedWindow lead to the same toggle and share their enabled and checked states,
// so a change to one case label has to be made for the other too.
constexpr int kShowVadoVidedWindow = 5009;
constexpr int kVadoVidedWindow = 24113;
constexpr int kErrorLog = 24112;
constexpr int kNew = 57600;
constexpr int kOpen = 57601;
constexpr int kClose = 57602;
constexpr int kSave = 57603;
constexpr int kSaveAs = 57604;
constexpr int kNothing = 25111;
constexpr int kPrintSetup = 57606;
}  // namespace command

constexpr char kVadoVidedStatusBarPreference[] = "ShowStatusBarInVadoVidedWindow";

// Starts one of the suite's small applets and hands it its first command; failures are thrown
// as the applet failures of the failure table (an object without the applet interface as
// E_NOINTERFACE).
void StartBrinuApplet(std::string_view progID) {
    const ComPtr<IUnknown> object = CreateApplet(progID, "");
    const ComPtr<IBrinuAppletInterface> applet = object.As<IBrinuAppletInterface>();
    if (!applet) throw HResultError(E_NOINTERFACE);
    // Both BSTR temporaries live until the end of the full expression, so the pointers from get()
    // stay valid during the whole call.
    check_hr(applet->Command(0, BStr(u"").get(), BStr(u"").get()));
    // The applet raises its own window once it has a command; its handle is asked for as the
    // applets expect.
    LONG window = 0;
    // The handle itself is not used afterwards; only a failing result matters, and it is thrown
    // like the others.
    check_hr(applet->GetHwnd(&window));
}

// The texts of the platform's file exceptions.
std::u16string FileExceptionText(const std::filesystem::filesystem_error& error) {
    // Comparing with std::errc goes through the error category's mapping, so platform codes are
    // matched by meaning and not by number. Any code outside these two conditions gets the general
    // text.
    const bool sharing = error.code() == std::errc::text_file_busy ||
                         error.code() == std::errc::device_or_resource_busy;
    if (Japanese())
        return sharing ? u"ファイル共有違反です。" : u"特定できないファイルエラーが発生しました。";
    return sharing ? u"Sharing violation exception." : u"Miscellaneous file exception.";
}

// The value starts as true, so a preference that ReadBool leaves untouched counts as on.
bool PreferenceOn(const char* name) {
    bool on = true;
    TranslatorAssistantPrefFile().ReadBool(name, on);
    return on;
}

}  // namespace

void TAAppInfo::ReportHResult(HRESULT hr) {
    // snprintf is given the size of this buffer, so a longer message would be cut and still end in
    // a null.
    char text[160];
    // The code passes through uint32_t before it is widened. Where long has 64 bits, a negative
    // HRESULT such as E_NOINTERFACE would otherwise be sign-extended and print as
    // 0xffffffff80004002 instead of 0x80004002.
    std::snprintf(text, sizeof text,
                  Japanese() ? "\x83\x52\x83\x7d\x83\x93\x83\x68\x82\xaa\x8e\xc0\x8d\x73\x82\xc5"
                               "\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42"
                               "0x%lx"
                             : "An exception occurred in processing that command. 0x%lx",
                  static_cast<unsigned long>(static_cast<uint32_t>(hr)));
    GuardedAlert(304, text);
}

const char* TAAppInfo::GetDisplayTitle() const {
    // The text is kept in title_ so that the returned pointer outlives the call. It is good only
    // until the next call, which assigns title_ again.
    title_ = ToUiText(EditorProgramTitle());
    return title_.c_str();
}

// Each living application object holds one lock on the server module, given back in the
// destructor. In an automation start the release of the last lock posts WM_QUIT, so these two
// calls must stay paired: a missing unlock would keep the process running, an extra one could end
// it under a client.
TranslatorAssistantApplication::TranslatorAssistantApplication() {
    EditorServerModule().Lock().Lock();
}

TranslatorAssistantApplication::~TranslatorAssistantApplication() {
    EditorServerModule().Lock().Unlock();
}

// The interface id is ignored: whichever is asked for, the caller gets the same table, constructed
// without entries at the first call.
const DispatchTable<TranslatorAssistantApplication>&
TranslatorAssistantApplication::DispatchTableOf(REFIID) {
    static const DispatchTable<TranslatorAssistantApplication> table{};
    return table;
}

// S_FALSE is a success code, so a caller has to compare with S_OK; testing with SUCCEEDED would
// take every interface as supported.
HRESULT TranslatorAssistantApplication::InterfaceSupportsErrorInfo(REFIID riid) {
    return IsEqualIID(riid, IID_IRivezurorudIdoredozaApplication) ? S_OK : S_FALSE;
}

// The module is built at the first call. Its factory lambda calls this function again, which works
// because the lambda runs only when a class factory is wanted; running it during construction
// would re-enter the initialization of the same static.
ServerModule& EditorServerModule() {
    static ServerModule module({{CLSID_RivezurorudIdoredozaApplication, kApplicationProgId, [] {
                                     return ComPtr<IUnknown>(
                                         make_com<ClassFactory<TranslatorAssistantApplication>>(
                                             &EditorServerModule().Lock()));
                                 }}});
    return module;
}

// Keeps the status panes in step with the active document at idle time.
class TranslatorAssistantApp::StatusIdler : public IdleOwner::Idler {
  public:
    explicit StatusIdler(TranslatorAssistantApp& app) : app_(app) {}
    bool RunIdle() override {
        MainFrame* frame = app_.Frame();
        if (frame == nullptr) return false;
        ChildFrame* child = frame->ActiveChild();
        TranslatorAssistantDoc* document = child ? child->Document() : nullptr;
        // Attaching happens only when the active document changes, not at each pass. Closing the
        // last document also counts as a change: the status bar is then attached to null.
        if (document != owner_) {
            // The choosers show the active document's engine and style.
            owner_ = document;
            // owner_ is already updated here, so an attach that throws is reported once per change
            // of document. Setting it afterwards would bring the report up again at each idle
            // pass.
            try {
                frame->StatusBar()->AttachOwner(document, false);
            } catch (...) {
                ReportEditorFailure(std::current_exception());
            }
        }
        frame->UpdateBarButtons();
        // The sentence-properties window's buttons follow the active document.
        try {
            // The Have call comes first so that idle work does not reach for a window that nobody
            // has opened.
            if (HaveSentencePropertiesWindow() && GetSentencePropertiesWindow().Window())
                GetSentencePropertiesWindow().UpdateControlStates();
        } catch (...) {
            // Tried again at the next idle pass.
        }
        if (document == nullptr) {
            frame->UpdateStatusPanes(std::nullopt);
            return false;
        }
        StatusPaneTexts texts;
        texts.activity = QString::fromStdU16String(document->GetTranslationStatusText());
        SentenceDatabase& db = document->Sentences();
        texts.sentenceCount = static_cast<int>(db.GetSentenceCount());
        // Where the selection of the focused text view (else the first) lies.
        const auto views = child->findChildren<TAStyledWordWrappedInteractor*>();
        // The first view is the fallback when none has the focus, for instance while a tool window
        // is being used; the panes then still show a position.
        TAStyledWordWrappedInteractor* view = views.isEmpty() ? nullptr : views.front();
        for (TAStyledWordWrappedInteractor* candidate : views)
            if (candidate->hasFocus()) view = candidate;
        if (view != nullptr) {
            // The side is told by identity: the view edits the source text exactly when its store
            // is the very object the database holds for the source. The pane takes 0 for source
            // and 1 for translation.
            const bool source = &view->TextStore() == &db.SourceStore();
            texts.selectionSide = source ? 0 : 1;
            const std::size_t at = view->SelectionEnd();
            // The database counts sentences from zero and the pane from one, so an offset found in
            // the sentence with index 4 is shown as 5. With a range selected, its end decides, not
            // its start.
            texts.lastSelectedSentence =
                1 + static_cast<int>(source ? db.FindSentenceBySourceOffset(at)
                                            : db.FindSentenceByTranslationOffset(at));
        }
        frame->UpdateStatusPanes(texts);
        return false;
    }

  private:
    TranslatorAssistantApp& app_;
    // The document the status bar was last attached to. It is only compared, never dereferenced,
    // since the document may have been closed since then. Null at the start, so nothing is
    // attached until a document becomes active.
    TranslatorAssistantDoc* owner_ = nullptr;
};

// Last stop for exceptions that escape a window's event handling. Reporting can show a message
// box, whose own event loop may let another exception escape into this method; the flag sends such
// a nested failure to stderr instead of stacking a second box on the first.
void TranslatorAssistantApp::ProcessWndProcException(std::exception_ptr failure) {
    static bool reporting = false;
    if (reporting) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ZPRivezurorudIdoredoza: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "ZPRivezurorudIdoredoza: unknown failure\n");
        }
        return;
    }
    reporting = true;
    // Clears the flag on every way out, including the early return below and an exception thrown
    // while reporting. If it stayed set, all later failures would go to stderr only.
    struct Done {
        ~Done() { reporting = false; }
    } done;
    const int language = UILanguageState::GetLanguage();
    // Failures the shared table can describe are reported from it. Only those it classes as
    // unknown go on to be sorted by type below.
    if (DescribeStandardFailure(failure, language).kind != FailureMessage::kUnknown) {
        ReportEditorFailure(failure);
        return;
    }
    ApplicationFailureAlerts alerts;
    try {
        // Rethrowing is the way to get at the type held in an exception_ptr; the catch clauses
        // then pick the text, with the last one taking whatever is left.
        std::rethrow_exception(failure);
    } catch (const TranslatorAssistantDoc::EngineInErrorStateException&) {
        ReportEditorFailure(failure);
    } catch (const std::filesystem::filesystem_error& e) {
        alerts.ShowErrorText(FileExceptionText(e));
    } catch (...) {
        alerts.ShowErrorText(Japanese() ? u"例外が発生しコマンドが実行できませんでした。"
                                        : u"An unspecified error occured.");
    }
}

// Both clients are made here and not in StartProgram, so they exist in an automation start as
// well. EndProgram, IsCommandChecked and ReleaseHiddenCompanions use them without a null test.
TranslatorAssistantApp::TranslatorAssistantApp()
    : altSentenceChooser_(std::make_unique<AltSentenceChooserClient>()),
      // No dictionary browser is held yet: the editor is handed none.
      fuzzyEditor_(std::make_unique<FuzzyEditorClient>([] { return ComPtr<IDispatch>(); })) {}

TranslatorAssistantApp::~TranslatorAssistantApp() = default;

bool TranslatorAssistantApp::StartProgram() {
    SetMainWindowThread(GetCurrentThreadId());
    // The engine runs in its own server process: its interfaces, the client objects of a
    // translation and its dictionary browsing service (Add Word's entries) cross to it.
    RegisterTranslationEngineRemoting();
    RegisterDictionaryBrowsingRemoting();
    const AppTemplateCommandLine commandLine(Arguments());
    RegisterFileAssociation("ZPRivezurorudIdoredoza.Document",
                            "Zentrovia PRO Rivezurorud Idoredoza Document", ".tad", 129,
                            FileAssociationMode::TakeOverWhenRegistering);
    startedByCOM_ = commandLine.StartedByCOM();
    // Set before the class objects are reachable, so no client's release goes unseen.
    if (startedByCOM_) {
        // The last unlock may happen on another thread, and PostQuitMessage would then reach that
        // thread's queue. The id is therefore taken here, on the starting thread, and the message
        // is posted to it by id.
        const DWORD mainThread = GetCurrentThreadId();
        EditorServerModule().Lock().SetLastUnlockCallback(
            [mainThread] { PostThreadMessageW(mainThread, WM_QUIT, 0, 0); });
    }
    if (!StartCOMServer(EditorServerModule(), commandLine)) return false;
    locator_ = std::make_unique<EngineLocatorRegistration>();
    EnableIdleTimer(true, 3000);
    // An automation start ends here with frame_, docManager_, workHost_ and statusIdler_ still
    // null. This is why OpenDocumentFile, ActiveDocument, AnyDocumentOpen and EndProgram test for
    // them.
    if (startedByCOM_) return true;

    // Message boxes and the printing window carry it; DoMessageBox puts the title in its place.
    QGuiApplication::setApplicationDisplayName(EditorApplicationName());
    ui::SetEscapedExceptionHandler(&TranslatorAssistantApp::ProcessWndProcException);
    frame_ = std::make_unique<MainFrame>();
    // The callbacks are set before LoadFrame, so they are in place for whatever the frame asks
    // while it is being built. They capture this, so the frame must not outlive the application
    // object; EndProgram resets it.
    frame_->applicationCommand = [this](int id) { return OnCommand(id); };
    frame_->applicationCommandEnabled = [this](int id) { return IsCommandEnabled(id); };
    frame_->applicationCommandChecked = [this](int id) { return IsCommandChecked(id); };
    frame_->deactivated = [this] { ReleaseHiddenCompanions(); };
    frame_->recentFiles = [this] {
        std::vector<std::string> files;
        if (const ui::RecentFileList* list = GetRecentFileList())
            for (const std::filesystem::path& file : list->Files()) files.push_back(file.string());
        return files;
    };
    frame_->childActivated = [this](ChildFrame* child, bool active) {
        ActivateDocument(child->Document(), active);
    };
    frame_->anyDocumentOpen = [this] { return AnyDocumentOpen(); };
    if (!frame_->LoadFrame()) return false;
    SetMainWindow(frame_.get());
    // The frame is the context object of the connection, so Qt drops the connection when the frame
    // is destroyed and the lambda cannot run with frame_ already reset.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, frame_.get(),
                     [this](QSessionManager& manager) {
                         if (!frame_->QueryEndSession()) manager.cancel();
                     });
    workHost_ = std::make_shared<EditorWorkHost>();
    auto docTemplate = std::make_unique<MyDocTemplate>(*frame_, this, workHost_);
    // Done while the template is still held here: the next line moves it into the document
    // manager. The template gets plain pointers; the application keeps the clients and destroys
    // them.
    docTemplate->SetApplets(altSentenceChooser_.get(), fuzzyEditor_.get());
    docManager_ = std::make_unique<ZTTADocManager>(std::move(docTemplate));
    // The result is dropped; the call is there so that the log window exists before the first
    // document is opened.
    ErrorLoggingWindow::Get();
    statusIdler_ = std::make_unique<StatusIdler>(*this);
    // The idler is registered by plain pointer, so EndProgram has to remove it before statusIdler_
    // is destroyed.
    AddIdler(statusIdler_.get());
    // Closing the main window asks each document to save its changes, then ends the program.
    frame_->canClose = [] {
        // The first document whose SaveModified returns false stops the loop and keeps the window
        // open. Those asked before it have already been dealt with and are not asked again in this
        // round.
        for (TranslatorAssistantDoc* document : TranslatorAssistantDoc::OpenDocuments())
            if (!document->SaveModified()) return false;
        return true;
    };
    frame_->closed = [] { PostQuitMessage(0); };

    try {
        // Without a file an empty path asks for a new document. A named file that yields null ends
        // the start, while one that throws is reported and leaves the program running with its
        // window. Only the first name is opened here.
        if (commandLine.FileNames().empty()) {
            OpenDocumentFile("");
        } else if (OpenDocumentFile(commandLine.FileNames().front()) == nullptr) {
            return false;
        }
    } catch (...) {
        ReportEditorFailure(std::current_exception());
    }
    frame_->BringToFront();
    return true;
}

int TranslatorAssistantApp::EndProgram() {
    // Cleared first, because the releases that follow could drop the last lock and post another
    // WM_QUIT during shutdown.
    EditorServerModule().Lock().SetLastUnlockCallback({});
    EditorServerModule().RevokeServerClassObjects();
    // Null after an automation start, or when the frame failed to load.
    if (statusIdler_) RemoveIdler(statusIdler_.get());
    altSentenceChooser_->ReleaseAltSentenceChooser();
    fuzzyEditor_->ReleaseFuzzyEditor();
    if (HaveWordPropertiesWindow()) DestroyWordPropertiesWindow();
    if (HaveSentencePropertiesWindow()) DestroySentencePropertiesWindow();
    // The template inside the manager was built with a reference to *frame_, so the manager has to
    // go before frame_ is reset below.
    docManager_.reset();
    // The tool windows and companions the documents shared go before the application.
    DestroyUndefinedWordDialogs();
    if (IsVadoVidedPaneCreated()) ReleaseVadoVidedPane();
    if (IsDictionaryBrowserHolderCreated()) ReleaseDictionaryBrowserHolder();
    ErrorLoggingWindow::Destroy();
    frame_.reset();
    locator_.reset();
    return 0;
}

// Runs in the instance that is already open, with the arguments of the later start. All named
// files are opened, but the try encloses the whole loop: an exception at one file is reported and
// the files after it are not opened.
void TranslatorAssistantApp::OnInstanceHandOver(const std::vector<std::string>& arguments) {
    AppBase::OnInstanceHandOver(arguments);
    const AppTemplateCommandLine commandLine(arguments);
    try {
        for (const std::string& file : commandLine.FileNames()) OpenDocumentFile(file);
    } catch (...) {
        ReportEditorFailure(std::current_exception());
    }
}

// Returns the document that already shows the file, or the result of the document manager, which
// may be null. An empty path skips the search and asks for a new document.
TranslatorAssistantDoc* TranslatorAssistantApp::OpenDocumentFile(const std::string& path) {
    if (!docManager_) return nullptr;
    if (!path.empty()) {
        // Both sides are brought to canonical form before comparing, so a relative and an absolute
        // spelling of one file lead to one document instead of two that would overwrite each
        // other's changes.
        const std::string wanted = CanonicalDocumentPath(path);
        for (TranslatorAssistantDoc* document : TranslatorAssistantDoc::OpenDocuments()) {
            // A document not yet saved has no path and can never be the one wanted.
            if (document->GetPathName().empty() ||
                CanonicalDocumentPath(document->GetPathName()) != wanted)
                continue;
            if (ChildFrame* child = docManager_->Template().FrameOf(document))
                frame_->MdiArea()->setActiveSubWindow(child);
            return document;
        }
    }
    return docManager_->OpenDocumentFile(path);
}

void TranslatorAssistantApp::OpenRecentFile(std::size_t index) {
    ui::RecentFileList* list = GetRecentFileList();
    if (list == nullptr || index >= list->Files().size()) return;
    // Copied, not referenced, so the path stays valid if the list changes while the file is being
    // opened.
    const std::string path = list->Files()[index].string();
    // A file that cannot be opened any more leaves the list.
    bool opened = false;
    try {
        opened = OpenDocumentFile(path) != nullptr;
    } catch (...) {
        // The entry is removed here and the exception passed on, so the caller still reports why
        // the file did not open. The line after the try handles the other case, a null result
        // without an exception.
        list->Remove(index);
        throw;
    }
    if (!opened) list->Remove(index);
}

bool TranslatorAssistantApp::AnyDocumentOpen() const {
    return docManager_ && docManager_->Template().DocumentCount() > 0;
}

TranslatorAssistantDoc* TranslatorAssistantApp::ActiveDocument() const {
    ChildFrame* active = frame_ ? frame_->ActiveChild() : nullptr;
    return active ? active->Document() : nullptr;
}

// An empty optional means that the id is not decided here, which is different from false, a known
// command that is disabled now.
std::optional<bool> TranslatorAssistantApp::IsCommandEnabled(int id) {
    ChildFrame* active = frame_ ? frame_->ActiveChild() : nullptr;
    TranslatorAssistantDoc* document = ActiveDocument();
    // The offset from kRecentFile is the index in the list: with three files, kRecentFile + 2 is
    // the last enabled entry and kRecentFile + 3 is disabled.
    if (id >= frame_command::kRecentFile && id <= frame_command::kRecentFileLast) {
        const ui::RecentFileList* list = GetRecentFileList();
        return list != nullptr &&
               static_cast<std::size_t>(id - frame_command::kRecentFile) < list->Files().size();
    }
    switch (id) {
        case command::kAbout:
        case command::kAppOptions:
        case command::kNewDocOptions:
        case command::kSharedOptions:
        case command::kStyleManager:
        case command::kVadoVidedStatusBar:
        case command::kErrorLog:
        case command::kNew:
        case command::kOpen:
        case command::kPrintSetup:
        case command::kNothing:
            return true;
        case command::kClose:
        case command::kSave:
        case command::kSaveAs:
            return active != nullptr;
        case command::kSentenceProperties:
        case command::kWordProperties:
        case command::kShowVadoVidedWindow:
        case command::kVadoVidedWindow:
            return AnyDocumentOpen();
        // A visible window can be toggled off even when no document is open, so the checked state
        // is asked before the document. kFuzzyWindow below follows the same rule.
        case command::kAltSentenceWindow:
            // Asking the engine never starts it.
            if (IsCommandChecked(id).value_or(false)) return true;
            return document != nullptr && document->FeatureSupported(u"SupportAlternateSentence");
        case command::kFuzzyWindow:
            return IsCommandChecked(id).value_or(false) ||
                   (document != nullptr && document->GetSuite().HasFuzzyMatchEditor());
        case command::kAlternateSentences:
            return document != nullptr && document->CanShowAlternateSentences();
        case command::kFuzzyTranslate:
            return document != nullptr && document->CanShowFuzzyTranslation();
        default:
            return std::nullopt;
    }
}

// Every window case asks whether the window exists before it asks for visibility. Menu updates
// come through here, and they must not bring a companion into being just to learn that it is
// hidden.
std::optional<bool> TranslatorAssistantApp::IsCommandChecked(int id) const {
    switch (id) {
        case command::kErrorLog:
            return ErrorLoggingWindow::Exists() && ErrorLoggingWindow::Get().isVisible();
        case command::kSentenceProperties:
            return HaveSentencePropertiesWindow() && GetSentencePropertiesWindow().Window() &&
                   GetSentencePropertiesWindow().Window()->isVisible();
        case command::kWordProperties:
            return HaveWordPropertiesWindow() && GetWordPropertiesWindow().Window() &&
                   GetWordPropertiesWindow().Window()->isVisible();
        case command::kVadoVidedStatusBar:
            return PreferenceOn(kVadoVidedStatusBarPreference);
        case command::kAltSentenceWindow:
            return altSentenceChooser_->HaveAltSentenceChooser() &&
                   altSentenceChooser_->AltSentenceChooserIsVisible();
        case command::kFuzzyWindow:
            return fuzzyEditor_->HaveFuzzyEditor() && fuzzyEditor_->FuzzyEditorIsVisible();
        case command::kShowVadoVidedWindow:
        case command::kVadoVidedWindow:
            return IsVadoVidedPaneCreated() && GetVadoVidedPane().IsVisible();
        default:
            return std::nullopt;
    }
}

void TranslatorAssistantApp::ActivateDocument(TranslatorAssistantDoc* document, bool active) {
    if (document == nullptr) return;
    // A companion program that starts or takes a new target may take the foreground: the
    // window that had it gets it back, when it is still there.
    const QPointer<QWidget> foreground = QApplication::activeWindow();
    try {
        document->ActivateApplets(active, *altSentenceChooser_, *fuzzyEditor_);
    } catch (...) {
        // The companions stay as they were.
    }
    if (docManager_) docManager_->Template().ActivateCompanions(document, active);
    // Only an activation gives the foreground back, and only if the active window really changed.
    // The QPointer turns null if the window was destroyed in the meantime.
    if (active && foreground && QApplication::activeWindow() != foreground)
        foreground->activateWindow();
}

// Called when the main frame is deactivated. A companion the user has closed is only hidden, still
// held by this process; releasing it here lets it go, while visible ones are left alone.
void TranslatorAssistantApp::ReleaseHiddenCompanions() {
    if (altSentenceChooser_->HaveAltSentenceChooser() &&
        !altSentenceChooser_->AltSentenceChooserIsVisible())
        altSentenceChooser_->ReleaseAltSentenceChooser();
    // This has to come before the dictionary browser test below, which keeps the browser as long
    // as a fuzzy editor is held. With a hidden editor and a hidden browser, the editor goes first
    // and the browser then goes in the same call.
    if (fuzzyEditor_->HaveFuzzyEditor() && !fuzzyEditor_->FuzzyEditorIsVisible())
        fuzzyEditor_->ReleaseFuzzyEditor();
    if (IsVadoVidedPaneCreated() && !GetVadoVidedPane().IsVisible()) ReleaseVadoVidedPane();
    // Not while a command is bringing the browser up.
    if (!IsActivatingDictionaryBrowser() && IsDictionaryBrowserHolderCreated() &&
        !GetDictionaryBrowserHolder().IsBrowserVisible() && !fuzzyEditor_->HaveFuzzyEditor())
        ReleaseDictionaryBrowserHolder();
}

// Toggling off releases the chooser instead of hiding it, so toggling on starts from a fresh one.
// The active document is connected first; without a document ActivateDocument returns at once.
void TranslatorAssistantApp::ToggleAltSentenceWindow() {
    if (IsCommandChecked(command::kAltSentenceWindow).value_or(false)) {
        altSentenceChooser_->ReleaseAltSentenceChooser();
        return;
    }
    ActivateDocument(ActiveDocument(), true);
    altSentenceChooser_->SelectAltSentenceChooser();
}

void TranslatorAssistantApp::ToggleVadoVidedWindow() {
    if (IsCommandChecked(command::kVadoVidedWindow).value_or(false)) {
        ReleaseVadoVidedPane();
        return;
    }
    // Starting the program takes the foreground; the window that had it gets it back.
    const QPointer<QWidget> foreground = QApplication::activeWindow();
    VadoVidedPane& pane = GetVadoVidedPane();
    pane.language = Japanese() ? 1 : 0;
    pane.helpFolder = QCoreApplication::applicationDirPath().toStdU16String();
    if (frame_) {
        const QRect place = frame_->frameGeometry();
        // The right and bottom edges are computed from the size, because QRect::right() is left +
        // width - 1. A frame at 100 with width 800 gives 900 here, where right() would give 899.
        pane.mainWindowFrame = {place.left(), place.top(), place.left() + place.width(),
                                place.top() + place.height()};
    }
    // The document is connected before the pane is shown. Without one the pane still opens, with
    // nothing connected to it.
    if (TranslatorAssistantDoc* document = ActiveDocument()) {
        ActivateDocument(document, true);
        document->UpdateVadoVidedlationPane(true, true);
        // The selected sentences' translation reaches the window at the next idle step.
        document->NoteSelectionChanged();
    }
    try {
        pane.Show();
    } catch (...) {
        // No window: no reverse engine is kept for it at each activation.
        ReleaseVadoVidedPane();
        // After the clean-up the failure goes on to the caller, so the command does not fail
        // silently. The foreground is not restored on this path.
        throw;
    }
    if (foreground) foreground->activateWindow();
}

void TranslatorAssistantApp::ToggleFuzzyWindow() {
    if (IsCommandChecked(command::kFuzzyWindow).value_or(false)) {
        fuzzyEditor_->ReleaseFuzzyEditor();
        return;
    }
    TranslatorAssistantDoc* document = ActiveDocument();
    if (document == nullptr) return;
    // The document is connected before the editor is created, so a document must be active;
    // otherwise the command ends above without effect.
    ActivateDocument(document, true);
    fuzzyEditor_->CreateFuzzyEditor();
    // An editor without IFuzzyEditor2 is left as created, with no error; one that has it but
    // cannot show its window makes check_hr throw.
    if (const ComPtr<IFuzzyEditor2> editor = fuzzyEditor_->GetFuzzyEditor().As<IFuzzyEditor2>())
        check_hr(editor->put_WindowVisible(TRUE));
}

// Returns true when the command was handled here, even if there was nothing to do, as for closing
// without an active window. False is returned for an unknown id, and for the two sentence commands
// when no document is active.
bool TranslatorAssistantApp::OnCommand(int id) {
    ChildFrame* active = frame_ ? frame_->ActiveChild() : nullptr;
    TranslatorAssistantDoc* document = active ? active->Document() : nullptr;
    if (id >= frame_command::kRecentFile && id <= frame_command::kRecentFileLast) {
        OpenRecentFile(static_cast<std::size_t>(id - frame_command::kRecentFile));
        return true;
    }
    switch (id) {
        case command::kAlternateSentences:
            if (document) document->ShowAlternateSentences(*altSentenceChooser_);
            return document != nullptr;
        case command::kFuzzyTranslate:
            if (document) document->ShowFuzzyTranslation(*fuzzyEditor_);
            return document != nullptr;
        case command::kAbout: {
            CAboutDlg about(QStringLiteral(ZT_VERSION), frame_.get());
            about.DoModal();
            return true;
        }
        case command::kAppOptions: {
            AppPrefsDlg dialog(AppPrefsDlgCaption(), frame_.get());
            // Preferences apply to the whole application, so every open document is refreshed, not
            // just the active one. Cancelling leaves them untouched.
            if (dialog.DoModal() == IDOK)
                for (TranslatorAssistantDoc* open : TranslatorAssistantDoc::OpenDocuments())
                    open->RefreshViewsAndState();
            return true;
        }
        case command::kNewDocOptions: {
            NewDocPrefsDlg dialog(Japanese() ? QStringLiteral("新規文書環境設定")
                                             : QStringLiteral("Settings for New Documents"),
                                  frame_.get());
            dialog.DoModal();
            return true;
        }
        case command::kSharedOptions:
            StartBrinuApplet("ZPCommonPreferencesEditor.Application");
            return true;
        case command::kStyleManager:
            StartBrinuApplet("ZPTranslationStyleManager.Application");
            return true;
        case command::kSentenceProperties:
            if (IsCommandChecked(id).value_or(false)) {
                HideSentencePropertiesWindow();
            } else {
                SentencePropertiesWindow& window = GetSentencePropertiesWindow();
                // Set once, while the member is still empty. The lambda holds this, so the window
                // must not outlive the application object; EndProgram destroys it.
                if (!window.hasActiveDocument)
                    window.hasActiveDocument = [this] { return ActiveDocument() != nullptr; };
                ShowSentencePropertiesWindow();
            }
            return true;
        case command::kWordProperties:
            if (IsCommandChecked(id).value_or(false))
                HideWordPropertiesWindow();
            else
                ShowWordPropertiesWindow();
            return true;
        // Writes the opposite of the current setting: on becomes 0, off becomes 1. A visible
        // window is told at once so that it does not wait until it is opened again.
        case command::kVadoVidedStatusBar:
            // The back-translation window reads it when it opens.
            TranslatorAssistantPrefFile().WriteDWORD(
                kVadoVidedStatusBarPreference, PreferenceOn(kVadoVidedStatusBarPreference) ? 0 : 1);
            if (IsVadoVidedPaneCreated() && GetVadoVidedPane().IsVisible())
                GetVadoVidedPane().ApplyStatusBarSetting();
            return true;
        case command::kShowVadoVidedWindow:
        case command::kVadoVidedWindow:
            ToggleVadoVidedWindow();
            return true;
        case command::kAltSentenceWindow:
            ToggleAltSentenceWindow();
            return true;
        case command::kFuzzyWindow:
            ToggleFuzzyWindow();
            return true;
        case command::kErrorLog: {
            ErrorLoggingWindow& log = ErrorLoggingWindow::Get();
            if (log.isVisible())
                log.close();
            else
                log.Show();
            return true;
        }
        case command::kNew:
            OpenDocumentFile("");
            return true;
        case command::kOpen:
            // An empty result means no file was chosen; nothing is opened, yet the command counts
            // as handled.
            if (auto path = docManager_->PromptOpenFileName(frame_.get(), true))
                OpenDocumentFile(*path);
            return true;
        case command::kClose:
            if (active) active->close();
            return true;
        case command::kSave:
        case command::kSaveAs:
            if (document == nullptr) return true;
            // Save writes straight to the known path. A document without one falls through to the
            // prompt, just as Save As does for any document.
            if (id == command::kSave && !document->GetPathName().empty()) {
                document->OnSaveDocument(document->GetPathName());
            } else if (auto path = docManager_->PromptSaveAsFileName(frame_.get(),
                                                                     document->GetPathName())) {
                // The new path and title are taken over only after a successful save, so a failed
                // Save As leaves the document under its former name. active cannot be null here,
                // since document was taken from it.
                if (document->OnSaveDocument(*path)) {
                    document->SetPathName(*path);
                    active->setWindowTitle(QString::fromStdString(document->GetTitle()));
                }
            }
            return true;
        case command::kPrintSetup:
            PrintSetup(frame_.get());
            return true;
        case command::kNothing:
            // Accepted without any effect; returning false would pass it on as an unknown command.
            return true;
        default:
            return false;
    }
}
