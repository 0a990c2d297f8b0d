/*
 * Turns node tables into a generation tree and then runs a grammar over it as a small step machine
 * that yields an ordered list of word indexes. RunLoop walks the steps of a block and hands each
 * one to a handler, which may append a word, enter another block or move to a child node. The
 * position, current node, used-child bits and output length live in st_, so a copy of it is enough
 * to return from a block (push_) or to retry another alternative (back_). Words stay in
 * tree_.words, and out_ holds only indexes into it. The tree is built first, and the constructor
 * notes its size so that words added during a run can be cut off again.
 */
#include "je-engine/generation/grammar/generation_run.h"

#include <algorithm>

#include "je-engine/base/wildcard.h"
#include "je-engine/generation/grammar/twlink_merge.h"

namespace je {

namespace {

// A bound on the steps of one run, so that a grammar whose blocks keep
// re-entering each other cannot hang a sentence.
constexpr long kStepBudget = 200000;

// The slot must lie in 0 to 31, since the used flags of one node fit a single 32-bit word.
bool Has(std::uint32_t bits, int slot) { return (bits >> slot) & 1U; }

}  // namespace

GenerationTree generation_tree_from(const TreeTables& tables, PropArea& area) {
    GenerationTree tree;
    // The node list ends at its count or at the first end mark.
    int count = 0;
    // Both limits are tested before the node is read, so a table without an end mark stops at the
    // smaller bound.
    while (count < std::min(tables.count, kGenNodesMax) &&
           tables.tnode[std::size_t(count)].top != kNoNode)
        ++count;
    tree.nodes.resize(std::size_t(count));
    for (const std::string& name : tables.tarcftr) tree.arcNames.push_back(name);
    for (int n = 0; n < count; ++n) {
        // A node reaches its word through its feature record.
        const std::uint8_t feature = tables.tnode[std::size_t(n)].feature;
        // A feature number outside the record table falls back to the record with the node's own
        // number.
        const NodeFeatures& f = tables.nodeftr[feature < nodeno ? feature : std::size_t(n)];
        GenWord w;
        w.sw = f.sw, w.pos = f.pos, w.fuzoku = f.fuzoku, w.number = f.number, w.gender = f.gender;
        w.tw = f.tw, w.swnum = f.swnum, w.swcnt = f.swcnt, w.node = n;
        std::int16_t source = f.props;
        prop_handle_copy(area, &w.props, &source);
        tree.words.push_back(std::move(w));
        // Word n belongs to node n here. reorder_children relies on this when it indexes words by
        // child number, so no other words may be added before this loop ends.
        tree.nodes[std::size_t(n)].word = n;
        // The first node whose top is 1 becomes the root. Without one, root stays negative and the
        // tree comes back with no children linked.
        if (tree.root < 0 && tables.tnode[std::size_t(n)].top == 1) tree.root = n;
    }
    if (tree.root < 0) return tree;
    // Children from the root down; a child met a second time is dropped, so
    // every node has one parent and the walk ends.
    std::vector<bool> seen(tree.nodes.size(), false);
    std::vector<int> stack{tree.root};
    seen[std::size_t(tree.root)] = true;
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        const Xnode& x = tables.tnode[std::size_t(n)];
        GenNode& g = tree.nodes[std::size_t(n)];
        int slot = 0;
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            const std::uint8_t arc = x.arcf[std::size_t(k)];
            const std::uint8_t child = x.nodep[std::size_t(k)];
            // Skipped entries do not advance slot, so the filled slots of a node stay packed from
            // 0. With arcs A, deleted, B the node gets A in slot 0 and B in slot 1. The range test
            // comes before seen[child], which would otherwise be read past its end.
            if (arc == kDeletedArc || child >= count || seen[child]) continue;
            seen[child] = true;
            g.arc[std::size_t(slot)] = arc;
            g.child[std::size_t(slot)] = child;
            ++slot;
            tree.nodes[child].parent = std::uint8_t(n);
            tree.nodes[child].ownArc = arc;
            stack.push_back(child);
        }
        // Keeps the table order of the children, which reorder_children can bring back after
        // sorting.
        g.builtChild = g.child;
    }
    return tree;
}

