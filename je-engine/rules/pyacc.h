// pyacc, the condition-rule compiler: conditions joined by & and |, actions
// ending in ';', and if / then / else_if / else structure, into the rule code
// of the parse-scoring interpreter. The code is a 2-byte big-endian total
// length, then nodes whose offsets count from the first code byte:
//   1 if (condition, then, else offsets), 7 sequence (first, second),
//   3 and / 4 or (left, right), 5 operand and 6 action (length, text).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Node tags of the code, shared by the compiler and the evaluators.
enum PyaccTag : std::uint8_t {
    kIfTag = 1,
    kAndTag = 3,
    kOrTag = 4,
    kOperandTag = 5,
    kActionTag = 6,
    kSequenceTag = 7
};

// The first error of a compile; `message` is the caller's message text.
class PyaccSyntaxError : public std::runtime_error {
  public:
    PyaccSyntaxError(int number, const std::string& message)
        : std::runtime_error(message), number_(number) {}
    int Number() const { return number_; }

  private:
    int number_;
};

// The total code length (length bytes included), or -1 with the message of
// the first error in `message` (EUC-JP, as the engine's texts).
int pyacc_compile(const char* ruleText, std::vector<std::uint8_t>& code, std::string& message);

// Throws PyaccSyntaxError with the message of the error number.
[[noreturn]] void pyacc_syntax_error(int kind, int number);
