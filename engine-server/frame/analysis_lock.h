// The process-wide lock held while the English analysis core runs, and by
// the engine calls that must not overlap with it.
#pragma once

#include <mutex>

std::recursive_mutex& AnalysisLock();
