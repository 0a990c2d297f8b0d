// The translation editor's application-wide preference section, "Application
// Preferences" below its program key, and the placement of its floating
// windows kept there.
#pragma once

#include <string>

#include "framework/registry_prefs.h"

inline constexpr char kTranslatorAssistantProgramName[] = "ZPRivezurorudIdoredoza";

struct WindowPlacementRecord {
    bool visible = false;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class TranslatorAssistantPrefFile : public PrefFile {
  public:
    TranslatorAssistantPrefFile();

    // "<window>_Visible", "_Top", "_Left", "_Bottom", "_Right": false as soon
    // as one is missing, with the record unchanged.
    bool ReadWindowPlacement(const std::string& windowName, WindowPlacementRecord& placement);
    void WriteWindowPlacement(const std::string& windowName,
                              const WindowPlacementRecord& placement);
};