GenerationRun::GenerationRun(const Grammar& grammar, GenerationTree& tree, PropArea& area,
                             GenerationSettings settings)
    : grammar_(grammar), tree_(tree), area_(area), settings_(std::move(settings)) {
    // Words from this index on are made during the run. backtrack adds the saved newWords to this
    // number to find how many words to keep.
    baseWords_ = tree_.words.size();
    st_.node = tree_.root;
    st_.used.assign(tree_.nodes.size(), 0);
    st_.unused.assign(tree_.nodes.size(), 0);
}

void GenerationRun::Verbose(const std::string& message) const {
    if (settings_.verbose) *settings_.verbose << message;
}
void GenerationRun::Always(const std::string& message) const {
    if (settings_.always) *settings_.always << message;
}

// Alternatives of one block follow its kBlockFirst header, so any step inside any of them leads
// back to the same index. That makes the result usable as the identity of the block.
int GenerationRun::BlockStart(int step) const {
    while (step > 0 && !(grammar_.steps[std::size_t(step)].kind & kBlockFirst)) --step;
    return std::max(step, 0);
}

// Sets up the rule that unused[n] equals the filled child slots of n minus its used bits. MarkSlot
// keeps the two in step from here on.
void GenerationRun::PrepareUsedFlags() {
    for (std::size_t n = 0; n < tree_.nodes.size(); ++n) {
        st_.used[n] = 0;
        int filled = 0;
        for (std::uint8_t c : tree_.nodes[n].child) filled += c != kNoSlot;
        st_.unused[n] = std::uint8_t(filled);
    }
    prepared_ = true;
}

// Returns 0 when there is no root, too few steps, or no alternative of the first block applies.
// Otherwise the result is that of RunLoop.
int GenerationRun::gen_run_steps() {
    if (tree_.root < 0 || grammar_.steps.size() < 2) return 0;
    PrepareUsedFlags();
    st_.node = tree_.root;
    // The program's first block chooses its alternative as every block does.
    st_.step = first_entry_step(0);
    if (st_.step < 0) return 0;
    // A header with a link has a further alternative, so the state is saved for a retry. This must
    // follow the setting of st_.step, because backtrack reads the link to try next from the saved
    // step.
    if (grammar_.steps[std::size_t(st_.step)].link >= 0) push_backtrack();
    return RunLoop();
}

// Runs one block from a given node into an empty output, then merges the new words into the list
// that was there before. Used flags from an earlier run are kept, so children already consumed
// stay consumed. Returns 1 only when the merge reports a result of 0 or more.
int GenerationRun::gen_run_alternative(int step, int node) {
    if (node < 0 || std::size_t(node) >= tree_.nodes.size() || step < 0 ||
        std::size_t(step) + 1 >= grammar_.steps.size())
        return 0;
    if (!prepared_) PrepareUsedFlags();
    std::vector<int> list = Output();
    std::uint8_t parent = tree_.nodes[std::size_t(node)].parent;
    // A parent number outside the tree is treated as no parent, which leaves parentWord at -1 and
    // st_.node unmoved.
    if (parent >= tree_.nodes.size()) parent = kNoSlot;
    const int parentWord = parent == kNoSlot ? -1 : tree_.nodes[parent].word;
    auto toParent = [&] {
        if (parent != kNoSlot) st_.node = parent;
    };
    // Old stack entries belong to the earlier run. Left in place, RunLoop would pop into that run
    // instead of ending when the alternative's own block ends.
    push_.clear();
    back_.clear();
    st_.anchors.clear();
    st_.outLength = 0;
    st_.node = node;
    stopped_ = false;
    // Tells gen_match_pos that a failed match here is an ordinary outcome and not an error of the
    // whole sentence.
    alternative_ = true;
    int result = 0;
    st_.step = first_entry_step(step);
    if (st_.step >= 0) {
        if (grammar_.steps[std::size_t(st_.step)].link >= 0) push_backtrack();
        result = RunLoop();
    } else {
        toParent();
    }
    alternative_ = false;
    const std::vector<int> words = Output();
    auto restore = [&](const std::vector<int>& from) {
        std::copy(from.begin(), from.end(), out_.begin());
        st_.outLength = int(from.size());
    };
    if (result == 0 || words.empty()) {
        // When gen_match_pos ends the run with 0 it has already moved to the parent. A run that
        // succeeded without output has not, so it moves here.
        if (result != 0) toParent();
        restore(list);
        return 0;
    }
    // Text and part of speech must both fit. A word "[" whose pos is not "lb" counts as an
    // ordinary word.
    const BracketOf bracketOf = [this](int word) {
        const GenWord& w = tree_.words[std::size_t(word)];
        if (w.tw == "[" && w.pos == "lb") return BracketKind::kOpen;
        if (w.tw == "]" && w.pos == "rb") return BracketKind::kClose;
        if (w.tw == "/" && w.pos == "sl") return BracketKind::kSlash;
        return BracketKind::kNone;
    };
    const BracketMaker make = [this](BracketKind kind) {
        return kind == BracketKind::kOpen    ? NewWord("[", "lb")
               : kind == BracketKind::kClose ? NewWord("]", "rb")
                                             : NewWord("/", "sl");
    };
    const int merged = twlink_merge(list, words, parentWord, std::size_t(kOutputMax), bracketOf,
                                    make, settings_.verbose);
    // Making a bracket word during the merge can set stopped_ when the word table is full. It is
    // cleared so that the stop does not carry over.
    stopped_ = false;
    restore(list);
    if (merged == 1) twlink_full();
    return merged >= 0 ? 1 : 0;
}

