/*
 * Keeps property sets as trees of cells in one fixed area: a cell's word holds its flags, the
 * number of an interned atom and the next cell, and a parallel array holds a list's first child. A
 * handle is the index of a set's first cell, or -1 for the empty set. Text is parsed into cells,
 * and lookups follow a dotted path through them and render text again. Sets can be shared, so an
 * edit first copies a shared or held one. Cells taken are logged, which lets a failed operation
 * free them. The area must be reset or loaded before use.
 */
#include "je-engine/rules/property_area.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <string_view>

#include "je-engine/rules/property_text.h"
#include "platform/win32/byte_order.h"

namespace {

using prop_cell::kHead;
using prop_cell::kHeld;
using prop_cell::kInUse;
using prop_cell::kList;
using prop_cell::kMaxShare;
using prop_cell::kShareMask;
using prop_cell::kShareShift;
// The next cell takes bits 0 to 13 of the word and the name number bits 14 to 23, so a name number
// has to stay below 1024.
constexpr int kNameShift = 14;
constexpr std::uint32_t kNameMask = 0x3FFu << kNameShift;
constexpr std::uint32_t kNextMask = 0x3FFF;
// A new cell has all its next bits set, which marks the end of a chain, so a cell needs no further
// step to be a valid last one.
constexpr std::uint32_t kFreshCell = kInUse | kNextMask;
constexpr std::size_t kMaxValue = 500;
constexpr std::size_t kMaxPathParts = 8;
// Lists nest at most this deep in a text under 500 bytes; deeper cells are a
// broken chain.
constexpr int kMaxDepth = 256;
// All eight bytes are written to a snapshot, the zero padding included.
constexpr char kSnapshotVersion[8] = {'V', '2', '.', '4', 0, 0, 0, 0};

// Thrown inside an operation, turned into its code at the operation's edge.
struct PropFailure : std::exception {
    explicit PropFailure(int failure) : code(failure) {}
    const char* what() const noexcept override { return "property area operation failed"; }
    int code;
};

// Visits the stretches between spaces and parentheses. "a (b c)" gives a, b and c, which is also
// one visit for each cell that parse takes, since a list and its name share one cell.
template <typename Visit>
void ForEachAtom(std::string_view text, Visit visit) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = std::min(text.find_first_of(" ()", pos), text.size());
        if (end > pos) {
            visit(text.substr(pos, end - pos));
            pos = end;
        } else {
            ++pos;
        }
    }
}

using prop_cell::HeadWord;

// Gives the operations their access to the cells of one area. Methods that follow links check them
// and count their steps, so a broken or circular chain ends in a PropFailure with -1 instead of a
// read outside the arrays or an endless loop.
class Cells {
  public:
    explicit Cells(PropArea& area) : area_(area) {}

    std::uint32_t& word(int cell) { return area_.cells[cell]; }
    int next(int cell) { return static_cast<int>(word(cell) & kNextMask); }
    void SetNext(int cell, int next) {
        word(cell) = (word(cell) & ~kNextMask) | static_cast<std::uint32_t>(next);
    }
    int name(int cell) { return static_cast<int>((word(cell) & kNameMask) >> kNameShift); }
    bool IsList(int cell) { return (word(cell) & kList) != 0; }
    int Share(int cell) { return static_cast<int>((word(cell) & kShareMask) >> kShareShift); }
    bool Held(int cell) { return (word(cell) & kHeld) != 0; }
    void SetShare(int cell, int count) {
        word(cell) =
            (word(cell) & ~kShareMask) | (static_cast<std::uint32_t>(count) << kShareShift);
    }
    // Clears the share count and the held flag, so the set starts out with a single owner.
    void MakeHead(int cell) { word(cell) = (word(cell) & ~(kShareMask | kHeld)) | kHead; }

    // A cell reached through a link: below the cell count and in use.
    int Checked(int cell) {
        if (cell < 0 || cell >= area_.cellCount || (word(cell) & kInUse) == 0)
            throw PropFailure{-1};
        return cell;
    }
    // The set behind a handle; -1 for the empty set.
    int head(std::int16_t handle) {
        if (handle == -1) return -1;
        if (!HeadWord(area_, handle)) throw PropFailure{-1};
        return handle;
    }
    int firstChild(int cell) {
        const int child = area_.firstChild[cell];
        return child == kPropNoCell ? -1 : Checked(child);
    }
    int NextOf(int cell) {
        const int n = next(cell);
        return n == kPropNoCell ? -1 : Checked(n);
    }
    // The view points into the name text of the area and is not a copy. A number at or above the
    // name count means a damaged cell.
    std::string_view Atom(int cell) {
        const int number = name(cell);
        if (number >= area_.nameCount) throw PropFailure{-1};
        const PropNameRecord& record = area_.names[number];
        return {area_.nameText.data() + record.offset, static_cast<std::size_t>(record.length)};
    }

