// A sentence found in the translation memory: its stored English translation
// cut into target word records, the pieces that the stored pair marks with
// alignment keys carrying the position of the Japanese words they translate.
#pragma once

#include <string>
#include <vector>

#include "je-engine/tm/tm1_memory.h"

namespace je {

// One alignment key read back from a stored pair: byte spans, ends included.
struct TmKeyItem {
    int number = -1;
    int sourceStart = 0;
    int sourceEnd = 0;
    int targetStart = -1;
    int targetEnd = -1;
};

// Reads the keys behind the TABs of a stored source and target (both are cut
// at their TAB): the number of items (0 when neither has keys), or -1 when
// the keys do not fit each other.
int tm_parse_keys(std::string& source, std::string& target, std::vector<TmKeyItem>& items, int max,
                  bool englishTarget);
// The key number over each byte of the target, -1 elsewhere: 1 when a span
// lies outside the target or `size`, or ends before it starts; else 0.
int tm_target_tag_map(const std::vector<TmKeyItem>& items, const std::string& target,
                      std::vector<int>& map, std::size_t size);

struct TmWordRecord {
    std::string source;  // the Japanese span, or the English piece when unkeyed
    std::string english;
    int sourceStart = 0;   // 1-based character number; 0 when unkeyed
    int sourceLength = 0;  // in characters; 0 when unkeyed
    std::string wordClass = "dmtm";
};

// The records of a stored pair; false when its keys are inconsistent.
bool tm_match_pieces(TmPair stored, std::vector<TmWordRecord>& records);
// Looks the sentence up in the engine's set of memories: true with the
// records when found (records untouched otherwise).
bool tm_match_sentence(const std::string& sentence, std::vector<TmWordRecord>& records);

}  // namespace je
