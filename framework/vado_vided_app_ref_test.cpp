/*
 * Runs the holder against a fake program that logs its calls as strings in order of arrival.
 * Comparing the whole log checks the names, the order and the converted arguments at once, and
 * also shows calls that should not have happened. The fake reports a fixed frame of 10, 20, 300,
 * 200, so the edge arithmetic can be checked both ways. Failures come from two sources: a
 * changeable result for the height, and a second object that has no back-translation interface.
 */
#include "framework/vado_vided_app_ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/hresult_test_support.h"
#include "platform/com/no_dispatch_object.h"

namespace {

// Records each call as text and reports a fixed frame.
class FakeBackTranslator final : public NoDispatchObject<IVadoVidedApplication> {
  public:
    // Public, so that a test can read the log and clear it between steps.
    std::vector<std::string> calls;
    // Set by a test to make the last of the four frame reads fail.
    HRESULT heightResult = S_OK;

    HRESULT SetEngineEtc(IDispatch* engine, IDispatch*, IDispatch*) override {
        // Logs only whether an engine arrived; the other two arguments are ignored.
        return Note(engine ? "SetEngineEtc engine" : "SetEngineEtc");
    }
    HRESULT Select() override { return Note("Select"); }
    // Answers 7, neither 0 nor 1, to show that the holder takes any non-zero value as true. It
    // logs nothing, so the read is absent from the expected list.
    HRESULT get_WindowVisible(LONG* visible) override {
        *visible = 7;
        return S_OK;
    }
    HRESULT put_WindowVisible(LONG v) override { return Note("WindowVisible", v); }
    // The holder has no operation that reads the title, so this only completes the interface.
    HRESULT get_WindowTitle(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_WindowTitle(BSTR t) override { return Note("WindowTitle", t); }
    HRESULT get_SourceText(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_SourceText(BSTR t) override { return Note("SourceText", t); }
    HRESULT put_ClipboardObserverMode(LONG v) override { return Note("ClipboardObserverMode", v); }
    HRESULT put_StatusBarShown(LONG v) override { return Note("StatusBarShown", v); }
    HRESULT put_ParentWindow(LONG v) override { return Note("ParentWindow", v); }
    HRESULT put_ShowTranslationPaneOnly(LONG v) override {
        return Note("ShowTranslationPaneOnly", v);
    }
    HRESULT put_AllowUserSrcInput(LONG v) override { return Note("AllowUserSrcInput", v); }
    HRESULT put_ShowMenuBar(LONG v) override { return Note("ShowMenuBar", v); }
    HRESULT put_ShowContextMenu(LONG v) override { return Note("ShowContextMenu", v); }
    HRESULT put_ApplicationWindowFloats(LONG v) override {
        return Note("ApplicationWindowFloats", v);
    }
    HRESULT put_ShowSysMenu(LONG v) override { return Note("ShowSysMenu", v); }
    HRESULT put_HelpFilePath(BSTR t) override { return Note("HelpFilePath", t); }
    HRESULT get_WindowRectX(LONG* x) override { return Give(x, 10, "X"); }
    HRESULT get_WindowRectY(LONG* y) override { return Give(y, 20, "Y"); }
    HRESULT get_WindowRectWidth(LONG* w) override { return Give(w, 300, "Width"); }
    // Does not use Give, which always succeeds. The call is logged before the result is returned,
    // so a failing read still shows in the log.
    HRESULT get_WindowRectHeight(LONG* h) override {
        calls.push_back("Height");
        *h = 200;
        return heightResult;
    }
    HRESULT SetWindowRect(LONG x, LONG y, LONG w, LONG h) override {
        return Note("SetWindowRect " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(w) + " " + std::to_string(h));
    }

  private:
    // The other two overloads end here. The type of the second argument selects them: a LONG is
    // appended as a number, a BSTR as text. Returning S_OK lets an override log and succeed in one
    // statement.
    HRESULT Note(const std::string& call) {
        calls.push_back(call);
        return S_OK;
    }
    HRESULT Note(const std::string& name, LONG value) {
        return Note(name + " " + std::to_string(value));
    }
    HRESULT Note(const std::string& name, BSTR text) {
        std::string narrow;
        // Cuts each UTF-16 unit to one char, which keeps ASCII texts such as those used here
        // intact.
        for (char16_t unit : bstr_view(text)) narrow += static_cast<char>(unit);
        return Note(name + " " + narrow);
    }
    HRESULT Give(LONG* out, LONG value, const char* name) {
        calls.push_back(name);
        *out = value;
        return S_OK;
    }
};

TEST(VadoVidedAppRef, EachOperationIsOneCallWithFlagsAsZeroOrOne) {
    const auto program = make_com<FakeBackTranslator>();
    const VadoVidedAppRef holder(static_cast<IVadoVidedApplication*>(program.get()));
    holder.SetEngineEtc(static_cast<IDispatch*>(program.get()), nullptr, nullptr);
    holder.Select();
    EXPECT_TRUE(holder.GetWindowVisible());
    holder.PutWindowTitle(u"Back");
    holder.PutSourceText(u"text");
    holder.PutClipboardObserverMode(true);
    holder.PutStatusBarShown(false);
    // A window handle is not a flag: 42 must arrive as 42, not as 1.
    holder.PutParentWindow(42);
    holder.PutShowTranslationPaneOnly(true);
    holder.PutAllowUserSrcInput(true);
    holder.PutShowMenuBar(false);
    holder.PutShowContextMenu(true);
    holder.PutApplicationWindowFloats(true);
    holder.PutShowSysMenu(false);
    holder.PutHelpFilePath(u"help");
    // Both flag values occur among the setters, so a constant 0 or 1 would fail the comparison.
    EXPECT_EQ(program->calls,
              (std::vector<std::string>{
                  "SetEngineEtc engine", "Select", "WindowTitle Back", "SourceText text",
                  "ClipboardObserverMode 1", "StatusBarShown 0", "ParentWindow 42",
                  "ShowTranslationPaneOnly 1", "AllowUserSrcInput 1", "ShowMenuBar 0",
                  "ShowContextMenu 1", "ApplicationWindowFloats 1", "ShowSysMenu 0",
                  "HelpFilePath help"}));
}

TEST(VadoVidedAppRef, TheFrameIsReadAsEdgesAndSetAsSize) {
    const auto program = make_com<FakeBackTranslator>();
    const VadoVidedAppRef holder(static_cast<IVadoVidedApplication*>(program.get()));
    const WindowFrame frame = holder.GetWindowRect();
    // Right is 10 + 300 and bottom 20 + 200.
    EXPECT_EQ(frame, (WindowFrame{10, 20, 310, 220}));
    // Passing the same frame back must restore the size: 310 - 10 = 300 and 220 - 20 = 200.
    holder.SetWindowRect(frame);
    EXPECT_EQ(program->calls.back(), "SetWindowRect 10 20 300 200");

    // The reading stops at the first failing property.
    program->calls.clear();
    // The height is read last, so all four names are logged before the exception; the log was
    // cleared to leave out the earlier calls.
    program->heightResult = E_FAIL;
    EXPECT_EQ(ThrownHr([&] { holder.GetWindowRect(); }), E_FAIL);
    EXPECT_EQ(program->calls, (std::vector<std::string>{"X", "Y", "Width", "Height"}));

    // Without the interface only SetWindowRect is quiet.
    const auto other = make_com<NoDispatchObject<IDispatch>>();
    // This object offers IDispatch but not IVadoVidedApplication, so the holder is built without
    // an exception and stays empty.
    const VadoVidedAppRef empty(other.get());
    EXPECT_FALSE(empty);
    empty.SetWindowRect(frame);
    EXPECT_EQ(ThrownHr([&] { empty.Select(); }), E_NOINTERFACE);
    EXPECT_EQ(ThrownHr([&] { empty.PutShowMenuBar(true); }), E_NOINTERFACE);
    EXPECT_EQ(ThrownHr([&] { empty.GetWindowRect(); }), E_NOINTERFACE);
}

}  // namespace
