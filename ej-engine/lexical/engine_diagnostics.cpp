/*
 * Keeps the latest diagnostic as one pair of strings, shared by the whole process and guarded by a
 * mutex.
 */
#include "ej-engine/lexical/engine_diagnostics.h"

#include <mutex>

namespace ej {

namespace {

struct Diagnostics {
    std::mutex lock;
    std::string full;
    std::string brief;
};

// Built on the first call, so a report made during static initialisation finds it ready too.
Diagnostics& TheDiagnostics() {
    static Diagnostics diagnostics;
    return diagnostics;
}

}  // namespace

// One lock covers both strings, so they change together; a caller that reads them with two calls
// may still get halves of different reports.
void ReportDiagnostic(const std::string& full, const std::string& brief) {
    Diagnostics& d = TheDiagnostics();
    std::lock_guard guard(d.lock);
    d.full = full;
    d.brief = brief;
}

std::string LastDiagnostic() {
    Diagnostics& d = TheDiagnostics();
    std::lock_guard guard(d.lock);
    return d.full;
}

std::string LastBriefDiagnostic() {
    Diagnostics& d = TheDiagnostics();
    std::lock_guard guard(d.lock);
    return d.brief;
}

}  // namespace ej