    // Number of the atom, or throws 5 when the name table is full. An empty
    // atom comes only from an empty part of a name path.
    int Intern(std::string_view text) {
        // The hash below reads the first character, so empty text has to be refused before it.
        if (text.empty()) throw PropFailure{-2};
        std::int32_t hash = static_cast<signed char>(text[0]);
        // The sum runs in unsigned arithmetic because it may wrap. "ab" gives 97 * 31 + 98 = 3105,
        // and the bucket is the remainder of that by kPropBuckets.
        for (std::size_t i = 1; i < text.size(); ++i)
            hash = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(hash) * 31u +
                static_cast<std::uint32_t>(static_cast<signed char>(text[i])));
        const int bucket = static_cast<int>(static_cast<std::uint32_t>(hash) % kPropBuckets);
        int steps = 0;
        for (int record = area_.buckets[bucket]; record != -1; record = area_.names[record].next) {
            // The step count stops a bucket chain that loops, which a loaded snapshot could
            // contain, since NamesConsistent checks only the range of each link.
            if (record < 0 || record >= area_.nameCount || ++steps > kPropNames)
                throw PropFailure{-1};
            const PropNameRecord& r = area_.names[record];
            if (static_cast<std::size_t>(r.length) == text.size() &&
                std::memcmp(area_.nameText.data() + r.offset, text.data(), text.size()) == 0)
                return r.number;
        }
        // One byte more than the text is needed for the closing NUL. Both limits are tested before
        // anything is changed, so a full table stays as it was.
        if (area_.nameTextLength + static_cast<int>(text.size()) + 1 >= kPropNameText ||
            area_.nameCount >= kPropNames)
            throw PropFailure{5};
        const int number = area_.nameCount++;
        PropNameRecord& record = area_.names[number];
        // The new record goes to the front of its bucket: it links to the former first record, and
        // the bucket then points to it. Names are not taken back by RollBack, so an atom interned
        // by a failed operation stays for later use.
        record = {area_.buckets[bucket], area_.nameTextLength,
                  static_cast<std::int16_t>(text.size()), static_cast<std::int16_t>(number)};
        std::memcpy(area_.nameText.data() + area_.nameTextLength, text.data(), text.size());
        area_.nameText[area_.nameTextLength + text.size()] = '\0';
        area_.nameTextLength = static_cast<std::int16_t>(area_.nameTextLength + text.size() + 1);
        area_.buckets[bucket] = static_cast<std::int16_t>(number);
        return number;
    }

    // Returns a cell that is in use, unnamed and without next cell or child. Cells never used
    // before are handed out first; released ones are searched for only when cellCount has reached
    // kPropCells. Throws 4 when the log of this operation is full or no cell is free.
    int Take() {
        if (area_.allocationCount >= kPropCellsPerOperation) throw PropFailure{4};
        int cell;
        if (area_.cellCount < kPropCells) {
            cell = area_.cellCount++;
        } else {
            // The search goes once round the array from where the last one ended, wrapping from
            // the last index to 0. Coming back to the start means that each cell is in use.
            const int start = area_.freeScan;
            cell = start;
            while ((word(cell) & kInUse) != 0) {
                cell = cell + 1 == kPropCells ? 0 : cell + 1;
                if (cell == start) throw PropFailure{4};
            }
            area_.freeScan = static_cast<std::int16_t>(cell);
        }
        // The log entry is what lets RollBack find the cell, so it is made before the caller can
        // fail.
        area_.allocationLog[area_.allocationCount++] = static_cast<std::int16_t>(cell);
        word(cell) = kFreshCell;
        area_.firstChild[cell] = kPropNoCell;
        return cell;
    }
    void SetName(int cell, int number) {
        word(cell) = (word(cell) & ~kNameMask) | (static_cast<std::uint32_t>(number) << kNameShift);
    }

    // Releases the cell and its descendants (not the cells after it).
    void release(int cell, int depth = 0) {
        if (depth > kMaxDepth) throw PropFailure{-1};
        Checked(cell);
        if (IsList(cell)) ReleaseChain(firstChild(cell), depth + 1);
        // Only the in-use flag is cleared; Take overwrites the rest when it hands the cell out
        // again. A link that still leads here is then refused by Checked, which also stops a
        // second release.
        word(cell) &= ~kInUse;
    }
    void ReleaseChain(int cell, int depth = 0) {
        for (int steps = 0; cell != -1; ++steps) {
            if (steps > kPropCells) throw PropFailure{-1};
            const int after = NextOf(cell);
            release(cell, depth);
            cell = after;
        }
    }
    // Frees each cell the operation took. It does not mend links, so a new chain must not be tied
    // into an older set until nothing more can fail in building it.
    void RollBack() {
        for (int i = 0; i < area_.allocationCount; ++i) word(area_.allocationLog[i]) &= ~kInUse;
        area_.allocationCount = 0;
    }

    int last(int cell) {
        for (int steps = 0;; ++steps) {
            if (steps > kPropCells) throw PropFailure{-1};
            const int after = NextOf(cell);
            if (after == -1) return cell;
            cell = after;
        }
    }

    // Copies a chain with its descendants; returns its first cell.
    int CopyChain(int cell, int depth = 0) {
        if (depth > kMaxDepth) throw PropFailure{-1};
        int first = -1;
        int previous = -1;
        for (int steps = 0; cell != -1; ++steps, cell = NextOf(cell)) {
            if (steps > kPropCells) throw PropFailure{-1};
            const int copy = Take();
            // Only the name and the list flag are copied. The links are set anew, because the copy
            // lives in other cells, and head, share and held flags belong to the original set.
            word(copy) |= word(cell) & (kNameMask | kList);
            if (IsList(cell)) {
                const int children = CopyChain(firstChild(cell), depth + 1);
                area_.firstChild[copy] =
                    children == -1 ? kPropNoCell : static_cast<std::uint16_t>(children);
            }
            if (previous == -1)
                first = copy;
            else
                SetNext(previous, copy);
            previous = copy;
        }
        return first;
    }
    int CopySet(int head) {
        const int copy = CopyChain(head);
        // A copied first cell is an ordinary cell until it is marked; handles accept only cells
        // marked as heads.
        MakeHead(copy);
        return copy;
    }

    // Renders one cell: an atom as its text, a list as "(" name children ")".
    void RenderCell(int cell, std::string& out, int depth = 0) {
        if (depth > kMaxDepth) throw PropFailure{-1};
        const std::string_view text = Atom(cell);
        if (!IsList(cell)) {
            // The limits in this method keep the finished text at 499 characters or fewer: an atom
            // may bring it to 498 with its space, and a closing parenthesis is added only at 498
            // or below.
            if (out.size() + text.size() > 497) throw PropFailure{3};
            if (!out.empty()) out += ' ';
            out += text;
            return;
        }
        if (out.size() + text.size() > 496) throw PropFailure{3};
        // A list directly after another gets no space, while an atom does. The items a, (b c), (d
        // e), f therefore render as "a (b c)(d e) f". MissingValues compares such text exactly, so
        // a change of spacing would change what counts as present.
        if (!out.empty() && out.back() != ')') out += ' ';
        out += '(';
        out += text;
        RenderChain(firstChild(cell), out, depth + 1);
        if (out.size() > 498) throw PropFailure{3};
        out += ')';
    }
    // The text RenderCell gives a cell alone: an atom's in place, a list's
    // rendered into `rendered`.
    std::string_view CellText(int cell, std::string& rendered) {
        // Returning an atom in place saves a copy per cell in the search loops. For a list the
        // view is valid only until `rendered` is used again.
        if (!IsList(cell)) {
            const std::string_view text = Atom(cell);
            if (text.size() > 497) throw PropFailure{3};
            return text;
        }
        rendered.clear();
        RenderCell(cell, rendered);
        return rendered;
    }
    void RenderChain(int cell, std::string& out, int depth = 0) {
        for (int steps = 0; cell != -1; ++steps, cell = NextOf(cell)) {
            if (steps > kPropCells) throw PropFailure{-1};
            RenderCell(cell, out, depth);
        }
    }

    // Checks that the name table takes every atom of the text and that
    // enough cells are left. When both surely have room the atoms are left
    // to the build, which interns them in the same order.
    void CapacityCheck(std::string_view text) {
        int atoms = 0;
        ForEachAtom(text, [&](std::string_view) { ++atoms; });
        // The length of the text covers all its atoms, and the atom count covers one NUL for each.
        // This overestimates, since spaces are counted and known atoms need no room, so a false
        // result proves nothing yet.
        const bool roomForAll =
            area_.nameTextLength + static_cast<int>(text.size()) + atoms < kPropNameText &&
            area_.nameCount + atoms <= kPropNames;
        int available = kPropCells - area_.cellCount;
        // Released cells are counted only until there are enough, so the array is seldom walked
        // while unused cells remain.
        for (int cell = 0; cell < area_.cellCount && available < atoms; ++cell)
            if ((word(cell) & kInUse) == 0) ++available;
        // The atoms are interned before the cell shortage is reported, so a text that fits neither
        // table gives 5 and not 4.
        if (!roomForAll || atoms > available)
            ForEachAtom(text, [&](std::string_view atom) { Intern(atom); });
        if (atoms > available) throw PropFailure{4};
    }

    // Builds the chain of a text up to its matching ")" or its end.
    int parse(std::string_view text, std::size_t& pos) {
        int first = -1;
        int previous = -1;
        while (pos < text.size() && text[pos] != ')') {
            const int cell = Take();
            if (previous == -1)
                first = cell;
            else
                SetNext(previous, cell);
            previous = cell;
            const bool list = text[pos] == '(';
            if (list) ++pos;
            const std::size_t end = std::min(text.find_first_of(" ()", pos), text.size());
            SetName(cell, Intern(text.substr(pos, end - pos)));
            pos = end;
            if (list) {
                word(cell) |= kList;
                while (pos < text.size() && text[pos] == ' ') ++pos;
                // pos is shared with the inner call, which stops on the closing parenthesis or at
                // the end of the text; the step over the parenthesis is made here.
                const int children = parse(text, pos);
                area_.firstChild[cell] =
                    children == -1 ? kPropNoCell : static_cast<std::uint16_t>(children);
                if (pos < text.size()) ++pos;  // its ")"
            }
            while (pos < text.size() && text[pos] == ' ') ++pos;
        }
        return first;
    }
    int Build(std::string_view text) {
        std::size_t pos = 0;
        return parse(text, pos);
    }

  private:
    PropArea& area_;
};

