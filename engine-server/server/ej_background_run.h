// The English-to-Japanese engine's background translation: markup through its
// document chain, plain text in pieces through the token chain.
#pragma once

#include <memory>

#include "engine-server/server/background_translation.h"

std::unique_ptr<BackgroundTranslationRun> MakeEJBackgroundRun();
