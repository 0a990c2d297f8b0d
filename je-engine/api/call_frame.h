// The call frame every export runs in: the error reset, the fault barrier,
// abort and message pumping, and the growing result buffers.
//
// The fault barrier stands where the engine guarded its exports against
// access violations: bodies check bounds and arguments and throw instead of
// touching bad memory, and the barrier turns what they throw into error 102
// (101 for memory exhaustion) and the export's failure value. No exception
// crosses an export.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_modes.h"
#include "je-engine/base/engine_state.h"

namespace je {

// Leaves a sentence when the caller asked to abort; the sentence step catches
// it and releases what the sentence holds.
class SentenceAborted : public std::exception {
  public:
    const char* what() const noexcept override { return "translation aborted"; }
};

// Runs a body; a fault inside records its code (the first error of the call
// still wins) and gives failValue.
template <class Body>
std::int32_t run_guarded(std::int32_t failValue, Body&& body) noexcept {
    try {
        return body();
    } catch (const EngineFault& fault) {
        engine_error_set(fault.Code());
    } catch (const std::bad_alloc&) {
        engine_error_set(kErrorOutOfMemory);
    } catch (...) {
        engine_error_set(kErrorSystem);
    }
    return failValue;
}

// An export's frame: clears the error, then runs the body guarded.
template <class Body>
std::int32_t run_export(std::int32_t failValue, Body&& body) noexcept {
    engine_error_reset();
    return run_guarded(failValue, body);
}

// Pumps one pending message of the calling thread while pumping is on, and
// throws SentenceAborted when a dispatched message asked to abort.
int poll_abort();

// Appends a text to a result buffer, growing it to the needed length plus 1000
// bytes when it would fill up: 0, or 1 (buffer unchanged) when memory runs out.
int buf_append(std::string& buffer, const std::string& text);

void mask_dic_switch_set(std::int32_t on);
std::int32_t mask_dic_enabled();

// The engine error of a text-layout conversion status (0 for none).
std::int32_t layout_status_error(int status);
// The engine error of a translation-memory status.
std::int32_t tm_status_error(int status);

}  // namespace je
