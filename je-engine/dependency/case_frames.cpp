/*
 * Turns case patterns into slots in the shared CaseTables and records for a link which run of
 * slots is its own. choose_case_frame selects calls by part of speech, set_case_frame puts a
 * pattern into the work buffer, either the link's own or a built-in set, and Build makes slots
 * from that buffer. PMODVPAT changes the frame of one node by the same calls and clears its
 * modified flag, which starts at 0xFF and decides what later changes are allowed. The buffer
 * outlives a call, so the order of calls matters: a call without a frame reference may build from
 * what the one before it left there.
 */
#include "je-engine/dependency/case_frames.h"

#include <algorithm>
#include <vector>

#include "je-engine/base/wildcard.h"
#include "je-engine/dependency/case_patterns.h"
#include "je-engine/dependency/case_slots.h"
#include "je-engine/rules/euc_text.h"

namespace {

// One planned set_case_frame call: type and kind are passed on as they are, while own decides
// between cp and 0 as the frame reference.
struct Call {
    int type;
    int kind;
    bool own;  // with the link's cp as frame reference
};

bool Matches(const std::string& text, const char* pattern) {
    return je::WildcardMatches(text, pattern);
}

}  // namespace

// A link's slots are one unbroken run, given by first slot and count. With replace the run becomes
// just the new slots; without it only the count grows, so the new slots must directly follow the
// link's old ones, with no other link built in between. Example: 5 slots from slot 10, then 9
// more, give first slot 10 and count 14.
int CaseFrames::Build(int link, int mode, int type, int kind, bool replace) {
    const std::size_t before = tables_.slotCount;
    int count = 0;
    // A failed build leaves its slots in the table but commits none.
    if (case_slots_build(tables_, buffer_, mode, count, type, kind) != 0) return 1;
    const std::size_t l = std::size_t(link);
    if (replace) {
        tables_.firstSlot[l] = static_cast<std::int16_t>(before);
        tables_.linkSlotCount[l] = static_cast<std::uint8_t>(count);
        return 0;
    }
    // When appending, only these three kinds of type 0 may open a run, and only if the link has
    // none. The append-only rows of choose_case_frame therefore begin with kind 2, 3 or 6.
    if (tables_.firstSlot[l] < 0 && type == 0 && (kind == 2 || kind == 3 || kind == 6))
        tables_.firstSlot[l] = static_cast<std::int16_t>(before);
    tables_.linkSlotCount[l] = static_cast<std::uint8_t>(tables_.linkSlotCount[l] + count);
    return 0;
}

