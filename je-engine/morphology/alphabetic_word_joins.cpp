#include "je-engine/morphology/alphabetic_word_joins.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "je-engine/lookup/fullwidth_ascii.h"
#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

constexpr std::uint16_t kSpace = 0xA1A1;  // 　
constexpr std::string_view kUnknownTail = "\tnud\n";
constexpr std::size_t kTargetTextBytes = 600;
constexpr std::size_t kGarbageTextBytes = 599;
// Joins of this many parts or more leave their parts to be squeezed out.
constexpr int kPartsRemoved = 20;

struct BracketPair {
    std::uint16_t open;
    std::uint16_t close;
    const char* ascii;
};
// （） 【】 ［］ 〈〉 〔〕 ｛｝: the pairs an alphabetic word is joined inside.
constexpr BracketPair kAlphaBrackets[] = {{0xA1CA, 0xA1CB, "()"}, {0xA1DA, 0xA1DB, "[]"},
                                          {0xA1CE, 0xA1CF, "[]"}, {0xA1D2, 0xA1D3, "<>"},
                                          {0xA1CC, 0xA1CD, "[]"}, {0xA1D0, 0xA1D1, "{}"}};
// Every bracket a symbol run may not be: the pairs above and 「」 『』 《》.
constexpr std::uint16_t kBrackets[] = {0xA1CA, 0xA1CB, 0xA1D0, 0xA1D1, 0xA1D6, 0xA1D7,
                                       0xA1CC, 0xA1CD, 0xA1DA, 0xA1DB, 0xA1D8, 0xA1D9,
                                       0xA1CE, 0xA1CF, 0xA1D2, 0xA1D3, 0xA1D4, 0xA1D5};
// ’ ‘ ´: the apostrophes written inside an English word.
constexpr std::uint16_t kApostrophes[] = {0xA1C7, 0xA1C6, 0xA1AD};

template <typename Range>
bool Contains(const Range& range, std::uint16_t ch) {
    return std::find(std::begin(range), std::end(range), ch) != std::end(range);
}

// The text with full-width letters, digits and symbols in ASCII; other
// characters stay as they are.
std::string AsciiForm(std::string_view surface) {
    std::string text;
    for (std::size_t at = 0; at + 1 < surface.size(); at += 2) {
        const char ascii = FullWidthToAscii(EucCode(surface, at));
        if (ascii != 0)
            text += ascii;
        else
            text += surface.substr(at, 2);
    }
    return text;
}

// A joined text of 40 bytes or more keeps its first and last 18 around "…".
std::string ShortenedSequenceText(const std::string& text) {
    if (text.size() < kSurfaceBytes) return text;
    constexpr std::size_t kKept = 18;
    return text.substr(0, kKept) + "\xA1\xC4" + text.substr(text.size() - kKept);
}

}  // namespace

// The word tests below are asked of every word of the passes: inline.
[[gnu::always_inline]] inline bool AlphabeticWordJoins::HasText(int w) const {
    return w != lattice_.end() && lattice_[w].Live() && lattice_[w].surface[0] != '\0';
}

// Letters are full-width Latin or Greek: the first byte spares most words
// the property look-up.
[[gnu::always_inline]] inline bool AlphabeticWordJoins::MayBeAlphabetic(int w) const {
    const auto first = static_cast<std::uint8_t>(lattice_[w].surface[0]);
    return first == 0xA3 || first == 0xA6;
}

[[gnu::always_inline]] inline bool AlphabeticWordJoins::IsAlphabetic(int w) const {
    return MayBeAlphabetic(w) && properties_.Has(w, "swfrm", "alp");
}

int AlphabeticWordJoins::cxx_check_swlist_seq(int first, int last, const WordTest& test) const {
    if (first < 0 || last > lattice_.count() || last < first) {
        errors_ << "cxx_check_swlist_seq: ilegal range: \n";
        return 0;
    }
    for (int w = first; w < last; ++w) {
        if (HasText(w) && test(w)) return w;
    }
    return 0;
}

int AlphabeticWordJoins::FirstSuccessor(int word, const WordTest& test) const {
    const LinkList& succ = lattice_[word].succ;
    for (int k = 0; k < succ.size(); ++k) {
        if (HasText(succ[k]) && test(succ[k])) return succ[k];
    }
    return 0;
}

