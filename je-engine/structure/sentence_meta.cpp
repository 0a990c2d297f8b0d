/*
 * Joins the trees of separately analysed segments into one tree for the sentence. A tree in the
 * bank's network output is reduced to single parents, has its labels merged and is then copied
 * below the earlier trees, in a table that fills from high indices down. Its root is written back
 * to a structure item, so that an enclosing segment can use it as one word. Finally the assembly
 * pass links the roots, marked by kind 1, and the stray pass hangs up what is left. The stray pass
 * must come last, because it clears the marks that the assembly looks for.
 */
#include "je-engine/structure/sentence_meta.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace je {

namespace {

// Labels are at most 64 apart from their temporary marks while merging.
constexpr std::uint8_t kLabelMark = 64;
// Walk tests the limit before it counts, so 141 links are entered before a branch is cut short.
constexpr int kWalkLimit = 140;

// These texts are compared byte for byte with item texts. The escapes keep the bytes the same
// whatever encoding this source is saved in.
const std::string kOpeningQuote = "\xA1\xD6";         // 「
const std::string kNumberSign = "\xA1\xF4";           // ＃
const std::string kSentenceEnd = "\xB6\xE7\xC5\xC0";  // 句点
const std::string kClauseEnd = "\xC6\xC9\xC5\xC0";    // 読点
// ）〕］｝〉》」』】
const char* const kClosingBrackets[] = {"\xA1\xCB", "\xA1\xCD", "\xA1\xCF", "\xA1\xD1", "\xA1\xD3",
                                        "\xA1\xD5", "\xA1\xD7", "\xA1\xD9", "\xA1\xDB"};

// The link lists end at their first kNoLink, so filling them with it makes them empty.
void ClearLink(Xnode& link, int index) {
    link = Xnode{};
    link.arcs.fill(kNoLink);
    link.nodep.fill(kNoLink);
    link.up.fill(kNoLink);
    link.parents.fill(kNoLink);
    link.node = std::uint8_t(index);
}

// Moves a link's own number, its children and its first parent by the same distance; arcs and up
// hold label ids and stay. With base 47, child 2 becomes 49, and an export with -47 turns it back
// into 2.
void Renumber(Xnode& link, int by) {
    link.node = std::uint8_t(link.node + by);
    for (int i = 0; i < kLinkSlots && link.nodep[std::size_t(i)] != kNoLink; ++i)
        link.nodep[std::size_t(i)] = std::uint8_t(link.nodep[std::size_t(i)] + by);
    if (link.parents[0] != kNoLink) link.parents[0] = std::uint8_t(link.parents[0] + by);
}

bool Punctuation(const WordItem& item) {
    return item.Category() == "cmm" || item.Category() == "pnc";
}

bool ClosingBracket(const WordItem& item) {
    // A word merged from several has a span above 1 and does not count as a bracket, whatever its
    // text.
    if (item.Category() != "ZKK" || item.node.span != 1) return false;
    return std::any_of(std::begin(kClosingBrackets), std::end(kClosingBrackets),
                       [&](const char* t) { return item.Text() == t; });
}

}  // namespace

// Entries behind the first kNoLink are not counted, so a list is emptied by writing kNoLink to its
// first slot.
int Xnode::ChildCount() const {
    int n = 0;
    while (n < kLinkSlots && arcs[std::size_t(n)] != kNoLink) ++n;
    return n;
}

SentenceMeta::SentenceMeta(PropArea& area, SegmentTable& segments)
    : area_(area), segments_(segments) {
    // A bank is a set of pointers to this object's own members, so the methods below serve both
    // banks without a case distinction.
    main_ = {&main_output_, meta_links_.data(), meta_records_.data(), &main_labels_,
             &main_label_count_};
    // The alternate bank's meta table is its network output itself.
    alternate_ = {&alternate_output_, alternate_output_.links.data(),
                  alternate_output_.records.data(), &alternate_labels_, &alternate_label_count_};
    Reset();
}

void SentenceMeta::UseBank(MetaBankId bank) {
    current_ = bank;
    bank_ = bank == MetaBankId::kMain ? &main_ : &alternate_;
}

