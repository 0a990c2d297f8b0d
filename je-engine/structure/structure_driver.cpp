/*
 * Splits a word list into leading parts, gets a tree for each from the runner and joins the trees
 * into one. Each pass of the outer loop hides the list from a later "CA" word on, lowers the level
 * until a network succeeds or none is left, restores the hidden word, appends the tree and shifts
 * the covered words out. The level outlives a pass, so the outcome for one part decides where the
 * next one starts. At the end the roots are chained and the top one is copied to the network
 * output.
 */
#include "je-engine/structure/structure_driver.h"

#include <algorithm>

namespace je {

namespace {

// Level 1 runs the first of these, level 0 the second, or the third in a forced re-run; the last
// is compared with the requested name.
const std::string kSegmentNetwork = "autoseg";
const std::string kFallbackNetwork = "autoseg2";
const std::string kForcedNetwork = "autoseg3";
const std::string kHyphenNetwork = "hyphen";

int WordCount(std::span<const WordItem> words) {
    int n = 0;
    while (n < int(words.size()) && !words[std::size_t(n)].Text().empty()) ++n;
    return n;
}

}  // namespace

// With alternate set, f runs twice, so it must be repeatable; the main bank comes last and stays
// selected.
template <typename F>
void StructureDriver::ForBanks(bool alternate, F&& f) {
    if (alternate) {
        meta_.UseBank(MetaBankId::kAlternate);
        f();
    }
    meta_.UseBank(MetaBankId::kMain);
    f();
}

bool StructureDriver::CutAtCA(std::span<WordItem> words) {
    cut_index_ = -1;
    const int n = WordCount(words);
    for (int i = 0; i < n; ++i) {
        WordItem& w = words[std::size_t(i)];
        if (w.Category() != "CA") continue;
        if (i > 0) {
            cut_word_ = w;
            // The struct copy also took w's handle number; -1 makes the assign below start from an
            // empty handle.
            cut_word_.node.props = -1;
            prop_handle_assign(area_, &cut_word_.node.props, &w.node.props);
            cut_index_ = i;
            // An empty text ends the list, so WordCount and the runner see just the words before
            // the cut.
            w.node.sw.clear();
            w.node.pos.clear();
        }
        return true;
    }
    return false;
}

void StructureDriver::RestoreCut(std::span<WordItem> words) {
    if (cut_index_ < 0) return;
    WordItem& w = words[std::size_t(cut_index_)];
    w = cut_word_;
    w.node.props = -1;
    prop_handle_assign(area_, &w.node.props, &cut_word_.node.props);
    cut_index_ = -1;
}

int StructureDriver::Run(int level, const StructureRequest& request, int partial,
                         std::span<WordItem> words, int& furthest, std::string& result,
                         int& consumed) {
    // A leading CA word needs no runner call: its one-link tree is built here, ended by a link of
    // kind kNoLink.
    if (!words.empty() && words[0].Category() == "CA") {
        ForBanks(request.alternate, [&] {
            NetworkOutput& out = meta_.Output();
            out.count = 1;
            Xnode& link = out.links[0];
            link = Xnode{};
            link.kind = 1;
            link.arcs.fill(kNoLink), link.nodep.fill(kNoLink);
            link.up.fill(kNoLink), link.parents.fill(kNoLink);
            out.links[1].kind = kNoLink;
            WordItem& record = out.records[0];
            record = FreshWordItem();
            record.node.pos = "CA";
            record.node.sw = words[0].Text();
            record.node.position = words[0].node.position;
            record.node.span = words[0].node.span;
        });
        consumed = 1;
        return 1;
    }
    StructureRun run;
    run.alternate = request.alternate;
    run.request.first_only = request.first_only;
    run.request.condition_mode = request.condition_mode;
    run.request.segment = true;
    run.request.partial_mode = partial;
    if (level == 0) {
        run.limit_mode = 0;
        run.request.network = forced_ ? kForcedNetwork : kFallbackNetwork;
    } else if (level == 1) {
        run.limit_mode = 2;
        run.request.network = kSegmentNetwork;
    } else {
        run.limit_mode = 2;
        run.request.network = request.network;
        run.request.segment = partial == 1;
        run.request.partial_mode = partial == 1 ? 1 : 0;
    }
    return runner_(run, words, furthest, result, consumed);
}

int StructureDriver::DropConsumed(int n, std::span<WordItem> words,
                                  std::span<std::int16_t> word_map) {
    const int count = WordCount(words);
    if (n <= 0 || count == 0) return 0;
    n = std::min(n, count);
    // The break is the position of the first word left, or of the end record when n equals count;
    // once the list is full, further breaks are not recorded.
    if (int(breaks_.size()) < kBreakListMax) breaks_.push_back(words[std::size_t(n)].node.position);
    int moved = 0;
    // With count 3 and n 2, from takes 2 and 3, moved ends at 2 and the result is 1 word left. n
    // is at least 1 here, so source and target differ and clearing the source's handle spares the
    // moved one.
    for (int from = n; from <= count && from < int(words.size()); ++from, ++moved) {
        WordItem& to = words[std::size_t(moved)];
        WordItem& source = words[std::size_t(from)];
        const std::int16_t cell = source.node.props;
        to = source;
        to.node.props = cell;
        source.node.props = -1;
        if (std::size_t(from) < word_map.size())
            word_map[std::size_t(moved)] = word_map[std::size_t(from)];
    }
    return moved - 1;  // the end record was moved too
}

void StructureDriver::ChainRoots() {
    int previous = -1;
    for (int i = meta_.Lowest(); i < meta_.SavedBound(); ++i) {
        if (meta_.Link(i).kind != 1) continue;
        // Each root is linked to the one just before it, so three parts give a chain, not two
        // children of the first.
        if (previous >= 0) meta_.pmeta_link(previous, i, "sent");
        previous = i;
    }
}

void StructureDriver::PromoteTop() {
    NetworkOutput& out = meta_.Output();
    int top = -1;
    for (int i = meta_.SavedBound() - 1; i >= meta_.Lowest(); --i)
        if (meta_.Link(i).kind == 1) {
            top = i;
            break;
        }
    // Without a tree the output stays empty rather than keep a stale link.
    if (top < 0) {
        out.count = 0;
        out.links[0].kind = kNoLink;
        return;
    }
    out.count = 1;
    out.links[0] = meta_.Link(top);
    const std::int16_t cell = meta_.Record(top).node.props;
    out.records[0] = meta_.Record(top);
    out.records[0].node.props = -1;
    if (cell != -1) prop_handle_copy(area_, &out.records[0].node.props, &cell);
    out.links[0].node = 0;
    // The copied child numbers refer to the meta table, not to the output; clearing slot 0 makes
    // the root a leaf.
    out.links[0].arcs[0] = out.links[0].nodep[0] = kNoLink;
    out.links[1].kind = kNoLink;
}

int StructureDriver::pmeta_structure(const StructureRequest& request, std::span<WordItem> words,
                                     std::span<std::int16_t> word_map, int& furthest,
                                     std::string& result, int& consumed) {
    if (!request.segment) {
        // This path neither cuts nor drops words, and a NetTryLimitExit from the runner goes on to
        // the caller.
        StructureRun run;
        run.alternate = request.alternate;
        run.request = {request.first_only, false, request.condition_mode, request.network,
                       request.partial_mode};
        run.limit_mode = -1;
        const int r = runner_(run, words, furthest, result, consumed);
        if (r == 1) ForBanks(request.alternate, [&] { meta_.pmeta_make_tree(); });
        return r;
    }
    if (reset_tries_) reset_tries_();
    ForBanks(request.alternate, [&] { meta_.DriverBound() = meta_.Lowest(); });
    int level = request.network.empty() ? 1 : 2;
    int partial = request.partial_mode;
    const bool hyphen = request.network == kHyphenNetwork;
    for (;;) {
        const bool has_ca = CutAtCA(words);
        // After a success at level 0 the next part may try level 1 again; after a failure at every
        // level it may not, as level is then -1 and becomes 0 below.
        if (level == 0) level = 1;
        bool hyphen_failed = false;
        int r = 0;
        for (;;) {
            r = 0;
            try {
                // The order decides: a CA word rules out level 2, "hyphen" gets it back until it
                // has failed, and a forced re-run overrides both.
                if (has_ca && level == 2) level = 1;
                if (hyphen && !hyphen_failed) level = 2;
                if (level < 0 || forced_) level = 0;
                // A failure with partial set repeats the same level with partial 0 before going
                // down. At level 2 partial is cleared before the run, so the level drops at once;
                // given keeps the mode for the run itself.
                const int given = partial;
                if (level == 2) partial = 0;
                r = Run(level, request, given, words, furthest, result, consumed);
                if (partial == 0 && r <= 0) {
                    if (hyphen) hyphen_failed = true;
                    --level;
                }
                partial = 0;
            } catch (const NetTryLimitExit&) {
                // An attempt ended by its try limit failed, for "hyphen" too:
                // otherwise it would be forced to its level again and again.
                if (hyphen) hyphen_failed = true;
                partial = 0;
                --level;
                if (level < 0) break;
                continue;
            }
            if (level < 0 || r > 0) break;
        }
        // Must come before DropConsumed: with the text still hidden, the count would end at the
        // cut and the words behind it would be lost.
        RestoreCut(words);
        if (level < 0) {
            // Gives up one word, so the next pass has a shorter list and the loop ends.
            consumed = 1;
            ForBanks(request.alternate, [&] { meta_.Output().count = 0; });
        }
        if (r != 0)
            ForBanks(request.alternate, [&] {
                meta_.pmeta_make_tree();
                meta_.pmeta_import_labels();
                meta_.pmeta_append_tree();
            });
        // At level 2 a result of 1 ends the call with the words and breaks untouched.
        const int left = level == 2 && r == 1 ? 0 : DropConsumed(consumed, words, word_map);
        if (left == 0) break;
    }
    ForBanks(request.alternate, [&] {
        // Set first, because both calls below scan up to the saved bound.
        meta_.SetSavedBound(meta_.DriverBound());
        ChainRoots();
        PromoteTop();
    });
    return 1;
}

}  // namespace je