bool AlphabeticWordJoins::IsSymbolRun(int w) const {
    const SourceWord& word = lattice_[w];
    if (!FieldIs(word.pos, "ZKK") || word.start <= 1) return false;
    const std::string_view surface = word.surface;
    if (surface.size() < 2 || surface.size() % 2 != 0) return false;
    const std::uint16_t ch = EucCode(surface, 0);
    if (Contains(kBrackets, ch)) return false;
    if (ch == kSpace && FieldIs(word.category, kSymbolUnknown)) return false;
    for (std::size_t at = 2; at < surface.size(); at += 2) {
        if (EucCode(surface, at) != ch) return false;
    }
    return true;
}

bool AlphabeticWordJoins::IsUnknownAlphabetic(int w) const {
    if (!HasText(w)) return false;
    const std::string_view category = lattice_[w].category;
    return category == kAlphaUnknown || (IsUnknownCategory(category) && IsAlphabetic(w));
}

bool AlphabeticWordJoins::IsOneSymbol(int w) const {
    return HasText(w) && lattice_[w].length == 1 && FieldIs(lattice_[w].pos, "ZKK");
}

std::string AlphabeticWordJoins::English(int w) const {
    const std::string_view text = lattice_[w].tw_text;
    if (text.empty()) return AsciiForm(lattice_[w].surface);
    return std::string(text.substr(0, text.find_first_of("\t\n")));
}

int AlphabeticWordJoins::join_garbage_runs() {
    const int count = lattice_.count();
    // Many sentences have no letters at all.
    bool letters = false;
    for (int w = 1; w < count && !letters; ++w) letters = MayBeAlphabetic(w);
    if (!letters) return 0;
    const auto alphabetic = [this](int w) { return IsAlphabetic(w); };
    const auto symbolRun = [this](int w) { return IsSymbolRun(w); };
    // A run starts a join only when its first symbol run is followed by a
    // word that may be alphabetic: the others would stay one part, so they
    // are passed before their properties are looked up.
    const auto startsJoin = [&](int w) {
        if (!MayBeAlphabetic(w)) return false;
        const int symbols = FirstSuccessor(w, symbolRun);
        if (symbols == 0) return false;
        return FirstSuccessor(symbols, [this](int v) { return MayBeAlphabetic(v); }) != 0 &&
               IsAlphabetic(w);
    };
    // The later alphabetic parts of a join do not start one of their own.
    std::vector<bool> taken(count, false);
    int longest = 0;
    for (int first = cxx_check_swlist_seq(1, count, startsJoin); first != 0;
         first = cxx_check_swlist_seq(first + 1, count, startsJoin)) {
        if (taken[first]) continue;
        std::vector<int> parts{first};
        for (int at = first;;) {
            const int symbols = FirstSuccessor(at, symbolRun);
            const int next = symbols != 0 ? FirstSuccessor(symbols, alphabetic) : 0;
            if (next == 0 || next >= count) break;
            parts.push_back(symbols);
            parts.push_back(next);
            taken[next] = true;
            at = next;
        }
        if (parts.size() < 3) continue;
        std::string text;
        std::string surface;
        for (const int part : parts) {
            text += English(part);
            surface += lattice_[part].surface;
        }
        if (text.size() > kGarbageTextBytes) text.resize(kGarbageTextBytes);
        const int joined = lattice_.swlist_merge(parts, isKanjiNumeral_);
        if (joined < 0) return -1;
        SourceWord& word = lattice_[joined];
        const std::string stored = ShortenedSequenceText(surface);
        std::memcpy(word.surface, stored.c_str(), stored.size() + 1);
        word.long_surface = -1;
        std::strcpy(word.pos, "MUD");
        word.entry_ref = 0;
        lattice_.SetTargetText(word, text + std::string(kUnknownTail));
        word.tw_count = -1;
        word.tw_refs.fill(-1);
        word.props = -1;
        properties_.Set(joined, "swfrm", "alp");
        const int partCount = static_cast<int>(parts.size());
        if (partCount > kMaxLinks) {
            for (const int part : parts) lattice_.RemoveWord(part);
        }
        longest = std::max(longest, partCount);
    }
    // Our compaction cannot fail, so the original's warning has no cause here.
    if (longest >= kPartsRemoved) lattice_.swlist_compact();
    return 0;
}

