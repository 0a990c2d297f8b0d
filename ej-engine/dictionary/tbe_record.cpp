#include "ej-engine/dictionary/tbe_record.h"

#include "ej-engine/dictionary/sjis_text.h"

const std::string& TBERecord::TargetOfKind(int kind) const {
    static const std::string empty;
    const int index = TargetIndexOfKind(kind);
    return index < 0 ? empty : targets[index];
}

void TBERecord::SetTargetOfKind(int kind, std::string text) {
    const int index = TargetIndexOfKind(kind);
    if (index >= 0) targets[index] = std::move(text);
}

std::size_t SJISCharLength(const std::string& text, std::size_t at) {
    return ej::IsSJISLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

std::size_t WhitespaceLengthAt(const std::string& text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (ej::IsAsciiSpace(byte)) return 1;
    if (byte == 0x81 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x40)
        return 2;
    return 0;
}

void NormalizeKey(std::string& text, bool upper) {
    std::string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t space = WhitespaceLengthAt(text, at)) {
            pendingSpace = !out.empty();
            at += space;
            continue;
        }
        if (pendingSpace) out.push_back(' ');
        pendingSpace = false;
        const std::size_t length = SJISCharLength(text, at);
        if (length == 2) {
            out.append(text, at, 2);
        } else {
            const auto byte = static_cast<unsigned char>(text[at]);
            out.push_back(upper && ej::IsAsciiLower(byte) ? static_cast<char>(byte - 0x20)
                                                          : text[at]);
        }
        at += length;
    }
    text = std::move(out);
}

void TrimWhitespace(std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t space = WhitespaceLengthAt(text, begin);
        if (space == 0) break;
        begin += space;
    }
    // The end is found walking forward, so a trail byte is never taken for a space.
    std::size_t end = begin;
    for (std::size_t at = begin; at < text.size();) {
        const std::size_t space = WhitespaceLengthAt(text, at);
        at += space ? space : SJISCharLength(text, at);
        if (!space) end = at;
    }
    text = text.substr(begin, end - begin);
}
