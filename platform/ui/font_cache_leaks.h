// The font library keeps its caches for the life of the process, and the
// leak checker of sanitizer builds reports them at exit; they are not ours.
// Include this in exactly one source file of a program that shows text.
#pragma once

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
