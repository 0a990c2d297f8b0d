#include "je-engine/morphology/name_number_rules.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace je {

namespace {

constexpr std::string_view kGivenName = "\xCC\xBE\xB8\xC7";  // 名固
constexpr std::string_view kSurname = "\xC0\xAB\xB8\xC7";    // 姓固
constexpr std::string_view kAnn = "\xA5\xA2\xA5\xF3";        // アン
constexpr int kMaxRun = 19;
constexpr std::size_t kMaxSymbolText = 499;

// The first five bytes of a category field (or of a four-byte text and its
// NUL), in one number: a name category is told from every other in one
// compare. Its lead character, "名", begins many other categories: a test
// that passed on it failed later for most nouns, often mispredicted.
std::uint64_t NameCategoryKey(const char* text) {
    std::uint32_t head;
    std::memcpy(&head, text, sizeof head);
    return head | std::uint64_t{static_cast<std::uint8_t>(text[sizeof head])} << 32;
}

struct Separator {
    std::uint16_t character;
    const char* ascii;
};
// In the order the runs are joined.
constexpr Separator kSeparators[] = {
    {0xA1A6, "."},   // ・
    {0xA1DD, "-"},   // −
    {0xA1BD, "-"},   // ―
    {0xA1A5, "."},   // ．
    {0xA1C4, ".."},  // …
    {0xA1C5, ".."},  // ‥
};

}  // namespace

void NameNumberRules::mark_name_connections(const LatticeProperties& properties) {
    // Surnames of one entry share their property cell, and nothing changes
    // a cell here: each cell's answer is looked up once.
    auto& known = knownCells_;  // its room kept from sentence to sentence
    known.clear();
    names_.given = false;
    names_.surname = false;
    names_.wordCount = 0;
    // Read once: the byte stores below could be the lattice's size or the
    // reference, as far as the compiler knows. Nothing here adds a word.
    SourceWordLattice& lattice = lattice_;
    const int count = lattice.count();
    names_.listedBelow = count;
    names_.lastSerial = lattice.Serial(count - 1);
    // The names' texts are literals: their NUL follows them.
    const std::uint64_t given = NameCategoryKey(kGivenName.data());
    const std::uint64_t surname = NameCategoryKey(kSurname.data());
    for (int w = 1; w < count; ++w) {
        const std::uint64_t key = NameCategoryKey(lattice[w].category);
        if (key != given && key != surname) continue;
        // Taken by index: listed in order.
        if (key == given) {
            names_.words[names_.wordCount++] = static_cast<std::uint8_t>(w);
            names_.given = true;
            lattice.Connection(w).conn_kind = kConnKeep;
        } else {
            names_.words[names_.wordCount++] = static_cast<std::uint8_t>(w);
            names_.surname = true;
            const std::int16_t cell = lattice[w].props;
            const auto found = std::find_if(known.begin(), known.end(),
                                            [cell](const auto& k) { return k.first == cell; });
            const bool kept =
                found != known.end()
                    ? found->second
                    : known.emplace_back(cell, properties.Has(w, "subcats", "wkjm")).second;
            lattice.Connection(w).conn_kind = kept ? kConnKeep : 0;
        }
    }
}

void NameNumberRules::NamesSeen::List(int w) {
    int at = wordCount;
    for (; at > 0 && words[at - 1] >= w; --at) {
        if (words[at - 1] == w) return;
    }
    std::copy_backward(words.begin() + at, words.begin() + wordCount,
                       words.begin() + wordCount + 1);
    words[at] = static_cast<std::uint8_t>(w);
    ++wordCount;
}

int NameNumberRules::split_ann_names() {
    const int count = lattice_.count();
    // Walked by record, the index worked out only for the name; its copies
    // come after `count`.
    for (const SourceWord& record : lattice_.RecordsBelow(count)) {
        if (!FieldIs(record.surface, kAnn) || !record.Live() || !FieldIs(record.pos, "MUD"))
            continue;
        const int w = lattice_.IndexOf(record);
        // The unknown reading stays, as a copy beside the name.
        const int copy = lattice_.Append();
        if (copy < 0) return -1;
        lattice_[copy] = lattice_[w];
        lattice_.Connection(copy) = lattice_.Connection(w);
        lattice_.ClearLinks(copy);
        for (int k = 0; k < lattice_[w].pred.size(); ++k)
            lattice_.swlist_link(lattice_[w].pred[k], copy);
        for (int k = 0; k < lattice_[w].succ.size(); ++k)
            lattice_.swlist_link(copy, lattice_[w].succ[k]);
        SourceWord& name = lattice_[w];
        std::strcpy(name.pos, "MKY");
        name.tw_text = "Ann\tnam,X\x02t\nAnne\tnam,X\x02t";
        name.tw_count = 2;
        name.tw_refs.fill(-1);
        std::memcpy(name.category, kSurname.data(), kSurname.size() + 1);
        names_.surname = true;
        if (w < names_.listedBelow) names_.List(w);
        name.gender = 'f';
        lattice_.Connection(w).left = 140;
        lattice_.Connection(w).right = 285;
    }
    return 0;
}

