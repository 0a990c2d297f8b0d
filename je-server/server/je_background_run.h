// The Japanese-to-English engine's background translation: plain text
// sentence by sentence through the engine.
#pragma once

#include <memory>

#include "engine-server/server/background_translation.h"

std::unique_ptr<BackgroundTranslationRun> MakeJEBackgroundRun();
