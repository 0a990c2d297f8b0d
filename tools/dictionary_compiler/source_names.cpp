#include "tools/dictionary_compiler/source_names.h"

SourceNames DefaultSourceNames() { return {}; }
