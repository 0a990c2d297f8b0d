// The English names of the engine's small part-of-speech codes.
#pragma once

#include <string>

// "MiscOther" for 0 and every code outside 1..14; in the ANSI code page.
std::string HighLevelPOSName(int code);
