// The Japanese-to-English engine's background translation: plain text
// sentence by sentence through the engine, HTML and SGML through the document
// chain.
#pragma once

#include <memory>

#include "engine-server/server/background_translation.h"

std::unique_ptr<BackgroundTranslationRun> MakeJEBackgroundRun();
