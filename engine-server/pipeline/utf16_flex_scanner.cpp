#include "engine-server/pipeline/utf16_flex_scanner.h"

CharClassTable::CharClassTable(unsigned char otherClass, std::initializer_list<Range> ranges) {
    for (std::size_t c = 0; c < classes_.size(); ++c)
        classes_[c] = c < 0x80 ? static_cast<unsigned char>(c) : otherClass;
    classes_[0] = otherClass;
    for (const Range& r : ranges)
        for (std::size_t c = r.first; c <= r.last; ++c) classes_[c] = r.byteClass;
}

bool AddressMarkLookout::NoMarkAhead(std::u16string_view ahead, std::size_t at, bool inputEnded) {
    if (at > cursor_) {
        cursor_ = at;
        lastMark_ = kNone;
        runEnded_ = false;
    }
    // Letters of class \x86 end no run here: an address may begin with one.
    for (; !runEnded_ && cursor_ < at + ahead.size(); ++cursor_) {
        const unsigned char c = classes_[ahead[cursor_ - at]];
        if (c == 0x01 || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
            c == ' ' || (c >= 0x81 && c <= 0x85)) {
            runEnded_ = true;
            break;
        }
        if (marks_.find(static_cast<char>(c)) != std::string_view::npos) lastMark_ = cursor_;
    }
    if (lastMark_ != kNone && lastMark_ >= at) return false;
    const std::size_t runEnd = runEnded_ ? cursor_ : at + ahead.size();
    return (runEnded_ || inputEnded) && runEnd - at < kLookAheadShortcutLimit;
}
