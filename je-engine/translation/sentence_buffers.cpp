/*
 * Builds the character buffers of a source sentence and its English translation, and links the two
 * by group numbers. build_source_buffer runs first and gives each source word a negative number.
 * assemble_english_sentence then writes the English characters and turns the numbers of the source
 * words they translate positive, with the same number on both sides. The closing cross-check makes
 * groups found on one side only negative again. Appending goes through buffer_append_char, which
 * keeps the parallel arrays in step and closes a full buffer with a star.
 */
#include "je-engine/translation/sentence_buffers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace je {
namespace {

// Two-byte characters arrive one byte at a time, and the lower limit is tested for each byte.
constexpr std::size_t kSingleByteCapacity = 4095;
constexpr std::size_t kTwoByteCapacity = 4094;
constexpr std::uint8_t kOverflowStar = '*';
constexpr std::uint8_t kBlackStar[2] = {0x21, 0x7A};  // ★ with bit 7 cleared
constexpr std::uint8_t kIdeographicSpace[2] = {0x21, 0x21};

// The five arrays share one index per byte, so they grow here and shrink in PopLast together.
void Push(SentenceCharBuffer& buffer, std::uint8_t ch, std::int16_t alignment,
          std::uint8_t attribute, std::int16_t extra) {
    buffer.characters.push_back(ch);
    buffer.alignment.push_back(alignment);
    buffer.attribute.push_back(attribute);
    buffer.marks.push_back(0);
    buffer.extra.push_back(extra);
}

void PopLast(SentenceCharBuffer& buffer) {
    buffer.characters.pop_back();
    buffer.alignment.pop_back();
    buffer.attribute.pop_back();
    buffer.marks.pop_back();
    buffer.extra.pop_back();
}

// Once overflow is set, later appends are ignored, so the star stays the last character and no end
// blank follows it.
void CloseWithMark(SentenceCharBuffer& buffer, bool twoByte) {
    buffer.overflow = true;
    if (!twoByte) {
        if (!buffer.characters.empty()) PopLast(buffer);
        Push(buffer, kOverflowStar, kOverflowAlignment, 0, -1);
        return;
    }
    // Whole characters go until the mark fits.
    const auto dropDangling = [&] {
        if (!buffer.attribute.empty() && (buffer.attribute.back() & 0x03) == kFirstByte)
            PopLast(buffer);
    };
    // The second byte may be the one that was refused, which leaves its first byte alone at the
    // end.
    dropDangling();
    // From 4094 bytes ending in a two-byte character, both its bytes go, leaving 4092, and the
    // star brings the buffer to 4094.
    while (buffer.characters.size() + 2 > kSingleByteCapacity) {
        PopLast(buffer);
        dropDangling();
    }
    Push(buffer, kBlackStar[0], kOverflowAlignment, kFirstByte, -1);
    Push(buffer, kBlackStar[1], kOverflowAlignment, kSecondByte, -1);
}

}  // namespace

// Two-byte characters are stored with bit 7 cleared. The low attribute bits tell them from single
// bytes, and the bit is set again here.
std::string SentenceCharBuffer::Text() const {
    std::string text;
    text.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const bool twoByte = (attribute[i] & 0x03) != 0;
        text += static_cast<char>(twoByte ? characters[i] | 0x80 : characters[i]);
    }
    return text;
}

// The character that meets a full buffer is itself dropped, and the star takes its place.
void buffer_append_char(SentenceCharBuffer& buffer, bool twoByte, std::uint8_t ch,
                        std::int16_t alignment, std::uint8_t attribute, std::int16_t extra) {
    if (buffer.overflow) return;
    const std::size_t capacity = twoByte ? kTwoByteCapacity : kSingleByteCapacity;
    if (buffer.characters.size() >= capacity) {
        CloseWithMark(buffer, twoByte);
        return;
    }
    Push(buffer, ch, alignment, attribute, extra);
}

// The words' text is taken as two-byte throughout: even offsets are first bytes and odd ones
// second bytes.
int build_source_buffer(const std::vector<BufferSourceWord>& words, SentenceCharBuffer& source,
                        int& groups) {
    source = {};
    int last = -1;
    for (const BufferSourceWord& word : words) {
        // Word 0 becomes -2 and word 3 becomes -5. The negative sign means that no English word
        // has claimed the characters yet.
        const auto alignment = static_cast<std::int16_t>(-word.number - 2);
        for (std::size_t i = 0; i < word.text.size(); ++i)
            buffer_append_char(source, true, static_cast<std::uint8_t>(word.text[i]) & 0x7F,
                               alignment, i % 2 == 0 ? kFirstByte : kSecondByte, -1);
        last = word.number;
    }
    buffer_append_char(source, true, kIdeographicSpace[0], kAlignmentEnd, kFirstByte, -1);
    buffer_append_char(source, true, kIdeographicSpace[1], kAlignmentEnd, kSecondByte, -1);
    // Word n can later become group n + 2, so the count is one above the last word's group, or 2
    // without words.
    groups = last + 3;
    return source.Count();
}

