// Dependency programs: their source, compiled into the program area and
// name table of jkkr.dic, and listed back in source form.
//
// Source, one program a block ('#' starts a comment line):
//   program NAME
//     STATEMENTS
//   end
// NAME (at most 11 bytes in EUC-JP) is what a link's `kkr` property names.
// STATEMENTS are condition rules: "if (CONDITION) then ACTION;" with
// "else_if", "else", "{...}" blocks, conditions joined by '&' and '|'.
// Conditions test the modifier '*' and the head candidate '@'
// ("*.pos=\"名\"", "@_aux.", "*_case_1.sw=\"が\""), score variables and
// "init"; actions set and score arcs (sva(NAME), ava(NAME), svs(N), dva,
// slda), set properties (setf(*;(NAME;"VALUE"))), keep score variables
// (setv, calc, sdst) or leave the candidate (skip, abort). Texts are UTF-8
// in the source and EUC-JP in the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "je-engine/structure/connection_networks.h"

namespace je_network_compiler {

struct CompiledProgram {
    std::string name;                // EUC-JP
    std::vector<std::uint8_t> code;  // its 2-byte length first
};

inline constexpr std::size_t kKkrNames = 255;
inline constexpr std::size_t kKkrNameLength = 11;

// Throws CompileError with "name:line: what".
std::vector<CompiledProgram> CompileDependencyPrograms(
    const std::vector<std::pair<std::string, std::string>>& named_sources);

// jkkr.dic with the programs in its area and their names in its table.
std::vector<std::uint8_t> WriteDependencyPrograms(const std::vector<CompiledProgram>& programs);

// One program's code (length prefix excluded) as statements; "?" marks a
// node outside the code.
std::string ListDependencyProgram(std::string_view code);
// Every program of a loaded jkkr.dic in source form (UTF-8).
std::string ListDependencyPrograms(const je::DependencyPrograms& programs);

}  // namespace je_network_compiler
