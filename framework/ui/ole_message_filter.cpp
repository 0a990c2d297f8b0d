/*
 * Decides what happens while this program waits for a COM call to another one. Incoming calls are
 * accepted, rejected calls are retried for a time, and a wait that lasts too long brings up a
 * message. The message goes through OnNotRespondingDialog on both paths.
 */
#include "framework/ui/ole_message_filter.h"

#include <QMessageBox>
#include <memory>

#include "framework/common_prefs.h"
#include "platform/com/apartment.h"
#include "platform/ui/application.h"
#include "platform/ui/win_types.h"

namespace {

// COM reads a reply of 100 or more as the milliseconds to wait before the next try, and -1 as
// giving the call up.
constexpr DWORD kRetryLater = 100;
constexpr DWORD kCancelCall = DWORD(-1);

QString NotRespondingText() {
    switch (UILanguageState::GetLanguage()) {
        case kUILanguageEnglish:
            return QStringLiteral(
                "Another program does not respond yet. This program goes on "
                "waiting for it.");
        case kUILanguageJapanese:
            return QStringLiteral(
                "他のプログラムがまだ応答していません。応答があるまで待機します。");
        default:
            return QStringLiteral(
                "Otro programa todavía no responde. Este programa sigue "
                "esperándolo.");
    }
}

}  // namespace

HRESULT OleMessageFilter::Register() { return CoRegisterMessageFilter(this, nullptr); }

void OleMessageFilter::Revoke() {
    // Removes the filter only while it is the current one, so a filter registered later by other
    // code stays in place.
    if (com::CurrentMessageFilter() == this) CoRegisterMessageFilter(nullptr, nullptr);
}

bool OleMessageFilter::OnMessagePending(const MSG&) { return false; }

int OleMessageFilter::OnNotRespondingDialog(HTASK) { return ShowNotRespondingDialog(); }

int OleMessageFilter::ShowNotRespondingDialog() {
    QMessageBox::warning(nullptr, QString(), NotRespondingText());
    return IDOK;
}

DWORD OleMessageFilter::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) {
    return SERVERCALL_ISHANDLED;
}

DWORD OleMessageFilter::RetryRejectedCall(HTASK callee, DWORD tickCount, DWORD) {
    // tickCount is the time since the call began. Past the limit the user is told and the call is
    // cancelled, whatever the dialog returned.
    if (tickCount < retryReply_) return kRetryLater;
    ui::Guarded([&] { OnNotRespondingDialog(callee); });
    return kCancelCall;
}

DWORD OleMessageFilter::MessagePending(HTASK callee, DWORD tickCount, DWORD) {
    // The dialog's own loop may bring more messages; they wait for it to close.
    if (inDialog_) return PENDINGMSG_WAITDEFPROCESS;
    // Nothing may escape into the COM wait: failures go to the program's handler.
    ui::Guarded([&] {
        if (tickCount >= messagePendingDelay_) {
            inDialog_ = true;
            // Clears the flag on leaving the block even if the dialog throws; left set, it would
            // suppress every later message.
            const std::unique_ptr<bool, void (*)(bool*)> reset(&inDialog_,
                                                               [](bool* flag) { *flag = false; });
            OnNotRespondingDialog(callee);
        }
        MSG msg{};
        // PM_NOREMOVE leaves the message in the queue; the hook only gets a look at it.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD)) OnMessagePending(msg);
    });
    // Keeps waiting for the reply, also after the dialog was shown.
    return PENDINGMSG_WAITNOPROCESS;
}
