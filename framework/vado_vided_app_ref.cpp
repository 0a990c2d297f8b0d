/*
 * Turns the back-translation object's LONG, BSTR and HRESULT calls into ones with bools, string
 * views and exceptions. Creation yields a plain IUnknown; the holder's constructor then asks it
 * for the typed interface. Operations reach that interface through Application(), which throws
 * when it is missing, except for SetWindowRect, which tests the pointer itself. Frames are
 * converted between edges, used by callers, and position with size, used by the object.
 */
#include "framework/vado_vided_app_ref.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

ComPtr<IUnknown> CreateVadoVidedApplication() {
    CLSID clsid{};
    check_hr(CLSIDFromProgID(u"ZPVadoVided.Application", &clsid));
    ComPtr<IUnknown> object;
    // Asks for IUnknown only, so an object without IVadoVidedApplication is still created; the
    // lack shows up later, in the holder.
    check_hr(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IUnknown, object.put_void()));
    return object;
}

// An object without the interface does not fail here: application_ stays empty and the holder
// tests false.
VadoVidedAppRef::VadoVidedAppRef(IUnknown* object)
    : object_(object), application_(ComPtr<IUnknown>(object).As<IVadoVidedApplication>()) {}

IVadoVidedApplication& VadoVidedAppRef::Application() const {
    if (!application_) throw HResultError(E_NOINTERFACE);
    return *application_;
}

// Shared by the setters that take a flag: put names the interface member to call, so
// PutStatusBarShown(false) ends as put_StatusBarShown(0).
void VadoVidedAppRef::PutFlag(HRESULT (IVadoVidedApplication::*put)(LONG), bool value) const {
    check_hr((Application().*put)(value ? 1 : 0));
}

void VadoVidedAppRef::SetEngineEtc(IDispatch* engine, IDispatch* preferences,
                                   IDispatch* specification) const {
    check_hr(Application().SetEngineEtc(engine, preferences, specification));
}

void VadoVidedAppRef::Select() const { check_hr(Application().Select()); }

bool VadoVidedAppRef::GetWindowVisible() const {
    LONG visible = 0;
    check_hr(Application().get_WindowVisible(&visible));
    // Every non-zero answer counts as visible, be it 1 or -1.
    return visible != 0;
}

void VadoVidedAppRef::PutWindowTitle(std::u16string_view title) const {
    // The temporary BSTR lives until the end of the full expression, hence throughout the call.
    check_hr(Application().put_WindowTitle(BStr(title).get()));
}

void VadoVidedAppRef::PutSourceText(std::u16string_view text) const {
    check_hr(Application().put_SourceText(BStr(text).get()));
}

void VadoVidedAppRef::PutClipboardObserverMode(bool on) const {
    PutFlag(&IVadoVidedApplication::put_ClipboardObserverMode, on);
}
void VadoVidedAppRef::PutStatusBarShown(bool shown) const {
    PutFlag(&IVadoVidedApplication::put_StatusBarShown, shown);
}
void VadoVidedAppRef::PutParentWindow(LONG window) const {
    check_hr(Application().put_ParentWindow(window));
}
void VadoVidedAppRef::PutShowTranslationPaneOnly(bool only) const {
    PutFlag(&IVadoVidedApplication::put_ShowTranslationPaneOnly, only);
}
void VadoVidedAppRef::PutAllowUserSrcInput(bool allow) const {
    PutFlag(&IVadoVidedApplication::put_AllowUserSrcInput, allow);
}
void VadoVidedAppRef::PutShowMenuBar(bool shown) const {
    PutFlag(&IVadoVidedApplication::put_ShowMenuBar, shown);
}
void VadoVidedAppRef::PutShowContextMenu(bool shown) const {
    PutFlag(&IVadoVidedApplication::put_ShowContextMenu, shown);
}
void VadoVidedAppRef::PutApplicationWindowFloats(bool floats) const {
    PutFlag(&IVadoVidedApplication::put_ApplicationWindowFloats, floats);
}
void VadoVidedAppRef::PutShowSysMenu(bool shown) const {
    PutFlag(&IVadoVidedApplication::put_ShowSysMenu, shown);
}

void VadoVidedAppRef::PutHelpFilePath(std::u16string_view path) const {
    check_hr(Application().put_HelpFilePath(BStr(path).get()));
}

WindowFrame VadoVidedAppRef::GetWindowRect() const {
    IVadoVidedApplication& application = Application();
    LONG x = 0, y = 0, width = 0, height = 0;
    check_hr(application.get_WindowRectX(&x));
    check_hr(application.get_WindowRectY(&y));
    check_hr(application.get_WindowRectWidth(&width));
    check_hr(application.get_WindowRectHeight(&height));
    // With x 10, y 20, width 300 and height 200 the edges are 10, 20, 310, 220.
    return {x, y, x + width, y + height};
}

void VadoVidedAppRef::SetWindowRect(const WindowFrame& frame) const {
    // Going through Application() here would turn the quiet case into an exception.
    if (!application_) return;
    check_hr(application_->SetWindowRect(frame.left, frame.top, frame.right - frame.left,
                                         frame.bottom - frame.top));
}
