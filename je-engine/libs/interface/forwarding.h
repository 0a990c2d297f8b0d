// The common pattern of the mt_ functions: the pair test, a component probe
// and the settings refresh when the function needs them, then, for pair 1,
// the target with its failure recorded from the target's own last error.
#pragma once

#include <new>

#include "je-engine/libs/interface/layer_state.h"

namespace mt {

struct Steps {
    unsigned probePair0 = 0;  // 0: no probe
    unsigned probeOther = 0;
    bool refresh = false;
};

// The settings refresh: the engine reloads the current custom when its file
// changed; non-zero when that failed.
int RefreshSettings(int pair);

// Runs body(pair) for pair 1 after the steps; every other pair that passes
// gives 0. Nothing thrown leaves: memory exhaustion is 101, the rest 102.
template <class Body>
int Forward(int pair, Steps steps, Body&& body) noexcept {
    try {
        if (!check_pair(pair)) return 1;
        if (steps.probeOther != 0 && probe_component(pair, steps.probePair0, steps.probeOther))
            return 1;
        if (steps.refresh && RefreshSettings(pair) != 0) return 1;
        if (pair != 1) return 0;
        return body(pair);
    } catch (const std::bad_alloc&) {
        return set_pair_error(pair, kErrorOutOfMemory);
    } catch (...) {
        return set_pair_error(pair, kErrorSystem);
    }
}

// Calls a bound target: 0, its recorded error, or 1 with 107 when it cannot
// be bound.
template <class Function, class... Args>
int CallTarget(int pair, Bound<Function>& target, Bound<int()>& lastError, Args... args) {
    Binding binding;
    Function* function = target.Get(binding);
    if (function == nullptr) return record_missing(pair);
    if (function(args...) == 0) return 0;
    return record_component_error(pair, lastError.Get(binding));
}

}  // namespace mt

#define MT_CALL(pair, component, function, lastError, ...) \
    ::mt::CallTarget(pair, MT_BOUND(component, function),  \
                     MT_BOUND(component, lastError) __VA_OPT__(, ) __VA_ARGS__)
// A call into the engine core.
#define MT_CORE(pair, function, ...) \
    MT_CALL(pair, kCore, function, jemt_get_last_error __VA_OPT__(, ) __VA_ARGS__)
