/*
 * Holds the one engine lock, built on the first call; being recursive, it lets its holder lock it
 * again.
 */
#include "engine-server/frame/engine_lock.h"

std::recursive_mutex& EngineLock() {
    static std::recursive_mutex lock;
    return lock;
}