// Runs until the outermost block ends (1), a handler gives up (0), or the step limit is reached (0
// with error_ set). st_.step names the step already done, so entering a block sets it to the
// header and the first step run is the one after it.
int GenerationRun::RunLoop() {
    const int last = int(grammar_.steps.size()) - 1;
    for (;;) {
        // Neither entry point resets budget_, so a main run and later alternatives on the same
        // object add to one count.
        if (++budget_ > kStepBudget) {
            Verbose("\aGeneration step limit\n");
            error_ = true;
            return 0;
        }
        // The next header, or the end of the program, closes the current alternative. This is a
        // loop because the calling step may itself be the last one of its block, in which case
        // several blocks close in a row.
        while (st_.step >= last || grammar_.steps[std::size_t(st_.step + 1)].Header()) {
            const int first = BlockStart(std::min(st_.step, last - 1));
            if (push_.empty()) return 1;
            // The block's first header decides where the caller goes on: an even kind returns to
            // the node saved at the call, an odd kind leaves the node where the block ended.
            pop_state((grammar_.steps[std::size_t(first)].Kind() & 1) == 0);
        }
        ++st_.step;
        const GenerationStep& step = grammar_.steps[std::size_t(st_.step)];
        // A then-step runs only while bit 0x01 is set, which a successful gen_descend with
        // kSetsThen does. Any other step clears the low four bits first, so the chain ends at the
        // first step that is not a then-step.
        if (step.flags & kThenStep) {
            if (!(st_.flags & 0x01)) continue;
        } else {
            st_.flags &= 0xFFF0;
        }
        // Neighbouring else-steps form a group in which the first success wins: it sets 0x10 and
        // the rest are skipped. If the first of three fails and the second matches, the third does
        // not run. A step without the flag clears the bits and so separates two groups.
        if (step.flags & kElseStep) {
            if (st_.flags & 0x10) continue;
        } else {
            st_.flags &= 0xFF0F;
        }
        if (step.Kind() > kConsumeChild) continue;
        if (step.condition != kNoText && !cond_eval(grammar_.Text(step.condition))) continue;
        const int result = Dispatch(step);
        // Tested before the result, because a full table sets stopped_ whatever the handler
        // returns. The run then ends with 1 and keeps the output made so far.
        if (stopped_) return 1;
        if (result == 0) return 0;
    }
}

int GenerationRun::Dispatch(const GenerationStep& step) {
    switch (step.Kind()) {
        case kEmitNode:
            return gen_emit_node(step);
        case kInsertWord:
            return gen_insert_word(step);
        case kInsertValue:
            return gen_insert_value(step, false);
        case kInsertValueSubst:
            return gen_insert_value(step, true);
        case kMatchPos:
            return gen_match_pos(step);
        case kEmitPath:
            return gen_emit_path(step);
        case kDescend:
            return gen_descend(step);
        case kCall:
            return gen_call(step);
        case kConsumeChild:
            return gen_consume_child(step);
        default:
            return 1;
    }
}

