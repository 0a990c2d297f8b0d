#include "engine-server/markup/sgml_tag_reach.h"

#include "engine-server/pipeline/utf16_flex_scanner.h"

namespace {

// The body's states, as bits of a set: the rules' single quote both stands for itself and opens
// a quoted string, so that more than one may hold at a time.
constexpr std::uint8_t kPlain = 1, kDoubleQuoted = 2, kAfterHyphen = 4, kSingleQuoted = 8;

// The states after the code unit c; *accepted: the body may end with c, a '>'.
std::uint8_t Step(std::uint8_t states, char16_t c, bool* accepted) {
    std::uint8_t next = 0;
    if (states & kPlain) {
        if (c == u'>')
            *accepted = true;
        else if (c == u'"')
            next |= kDoubleQuoted;
        else if (c == u'-')
            next |= kAfterHyphen;
        else if (c == u'\'')
            next |= kPlain | kSingleQuoted;
        else if (c != u'[' && c != u']')
            next |= kPlain;
    }
    if (states & kDoubleQuoted) {
        if (c == u'"')
            next |= kPlain;
        else if (c != u'\n')
            next |= kDoubleQuoted;
    }
    if ((states & kAfterHyphen) && c != u'-' && c != u'>') next |= kPlain;
    if (states & kSingleQuoted) next |= c == u'\'' ? kPlain : kSingleQuoted;
    return next;
}

}  // namespace

SGMLTagReach::Outcome SGMLTagReach::Find(std::u16string_view ahead, std::size_t at, bool ended,
                                         std::size_t from, std::size_t* closing) {
    if (from < walkStart_ || from >= walkStart_ + states_.size()) {
        walkStart_ = from;
        states_.clear();
    } else if (from - walkStart_ > 4096 && (from - walkStart_) * 2 > states_.size()) {
        states_.erase(states_.begin(), states_.begin() + static_cast<long>(from - walkStart_));
        walkStart_ = from;
    }
    const std::size_t available = at + ahead.size();
    std::uint8_t states = kPlain;
    std::size_t accepted = kNone;  // where this walk's body may end so far, the furthest
    for (std::size_t x = from;; ++x) {
        if (x - at >= kLookAheadShortcutLimit) {
            states_.clear();
            return Outcome::kUnknown;
        }
        std::size_t k = x - walkStart_;
        if (k < states_.size() && states_[k] == states) {
            // The same states at the same place: from here on this is the kept walk.
            if (lastAccepted_ == kNone || lastAccepted_ < x) lastAccepted_ = accepted;
            if (decided_) return Decision(at, closing);
            // It waits for input at its end: go on from there.
            x = walkStart_ + states_.size() - 1;
            k = states_.size() - 1;
            states = states_[k];
            accepted = lastAccepted_;
        }
        if (k < states_.size())
            states_[k] = states;
        else
            states_.push_back(states);
        const bool end = x >= available;
        bool accepts = false;
        if (!end) states = Step(states, ahead[x - at], &accepts);
        if (accepts) accepted = x;
        if (end || states == 0) {
            states_.resize(k + 1);
            lastAccepted_ = accepted;
            decided_ = !end || ended;
            return decided_ ? Decision(at, closing) : Outcome::kUnknown;
        }
    }
}

SGMLTagReach::Outcome SGMLTagReach::Decision(std::size_t at, std::size_t* closing) const {
    if (lastAccepted_ == kNone) return Outcome::kNoTag;
    if (lastAccepted_ - at >= kLookAheadShortcutLimit) return Outcome::kUnknown;
    *closing = lastAccepted_;
    return Outcome::kTag;
}
