// The names a dictionary source may use for parts of speech and Japanese
// conjugation classes: the engine's grammar and Japanese symbol lists.
#pragma once

#include "tools/dictionary_compiler/dictionary_source_parser.h"

SourceNames DefaultSourceNames();