// Reports the overflow just once per object but answers true on each call while the list is full.
// The length is pulled back to kOutputMax, which matters after a merge.
bool GenerationRun::twlink_full() {
    if (st_.outLength < kOutputMax) return false;
    if (!outputOverflow_) Verbose("\aTwlink over\n");
    outputOverflow_ = true;
    st_.outLength = kOutputMax;
    return true;
}

bool GenerationRun::snodeftr_full() {
    if (tree_.words.size() < std::size_t(kGenWordsMax)) return false;
    if (!wordsOverflow_) Verbose("\aSnodeftr over\n");
    wordsOverflow_ = true;
    return true;
}

// All handlers add output through here, so each word gets the per-word block before the handler
// applies the step's own properties. On a full list it sets stopped_ and returns false, and
// callers must then leave the word alone.
bool GenerationRun::twlink_append(int word) {
    if (twlink_full()) {
        stopped_ = true;
        return false;
    }
    out_[std::size_t(st_.outLength++)] = word;
    ApplyPerWordBlock(word);
    return true;
}

void GenerationRun::ApplyPerWordBlock(int word) {
    if (grammar_.perWordBlock < 0) return;
    bool success = false;
    // Runs the steps up to the next header without touching st_.step or st_.flags, so it can be
    // used in the middle of a handler. A then-step is skipped unless the step before it succeeded,
    // and a skipped one leaves success false, so one failure skips the rest of the chain.
    for (std::size_t i = std::size_t(grammar_.perWordBlock); i < grammar_.steps.size(); ++i) {
        const GenerationStep& s = grammar_.steps[i];
        if (s.Header()) break;
        if ((s.flags & kThenStep) && !success) continue;
        success = s.condition == kNoText || cond_eval(grammar_.Text(s.condition));
        if (success && s.properties != kNoText) apply_prop_list(word, grammar_.Text(s.properties));
    }
}

// Returns the index of the new word, or -1 with stopped_ set when the table is full. The index
// holds until backtrack cuts the table below it.
int GenerationRun::NewWord(std::string tw, const std::string& pos) {
    if (snodeftr_full()) {
        stopped_ = true;
        return -1;
    }
    GenWord w;
    // sw is the text before the first tab, or all of it when there is none: "ab\tcd" gives "ab".
    // It is taken before tw is moved from.
    w.sw = tw.substr(0, tw.find('\t'));
    w.tw = std::move(tw);
    w.pos = pos;
    tree_.words.push_back(std::move(w));
    // Keeps the table size equal to baseWords_ plus newWords, which backtrack needs to drop
    // exactly the words made since a saved state.
    ++st_.newWords;
    return int(tree_.words.size()) - 1;
}

// Fills in hdndno only on words that already carry that property. Inserting handlers therefore
// call it after their property list, which may be what brings it in.
void GenerationRun::set_hdndno(int word) {
    if (st_.node < 0 || word < 0) return;
    std::string value;
    GenWord& w = tree_.words[std::size_t(word)];
    if (prop_get(area_, w.props, "hdndno", value) == 0) return;
    prop_update_guarded(&w.props, "hdndno", std::to_string(tree_.nodes[std::size_t(st_.node)].word),
                        kPropReplace);
}

int GenerationRun::gen_emit_node(const GenerationStep&) {
    return twlink_append(tree_.nodes[std::size_t(st_.node)].word) ? 1 : 0;
}

int GenerationRun::gen_insert_word(const GenerationStep& step) {
    const std::string literal(grammar_.Text(step.literal == kNoLiteral ? kNoText : step.literal));
    // With a path, an existing word is emitted and its tw replaced by the literal, and no word is
    // made. A path that leads to no word skips the step and lets the run go on.
    if (step.operand != kNoText) {
        const PathResult r = gpath_get(grammar_.Text(step.operand));
        if (r.kind != PathResult::kNode) return 1;
        const int word = WordOf(r.ref);
        if (word < 0) return 1;
        if (!twlink_append(word)) return 0;
        tree_.words[std::size_t(word)].tw = literal;
        return 1;
    }
    const int word = NewWord(literal, "?");
    if (word < 0) return 0;
    if (!twlink_append(word)) return 0;
    if (step.properties != kNoText) apply_prop_list(word, grammar_.Text(step.properties));
    set_hdndno(word);
    return 1;
}

