#include "translation-editor/program/translator_assistant_app.h"

#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QSessionManager>
#include <algorithm>
#include <cstdio>

#include "framework/app_template_command_line.h"
#include "framework/common_prefs.h"
#include "framework/dictionary_browsing_remoting.h"
#include "framework/published_engine_locator.h"
#include "framework/translation_engine_remoting.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/app_prefs_dlg.h"
#include "framework/ui/doc_prefs_dlg.h"
#include "framework/ui/server_module.h"
#include "framework/ui/ui_text.h"
#include "platform/com/server_module.h"
#include "platform/win32/message_queue.h"
#include "translation-editor/document/applet_clients.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/ui/child_frame.h"
#include "translation-editor/ui/document_manager.h"
#include "translation-editor/ui/editor_failure_report.h"
#include "translation-editor/ui/editor_helpers.h"
#include "translation-editor/ui/editor_work_host.h"
#include "translation-editor/ui/error_logging_window.h"
#include "translation-editor/ui/main_frame.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"

namespace {

bool Japanese() { return UILanguageState::GetLanguage() == kUILanguageJapanese; }

namespace command {
constexpr int kFuzzyTranslate = 5008;
constexpr int kAlternateSentences = 33201;
constexpr int kAbout = 57664;
constexpr int kAppOptions = 34001;
constexpr int kNewDocOptions = 34003;
constexpr int kErrorLog = 24112;
constexpr int kNew = 57600;
constexpr int kOpen = 57601;
constexpr int kClose = 57602;
constexpr int kSave = 57603;
constexpr int kSaveAs = 57604;
constexpr int kNothing = 25111;
}  // namespace command

}  // namespace

void TAAppInfo::ReportHResult(HRESULT hr) {
    char text[160];
    std::snprintf(text, sizeof text,
                  Japanese() ? "\x83\x52\x83\x7d\x83\x93\x83\x68\x82\xaa\x8e\xc0\x8d\x73\x82\xc5"
                               "\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42"
                               "0x%lx"
                             : "An exception occurred in processing that command. 0x%lx",
                  static_cast<unsigned long>(static_cast<uint32_t>(hr)));
    GuardedAlert(304, text);
}

const char* TAAppInfo::GetDisplayTitle() const {
    title_ = ToUiText(Japanese() ? QStringLiteral("Zentrovia 対訳翻訳")
                                 : QStringLiteral("Zentrovia Rivezurorud Idoredoza"));
    return title_.c_str();
}

TranslatorAssistantApplication::TranslatorAssistantApplication() {
    EditorServerModule().Lock().Lock();
}

TranslatorAssistantApplication::~TranslatorAssistantApplication() {
    EditorServerModule().Lock().Unlock();
}

const DispatchTable<TranslatorAssistantApplication>&
TranslatorAssistantApplication::DispatchTableOf(REFIID) {
    static const DispatchTable<TranslatorAssistantApplication> table{};
    return table;
}

HRESULT TranslatorAssistantApplication::InterfaceSupportsErrorInfo(REFIID riid) {
    return IsEqualIID(riid, IID_IRivezurorudIdoredozaApplication) ? S_OK : S_FALSE;
}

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
        if (document != owner_) {
            // The choosers show the active document's engine and style.
            owner_ = document;
            try {
                frame->StatusBar()->AttachOwner(document, false);
            } catch (...) {
                ReportEditorFailure(std::current_exception());
            }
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
        TAStyledWordWrappedInteractor* view = views.isEmpty() ? nullptr : views.front();
        for (TAStyledWordWrappedInteractor* candidate : views)
            if (candidate->hasFocus()) view = candidate;
        if (view != nullptr) {
            const bool source = &view->TextStore() == &db.SourceStore();
            texts.selectionSide = source ? 0 : 1;
            const std::size_t at = view->SelectionEnd();
            texts.lastSelectedSentence =
                1 + static_cast<int>(source ? db.FindSentenceBySourceOffset(at)
                                            : db.FindSentenceByTranslationOffset(at));
        }
        frame->UpdateStatusPanes(texts);
        return false;
    }

  private:
    TranslatorAssistantApp& app_;
    TranslatorAssistantDoc* owner_ = nullptr;
};