// An empty table has lowest at kMetaLinks. Links and records keep their old contents, which do not
// matter because the table's searches stop at lowest. The segment levels and types are shared by
// both banks, so a reset clears them for both.
void SentenceMeta::Reset() {
    for (Bank* bank : {&main_, &alternate_}) {
        bank->lowest = bank->saved_bound = bank->driver_bound = kMetaLinks;
        *bank->label_count = 0;
        bank->labels->fill(std::string());
    }
    segment_level_.fill(0);
    segment_type_.fill(0);
    UseBank(MetaBankId::kMain);
}

// A plain assignment would leave two records holding the same property cell. The handle is
// therefore set to -1, meaning none, and filled through the property area. Source and target can
// be one record when the alternate bank, whose table is its output, exports with lowest at 0.
void SentenceMeta::CopyRecord(WordItem& to, const WordItem& from) {
    if (&to == &from) return;
    const std::int16_t cell = from.node.props;
    to = from;
    to.node.props = -1;
    if (cell != -1) prop_handle_copy(area_, &to.node.props, &cell);
}

// Returns 1 and changes nothing when the tree does not fit. One slot has to remain: with lowest at
// 5, a tree of 4 links goes to 1 through 4, while a tree of 5 is refused.
int SentenceMeta::pmeta_append_tree() {
    NetworkOutput& out = *bank_->output;
    const int n = out.count;
    const int low = bank_->lowest;
    if (n > low - 1) return 1;
    // The newest tree now lies from lowest up to, but not including, saved_bound;
    // pmeta_store_segment looks for its root there.
    bank_->saved_bound = low;
    const int base = low - n;
    // Copying from the last link down matters in the alternate bank, where source and target are
    // one array: the links move up, and an ascending loop could overwrite links not yet read.
    for (int k = n - 1; k >= 0; --k) {
        bank_->links[std::size_t(base + k)] = out.links[std::size_t(k)];
        CopyRecord(bank_->records[std::size_t(base + k)], out.records[std::size_t(k)]);
    }
    for (int i = base; i < low; ++i) Renumber(bank_->links[std::size_t(i)], base);
    bank_->lowest = base;
    return 0;
}

// Puts the whole table into the network output, numbered from 0. The loop ascends because the
// links move down here, which keeps an in-place copy in the alternate bank from overwriting links
// still to be read.
int SentenceMeta::pmeta_export_tree() {
    NetworkOutput& out = *bank_->output;
    const int low = bank_->lowest;
    for (int i = low; i < kMetaLinks; ++i) {
        out.links[std::size_t(i - low)] = bank_->links[std::size_t(i)];
        CopyRecord(out.records[std::size_t(i - low)], bank_->records[std::size_t(i)]);
    }
    // The link after the last one gets kNoLink as its kind, as an end mark.
    out.links[std::size_t(kMetaLinks - low)].kind = kNoLink;
    out.count = kMetaLinks - low;
    for (int i = 0; i < out.count; ++i) Renumber(out.links[std::size_t(i)], -low);
    return 0;
}

