// Token records for the tests of the lexical passes.
#pragma once

#include <string>
#include <vector>

#include "ej-engine/lexical/word_lookup_result.h"

namespace ej {

// Word records separated by single spaces, offsets counted from 0.
inline WordLookupResults Words(const std::vector<std::string>& texts) {
    WordLookupResults records;
    std::uint32_t pos = 0;
    for (const std::string& text : texts) {
        WordLookupResult record;
        record.token = kWordKind;
        record.text = text;
        record.start = pos;
        record.end = pos + static_cast<std::uint32_t>(record.text.size());
        record.spaceAfter = true;
        pos = record.end + 1;
        records.push_back(record);
    }
    return records;
}

}  // namespace ej
