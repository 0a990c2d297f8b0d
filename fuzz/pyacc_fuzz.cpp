// Compiles any input as a rule text: the compiler must end with code or with
// its numbered error, never overrun a work area or recurse without bound.
#include <cstdint>
#include <string>
#include <vector>

#include "je-engine/rules/pyacc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> code;
    std::string message;
    pyacc_compile(text.c_str(), code, message);
    return 0;
}
