// Similarity of two Japanese sentences: a weighted insertion/deletion
// distance over character tokens, with numbers and dates normalised, and the
// similar search that picks candidates by keyword hits before scoring them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "je-engine/tm/tm1_memory.h"

namespace je {

enum TmTokenType { kTmTokensAsWritten = 2, kTmTokensNormalised = 3 };

struct TmToken {
    std::size_t start = 0;   // in the sentence
    std::size_t length = 0;  // bytes there
    std::string text;        // normalised text
    double weight = 1.0;
};

// Throws TmFailure(21) on a text that ends in half a character.
std::vector<TmToken> tm_tokenize_japanese(const std::string& sentence, int type);

// The length of a full-width date ("1月2日", one or two digits each) or
// number ("1,000.5" in full width) at pos, or 0.
std::size_t tm_date_length(const std::string& text, std::size_t pos);
std::size_t tm_number_length(const std::string& text, std::size_t pos);

// Weighted longest common subsequence: the least weight left unmatched and
// which tokens of each side are matched.
struct TmAlignment {
    double distance = 0;
    std::vector<bool> queryMatched;
    std::vector<bool> storedMatched;
};
TmAlignment tm_align(const std::vector<TmToken>& query, const std::vector<TmToken>& stored);

// Byte marks of a comparison.
enum TmMark : unsigned char { kTmMatched = 1, kTmUnmatched = 2, kTmNoToken = 4 };

struct TmComparison {
    int score = 0;
    std::vector<unsigned char> queryMarks;
    std::vector<unsigned char> storedMarks;
};

// Whole-sentence (or, with `partial`, part-of-sentence) score of a query
// against a stored sentence, with the type-3 correction by the type-2 score.
TmComparison tm_compare(const std::string& query, const std::string& stored, bool partial = false);
// The similarity export: type 3, whole sentences.
int tm_similarity(const std::string& first, const std::string& second);

// Runs of bytes with the given mark: (start, length) pairs ended by (-1, -1).
std::vector<std::pair<int, int>> tm_mark_spans(const std::vector<unsigned char>& marks,
                                               unsigned char mark);

// Keywords of a Japanese sentence: kanji one by one, katakana words whole
// (mode 0) or cut into pieces of two (mode 1 or 3) or three (mode 2)
// characters; each once, until the keywords fill 256 bytes.
std::vector<std::string> tm2_extract_keywords(const std::string& sentence, int mode);

// What the similar search reads of a store.
class TmSimilarSource {
  public:
    virtual ~TmSimilarSource() = default;
    virtual std::int32_t entryCount() = 0;
    // The entries holding a keyword; false when the keyword is not stored.
    virtual bool Postings(const std::string& keyword, std::vector<std::int32_t>& entries) = 0;
    virtual std::size_t sourceLength(std::int32_t entry) = 0;
    virtual TmPair Record(std::int32_t entry) = 0;
    // Whether the store still holds the pair (a scanned record may be deleted).
    virtual bool Holds(const TmPair& pair) = 0;
};

struct TmSimilarOptions {
    int threshold = 70;  // 1-100
    int maxResults = 5;
    int keywordMode = 0;
};

struct TmSimilarResult {
    std::int32_t entry = 0;
    int score = 0;
    TmPair pair;
    std::vector<std::pair<int, int>> querySpans;   // unmatched bytes of the query
    std::vector<std::pair<int, int>> sourceSpans;  // and of the stored source
};

std::vector<TmSimilarResult> tm_similar_search(TmSimilarSource& source, const std::string& query,
                                               TmSimilarOptions options);

}  // namespace je