TranslatorAssistantApp::TranslatorAssistantApp() = default;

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
        const DWORD mainThread = GetCurrentThreadId();
        EditorServerModule().Lock().SetLastUnlockCallback(
            [mainThread] { PostThreadMessageW(mainThread, WM_QUIT, 0, 0); });
    }
    if (!StartCOMServer(EditorServerModule(), commandLine)) return false;
    locator_ = std::make_unique<EngineLocatorRegistration>();
    EnableIdleTimer(true, 3000);
    if (startedByCOM_) return true;

    frame_ = std::make_unique<MainFrame>();
    frame_->applicationCommand = [this](int id) { return OnCommand(id); };
    frame_->applicationCommandEnabled = [this](int id) { return IsCommandEnabled(id); };
    frame_->anyDocumentOpen = [this] { return AnyDocumentOpen(); };
    if (!frame_->LoadFrame()) return false;
    SetMainWindow(frame_.get());
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, frame_.get(),
                     [this](QSessionManager& manager) {
                         if (!frame_->QueryEndSession()) manager.cancel();
                     });
    workHost_ = std::make_shared<EditorWorkHost>();
    chooser_ = std::make_unique<AltSentenceChooserClient>();
    fuzzyEditor_ = std::make_unique<FuzzyEditorClient>([] { return ComPtr<IDispatch>(); });
    auto docTemplate = std::make_unique<MyDocTemplate>(*frame_, this, workHost_);
    // The applets follow the active document window.
    docTemplate->frameMade = [this](ChildFrame& child, TranslatorAssistantDoc& document) {
        TranslatorAssistantDoc* made = &document;
        child.activateDocument = [this, made](bool active) {
            const auto& open = TranslatorAssistantDoc::OpenDocuments();
            if (std::find(open.begin(), open.end(), made) == open.end()) return;
            made->ActivateApplets(active, *chooser_, *fuzzyEditor_);
        };
    };
    docManager_ = std::make_unique<ZTTADocManager>(std::move(docTemplate));
    ErrorLoggingWindow::Get();
    statusIdler_ = std::make_unique<StatusIdler>(*this);
    AddIdler(statusIdler_.get());
    // Closing the main window asks each document to save its changes, then ends the program.
    frame_->canClose = [] {
        for (TranslatorAssistantDoc* document : TranslatorAssistantDoc::OpenDocuments())
            if (!document->SaveModified()) return false;
        return true;
    };
    frame_->closed = [] { PostQuitMessage(0); };

    try {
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
    EditorServerModule().Lock().SetLastUnlockCallback({});
    EditorServerModule().RevokeServerClassObjects();
    if (statusIdler_) RemoveIdler(statusIdler_.get());
    docManager_.reset();
    ErrorLoggingWindow::Destroy();
    frame_.reset();
    locator_.reset();
    return 0;
}

void TranslatorAssistantApp::OnInstanceHandOver(const std::vector<std::string>& arguments) {
    AppBase::OnInstanceHandOver(arguments);
    const AppTemplateCommandLine commandLine(arguments);
    try {
        for (const std::string& file : commandLine.FileNames()) OpenDocumentFile(file);
    } catch (...) {
        ReportEditorFailure(std::current_exception());
    }
}

TranslatorAssistantDoc* TranslatorAssistantApp::OpenDocumentFile(const std::string& path) {
    if (!docManager_) return nullptr;
    if (!path.empty()) {
        const std::string wanted = CanonicalDocumentPath(path);
        for (TranslatorAssistantDoc* document : TranslatorAssistantDoc::OpenDocuments()) {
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

bool TranslatorAssistantApp::AnyDocumentOpen() const {
    return docManager_ && docManager_->Template().DocumentCount() > 0;
}

std::optional<bool> TranslatorAssistantApp::IsCommandEnabled(int id) const {
    ChildFrame* active = frame_ ? frame_->ActiveChild() : nullptr;
    switch (id) {
        case command::kAbout:
        case command::kAppOptions:
        case command::kNewDocOptions:
        case command::kErrorLog:
        case command::kNew:
        case command::kOpen:
        case command::kNothing:
            return true;
        case command::kClose:
        case command::kSave:
        case command::kSaveAs:
            return active != nullptr;
        case command::kAlternateSentences:
            return active && active->Document()->CanShowAlternateSentences();
        case command::kFuzzyTranslate:
            return active && active->Document()->CanShowFuzzyTranslation();
        default:
            return std::nullopt;
    }
}

bool TranslatorAssistantApp::OnCommand(int id) {
    ChildFrame* active = frame_ ? frame_->ActiveChild() : nullptr;
    TranslatorAssistantDoc* document = active ? active->Document() : nullptr;
    switch (id) {
        case command::kAlternateSentences:
            if (document) document->ShowAlternateSentences(*chooser_);
            return document != nullptr;
        case command::kFuzzyTranslate:
            if (document) document->ShowFuzzyTranslation(*fuzzyEditor_);
            return document != nullptr;
        case command::kAbout:
            QMessageBox::about(frame_.get(),
                               Japanese() ? QStringLiteral("Zentrovia 対訳翻訳")
                                          : QStringLiteral("Zentrovia Rivezurorud Idoredoza"),
                               Japanese()
                                   ? QStringLiteral("Zentrovia Ultra [英×日]\n対訳翻訳")
                                   : QStringLiteral("Zentrovia Ultra VaZ\nRivezurorud Idoredoza"));
            return true;
        case command::kAppOptions: {
            AppPrefsDlg dialog(AppPrefsDlgCaption(), frame_.get());
            if (dialog.DoModal() == IDOK)
                for (TranslatorAssistantDoc* open : TranslatorAssistantDoc::OpenDocuments())
                    open->RefreshViewsAndState();
            return true;
        }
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
            if (auto path = docManager_->PromptOpenFileName(frame_.get(), true))
                OpenDocumentFile(*path);
            return true;
        case command::kClose:
            if (active) active->close();
            return true;
        case command::kSave:
        case command::kSaveAs:
            if (document == nullptr) return true;
            if (id == command::kSave && !document->GetPathName().empty()) {
                document->OnSaveDocument(document->GetPathName());
            } else if (auto path = docManager_->PromptSaveAsFileName(frame_.get(),
                                                                     document->GetPathName())) {
                if (document->OnSaveDocument(*path)) {
                    document->SetPathName(*path);
                    active->setWindowTitle(QString::fromStdString(document->GetTitle()));
                }
            }
            return true;
        case command::kNothing:
            return true;
        default:
            return false;
    }
}
