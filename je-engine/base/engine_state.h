// The engine state record: all working state of the engine core lives in this
// one record per process. There is no handle and no second instance; the caller
// serialises every call, so nothing here is locked.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/types.h"

namespace je {

// One setting of the current custom (the custom setting table).
struct CustomRow {
    std::string name;
    std::string value;
    std::string defaultValue;  // from jecustom.dic, or the defaults file
    int displayKind = 0;
    int settingClass = 0;
    bool hidden = false;
    bool changed = false;
    std::vector<std::string> choices;  // allowed values
};

struct EngineState {
    // Call frame. The first error of a call wins.
    std::int32_t errorCode = 0;
    std::int32_t abortRequested = 0;
    std::int32_t pumpEnabled = 1;
    std::int32_t maskDicSwitch = 0;
    int lookupModeFlag = 0;
    int phraseModeFlag = 0;
    // Form of the tag markers in the caller's text (engine_modes.h).
    int controlCharCode = 0;

    // Caller's code mode: 0 = EUC-JP with LF, 1 = Shift-JIS with CR LF.
    int codeMode = 0;

    // Installation settings: environment (0) or one registry key (1).
    int registryMode = 0;
    HKEY registryHive = nullptr;
    std::string registryKey;
    std::string settingValue;  // the last value read from the registry

    // Error texts hand out this buffer; the next call overwrites it.
    std::string messageBuffer;

    // Verbose diagnostics: off at start, set by no export.
    bool verbose = false;

    // Diagnostic console: terminal type (0 none, 1 escape letters, 2 ANSI, 3
    // ANSI of the DOS kind) and kanji print code (0 none, 1 JIS, 2 EUC-JP, 3
    // Shift-JIS; +16 when its input is Shift-JIS to be read as EUC-JP).
    bool consoleReady = false;
    std::FILE* consoleStream = nullptr;
    int terminalType = 0;
    int kanjiCode = 0;
    std::string kanjiIn;
    std::string kanjiOut;
    int screenRows = 34;
    int screenColumns = 80;

    // Cross-process locks: 0 none, 1 lock tag files, 2 named locks. Every wait
    // for another process ends after lockWaitMilliseconds (tests shorten it).
    int lockMode = 2;
    int lockWaitMilliseconds = 10000;

    // Start-up and shut-down.
    std::int32_t initialised = 0;
    int markerFlag = 1;
    std::string defaultsFileName;
    std::vector<CustomRow> customTable;
    bool customTableLoaded = false;
    unsigned dicChangedKinds = 0;  // bit per kind of dictionary setting changed
    bool pathsCorrected = false;   // the start-up check saved corrected settings
    // Which dictionary a translation word came from: (label, name) pairs.
    std::vector<std::pair<std::string, std::string>> dicLabels;
    std::string customFileName;
    std::string customFilePath;
    std::time_t customFileTime = 0;
    unsigned char directionCode = 0;
    unsigned char parseModeFlags = 0;
    std::string sourceBuffer;
    std::string resultBuffer;
    std::string pairBuffer;
    std::string firstUserDicName;
    std::string userDirectory;  // handed out by jemt_get_xp
};

EngineState& engine_state();

}  // namespace je
