/*
 * Hands out one ModuleLock, built on the first call and shared by all later callers.
 */
#include "engine-server/frame/engine_module.h"

ModuleLock& EngineModuleLock() {
    static ModuleLock lock;
    return lock;
}
