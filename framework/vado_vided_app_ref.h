// The back-translation program's automation object and the holder through which the editor's
// back-translation pane sets it up and feeds it.
#pragma once

#include <string_view>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

// {63227909-6A70-43E2-905B-D868D6A61BA6}
inline constexpr IID IID_IVadoVidedApplication{
    0x63227909, 0x6A70, 0x43E2, {0x90, 0x5B, 0xD8, 0x68, 0xD6, 0xA6, 0x1B, 0xA6}};

// Booleans are 0 or 1; the parent window is a 32-bit handle.
struct IVadoVidedApplication : IDispatch {
    using base_interface = IDispatch;
    // Ties the interface id to the type, so that code given only the type can find it.
    static constexpr const IID& iid = IID_IVadoVidedApplication;

    // Declaration order fixes the vtable slots that follow those of IDispatch. Callers and
    // implementations must agree on it, so inserting or reordering a member redirects the calls to
    // those after it.
    virtual HRESULT SetEngineEtc(IDispatch* engine, IDispatch* preferences,
                                 IDispatch* specification) = 0;
    virtual HRESULT Select() = 0;
    // The answer comes through the pointer and the HRESULT tells only whether the call succeeded,
    // so check the result before using the value.
    virtual HRESULT get_WindowVisible(LONG* visible) = 0;
    virtual HRESULT put_WindowVisible(LONG visible) = 0;
    // By COM convention the caller owns a returned BSTR and frees it, while a BSTR passed in, as
    // to the setters, remains the caller's.
    virtual HRESULT get_WindowTitle(BSTR* title) = 0;
    virtual HRESULT put_WindowTitle(BSTR title) = 0;
    virtual HRESULT get_SourceText(BSTR* text) = 0;
    virtual HRESULT put_SourceText(BSTR text) = 0;
    virtual HRESULT put_ClipboardObserverMode(LONG on) = 0;
    virtual HRESULT put_StatusBarShown(LONG shown) = 0;
    virtual HRESULT put_ParentWindow(LONG window) = 0;
    virtual HRESULT put_ShowTranslationPaneOnly(LONG only) = 0;
    virtual HRESULT put_AllowUserSrcInput(LONG allow) = 0;
    virtual HRESULT put_ShowMenuBar(LONG shown) = 0;
    virtual HRESULT put_ShowContextMenu(LONG shown) = 0;
    virtual HRESULT put_ApplicationWindowFloats(LONG floats) = 0;
    virtual HRESULT put_ShowSysMenu(LONG shown) = 0;
    virtual HRESULT put_HelpFilePath(BSTR path) = 0;
    // The frame is read through four properties, giving position and size rather than edges.
    virtual HRESULT get_WindowRectX(LONG* x) = 0;
    virtual HRESULT get_WindowRectY(LONG* y) = 0;
    virtual HRESULT get_WindowRectWidth(LONG* width) = 0;
    virtual HRESULT get_WindowRectHeight(LONG* height) = 0;
    // Sets in one call what the four getters read one by one.
    virtual HRESULT SetWindowRect(LONG x, LONG y, LONG width, LONG height) = 0;