int GenerationRun::gen_insert_value(const GenerationStep& step, bool subst) {
    const std::string literal(grammar_.Text(step.literal == kNoLiteral ? kNoText : step.literal));
    const PathResult r = gpath_get(grammar_.Text(step.operand));
    std::string value;
    std::uint32_t flagWord = 0;
    // Without a usable feature value, the plain form inserts nothing while the substituting form
    // falls back to the literal.
    if (r.kind == PathResult::kFeature && r.value == 1) {
        value = r.text;
        flagWord = r.flagWord;
        if (subst && flagWord != 0) {
            const std::string head = literal.substr(0, literal.find(' '));
            // Replaces "!!" where it starts a space-separated part, using the literal up to its
            // first space. With the literal "will go" and the value "!! be a!!", the result is
            // "will be a!!", since the second mark follows a letter. The search resumes after the
            // inserted text, so marks inside that text are not replaced again.
            for (std::size_t at = value.find("!!"); at != std::string::npos;
                 at = value.find("!!", at)) {
                if (at == 0 || value[at - 1] == ' ') {
                    value.replace(at, 2, head);
                    at += head.size();
                } else {
                    at += 2;
                }
            }
        }
    } else if (subst) {
        value = literal;
    } else {
        return 1;
    }
    const int word = NewWord(value, "gv");
    if (word < 0) return 0;
    // Set before the append so that the per-word block already finds it on the word.
    tree_.words[std::size_t(word)].flagWord = flagWord;
    if (!twlink_append(word)) return 0;
    if (step.properties != kNoText) apply_prop_list(word, grammar_.Text(step.properties));
    set_hdndno(word);
    return 1;
}

int GenerationRun::gen_match_pos(const GenerationStep& step) {
    const int word = tree_.nodes[std::size_t(st_.node)].word;
    const std::string& pos = tree_.words[std::size_t(word)].pos;
    const std::string_view patterns = grammar_.Text(step.operand);
    bool match = false;
    // Tries the patterns between '@' signs in turn. For "NN@VB" and the pos "VB", the pieces are 0
    // to 2, which fails, and 3 to 5, which matches. An empty operand still tests one empty
    // pattern.
    for (std::size_t from = 0; from <= patterns.size() && !match;) {
        std::size_t at = patterns.find('@', from);
        if (at == std::string_view::npos) at = patterns.size();
        match = WildcardMatches(pos, patterns.substr(from, at - from));
        from = at + 1;
    }
    if (match) {
        if (step.flags & kElseStep) st_.flags |= 0x10;
        // Without a link the node's word itself is the output. With one, the linked block decides
        // what is emitted for this same node.
        if (step.link < 0) {
            if (!twlink_append(word)) return 0;
            if (step.properties != kNoText) apply_prop_list(word, grammar_.Text(step.properties));
            return 1;
        }
        if (step.properties != kNoText) apply_prop_list(word, grammar_.Text(step.properties));
        EnterBlock(step.link);
        return 1;
    }
    // On true, backtrack has already placed st_ at the point to continue from, so returning 1 lets
    // RunLoop carry on there.
    if (backtrack()) return 1;
    if (alternative_) {
        // The alternative does not apply: its node is done with, and the
        // search goes on from the parent.
        MarkInParent(st_.node, true);
        const std::uint8_t parent = tree_.nodes[std::size_t(st_.node)].parent;
        if (parent < tree_.nodes.size()) st_.node = parent;
        return 0;
    }
    Always("Wrong with backtrack ( pdepth )\n");
    return 0;
}

int GenerationRun::gen_emit_path(const GenerationStep& step) {
    const PathResult r = gpath_get(grammar_.Text(step.operand));
    if (r.kind != PathResult::kNode) return 1;
    const int word = WordOf(r.ref);
    if (word < 0) return 1;
    if (step.flags & kElseStep) st_.flags |= 0x10;
    if (!twlink_append(word)) return 0;
    if (step.properties != kNoText) apply_prop_list(word, grammar_.Text(step.properties));
    // A word reached by a path counts as spent, so a later gen_descend on the parent does not pick
    // that node again.
    if (r.ref.node >= 0) MarkInParent(r.ref.node, true);
    return 1;
}

