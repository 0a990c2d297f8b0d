// The sentence character buffers: the source sentence and its English, each
// character with the number of the alignment group that ties source and
// English words together, and attribute bits. Two-byte characters are kept
// as their two EUC-JP bytes with bit 7 cleared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace je {

inline constexpr std::int16_t kAlignmentEnd = -1;
inline constexpr std::int16_t kOverflowAlignment = -256;
inline constexpr std::uint8_t kFirstByte = 1;
inline constexpr std::uint8_t kSecondByte = 3;

struct SentenceCharBuffer {
    std::vector<std::uint8_t> characters;
    std::vector<std::int16_t> alignment;
    std::vector<std::uint8_t> attribute;
    std::vector<std::uint8_t> marks;
    std::vector<std::int16_t> extra;
    bool overflow = false;

    int Count() const { return static_cast<int>(characters.size()); }
    // The text with bit 7 of two-byte characters set again (EUC-JP).
    std::string Text() const;
};

// Appends one byte; once full, closes the buffer with its overflow mark and
// drops every later byte.
void buffer_append_char(SentenceCharBuffer& buffer, bool twoByte, std::uint8_t ch,
                        std::int16_t alignment, std::uint8_t attribute, std::int16_t extra);

// A source word of the sentence: its number and its characters (EUC-JP,
// two bytes each).
struct BufferSourceWord {
    int number = 0;
    std::string text;
};

// The source buffer of the words in order, ended by an ideographic space:
// the character count; groups receives the last word number + 3.
int build_source_buffer(const std::vector<BufferSourceWord>& words, SentenceCharBuffer& source,
                        int& groups);

// An output word of the English sentence.
struct BufferEnglishWord {
    std::string text;            // ASCII, or EUC-JP two-byte characters
    int sourceWord = -1;         // the first source word it translates; -1 none
    int sourceWords = 1;         // how many source words from there
    std::uint8_t kind = 0;       // bits 4-7 of its characters' attributes
    int parts = 1;               // parts of its surface text
    bool joinsNext = false;      // no space after it
    bool joinsPrevious = false;  // no space before it
};

// Lays the English words out in the target buffer, ties them to their
// source characters in both buffers and cross-checks the groups: the target
// buffer's character count; groups receives the number of groups.
int assemble_english_sentence(const std::vector<BufferEnglishWord>& words,
                              SentenceCharBuffer& source, SentenceCharBuffer& target, int& groups);

// Both buffers of a translated sentence.
struct SentenceBuffers {
    SentenceCharBuffer source;
    SentenceCharBuffer target;
    int sourceGroups = 0;
    int groups = 0;
};

// The English text of a target buffer: without its end space, its first
// letter capitalised.
std::string english_sentence_text(const SentenceCharBuffer& target);

// Negates every group number of one buffer that the other lacks.
void buffers_cross_check(SentenceCharBuffer& source, SentenceCharBuffer& target);

}  // namespace je
