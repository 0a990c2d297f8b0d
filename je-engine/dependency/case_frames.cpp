#include "je-engine/dependency/case_frames.h"

#include <vector>

#include "je-engine/base/wildcard.h"
#include "je-engine/dependency/case_patterns.h"
#include "je-engine/dependency/case_slots.h"
#include "je-engine/rules/euc_text.h"

namespace {

struct Call {
    int type;
    int kind;
    bool own;  // with the link's cp as frame reference
};

bool Matches(const std::string& text, const char* pattern) {
    return je::WildcardMatches(text, pattern);
}

}  // namespace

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
    if (tables_.firstSlot[l] < 0 && type == 0 && (kind == 2 || kind == 3 || kind == 6))
        tables_.firstSlot[l] = static_cast<std::int16_t>(before);
    tables_.linkSlotCount[l] = static_cast<std::uint8_t>(tables_.linkSlotCount[l] + count);
    return 0;
}

int CaseFrames::set_case_frame(int link, std::int32_t frameReference, int type, int kind) {
    if (link < 0 || std::size_t(link) >= CaseTables::kLinkCount) return 1;
    tables_.currentLink = link;
    tables_.currentFramePattern = frameReference > 0 ? links_.CasePattern(link) : std::string();
    const auto loadOwn = [&]() {
        if (frameReference <= 0) return true;
        buffer_ = links_.CasePattern(link);
        return !buffer_.empty();
    };
    const auto set = [&](int n) { PCSDFLT(buffer_, n); };
    switch (type) {
        case 0: {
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
            // Rewriting a frame already changed in place is not built here.
            if (kind < 1 || kind > 8 || !loadOwn()) return 1;
            return Build(link, 1, 1, kind, true);
        case 3:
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
        default:
            return 1;
    }
}

int CaseFrames::choose_case_frame(int link, std::int32_t cp) {
    const std::string p = links_.PartOfSpeech(link);
    std::string s, k;
    links_.Feature(link, "subpos", s);
    links_.Feature(link, "ktpos", k);
    const bool adjectival = Matches(k, EucText("形").c_str()) || Matches(k, EucText("容").c_str());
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
