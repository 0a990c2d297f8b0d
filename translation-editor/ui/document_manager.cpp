/*
 * Opens, tracks and closes the editor's documents, and runs the file dialogs that name them.
 * OpenDocumentFile builds an Entry holding the interface object, the document, its companions and
 * its window, and ties them together with callbacks. Commands travel from the window to the
 * companions, the document, the view and then the focused text pane. Closing runs the other way
 * round: the window is destroyed first, and a posted call then removes the Entry, so the document
 * outlasts the views that show its text.
 */
#include "translation-editor/ui/document_manager.h"

#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <filesystem>

#include "framework/common_prefs.h"
#include "framework/desktop_exceptions.h"
#include "framework/idle_owner.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/ui_text.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/ui/application_failure_alerts.h"
#include "translation-editor/ui/child_frame.h"
#include "translation-editor/ui/document_companions.h"
#include "translation-editor/ui/editor_document_interface.h"
#include "translation-editor/ui/editor_work_host.h"
#include "translation-editor/ui/error_logging_window.h"
#include "translation-editor/ui/find_replace.h"
#include "translation-editor/ui/main_frame.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"
#include "translation-editor/ui/translator_assistant_view.h"

namespace {

bool Japanese() { return UILanguageState::GetLanguage() == kUILanguageJapanese; }

// The language is read at each call, so a dialog opened after a language change uses the new one.
QString Pick(const char* english, const char* japanese) {
    return QString::fromUtf8(Japanese() ? japanese : english);
}

// "Description (*.a;*.b)" as the toolkit reads filters: patterns apart by blanks.
QString Filter(const QString& description, const QString& patterns) {
    // For example "HTML Files" with "*.htm;*.html" becomes "HTML Files (*.htm *.html)".
    QString spaced = patterns;
    spaced.replace(u';', u' ');
    return description + QStringLiteral(" (") + spaced.trimmed() + u')';
}

// The document window's view, showing the kind stored with the document or else the
// "DefaultView" preference.
TranslatorAssistantView* DefaultView(TranslatorAssistantDoc& document, const std::string& kind) {
    // The kind stored with the document wins, then the preference, then the built-in default. A
    // preference stored as an empty string counts as absent.
    std::string name = kind;
    if (name.empty() &&
        (!TranslatorAssistantPrefFile().ReadString("DefaultView", name) || name.empty()))
        name = kDefaultViewKind;
    auto* view = new TranslatorAssistantView(document, ViewKindFromName(name));
    view->reportFailure = [](const std::exception&) {
        ApplicationFailureAlerts alerts;
        try {
            // An exception that asks for silence ends here, so it shows no alert and does not
            // escape into the view that reported it.
            ReportStandardException(&alerts);
        } catch (const SilentErrorException&) {
        }
    };
    view->CreateDocView(nullptr);
    return view;
}

// Finds the text pane that should receive an editing command: the one with the keyboard focus,
// else the first one found, else null when the view has none.
TAStyledWordWrappedInteractor* FocusedView(QWidget* view) {
    const auto views = view->findChildren<TAStyledWordWrappedInteractor*>();
    for (TAStyledWordWrappedInteractor* candidate : views)
        if (candidate->hasFocus()) return candidate;
    return views.isEmpty() ? nullptr : views.front();
}

}  // namespace

// Makes one absolute spelling of a file name that may arrive in quotes. The leading quote is
// dropped and everything from the last remaining quote on is cut, so "\"a b.tad\" x" yields "a
// b.tad" before it is made absolute. A name of just two quotes ends up empty and is returned as
// such.
std::string CanonicalDocumentPath(const std::string& name) {
    std::string path = name;
    if (!path.empty() && path.front() == '"') path.erase(0, 1);
    if (const std::size_t quote = path.rfind('"'); quote != std::string::npos) path.resize(quote);
    if (path.empty()) return path;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error) return path;
    // The weak form also accepts a path whose last parts do not exist yet. If it fails, the
    // absolute path is used without links resolved.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(full, error);
    return (error ? full : canonical).string();
}

