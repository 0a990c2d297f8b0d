// The layer's process-wide state: the per-pair error records, the started
// flags, the copy of the engine settings block, the component probe table
// and the listing buffers, with the steps every mt_ function shares.
#pragma once

#include <memory>
#include <string>

#include "je-engine/libs/interface/components.h"

namespace mt {

constexpr int kErrorNotImplemented = 100;
constexpr int kErrorOutOfMemory = 101;
constexpr int kErrorSystem = 102;
constexpr int kErrorNotStarted = 103;
constexpr int kErrorNoTempDir = 105;
constexpr int kErrorWorkFile = 106;
constexpr int kErrorNoComponent = 107;
constexpr int kErrorBadName = 700;

// The pair test, on the caller's pair in place: true when the call may go on.
bool check_pair(int& pair);
// Records a code (0 becomes 102) for the pair (anything but 1 is record 0);
// returns the code.
int set_pair_error(int pair, int code);
// Makes sure the component of the pair's id can be loaded: 0, or 1 (107 for
// an id of 16 and up) with 107 recorded. A missing library is not tried again.
int probe_component(int pair, unsigned idPair0, unsigned idOther);

int pair_last_error(int pair);
void set_pair_started(int pair, bool started);
bool pair_started(int pair);
int last_error_pair();
bool library_started();

// mtdll_initialize and mtdll_terminate.
int library_start(const mt_settings_block* block);
void library_stop();
// The layer's copy of the settings block (valid while started).
const mt_settings_block* settings_block();

// A component's failure: its own code (102 when 0) recorded for the pair.
int record_component_error(int pair, int (*lastError)());
// An entry missing from a loaded component, or a component that cannot be
// loaded outside a probe: 107 recorded, result 1.
int record_missing(int pair);

// A new, empty work file (mkstemp) in JETMPDIR for pair 1, in the system's
// temporary folder otherwise: 0 with its path, or 1 with 105 or 106 recorded.
int work_file_name(int pair, const char* suffix, std::string& path);
// Reads a work file whole into the pair's listing buffer of that kind: 0 with
// out set, 101 or 106 recorded, 102 for a kind above 1.
int load_work_file(int pair, int kind, const std::string& path, char** out);

}  // namespace mt
