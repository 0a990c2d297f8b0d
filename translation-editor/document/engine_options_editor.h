// The engine's options editor (its preferences editor, usually a program of its own) runs as a
// modeless window over the disabled main window; the caller waits, serving the windows and the
// editor's calls back, until the editor says it has finished or lets go of the notifier it was
// handed (its window closed without a word, or its process left the bus), or the program is
// asked to quit.
#pragma once

#include <memory>
#include <string>

#include "framework/applet_interfaces.h"
#include "platform/com/dispatch_table.h"
#include "platform/win32/unique_handle.h"
#include "translation-editor/document/document_user_interface.h"

// The waiting caller's side: set once, by the notice or by the notifier's end.
class OptionsEditorWait {
  public:
    OptionsEditorWait();
    void Finish();
    bool Finished() const;
    HANDLE Event() const { return event_.get(); }

  private:
    win32::UniqueHandle event_;
};

class MyNotifier final : public DispatchObject<MyNotifier, IPreferencesEditorNotifier> {
  public:
    static const DispatchTable<MyNotifier>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<MyNotifier, IPreferencesEditorNotifier>();
    }
    explicit MyNotifier(std::shared_ptr<OptionsEditorWait> wait) : wait_(std::move(wait)) {}
    // Whoever holds the last reference is done with the editor: the caller stops waiting.
    ~MyNotifier() override { wait_->Finish(); }
    HRESULT NoteShowPreferencesDialogFinished(IDispatch* editor) override;

  private:
    std::shared_ptr<OptionsEditorWait> wait_;
};

// True when the style's change count moved. Without an editor object the user is told that
// only the default settings exist (false). E_NOINTERFACE for an editor without the
// preferences-editor interface or preferences that are none; failing calls throw their HRESULT.
// The main window is enabled again on every way out.
bool ShowEngineOptionsEditor(DocumentUserInterface& ui, IUnknown* editor, IDispatch* preferences,
                             const std::string& title, IDispatch* dictionaryBrowser);