// The first filter gathers the patterns of the specific ones below it, so a new file type has to
// be added in both places. PDF appears in either only when its import is available.
QStringList OpenDialogFilters(bool pdfImport) {
    QString recognized = QStringLiteral("*.tad;*.wsp;*.tmx;*.ztp;*.ztw;*.txt");
    if (pdfImport) recognized += QStringLiteral(";*.pdf");
    recognized += QStringLiteral(";*.htm;*.html;*.sgm;*.sgml");
    QStringList filters;
    filters << Filter(Pick("All Recognized", "読み込み可能なファイル"), recognized)
            << Filter(Pick("Translation Asssistant Workspace", "文書ファイル"), "*.tad")
            << Filter(Pick("Translation Memory Exchange", "翻訳メモリエクスチェンジ"), "*.tmx")
            << Filter(Pick("Text Files", "テキストファイル"), "*.txt");
    if (pdfImport) filters << Filter(Pick("Acrobat Files", "Acrobat ファイル"), "*.pdf");
    filters << Filter(Pick("HTML Files", "HTML ファイル"), "*.htm;*.html")
            << Filter(Pick("SGML Files", "SGML ファイル"), "*.sgm;*.sgml")
            << Filter(Pick("Old Version Workspace", "旧バージョンドキュメント"),
                      "*.wsp;*.ztp;*.ztw")
            << Filter(Pick("All Files", "全てのファイル"), "*");
    return filters;
}

QStringList SaveAsDialogFilters() {
    return {Filter(Pick("Translation Asssistant Workspace", "文書ファイル"), "*.tad"),
            Filter(Pick("Translation Memory Exchange", "翻訳メモリエクスチェンジ"), "*.tmx")};
}

// The index refers to the order of SaveAsDialogFilters, where 1 is the memory exchange format. Any
// other value, including the -1 of a filter that was not found, gives the workspace suffix.
QString SaveAsDefaultSuffix(int filterIndex) {
    return filterIndex == 1 ? QStringLiteral("tmx") : QStringLiteral("tad");
}

std::string ProposedSaveAsName(const std::string& path) {
    const std::filesystem::path p(path);
    // Only the last extension goes: "docs/report.v2.tad" becomes "docs/report.v2", while a name
    // with no extension is returned unchanged.
    return p.has_extension() ? (p.parent_path() / p.stem()).string() : path;
}

namespace {

// The idle step of a document's windows that follow the selection.
class SelectionWindowsIdler final : public IdleOwner::Idler {
  public:
    explicit SelectionWindowsIdler(std::function<void()> step) : step_(std::move(step)) {}
    bool RunIdle() override {
        step_();
        return false;
    }

  private:
    std::function<void()> step_;
};

}  // namespace

// Member order matters, since members are destroyed from the last to the first: the companions go
// before the document they refer to, and the document before the interface object it was built on.
// The destructor body runs ahead of all of them and takes the idler off its owner, so no idle step
// can reach companions that are already gone.
struct MyDocTemplate::Entry {
    ~Entry() {
        if (idleOwner && idler) idleOwner->RemoveIdler(idler.get());
    }
    IdleOwner* idleOwner = nullptr;
    std::unique_ptr<SelectionWindowsIdler> idler;
    std::unique_ptr<EditorDocumentInterface> ui;
    std::unique_ptr<TranslatorAssistantDoc> document;
    // Its dialogs, dictionary commands and submenus; gone before the document.
    std::unique_ptr<DocumentCompanions> companions;
    // The window deletes itself when closed; this pointer then turns null instead of dangling.
    QPointer<ChildFrame> frame;
};

// The menu callback captures this, so the destructor has to take it back from the frame. The
// lifetime_ object serves as the context of posted closes: when it is destroyed with the template,
// calls still waiting are cancelled.
MyDocTemplate::MyDocTemplate(MainFrame& frame, IdleOwner* idleOwner,
                             std::shared_ptr<EditorWorkHost> host)
    : frame_(frame),
      idleOwner_(idleOwner),
      host_(std::move(host)),
      lifetime_(std::make_unique<QObject>()) {
    // The active document fills the lists of a menu about to open; the frame runs their
    // entries' commands.
    frame_.documentMenuFiller = [this](QMenu& menu) {
        const ChildFrame* active = frame_.ActiveChild();
        for (const auto& entry : documents_)
            if (entry->frame == active && entry->companions)
                entry->companions->InitPopupMenu(&menu, nullptr);
    };
}

