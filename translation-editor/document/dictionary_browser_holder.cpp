/*
 * Keeps two companion programs for the process, the dictionary browser and the back-translation
 * window, each behind a static pointer that stays null until its getter is first called. SetEngine
 * records the programs an engine names and makes or replaces the browser; GetUserDictionaryEditor
 * relies on the editor ProgID recorded there, so SetEngine has to come first. The pane works the
 * other way round: it stores engine, style and text until Show makes the program and hands them
 * over. Its Release writes the window's place to the preferences, where the next Show that makes a
 * program reads it.
 */
#include "translation-editor/document/dictionary_browser_holder.h"

#include <memory>

#include "framework/engine_suite.h"
#include "framework/translator_assistant_prefs.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

// Returns the pointer itself, so that callers can ask whether a holder exists, or drop it, without
// making one.
std::unique_ptr<DictionaryBrowserHolder>& TheHolder() {
    static std::unique_ptr<DictionaryBrowserHolder> holder;
    return holder;
}

std::unique_ptr<VadoVidedPane>& ThePane() {
    static std::unique_ptr<VadoVidedPane> pane;
    return pane;
}

// Settings of a companion program that fail are left as they are.
template <class Step>
void Ignoring(Step step) {
    // An exception ends only the step it came from, so the settings after it are still tried. An
    // HRESULT that a step does not check is dropped unread.
    try {
        step();
    } catch (...) {
    }
}

// An object with both interfaces gets the style once, through application2; with neither, nothing
// is sent.
void PutStyle(const DictionaryBrowserInterfaces& browser, IDispatch* style) {
    if (browser.application2)
        browser.application2->put_TranslationPreferences(style);
    else if (browser.application)
        browser.application->put_TranslationPreferences(style);
}

DictionaryBrowserInterfaces InterfacesOf(const ComPtr<IUnknown>& object) {
    DictionaryBrowserInterfaces out;
    out.object = object;
    if (object) {
        out.application = object.As<IDictionaryBrowserApplication>();
        out.application2 = object.As<IDictionaryBrowserApplication2>();
    }
    return out;
}

}  // namespace

void DictionaryBrowserHolder::SetEngine(const TranslationEngineSpecRef& specification,
                                        IDispatch* style) {
    const std::string browser = specification.GetDictionaryBrowserProgID();
    // Asked before the reset below, after which the answer would be false. An old browser that no
    // longer answers counts as visible, so its replacement is shown.
    const bool wasVisible = applet_ && IsBrowserVisible();
    // Taken before the early returns: an engine without a browser can still name an editor.
    editorProgID_ = specification.GetUserDictionaryEditorProgID();
    if (browser != browserProgID_) {
        // Recorded before the new browser is made. If making it throws, the holder is left with
        // the new ProgID and no browser, and a later GetBrowser tries again.
        browserProgID_ = browser;
        applet_.reset();
        if (browserProgID_.empty()) return;
        // Runs on the first call too: browserProgID_ is still empty then, so a named browser
        // differs from it and is made here, not at the first lookup.
        GetBrowser(style);
        if (wasVisible)
            Ignoring([&] {
                if (auto app2 = applet_.As<IDictionaryBrowserApplication2>())
                    app2->put_WindowVisible(1);
            });
        return;
    }
    if (applet_ && style) Ignoring([&] { PutStyle(InterfacesOf(applet_), style); });
}

ComPtr<IUnknown> DictionaryBrowserHolder::GetBrowser(IDispatch* style) {
    // A browser already held takes nothing but the style. The registry path and the parent window
    // are given once, below, so SetParentWindow has to be called before the browser is made.
    if (applet_) {
        if (style) Ignoring([&] { PutStyle(InterfacesOf(applet_), style); });
        return applet_;
    }
    if (browserProgID_.empty()) return nullptr;
    applet_ =
        createApplet ? createApplet(browserProgID_) : CreateDictionaryBrowserApplet(browserProgID_);
    const DictionaryBrowserInterfaces browser = InterfacesOf(applet_);
    Ignoring([&] {
        if (browser.application2)
            browser.application2->put_PreferencesRegistryPath(
                BStr(u"Zentrovia").get(), BStr(u"ZPRivezurorudIdoredoza").get(),
                BStr(u"DictionaryBrowser Preferences").get());
    });
    if (style) Ignoring([&] { PutStyle(browser, style); });
    Ignoring([&] {
        if (browser.application2) browser.application2->put_ParentWindow(parentWindow_);
    });
    return applet_;
}