// Replaces the output's label ids by ids of the bank's label table, adding texts that it lacks. It
// rewrites the output links, so it has to run before pmeta_append_tree copies them.
void SentenceMeta::pmeta_import_labels() {
    NetworkOutput& out = *bank_->output;
    MetaLabelTable& meta = *bank_->labels;
    int& count = *bank_->label_count;
    // New ids carry kLabelMark so that a later round does not take them for output ids. Let the
    // table hold "y" and the output "x", "y": 0 becomes 65 and 1 becomes 64, in the end 1 and 0.
    // Without the mark, 0 would become 1 and then both would become 0.
    auto relabel = [&](std::uint8_t from, std::uint8_t to) {
        for (int l = 0; l < out.count; ++l) {
            Xnode& link = out.links[std::size_t(l)];
            if (link.up[0] == from) link.up[0] = to;
            for (int s = 0; s < kLinkSlots && link.arcs[std::size_t(s)] != kNoLink; ++s)
                if (link.arcs[std::size_t(s)] == from) link.arcs[std::size_t(s)] = to;
        }
    };
    for (int b = 0; b < kMetaLabels && !out.labels[std::size_t(b)].empty(); ++b) {
        const std::string& text = out.labels[std::size_t(b)];
        const auto found = std::find(meta.begin(), meta.begin() + count, text);
        if (found != meta.begin() + count) {
            relabel(std::uint8_t(b), std::uint8_t(found - meta.begin() + kLabelMark));
            continue;
        }
        // Without room, the label would have to be the end mark: the sequence
        // is run again in forced mode instead.
        if (count >= kMetaLabels) throw SequenceRecoveryExit("meta label table full");
        meta[std::size_t(count)] = text;
        relabel(std::uint8_t(b), std::uint8_t(count + kLabelMark));
        ++count;
        // The empty text behind the last label is where pmeta_label_id stops and adds a new one.
        meta[std::size_t(count)].clear();
    }
    // Takes the marks off once no output id is left to translate. A link without a label above it
    // has kNoLink in up[0], which must not be reduced.
    for (int l = 0; l < out.count; ++l) {
        Xnode& link = out.links[std::size_t(l)];
        for (int s = 0; s < kLinkSlots && link.arcs[std::size_t(s)] != kNoLink; ++s)
            if (link.arcs[std::size_t(s)] >= kLabelMark) link.arcs[std::size_t(s)] -= kLabelMark;
        if (link.up[0] >= kLabelMark && link.up[0] != kNoLink) link.up[0] -= kLabelMark;
    }
}

int SentenceMeta::pmeta_export_labels() {
    std::copy_n(bank_->labels->begin(), kMetaLabels, bank_->output->labels.begin());
    return 0;
}

// Finds the label or adds it at the first empty slot, and returns -1 when the table is full.
// Labels are cut before the comparison, so two that agree in their first kMetaLabelMax characters
// share an id.
int SentenceMeta::pmeta_label_id(std::string_view text) {
    MetaLabelTable& meta = *bank_->labels;
    const std::string label(text.substr(0, kMetaLabelMax));
    for (int i = 0; i < kMetaLabels; ++i) {
        std::string& slot = meta[std::size_t(i)];
        if (slot == label) return i;
        if (slot.empty()) {
            slot = label;
            *bank_->label_count = i + 1;
            meta[std::size_t(i + 1)].clear();
            return i;
        }
    }
    return -1;
}

// Takes the slot below the lowest link, so existing indices stay valid. Returns -1 when index 0 is
// already in use.
int SentenceMeta::pmeta_new_node() {
    if (bank_->lowest < 1) return -1;
    const int index = --bank_->lowest;
    ClearLink(bank_->links[std::size_t(index)], index);
    bank_->records[std::size_t(index)] = FreshWordItem();
    return index;
}