// Expects the source buffer as build_source_buffer left it, with its words still negative, and
// changes both its alignment and its attributes.
int assemble_english_sentence(const std::vector<BufferEnglishWord>& words,
                              SentenceCharBuffer& source, SentenceCharBuffer& target, int& groups) {
    target = {};
    std::vector<std::int16_t> sourceAlignment = source.alignment;
    // New groups of their own count down from below every source word's.
    int running = -1;
    // If the lowest number is -5, the first group without a source becomes -6, so it cannot
    // collide with a source word's.
    for (const std::int16_t value : sourceAlignment)
        if (value != kOverflowAlignment) running = std::min<int>(running, value);
    groups = 2;
    const BufferEnglishWord* previous = nullptr;
    for (const BufferEnglishWord& word : words) {
        // A skipped word does not become previous, so the blank depends on the last word really
        // written.
        if (word.parts <= 0 || word.text.empty()) continue;
        int alignment;
        if (word.sourceWord >= 0) {
            alignment = word.sourceWord + 2;
            groups = std::max(groups, alignment);
            // The word's source characters join its group.
            for (std::size_t i = 0; i < sourceAlignment.size(); ++i) {
                const int number = -sourceAlignment[i] - 2;
                // Only characters still negative can join, so the first English word to claim a
                // source word keeps it. Source word 3 turns from -5 to 5.
                if (sourceAlignment[i] <= -2 && number >= word.sourceWord &&
                    number < word.sourceWord + word.sourceWords) {
                    sourceAlignment[i] = static_cast<std::int16_t>(alignment);
                    source.attribute[i] |= static_cast<std::uint8_t>(word.kind << 4);
                }
            }
        } else {
            alignment = --running;
            groups = std::max(groups, -running);
        }
        // The blank belongs to the group of the word it precedes.
        if (target.Count() > 0 && !(previous && previous->joinsNext) && !word.joinsPrevious)
            buffer_append_char(target, false, ' ', static_cast<std::int16_t>(alignment), 0, -1);
        std::uint8_t attribute = static_cast<std::uint8_t>(word.kind << 4);
        if (word.parts > 1 && word.sourceWord >= 0) attribute |= 0x08;
        bool inTwoByte = false;
        bool first = true;
        for (std::size_t i = 0; i < word.text.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(word.text[i]);
            // A high byte at the very end of the text has no partner and is written as a single
            // byte.
            const bool twoByte = byte >= 0x80 && i + 1 < word.text.size();
            // A switch between one-byte and two-byte text starts a group.
            if (!first && twoByte != inTwoByte) alignment = --running;
            groups = std::max(groups, std::abs(alignment));
            inTwoByte = twoByte;
            first = false;
            const auto value = static_cast<std::int16_t>(alignment);
            if (twoByte) {
                buffer_append_char(target, true, byte & 0x7F, value, attribute | kFirstByte, -1);
                // The index moves past the second byte here, so the loop does not read it as a
                // character of its own.
                buffer_append_char(target, true, static_cast<std::uint8_t>(word.text[++i]) & 0x7F,
                                   value, attribute | kSecondByte, -1);
            } else {
                buffer_append_char(target, false, byte, value, attribute, -1);
            }
        }
        previous = &word;
    }
    source.alignment = sourceAlignment;
    // The end blank must be in place before the cross-check, which compares the groups of the
    // finished buffers.
    buffer_append_char(target, false, ' ', kAlignmentEnd, 0, -1);
    groups = std::abs(groups) + 1;
    buffers_cross_check(source, target);
    return target.Count();
}

std::string english_sentence_text(const SentenceCharBuffer& target) {
    std::string text = target.Text();
    // The alignment is tested as well, so only the blank added as the end mark is dropped. A
    // buffer closed by an overflow has none.
    if (!text.empty() && text.back() == ' ' && target.alignment.back() == kAlignmentEnd)
        text.pop_back();
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// A group can lose its partner when the target overflows, or when an earlier English word has
// already claimed the source word. A 5 found on one side only becomes -5.
void buffers_cross_check(SentenceCharBuffer& source, SentenceCharBuffer& target) {
    // The group numbers of a buffer, marked in a table by number: every
    // sentence passes here.
    const auto groupsOf = [](const SentenceCharBuffer& buffer) {
        std::vector<bool> groups;
        for (const std::int16_t value : buffer.alignment) {
            if (value < 0) continue;
            if (static_cast<std::size_t>(value) >= groups.size())
                groups.resize(static_cast<std::size_t>(value) + 1);
            groups[static_cast<std::size_t>(value)] = true;
        }
        return groups;
    };
    // Both tables are taken before either buffer changes, so negating one side cannot affect the
    // test of the other.
    const std::vector<bool> inSource = groupsOf(source);
    const std::vector<bool> inTarget = groupsOf(target);
    const auto negateMissing = [](SentenceCharBuffer& buffer, const std::vector<bool>& other) {
        for (std::int16_t& value : buffer.alignment)
            if (value >= 0 && (static_cast<std::size_t>(value) >= other.size() ||
                               !other[static_cast<std::size_t>(value)]))
                value = static_cast<std::int16_t>(-value);
    };
    negateMissing(source, inTarget);
    negateMissing(target, inSource);
}

}  // namespace je
