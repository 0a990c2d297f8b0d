/*
 * Picks the surnames and place names out of a sentence's source words and adds them to a
 * proper-noun list. Words are first sorted by category, subcategory and flags, then dropped unless
 * their number is among the shown ones. A simple word goes in as it stands, while a full name is
 * cut at its division point into a surname and a given name, each with its own part of the
 * translation text.
 */
#include "je-engine/morphology/proper_noun_build.h"

#include <algorithm>
#include <charconv>

namespace je {

namespace {

constexpr std::string_view kSurname = "\xC0\xAB\xB8\xC7";    // 姓固
constexpr std::string_view kGivenName = "\xCC\xBE\xB8\xC7";  // 名固
constexpr std::string_view kPlaceName = "\xC3\xCF\xB8\xC7";  // 地固

enum class NameKind { None, Simple, Split };

// The order of the tests matters: a surname with subcats "wkjm" stays whole even when it has a
// division point.
NameKind kind_of(const NameSourceWord& word) {
    if (word.category == kSurname && word.subcats == "wkjm") return NameKind::Simple;
    if (word.category == kPlaceName && !(word.flags & kNameFlagPart)) return NameKind::Simple;
    if (word.category == kSurname && word.divp) return NameKind::Split;
    return NameKind::None;
}

ProperNoun noun_of(const NameSourceWord& word, std::string surface, std::string text,
                   std::string_view category) {
    ProperNoun noun;
    noun.entry_ref = word.entry_ref;
    // Two bytes make one character, and the count stops at 255 to fit the field. It must be taken
    // before the surface is moved from.
    noun.length = static_cast<std::uint8_t>(std::min<std::size_t>(surface.size() / 2, 0xFF));
    noun.surface = std::move(surface);
    noun.pos = word.pos;
    noun.text = std::move(text);
    noun.category = category;
    noun.left = word.left;
    noun.right = word.right;
    return noun;
}

// "Taro Yamada\tnam..." less its first token: "Yamada\tnam...". Without a
// space before the first TAB the text is left whole.
std::string without_first_token(const std::string& text) {
    const std::size_t space = text.find(' ');
    if (space == std::string::npos || space > text.find('\t')) return text;
    return text.substr(space + 1);
}

// "Taro Yamada\tnam..." less the part from its first space to its first TAB:
// "Taro\tnam...".
std::string without_second_token(const std::string& text) {
    // Unlike the cut of the first token, this one also needs a TAB, since the tail is copied from
    // there.
    const std::size_t space = text.find(' ');
    const std::size_t tab = text.find('\t');
    if (space == std::string::npos || tab == std::string::npos || space > tab) return text;
    return text.substr(0, space) + text.substr(tab);
}

}  // namespace

// Returns -1 as soon as an addition fails; nouns added before that are not taken back here.
int prlist_build(ProperNounList& list, std::span<const NameSourceWord> words,
                 std::span<const int> shown) {
    for (const NameSourceWord& word : words) {
        const NameKind kind = kind_of(word);
        if (kind == NameKind::None) continue;
        if (std::find(shown.begin(), shown.end(), word.number) == shown.end()) continue;
        if (kind == NameKind::Simple) {
            if (list.Add(noun_of(word, word.surface, word.text, word.category)) < 0) return -1;
            continue;
        }
        // The division must leave both names at least one character.
        const std::string& divp = *word.divp;
        int d = 0;
        // The whole of divp must be a number: "2a" stops early and the word is skipped.
        auto [end, error] = std::from_chars(divp.data(), divp.data() + divp.size(), d);
        const int characters = static_cast<int>(word.surface.size() / 2);
        if (error != std::errc() || end != divp.data() + divp.size() || d < 1 || d >= characters)
            continue;
        // With four characters and divp "2" the cut is at byte 4, two characters to each name; "4"
        // would leave no given name and was skipped above.
        const std::size_t cut = static_cast<std::size_t>(d) * 2;
        // The English has the given name first, so the surname drops the first token and the given
        // name the second.
        if (list.Add(noun_of(word, word.surface.substr(0, cut), without_first_token(word.text),
                             kSurname)) < 0)
            return -1;
        if (list.Add(noun_of(word, word.surface.substr(cut), without_second_token(word.text),
                             kGivenName)) < 0)
            return -1;
    }
    return 0;
}

}  // namespace je