struct PathResult {
    bool found = false;
    std::array<int, kMaxPathParts> cells{};  // the lists matched, from the top
    std::size_t matched = 0;
    int cell = -1;         // found: the list of the last part
    int chainLast = -1;    // partly found: the last cell of the chain searched
    int chainOwner = -1;   // partly found: the list owning that chain, -1 at the top
    std::size_t rest = 0;  // partly found: the path from the first part not matched
};

void CheckPath(std::string_view path) {
    std::size_t parts = 1;
    for (const char byte : path) {
        // Seven dots make eight parts and pass; an eighth dot gives -2. An empty part is not
        // refused here: it matches no list in FindPath, and Intern refuses it when it would be
        // built.
        if (byte == '.')
            ++parts;
        else if (!IsPropNameChar(static_cast<unsigned char>(byte)))
            throw PropFailure{-2};
    }
    if (parts > kMaxPathParts) throw PropFailure{-2};
}

PathResult FindPath(Cells& cells, int head, std::string_view path) {
    PathResult result;
    std::size_t pos = 0;
    int chain = head;
    int owner = -1;
    while (true) {
        const std::size_t dot = path.find('.', pos);
        const std::string_view part =
            path.substr(pos, dot == std::string_view::npos ? dot : dot - pos);
        int match = -1;
        int last = -1;
        for (int cell = chain, steps = 0; cell != -1; cell = cells.NextOf(cell), ++steps) {
            if (steps > kPropCells) throw PropFailure{-1};
            last = cell;
            if (cells.IsList(cell) && cells.Atom(cell) == part) {
                match = cell;
                break;
            }
        }
        if (match != -1) result.cells[result.matched++] = match;
        if (match == -1) {
            // For the path "a.b" in the set "(a x)", a is matched and b is not: chainLast is the
            // cell x, chainOwner the list a, and rest is 2, the position of "b". chainLast is -1
            // when the list has no children.
            result.chainLast = last;
            result.chainOwner = owner;
            result.rest = pos;
            return result;
        }
        if (dot == std::string_view::npos) {
            result.found = true;
            result.cell = match;
            return result;
        }
        owner = match;
        chain = cells.firstChild(match);
        pos = dot + 1;
    }
}