int NameNumberRules::ReplaceSpan(int first, int length) {
    const int start = first + 1;
    const int end = start + length;  // End() of the last covered word
    int head = -1;
    for (int w = 1; w < lattice_.count() && head < 0; ++w) {
        if (lattice_[w].Live() && w != lattice_.end() && lattice_[w].start == start) head = w;
    }
    if (head < 0) return 0;
    const int word = lattice_.Append();
    if (word < 0) return -1;
    lattice_[word] = lattice_[head];
    lattice_.Connection(word) = lattice_.Connection(head);
    lattice_[word].length = static_cast<std::uint8_t>(length);
    lattice_.ClearLinks(word);
    std::vector<int> inside;
    for (int w = 1; w < word; ++w) {
        const SourceWord& x = lattice_[w];
        if (!x.Live() || w == lattice_.end()) continue;
        if (x.start == start) {
            for (int k = 0; k < x.pred.size(); ++k) lattice_.swlist_link(x.pred[k], word);
        }
        if (x.End() == end) {
            for (int k = 0; k < x.succ.size(); ++k) lattice_.swlist_link(word, x.succ[k]);
        }
        if (x.start >= start && x.End() <= end) inside.push_back(w);
    }
    for (const int w : inside) lattice_.RemoveWord(w);
    return word;
}

int NameNumberRules::join_symbol_runs() {
    const int length = sentence_.Length();
    // A run is two like separators side by side, which most sentences lack.
    const auto runStarts = [&](int p) {
        const std::uint16_t ch = sentence_.Char(p);
        return ch >> 8 == 0xA1 && sentence_.Char(p + 1) == ch &&
               std::any_of(std::begin(kSeparators), std::end(kSeparators),
                           [ch](const Separator& s) { return s.character == ch; }) &&
               !(sentence_.Flags(p) & kCharExcluded) && !(sentence_.Flags(p + 1) & kCharExcluded);
    };
    bool any = false;
    for (int p = 0; p + 1 < length && !any; ++p) any = runStarts(p);
    if (!any) return 0;
    for (const Separator& separator : kSeparators) {
        for (int p = 0; p < length;) {
            int n = 0;
            while (p + n < length && sentence_.Char(p + n) == separator.character &&
                   !(sentence_.Flags(p + n) & kCharExcluded))
                ++n;
            if (n < 2) {
                p += n + 1;
                continue;
            }
            n = std::min(n, kMaxRun);
            bool spanned = false;
            for (int w = 1; w < lattice_.count() && !spanned; ++w) {
                const SourceWord& x = lattice_[w];
                spanned = x.Live() && x.start <= p + 1 && x.End() >= p + n + 1;
            }
            if (!spanned) {
                const int word = ReplaceSpan(p, n);
                if (word < 0) return -1;
                if (word > 0) {
                    SourceWord& symbol = lattice_[word];
                    const std::string surface = sentence_.sentence_chars.substr(
                        2 * static_cast<std::size_t>(p), 2 * static_cast<std::size_t>(n));
                    std::memcpy(symbol.surface, surface.c_str(), surface.size() + 1);
                    std::string text;
                    for (int i = 0; i < n && text.size() + 2 <= kMaxSymbolText; ++i)
                        text += separator.ascii;
                    text += separator.ascii[0] == '-' ? "\tnam,CX\x02"
                                                        "c\n"
                                                      : "\tnam,CX\n";
                    lattice_.SetTargetText(symbol, text);
                    std::strcpy(symbol.pos, "ZKK");
                    symbol.entry_ref = 0;
                }
            }
            p += n;
        }
    }
    return 0;
}

void NameNumberRules::cut_incompatible_links(const SourceWordRegistration& registration) {
    const auto marker = [&](const LinkList& links) {
        return links.size() > 0 && IsMarkerWord(lattice_[links[0]]);
    };
    for (int w = 1; w < lattice_.count(); ++w) {
        if (w == lattice_.end() || !lattice_[w].Live() || !IsMarkerWord(lattice_[w])) continue;
        // The chain through first neighbours; a chain never runs longer
        // than the table, which also ends a cycle.
        int first = w;
        int last = w;
        for (int steps = 0; steps < kMaxSourceWords && marker(lattice_[first].pred); ++steps)
            first = lattice_[first].pred[0];
        for (int steps = 0; steps < kMaxSourceWords && marker(lattice_[last].succ); ++steps)
            last = lattice_[last].succ[0];
        const LinkList before = lattice_[first].pred;
        const LinkList& after = lattice_[last].succ;
        std::vector<std::uint8_t> refused;
        for (int i = 0; i < before.size(); ++i) {
            bool passes = false;
            for (int k = 0; k < after.size() && !passes; ++k) {
                std::int16_t unused = 0;
                passes = registration.connect_ok(lattice_.Connection(before[i]).right,
                                                 lattice_.Connection(after[k]).left, &unused);
            }
            if (!passes) refused.push_back(before[i]);
        }
        if (refused.empty() || static_cast<int>(refused.size()) == before.size()) continue;
        for (const std::uint8_t p : refused) lattice_.Unlink(p, first);
    }
}

}  // namespace je
