/*
 * Collects the bracket words and the alternative in a separate list and inserts them in one step
 * at the end. That order is what leaves the caller's list untouched when a bracket word cannot be
 * made. The place is either just before the "]" of a group that already follows the parent, or
 * directly behind the parent as a new group.
 */
#include "je-engine/generation/grammar/twlink_merge.h"

#include <algorithm>

namespace je {

int twlink_merge(std::vector<int>& list, const std::vector<int>& alternative, int parentWord,
                 std::size_t limit, const BracketOf& bracketOf, const BracketMaker& make,
                 std::ostream* verbose) {
    const auto parent = std::find(list.begin(), list.end(), parentWord);
    std::vector<int> insert;
    // Without a parent this stays at the end, so the new group is appended and the merge still
    // counts as done.
    std::size_t at = list.size();
    auto bracket = [&](BracketKind kind) {
        const int word = make(kind);
        if (word >= 0) insert.push_back(word);
        return word >= 0;
    };
    // The list's size stands for "no group to join".
    std::size_t close = list.size();
    if (parent != list.end()) {
        const std::size_t next = std::size_t(parent - list.begin()) + 1;
        at = next;
        if (next < list.size() && bracketOf(list[next]) == BracketKind::kOpen) {
            // Find the group's own "]", counting the groups nested in it.
            int depth = 0;
            // Starts on the "[" itself, so depth is 1 after the first step; "[ a [ b ] c ]" runs
            // 1, 2, 1, 0 and stops at the last "]".
            for (std::size_t i = next; i < list.size(); ++i) {
                const BracketKind k = bracketOf(list[i]);
                if (k == BracketKind::kOpen) ++depth;
                if (k == BracketKind::kClose && --depth == 0) {
                    close = i;
                    break;
                }
            }
        }
    } else if (verbose) {
        *verbose << "Missing parent node in twlink\n";
    }
    if (close < list.size()) {
        // Another alternative of the group: before its "]", after a "/".
        at = close;
        if (!bracket(BracketKind::kSlash)) return -1;
        insert.insert(insert.end(), alternative.begin(), alternative.end());
    } else {
        if (!bracket(BracketKind::kOpen)) return -1;
        insert.insert(insert.end(), alternative.begin(), alternative.end());
        if (!bracket(BracketKind::kClose)) return -1;
    }
    list.insert(list.begin() + std::ptrdiff_t(at), insert.begin(), insert.end());
    if (list.size() <= limit) return 0;
    list.resize(limit);
    return 1;
}

}  // namespace je
