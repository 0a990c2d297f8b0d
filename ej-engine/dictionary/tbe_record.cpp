#include "ej-engine/dictionary/tbe_record.h"

#include "ej-engine/base/sjis_text.h"

namespace ej {

const std::string& TBERecord::TargetOfKind(int kind) const {
    static const std::string empty;
    const int index = TargetIndexOfKind(kind);
    return index < 0 ? empty : targets[index];
}

void TBERecord::SetTargetOfKind(int kind, std::string text) {
    const int index = TargetIndexOfKind(kind);
    if (index >= 0) targets[index] = std::move(text);
}

// In place: every space written stands for at least one white-space byte
// read, so the writer never passes the reader.
void NormalizeKey(std::string& text, bool upper) {
    std::size_t written = 0;
    bool pendingSpace = false;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t space = WhitespaceLengthAt(text, at)) {
            pendingSpace = written > 0;
            at += space;
            continue;
        }
        if (pendingSpace) text[written++] = ' ';
        pendingSpace = false;
        if (SJISCharLength(text, at) == 2) {
            text[written++] = text[at];
            text[written++] = text[at + 1];
            at += 2;
        } else {
            const auto byte = static_cast<unsigned char>(text[at++]);
            text[written++] =
                static_cast<char>(upper && ej::IsAsciiLower(byte) ? byte - 0x20 : byte);
        }
    }
    text.resize(written);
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

}  // namespace ej
