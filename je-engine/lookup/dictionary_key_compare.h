// Comparison of a lookup key with the keys of dictionary index records: the
// exact form, the digit placeholder that stands for any number, and the
// loose kana forms of the SOKUON_MODE setting; with the katakana spelling
// variants a word is looked up again under, and the expansion of digit-group
// references in translations. Text is EUC-JP, two bytes a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace je {

constexpr std::uint16_t kDigitPlaceholder = 0xA3AF;

// 0 off, 1..3 from "ON1".."ON3" (exactly; anything else is 0).
int sokuon_mode_read(const std::optional<std::string>& value);

// Byte length of the number at the start of text (which begins with a
// full-width digit); 2 for a lone digit.
std::size_t digit_group_length(std::string_view text);

// Katakana spelling variant; marks[i] (one per variant character) is -1 where
// one key character became two, 1 where two became one, else 0.
std::string kana_variant(std::string_view key, std::string* marks);
// The key with its second character replaced by "ー" when it continues the
// first character's vowel; the key itself otherwise.
std::string long_vowel_variant(std::string_view key);

// The first `count` bytes of text (at most 19), then the template with its
// "<n>", "<nth>", "<nm>", "<nm.>", "<nms>", "<nM>" references expanded from the
// tab-separated digit groups.
std::string expand_digit_template(std::size_t count, std::string_view templateText,
                                  std::string_view text, std::string_view digitGroups);

struct KeyComparison {
    int result = 0;           // 0 = the key begins with the entry key
    int extraCharacters = 0;  // input characters consumed beyond the entry's
    std::string digitGroups;  // digit groups consumed by placeholders, tab-separated
};

// Compares key (the input without its first character) with an entry key.
// mode 0 exact (with placeholders when maskSwitch is on), 1..3 loose.
class KeyComparer {
  public:
    KeyComparer(int sokuonMode, bool maskSwitch) : mode_(sokuonMode), maskSwitch_(maskSwitch) {}

    // `first` is the input's first character, which the key no longer holds.
    KeyComparison Compare(std::string_view key, std::string_view entry, bool loose,
                          std::uint16_t first = 0) const;
    // Set to 2 whenever the loose kana table was consulted; read and cleared by the scan.
    mutable int allowance = 0;

  private:
    KeyComparison DigitAware(std::string_view key, std::string_view entry) const;
    KeyComparison Kana(std::string_view key, std::string_view entry, bool marks) const;

    int mode_;
    bool maskSwitch_;
};

}  // namespace je
