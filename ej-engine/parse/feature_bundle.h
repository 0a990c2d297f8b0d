// Feature bundles: the compact feature record every chart node carries. A
// header word names the feature set of each of up to three parts; the parts'
// words follow. Dictionary entries state features as letter strings, turned
// into bundles here and back into strings for display.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/parse/grammar_tables.h"

namespace ej {

using BundleView = std::span<const std::uint16_t>;  // empty = no bundle

struct FeatureBundle {
    static constexpr std::size_t kMaxWords = 25;
    std::array<std::uint16_t, kMaxWords> words{};
    std::size_t size = 1;  // header only: three absent parts

    BundleView View() const { return {words.data(), size}; }
};

// Part 1's set code is in bits 12-15 of the header, part 2's in 8-11, part 3's in 4-7.
// These sit under every feature test of the parse, so they are inline.
inline std::uint16_t PartSetCode(std::uint16_t header, int part) {
    return (header >> (16 - 4 * static_cast<unsigned>(part))) & 0xF;
}
inline std::uint16_t WithPartSetCode(std::uint16_t header, int part, std::uint16_t setCode) {
    const unsigned shift = 16 - 4 * static_cast<unsigned>(part);
    return static_cast<std::uint16_t>((header & ~(0xFu << shift)) | (setCode & 0xF) << shift);
}
// Length in words a bundle with this header has.
inline std::size_t BundleLength(const FeatureTables& tables, std::uint16_t header) {
    return std::size_t{1} + tables.WordsOf(PartSetCode(header, 1)) +
           tables.WordsOf(PartSetCode(header, 2)) + tables.WordsOf(PartSetCode(header, 3));
}

struct BundlePart {
    std::uint16_t setCode = 0;
    std::span<const std::uint16_t> words;
};
// The part's set code and words; none when the bundle lacks it. Inline, as every rule's
// checks and feature program read the parts of every daughter.
inline BundlePart LocatePart(const FeatureTables& tables, BundleView bundle, int part) {
    if (bundle.empty()) return {};
    std::size_t at = 1;
    for (int before = 1; before < part; ++before) {
        at += tables.WordsOf(PartSetCode(bundle[0], before));
    }
    const std::uint16_t code = PartSetCode(bundle[0], part);
    const std::size_t words = tables.WordsOf(code);
    if (code == 0 || at + words > bundle.size()) return {};
    return {code, bundle.subspan(at, words)};
}

std::uint16_t ReadFeature(std::span<const std::uint16_t> words, const FeatureDef& def);
void WriteFeature(std::span<std::uint16_t> words, const FeatureDef& def, std::uint16_t value);

// Parses one part's letters (or a free-feature name) into words; returns the
// word count. Bad letters leave zero bits and a diagnostic.
std::size_t ParseFeatureString(const FeatureTables& tables, const std::string& text,
                               std::uint16_t setCode, std::span<std::uint16_t> words);
FeatureBundle BuildBundle(const FeatureTables& tables, std::uint16_t category,
                          const FeatureStrings& strings);
std::string NormalizeFeatureString(const FeatureTables& tables, int part, std::uint16_t category,
                                   const std::string& text);
std::string FeatureStringOf(const FeatureTables& tables, BundleView bundle, int part);

// Orders bundles: none first, then by header, then word by word (unsigned).
int CompareBundles(BundleView a, BundleView b);

}  // namespace ej
