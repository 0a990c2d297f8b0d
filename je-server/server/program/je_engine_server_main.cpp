// ZPJETranslationEngine: the Japanese-to-English engine as a COM local
// server. "-RegServer" and "-UnregServer" write and remove its registry
// entries; otherwise it serves TranslationEngine objects until the last one
// is released.
#include <chrono>
#include <string>
#include <vector>

#include "je-server/server/je_engine_server.h"

int main(int argc, char** argv) {
    // COM starts a server for a client that is waiting: one that nobody uses soon ends.
    constexpr std::chrono::seconds kFirstClientWait{60};
    return RunEngineServerProgram(std::vector<std::string>(argv + 1, argv + argc), kFirstClientWait,
                                  JEEngineServerDescription());
}
