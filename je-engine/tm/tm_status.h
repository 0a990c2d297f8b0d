// Memory status codes: every translation-memory routine reports its failure
// as a small code kept in the engine state; the import log prints their texts.
#pragma once

#include <stdexcept>
#include <string>

namespace je {

enum TmStatus {
    kTmNameTooLong = 1,
    kTmNoMemory = 2,
    kTmOutOfMemory = 3,
    kTmAccessViolation = 4,
    kTmNotMemoryFile = 5,
    kTmOtherPlatform = 6,
    kTmWrongVersion = 7,
    kTmCannotOpenRead = 8,
    kTmCannotOpenWrite = 9,
    kTmSeekFailed = 10,
    kTmReadFailed = 11,
    kTmWriteFailed = 12,
    kTmCorrupt = 13,
    kTmBadName = 15,
    kTmNotFound = 16,
    kTmSystemMemory = 17,
    kTmLockFailed = 18,
    kTmBufferTooSmall = 19,
    kTmCannotOpenText = 20,
    kTmBadPairData = 21,
    kTmSourceTooLong = 22,
    kTmTargetTooLong = 23,
    kTmEnglishTooLong = 24,
    kTmJapaneseTooLong = 25,
    kTmUnknownKind = 26,
    kTmAfwRead = 27,
    kTmAfwFormat = 28,
    kTmAfwEmpty = 29,
    kTmCannotOpenLog = 30,
    kTmTagsDiffer = 39,
    kTmRecordTooLong = 40,
    kTmNotBegun = 42,
};

// A failed memory operation; its code becomes tm_status at the boundary.
class TmFailure : public std::runtime_error {
  public:
    explicit TmFailure(int code)
        : std::runtime_error("translation memory status " + std::to_string(code)), code_(code) {}
    int Code() const { return code_; }

  private:
    int code_;
};

int tm_status_set(int code);
int tm_status_get();
// The Shift-JIS message of a code, or "その他のエラー(%d)" in Shift-JIS.
std::string tm_status_text(int code);

// A UTF-8 text of this library in Shift-JIS, as the log prints it.
std::string tm_shift_jis(const char* utf8);

// Runs a memory operation at an interface boundary: 0 on success, otherwise
// the failure's code, also kept in tm_status.
template <typename Operation>
int tm_guarded(Operation&& operation) {
    try {
        operation();
        return 0;
    } catch (const TmFailure& failure) {
        return tm_status_set(failure.Code());
    } catch (const std::bad_alloc&) {
        return tm_status_set(kTmOutOfMemory);
    }
}

}  // namespace je
