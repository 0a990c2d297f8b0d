/*
 * Keeps the module's single lock object, created on the first call.
 */
#include "engine-server/engine_module.h"

ModuleLock& EngineModuleLock() {
    static ModuleLock lock;
    return lock;
}
