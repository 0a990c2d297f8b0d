// Target making from a similar pair: when the sentence differs from the
// stored source only in full-width numbers or dates, the stored translation
// is reused with their English forms exchanged.
#pragma once

#include <string>
#include <vector>

#include "je-engine/tm/tm_similarity.h"

namespace je {

// English tokens (type 2, lower-cased): words, the punctuation characters,
// and numbers, "$" amounts, numbers with units and month-name dates as tokens
// of their own. A token's `start` and `length` give its text as written.
std::vector<TmToken> tm_tokenize_english(const std::string& sentence);

// 1 with the new translation in `out`, 0 when none can be made (`out`
// empty), -1 on an inconsistent alignment.
int tm2_make_target(const std::string& sentence, std::string& out, const std::string& storedSource,
                    const std::string& storedTarget);

}  // namespace je
