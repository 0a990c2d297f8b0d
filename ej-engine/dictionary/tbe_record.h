// One example of a translation-memory archive: an English source sentence and
// up to three Japanese target texts, with where the record lives in its file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ej-engine/base/sjis_text.h"

namespace ej {

class TBEDictionary;

struct TBERecord {
    // Target kinds chosen by the translator: 23 picks the first target text,
    // 22 the second, 21 the third.
    static constexpr int kFirstTargetKind = 23;
    static constexpr int kLastTargetKind = 21;

    // Index 0..2 of a kind's target text; -1 for any other kind.
    static int TargetIndexOfKind(int kind) {
        return kind <= kFirstTargetKind && kind >= kLastTargetKind ? kFirstTargetKind - kind : -1;
    }
    // Empty for a kind that names no target text.
    const std::string& TargetOfKind(int kind) const;
    void SetTargetOfKind(int kind, std::string text);

    TBEDictionary* owner = nullptr;  // the archive a search result came from
    std::uint32_t forwardNode = 0;   // 0 when the record is not stored
    std::uint32_t backwardNode = 0;
    std::string source;  // text 1, the key
    std::string targets[3];
};

using TBERecordArray = std::vector<TBERecord>;

// Key form of a sentence, in place: leading white space dropped, inner runs
// made one space, trailing runs removed and, when `upper`, single-byte
// characters upper-cased. White space is ASCII white space or the
// ideographic space (81 40).
void NormalizeKey(std::string& text, bool upper);

// Drops leading and trailing white space of the same kind; inner runs stay.
void TrimWhitespace(std::string& text);

// Length of the code-page-932 character at `at` (1 or 2; 1 for a lead byte
// that ends the text).
inline std::size_t SJISCharLength(const std::string& text, std::size_t at) {
    return ej::IsSJISLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}
// Length of the white-space character at `at`, 0 when it is none.
inline std::size_t WhitespaceLengthAt(const std::string& text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (ej::IsAsciiSpace(byte)) return 1;
    if (byte == 0x81 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x40)
        return 2;
    return 0;
}

}  // namespace ej