// Leaves the pattern to build from in buffer_, then hands it to Build, or passes the request to
// rewrite_case_slots. The current link and its pattern are stored in the tables before the type is
// looked at, so they change even for a refused type such as 2.
int CaseFrames::set_case_frame(int link, std::int32_t frameReference, int type, int kind) {
    if (link < 0 || std::size_t(link) >= CaseTables::kLinkCount) return 1;
    tables_.currentLink = link;
    tables_.currentFramePattern = frameReference > 0 ? links_.CasePattern(link) : std::string();
    // Without a frame reference this succeeds and leaves buffer_ alone, so the build uses the
    // pattern of an earlier call. PMODVPAT relies on this for nodes with no pattern of their own.
    // With a reference, an empty pattern counts as a failure.
    const auto loadOwn = [&]() {
        if (frameReference <= 0) return true;
        buffer_ = links_.CasePattern(link);
        return !buffer_.empty();
    };
    const auto set = [&](int n) { PCSDFLT(buffer_, n); };
    switch (type) {
        case 0: {
            // Both arrays are indexed by kind. Kind 2 means set 1 in mode 2, kind 3 means set 5 in
            // mode 1. Index 0 is a filler, because kind 0 returns before the arrays are read.
            static constexpr int kSets[] = {-1, 0, 1, 5, 7, 10, 14};
            static constexpr int kModes[] = {1, 2, 2, 1, 2, 2, 1};
            if (kind < 0 || kind > 6) return 1;
            if (kind == 0) {
                if (!loadOwn()) return 1;
                return Build(link, 1, 0, 0, true);
            }
            set(kSets[kind]);
            return Build(link, kModes[kind], 0, kind, false);
        }
        case 1:
            // Kind 0 builds nothing; it changes the markers of the slots the link already has.
            if (kind == 0) return rewrite_case_slots(link, 0);
            if (kind < 1 || kind > 8 || !loadOwn()) return 1;
            return Build(link, 1, 1, kind, true);
        case 3:
            // Kind 3 adds set 2 behind the existing slots, while kinds 1, 2, 4 and 5 start the
            // link's run anew. Causative calls them in that order.
            if (kind == 3) {
                set(2);
                return Build(link, 1, 3, 3, false);
            }
            if (kind != 1 && kind != 2 && kind != 4 && kind != 5) return 1;
            if (!loadOwn()) return 1;
            return Build(link, 1, 3, kind, true);
        case 4:
            set(4);
            return Build(link, 1, 4, 0, true);
        case 5:
        case 6:
            // Kinds 2, 3 and 4 select rewrite tables 1, 2 and 3, for type 5 as well as type 6.
            if (kind >= 2 && kind <= 4) return rewrite_case_slots(link, kind - 1);
            if (type == 6 && kind == 0) {
                set(9);
                return Build(link, 1, 6, 0, false);
            }
            if (kind != 0 && kind != 1) return 1;
            if (!loadOwn()) return 1;
            return Build(link, 1, type, kind, true);
        default:
            return 1;
    }
}

// Takes the rows of a table in order; a row changes at most one slot, the first whose whole text
// equals its left side. A slot already changed is skipped by later rows: in table 0 a に turned
// into が by the first row would otherwise be turned into the agent markers by the third.
int CaseFrames::rewrite_case_slots(int link, int rewrite) {
    if (link < 0 || std::size_t(link) >= CaseTables::kLinkCount || rewrite < 0 || rewrite > 3)
        return 1;
    if (tables_.modified[std::size_t(link)] == 0xFF) return 1;
    struct Row {
        const char* from;
        const char* to;
    };
    static const std::vector<std::vector<Row>> kTables = {
        {{"に", "が"}, {"に,を", "が"}, {"が", "に,によって,により"}, {"により", "Delete"}},
        {{"が", "を,が"}},
        {{"ags", "agk"}},
        {{"が", "Delete"}}};
    const int first = tables_.firstSlot[std::size_t(link)];
    // A link without slots has nothing to rewrite, which counts as success.
    if (first < 0) return 0;
    const int end =
        std::min<int>(first + tables_.linkSlotCount[std::size_t(link)], int(tables_.slotCount));
    std::vector<bool> done(std::size_t(std::max(0, end - first)), false);
    for (const Row& row : kTables[std::size_t(rewrite)]) {
        // Surface markers are EUC-JP; deep cases are ASCII and read the same.
        const std::string& from = EucLiteral(row.from);
        const std::string& to = EucLiteral(row.to);
        for (int s = first; s < end; ++s) {
            if (done[std::size_t(s - first)]) continue;
            CaseSlot& slot = tables_.slots[std::size_t(s)];
            // Table 2 works on deep cases, the others on surface markers. It is a reference so
            // that the slot itself follows when ReplaceText puts a longer text elsewhere.
            std::int16_t& text = rewrite == 2 ? slot.deep : slot.surface;
            if (tables_.strings.TextAt(text) != from) continue;
            // Stops at once on failure; changes made by earlier rows stay.
            if (tables_.strings.ReplaceText(text, to) != 0) return 1;
            done[std::size_t(s - first)] = true;
            break;
        }
    }
    return 0;
}

bool CaseFrames::HasWoDependent(int b) const {
    for (const auto& [label, child] : links_.Children(b))
        if (links_.Particle(child) == EucLiteral("を")) return true;
    return false;
}

