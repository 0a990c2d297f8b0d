// The Japanese-to-English engine's server program.
#pragma once

#include "engine-server/server/engine_server.h"

const EngineServerDescription& JEEngineServerDescription();