// Makes child the last child of parent and clears its root mark. Returns 1 for a negative index or
// a link to itself, which lets callers pass -1 for a part they did not find. A former parent's
// list is not touched; a caller that moves a child has to empty that list itself.
int SentenceMeta::pmeta_link(int child, int parent, std::string_view label) {
    if (child < 0 || parent < 0 || child == parent) return 1;
    const int n = Link(parent).ChildCount();
    // Slots 0 to 14 take direct children. The next child causes a blank link to be made in slot
    // 15, and that child and later ones go under the blank link. With 16 entries present, the last
    // one is that link.
    if (n >= kLinkChildren - 1) {
        parent = Link(parent).nodep[std::size_t(n - 1)];
        if (parent == child) return 1;
    } else if (n == kLinkChildren - 2) {
        const int parag = pmeta_label_id("parag");
        if (parag < 0) throw SequenceRecoveryExit("meta label table full");
        const int node = pmeta_new_node();
        if (node < 0) return 0;
        WordItem& record = Record(node);
        record.node.sw = " ";
        record.node.pos = "pnc";
        // The blank link shares its parent's position. A search from the top of the table still
        // meets the parent first, because the new link has the lower index.
        record.node.position = Record(parent).node.position;
        Xnode& p = Link(parent);
        p.nodep[15] = std::uint8_t(node);
        p.arcs[15] = std::uint8_t(parag);
        p.nodep[16] = p.arcs[16] = kNoLink;
        Xnode& x = Link(node);
        x.parents[0] = std::uint8_t(parent);
        x.up[0] = std::uint8_t(parag);
        x.parents[1] = x.up[1] = kNoLink;
        parent = node;
    }
    Xnode& c = Link(child);
    Xnode& p = Link(parent);
    c.kind = 0;
    c.parents[0] = std::uint8_t(parent);
    c.parents[1] = kNoLink;
    int k = 0;
    while (k < kLinkChildren && p.nodep[std::size_t(k)] != kNoLink) ++k;
    // This can be reached through the blank link, whose own overflow is not split again.
    if (k >= kLinkChildren) throw SequenceRecoveryExit("a link with 17 children");
    const int id = pmeta_label_id(label);
    if (id < 0) throw SequenceRecoveryExit("meta label table full");
    p.nodep[std::size_t(k)] = std::uint8_t(child);
    p.arcs[std::size_t(k)] = std::uint8_t(id);
    c.up[0] = std::uint8_t(id);
    // An insertion from a deeper level keeps the level of the link it hangs on: under a parent of
    // level 0, a child of level 2 gets "0".
    if (label == "ins" && Record(parent).node.level < Record(child).node.level) {
        const std::string level = std::to_string(Record(parent).node.level);
        prop_update(area_, &Record(child).node.props, "kpmlvl", level.c_str(), kPropReplace);
    }
    p.nodep[std::size_t(k + 1)] = p.arcs[std::size_t(k + 1)] = kNoLink;
    c.up[1] = kNoLink;
    return 0;
}

// Searches downwards from the given index, so the tree appended first wins. Links with neither a
// parent nor a root mark are passed over; pmeta_make_tree leaves unreached words in that state.
int SentenceMeta::pmeta_find_at(int from, int position) const {
    for (int i = std::min(from, kMetaLinks - 1); i >= bank_->lowest; --i) {
        const Xnode& link = bank_->links[std::size_t(i)];
        if (link.parents[0] == kNoLink && link.kind == 0) continue;
        if (bank_->records[std::size_t(i)].node.position == position) return i;
    }
    return -1;
}

// Also finds a merged word by a position inside it: position 3 with span 2 covers 3 and 4, but not
// 5.
int SentenceMeta::pmeta_find_covering(int from, int position) const {
    for (int i = std::min(from, kMetaLinks - 1); i >= bank_->lowest; --i) {
        const Xnode& link = bank_->links[std::size_t(i)];
        if (link.parents[0] == kNoLink && link.kind == 0) continue;
        const WordItem& r = bank_->records[std::size_t(i)];
        if (r.node.position <= position && position < r.node.position + r.node.span) return i;
    }
    return -1;
}

// Climbs until a link is in its parent's child list or has no parent. A link can name a parent
// that does not list it, and children hung there would be out of reach from the root. If 7 names
// 4, 4 does not list 7, and 2 lists 4, the result for 7 is 4.
int SentenceMeta::pmeta_listed_ancestor(int link) const {
    // Parent references form no cycle in a sound table; the bound keeps a
    // damaged one from hanging the pass.
    for (int steps = 0; link >= 0 && steps <= kMetaLinks; ++steps) {
        const Xnode& x = bank_->links[std::size_t(link)];
        const int parent = x.parents[0];
        if (parent == kNoLink || parent >= kMetaLinks) return link;
        const Xnode& p = bank_->links[std::size_t(parent)];
        for (int s = 0; s < kLinkSlots && p.nodep[std::size_t(s)] != kNoLink; ++s)
            if (p.nodep[std::size_t(s)] == link) return link;
        link = parent;
    }
    return link;
}

