// Failure paths of saves, run by making one call of the file layer fail
// (the seam in file_calls.h). For tests only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/win32/file_calls.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace win32::testing {

// While it lives, the nth call of `operation` fails with `error`; every other
// call goes to the system. One at a time.
class ScopedFileFault {
  public:
    ScopedFileFault(FileOperation operation, int nth, int error) {
        file_fault::Arm(operation, nth, error);
    }
    ~ScopedFileFault() { Disarm(); }
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

    // Ends the fault before the scope does, so that the checks after a save
    // run as they would anywhere; what it saw stays readable until another
    // fault is armed.
    void Disarm() {
        if (std::exchange(armed_, false)) file_fault::Disarm();
    }
    // Whether the call came, and failed.
    bool Fired() const { return file_fault::Fired(); }
    // Calls of the operation so far, the failed one included.
    int Calls(FileOperation operation) const { return file_fault::Calls(operation); }
    // Whether a rename had put a new file in place before the failure: the
    // save then reports a failure to flush the folder with the new file there.
    bool FailedAfterRename() const {
        return Fired() && file_fault::SucceededBeforeFailure(FileOperation::rename);
    }

  private:
    bool armed_ = true;
};

inline const char* NameOf(FileOperation operation) {
    switch (operation) {
        case FileOperation::create:
            return "create";
        case FileOperation::write:
            return "write";
        case FileOperation::fsync:
            return "fsync";
        case FileOperation::rename:
            return "rename";
        case FileOperation::open:
            return "open";
    }
    return "?";
}

// Runs attempt(fault) with the 1st, 2nd, ... create failing until an attempt
// no longer reaches the armed call (that attempt ran without a failure and
// must succeed), then the same for writes, fsyncs and renames. Each attempt
// starts from what the one before left, so an attempt should save something
// new each time and compare with what it found at its start.
template <class Attempt>
void FailEachStepInTurn(int error, Attempt&& attempt) {
    constexpr int kEnough = 10000;  // only a save that never ends gets there
    bool anyFired = false;
    for (FileOperation operation : {FileOperation::create, FileOperation::write,
                                    FileOperation::fsync, FileOperation::rename}) {
        for (int nth = 1; nth <= kEnough; ++nth) {
            SCOPED_TRACE(std::string(NameOf(operation)) + " " + std::to_string(nth) + " fails");
            ScopedFileFault fault(operation, nth, error);
            attempt(fault);
            if (!fault.Fired()) break;
            anyFired = true;
            if (nth == kEnough) ADD_FAILURE() << "the save goes on calling";
        }
    }
    // A save that bypasses the file layer would pass every attempt unseen.
    EXPECT_TRUE(anyFired) << "the save made no call through the file layer";
}

// Every file below a folder, by its path inside it, with its bytes: what a
// failed save must leave as it found, temporary files included.
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        contents[entry.path().lexically_relative(folder).string()] = ReadText(entry.path());
    }
    return contents;
}

// Checks what a save of `content` as `name` (a path inside `folder`) left,
// given the folder's contents before it: the same when it failed before its
// rename, else with the file replaced; never a temporary file.
inline void ExpectSaved(const std::filesystem::path& folder,
                        std::map<std::string, std::string> before, const ScopedFileFault& fault,
                        const std::string& name, const std::string& content) {
    if (!fault.Fired() || fault.FailedAfterRename()) before[name] = content;
    EXPECT_EQ(FolderContents(folder), before);
}

}  // namespace win32::testing
