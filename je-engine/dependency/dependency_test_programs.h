// Dependency programs for the tests, compiled from their statement text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "je-engine/rules/pyacc.h"

// A program's bytes (without the length word).
inline std::string CompiledProgram(const std::string& rule) {
    std::vector<std::uint8_t> code;
    std::string message;
    EXPECT_GT(pyacc_compile(rule.c_str(), code, message), 0) << message;
    return std::string(code.begin() + 2, code.end());
}