// Goes depth first and gives a child to the link that reaches it first. If A lists B and C, and B
// lists C too, C stays under B and A's arc to it is dropped. This also breaks cycles.
void SentenceMeta::Walk(int w, std::array<bool, kMetaLinks>& visited, int& visits) {
    if (visits > kWalkLimit) {
        std::printf("PMETA Warning: too complex tree.\n");
        return;
    }
    ++visits;
    visited[std::size_t(w)] = true;
    Xnode& link = bank_->output->links[std::size_t(w)];
    for (int i = 0; i < kLinkSlots && link.nodep[std::size_t(i)] != kNoLink;) {
        const int child = link.nodep[std::size_t(i)];
        if (child >= kMetaLinks) {
            ++i;
        } else if (!visited[std::size_t(child)]) {
            // The parent is set before the descent, so parent references follow the walk and not
            // what the network left there.
            bank_->output->links[std::size_t(child)].parents[0] = std::uint8_t(w);
            Walk(child, visited, visits);
            ++i;
        } else {  // a second arc into the child
            // Closing the gap brings the next child into slot i, so i does not advance in this
            // branch.
            for (int s = i; s < kLinkSlots - 1; ++s) {
                link.arcs[std::size_t(s)] = link.arcs[std::size_t(s + 1)];
                link.nodep[std::size_t(s)] = link.nodep[std::size_t(s + 1)];
            }
            link.arcs[kLinkSlots - 1] = link.nodep[kLinkSlots - 1] = kNoLink;
        }
    }
}

// Walks from the first link with a kind other than 0. Links the walk did not reach lose kind,
// parent and children, which makes the position searches ignore them.
void SentenceMeta::pmeta_make_tree() {
    NetworkOutput& out = *bank_->output;
    std::array<bool, kMetaLinks> visited{};
    int visits = 0;
    const int count = std::min(out.count, kMetaLinks);
    for (int i = 0; i < count; ++i)
        if (out.links[std::size_t(i)].kind != 0) {
            Walk(i, visited, visits);
            break;
        }
    for (int i = 0; i < count; ++i) {
        if (visited[std::size_t(i)]) continue;
        Xnode& link = out.links[std::size_t(i)];
        link.kind = 0;
        link.parents[0] = kNoLink;
        link.nodep[0] = kNoLink;
    }
}

int SentenceMeta::RootPosition(int link) {
    const Xnode& x = Link(link);
    int position = Record(link).node.position;
    // A root at position 0 takes the position of its first child, if it has one: with that child
    // at 4, the result is 4.
    if (position == 0 && x.nodep[0] != kNoLink) position = Record(x.nodep[0]).node.position;
    return position;
}

// Records the nearest items on both sides of the gathered segment that are still open and not
// punctuation, or -1 at either end. Rows of gathered words are done, so the search steps over
// them. The indices go into the row of the root's item, where the assembly reads them.
void SentenceMeta::SetNeighbours(int item) {
    const int first = segments_.FirstItem();
    const bool insert = segments_.CurrentType() == 0;
    auto skipped = [&](int i) {
        const WordItem& w = segments_.Item(i);
        return segments_.Row(i).done || Punctuation(w) ||
               (insert && w.Text() == kNumberSign && w.mark == '#');
    };
    int before = first;
    while (before >= 0 && skipped(before)) --before;
    int after = first;
    while (after < segments_.Count() && skipped(after)) ++after;
    SegmentRow& row = segments_.Row(item);
    row.before = std::int16_t(before);
    row.after = std::int16_t(after < segments_.Count() ? after : -1);
}

