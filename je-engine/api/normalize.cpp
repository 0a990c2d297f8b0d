/*
 * Runs a single left-to-right pass, katakana_normalize, over text in either code; KanaText hides
 * how the two codes spell kana and marks. Kana are composed as Shift-JIS codes, and Emit turns the
 * result back into EUC-JP where needed. The normalize_source pair picks the code from the engine
 * state, while the katakana_normalize_ pair fixes it. The word helpers at the end ignore that
 * mode.
 */
#include "je-engine/api/normalize.h"

#include <new>

#include "je-engine/base/engine_state.h"

namespace je {
namespace {

// What differs between the Shift-JIS and the EUC-JP worker.
struct KanaText {
    bool euc;
    std::string_view text;

    // Past the end this gives 0, which matches no kana or mark, so the look-ahead below needs no
    // bounds checks.
    Byte at(std::size_t pos) const { return pos < text.size() ? static_cast<Byte>(text[pos]) : 0; }
    // The half-width katakana byte at pos and its length, or 0.
    Byte Halfwidth(std::size_t pos, std::size_t& length) const {
        if (!euc) {
            length = 1;
            return is_halfwidth_kana(at(pos)) ? at(pos) : 0;
        }
        length = 2;
        return at(pos) == 0x8E && is_halfwidth_kana(at(pos + 1)) ? at(pos + 1) : 0;
    }
    // 1 for a voiced, 2 for a semi-voiced mark at pos (with its length), else 0.
    int Mark(std::size_t pos, std::size_t& length) const {
        // Both EUC-JP forms of a mark take two bytes (8E DE, A1 AB); a half-width mark in
        // Shift-JIS takes one.
        length = 2;
        const unsigned pair = at(pos) << 8 | at(pos + 1);
        if (!euc) {
            if (at(pos) == 0xDE || at(pos) == 0xDF) {
                length = 1;
                return at(pos) == 0xDE ? 1 : 2;
            }
            return pair == 0x814A ? 1 : pair == 0x814B ? 2 : 0;
        }
        if (pair == 0x8EDE || pair == 0xA1AB) return 1;
        if (pair == 0x8EDF || pair == 0xA1AC) return 2;
        return 0;
    }
    // The Shift-JIS code of a full-width katakana at pos, or 0.
    unsigned fullwidth_kana(std::size_t pos) const {
        const unsigned pair = at(pos) << 8 | at(pos + 1);
        if (!euc) return pair >= 0x8340 && pair <= 0x8396 ? pair : 0;
        if (pair < 0xA5A1 || pair > 0xA5F6) return 0;
        Byte sjis[2];
        euc_char_to_sjis(at(pos), at(pos + 1), sjis);
        return sjis[0] << 8 | sjis[1];
    }
    bool two_byte(std::size_t pos) const {
        const Byte b = at(pos);
        // In Shift-JIS, A1 to DF are left out because half-width katakana are single bytes there.
        return euc ? (b & 0x80) != 0 : (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    }
    // For EUC-JP, 83 4B becomes JIS 25 2C, and the high bits make it A5 AC.
    void Emit(const Byte sjis[2], std::string& out) const {
        Byte pair[2] = {sjis[0], sjis[1]};
        if (euc) {
            sjis_char_to_jis(sjis[0], sjis[1], pair);
            pair[0] |= 0x80;
            pair[1] |= 0x80;
        }
        out.push_back(static_cast<char>(pair[0]));
        out.push_back(static_cast<char>(pair[1]));
    }
};

int katakana_normalize(const KanaText& in, std::string& out, std::size_t size,
                       const OffsetMap* inputMap, OffsetMap* outputMap) {
    // The text must not point into out, which is emptied before the first read.
    out.clear();
    auto mapAt = [&](std::size_t inputPos) -> std::int16_t {
        return inputMap && inputPos < inputMap->size() ? (*inputMap)[inputPos] : 0;
    };
    auto note = [&](std::size_t outputPos, std::size_t inputPos) {
        if (!outputMap) return;
        if (outputMap->size() <= outputPos) outputMap->resize(outputPos + 1, 0);
        (*outputMap)[outputPos] = mapAt(inputPos);
    };
    int cut = 0;
    std::size_t i = 0;
    while (i < in.text.size()) {
        // Room for a two-byte character and the NUL is required even before a one-byte one: with
        // size 5, "abcdef" stops after "abc", since 3 + 3 > 5.
        if (out.size() + 3 > size) {
            cut = 1;
            break;
        }
        const std::size_t start = i;
        const std::size_t written = out.size();
        std::size_t length = 0;
        std::size_t markLength = 0;
        Byte sjis[2];
        if (in.at(i) == '\r' && in.at(i + 1) == '\n') {
            // Only the CR is dropped; the next round copies the LF, which maps to its own input
            // position.
            ++i;
            continue;
        }
        if (const Byte half = in.Halfwidth(i, length)) {
            const int form = in.Mark(i + length, markLength);
            if (form != 0 && halfwidth_kana_voiced(half, form, sjis)) {
                length += markLength;
            } else {
                // A kana without a voiced form is written plain and its mark is left for the next
                // round: B1 DE gives 83 41, then 81 4A.
                halfwidth_kana_voiced(half, 0, sjis);
            }
            in.Emit(sjis, out);
            i += length;
        } else if (const unsigned kana = in.fullwidth_kana(i);
                   kana != 0 && in.Mark(i + 2, markLength) != 0 &&
                   halfwidth_kana_voiced(halfwidth_kana_of(kana), in.Mark(i + 2, markLength),
                                         sjis)) {
            in.Emit(sjis, out);
            // The mark may be shorter than the kana: in Shift-JIS, 83 4A DE advances by 3.
            i += 2 + markLength;
        } else if (in.two_byte(i)) {
            // A lone lead byte is dropped without counting as a cut, so the result stays 0.
            if (i + 1 >= in.text.size()) break;
            out.append(in.text.substr(i, 2));
            i += 2;
        } else {
            out.push_back(in.text[i++]);
        }
        // A composed character maps to its kana, not to the mark.
        note(written, start);
    }
    // The end entry is the first unconverted byte after a cut, otherwise the end of the input.
    note(out.size(), cut ? i : in.text.size());
    return cut;
}

int normalize_by_mode(std::string_view text, std::string& out, std::size_t size,
                      const OffsetMap* inputMap, OffsetMap* outputMap) {
    const int mode = engine_state().codeMode;
    if (mode == 0 || mode == 1)
        return katakana_normalize(KanaText{mode == 0, text}, out, size, inputMap, outputMap);
    // Size 0 is tested first because size - 1 would wrap around. This copy leaves outputMap
    // untouched.
    out.assign(text.substr(0, size == 0 ? 0 : std::min(text.size(), size - 1)));
    return out.size() < text.size() ? 1 : 0;
}

}  // namespace

int katakana_normalize_sjis(bool mapped, std::string_view text, std::string& out, std::size_t size,
                            const OffsetMap* inputMap, OffsetMap* outputMap) {
    // Null maps switch the mapping off in the worker.
    return katakana_normalize(KanaText{false, text}, out, size, mapped ? inputMap : nullptr,
                              mapped ? outputMap : nullptr);
}

int katakana_normalize_euc(bool mapped, std::string_view text, std::string& out, std::size_t size,
                           const OffsetMap* inputMap, OffsetMap* outputMap) {
    return katakana_normalize(KanaText{true, text}, out, size, mapped ? inputMap : nullptr,
                              mapped ? outputMap : nullptr);
}

int normalize_source(std::string_view text, std::string& out, std::size_t size) {
    return normalize_by_mode(text, out, size, nullptr, nullptr);
}

int normalize_source_mapped(std::string_view text, std::string& out, std::size_t size,
                            const OffsetMap& inputMap, OffsetMap& outputMap) {
    return normalize_by_mode(text, out, size, &inputMap, &outputMap);
}

int to_full_width_text(std::string& text) {
    try {
        // Only std::bad_alloc becomes a 1; other exceptions reach the caller.
        text = ascii_text_to_fullwidth(text, true);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

int to_half_width_text(std::string& text) {
    try {
        text = fullwidth_string_to_ascii(text);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

Byte full_width_to_ascii(Byte first, Byte second) {
    // This row needs its high bits set: A3 C1 gives 41, 'A', but a first byte of 23 ends in 0.
    if (first == 0xA3) return second >= 0xB0 && second <= 0xFA ? second & 0x7F : 0;
    if ((first & 0x7F) != 0x21) return 0;
    // Setting bit 7 lets 21 63 be looked up as A1 E3, giving '<'.
    return fullwidth_word_char_to_ascii(0xA1, second | 0x80);
}

}  // namespace je
