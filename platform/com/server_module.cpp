#include "platform/com/server_module.h"

#include "platform/com/activation.h"
#include "platform/win32/message_queue.h"

void ServeUntilLastRelease(const ModuleLock& lock) {
    MSG message;
    for (;;) {
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        if (lock.GetLockCount() == 0) return;
        CoResumeClassObjects();
    }
}
