// The records the engine's translation calls fill (native form of the
// interface layer's 44-byte record): the sentence, its words on both sides
// tied by link ids, the translation-memory findings and the tags of the
// dictionaries the words came from. Texts are Shift-JIS, owned by the engine
// and valid until its next translation call.
#pragma once

#include <cstdint>

#include "je-engine/libs/interface/mt.h"

inline constexpr std::int32_t kEndOfSourceStatus = 100;
inline constexpr std::int32_t kSourceWordsEndLink = -81;

// One candidate of mt_get_twcand_mx.
struct WordCandidateRecord {
    const char* text;  // absent: end of the list
    const char* learningText1;
    const char* learningText2;
    const char* dictionaryTag;
};

using EngineResultRecord = trans_result_record;

// One record of mt_dic_show_ex (the engine's show-record layout); an array
// ends with a record without headword.
struct DictionaryTranslationPair {
    const char* text;  // absent: end of the list
    const char* kind;  // "c" system, "u" user, "t" technical
};
struct DictionaryShowRecord {
    const char* headword;
    const char* posName;
    const char* further1;
    const char* further2;
    const char* further3;
    std::int32_t starred;
    std::int32_t hashMarked;
    const char* further4;
    const DictionaryTranslationPair* translations;
    std::int32_t exportValue;
};
