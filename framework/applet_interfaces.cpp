#include "framework/applet_interfaces.h"

#include <mutex>

#include "platform/com/remote_interface.h"

namespace {
ZT_REMOTE_INTERFACE(IAlternateSentenceChooser3, ZT_IAlternateSentenceChooser3_MEMBERS)
ZT_REMOTE_INTERFACE(IFuzzyEditor2, ZT_IFuzzyEditor2_MEMBERS)
ZT_REMOTE_INTERFACE(IAlternateSentenceChooserNotifier, ZT_IAlternateSentenceChooserNotifier_MEMBERS)
ZT_REMOTE_INTERFACE(IFuzzyEditorNotifier, ZT_IFuzzyEditorNotifier_MEMBERS)
ZT_REMOTE_INTERFACE(IPreferencesEditorNotifier, ZT_IPreferencesEditorNotifier_MEMBERS)
}  // namespace

void RegisterAppletInterfaceRemoting() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        RegisterIAlternateSentenceChooser3Remoting();
        RegisterIFuzzyEditor2Remoting();
        RegisterIAlternateSentenceChooserNotifierRemoting();
        RegisterIFuzzyEditorNotifierRemoting();
        RegisterIPreferencesEditorNotifierRemoting();
    });
}