// Picks the kind from the markers in the node's own pattern: 1 with を, 2 without, plus 3 if に is
// present. A pattern with が and に but no を gives 2+3 = 5. Kind 3 cannot result, as it names the
// extra set appended afterwards. With cp 0 the kind stays 1 and the build takes the pattern
// already in the buffer.
int CaseFrames::Causative(int b, std::int32_t cp) {
    if (cp == -1) return -1;
    int kind = 1;
    if (cp != 0) {
        const std::string pattern = links_.CasePattern(b);
        const int wo = case_pattern_has_marker(pattern, EucLiteral("を"), 1);
        if (wo == -1) return -1;
        kind = wo == 0 ? 2 : 1;
        if (case_pattern_has_marker(pattern, EucLiteral("に"), 1) == 1) kind += 3;
    }
    if (set_case_frame(b, cp, 3, kind) != 0) return -1;
    tables_.modified[std::size_t(b)] = 0;
    if (set_case_frame(b, 0, 3, 3) != 0) return -1;
    return set_case_frame(b, 0, 0, 1) == 0 ? 0 : -1;
}

// Reads the form (v;"pass1") into the name v and the operation pass1. The quote must directly
// follow the semicolon, and both parts must be shorter than 20 bytes. Bytes beyond the first 100
// are ignored, so a closing quote after that point counts as missing. Text behind the closing
// quote is not checked.
int CaseFrames::PMODVPAT(std::string_view text,
                         const std::function<int(std::string_view)>& variable) {
    constexpr std::size_t kTextLimit = 100, kNameLimit = 20;
    text = text.substr(0, kTextLimit);
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) return -1;
    const std::size_t semi = text.find(';', open);
    if (semi == std::string_view::npos || semi + 1 >= text.size() || text[semi + 1] != '"')
        return -1;
    const std::size_t close = text.find('"', semi + 2);
    if (close == std::string_view::npos) return -1;
    const std::string_view name = text.substr(open + 1, semi - open - 1);
    const std::string_view operation = text.substr(semi + 2, close - semi - 2);
    if (name.size() >= kNameLimit || operation.size() >= kNameLimit) return -1;
    const int b = variable ? variable(name) : -1;
    if (b < 0 || std::size_t(b) >= CaseTables::kLinkCount) return -1;
    static const char* const kOperations[] = {"pass1", "pass2", "poss",  "cause", "aspen",
                                              "wish1", "wish2", "wish3", "wish4"};
    // Unknown operations are turned away here, before any slot is built.
    if (!operation.starts_with("del.") && std::find(std::begin(kOperations), std::end(kOperations),
                                                    operation) == std::end(kOperations))
        return -1;
    const bool unchanged = tables_.modified[std::size_t(b)] == 0xFF;
    const std::int32_t cp = links_.CaseFrameReference(b);
    std::int32_t f = 0;
    if (unchanged) {
        f = cp;
        // A node without a pattern of its own first gets set 1. This gives it slots and also
        // leaves that set in the buffer, from which the operation's own build then starts.
        if ((cp == 0 || cp == -1) && set_case_frame(b, 0, 0, 2) != 0) return -1;
    }
    auto decides = [](int r) { return r == 0 ? 0 : -1; };
    if (operation.starts_with("del.")) return tables_.case_deletion_add(b, operation.substr(4));
    if (operation == "pass1") {
        int kind = 1;
        std::string uhp;
        if (links_.Feature(b, "uhp", uhp)) {
            static const std::pair<const char*, int> kKinds[] = {
                {"gw", 1}, {"gwk", 2}, {"gn", 3}, {"gm", 8}, {"gnw1", 5}, {"gnw2", 4}, {"gkw1", 7}};
            // Two values leave the kind open and are settled by whether the node has a dependent
            // with を: gnw gives 4 or 5, gkw gives 6 or 7. Kind 6 is reached in no other way.
            if (uhp == "gnw")
                kind = HasWoDependent(b) ? 4 : 5;
            else if (uhp == "gkw")
                kind = HasWoDependent(b) ? 6 : 7;
            else {
                const auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                                             [&](const auto& k) { return uhp == k.first; });
                if (it == std::end(kKinds)) return -1;  // "no" and unknown values
                kind = it->second;
            }
        }
        if (set_case_frame(b, f, 1, kind) != 0) return -1;
        // Marked as changed only after the main build succeeded, so a node whose build failed
        // still counts as unchanged.
        tables_.modified[std::size_t(b)] = 0;
        return decides(set_case_frame(b, 0, 0, 4));
    }
    // This is a pure rewrite with table 0, so it is refused until an earlier operation has cleared
    // the modified flag.
    if (operation == "pass2") return decides(set_case_frame(b, 0, 1, 0));
    if (operation == "poss") return -1;
    if (operation == "cause") return Causative(b, cp);
    if (operation == "aspen" || operation == "wish1") {
        // These two rebuild the frame from its pattern, which would discard an earlier change.
        if (!unchanged) return -1;
        const bool aspen = operation == "aspen";
        if (set_case_frame(b, f, aspen ? 5 : 6, aspen ? 0 : 1) != 0) return -1;
        tables_.modified[std::size_t(b)] = 0;
        if (!aspen && set_case_frame(b, 0, 6, 0) != 0) return -1;
        return decides(set_case_frame(b, 0, 0, 1));
    }
    if (operation == "wish3") return decides(set_case_frame(b, 0, 6, 3));
    // Only wish2 and wish4 get this far. They rewrite with tables 1 and 3, then append set 9.
    if (set_case_frame(b, 0, 6, operation == "wish2" ? 2 : 4) != 0) return -1;
    return decides(set_case_frame(b, 0, 6, 0));
}

