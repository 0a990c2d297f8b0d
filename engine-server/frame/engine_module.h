// The engine server's module lock: every object the server hands out holds
// it, and the last release ends the server.
#pragma once

#include "platform/com/server_module.h"

ModuleLock& EngineModuleLock();
