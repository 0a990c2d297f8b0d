// Single-writer/multi-reader guard of one shared learning file, across
// processes: any number of readers, or one writer alone.
//
// The guard stands on the cross-process locks of the base (open-file-
// description locks on a lock file named after the guarded file and the
// guard's role), so the system drops the holds of a process that dies and no
// reader count is ever left behind. Waits end after the engine's lock wait
// unless the caller gives a wait of its own; a wait of 0 tries once, which is
// how a holder finds out that it is the last user of a file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "je-engine/base/xproc_lock.h"

namespace je {

// Wait results, in the values the learning code compares with.
constexpr std::uint32_t kWaitAcquired = 0;
constexpr std::uint32_t kWaitTimeout = 0x102;
constexpr std::uint32_t kWaitFailed = 0xFFFFFFFF;
// As a wait: the engine's lock wait (no wait here is unlimited).
constexpr std::uint32_t kWaitDefault = 0xFFFFFFFF;

// What a guard guards: one role per shared object of a learning file.
enum class GuardRole {
    content = 20,
    openCount = 21,
    rollback = 22,
    rollbackOpenCount = 23,
};

struct swmrg_guard {
    std::unique_ptr<XprocLockRecord> record;
    bool Usable() const { return record != nullptr; }
};

// Opens the guard of (role, file): 0 usable, 1 failed (no lock folder, or a
// path that does not convert). Two guards of one role and one file share
// their holds, in this process and in others.
int swmrg_lock(swmrg_guard& guard, GuardRole role, const std::string& file);
// Ends every hold of the guard; 0.
int swmrg_close(swmrg_guard& guard);
// Holds are not nested: a reader that must write ends its read first.
std::uint32_t swmrg_wait_to_write(swmrg_guard& guard, std::uint32_t milliseconds = kWaitDefault);
std::uint32_t swmrg_done_writing(swmrg_guard& guard);
std::uint32_t swmrg_wait_to_read(swmrg_guard& guard, std::uint32_t milliseconds = kWaitDefault);
std::uint32_t swmrg_done_reading(swmrg_guard& guard);

// Take and at once end a read hold: waits out any writer.
bool swmrg_pass_reader(swmrg_guard& guard);

}  // namespace je