int GenerationRun::gen_descend(const GenerationStep& step) {
    const std::string_view operand = grammar_.Text(step.operand);
    if (operand == "x" || operand == "y" || operand == "w") {
        reorder_children(operand == "x" ? 0 : operand == "y" ? 1 : 2);
        return 1;
    }
    if (st_.unused[std::size_t(st_.node)] > 0) {
        const int slot = find_child_by_arc(operand);
        if (slot >= 0) {
            // These flags are set before push_state so that they are part of the saved state. The
            // block starts with cleared flags, and the steps after this one see these values again
            // once it returns.
            if (step.flags & kSetsThen) st_.flags |= 0x01;
            if (step.flags & kElseStep) st_.flags |= 0x10;
            const int parent = st_.node;
            if (!push_state()) {
                stopped_ = true;
                return 1;
            }
            const int child = tree_.nodes[std::size_t(parent)].child[std::size_t(slot)];
            MarkSlot(parent, slot, true);
            st_.node = child;
            // st_.node is already the child, so entry conditions are evaluated with the child as
            // current node.
            const int entry = first_entry_step(step.link);
            if (entry < 0) {
                pop_state(true);
                // pop_state does not bring back the used bits, so a child that no alternative
                // accepted has to be freed by hand.
                MarkSlot(parent, slot, false);
            } else {
                st_.step = entry;
                st_.flags = 0;
                if (grammar_.steps[std::size_t(entry)].link >= 0) push_backtrack();
            }
        }
    }
    if (operand == "z" && step.properties != kNoText)
        apply_prop_list(tree_.nodes[std::size_t(st_.node)].word, grammar_.Text(step.properties));
    return 1;
}

int GenerationRun::gen_call(const GenerationStep& step) {
    if (step.flags & kElseStep) st_.flags |= 0x10;
    EnterBlock(step.link);
    return 1;
}

// Drops a child without output: the slot and everything below it are marked used, so no later step
// finds them unused. A missing child is not an error.
int GenerationRun::gen_consume_child(const GenerationStep& step) {
    const int slot = find_child_by_arc(grammar_.Text(step.operand));
    if (slot < 0) return 1;
    if (step.flags & kElseStep) st_.flags |= 0x10;
    const int parent = st_.node;
    MarkSlot(parent, slot, true);
    mark_subtree_used(tree_.nodes[std::size_t(parent)].child[std::size_t(slot)], true);
    return 1;
}

// Enters a block on the current node. False means either a full stack, with stopped_ set, or no
// fitting alternative, with the caller's state put back. The handlers can ignore it because
// RunLoop handles both cases.
bool GenerationRun::EnterBlock(std::int32_t link) {
    if (!push_state()) {
        stopped_ = true;
        return false;
    }
    const int entry = first_entry_step(link);
    if (entry < 0) {
        pop_state(true);
        return false;
    }
    st_.step = entry;
    // A block starts with its own then- and else-flags; the caller's come back with the pop.
    st_.flags = 0;
    if (grammar_.steps[std::size_t(entry)].link >= 0) push_backtrack();
    return true;
}

// Follows the alternatives of a block and returns the index of the first header whose condition
// holds, or -1 when none does.
int GenerationRun::first_entry_step(std::int32_t link) {
    // Links only lead forward or back to block starts (checked on load);
    // the count bounds a chain that loops.
    for (std::size_t n = 0; link >= 0 && n < grammar_.steps.size(); ++n) {
        const GenerationStep& s = grammar_.steps[std::size_t(link)];
        if (s.condition == kNoText || cond_eval(grammar_.Text(s.condition))) return link;
        link = s.link;
    }
    return -1;
}

bool GenerationRun::push_state() {
    if (int(push_.size()) >= kPushMax) {
        if (!pushOverflow_) Verbose("\aPushStack over!\n");
        pushOverflow_ = true;
        return false;
    }
    push_.push_back(st_);
    // Updated after the copy, so the saved state carries the level before the call. backtrack
    // compares these levels to tell a block from a nested run of the same block.
    st_.pushTop = int(push_.size());
    return true;
}

