/*
 * Finds the stretches of text that no known word covers. One part turns raw EUC text into evenly
 * two-byte characters with a map back to source offsets. The other takes sentences one at a time
 * under a lock, marks the characters that known words cover, and reports the gaps as source
 * offsets and lengths, with the place where the next call should resume.
 */
#include "je-engine/morphology/unknown_word_collection.h"

#include <algorithm>
#include <cstring>

#include "je-engine/morphology/source_word_registration.h"
#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

constexpr std::uint16_t kIdeographicSpace = 0xA1A1;
constexpr std::uint16_t kFillCode = 0xFFFF;
constexpr std::uint16_t kParagraphBreak = 0xADA3;
constexpr std::uint16_t kParagraphBreakAlt = 0xA2B6;
constexpr std::uint16_t kPlaceholder = 0xA3B0;  // "０", standing for a single byte
constexpr int kLockAttempts = 5;

bool is_separator(std::uint16_t ch) {
    return ch == kFillCode || ch == kParagraphBreak || ch == kParagraphBreakAlt ||
           ch == kIdeographicSpace || ch < 0x0100;
}

// Rows 0xA1, 0xA2 and 0xAD pass whole; row 0xA3 passes only for its digits, capitals and small
// letters.
bool symbol_or_alnum(std::uint8_t lead, std::uint8_t trail) {
    if (lead == 0xA1 || lead == 0xA2 || lead == 0xAD) return true;
    if (lead != 0xA3) return false;
    return (trail >= 0xB0 && trail <= 0xB9) || (trail >= 0xC1 && trail <= 0xDA) ||
           (trail >= 0xE1 && trail <= 0xFA);
}

// Two offsets go with two bytes, so character c starts at offsets[2 * c] and ends at offsets[2 * c
// + 1]. "あA" gives 0, 2, 2, 3 and then the closing 3.
void append_char(PreparedUnknownText& out, std::uint16_t ch, std::int32_t from, std::int32_t to) {
    out.text += static_cast<char>(ch >> 8);
    out.text += static_cast<char>(ch & 0xFF);
    out.offsets.push_back(from);
    out.offsets.push_back(to);
}

}  // namespace

PreparedUnknownText unknown_text_prepare(std::string_view euc, bool altParagraphBreak) {
    PreparedUnknownText out;
    std::size_t at = 0;
    // Leading blanks, control bytes and line feeds are dropped here, so they never make a
    // paragraph break. Offsets still count from the start of euc, not from the first character
    // kept.
    for (;;) {
        if (at + 1 < euc.size() && static_cast<std::uint8_t>(euc[at]) == 0xA1 &&
            static_cast<std::uint8_t>(euc[at + 1]) == 0xA1) {
            at += 2;
        } else if (at < euc.size() && static_cast<std::uint8_t>(euc[at]) <= 0x20) {
            ++at;
        } else {
            break;
        }
    }
    out.skipped = static_cast<std::int32_t>(at);
    bool lineFeed = false;  // a line feed waits to see whether another follows
    std::int32_t lineFeedAt = 0;
    while (at < euc.size()) {
        const auto b = static_cast<std::uint8_t>(euc[at]);
        // A carriage return leaves lineFeed as it is, so "\r\n\r\n" still makes one break. In
        // "a\r\n\r\nb" that break covers offsets 2 to 5.
        if (b == '\r') {
            ++at;
            continue;
        }
        // A single line feed puts out nothing, and the characters around it become neighbours. The
        // second one makes the break and clears the wait, so four in a row make two breaks.
        if (b == '\n') {
            if (lineFeed) {
                append_char(out, altParagraphBreak ? kParagraphBreakAlt : kParagraphBreak,
                            lineFeedAt, static_cast<std::int32_t>(at + 1));
                lineFeed = false;
            } else {
                lineFeed = true;
                lineFeedAt = static_cast<std::int32_t>(at);
            }
            ++at;
            continue;
        }
        lineFeed = false;
        if (b & 0x80) {
            // A lead byte without its second byte ends the text.
            if (at + 1 >= euc.size() || !(static_cast<std::uint8_t>(euc[at + 1]) & 0x80)) break;
            append_char(out,
                        static_cast<std::uint16_t>(b << 8 | static_cast<std::uint8_t>(euc[at + 1])),
                        static_cast<std::int32_t>(at), static_cast<std::int32_t>(at + 2));
            at += 2;
            continue;
        }
        // Any other single byte, a blank inside the text included, becomes one two-byte character
        // that maps to one source byte.
        append_char(out, kPlaceholder, static_cast<std::int32_t>(at),
                    static_cast<std::int32_t>(at + 1));
        ++at;
    }
    out.offsets.push_back(static_cast<std::int32_t>(at));
    return out;
}