// Windows are deleted while their documents still exist, because the views refer to them. Dropping
// canClose first means no save question can come up at this point. Each deletion only posts its
// Close, so documents_ does not change under the loop.
MyDocTemplate::~MyDocTemplate() {
    frame_.documentMenuFiller = nullptr;
    for (auto& entry : documents_)
        if (entry->frame) {
            entry->frame->canClose = nullptr;
            delete entry->frame;
        }
}

// Creates or loads a document and gives it a window; an empty path means a new document. The steps
// depend on each other: the interface object must exist before the document, the document must be
// open before its view is built, and the window must exist before the companions, whose dialogs
// have it as parent. Returns null when the document does not open.
TranslatorAssistantDoc* MyDocTemplate::OpenDocumentFile(const std::string& path) {
    auto entry = std::make_unique<Entry>();
    entry->ui = std::make_unique<EditorDocumentInterface>(host_, &frame_);
    entry->ui->refreshEngineChoosers = [this] { frame_.RefreshStatusBarChoosers(); };
    // The document's window activated again: the same path as a switch of windows.
    entry->ui->updateCompanionPrograms = [this, owner = entry.get()] {
        // The Entry's address stays the same when its unique pointer later moves into documents_,
        // so the captured owner remains good. The document is looked up at call time because it
        // has not been created when this callback is set.
        ChildFrame* active = frame_.ActiveChild();
        if (active && active->Document() == owner->document.get() && frame_.childActivated)
            frame_.childActivated(active, true);
    };
    entry->ui->errorLog = [](const std::u16string& line) {
        ErrorLoggingWindow::Get().AddMessage(ToUiText(QString::fromStdU16String(line)));
    };
    entry->document = std::make_unique<TranslatorAssistantDoc>(*entry->ui, idleOwner_);
    TranslatorAssistantDoc* document = entry->document.get();
    // Kinds the document restores while it opens, before its window exists.
    auto storedKind = std::make_shared<std::string>();
    entry->ui->restoreViews = [storedKind](const std::vector<std::string>& kinds) {
        // A window holds one view, so only the first stored kind is used.
        if (!kinds.empty()) *storedKind = kinds.front();
    };
    const bool opened = path.empty() ? document->OnNewDocument() : document->OnOpenDocument(path);
    // Nothing has been registered with the frame or the list yet, so dropping the Entry undoes
    // everything done so far.
    if (!opened) return nullptr;

    TranslatorAssistantView* docView = nullptr;
    QWidget* view = nullptr;
    // A view from the factory has no docView: the callbacks set in the other branch are not
    // installed for it, and the later ones test docView for null.
    if (viewFactory_) {
        view = viewFactory_(*document);
    } else {
        docView = DefaultView(*document, *storedKind);
        view = docView;
        entry->ui->viewKinds = [docView] {
            return std::vector<std::string>{std::string(ViewKindName(docView->GetViewKind()))};
        };
        // Replaces the callback used during opening. Now that a view exists, a restored kind is
        // applied to it directly.
        entry->ui->restoreViews = [docView](const std::vector<std::string>& kinds) {
            if (!kinds.empty()) docView->SetViewKindByName(kinds.front());
        };
        docView->showContextMenu = [this](QPoint at) { frame_.ShowViewContextMenu(at); };
        // The interface object outlives the window, because the Entry is removed only after the
        // window is destroyed. The callbacks below may therefore run with the view gone, and they
        // then return an empty result or do nothing.
        QPointer<TranslatorAssistantView> guarded(docView);
        entry->ui->currentSelection = [guarded] {
            return guarded ? guarded->CurrentSelection() : SentenceSelection{};
        };
        entry->ui->selectedText = [guarded](int side) {
            return guarded && guarded->CurrentView()
                       ? guarded->CurrentView()->GetSelectedText(side, true)
                       : std::u16string();
        };
        entry->ui->showSentence = [guarded](std::size_t index) {
            if (guarded) guarded->ShowSentence(index);
        };
        entry->ui->selectRange = [guarded](std::size_t sentence, std::size_t start, std::size_t end,
                                           bool sourceSide) {
            if (guarded) guarded->SelectRange(sentence, start, end, sourceSide);
        };
        entry->ui->invalidateView = [guarded] {
            if (!guarded) return;
            for (QWidget* child : guarded->findChildren<QWidget*>()) child->update();
            guarded->update();
        };
        // The presentations re-place their highlights and settings marks, then repaint.
        entry->ui->refreshViews = [guarded] {
            if (!guarded) return;
            guarded->SelectionChanged(guarded->CurrentSelection());
            for (QWidget* child : guarded->findChildren<QWidget*>()) child->update();
        };
    }
    entry->ui->clearErrorLog = [] { ErrorLoggingWindow::Get().Clear(); };
    auto* frame = new ChildFrame(document, view);
    frame->setWindowTitle(QString::fromStdString(document->GetTitle()));
    // A false result, such as a refused save, keeps the window open.
    frame->canClose = [document] { return document->SaveModified(); };
    entry->companions = std::make_unique<DocumentCompanions>(*document, frame, nullptr);
    // The callbacks below hold this plain pointer; the companions live in the same Entry as the
    // interface object and the window's link to it.
    DocumentCompanions* companions = entry->companions.get();
    companions->SetApplets(chooser_, fuzzyEditor_);
    entry->ui->showUndefinedWord = [companions](std::size_t start, std::size_t end) {
        companions->ShowUndefinedWord(start, end);
    };
    entry->ui->undefinedWordListShown = [companions] {
        return companions->IsUndefinedWordListShown();
    };
    entry->ui->startScanProgress = [companions](std::size_t total) {
        companions->StartScanProgress(total);
    };
    entry->ui->noteScanningSentence = [companions](std::size_t index) {
        companions->NoteScanningSentence(index);
    };
    // Offers the id to each handler in turn and stops at the first that takes it, so an id served
    // by both the companions and the document goes to the companions. Exceptions are not caught
    // here and pass to the caller.
    frame->viewCommand = [view, docView, document, companions](int id) {
        if (companions->OnCommand(id)) return true;
        // A refusal (the engine in its error state among them) reaches the failure table.
        if (document->OnDocumentCommand(id)) return true;
        if (docView != nullptr && docView->OnCommand(id)) return true;
        TAStyledWordWrappedInteractor* target = FocusedView(view);
        return target != nullptr && target->OnCommand(id);
    };
    // Asks in the same order as viewCommand, so that the state shown belongs to the handler that
    // would run the command. An empty answer moves on to the next handler; an answer of false ends
    // the search.
    frame->viewCommandEnabled = [view, docView, document,
                                 companions](int id) -> std::optional<bool> {
        try {
            if (const std::optional<bool> enabled = companions->IsCommandEnabled(id))
                return enabled;
            if (const std::optional<bool> enabled = document->IsDocumentCommandEnabled(id))
                return enabled;
        } catch (...) {
            // A state that cannot be read leaves the command off.
            return false;
        }
        if (docView != nullptr)
            if (const std::optional<bool> enabled = docView->IsCommandEnabled(id)) return enabled;
        TAStyledWordWrappedInteractor* target = FocusedView(view);
        if (target == nullptr) return std::nullopt;
        // The search commands form a contiguous range of ids, and their state is decided by
        // FindReplace on the target pane.
        if (id >= edit_command::kFind && id <= edit_command::kReplace)
            return FindReplace(*target).IsEnabled(id);
        if (target->IsCommandEnabled(id)) return true;
        // The pane's plain false does not tell a disabled command from an unknown one. For the
        // basic editing commands listed here it means disabled; other ids are reported as not
        // served.
        switch (id) {
            case edit_command::kCut:
            case edit_command::kCopy:
            case edit_command::kClear:
            case edit_command::kPaste:
            case edit_command::kUndo:
            case edit_command::kRedo:
                return false;
            default:
                return std::nullopt;
        }
    };
    frame->viewCommandChecked = [docView](int id) -> std::optional<bool> {
        return docView != nullptr ? docView->IsCommandChecked(id) : std::nullopt;
    };
    entry->frame = frame;
    if (idleOwner_) {
        // Only the active document's selection is followed.
        QPointer<ChildFrame> guardedFrame(frame);
        // The companions pointer needs no guard of its own: the Entry removes this idler before it
        // destroys the companions. The window is checked because it can vanish earlier.
        entry->idler = std::make_unique<SelectionWindowsIdler>([this, guardedFrame, companions] {
            if (guardedFrame && frame_.ActiveChild() == guardedFrame)
                companions->UpdateSelectionWindows();
        });
        // Recorded together with the idler so that the Entry's destructor can unregister it;
        // without an idle owner both stay null and nothing is removed.
        entry->idleOwner = idleOwner_;
        idleOwner_->AddIdler(entry->idler.get());
    }
    QObject::connect(frame, &QObject::destroyed, [this, document] {
        // After the window's own teardown, so no view is left on the document's text.
        // A template gone by then (the program ended) closes nothing.
        QTimer::singleShot(0, lifetime_.get(), [this, document] { Close(document); });
    });
    // Registered before the window is added to the frame, so an activation caused by AddChild
    // already finds the Entry in documents_. The local entry is empty from here on, hence the
    // separate document and frame variables.
    documents_.push_back(std::move(entry));
    frame_.AddChild(frame);
    return document;
}