// Returns to the calling step but keeps the output, the new words and the used bits, since the
// finished block's work stands. With restoreNode false the current node is kept as well.
void GenerationRun::pop_state(bool restoreNode) {
    if (push_.empty()) return;
    const State saved = std::move(push_.back());
    push_.pop_back();
    const int appendedSince = st_.outLength - saved.outLength;
    st_.step = saved.step;
    st_.flags = saved.flags;
    st_.anchors = saved.anchors;
    st_.backTop = saved.backTop;
    st_.numbered = saved.numbered;
    st_.lettered = saved.lettered;
    st_.pushTop = int(push_.size());
    // Drops the retry points made inside the block, so a finished block is not re-entered by a
    // later backtrack.
    back_.resize(std::size_t(std::min<int>(st_.backTop, int(back_.size()))));
    if (restoreNode) st_.node = saved.node;
    const GenerationStep& step = grammar_.steps[std::size_t(st_.step)];
    // The calling step's properties go to the last word the block added. If the block appended
    // nothing, the last output word is not its own and is left alone.
    if (step.properties != kNoText && appendedSince > 0)
        apply_prop_list(out_[std::size_t(st_.outLength - 1)], grammar_.Text(step.properties));
}

bool GenerationRun::push_backtrack() {
    if (int(back_.size()) >= kBacktrackMax) {
        Always("\aBack Track Stack Over Flow\n");
        error_ = true;
        // The run goes on after this, but the alternative just entered has no retry point and
        // error_ stays set.
        return false;
    }
    back_.push_back(st_);
    st_.backTop = int(back_.size());
    return true;
}

// Looks for another alternative of the current block. If there is none, an odd-kind block passes
// the failure to its caller, and an even-kind one frees its node in the parent and resumes after
// the calling step. False means that no caller is left.
bool GenerationRun::backtrack() {
    for (;;) {
        const int first = BlockStart(st_.step);
        const GenerationStep& head = grammar_.steps[std::size_t(first)];
        // The top backtrack entry belongs to this block when it was made on
        // entering it at this push level.
        const bool topHere = !back_.empty() && back_.back().pushTop == st_.pushTop &&
                             BlockStart(back_.back().step) == BlockStart(first);
        if (topHere) {
            const int next = first_entry_step(grammar_.steps[std::size_t(back_.back().step)].link);
            if (next >= 0) {
                const std::size_t words = baseWords_ + std::size_t(back_.back().newWords);
                // Restores the whole state, so the output, used bits and node of the failed
                // alternative are undone together. The word count is read before this because the
                // table itself is not part of st_. With 5 base words and newWords saved as 2, a
                // table grown to 9 is cut back to 7.
                st_ = back_.back();
                // The entry now stands for the alternative being tried, so a further failure moves
                // on to the one after it. When that alternative has no link, nothing is left to
                // retry and the entry is removed.
                back_.back().step = next;
                st_.step = next;
                st_.backTop = int(back_.size());
                if (tree_.words.size() > words) tree_.words.resize(words);
                if (grammar_.steps[std::size_t(next)].link < 0) back_.pop_back(), --st_.backTop;
                return true;
            }
            back_.pop_back();
            st_.backTop = int(back_.size());
        }
        if ((head.Kind() & 1) && !push_.empty()) {
            pop_state(false);
            continue;
        }
        MarkInParent(st_.node, false);
        if (push_.empty()) return false;
        pop_state(true);
        return true;
    }
}

// Returns the first unused slot whose arc matches, or -1. Slot order decides between several
// matches, so an earlier reorder_children changes which child is taken.
int GenerationRun::find_child_by_arc(std::string_view operand) {
    std::string name, cond;
    split_name_cond(operand, name, cond);
    const GenNode& node = tree_.nodes[std::size_t(st_.node)];
    for (int k = 0; k < kGenChildSlots; ++k) {
        const std::uint8_t child = node.child[std::size_t(k)];
        if (child == kNoSlot || Has(st_.used[std::size_t(st_.node)], k)) continue;
        if (ArcMatches(node.arc[std::size_t(k)], name, cond, child, false)) return k;
    }
    return -1;
}

