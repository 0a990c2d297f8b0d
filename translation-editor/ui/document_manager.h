// How a file becomes an open document: the name cleaned and made canonical, the document
// template that makes the document with its window, and the Open and Save As dialogs with the
// file kinds the document reads and writes.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AltSentenceChooserClient;
class ChildFrame;
class EditorDocumentInterface;
class EditorWorkHost;
class FuzzyEditorClient;
class IdleOwner;
class MainFrame;
class QObject;
class QWidget;
class TranslatorAssistantDoc;

// The name without the shell's quotes, made absolute, with links resolved: two names of one
// file give the same path (so it is never opened twice and saved over itself). A missing file
// keeps its spelling.
std::string CanonicalDocumentPath(const std::string& name);

// The Open dialog's file kinds, the first "All Recognized"; PDF only when PDF import is
// available.
QStringList OpenDialogFilters(bool pdfImport);
// Workspace, then TMX.
QStringList SaveAsDialogFilters();
// "tad" for the first Save As kind, "tmx" for the second.
QString SaveAsDefaultSuffix(int filterIndex);
// The path without its extension (the folder stays).
std::string ProposedSaveAsName(const std::string& path);

// The document template: makes a document, opens its file and gives it a window in the main
// frame. Documents live as long as their windows.
class MyDocTemplate {
  public:
    using ViewFactory = std::function<QWidget*(TranslatorAssistantDoc&)>;
    MyDocTemplate(MainFrame& frame, IdleOwner* idleOwner, std::shared_ptr<EditorWorkHost> host);
    ~MyDocTemplate();

    // An empty path makes a new document. None when the document could not be read (it has
    // reported why).
    TranslatorAssistantDoc* OpenDocumentFile(const std::string& path);
    std::size_t DocumentCount() const { return documents_.size(); }
    ChildFrame* FrameOf(const TranslatorAssistantDoc* document) const;
    // The document's dialogs and companions follow its window's activation.
    void ActivateCompanions(const TranslatorAssistantDoc* document, bool active);
    // The side-by-side pair of text views by default.
    void SetViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
    // The program-wide applets that each document's selection reaches.
    void SetApplets(AltSentenceChooserClient* chooser, FuzzyEditorClient* fuzzyEditor) {
        chooser_ = chooser;
        fuzzyEditor_ = fuzzyEditor;
    }

  private:
    struct Entry;
    void Close(TranslatorAssistantDoc* document);

    MainFrame& frame_;
    IdleOwner* idleOwner_;
    std::shared_ptr<EditorWorkHost> host_;
    ViewFactory viewFactory_;
    AltSentenceChooserClient* chooser_ = nullptr;
    FuzzyEditorClient* fuzzyEditor_ = nullptr;
    std::vector<std::unique_ptr<Entry>> documents_;
    // The context of the template's queued calls: they die with it.
    std::unique_ptr<QObject> lifetime_;
};

class ZTTADocManager {
  public:
    explicit ZTTADocManager(std::unique_ptr<MyDocTemplate> documentTemplate)
        : template_(std::move(documentTemplate)) {}

    MyDocTemplate& Template() { return *template_; }
    // The cleaned name through the template; none when it could not be opened.
    TranslatorAssistantDoc* OpenDocumentFile(const std::string& name);
    std::optional<std::string> PromptOpenFileName(QWidget* parent, bool pdfImport);
    std::optional<std::string> PromptSaveAsFileName(QWidget* parent, const std::string& path);

  private:
    std::unique_ptr<MyDocTemplate> template_;
};
