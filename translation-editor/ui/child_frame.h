// The window of one open document in the main window's workspace area: its view fills it,
// and activating it tells the document.
#pragma once

#include <QMdiSubWindow>
#include <functional>
#include <optional>

class TranslatorAssistantDoc;

class ChildFrame : public QMdiSubWindow {
    Q_OBJECT
  public:
    // The view becomes the window's widget; the document outlives the window.
    ChildFrame(TranslatorAssistantDoc* document, QWidget* view);
    ~ChildFrame() override;

    TranslatorAssistantDoc* Document() const { return document_; }
    // The view's commands; false for an id it does not serve.
    std::function<bool(int id)> viewCommand;
    std::function<std::optional<bool>(int id)> viewCommandEnabled;
    std::function<std::optional<bool>(int id)> viewCommandChecked;
    // Told (true, false) as the window becomes active and inactive.
    std::function<void(bool active)> activateDocument;
    // Asked before the window closes; false keeps it open.
    std::function<bool()> canClose;
    // Told as the window goes, while it is still a document window.
    std::function<void()> closing;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    TranslatorAssistantDoc* document_;
};
