/*
 * Converts grammar features between letter strings and packed 16-bit words. A feature is a field
 * of a few bits, and its definition gives the position, the width and the letter for each value.
 * BuildBundle lays up to three parts one after another, ParseFeatureString fills the words of one
 * part, and FeatureStringOf reads a part back as letters. A text that begins with a lower-case
 * letter is a free feature: its name is interned in a registry shared by the whole process, and
 * its id takes the place of the letters.
 */
#include "ej-engine/parse/feature_bundle.h"

#include <algorithm>
#include <cctype>

#include "ej-engine/lexical/engine_diagnostics.h"
#include "ej-engine/parse/free_feature_registry.h"

namespace ej {

namespace {

bool IsFreeFeatureName(const std::string& text) {
    return !text.empty() && text[0] >= 'a' && text[0] <= 'z';
}

// A string may be shorter than its set: missing letters count as '?', and both give the feature's
// default, or '_' where it has none.
char LetterOrDefault(const FeatureDef& def, std::size_t at, const std::string& text) {
    if (at >= text.size() || text[at] == '?') return def.defaultLetter ? def.defaultLetter : '_';
    return text[at];
}

}  // namespace

// Bits are numbered from the top of word 0 and a field may cross into the next word. Position 14
// with width 3 on the words 0x0002, 0x8000 reads 1, 0, 1, which is 5. Bits beyond the last word
// read as 0.
std::uint16_t ReadFeature(std::span<const std::uint16_t> words, const FeatureDef& def) {
    std::uint16_t value = 0;
    for (std::uint16_t bit = 0; bit < def.width; ++bit) {
        const std::size_t p = def.position + bit;
        const bool set = p / 16 < words.size() && (words[p / 16] & (0x8000u >> (p % 16)));
        value = static_cast<std::uint16_t>(value << 1 | (set ? 1 : 0));
    }
    return value;
}

// Mirrors ReadFeature, highest bit of the value first. Zero bits are cleared explicitly, so a
// field can be overwritten; bits beyond the span are dropped.
void WriteFeature(std::span<std::uint16_t> words, const FeatureDef& def, std::uint16_t value) {
    for (std::uint16_t bit = 0; bit < def.width; ++bit) {
        const std::size_t p = def.position + bit;
        if (p / 16 >= words.size()) return;
        const auto mask = static_cast<std::uint16_t>(0x8000u >> (p % 16));
        if (value & (1u << (def.width - 1 - bit))) {
            words[p / 16] |= mask;
        } else {
            words[p / 16] &= static_cast<std::uint16_t>(~mask);
        }
    }
}

std::size_t ParseFeatureString(const FeatureTables& tables, const std::string& text,
                               std::uint16_t setCode, std::span<std::uint16_t> words) {
    if (IsFreeFeatureName(text)) {
        if (!words.empty()) words[0] = FreeFeatureRegistry::Instance().Intern(text);
        return 1;
    }
    // "#" stands for a part with every feature at its default. It is needed because an empty
    // string would make BuildBundle stop.
    const std::string letters = text == "#" ? std::string() : text;
    std::size_t at = 0;
    const auto features = tables.FeaturesOf(setCode);
    for (std::size_t i = 0; i < features.size(); ++i) {
        const FeatureDef& def = features[i];
        const char letter = LetterOrDefault(def, at, letters);
        const auto value = std::find_if(def.values.begin(), def.values.end(),
                                        [&](const auto& pair) { return pair.first == letter; });
        if (value != def.values.end()) {
            WriteFeature(words, def, value->second);
        } else {
            const std::string& setName = tables.sets[setCode].name;
            // A letter unknown to the feature is reported and its field stays as it was; the
            // remaining letters are still read.
            ReportDiagnostic("string " + text + ", char " + std::to_string(at + 1) +
                                 " has illegal value " + letter + " for set " + setName,
                             text + ", " + std::to_string(at + 1) + ", " + letter + ", " + setName);
        }
        if (at < letters.size()) ++at;
    }
    return tables.WordsOf(setCode);
}

FeatureBundle BuildBundle(const FeatureTables& tables, std::uint16_t category,
                          const FeatureStrings& strings) {
    FeatureBundle bundle;
    for (int part = 1; part <= 3; ++part) {
        const std::string& text = strings[part - 1];
        // An empty string ends the packed sequence: every later part is absent.
        if (text.empty()) break;
        std::uint16_t code = tables.PartSet(category, part);
        // A free feature replaces whatever set the category assigns to this part.
        if (IsFreeFeatureName(text)) code = grammar_layout::feature_set::kFreeFeatureSet;
        // The category has no set for this part, but later parts may still have one, so the loop
        // goes on.
        if (code == 0) continue;
        const std::size_t words = tables.WordsOf(code);
        if (bundle.size + words > FeatureBundle::kMaxWords) break;
        ParseFeatureString(tables, text, code,
                           std::span<std::uint16_t>(bundle.words).subspan(bundle.size, words));
        bundle.size += words;
        // Set after the letters are written, because a free name overwrites the whole first word
        // of its span.
        bundle.words[0] = WithPartSetCode(bundle.words[0], part, code);
    }
    return bundle;
}

std::string NormalizeFeatureString(const FeatureTables& tables, int part, std::uint16_t category,
                                   const std::string& text) {
    if (text.find('?') == std::string::npos) return text;
    const auto features = tables.FeaturesOf(tables.PartSet(category, part));
    // Cut to one letter per feature, because the loop indexes the definitions by letter position.
    // A short text is not padded, and one without '?' was returned unchanged above, whatever its
    // length.
    std::string normal = text.substr(0, std::min(text.size(), features.size()));
    for (std::size_t i = 0; i < normal.size(); ++i) {
        if (normal[i] == '?') normal[i] = LetterOrDefault(features[i], i, normal);
    }
    return normal;
}

std::string FeatureStringOf(const FeatureTables& tables, BundleView bundle, int part) {
    const BundlePart located = LocatePart(tables, bundle, part);
    if (located.setCode == 0) return {};
    if (located.setCode == grammar_layout::feature_set::kFreeFeatureSet) {
        return FreeFeatureRegistry::Instance().NameOf(located.words[0]);
    }
    std::string text;
    for (const FeatureDef& def : tables.FeaturesOf(located.setCode)) {
        const std::uint16_t value = ReadFeature(located.words, def);
        // When two letters share a value the first one is given, so the text can differ from the
        // one that was parsed.
        const auto letter = std::find_if(def.values.begin(), def.values.end(),
                                         [&](const auto& pair) { return pair.second == value; });
        text += letter != def.values.end() ? letter->first : '_';
    }
    return text;
}

// Orders bundles word by word, a shorter one before its own extension: {3} comes before {3, 0},
// and {3, 1} before {3, 2}. An empty bundle precedes the others and equals another empty one.
int CompareBundles(BundleView a, BundleView b) {
    if (a.empty() || b.empty()) return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (x == a.end() && y == b.end()) return 0;
    if (x == a.end()) return -1;
    if (y == b.end()) return 1;
    return *x < *y ? -1 : 1;
}

}  // namespace ej