// Hands the newest tree's result to the enclosing segment; the tree must have been appended first.
// Clearing done on the root's item lets the next level gather that item as one word standing for
// the whole segment. Type and level are kept under the root's index for the assembly, even when no
// item has the root's position.
void SentenceMeta::pmeta_store_segment(int level, std::string_view result) {
    int root = -1;
    for (int i = bank_->saved_bound - 1; i >= bank_->lowest; --i)
        if (Link(i).kind == 1) {
            root = i;
            break;
        }
    if (root < 0) return;  // no tree was appended for the segment
    const int position = RootPosition(root);
    const int type = segments_.CurrentType();
    segment_level_[std::size_t(root)] = std::int16_t(level);
    segment_type_[std::size_t(root)] = std::int16_t(type);
    const int j = segments_.item_at_position(position);
    if (j >= segments_.Count()) return;
    WordItem& item = segments_.Item(j);
    WordItem& r = Record(root);
    // The item takes over the root's record but keeps its own flags, punctuation and mark, which
    // belong to its place in the sentence.
    auto copy_root = [&] {
        const std::uint16_t flags = item.flags;
        const std::string punctuation = item.punctuation;
        const char mark = item.mark;
        CopyRecord(item, r);
        item.flags = flags, item.punctuation = punctuation, item.mark = mark;
    };
    auto release = [&] { segments_.Row(j).done = 0; };
    switch (type) {
        case 0:
        case kSegmentFix:
            // The item stays done here, so the enclosing segment is analysed without it. The
            // neighbours noted now let an insertion be attached later.
            SetNeighbours(j);
            break;
        case 1:
            copy_root();
            if (!result.empty()) item.node.pos = std::string(result);
            release();
            break;
        case 2:
            copy_root();
            item.node.pos = "s";
            release();
            break;
        case 3:
            item.node.pos = "MUD";
            release();
            break;
        case 4:
            if (!result.empty()) item.node.pos = std::string(result);
            release();
            break;
        case 5:
            release();
            break;
        case kSegmentHyphen:
            item.node.pos = r.node.pos;
            // Set before the item takes over the root's properties, so that they include it.
            prop_update(area_, &r.node.props, "str", "hyp", kPropReplace);
            prop_handle_assign(area_, &item.node.props, &r.node.props);
            release();
            break;
        case kSegmentPrefix:
        case kSegmentSuffix:
            item.node.pos = r.node.pos;
            prop_handle_assign(area_, &item.node.props, &r.node.props);
            release();
            break;
        default:
            break;
    }
}

// Prefers the word before the insertion, then the word after it. An opening quote before it, or a
// sentence end, clause end or closing bracket after it, is not accepted at first. The result is -1
// when there is no word before.
int SentenceMeta::pmeta_attach_point(int item) {
    const SegmentRow& row = segments_.Row(item);
    const int b = row.before, a = row.after;
    if (b < 0) return -1;
    const WordItem& before = segments_.Item(b);
    int r = pmeta_find_at(kMetaLinks - 1, before.node.position);
    if (r >= 0 && before.Text() != kOpeningQuote) return r;
    if (a >= 0) {
        const WordItem& after = segments_.Item(a);
        r = pmeta_find_at(kMetaLinks - 1, after.node.position);
        if (r >= 0 && after.punctuation != kSentenceEnd && after.punctuation != kClauseEnd &&
            !ClosingBracket(after))
            return r;
    }
    // After "「" with nothing following, the link covering it is taken.
    const int covering = pmeta_find_covering(kMetaLinks - 1, before.node.position);
    return covering >= 0 ? covering : r;
}

// Replaces a segment's root by the word that stood for it in an enclosing tree: the root's
// children move there and the root is left empty. Returns 0 when no such word is found.
int SentenceMeta::pmeta_absorb(int root, int item) {
    // The search starts below the root because enclosing segments are analysed later and their
    // trees lie lower in the table.
    const int x = pmeta_find_at(root - 1, segments_.Item(item).node.position);
    if (x < 0) return 0;
    Xnode& r = Link(root);
    r.kind = 0;
    if (r.parents[0] == kNoLink) {
        // The loop reads a copy, since pmeta_link changes links while the children are being
        // moved.
        const Xnode children = r;
        for (int s = 0; s < kLinkSlots && children.nodep[std::size_t(s)] != kNoLink; ++s) {
            std::string label = LabelText(children.arcs[std::size_t(s)]);
            if (label == "sent") label = "segm";
            pmeta_link(children.nodep[std::size_t(s)], pmeta_listed_ancestor(x), label);
        }
        Link(root).nodep[0] = Link(root).arcs[0] = kNoLink;
    }
    return 1;
}

