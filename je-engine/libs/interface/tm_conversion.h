// The conversion of a translation memory to the second format: dumped into a
// work file and imported into a second-format memory.
#pragma once

namespace mt {

// Pair 1, after the pair test. In place (no target, or the source's name) the
// import goes into a new memory of a passing name, which replaces the
// source's second-format file only when the import succeeded, so a failure
// leaves the original readable; the dump is removed after success and kept
// after a failure. 0, or the recorded code (1 where the step itself fails).
int ConvertToSecondFormat(int pair, const char* source, const char* target);

}  // namespace mt