bool unknown_word_known(const SourceWord& word) {
    if (!word.Live()) return false;
    // A dictionary entry is not enough by itself: its category must not be an unknown one. The
    // tests after this also accept words without an entry.
    if (word.entry_ref != 0 && !IsUnknownCategory(word.category)) return true;
    if (std::strcmp(word.pos, "x") == 0 || std::strcmp(word.pos, "NUM") == 0) return true;
    if (word.word_flags & kCharAddress) return true;
    // The length is bounded by the field, and an odd one is refused because the loop reads bytes
    // in pairs. ＡＢ・ passes as known, ＡＢい does not.
    const std::size_t bytes = strnlen(word.surface, kSurfaceBytes);
    if (bytes == 0 || bytes % 2 != 0) return false;
    for (std::size_t k = 0; k < bytes; k += 2) {
        if (!symbol_or_alnum(static_cast<std::uint8_t>(word.surface[k]),
                             static_cast<std::uint8_t>(word.surface[k + 1])))
            return false;
    }
    return true;
}

std::vector<UnknownWordSpan> unknown_runs(std::span<const std::uint16_t> chars,
                                          const SourceWordLattice& lattice) {
    // A longer sentence is checked as far as the map reaches.
    const int length = std::min(static_cast<int>(chars.size()), kCoverageChars);
    std::vector<char> known(static_cast<std::size_t>(length), 0);
    for (int w = 1; w < lattice.count(); ++w) {
        const SourceWord& word = lattice[w];
        if (!unknown_word_known(word)) continue;
        // Word starts count from 1 and the map from 0: start 3 with length 2 marks entries 2 and
        // 3. Parts outside the map are left out.
        for (int c = word.start - 1; c < word.start - 1 + word.length; ++c) {
            if (c >= 0 && c < length) known[static_cast<std::size_t>(c)] = 1;
        }
    }
    std::vector<UnknownWordSpan> runs;
    int c = 0;
    // With six characters, 0 and 1 known and a separator at 4, the runs are {2, 2} and {5, 1}.
    while (c < length) {
        if (known[static_cast<std::size_t>(c)] || is_separator(chars[c])) {
            ++c;
            continue;
        }
        // A separator ends the run: spans hold unknown characters only.
        const int start = c;
        while (c < length && !known[static_cast<std::size_t>(c)] && !is_separator(chars[c])) ++c;
        runs.push_back({start, c - start});
    }
    return runs;
}

// Returns 0 when done, also with no spans at the end of the text, -1 when the lock could not be
// had, and -2 when the next sentence failed. The spans hold source offsets and lengths, not
// character counts.
int collect_unknown_words(UnknownWordSentences& sentences, const UnknownWordLock& lock,
                          std::size_t capacity, std::vector<UnknownWordSpan>& spans,
                          std::int32_t& resume, std::int32_t textEnd) {
    capacity = std::min(capacity, kMaxUnknownWords);
    spans.clear();
    resume = textEnd;
    // Each round takes the lock anew for one piece of text. Rounds go on while no span has been
    // found, or while the sentence continues in its next piece.
    for (;;) {
        bool held = false;
        for (int attempt = 0; attempt < kLockAttempts && !held; ++attempt) held = lock.take();
        if (!held) return -1;
        int result = 0;
        try {
            result = sentences.Next();
        } catch (...) {
            // The lock is given back before the exception goes on, or later calls could not take
            // it.
            lock.release();
            throw;
        }
        if (result != 0) {
            lock.release();
            if (result == 1) {
                // An earlier round may have moved resume to the end of its sentence, so it is set
                // back to the text's end.
                resume = textEnd;
                return 0;
            }
            return -2;
        }
        const auto chars = sentences.Chars();
        resume = sentences.CharOffset(static_cast<int>(chars.size()));
        bool full = false;
        for (const UnknownWordSpan& run : unknown_runs(chars, sentences.Lattice())) {
            if (spans.size() >= capacity) {
                // The first run that does not fit becomes the resume point, so the next call can
                // begin with it. With capacity 2, that is the start of the third run.
                resume = sentences.CharOffset(run.start);
                full = true;
                break;
            }
            const std::int32_t start = sentences.CharOffset(run.start);
            const std::int32_t end = sentences.CharOffset(run.start + run.length);
            spans.push_back({start, end - start});
        }
        // Characters, lattice and offsets of the current sentence have all been read by now, so
        // the lock can go before the next round.
        lock.release();
        // A sentence the cutter split goes on in its next piece.
        if (full || capacity == 0 || (!spans.empty() && !sentences.SentenceContinues())) break;
    }
    return 0;
}

}  // namespace je
