// Variables that network conditions bind while a network runs: a run-wide
// table, and a chain per sub-network call whose head and counts travel with
// the interpreter's configuration, so that what an abandoned branch made goes
// with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace je {

inline constexpr int kRunVariables = 50;
inline constexpr int kRunStringSlots = 50;
inline constexpr int kScopedVariables = 150;    // lvartblsize
inline constexpr int kScopedStringSlots = 100;  // lsvartblsize
inline constexpr std::size_t kVariableValueMax = 39;

// The part of the chain that the interpreter saves and restores.
struct LvarScope {
    std::int16_t head = -1;
    std::int16_t count = 0;
    std::int16_t strings = 0;
};

class LocalVariables {
  public:
    void ResetRun();
    // "a NAME;" run-wide, "b NAME;" in the current scope: the position.
    bool lvar_bind_position(std::string_view text, int position, LvarScope& scope);
    // LETTER NAME ";" VALUE: a/c run-wide define/overwrite, b/d scoped, and
    // e X;Y a pattern match of two values.
    bool lvar_string_command(std::string_view text, LvarScope& scope);
    // A numeric variable's position (scope first), -1 when none.
    int NumericValue(std::string_view name, const LvarScope& scope) const;

  private:
    struct Variable {
        char kind = 0;  // 'n' or 's'
        std::string name;
        std::int16_t value = 0;
        std::string text;
        std::int16_t link = -1;
    };
    const Variable* FindScoped(std::string_view name, const LvarScope& scope) const;
    Variable* FindRun(std::string_view name);
    bool StringValue(std::string_view operand, const LvarScope& scope, std::string& out) const;

    std::vector<Variable> run_;
    int run_strings_ = 0;
    std::array<Variable, kScopedVariables> chain_{};
};

}  // namespace je
