/*
 * Checks a registration or deletion completely, then edits the dictionary's word list in memory
 * and commits it. The checks run in a fixed order and the first failure decides the result code.
 * Both operations find a record by source word and part of speech, and a line in it by its first
 * item alone. The list is edited through Change, and Store turns the outcome of the commit into a
 * result code.
 */
#include "je-engine/entries/user_registration.h"

#include <algorithm>

namespace je {
namespace {

constexpr std::size_t kMaxSourceWordBytes = 79;
constexpr std::size_t kMaxTargetTextBytes = 500;
// At 6 bytes a record, 85 records take 510 bytes and fit the tail; an 86th would need 516.
constexpr std::size_t kOneCharacterRecordBytes = 6;
constexpr std::size_t kMaxBucketTailBytes = 511;

int CheckSourceWord(std::string_view word) {
    // Odd lengths are refused too, so the longest word that passes has 78 bytes, or 39 two-byte
    // characters.
    if (word.empty() || word.size() > kMaxSourceWordBytes || word.size() % 2 != 0) return 3;
    for (char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0xA1 || byte == 0xFF) return 3;
    }
    return 0;
}

// A registered target text: one or more lines of ASCII and two-byte
// characters, the first item (up to TAB or LF) not empty.
int CheckTargetText(std::string_view text) {
    if (text.empty() || text[0] == '\t' || text[0] == '\n') return 4;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0) return 4;
        if (c < 0x80) continue;
        // A lead byte at the very end has no second byte. Testing this here also keeps the read of
        // text[++i] in range.
        if (c < 0xA1 || c == 0xFF || i + 1 == text.size()) return 4;
        const auto next = static_cast<unsigned char>(text[++i]);
        if (next < 0xA1 || next == 0xFF) return 4;
    }
    return 0;
}