template <typename IsMiddle, typename ThreeText>
int AlphabeticWordJoins::JoinAround(const IsMiddle& isMiddle, const ThreeText& text) {
    std::set<std::tuple<int, int, int>> done;
    for (bool changed = true; changed;) {
        changed = false;
        for (int middle = 1; middle < lattice_.count(); ++middle) {
            // The middle test reads a character or two first: most words
            // fail it before their other fields are read.
            if (!isMiddle(middle) || !HasText(middle)) continue;
            const LinkList& pred = lattice_[middle].pred;
            const LinkList& succ = lattice_[middle].succ;
            for (int i = 0; i < pred.size(); ++i) {
                for (int k = 0; k < succ.size(); ++k) {
                    const int parts[] = {pred[i], middle, succ[k]};
                    if (!done.emplace(parts[0], parts[1], parts[2]).second) continue;
                    if (!HasText(parts[0]) || !HasText(parts[2])) continue;
                    const auto english = text(parts[0], parts[1], parts[2]);
                    if (!english) continue;
                    const std::string translation = *english + std::string(kUnknownTail);
                    if (translation.size() > kTargetTextBytes) {
                        if (verbose_) out_ << "***** twlen overflow\n";
                        return -1;
                    }
                    // Two ways to the same span (Ａ’Ｂ’Ｃ) give one word.
                    const int start = lattice_[parts[0]].start;
                    const int length = lattice_[parts[2]].End() - start;
                    bool there = false;
                    for (int w = lattice_.count() - 1; w > 0 && !there; --w) {
                        there = lattice_[w].start == start && lattice_[w].length == length &&
                                FieldIs(lattice_[w].category, kAlphaUnknown) &&
                                lattice_[w].entry_ref == 0 && lattice_[w].tw_count == -1;
                    }
                    if (there) continue;
                    const int joined = lattice_.swlist_merge(parts, isKanjiNumeral_);
                    if (joined < 0) return -1;
                    SourceWord& word = lattice_[joined];
                    std::strcpy(word.pos, "MUD");
                    std::memcpy(word.category, kAlphaUnknown.data(), kAlphaUnknown.size() + 1);
                    word.entry_ref = 0;
                    lattice_.SetTargetText(word, translation);
                    word.tw_count = -1;
                    word.tw_refs.fill(-1);
                    word.props = -1;
                    properties_.Set(joined, "swfrm", "alp");
                    changed = true;
                }
            }
        }
    }
    return 0;
}

int AlphabeticWordJoins::join_bracketed_alpha() {
    // Most sentences hold no opening bracket of a pair: nothing to join, and
    // the joins make no brackets.
    bool opening = false;
    for (int w = 1; w < lattice_.count() && !opening; ++w) {
        const std::uint16_t ch = EucCode(lattice_[w].surface, 0);
        // Every bracket and apostrophe here is a symbol of row 0xA1.
        if (ch >> 8 != 0xA1) continue;
        opening = std::any_of(std::begin(kAlphaBrackets), std::end(kAlphaBrackets),
                              [ch](const BracketPair& pair) { return pair.open == ch; }) &&
                  IsOneSymbol(w);
    }
    if (!opening) return 0;
    return JoinAround([this](int w) { return IsUnknownAlphabetic(w); },
                      [this](int open, int inner, int close) -> std::optional<std::string> {
                          if (!IsOneSymbol(open) || !IsOneSymbol(close)) return std::nullopt;
                          const std::uint16_t left = EucCode(lattice_[open].surface, 0);
                          const std::uint16_t right = EucCode(lattice_[close].surface, 0);
                          for (const auto& pair : kAlphaBrackets) {
                              if (pair.open == left && pair.close == right)
                                  return pair.ascii[0] + English(inner) + pair.ascii[1];
                          }
                          return std::nullopt;
                      });
}

int AlphabeticWordJoins::join_apostrophe_words() {
    const auto part = [this](int w) {
        if (!lattice_[w].tw_text.empty()) return English(w);
        const std::string letters = AsciiForm(lattice_[w].surface);
        // Nothing in it has letters of its own.
        return letters == lattice_[w].surface ? std::string("\"") : letters;
    };
    const auto alphabeticUnknown = [this](int w) {
        return FieldIs(lattice_[w].category, kAlphaUnknown) && FieldIs(lattice_[w].pos, "MUD");
    };
    return JoinAround(
        [this](int w) {
            const std::uint16_t ch = EucCode(lattice_[w].surface, 0);
            return ch >> 8 == 0xA1 && Contains(kApostrophes, ch) && IsOneSymbol(w);
        },
        [&](int left, int apostrophe, int right) -> std::optional<std::string> {
            if (!alphabeticUnknown(left) || !alphabeticUnknown(right)) return std::nullopt;
            return part(left) + FullWidthToAscii(EucCode(lattice_[apostrophe].surface, 0)) +
                   part(right);
        });
}

}  // namespace je