void GenerationRun::MarkSlot(int parent, int slot, bool used) {
    std::uint32_t& bits = st_.used[std::size_t(parent)];
    // Setting a flag to the value it already has changes nothing. Without this test a second
    // marking would lower unused again and break its link to the bits.
    if (Has(bits, slot) == used) return;
    bits ^= 1U << slot;
    st_.unused[std::size_t(parent)] =
        std::uint8_t(st_.unused[std::size_t(parent)] + (used ? -1 : 1));
}

bool GenerationRun::UsedInParent(int node) const {
    if (node < 0 || std::size_t(node) >= tree_.nodes.size()) return false;
    const int parent = tree_.nodes[std::size_t(node)].parent;
    if (parent == kNoSlot) return false;
    const GenNode& p = tree_.nodes[std::size_t(parent)];
    // The slot is searched for each time because reorder_children can move a child to another
    // slot.
    for (int k = 0; k < kGenChildSlots; ++k)
        if (p.child[std::size_t(k)] == node) return Has(st_.used[std::size_t(parent)], k);
    return false;
}

void GenerationRun::MarkInParent(int node, bool used) {
    if (node < 0) return;
    const int parent = tree_.nodes[std::size_t(node)].parent;
    if (parent == kNoSlot) return;
    const GenNode& p = tree_.nodes[std::size_t(parent)];
    for (int k = 0; k < kGenChildSlots; ++k)
        if (p.child[std::size_t(k)] == node) MarkSlot(parent, k, used);
}

// Marks the slots below the node but not the node's own slot in its parent, which the caller does.
void GenerationRun::mark_subtree_used(int node, bool used) {
    // Parents were set by one walk from the root, so the tree has no cycle.
    const GenNode& n = tree_.nodes[std::size_t(node)];
    for (int k = 0; k < kGenChildSlots; ++k) {
        const std::uint8_t child = n.child[std::size_t(k)];
        if (child == kNoSlot) continue;
        MarkSlot(node, k, used);
        mark_subtree_used(child, used);
    }
}

void GenerationRun::reorder_children(int mode) {
    GenNode& n = tree_.nodes[std::size_t(st_.node)];
    struct Slot {
        std::uint8_t arc, child;
        bool used;
    };
    std::vector<Slot> slots;
    for (int k = 0; k < kGenChildSlots; ++k)
        if (n.child[std::size_t(k)] != kNoSlot)
            slots.push_back({n.arc[std::size_t(k)], n.child[std::size_t(k)],
                             Has(st_.used[std::size_t(st_.node)], k)});
    // Children are ordered by the swnum of their word, found directly by child number.
    auto position = [&](const Slot& s) { return tree_.words[std::size_t(s.child)].swnum; };
    if (mode == 0) {
        std::stable_sort(slots.begin(), slots.end(),
                         [&](const Slot& a, const Slot& b) { return position(a) < position(b); });
    } else if (mode == 1) {
        std::stable_sort(slots.begin(), slots.end(),
                         [&](const Slot& a, const Slot& b) { return position(a) > position(b); });
    } else {
        // Table order is restored only if each built child is still present and the counts agree.
        // Otherwise the method returns before it has changed anything.
        std::vector<Slot> built;
        for (std::uint8_t c : n.builtChild) {
            if (c == kNoSlot) continue;
            const auto it = std::find_if(slots.begin(), slots.end(),
                                         [&](const Slot& s) { return s.child == c; });
            if (it == slots.end()) return;
            built.push_back(*it);
        }
        if (built.size() != slots.size()) return;
        slots = built;
    }
    // The used bits move with their children. With swnum 7, 3, 5 and slot 0 used, ascending order
    // gives 3, 5, 7 and the set bit goes from slot 0 to slot 2. The unused count stays right
    // because the number of set bits is the same. Slots past the list are not written, which
    // relies on filled slots being packed from 0.
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        n.arc[k] = slots[k].arc;
        n.child[k] = slots[k].child;
        if (slots[k].used) bits |= 1U << k;
    }
    st_.used[std::size_t(st_.node)] = bits;
}

}  // namespace je