bool Named(const std::vector<std::string>& names, std::string_view name) {
    // An empty name is never found, even if the table has an empty entry.
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

int CheckWords(const CodeTableContents& codes, std::string_view sourceWord,
               std::string_view targetText, std::string_view sourcePos) {
    if (const int bad = CheckSourceWord(sourceWord)) return bad;
    if (const int bad = CheckTargetText(targetText)) return bad;
    if (!Named(codes.sourceNames, sourcePos)) return 5;
    return 0;
}

std::string_view FirstItem(std::string_view line) {
    return line.substr(0, line.find_first_of("\t\n"));
}

// The position of the line whose first item is `target`, or npos.
std::size_t FindLine(const std::string& text, std::string_view target) {
    // For "academy\tnVQS\nschool\tnCQS\n" and the target "school", the first line ends at 12, the
    // search goes on at 13, and 13 is returned. What follows the TAB is not compared, so the same
    // target with another category counts as the same line.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line =
            std::string_view(text).substr(at, end == std::string::npos ? end : end - at);
        if (FirstItem(line) == target) return at;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return std::string::npos;
}

int Store(UserDictionary& dictionary) {
    try {
        dictionary.Commit();
        // The writer's refusal is caught ahead of the general handler, which would otherwise
        // report it as -1.
        return 0;
    } catch (const DictionaryBuildError&) {
        // What the writer refuses once the checks passed: an entry beyond
        // four pages, or an index or data area that cannot grow.
        return 6;
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

int prop_text_parse(const CodeTableContents& codes, std::string_view text, std::uint32_t& bits,
                    std::uint32_t& keepMask) {
    // The neutral start: an empty text returns 0 with no bits set and all old bits kept. After a 9
    // both outputs may hold the items read so far, so a caller must not use them.
    bits = 0;
    keepMask = 0xFFFFFFFFu;
    while (!text.empty()) {
        if (text[0] != '(') return 9;
        const std::size_t close = text.find(')');
        // For "(kind c)" the blank is at 5 and the parenthesis at 7, giving the name "kind" and
        // the value "c". The name ends at the first blank; a later one would belong to the value.
        const std::size_t blank = text.find(' ');
        if (close == std::string_view::npos || blank == std::string_view::npos || blank > close)
            return 9;
        const std::string_view name = text.substr(1, blank - 1);
        const std::string_view value = text.substr(blank + 1, close - blank - 1);
        const auto group = std::find_if(codes.propertyGroups.begin(), codes.propertyGroups.end(),
                                        [&](const PropertyGroup& g) { return g.name == name; });
        // Items outside the groups would go to the entry's extra properties,
        // which this store does not write: refused rather than dropped.
        if (group == codes.propertyGroups.end()) return 9;
        const auto found = std::find(group->values.begin(), group->values.end(), value);
        if (found == group->values.end()) return 9;
        // Values count from 1, which leaves 0 in a group's bits for no value.
        const auto number = static_cast<std::uint32_t>(found - group->values.begin() + 1);
        // The group's bits are cleared first, so when a group is named twice the last item wins
        // instead of mixing with the earlier one.
        bits = (bits & ~group->mask) | ((number << group->shift) & group->mask);
        keepMask &= ~group->mask;
        text.remove_prefix(close + 1);
    }
    return 0;
}

int udic_add(UserDictionary& dictionary, std::string_view sourceWord, std::string_view targetText,
             std::string_view sourcePos, std::uint32_t levelAndFlags, std::string_view targetPos,
             std::string_view propertyText, int options) {
    const CodeTableContents& codes = dictionary.Codes();
    if (const int bad = CheckWords(codes, sourceWord, targetText, sourcePos)) return bad;
    const std::uint32_t level = levelAndFlags & 0x3F;
    const std::uint32_t flags = levelAndFlags >> 6;
    // The level is checked whatever the options say: 16 gives 7 even when option 0x20 is not set
    // and the level would not be stored.
    if (level > 15) return 7;
    // Registrations carry no word-form flags yet: the master's classes give none.
    if ((options & 0x80) && flags != 0) return 7;
    if ((options & 8) && !targetPos.empty() && !Named(codes.targetNames, targetPos)) return 8;
    std::uint32_t bits = 0;
    std::uint32_t keepMask = 0xFFFFFFFFu;
    if ((options & 2) && prop_text_parse(codes, propertyText, bits, keepMask) != 0) return 9;

    std::string line(targetText);
    if (line.back() != '\n') line += '\n';
    const std::string_view target = FirstItem(targetText);
    const std::size_t existing = dictionary.Find(sourceWord, sourcePos);
    // This test comes before Change and Store, so a repeated target leaves the file untouched.
    if (existing != UserDictionary::npos &&
        FindLine(dictionary.Words()[existing].targetWords, target) != std::string::npos)
        return kAlreadyRegistered;

    auto& words = dictionary.Change();
    if (existing != UserDictionary::npos) {
        TranslationDictionaryWord& word = words[existing];
        // The sum must stay below 500. A new line of 481 bytes with its line feed, in front of 25
        // bytes already there, makes 506 and is refused before the record is altered.
        if (line.size() + word.targetWords.size() >= kMaxTargetTextBytes) return 6;
        if (options & 8) word.label = targetPos;
        // Option 1 has to run before option 2: the property text keeps the old bits outside its
        // groups, and these must be zero by then if a fresh start was asked for.
        if (options & 1) word.propertyBits = 0, word.properties.clear();
        if (options & 2) word.propertyBits = bits | (word.propertyBits & keepMask);
        if (options & 0x10) word.level = 0;
        // With both level options set, this one wins because it runs second.
        if (options & 0x20) word.level = static_cast<std::uint8_t>(level);
        if (options & 0x40) word.formFlags.clear();
        word.targetWords = line + word.targetWords;
    } else {
        if (line.size() >= kMaxTargetTextBytes) return 6;
        // One-character keys sit in their bucket's tail, whose length word
        // has 9 bits: a record that would pass 511 bytes cannot be placed.
        if (sourceWord.size() == 2 &&
            (dictionary.FindAll(sourceWord).size() + 1) * kOneCharacterRecordBytes >
                kMaxBucketTailBytes)
            return 3;
        TranslationDictionaryWord word;
        word.key = sourceWord;
        word.sourcePos = sourcePos;
        word.label = targetPos;
        // Every target line ends with a line feed, so that a later line put
        // in front stays a line of its own.
        word.targetWords = line;
        if (options & 2) word.propertyBits = bits;
        if (options & 0x20) word.level = static_cast<std::uint8_t>(level);
        words.push_back(std::move(word));
    }
    return Store(dictionary);
}

int udic_delete(UserDictionary& dictionary, std::string_view sourceWord,
                std::string_view targetWord, std::string_view sourcePos) {
    if (const int bad = CheckWords(dictionary.Codes(), sourceWord, targetWord, sourcePos))
        return bad;
    const std::size_t existing = dictionary.Find(sourceWord, sourcePos);
    if (existing == UserDictionary::npos) return 2;
    const std::size_t at =
        FindLine(dictionary.Words()[existing].targetWords, FirstItem(targetWord));
    if (at == std::string::npos) return 2;
    auto& words = dictionary.Change();
    std::string& text = words[existing].targetWords;
    const std::size_t end = text.find('\n', at);
    // The line feed goes with its line, so the neighbouring lines join without an empty line
    // between them.
    text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    // `text` refers into the erased element, so it must not be used after this. A record without
    // target lines is not kept.
    if (text.empty()) words.erase(words.begin() + static_cast<std::ptrdiff_t>(existing));
    return Store(dictionary);
}

}  // namespace je