// Null for an unknown document, and also for one whose window is already destroyed but whose Entry
// has not been removed yet.
ChildFrame* MyDocTemplate::FrameOf(const TranslatorAssistantDoc* document) const {
    for (const auto& entry : documents_)
        if (entry->document.get() == document) return entry->frame;
    return nullptr;
}

void MyDocTemplate::ActivateCompanions(const TranslatorAssistantDoc* document, bool active) {
    for (const auto& entry : documents_)
        if (entry->document.get() == document && entry->companions)
            entry->companions->Activate(active);
}

// The pointer serves only to find the Entry and is not dereferenced, so a document that is no
// longer listed changes nothing.
void MyDocTemplate::Close(TranslatorAssistantDoc* document) {
    std::erase_if(documents_, [document](const std::unique_ptr<Entry>& entry) {
        return entry->document.get() == document;
    });
}

TranslatorAssistantDoc* ZTTADocManager::OpenDocumentFile(const std::string& name) {
    // An empty name is passed on as it is, which makes the template start a new document.
    return template_->OpenDocumentFile(name.empty() ? name : CanonicalDocumentPath(name));
}

std::optional<std::string> ZTTADocManager::PromptOpenFileName(QWidget* parent, bool pdfImport) {
    QFileDialog dialog(parent, Pick("Open", "ﾌｧｲﾙを開く"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(OpenDialogFilters(pdfImport));
    // Cancelling and an empty selection both give an empty result, so a returned value always
    // holds a chosen name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> ZTTADocManager::PromptSaveAsFileName(QWidget* parent,
                                                                const std::string& path) {
    QFileDialog dialog(parent, Pick("Save As", "ﾌｧｲﾙ名を付けて保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = SaveAsDialogFilters();
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(SaveAsDefaultSuffix(0));
    // The suffix has to follow the chosen filter, or a name typed without one would be saved as
    // .tad even with the exchange format selected. The lambda refers to the local dialog, which is
    // also the sender, so the connection ends with it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, [&dialog, filters](const QString& f) {
        dialog.setDefaultSuffix(SaveAsDefaultSuffix(static_cast<int>(filters.indexOf(f))));
    });
    // The old extension is removed so that the default suffix can take its place: "old.wsp" is
    // proposed as "old" and comes back as "old.tad".
    dialog.selectFile(QString::fromStdString(ProposedSaveAsName(path)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}