// Code 0 means found, 1 that the path or the whole set is missing, and 2 that the path exists but
// no value matches. Code 0 with cell -1 stands for the whole set.
struct Found {
    int code = 1;
    int cell = -1;
    // The lists that hold `cell`, from the top; none for a top-level item.
    std::array<int, kMaxPathParts> ancestors{};
    std::size_t depth = 0;
};

Found FindValue(Cells& cells, int head, std::string_view path, std::string_view pattern) {
    if (head == -1) return {};
    CheckPath(path);
    int chain = head;
    Found result;
    if (!path.empty()) {
        const PathResult found = FindPath(cells, head, path);
        if (!found.found) return {};
        result.ancestors = found.cells;
        result.depth = found.matched;
        if (pattern.empty()) {
            result.code = 0;
            result.cell = found.cell;
            // The list found is itself the item, so it must not count among its own ancestors. For
            // "a.b" two lists are matched and only a remains as an ancestor.
            --result.depth;
            return result;
        }
        chain = cells.firstChild(found.cell);
    } else if (pattern.empty()) {
        result.code = 0;
        return result;
    }
    // The pattern is checked only now, so a missing path gives 1 even when the pattern is
    // malformed.
    if (pattern.size() >= kMaxValue || !PropTextValid(pattern, true)) throw PropFailure{-3};
    std::string rendered;
    for (int cell = chain, steps = 0; cell != -1; cell = cells.NextOf(cell), ++steps) {
        if (steps > kPropCells) throw PropFailure{-1};
        if (prop_value_glob(cells.CellText(cell, rendered), pattern)) {
            result.code = 0;
            result.cell = cell;
            return result;
        }
    }
    result.code = 2;
    return result;
}

// Gives up a whole set: a shared set loses one sharer, else its cells go.
void GiveUp(Cells& cells, int head) {
    // The share count is the number of owners beyond the first, so 0 means that the last one is
    // leaving. A held set ignores its owners and keeps its cells.
    if (head == -1 || cells.Held(head)) return;
    if (cells.Share(head) > 0)
        cells.SetShare(head, cells.Share(head) - 1);
    else
        cells.ReleaseChain(head);
}

// Nested lists of the unmatched path parts around the value.
std::string WrapPath(std::string_view rest, std::string_view value) {
    // The path "b.c" and the value "x" give "(b (c x))". An overlong path is reported as a name
    // error, an overlong whole as a value error.
    if (rest.size() >= 498) throw PropFailure{-2};
    std::string text = "(";
    std::size_t parts = 1;
    for (const char byte : rest) {
        if (byte == '.') {
            text += " (";
            ++parts;
        } else {
            text += byte;
        }
    }
    text += ' ';
    text += value;
    text.append(parts, ')');
    if (text.size() >= kMaxValue) throw PropFailure{-3};
    return text;
}

// The items of `value` that no existing value renders as, or "" for none.
std::string MissingValues(Cells& cells, int chain, std::string_view value) {
    std::string gathered;
    std::string rendered;
    for (std::size_t pos = 0; pos < value.size();) {
        const std::size_t length = PropItemLength(value.substr(pos));
        const std::string_view item = value.substr(pos, length);
        pos += length;
        while (pos < value.size() && value[pos] == ' ') ++pos;
        bool present = false;
        for (int cell = chain, steps = 0; cell != -1 && !present;
             cell = cells.NextOf(cell), ++steps) {
            if (steps > kPropCells) throw PropFailure{-1};
            present = cells.CellText(cell, rendered) == item;
        }
        if (present) continue;
        // No space is needed next to a parenthesis, since parse ends an atom there as well.
        if (!gathered.empty() && gathered.back() != ')' && item.front() != '(') gathered += ' ';
        gathered += item;
    }
    return gathered;
}

// Where the operation stands, for giving back what it did on failure.
struct OperationState {
    std::int16_t entryHandle;
    int sharedHead = -1;  // the shared set this call copied, or -1
    bool headRemoved = false;
};

// Copies a shared set before a write.
int Unshare(Cells& cells, int head, std::int16_t* handle, OperationState& state) {
    // A set with one owner is changed in place. A held set is copied even when its share count is
    // 0, and its count is left alone.
    const bool held = cells.Held(head);
    if (!held && cells.Share(head) == 0) return head;
    // The copy may run out of cells. The share count, the state and the handle are therefore
    // changed only after it, so a failure here leaves nothing but logged cells to free.
    const int copy = cells.CopySet(head);
    if (!held) cells.SetShare(head, cells.Share(head) - 1);
    state.sharedHead = head;
    *handle = static_cast<std::int16_t>(copy);
    return copy;
}

