// The word lattice as the rules outside the networks read and write it: per
// word its texts, one-byte fields, property cell and links, and one score
// byte per successor link (bits 0-3 level, 4-5 kind, 6-7 marks). Built from
// the morphology's lattice by the ordering pass, or by hand in tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "je-engine/rules/property_area.h"

namespace je {

inline constexpr int kOrderMaxLinks = 20;
inline constexpr int kOrderMaxWords = 256;

struct OrderWord {
    std::string surface;  // EUC-JP; empty for the start and end records
    std::uint8_t start = 0;
    std::uint8_t length = 0;
    std::string pos;      // part-of-speech text
    std::string katsuyo;  // conjugation text
    std::string keitai;   // form text
    std::uint8_t merge = 0;
    std::uint8_t swcnt = 0;
    std::uint8_t number = 0;
    std::uint8_t gender = 0;
    bool xtw = false;
    std::array<std::uint8_t, 256> lev{};
    std::int16_t props = -1;
    std::int32_t orderRule = -1;  // lexical ordering rule, an offset; negative = none
    std::vector<std::uint8_t> succ;
    std::vector<std::uint8_t> scores;  // one per successor
    std::vector<std::uint8_t> pred;
    std::vector<std::uint8_t> children;  // of the source-word tree
};

struct OrderLattice {
    std::vector<OrderWord> words;  // 0 the sentence start
    PropArea* area = nullptr;

    int count() const { return static_cast<int>(words.size()); }
    // Links `from` to `to` with a zero score; false when a list is full.
    bool Link(int from, int to);
    // The place of `to` in the successor list of `from`, or -1.
    int SuccessorPlace(int from, int to) const;
};

}  // namespace je
