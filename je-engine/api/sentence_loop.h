// The sentence loop behind jemt_trans, jemt_exc_trans_v2,
// jemt_exc_trans_and_chktm and jemt_get_src_sent: the caller's text is cut
// one sentence at a time, each translated into result records.
#pragma once

#include <cstdint>

#include "je-engine/api/jemt.h"

namespace je {

// Copies and normalises the caller's text and resets the source state: 0,
// or 1 with 101 when the buffer cannot grow.
std::int32_t session_set_source(const char* text);
// mode 0 normal, 1 and 2 word by word, 3 phrase; count alternatives (1 to
// 8, mode 0 only). 0 on success (status 100 at the end of the text); 100
// with the error 100 and status 100 when the caller aborted the run.
std::int32_t exc_trans(int mode, trans_result_record* records, int count, int* countOut);
std::int32_t exc_trans_and_chktm(int mode, const int* searchOptions, trans_result_record* record);
std::int32_t get_src_sent(trans_result_record* record);
// The number of source words of the current sentence (0 when none).
std::int32_t current_source_word_count();
// How the sentences translated so far went: through memory, the stages, the
// forced translation, or none; and what the sequence stages did.
struct SentenceRoadCounts {
    long memory = 0, full = 0, forced = 0, none = 0;
    long sequences = 0, structured = 0, refused = 0;
    long analysed = 0, complete = 0, rescue = 0, predicates = 0, predicates_slotted = 0;
};
SentenceRoadCounts sentence_road_counts();
// The candidates of the target word with that number in a result of the last
// translation call (an index outside the results means the first), as the
// caller reads them: four texts an entry, ended by a null one; null when
// none.
char** sentence_twcand(int resultIndex, int wordNumber);
// The other candidates the dictionaries offer for the source word with that
// number, the same way: 0 (out null when none), or 1 when its headword is no
// dictionary word.
std::int32_t sentence_other_twcand(int resultIndex, int wordNumber, char*** out);
// What the output of a result of the last translation call was made of (an
// index outside the results means the first); null before any.
struct SentenceOutput;
const SentenceOutput* sentence_output_of(int resultIndex);
// Releases the sentence state (shut-down).
void sentence_session_free();

}  // namespace je