int UpdateBody(PropArea& area, Cells& cells, std::int16_t* handle, std::string_view name,
               std::string_view value, int mode, OperationState& state) {
    // An empty value changes nothing without a name and is an error with one; removing values is
    // the task of prop_delete.
    if (value.empty()) return name.empty() ? 0 : -3;
    CheckPath(name);
    bool atomFree = false;
    if (value.size() >= kMaxValue || !PropTextValid(value, false, &atomFree) ||
        (name.empty() && !atomFree))
        return -3;
    int head = cells.head(*handle);
    if (mode == kPropReplace && name.empty()) {
        // The new chain is built before the old set is given up, so a full area leaves the old set
        // untouched. The price is that both must fit at the same time. GiveUp also deals with a
        // shared set, so no copy is needed.
        const int chain = cells.Build(value);
        GiveUp(cells, head);
        cells.MakeHead(chain);
        *handle = static_cast<std::int16_t>(chain);
        return 0;
    }
    std::string gathered;
    // This runs before Unshare, so a call that has nothing to add takes no cells and leaves a
    // shared set shared. When the path is not found, the whole value goes on to be added below.
    if (mode == kPropAddMissing && head != -1) {
        int chain = -1;
        bool whole = name.empty();
        if (name.empty()) {
            chain = head;
        } else if (const PathResult path = FindPath(cells, head, name); path.found) {
            whole = true;
            chain = cells.firstChild(path.cell);
        }
        if (whole) {
            gathered = MissingValues(cells, chain, value);
            if (gathered.empty()) return 0;
            // gathered is declared outside this block because value now points into it.
            value = gathered;
        }
    }
    if (head != -1) {
        if (mode == kPropSetWhenAbsent && name.empty()) return 0;
        // The path is searched again below, since a copy has other cells than those found above.
        head = Unshare(cells, head, handle, state);
    }
    std::string text;
    int target = -1;      // the cell after which the new chain goes
    int childrenOf = -1;  // or the list whose children it becomes
    bool replaceChildren = false;
    if (head == -1) {
        text = name.empty() ? std::string(value) : WrapPath(name, value);
    } else if (name.empty()) {
        text = value;
        target = cells.last(head);
    } else if (mode == kPropAddWithoutLooking) {
        // Adds a second list even if one of that name exists: y added under a to "(a x)" gives "(a
        // x)(a y)". The modes that look first would extend the list to "(a x y)".
        text = WrapPath(name, value);
        target = cells.last(head);
    } else {
        const PathResult path = FindPath(cells, head, name);
        if (path.found) {
            if (mode == kPropSetWhenAbsent) return 0;
            text = value;
            const int children = cells.firstChild(path.cell);
            // A list without children has no last cell to append to, so it is treated like a
            // replacement.
            if (mode == kPropReplace || children == -1) {
                childrenOf = path.cell;
                replaceChildren = true;
            } else {
                target = cells.last(children);
            }
        } else {
            // Only the missing parts are wrapped. For "(a x)", the name "a.b" and the value y, the
            // text is "(b y)" and it goes after x, giving "(a x (b y))".
            text = WrapPath(name.substr(path.rest), value);
            target = path.chainLast;
            if (target == -1) {
                childrenOf = path.chainOwner;
                replaceChildren = true;
            }
        }
    }
    // Everything up to here leaves the set's own links alone, and the new chain is tied in only
    // after Build has returned. A shortage therefore leaves no link to cells that RollBack frees.
    cells.CapacityCheck(text);
    const int chain = cells.Build(text);
    if (head == -1) {
        cells.MakeHead(chain);
        *handle = static_cast<std::int16_t>(chain);
    } else if (replaceChildren) {
        // The old children are released after the new ones are built, so their cells cannot serve
        // the new chain.
        const int old = cells.firstChild(childrenOf);
        if (old != -1) cells.ReleaseChain(old);
        area.firstChild[childrenOf] = static_cast<std::uint16_t>(chain);
    } else {
        cells.SetNext(target, chain);
    }
    return 0;
}

// Cuts `cell` out of the chain that starts at `first`.
void CutFromChain(Cells& cells, int first, int cell) {
    int previous = first;
    for (int steps = 0; cells.next(previous) != cell; ++steps) {
        if (steps > kPropCells) throw PropFailure{-1};
        previous = cells.NextOf(previous);
        if (previous == -1) throw PropFailure{-1};
    }
    cells.SetNext(previous, cells.next(cell));
}

// Removes a found item; a list left without children goes as well, and so
// on upward. The handle follows a removed head.
void RemoveItem(PropArea& area, Cells& cells, std::int16_t* handle, const Found& found,
                OperationState& state) {
    int cell = found.cell;
    std::size_t level = found.depth;
    while (true) {
        if (level == 0) {
            // The removed cell was the head, so the item after it takes over as head, or the
            // handle becomes -1. MakeHead clears the share count, which loses nothing because the
            // set was unshared before.
            if (cell == *handle) {
                const int after = cells.NextOf(cell);
                cells.release(cell);
                // From here on the former handle names a free cell, so RunOperation must not
                // restore it after a failure.
                state.headRemoved = true;
                if (after != -1) cells.MakeHead(after);
                *handle = static_cast<std::int16_t>(after);
            } else {
                CutFromChain(cells, *handle, cell);
                cells.release(cell);
            }
            return;
        }
        const int parent = found.ancestors[level - 1];
        const int first = area.firstChild[parent];
        // Nothing is released on the way up, since releasing the topmost list takes its
        // descendants along. Removing x from "(a (b x))" ends at a and empties the set; from "(a y
        // (b x))" it removes only b and leaves "(a y)".
        if (first == cell && cells.next(cell) == kPropNoCell) {
            // Its only child: the list goes as well.
            cell = parent;
            --level;
            continue;
        }
        if (first == cell)
            area.firstChild[parent] = static_cast<std::uint16_t>(cells.NextOf(cell));
        else
            CutFromChain(cells, first, cell);
        cells.release(cell);
        return;
    }
}