DictionaryBrowserInterfaces DictionaryBrowserHolder::GetBrowserInterfaces(IDispatch* style) {
    return InterfacesOf(GetBrowser(style));
}

ComPtr<IUserDictionaryEditor> DictionaryBrowserHolder::GetUserDictionaryEditor(
    std::u16string_view path) {
    if (applet_)
        if (ComPtr<IUserDictionaryEditor> editor = applet_.As<IUserDictionaryEditor>()) {
            // A browser that offers the editor interface but refuses the path ends the call with
            // an exception; the engine's editor program is not tried then.
            check_hr(editor->put_DictionaryPath(BStr(path).get()));
            return editor;
        }
    ComPtr<IUnknown> opened;
    if (createApplet) {
        // The replaced maker knows only a ProgID, so the path is set separately;
        // OpenUserDictionaryEditor takes it as an argument.
        opened = createApplet(editorProgID_);
        if (auto editor = opened.As<IUserDictionaryEditor>())
            check_hr(editor->put_DictionaryPath(BStr(path).get()));
    } else {
        opened = OpenUserDictionaryEditor(editorProgID_, path).As<IUnknown>();
    }
    ComPtr<IUserDictionaryEditor> editor = opened ? opened.As<IUserDictionaryEditor>() : nullptr;
    if (!editor) throw HResultError(E_NOINTERFACE);
    return editor;
}

bool DictionaryBrowserHolder::IsBrowserVisible() const {
    if (!applet_) return false;
    LONG visible = 0;
    const auto app2 = applet_.As<IDictionaryBrowserApplication2>();
    if (!app2 || FAILED(app2->get_WindowVisible(&visible))) return true;
    return visible != 0;
}

// The reference holds until ReleaseDictionaryBrowserHolder. A holder made after that knows no
// ProgID, so GetBrowser returns null until SetEngine has run.
DictionaryBrowserHolder& GetDictionaryBrowserHolder() {
    auto& holder = TheHolder();
    if (!holder) holder = std::make_unique<DictionaryBrowserHolder>();
    return *holder;
}

bool IsDictionaryBrowserHolderCreated() { return TheHolder() != nullptr; }

void ReleaseDictionaryBrowserHolder() { TheHolder().reset(); }

ComPtr<IUserDictionaryEditor> OpenUserDictionaryEditorOf(TranslatorAssistantDoc& document,
                                                         std::u16string_view path) {
    DictionaryBrowserHolder& holder = GetDictionaryBrowserHolder();
    const ComPtr<ITranslationPreferences2> style = document.GetPreferences();
    // Has to precede the next line: it sets the editor's ProgID and drops the browser of another
    // engine, which would otherwise be asked for its editor first.
    holder.SetEngine(document.GetCurrentEngineSpec(), style.get());
    return holder.GetUserDictionaryEditor(path);
}

void EditOrAddEntry(IUserDictionaryEditor* editor, std::u16string_view word) {
    if (!editor) throw HResultError(E_NOINTERFACE);
    check_hr(editor->EditOrAddEntry(BStr(word).get()));
}

// ---- back translation

WindowFrame DefaultVadoVidedFrame(const WindowFrame& main) {
    // A main window from 100 to 1100 with its top at 50 has width 1000, which gives left 350, top
    // 110, right 850 and bottom 190.
    const LONG width = main.right - main.left;
    WindowFrame frame;
    frame.left = main.left + width / 4;
    frame.top = main.top + 60;
    frame.right = frame.left + width / 2;
    frame.bottom = frame.top + 80;
    return frame;
}

std::u16string CutOnCharacterBoundary(std::u16string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::u16string(text);
    std::size_t end = limit;
    // A high surrogate whose low half lies beyond the limit goes too.
    if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    return std::u16string(text.substr(0, end));
}

void VadoVidedPane::SetEngineEtc(IDispatch* engine, IDispatch* style, IDispatch* specification) {
    engine_ = ComPtr<IDispatch>(engine);
    style_ = ComPtr<IDispatch>(style);
    specification_ = ComPtr<IDispatch>(specification);
    if (applet_) Ignoring([&] { applet_.SetEngineEtc(engine, style, specification); });
}

void VadoVidedPane::SetSourceText(std::u16string_view text) {
    sourceText_ = CutOnCharacterBoundary(text, kMaxSourceText);
    if (applet_) Ignoring([&] { applet_.PutSourceText(sourceText_); });
}

