// The translation editor's command prompts: one status-bar line and, after a
// "\n", the tool tip that the toolbars also use as button label. Built into
// the program (not string resources), English and Japanese.
#pragma once

#include <string>

// The prompt of a command id in an interface language: Japanese for Japanese,
// English for the others (there are no Spanish prompts, and Spanish users
// read English more often than Japanese); the
// editor's own commands first, then the application frame's; empty for an
// unknown id.
std::u16string CommandPromptText(int commandId, int uiLanguage);
// In the current interface language.
std::u16string CommandPromptText(int commandId);

// The part after the first "\n"; empty without one.
std::u16string GetCommandToolTip(int commandId, int uiLanguage);
std::u16string GetCommandToolTip(int commandId);
