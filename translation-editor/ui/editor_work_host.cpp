/*
 * Lets background workers write to the error log window and wake the idle cycle, and makes the
 * callback that engines report errors to.
 */
#include "translation-editor/ui/editor_work_host.h"

#include "framework/common_prefs.h"
#include "framework/ui/ui_text.h"
#include "translation-editor/ui/editor_helpers.h"
#include "translation-editor/ui/error_logging_window.h"

void EditorWorkHost::AddErrorLine(std::u16string_view english, std::u16string_view japanese) {
    const std::u16string_view line =
        UILanguageState::GetLanguage() == kUILanguageJapanese ? japanese : english;
    // The length is passed because a string_view need not end in a null.
    ErrorLoggingWindow::PostLine(
        ToUiText(QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size()))));
}

void EditorWorkHost::KickIdle() { KickMainWindowIdle(); }

ComPtr<IDispatch> EditorWorkHost::MakeErrorAlerter() {
    ComPtr<IDispatch> dispatch;
    // The temporary alerter goes at the end of this line; the reference held by `dispatch` keeps
    // the object alive.
    make_com<ErrorLoggingAlerter>()->QueryInterface(IID_IDispatch, dispatch.put_void());
    return dispatch;
}