void VadoVidedPane::Show() {
    // The frame, parent window, help folder and language are read only in this block, so a change
    // made while the program runs counts for the next one.
    if (!applet_) {
        TranslatorAssistantPrefFile preferences;
        WindowFrame frame = DefaultVadoVidedFrame(mainWindowFrame);
        DWORD x = 0, y = 0, width = 0, height = 0;
        // The stored X decides: when it can be read, the default frame is given up as a whole.
        if (preferences.ReadDWORD("VadoVidedWinX", x)) {
            preferences.ReadDWORD("VadoVidedWinY", y);
            preferences.ReadDWORD("VadoVidedWinWidth", width);
            preferences.ReadDWORD("VadoVidedWinHeight", height);
            // The casts bring back negative places, as on a screen left of the main one: a stored
            // X of 4294967096 becomes -200, and with width 600 the right edge is 400.
            frame = {LONG(x), LONG(y), LONG(x) + LONG(width), LONG(y) + LONG(height)};
        }
        const ComPtr<IUnknown> object =
            createApplet ? createApplet() : CreateVadoVidedApplication();
        applet_ = VadoVidedAppRef(object.get());
        // applet_ is still empty here, so a later Show tries again.
        if (!applet_) throw HResultError(E_NOINTERFACE);
        Ignoring(
            [&] { applet_.PutWindowTitle(language == 0 ? u"VadoVided Window" : u"確認翻訳"); });
        Ignoring([&] { applet_.SetWindowRect(frame); });
        Ignoring([&] { applet_.SetEngineEtc(engine_.get(), style_.get(), specification_.get()); });
        Ignoring([&] { applet_.PutClipboardObserverMode(false); });
        Ignoring([&] { applet_.PutShowSysMenu(false); });
        Ignoring([&] { applet_.PutParentWindow(parentWindow); });
        Ignoring([&] { applet_.PutShowTranslationPaneOnly(true); });
        Ignoring([&] { applet_.PutAllowUserSrcInput(false); });
        Ignoring([&] { applet_.PutShowMenuBar(false); });
        Ignoring([&] { applet_.PutShowContextMenu(false); });
        Ignoring([&] { applet_.PutApplicationWindowFloats(false); });
        ApplyStatusBarSetting();
        Ignoring([&] { applet_.PutSourceText(sourceText_); });
        Ignoring([&] { applet_.PutHelpFilePath(helpFolder); });
    }
    // Not ignored, unlike the settings: an exception from bringing the window up reaches the
    // caller.
    applet_.Select();
}

bool VadoVidedPane::IsVisible() const {
    if (!applet_) return false;
    try {
        return applet_.GetWindowVisible();
    } catch (...) {
        return true;
    }
}

void VadoVidedPane::ApplyStatusBarSetting() {
    // The preference is read anew on each call, so calling this again passes a changed setting to
    // a running program. Without one there is nothing to do, as Show calls it during the setup.
    if (!applet_) return;
    bool shown = true;
    TranslatorAssistantPrefFile().ReadBool("ShowStatusBarInVadoVidedWindow", shown);
    Ignoring([&] { applet_.PutStatusBarShown(shown); });
}

void VadoVidedPane::Release() {
    if (applet_)
        Ignoring([&] {
            // Read while the program is still held. If this throws, none of the four values is
            // written and the place stored earlier stays.
            const WindowFrame frame = applet_.GetWindowRect();
            TranslatorAssistantPrefFile preferences;
            preferences.WriteDWORD("VadoVidedWinX", DWORD(frame.left));
            preferences.WriteDWORD("VadoVidedWinY", DWORD(frame.top));
            preferences.WriteDWORD("VadoVidedWinWidth", DWORD(frame.right - frame.left));
            preferences.WriteDWORD("VadoVidedWinHeight", DWORD(frame.bottom - frame.top));
        });
    // Reached even when the place could not be stored. The source text is kept but the engine,
    // style and specification are not, so SetEngineEtc has to be called again for the next program
    // to get them.
    applet_ = VadoVidedAppRef();
    engine_.reset();
    style_.reset();
    specification_.reset();
}

VadoVidedPane& GetVadoVidedPane() {
    auto& pane = ThePane();
    if (!pane) pane = std::make_unique<VadoVidedPane>();
    return *pane;
}

bool IsVadoVidedPaneCreated() { return ThePane() != nullptr; }

void ReleaseVadoVidedPane() {
    // The pane has no destructor that stores the window's place, so Release has to run before the
    // pane is destroyed. ThePane is tested because GetVadoVidedPane would make a pane just to drop
    // it.
    if (ThePane()) ThePane()->Release();
    ThePane().reset();
}
