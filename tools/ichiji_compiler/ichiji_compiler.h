// The compiler of word-order rules: a source of sections ("@O1", "@O2",
// "@F", "@OV"), rules separated by "#", each "if … then …;" statements whose
// conditions may hold bracket groups of word conditions ([pos=n&sw=a]); into
// the word-order dictionary. Per rule: bracket runs become register records,
// the condition compiler makes the node tree, and the re-layout puts the
// records in place.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/ordering/ichiji_format.h"

namespace ichiji_compiler {

// Property names of word conditions: numbers 0-22 from the lexical table,
// the built-in names 23-31.
class PropertyNames {
  public:
    explicit PropertyNames(std::vector<std::string> table);
    // The number, or -1.
    int Number(std::string_view name) const;

  private:
    std::vector<std::string> table_;
};

// The condition words of one term list ("pos=n&(sw=a|sw=b)"), their values
// NUL-terminated in `values` (a word's low byte is its value's offset + 1),
// ended by an end mark when fewer than ten; false with `error`.
bool CompileTerms(std::string_view text, const PropertyNames& names,
                  std::vector<std::uint16_t>& words, std::string& values, std::string& error);
// The term list back in source form.
std::string TermsText(const std::vector<std::uint16_t>& words, std::string_view values,
                      const std::vector<std::string>& kindNames);
// The name of a term kind: 0-22 from `table`, 23-31 built in.
std::string KindName(int kind, const std::vector<std::string>& table);

struct RuleResult {
    std::vector<std::uint8_t> code;  // the whole record, length first; empty for an empty rule
    std::string error;               // on failure
    bool parenthesesRemoved = false;
};

// false with result.error on failure; notes go to `notes`.
bool ichiji_compile_rule(std::string_view text, const PropertyNames& names, RuleResult& result,
                         std::ostream& notes);

// The rules of a file, by section, and its bytes.
class RuleFile {
  public:
    // false when the file holds the most rules it can.
    bool Store(int section, const std::vector<std::uint8_t>& rule);
    std::vector<std::uint8_t> Bytes() const;
    // With the section whose rule did not fit as the cause, when one is given.
    void PrintStatistics(std::ostream& out, int causeSection = -1) const;

  private:
    struct Section {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint32_t bytes = 0;
        bool used = false;
    };
    std::array<Section, je::ichiji::kSections> sections_{};
    std::vector<std::uint32_t> offsets_;
    std::vector<std::uint8_t> data_;
    // Rules of each section, kept apart so that a section that comes back
    // later in the source stays together.
    std::array<std::vector<std::vector<std::uint8_t>>, je::ichiji::kSections> rules_;
};

// 0 when the output was written, -1 after a message on `messages`.
int ichiji_compile_file(const std::filesystem::path& source, const std::filesystem::path& output,
                        const PropertyNames& names, std::ostream& messages,
                        bool utf8Source = false);

}  // namespace ichiji_compiler
