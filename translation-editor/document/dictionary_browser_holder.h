// The editor's companion programs that follow the active document: the dictionary browser (and
// the user-dictionary editor its engine names), and the back-translation window. Each is held
// by one holder for the process, made on first need, kept in step with the document's engine
// and style, and released when the main window closes. Only making a program reports a failure;
// every later setting ignores its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/dictionary_browser_app_ref.h"
#include "framework/engine_spec_ref.h"
#include "framework/vado_vided_app_ref.h"
#include "platform/com/comptr.h"

class TranslatorAssistantDoc;

struct DictionaryBrowserInterfaces {
    ComPtr<IUnknown> object;
    ComPtr<IDictionaryBrowserApplication> application;
    ComPtr<IDictionaryBrowserApplication2> application2;
};

class DictionaryBrowserHolder {
  public:
    // The browser's ProgID and the user-dictionary editor's from the engine; another browser
    // replaces the one there is (shown when the old one was), the same one only gets the style.
    void SetEngine(const TranslationEngineSpecRef& specification, IDispatch* style);
    // The browser, made when there is none and a ProgID is known (a failure to make it is
    // thrown), given the style when one is; null without a ProgID.
    ComPtr<IUnknown> GetBrowser(IDispatch* style);
    DictionaryBrowserInterfaces GetBrowserInterfaces(IDispatch* style);
    // The browser's own user-dictionary editor set to the path, else the engine's editor
    // program opened on it. Failures are thrown.
    ComPtr<IUserDictionaryEditor> GetUserDictionaryEditor(std::u16string_view path);
    // A browser whose visibility cannot be asked counts as visible.
    bool IsBrowserVisible() const;
    bool HasBrowser() const { return applet_ != nullptr; }
    void SetParentWindow(LONG window) { parentWindow_ = window; }

    // Makes a program by ProgID; tests put fakes here.
    std::function<ComPtr<IUnknown>(std::string_view progID)> createApplet;

  private:
    ComPtr<IUnknown> applet_;
    std::string browserProgID_, editorProgID_;
    LONG parentWindow_ = 0;
};

DictionaryBrowserHolder& GetDictionaryBrowserHolder();
bool IsDictionaryBrowserHolderCreated();
void ReleaseDictionaryBrowserHolder();

// The user-dictionary editor of a document's engine for a dictionary file.
ComPtr<IUserDictionaryEditor> OpenUserDictionaryEditorOf(TranslatorAssistantDoc& document,
                                                         std::u16string_view path);
// Opens the word's entry in the editor; a failure is thrown.
void EditOrAddEntry(IUserDictionaryEditor* editor, std::u16string_view word);

// The back-translation window ("ZPVadoVided.Application"): the translation of the selected
// sentences is translated back for the user to judge.
class VadoVidedPane {
  public:
    static constexpr std::size_t kMaxSourceText = 64000;

    // Kept for a program made later; handed on when there is one.
    void SetEngineEtc(IDispatch* engine, IDispatch* style, IDispatch* specification);
    IDispatch* Engine() const { return engine_.get(); }
    IDispatch* Style() const { return style_.get(); }
    IDispatch* Specification() const { return specification_.get(); }
    // Cut to 64000 characters, never inside a surrogate pair.
    void SetSourceText(std::u16string_view text);
    const std::u16string& PendingSourceText() const { return sourceText_; }
    // Makes and sets up the program when there is none (a failure to make it is thrown), then
    // brings it up.
    void Show();
    bool IsVisible() const;
    void ApplyStatusBarSetting();
    // Stores the window's place, then lets the program go.
    void Release();
    bool HasApplet() const { return static_cast<bool>(applet_); }

    // The main window's frame and handle (0 for none), the folder of the program's file, the
    // interface language; tests put fakes in createApplet.
    WindowFrame mainWindowFrame;
    LONG parentWindow = 0;
    std::u16string helpFolder;
    int language = 1;
    std::function<ComPtr<IUnknown>()> createApplet;

  private:
    ComPtr<IDispatch> engine_, style_, specification_;
    std::u16string sourceText_;
    VadoVidedAppRef applet_;
};

// Where the window opens when no place is stored: a quarter in from the main window's left,
// 60 below its top, half its width and 80 high.
WindowFrame DefaultVadoVidedFrame(const WindowFrame& mainWindow);
// The first characters of a text, at most limit code units, a surrogate pair kept whole.
std::u16string CutOnCharacterBoundary(std::u16string_view text, std::size_t limit);

VadoVidedPane& GetVadoVidedPane();
bool IsVadoVidedPaneCreated();
void ReleaseVadoVidedPane();
