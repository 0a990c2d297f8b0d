/*
 * Splits a name's katakana rendering over the words of the name and gives nodes that hold one such
 * word the matching part. The split functions add pairs of word and rendering to state.nameParts,
 * which name_parts_apply then searches for the nodes of the work tree. Pairs stay until
 * name_parts_clear, so a split has to come before the apply that uses it. Text is handled as
 * EUC-JP, with two bytes to a katakana character.
 */
#include "je-engine/transfer/name_parts.h"

#include <cstdlib>

#include "je-engine/auxdic/transliteration.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/rules/target_word_line.h"
#include "je-engine/transfer/node_features.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

namespace {

// Accepts the katakana row 0xA5 and the long mark 0xA1 0xBC. The length check keeps a cut-off last
// byte from being read as a pair.
bool KatakanaAt(std::string_view text, std::size_t i) {
    if (i + 1 >= text.size()) return false;
    const unsigned char a = static_cast<unsigned char>(text[i]);
    const unsigned char b = static_cast<unsigned char>(text[i + 1]);
    return (a == 0xA5 && b >= 0xA1) || (a == 0xA1 && b == 0xBC);
}

std::string_view UpToTab(std::string_view text) { return text.substr(0, text.find('\t')); }

// The next katakana run at or after `pos`; empty when none. `pos` moves past it.
std::string_view NextRun(std::string_view text, std::size_t& pos) {
    // What follows the tab is not part of the rendering and must not yield runs.
    text = UpToTab(text);
    while (pos < text.size()) {
        if (KatakanaAt(text, pos)) {
            const std::size_t start = pos;
            while (KatakanaAt(text, pos)) pos += 2;
            return text.substr(start, pos - start);
        }
        // Bytes from 0x80 up are passed in pairs. Stepping singly could join the second byte of
        // one character to the first of the next, as in B0 A5 C0 B0, and take A5 C0 for katakana.
        pos += static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1;
    }
    return {};
}

// The views point into the given text, which must outlive them; repeated spaces give no empty
// words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// A full table ignores the new pair. The word is cut to 43 bytes, the rendering is not.
void Store(TransferState& state, std::string_view word, std::string_view rendering) {
    if (int(state.nameParts.size()) >= kNameParts) return;
    state.nameParts.push_back({std::string(word.substr(0, kNameWordMax)), std::string(rendering)});
}

// Without a chosenLine service the first line of tw is used, its LF included.
std::string ChosenLine(const TransferState& state, const NodeFeatures& f) {
    if (state.services.chosenLine) return state.services.chosenLine(f);
    const std::size_t lf = f.tw.find('\n');
    return lf == std::string::npos ? f.tw : f.tw.substr(0, lf + 1);
}

}  // namespace

int word_count(std::string_view text) { return int(Words(text).size()); }

int katakana_run_count(std::string_view text) {
    int n = 0;
    std::size_t pos = 0;
    while (!NextRun(text, pos).empty()) ++n;
    return n;
}

// Pairs words and runs in order, first with first, until either side runs out or the table is
// full.
void name_parts_store(TransferState& state, std::string_view words, std::string_view text) {
    if (int(state.nameParts.size()) >= kNameParts) return;
    std::size_t pos = 0;
    for (const std::string_view word : Words(words)) {
        if (int(state.nameParts.size()) >= kNameParts) return;
        const std::string_view run = NextRun(text, pos);
        if (run.empty()) return;
        Store(state, word, run);
    }
}

// The div text is a count of characters, with an "o" in front when the rendering has the second
// word first. "o2" on a four-character rendering gives the first two characters to words[1] and
// the other two to words[0].
void name_parts_store_div(TransferState& state, std::string_view div, std::string_view surface,
                          std::string_view rendering) {
    if (int(state.nameParts.size()) >= kNameParts) return;
    const std::vector<std::string_view> words = Words(surface);
    if (surface.find(' ') == std::string_view::npos || words.size() < 2) return;
    const bool second = div.starts_with("o");
    if (second) div.remove_prefix(1);
    if (div.empty() || div.find_first_not_of("0123456789") != std::string_view::npos) return;
    rendering = UpToTab(rendering);
    // Two bytes per character; a count beyond the rendering gives all of it to the head.
    const std::size_t n = std::min<std::size_t>(
        std::size_t(std::atoi(std::string(div).c_str())) * 2, rendering.size());
    const std::string_view head = rendering.substr(0, n), rest = rendering.substr(n);
    Store(state, second ? words[1] : words[0], head);
    Store(state, second ? words[0] : words[1], rest);
}

void person_name_split(TransferState& state, int node) {
    if (node < 0 || node >= state.tree.work.count) return;
    const NodeFeatures& f = state.Work(node);
    // This string has to stay alive because target is a view into it.
    const std::string line = ChosenLine(state, f);
    const std::string_view target = UpToTab(line);
    const int a = word_count(f.sw);
    const int b = katakana_run_count(target);
    // Pairing by order needs as many runs as words.
    if (a > 1 && a == b) name_parts_store(state, f.sw, target);
    std::string div;
    // A div split is stored after the pairs above, so name_parts_apply, which searches from the
    // end, finds it first.
    tw_feature(line, "div", div);
    if (!div.empty() && a == 2) name_parts_store_div(state, div, f.sw, target);
}

void company_name_split(TransferState& state, int node) {
    if (node < 0 || node >= state.tree.work.count) return;
    const NodeFeatures& f = state.Work(node);
    if (f.sw.find(' ') == std::string::npos || !KatakanaAt(f.tw, 0)) return;
    const std::vector<std::string_view> words = Words(f.sw);
    std::size_t pos = 0;
    const std::string_view run = NextRun(f.tw, pos);
    if (words.empty() || run.empty()) return;
    // Just the first word is paired, and only when katakana_english_match returns 0 for it and the
    // first run.
    if (katakana_english_match(run, words[0]) == 0) name_parts_store(state, words[0], run);
}

void name_parts_apply(TransferState& state) {
    TreeTables& t = state.tree.work;
    for (int i = 0; i < t.count; ++i) {
        NodeFeatures& f = state.Work(i);
        if (wildcard_match(f.pos.c_str(), "nam*") != 0) continue;
        // Searching from the back lets the latest pair win when a word was stored more than once.
        for (auto e = state.nameParts.rbegin(); e != state.nameParts.rend(); ++e)
            if (e->word == f.sw) {
                // tw is replaced as a whole, so its former code field and further lines are gone
                // afterwards.
                tree_text_set(f.tw, e->rendering, kTwMax);
                break;
            }
    }
}

void name_parts_clear(TransferState& state) { state.nameParts.clear(); }

}  // namespace je