// Sorts the remaining roots by segment type, in the order in which they were appended, and links
// them under one main root.
void SentenceMeta::pmeta_assemble_sentence() {
    int extra = -1, main = -1, paragraph = -1, previous_paragraph = -1;
    int title = -1, title_position = 0, fix = -1, fix_position = 0;
    // The first root without a neighbour becomes extra and the last one main. With three of them,
    // the middle one stays unlinked and keeps kind 1 for pmeta_attach_strays.
    auto candidate = [&](int link) {
        if (extra < 0)
            extra = link;
        else
            main = link;
    };
    for (int i = kMetaLinks - 1; i >= bank_->lowest; --i) {
        if (Link(i).kind != 1) continue;
        const int position = RootPosition(i);
        const int item = segments_.item_at_position(position);
        const bool has_item = item < segments_.Count();
        // A row's before is -1 unless SetNeighbours found a word there, so a segment at the start
        // of the sentence counts as alone too.
        const bool alone = !has_item || segments_.Row(item).before < 0;
        switch (segment_type_[std::size_t(i)]) {
            case 0:
            case kSegmentAcceptedInsertion:
                if (alone) {
                    candidate(i);
                } else if (const int a = pmeta_attach_point(item); a >= 0) {
                    pmeta_link(i, pmeta_listed_ancestor(a),
                               segment_type_[std::size_t(i)] == 0 ? "ins" : "insc");
                }
                break;
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case kSegmentHyphen:
            case kSegmentPrefix:
            case kSegmentSuffix:
                if ((!has_item || !pmeta_absorb(i, item)) && alone) candidate(i);
                break;
            case 8:
                // Paragraphs form a chain: the second hangs on the first and the third on the
                // second. The first is linked to main at the end.
                if (paragraph < 0)
                    paragraph = i;
                else if (previous_paragraph > 0)
                    pmeta_link(i, previous_paragraph, "parag");
                previous_paragraph = i;
                break;
            case 9:
                title = i, title_position = position;
                break;
            case kSegmentFix:
                fix = i, fix_position = Record(i).node.position;
                break;
            default:
                break;
        }
    }
    // A single candidate was stored as extra and moves to main here. Without a candidate the first
    // paragraph takes that place, and its later link to main is refused as a link to itself.
    if (main < 0) {
        if (extra >= 0)
            main = extra, extra = -1;
        else
            main = paragraph;
    }
    if (fix < 0) {
        if (title >= 0 && main >= 0) pmeta_link(title, main, "title");
    } else if (title >= 0) {
        // Whichever of the two stands later in the sentence hangs on main, and the earlier one
        // hangs on it. With the fixed part at 0 and the title at 3, the title goes under main.
        if (fix_position < title_position) {
            pmeta_link(fix, title, "fix");
            pmeta_link(title, main, "title");
        } else {
            pmeta_link(fix, main, "title");
            pmeta_link(title, fix, "fix");
        }
    } else {
        pmeta_link(fix, main, "fix");
    }
    if (extra >= 0) {
        pmeta_link(extra, main, "ins0");
        prop_update(area_, &Record(extra).node.props, "ins", "0", kPropReplace);
    }
    if (paragraph >= 0) pmeta_link(paragraph, main, "parag");
    // The sentence and a bracket group can both have type 0, so the level decides: above 0, the
    // main tree came from inside brackets.
    if (main >= 0 && segment_type_[std::size_t(main)] == 0 && segment_level_[std::size_t(main)] > 0)
        prop_update(area_, &Record(main).node.props, "par", "y", kPropReplace);
}

// Hangs the remaining roots under the root with the lowest index, which belongs to the tree
// appended last. With roots at 10, 14 and 20, both 14 and 20 go under 10.
void SentenceMeta::pmeta_attach_strays() {
    int j = bank_->lowest;
    while (j < kMetaLinks && Link(j).kind != 1) ++j;
    if (j >= kMetaLinks) return;
    for (int i = j + 1; i < kMetaLinks; ++i) {
        const int item = segments_.item_at_position(Record(i).node.position);
        // A link whose position has no structure item ends the whole pass, so roots above it keep
        // their mark.
        if (item >= segments_.Count() || segments_.Item(item).Text().empty()) break;
        if (Link(i).kind != 1) continue;
        Link(i).kind = 0;
        pmeta_link(i, pmeta_listed_ancestor(j), "ins");
    }
}

}  // namespace je
