// The word records of a translation result as callers read them: one per
// source word and one per target word, tied together by their numbers. Texts
// are in the caller's code and belong to the engine until its next
// translation call; an array ends with a record whose text is null.
#pragma once

#include <cstdint>

// One source word of a translated sentence.
struct SourceWordRecord {
    std::int32_t linkId;       // positive when a target word translates it
    const char* text;          // the word as the sentence has it
    const char* learningText;  // the dictionary headword, empty when none
    const char* posName;       // its part-of-speech code
    const char* other;         // its reading (word-by-word translation)
};

// One target word of a translation: its first candidate.
struct TargetWordRecord {
    std::int32_t linkId;        // the number of the source word it translates
    const char* text;           // the word as the translation has it
    const char* other1;         // its target-word text
    const char* other2;         // its English part of speech
    const char* dictionaryTag;  // its source marks, "(u1)" and the like
    const char* learningText1;  // the word the translation chose
    const char* learningText2;  // that word's English part of speech
    std::uint8_t flags[2];      // has a dictionary entry; its part of speech suits
    // Defaults, so that a record written field by field up to the flags stays
    // whole.
    std::int16_t groupsOpened = 0;  // phrase groups that begin here
    std::int16_t groupsClosed = 0;  // phrase groups that end here
    char reserved[2] = {};
};
