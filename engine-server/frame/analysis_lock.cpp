/*
 * Keeps one recursive mutex, which its holding thread may lock again.
 */
#include "engine-server/frame/analysis_lock.h"

std::recursive_mutex& AnalysisLock() {
    static std::recursive_mutex lock;
    return lock;
}
