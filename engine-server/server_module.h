// The server's lock count: every object it hands out, and every LockServer
// lock, keeps the program running; the last release tells it to end.
#pragma once

#include <functional>

#include "platform/win32/types.h"

namespace ServerModule {

// Both return the new count.
LONG Lock();
LONG Unlock();
LONG LockCount();

// What the server does when the count drops to zero; it runs on the thread
// whose Unlock brought the count there. Replaces the previous action.
void SetShutdownAction(std::function<void()> action);

}  // namespace ServerModule

// Holds one module lock for as long as it lives; a member of every server object.
class ModuleLockHolder {
  public:
    ModuleLockHolder() { ServerModule::Lock(); }
    ModuleLockHolder(const ModuleLockHolder&) : ModuleLockHolder() {}
    ModuleLockHolder& operator=(const ModuleLockHolder&) = default;
    ~ModuleLockHolder() { ServerModule::Unlock(); }
};
