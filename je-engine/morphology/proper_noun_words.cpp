#include "je-engine/morphology/proper_noun_words.h"

#include <algorithm>
#include <cstring>

#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

constexpr std::string_view kPlaceCategory = "\xC3\xCF\xB8\xC7";  // 地固
constexpr const char* kAnyTown = "*\xC4\xAE";                    // *町
constexpr int kMaxGap = 250;

void CopyText(char* out, std::size_t size, std::string_view text) {
    const std::size_t n = std::min(text.size(), (size - 1) & ~std::size_t{1});
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

bool ProperNounWords::Masked(const ProperNoun& noun) const {
    const std::string_view pos = noun.pos;
    return mask_ != nullptr && mask_->Holds(noun.surface, noun.category, &pos);
}

void ProperNounWords::TakeListedText(SourceWord& word, const ProperNoun& noun) {
    // The listed English first, then the word's other lines.
    const std::string_view listed =
        std::string_view(noun.text).substr(0, noun.text.empty() ? 0 : noun.text.size() - 1);
    std::string text = noun.text;
    std::string_view former = word.tw_text;
    while (!former.empty()) {
        const std::size_t end = former.find('\n');
        const std::string_view line = former.substr(0, end);
        former.remove_prefix(end == std::string_view::npos ? former.size() : end + 1);
        if (line.empty() || (!listed.empty() && line.substr(0, listed.size()) == listed)) continue;
        if (text.size() + line.size() + 1 >= ProperNoun::kTextBytes) break;
        text.append(line).push_back('\n');
    }
    lattice_.SetTargetText(word, text);
}

ProperNounWords::Presence ProperNounWords::Examine(int p, const ProperNoun& noun) {
    const bool place = noun.category == kPlaceCategory;
    int unknowns = 0;
    for (int w = 1; w < lattice_.count(); ++w) {
        SourceWord& word = lattice_[w];
        if (!word.Live() || word.start != p || w == lattice_.end()) continue;
        if (word.pos == noun.pos && word.category == noun.category) {
            if (word.length > noun.length) return Presence::Blocked;
            if (word.length < noun.length) continue;
            // A place name keeps its own English unless it is a town ("…町").
            if (!place || WildcardMatches(noun.surface, kAnyTown)) {
                TakeListedText(word, noun);
                for (int k = 0; k < word.pred.size(); ++k)
                    lattice_[word.pred[k]].succ.Mark(static_cast<std::uint8_t>(w), kLinkListedName);
            }
            return Presence::Present;
        }
        if (!place && word.length == noun.length && IsUnknownCategory(word.category) &&
            ++unknowns > 1)
            return Presence::Blocked;
    }
    return Presence::Absent;
}

int ProperNounWords::unknown_word_add(int a, int b) {
    if (b < a) return 0;
    LookupResult hit;
    CopyText(
        hit.word, sizeof hit.word,
        std::string_view(sentence_.sentence_chars)
            .substr(2 * static_cast<std::size_t>(a - 1), 2 * static_cast<std::size_t>(b - a + 1)));
    std::strcpy(hit.attribute, kMixedUnknown.data());
    hit.connectionKind = '0';
    hit.length = static_cast<std::uint8_t>(b - a + 1);
    const int registered = registration_.register_source_word(
        a, hit, std::string_view(sentence_.sentence_chars).substr(2 * static_cast<std::size_t>(b)),
        1);
    if (registered <= 0) return registered;
    const int first = lattice_.count() - registered;
    for (int w = first; w < lattice_.count(); ++w) {
        for (int x = 1; x < first; ++x) {
            if (lattice_[x].Live() && lattice_[x].start == b + 1) lattice_.swlist_link(w, x);
        }
    }
    return registered;
}

int ProperNounWords::prlist_add_word(int p, const ProperNoun& noun) {
    const int n = noun.length;
    LookupResult hit;
    CopyText(hit.word, sizeof hit.word,
             std::string_view(noun.surface).substr(0, 2 * static_cast<std::size_t>(n)));
    CopyText(hit.attribute, sizeof hit.attribute, noun.category);
    hit.left = static_cast<std::uint16_t>(noun.left);
    hit.right = static_cast<std::uint16_t>(noun.right);
    hit.connectionKind = '1';
    hit.length = static_cast<std::uint8_t>(n);
    const std::size_t following = 2 * static_cast<std::size_t>(p - 1 + n);
    const int registered = registration_.register_source_word(
        p, hit, std::string_view(sentence_.sentence_chars).substr(following), 1);
    if (registered <= 0) return registered;
    // Registering may squeeze the deleted records out of a full table and
    // renumber the words; the new ones are the last records all the same.
    int w = lattice_.count() - registered;
    // The listed part of speech replaces what each rule gave, so the
    // records would all be alike: one word for the name.
    lattice_.TruncateTo(w + 1);
    SourceWord& added = lattice_[w];
    lattice_.SetTargetText(added, noun.text);
    CopyText(added.pos, sizeof added.pos, noun.pos);
    added.props = -1;
    const int end = added.End();
    bool linked = false;
    int nearest = 0;
    for (int x = 1; x < w; ++x) {
        const SourceWord& next = lattice_[x];
        if (!next.Live() || next.start < end) continue;
        if (nearest == 0 || next.start < nearest) nearest = next.start;
        std::int16_t replacement = 0;
        if (next.start == end &&
            registration_.connect_ok(lattice_.Connection(w).right, lattice_.Connection(x).left,
                                     &replacement))
            linked = lattice_.swlist_link(w, x) || linked;
    }
    if (!linked && nearest != 0 && nearest - end < kMaxGap) {
        // The characters up to the next word become an unknown word.
        const int gap = unknown_word_add(end, nearest - 1);
        if (gap < 0) return -1;
        if (gap == 0) {
            lattice_.RemoveWord(w);
            return registered;
        }
        // The name's word comes right before the gap's, wherever they went.
        w = lattice_.count() - gap - 1;
    }
    // An unknown word spelling the same name gives way.
    const SourceWord& word = lattice_[w];
    for (int x = 1; x < w; ++x) {
        SourceWord& other = lattice_[x];
        if (other.Live() && other.start == word.start && other.length == word.length &&
            FieldIs(other.category, kMixedUnknown) &&
            std::string_view(other.surface) == word.surface)
            lattice_.RemoveWord(x);
    }
    return registered;
}

int ProperNounWords::prlist_apply() {
    const auto& items = list_.Items();
    if (!list_.Enabled() || items.empty()) return 0;
    // Each noun's places are searched for, not compared at every position
    // (the list and the sentence stay as they are here); they are tried by
    // position, the later nouns of a position first.
    const std::string_view sentence = sentence_.sentence_chars;
    places_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view surface = items[i].surface;
        if (surface.empty()) continue;
        for (std::size_t at = sentence.find(surface); at != std::string_view::npos;
             at = sentence.find(surface, at + 1)) {
            const int p = static_cast<int>(at / 2) + 1;
            if (at % 2 == 0 && items[i].seen != p) places_.emplace_back(p, i);
        }
    }
    std::sort(places_.begin(), places_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    for (const auto& [p, i] : places_) {
        const ProperNoun& noun = items[i];
        if (Examine(p, noun) != Presence::Absent || Masked(noun)) continue;
        if (prlist_add_word(p, noun) < 0) return -1;
    }
    return 0;
}

}  // namespace je