int DeleteBody(PropArea& area, Cells& cells, std::int16_t* handle, std::string_view name,
               std::string_view pattern, OperationState& state) {
    int head = cells.head(*handle);
    if (head == -1) return 1;
    // The copy has to come before the search, because the cells found are the ones that get cut
    // out.
    head = Unshare(cells, head, handle, state);
    Found found = FindValue(cells, head, name, pattern);
    if (found.code != 0) return found.code;
    // Each round searches afresh, since a removal can take away the lists above the item or change
    // the head. Deleting x under a from "(a x y x)" takes two rounds and leaves "(a y)". Running
    // out of matches after at least one removal is success, so 1 and 2 turn into 0.
    while (found.code == 0 && found.cell != -1) {
        RemoveItem(area, cells, handle, found, state);
        if (*handle == -1) return 0;
        found = FindValue(cells, *handle, name, pattern);
    }
    return found.code == 1 || found.code == 2 ? 0 : found.code;
}

// Runs one operation that may take cells; on failure gives back what it took.
template <typename Body>
int RunOperation(PropArea& area, std::int16_t* handle, Body body, bool failureIsError(int)) {
    // The caller's failureIsError decides what is undone. For an update each code but 0 is a
    // failure, while a delete may end with 1 or 2, which only say that nothing was found.
    if (area.ready == 0) return -4;
    area.allocationCount = 0;
    Cells cells(area);
    OperationState state{*handle};
    int code;
    try {
        code = body(cells, state);
    } catch (const PropFailure& failure) {
        code = failure.code;
    }
    if (failureIsError(code)) {
        cells.RollBack();
        // Unshare lowered the share count unless the set was held, so the same condition decides
        // whether it is raised again.
        if (state.sharedHead != -1) {
            // The copy is gone: the handle shares the set again.
            if (!cells.Held(state.sharedHead))
                cells.SetShare(state.sharedHead, cells.Share(state.sharedHead) + 1);
            *handle = state.entryHandle;
        } else if (!state.headRemoved) {
            *handle = state.entryHandle;
        }
    }
    // The log must be empty between operations. prop_copy_full_set adds to it without clearing it
    // first, and its RollBack would otherwise free cells that belong to finished sets.
    area.allocationCount = 0;
    return code;
}

bool AnyCodeButZero(int code) { return code != 0; }
bool ErrorCode(int code) { return code < 0 || code > 2; }

// Lets a null name, value or action count as an empty one.
std::string_view Text(const char* text) { return text == nullptr ? std::string_view() : text; }

}  // namespace

// Empties the area without looking at handles kept elsewhere; those no longer name a set
// afterwards. Setting ready is what lets the operations run instead of returning -4.
int prop_area_reset(PropArea& area) {
    area.cells.fill(0);
    area.firstChild.fill(0);
    area.cellCount = 0;
    area.nameTextLength = 0;
    area.nameText.fill(0);
    prop_names_reset(area);
    area.current = -1;
    area.allocationCount = 0;
    area.freeScan = 0;
    area.cellOverflowReported = 0;
    area.bufferOverflowReported = 0;
    area.ready = 1;
    return 0;
}

void prop_report_rearm(PropArea& area) {
    area.cellOverflowReported = 0;
    area.bufferOverflowReported = 0;
}

// Clears the lookup of the names but not their text or its length, which prop_area_reset sets
// itself. Cells that still carry a name number fail in Atom afterwards until that number is given
// out again.
int prop_names_reset(PropArea& area) {
    area.buckets.fill(-1);
    area.nameCount = 0;
    return 0;
}

// Gives up no cells and lowers no share count, so it suits a handle that does not own a set.
int prop_handle_clear(std::int16_t* handle) {
    *handle = -1;
    return 0;
}

int prop_name_valid(const char* text) {
    for (const char byte : Text(text))
        if (!IsPropNameChar(static_cast<unsigned char>(byte))) return 0;
    return 1;
}

// Returns the code of FindValue: 0 for a match, 1 for a missing path or set, 2 for no matching
// value. It takes no cells and prints no message on failure.
int prop_match(PropArea& area, std::int16_t handle, const char* name, const char* pattern) {
    if (area.ready == 0) return -4;
    Cells cells(area);
    try {
        return FindValue(cells, cells.head(handle), Text(name), Text(pattern)).code;
    } catch (const PropFailure& failure) {
        return failure.code;
    }
}

int prop_match_current(PropArea& area, const char* name, const char* pattern) {
    return prop_match(area, area.current, name, pattern);
}

int prop_get(PropArea& area, std::int16_t handle, const char* name, std::string& buffer) {
    buffer.clear();
    if (area.ready == 0) return -4;
    Cells cells(area);
    const std::string_view path = Text(name);
    int code = 0;
    try {
        const int head = cells.head(handle);
        // An empty set has an empty text, so asking for the whole of it succeeds, while asking for
        // a name gives 1.
        if (head == -1) {
            code = path.empty() ? 0 : 1;
        } else if (path.empty()) {
            cells.RenderChain(head, buffer);
        } else {
            CheckPath(path);
            // The children of the list are rendered, without its name and parentheses: "a" in "(a
            // x (b y))" gives "x (b y)".
            const PathResult found = FindPath(cells, head, path);
            if (found.found)
                cells.RenderChain(cells.firstChild(found.cell), buffer);
            else
                code = 1;
        }
    } catch (const PropFailure& failure) {
        code = failure.code;
    }
    if (code != 0) {
        // Rendering may have stopped halfway, so the partial text is dropped.
        buffer.clear();
        prop_report(area, code, "pcstring", name, "");
    }
    return code;
}

int prop_get_current(PropArea& area, const char* name, std::string& buffer) {
    return prop_get(area, area.current, name, buffer);
}

int prop_test_current(PropArea& area, const char* name, std::string& buffer) {
    return prop_get_current(area, name, buffer) == 0 ? 1 : 0;
}

