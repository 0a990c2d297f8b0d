// The engine error code of the call frame.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace je {

// Every export clears the code first, so it reports its own run only.
void engine_error_reset();
// Records a code only while none is recorded: the first error of a call wins.
void engine_error_set(std::int32_t code);
std::int32_t engine_error_get();

// Thrown inside the engine where a guarded body cannot go on; the call frame
// turns it into its code (102 unless the failure recorded another).
class EngineFault : public std::runtime_error {
  public:
    explicit EngineFault(std::int32_t code, const char* what = "engine fault")
        : std::runtime_error(what), code_(code) {}
    std::int32_t Code() const { return code_; }

  private:
    std::int32_t code_;
};

// Error codes the frame itself raises.
constexpr std::int32_t kErrorNotImplemented = 100;
constexpr std::int32_t kErrorOutOfMemory = 101;
constexpr std::int32_t kErrorSystem = 102;
constexpr std::int32_t kErrorNotInitialised = 103;
constexpr std::int32_t kErrorLocked = 104;

}  // namespace je
