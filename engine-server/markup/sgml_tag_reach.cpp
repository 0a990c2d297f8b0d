#include "engine-server/markup/sgml_tag_reach.h"

#include "engine-server/pipeline/utf16_flex_scanner.h"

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
    std::uint8_t state = kPlain;
    std::size_t x = from;
    for (;; ++x) {
        if (x - at >= kLookAheadShortcutLimit) {
            states_.clear();
            return Outcome::kUnknown;
        }
        const std::size_t k = x - walkStart_;
        if (k < states_.size()) {
            if (states_[k] == state) {
                // The same state at the same place: the rest of the walk is the kept one.
                if (decided_) break;
                x = walkStart_ + states_.size() - 1;
                state = states_.back();
                states_.pop_back();
            } else {
                states_.resize(k);
            }
        }
        states_.push_back(state);
        decided_ = true;
        if (x >= available) {
            decided_ = ended;
            outcome_ = ended ? Outcome::kNoTag : Outcome::kUnknown;
            break;
        }
        const char16_t c = ahead[x - at];
        if (state == kQuoted) {
            if (c == u'\n') {
                outcome_ = Outcome::kNoTag;
                break;
            }
            if (c == u'"') state = kPlain;
        } else if (state == kHyphen) {
            if (c == u'-' || c == u'>') {
                outcome_ = Outcome::kNoTag;
                break;
            }
            state = kPlain;
        } else if (c == u'>') {
            outcome_ = Outcome::kTag;
            closing_ = x;
            break;
        } else if (c == u'[' || c == u']') {
            outcome_ = Outcome::kNoTag;
            break;
        } else if (c == u'\'') {
            outcome_ = Outcome::kUnknown;
            break;
        } else if (c == u'"') {
            state = kQuoted;
        } else if (c == u'-') {
            state = kHyphen;
        }
    }
    if (outcome_ == Outcome::kTag) {
        if (closing_ - at >= kLookAheadShortcutLimit) return Outcome::kUnknown;
        *closing = closing_;
    }
    return outcome_;
}