int prop_update(PropArea& area, std::int16_t* handle, const char* name, const char* value,
                int mode) {
    const int code = RunOperation(
        area, handle,
        [&](Cells& cells, OperationState& state) {
            return UpdateBody(area, cells, handle, Text(name), Text(value), mode, state);
        },
        AnyCodeButZero);
    if (code != 0) prop_report(area, code, "pcupdate", name, value);
    return code;
}

int prop_update_current(PropArea& area, const char* name, const char* value, int mode) {
    return prop_update(area, &area.current, name, value, mode);
}

// Deletes the whole set of a handle that shares it with no other: it takes
// no cells and looks nothing up, so it needs none of an operation's
// bookkeeping. Sets go this way at every sentence.
int prop_cell::prop_give_up_set(PropArea& area, std::int16_t* handle) {
    Cells cells(area);
    try {
        if (const int head = cells.head(*handle); head != -1) {
            // The handle is emptied only after this has succeeded. For a shared set just the count
            // goes down, and for a held one nothing changes.
            GiveUp(cells, head);
            *handle = -1;
        }
    } catch (const PropFailure& failure) {
        prop_report(area, failure.code, "pcdelete", "", "");
        return failure.code;
    }
    return 0;
}

int prop_delete(PropArea& area, std::int16_t* handle, const char* name, const char* value) {
    // With both empty, FindValue reports the whole set without a cell, and the loop in DeleteBody
    // would remove nothing.
    if (Text(name).empty() && Text(value).empty()) return prop_delete_current(area, handle);
    const int code = RunOperation(
        area, handle,
        [&](Cells& cells, OperationState& state) {
            return DeleteBody(area, cells, handle, Text(name), Text(value), state);
        },
        ErrorCode);
    if (code != 0) prop_report(area, code, "pcdelete", name, value);
    return code;
}

int prop_cell::prop_copy_full_set(PropArea& area, std::int16_t* destination, std::int16_t head) {
    if (!HeadWord(area, head)) return -1;
    Cells cells(area);
    try {
        *destination = static_cast<std::int16_t>(cells.CopySet(head));
    } catch (const PropFailure& failure) {
        // A copy that ran out of room is freed here, since this does not pass through
        // RunOperation.
        cells.RollBack();
        *destination = -1;
        return failure.code;
    }
    area.allocationCount = 0;
    return 0;
}

int prop_handle_copy(PropArea& area, std::int16_t* destination, const std::int16_t* source) {
    if (area.ready == 0) return -4;
    if (destination == source) return 0;
    const std::int16_t head = *source;
    if (head == -1) {
        area.allocationCount = 0;
        *destination = -1;
        return 0;
    }
    return prop_handle_share(area, destination, head);
}

// Moves a set between two handles, so its share count stays the same. A set that the destination
// named before is not given up here.
int prop_handle_assign(PropArea& area, std::int16_t* destination, std::int16_t* source) {
    if (area.ready == 0) return -4;
    area.allocationCount = 0;
    Cells cells(area);
    *destination = -1;
    try {
        cells.head(*source);
    } catch (const PropFailure& failure) {
        return failure.code;
    }
    *destination = *source;
    if (destination != source) *source = -1;
    return 0;
}

// A held set keeps its cells when an owner gives it up, and Unshare copies it before a change. The
// count is cleared because owners no longer matter.
int prop_handle_hold(PropArea& area, std::int16_t handle) {
    if (area.ready == 0) return -4;
    std::uint32_t* word = HeadWord(area, handle);
    if (!word) return -1;
    *word = (*word & ~kShareMask) | kHeld;
    return 0;
}

// Maps an action word to an operation on the current set. setf and apnf do nothing without a
// value, modf without one deletes what "*" matches under the name, and an unknown word returns 0.
int prop_feature_action(PropArea& area, const char* name, const char* value, const char* action) {
    const std::string_view word = Text(action);
    const bool hasValue = !Text(value).empty();
    if (word == "setf" && hasValue)
        return prop_update_current(area, name, value, kPropSetWhenAbsent);
    if (word == "apnf" && hasValue) return prop_update_current(area, name, value, kPropAddMissing);
    if (word == "modf")
        return hasValue ? prop_update_current(area, name, value, kPropReplace)
                        : prop_delete(area, &area.current, name, "*");
    if (word == "delf") return prop_delete(area, &area.current, name, value);
    return 0;
}

void prop_report(PropArea& area, int code, const char* operation, const char* name,
                 const char* value) {
    const RuleDiagnostics* diagnostics = area.diagnostics;
    if (diagnostics == nullptr || diagnostics->verbose == 0) return;
    std::FILE* out = diagnostics->out;
    // Going through Text keeps a null pointer away from the %s below.
    const std::string nameText(Text(name));
    const std::string valueText(Text(value));
    switch (code) {
        case -3:
            std::fprintf(out, "Property Abnormal Value! [%s, \"%s\", \"%s\"]\n", operation,
                         nameText.c_str(), valueText.c_str());
            break;
        case -2:
            std::fprintf(out, "Property Abnormal Name! [%s, \"%s\"]\n", operation,
                         nameText.c_str());
            break;
        case -1:
            std::fputs("Property Abnormal Format!\n", out);
            break;
        case 3:
            std::fputs("Property Value Overflow!\n", out);
            break;
        case 4:
            // The full message is printed once and each repeat is a single dot, until
            // prop_report_rearm or a reset clears the flag. The codes 1, 2 and -4 print nothing.
            std::fputs(area.cellOverflowReported ? "." : "Property Area (Cell) Overflow!\n", out);
            area.cellOverflowReported = 1;
            break;
        case 5:
            std::fputs(area.bufferOverflowReported ? "." : "Property Area (Buffer) Overflow!\n",
                       out);
            area.bufferOverflowReported = 1;
            break;
        default:
            break;
    }
}