// Collects the calls first, then makes them in order. All of them run even if one fails, and only
// the last result is returned, so 0 does not prove that the earlier builds worked.
int CaseFrames::choose_case_frame(int link, std::int32_t cp) {
    const std::string p = links_.PartOfSpeech(link);
    std::string s, k;
    links_.Feature(link, "subpos", s);
    links_.Feature(link, "ktpos", k);
    const bool adjectival =
        Matches(k, EucLiteral("形").c_str()) || Matches(k, EucLiteral("容").c_str());
    std::vector<Call> calls;
    if (cp == -1) {
        if (Matches(p, "D*"))
            calls = {{0, 2, false}, {0, 1, false}};
        else if (links_.UpLabel(link) == "xdt")
            calls = {{0, 6, false}};
    } else if (cp == 0) {
        if (Matches(p, "D*")) {
            calls = {{0, 2, false}, {0, 1, false}};
        } else if (p == "KMS") {
            calls = {{4, s == "ta" ? 3 : 2, false}};
        } else if (Matches(p, "K*")) {
            const int head = links_.Parent(link);
            const std::string headPos = head >= 0 ? links_.PartOfSpeech(head) : std::string();
            const bool ownHead = !Matches(headPos, "MCN") && !Matches(headPos, "MSJ");
            calls = {{4, ownHead && (Matches(s, "ta") || Matches(s, "yos")) ? 1 : 0, false}};
        } else if (p == "MSA") {
            calls = {{0, 3, false}, {0, 2, false}, {0, 1, false}};
        }
    } else {
        // The own pattern comes first because its call replaces the link's slots; a type 0 call
        // after it appends default slots.
        calls = {{0, 0, true}};
        if (adjectival && Matches(p, "D*"))
            calls.push_back({4, 4, false});
        else if (Matches(p, "D*"))
            calls.push_back({0, 1, false});
        else if (Matches(p, "K*"))
            calls.push_back({4, 4, false});
        else if (Matches(p, "MSA"))
            calls.insert(calls.end(), {{0, 3, false}, {0, 1, false}});
        else if (Matches(p, "XDT"))
            calls.push_back({0, 5, false});
    }
    if (calls.empty()) return -1;
    int result = 1;
    for (const Call& call : calls)
        result = set_case_frame(link, call.own ? cp : 0, call.type, call.kind);
    return result;
}