  protected:
    // Protected and non-virtual, so nobody can delete an object through this interface; its
    // lifetime is governed by AddRef and Release.
    ~IVadoVidedApplication() = default;
};
// One row for each member, in declaration order: name, member number and argument types. The
// getter and setter of a property share a number, as with 3 for WindowVisible. A getter's out
// pointer is listed as a return value of the type it points to, so LONG* becomes retval(VT_I4).
#define ZT_IVadoVidedApplication_MEMBERS(M)                               \
    M(SetEngineEtc, 1, in(VT_DISPATCH), in(VT_DISPATCH), in(VT_DISPATCH)) \
    M(Select, 2)                                                          \
    M(get_WindowVisible, 3, retval(VT_I4))                                \
    M(put_WindowVisible, 3, in(VT_I4))                                    \
    M(get_WindowTitle, 4, retval(VT_BSTR))                                \
    M(put_WindowTitle, 4, in(VT_BSTR))                                    \
    M(get_SourceText, 5, retval(VT_BSTR))                                 \
    M(put_SourceText, 5, in(VT_BSTR))                                     \
    M(put_ClipboardObserverMode, 6, in(VT_I4))                            \
    M(put_StatusBarShown, 7, in(VT_I4))                                   \
    M(put_ParentWindow, 8, in(VT_I4))                                     \
    M(put_ShowTranslationPaneOnly, 9, in(VT_I4))                          \
    M(put_AllowUserSrcInput, 10, in(VT_I4))                               \
    M(put_ShowMenuBar, 11, in(VT_I4))                                     \
    M(put_ShowContextMenu, 12, in(VT_I4))                                 \
    M(put_ApplicationWindowFloats, 13, in(VT_I4))                         \
    M(put_ShowSysMenu, 14, in(VT_I4))                                     \
    M(put_HelpFilePath, 15, in(VT_BSTR))                                  \
    M(get_WindowRectX, 16, retval(VT_I4))                                 \
    M(get_WindowRectY, 17, retval(VT_I4))                                 \
    M(get_WindowRectWidth, 18, retval(VT_I4))                             \
    M(get_WindowRectHeight, 19, retval(VT_I4))                            \
    M(SetWindowRect, 20, in(VT_I4), in(VT_I4), in(VT_I4), in(VT_I4))
// The rows must keep matching the signatures above: a member added to or changed in the struct
// needs the same change in the table.
ZT_DESCRIBE_INTERFACE(IVadoVidedApplication, ZT_IVadoVidedApplication_MEMBERS);

// A window's frame by its edges.
struct WindowFrame {
    // Right and bottom lie one past the frame, being left plus width and top plus height; the
    // default is an empty frame at the origin.
    LONG left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WindowFrame&) const = default;
};

// A new back-translation program object ("ZPVadoVided.Application"); a failed lookup or
// creation throws its HRESULT.
ComPtr<IUnknown> CreateVadoVidedApplication();

// Each operation is one call of the program's member of the same name. Every one but
// SetWindowRect throws E_NOINTERFACE on a holder without the interface (SetWindowRect then does
// nothing); a failing call throws its HRESULT.
class VadoVidedAppRef {
  public:
    // An empty holder, which behaves like one whose object lacks the interface.
    VadoVidedAppRef() = default;
    // The interface is queried once, here; later operations reuse the pointer.
    explicit VadoVidedAppRef(IUnknown* object);

    // Tells whether the interface was obtained, not whether an object was given.
    explicit operator bool() const { return application_ != nullptr; }

    // The three pointers are handed on unchanged, null ones included. The operations are const
    // because they change the program, not the holder's own pointers.
    void SetEngineEtc(IDispatch* engine, IDispatch* preferences, IDispatch* specification) const;
    void Select() const;
    // A failed read throws, so false means that the program answered 0.
    bool GetWindowVisible() const;
    void PutWindowTitle(std::u16string_view title) const;
    // The text is copied into a BSTR for the call, so the view need not outlive it.
    void PutSourceText(std::u16string_view text) const;
    void PutClipboardObserverMode(bool on) const;
    void PutStatusBarShown(bool shown) const;
    void PutParentWindow(LONG window) const;
    void PutShowTranslationPaneOnly(bool only) const;
    void PutAllowUserSrcInput(bool allow) const;
    void PutShowMenuBar(bool shown) const;
    void PutShowContextMenu(bool shown) const;
    void PutApplicationWindowFloats(bool floats) const;
    void PutShowSysMenu(bool shown) const;
    void PutHelpFilePath(std::u16string_view path) const;
    // Stops at the first property that fails.
    WindowFrame GetWindowRect() const;
    // Passes the edges on as position and size.
    void SetWindowRect(const WindowFrame& frame) const;

  private:
    // Where the missing interface becomes an exception, so the operations using it need no check
    // of their own.
    IVadoVidedApplication& Application() const;
    // Fits only setters with a single LONG argument; the strings and the frame are passed by their
    // own operations.
    void PutFlag(HRESULT (IVadoVidedApplication::*put)(LONG), bool value) const;

    ComPtr<IUnknown> object_;
    // Empty when the object lacks the interface; this is the state that the bool test,
    // Application() and SetWindowRect go by.
    ComPtr<IVadoVidedApplication> application_;
};