namespace {

// Used here only with byte arrays, so the byte order of the machine does not reach the file.
template <typename T>
bool Write(std::FILE* file, const T& value) {
    return std::fwrite(&value, sizeof(T), 1, file) == 1;
}
template <typename T>
bool Read(std::FILE* file, T& value) {
    return std::fread(&value, sizeof(T), 1, file) == 1;
}

bool WriteLittle16(std::FILE* file, std::int16_t value) {
    std::uint8_t bytes[2];
    byte_order::StoreLittle16(bytes, static_cast<std::uint16_t>(value));
    return Write(file, bytes);
}
bool ReadLittle16(std::FILE* file, std::int16_t& value) {
    std::uint8_t bytes[2];
    if (!Read(file, bytes)) return false;
    value = static_cast<std::int16_t>(byte_order::LoadLittle16(bytes));
    return true;
}

// The name table must describe what its text holds, so lookups stay inside it.
bool NamesConsistent(const PropArea& area) {
    if (area.cellCount < 0 || area.cellCount > kPropCells || area.nameTextLength < 0 ||
        area.nameTextLength > kPropNameText || area.nameCount < 0 || area.nameCount > kPropNames)
        return false;
    for (int i = 0; i < area.nameCount; ++i) {
        const PropNameRecord& r = area.names[i];
        // The number has to equal the index because cells name a record by its index while Intern
        // returns the stored number. Cell links are not checked here; Checked does that when they
        // are followed.
        if (r.next < -1 || r.next >= area.nameCount || r.offset < 0 || r.length <= 0 ||
            r.offset + r.length > area.nameTextLength || r.number != i)
            return false;
    }
    for (const std::int16_t head : area.buckets)
        if (head < -1 || head >= area.nameCount) return false;
    return area.current == -1 || (area.current >= 0 && area.current < area.cellCount);
}

}  // namespace

// Writes the fields in the order in which prop_area_load reads them, so both must change together.
// All cells are written, not just those below cellCount, and once a write fails the later ones are
// skipped.
int prop_area_save(const PropArea& area, std::FILE* file) {
    bool ok = std::fwrite(kSnapshotVersion, 1, sizeof kSnapshotVersion, file) ==
                  sizeof kSnapshotVersion &&
              WriteLittle16(file, area.cellCount);
    for (const std::uint32_t word : area.cells) {
        std::uint8_t bytes[4];
        byte_order::StoreLittle32(bytes, word);
        ok = ok && Write(file, bytes);
    }
    for (const std::uint16_t child : area.firstChild)
        ok = ok && WriteLittle16(file, static_cast<std::int16_t>(child));
    ok = ok && WriteLittle16(file, area.nameTextLength) &&
         std::fwrite(area.nameText.data(), 1, area.nameTextLength, file) ==
             static_cast<std::size_t>(area.nameTextLength);
    for (const std::int16_t head : area.buckets) ok = ok && WriteLittle16(file, head);
    ok = ok && WriteLittle16(file, area.nameCount);
    for (int i = 0; i < area.nameCount; ++i) {
        const PropNameRecord& r = area.names[i];
        ok = ok && WriteLittle16(file, r.next) && WriteLittle16(file, r.offset) &&
             WriteLittle16(file, r.length) && WriteLittle16(file, r.number);
    }
    ok = ok && WriteLittle16(file, area.current);
    return ok ? 0 : -1;
}

// The area is reset first, so its former content is lost even when loading fails. Returns -1 for a
// short or inconsistent file and -2 for another version; in each case the area ends up empty but
// ready.
int prop_area_load(PropArea& area, std::FILE* file) {
    prop_area_reset(area);
    char version[sizeof kSnapshotVersion];
    if (std::fread(version, 1, sizeof version, file) != sizeof version) return -1;
    // The comparison stops at the first NUL, so the padding after the version text is not
    // compared.
    if (std::strncmp(version, kSnapshotVersion, sizeof version) != 0) return -2;
    bool ok =
        ReadLittle16(file, area.cellCount) && area.cellCount >= 0 && area.cellCount <= kPropCells;
    for (std::uint32_t& word : area.cells) {
        std::uint8_t bytes[4];
        ok = ok && Read(file, bytes);
        if (ok) word = byte_order::LoadLittle32(bytes);
    }
    for (std::uint16_t& child : area.firstChild) {
        std::int16_t value = 0;
        ok = ok && ReadLittle16(file, value);
        child = static_cast<std::uint16_t>(value);
    }
    // The length is tested before it is used as the read size, which keeps the read within
    // nameText. The name count below is tested before its loop for the same reason.
    ok = ok && ReadLittle16(file, area.nameTextLength) && area.nameTextLength >= 0 &&
         area.nameTextLength <= kPropNameText &&
         std::fread(area.nameText.data(), 1, area.nameTextLength, file) ==
             static_cast<std::size_t>(area.nameTextLength);
    for (std::int16_t& head : area.buckets) ok = ok && ReadLittle16(file, head);
    ok = ok && ReadLittle16(file, area.nameCount) && area.nameCount >= 0 &&
         area.nameCount <= kPropNames;
    for (int i = 0; ok && i < area.nameCount; ++i) {
        PropNameRecord& r = area.names[i];
        ok = ReadLittle16(file, r.next) && ReadLittle16(file, r.offset) &&
             ReadLittle16(file, r.length) && ReadLittle16(file, r.number);
    }
    ok = ok && ReadLittle16(file, area.current) && NamesConsistent(area);
    if (!ok) {
        prop_area_reset(area);
        return -1;
    }
    return 0;
}
