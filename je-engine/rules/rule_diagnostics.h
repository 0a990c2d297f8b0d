// Where the rule machinery prints its diagnostics. The engine's verbose switch
// and message language live in the engine state of the interface layer, which
// mirrors them here; a default record prints nothing.
#pragma once

#include <cstdio>

struct RuleDiagnostics {
    int verbose = 0;
    bool japaneseMessages = false;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};
