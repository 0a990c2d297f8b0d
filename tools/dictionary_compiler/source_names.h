// The names a dictionary source may use for parts of speech and Japanese
// conjugation classes and case-slot features: the engine's grammar, Japanese
// symbol and semantic feature lists.
#pragma once

#include "tools/dictionary_compiler/dictionary_source_parser.h"

SourceNames DefaultSourceNames();
