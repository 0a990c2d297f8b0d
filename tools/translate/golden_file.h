// The translation goldens' file format (ej-engine/generation/goldens/README.md):
// sections naming a grammar and the translation settings, English lines with
// the Japanese they translate into, and the alignment records a line expects.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ej-engine/transfer/translation_options.h"

namespace ej::goldens {

// A malformed golden file: the message names the file and the line.
class GoldenFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Grammar { kEnglish, kTest };

struct Section {
    Grammar grammar = Grammar::kEnglish;
    TransferOptions options;
    std::uint32_t theyCode = 41;  // the style's "they": 41 any to 44 combined
    bool whole = false;           // every sentence of a line must parse whole
    bool contains = false;        // a case's Japanese is a part of the translation
};

// The Japanese and the English words one alignment record ties together.
struct AlignedWords {
    std::string japanese;
    std::string english;
    bool operator==(const AlignedWords&) const = default;
};

struct Case {
    int line = 0;
    std::size_t section = 0;
    std::string english;
    std::optional<std::string> japanese;  // none: the line need only parse whole
    std::vector<AlignedWords> aligned;    // empty: not checked
};

struct GoldenFile {
    std::vector<Section> sections;
    std::vector<Case> cases;
};

GoldenFile ParseGoldenFile(const std::string& text, const std::string& name);

}  // namespace ej::goldens
