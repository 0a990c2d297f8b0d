/*
 * Hands out serial numbers for objects and checks another object's process id against this
 * process.
 */
#include "engine-server/frame/internal_object_identification.h"

#include <unistd.h>

#include <atomic>

#include "platform/com/comptr.h"

int NewInternalObjectID() {
    // Numbering starts at 1, which leaves 0 to mean no id; the check below rejects it.
    static std::atomic<int> next{1};
    return next++;
}

bool IsObjectOfThisProcess(IUnknown* object) {
    ComPtr<IInternalObjectIdentification> identification =
        ComPtr<IUnknown>(object).As<IInternalObjectIdentification>();
    int pid = 0, id = 0;
    return identification && SUCCEEDED(identification->GetInternalObjectID(&pid, &id)) &&
           pid == static_cast<int>(::getpid()) && id != 0;
}
