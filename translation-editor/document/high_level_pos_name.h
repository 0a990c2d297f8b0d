#pragma once

#include <string>

#include "platform/com/unknown.h"

// The engine's name of a fine part of speech; empty when the engine cannot say.
std::u16string GetHighLevelPOSName(IUnknown* engine, UINT finePOS);
