/*
 * Scores how alike two EUC-JP sentences are and searches a store for the sentences most like a
 * query. tm_tokenize_japanese cuts a sentence into weighted tokens, tm_align finds the cheapest
 * way to pair two token lists, and compare_typed turns the result into a score and byte marks.
 * tm_compare runs this with numbers and dates normalised, then as written, to correct the score.
 * tm_similar_search avoids comparing everything: keyword hits and source lengths select
 * candidates, and only those are read, compared and ranked.
 */
#include "je-engine/tm/tm_similarity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>

#include "je-engine/base/engine_state.h"
#include "je-engine/tm/tm_status.h"

namespace je {

namespace {

// With "あいう、" against "あいう。" each side weighs 3.1 and 0.2 stays unmatched, so the score is 6.0 of
// 6.2, or 96, where full weight would give 75.
constexpr double kPunctuationWeight = 0.1;
constexpr std::size_t kKeywordAreaLimit = 256;
// Bounds how many records one search reads and compares, however many candidates there are.
constexpr int kMaxScored = 51;
// Sums of tenths are not exact in binary, so equal weights can differ in their last bits.
constexpr double kEpsilon = 1e-9;

// EUC-JP: the 33 punctuation and bracket characters that weigh a tenth.
constexpr unsigned char kPunctuation[][2] = {
    {0xA1, 0xA2}, {0xA1, 0xA3}, {0xA1, 0xA4}, {0xA1, 0xA5}, {0xA1, 0xA9}, {0xA1, 0xAA},
    {0xA1, 0xA8}, {0xA1, 0xA7}, {0xA1, 0xC6}, {0xA1, 0xAE}, {0xA1, 0xC8}, {0xA1, 0xC7},
    {0xA1, 0xAD}, {0xA1, 0xC9}, {0xA1, 0xDD}, {0xA1, 0xCA}, {0xA1, 0xD0}, {0xA1, 0xD6},
    {0xA1, 0xCC}, {0xA1, 0xDA}, {0xA1, 0xD8}, {0xA1, 0xCE}, {0xA1, 0xD2}, {0xA1, 0xD4},
    {0xA1, 0xCB}, {0xA1, 0xD1}, {0xA1, 0xD7}, {0xA1, 0xCD}, {0xA1, 0xDB}, {0xA1, 0xD9},
    {0xA1, 0xCF}, {0xA1, 0xD3}, {0xA1, 0xD5}};
static_assert(std::size(kPunctuation) == 33);

// Reads two bytes, so the caller must pass a whole two-byte character.
bool is_punctuation(const std::string& character) {
    for (const auto& p : kPunctuation)
        if (static_cast<unsigned char>(character[0]) == p[0] &&
            static_cast<unsigned char>(character[1]) == p[1])
            return true;
    return false;
}

struct Characters {
    std::string month = "\xB7\xEE";      // 月
    std::string day = "\xC6\xFC";        // 日
    std::string comma = "\xA1\xA4";      // ，
    std::string point = "\xA1\xA5";      // ．
    std::string zero = "\xA3\xB0";       // ０
    std::string prolonged = "\xA1\xBC";  // ー
};

const Characters& characters() {
    static const Characters table;
    return table;
}

// False for a position at or past the end, so callers may probe ahead freely. ASCII digits do not
// count.
bool is_digit_at(const std::string& text, std::size_t pos) {
    return pos + 1 < text.size() && static_cast<unsigned char>(text[pos]) == 0xA3 &&
           static_cast<unsigned char>(text[pos + 1]) >= 0xB0 &&
           static_cast<unsigned char>(text[pos + 1]) <= 0xB9;
}

// pos may equal the text size, which gives false, but compare throws beyond it. Callers step only
// over characters already seen, so they stay within that limit.
bool char_at(const std::string& text, std::size_t pos, const std::string& wanted) {
    return text.compare(pos, wanted.size(), wanted) == 0;
}

// Counts digits, not bytes; callers double the result to move on.
std::size_t digits_from(const std::string& text, std::size_t pos) {
    std::size_t count = 0;
    while (is_digit_at(text, pos + 2 * count)) ++count;
    return count;
}

}  // namespace

// For "１２月３１日" the month has 2 digits, the day starts 6 bytes in, and the result is 6 + 4 + 2 = 12
// bytes. Only the digit counts are checked, so "９９月９９日" passes as a date too.
std::size_t tm_date_length(const std::string& text, std::size_t pos) {
    const Characters& c = characters();
    const std::size_t monthDigits = std::min<std::size_t>(digits_from(text, pos), 3);
    if (monthDigits < 1 || monthDigits > 2 || !char_at(text, pos + 2 * monthDigits, c.month))
        return 0;
    const std::size_t dayStart = pos + 2 * monthDigits + 2;
    const std::size_t dayDigits = digits_from(text, dayStart);
    if (dayDigits < 1 || dayDigits > 2 || !char_at(text, dayStart + 2 * dayDigits, c.day)) return 0;
    return dayStart + 2 * dayDigits + 2 - pos;
}

// "１，０００．５" grows from 2 bytes to 10 with the comma group and to 14 with the fraction. A comma
// must be followed by exactly three digits, so "１，００" ends after its first digit. The tokenizer
// calls this only at a digit.
std::size_t tm_number_length(const std::string& text, std::size_t pos) {
    const Characters& c = characters();
    std::size_t end = pos + 2 * digits_from(text, pos);
    while (char_at(text, end, c.comma) && digits_from(text, end + 2) == 3) end += 2 + 6;
    // A point without a digit after it stays outside and becomes a punctuation token of its own.
    if (char_at(text, end, c.point) && is_digit_at(text, end + 2))
        end += 2 + 2 * digits_from(text, end + 2);
    return end - pos;
}

namespace {

double total_weight(const std::vector<TmToken>& tokens) {
    double sum = 0;
    for (const TmToken& token : tokens) sum += token.weight;
    return sum;
}

}  // namespace

// Cell (i, j) holds the least weight left unmatched between the first i query tokens and the first
// j stored ones. There is no substitution: a differing pair costs both weights, so "あいうえ" against
// "あいうお" has distance 2. Time and memory grow with the product of the token counts.
TmAlignment tm_align(const std::vector<TmToken>& q, const std::vector<TmToken>& s) {
    const std::size_t rows = q.size() + 1, columns = s.size() + 1;
    // The cells start at zero, and the border sums below build on (0, 0).
    std::vector<double> table(rows * columns);
    const auto at = [&](std::size_t i, std::size_t j) -> double& { return table[i * columns + j]; };
    for (std::size_t i = 1; i < rows; ++i) at(i, 0) = at(i - 1, 0) + q[i - 1].weight;
    for (std::size_t j = 1; j < columns; ++j) at(0, j) = at(0, j - 1) + s[j - 1].weight;
    // Only the text is compared, so two different numbers match once both are normalised.
    const auto equal = [&](std::size_t i, std::size_t j) { return q[i - 1].text == s[j - 1].text; };
    for (std::size_t i = 1; i < rows; ++i) {
        for (std::size_t j = 1; j < columns; ++j) {
            double best = std::min(at(i, j - 1) + s[j - 1].weight, at(i - 1, j) + q[i - 1].weight);
            if (equal(i, j)) best = std::min(best, at(i - 1, j - 1));
            at(i, j) = best;
        }
    }
    TmAlignment result{at(rows - 1, columns - 1), std::vector<bool>(q.size()),
                       std::vector<bool>(s.size())};
    // Walks back from the last cell to find which tokens the best path matched. A match is
    // preferred where several moves explain the value. With i at 0 the second branch always holds,
    // because the border was built by that very sum, so i cannot drop below zero.
    for (std::size_t i = rows - 1, j = columns - 1; i > 0 || j > 0;) {
        if (i > 0 && j > 0 && equal(i, j) && std::abs(at(i, j) - at(i - 1, j - 1)) < kEpsilon) {
            result.queryMatched[--i] = true;
            result.storedMatched[--j] = true;
        } else if (j > 0 && std::abs(at(i, j) - (at(i, j - 1) + s[j - 1].weight)) < kEpsilon) {
            --j;
        } else {
            --i;
        }
    }
    return result;
}

namespace {

// Marks follow each token's place in the original sentence, not its normalised text, so they fit
// the caller's bytes even where a long number became one digit.
std::vector<unsigned char> marks_of(std::size_t size, const std::vector<TmToken>& tokens,
                                    const std::vector<bool>& matched) {
    std::vector<unsigned char> marks(size, kTmNoToken);
    for (std::size_t t = 0; t < tokens.size(); ++t)
        std::fill_n(marks.begin() + tokens[t].start, tokens[t].length,
                    matched[t] ? kTmMatched : kTmUnmatched);
    return marks;
}

TmComparison compare_typed(const std::string& query, const std::string& stored, int type,
                           bool partial) {
    TmComparison result;
    // Identical texts skip the tokenizer, so even two empty sentences score 100, and half a
    // character in them is not reported.
    if (query == stored) {
        result.score = 100;
        result.queryMarks.assign(query.size(), kTmMatched);
        result.storedMarks.assign(stored.size(), kTmMatched);
        return result;
    }
    const std::vector<TmToken> q = tm_tokenize_japanese(query, type);
    const std::vector<TmToken> s = tm_tokenize_japanese(stored, type);
    const TmAlignment d = tm_align(q, s);
    result.queryMarks = marks_of(query.size(), q, d.queryMatched);
    result.storedMarks = marks_of(stored.size(), s, d.storedMatched);
    const double qWeight = total_weight(q), sWeight = total_weight(s);
    const double w = qWeight + sWeight;
    // Keeps the division below from meeting a zero weight.
    if (w <= 0) return result;
    double divisor = w;
    // A short query inside a longer sentence should not pay for what surrounds it, so stored
    // tokens before the first match and after the last leave the divisor. For "いう" in "あいうえお" the
    // weight is 7 and the distance 3; dropping three tokens makes the divisor 4 and the score 100.
    // Unmatched tokens between matches still count, and without any match nothing is dropped.
    if (partial && qWeight <= sWeight) {
        const auto first = std::find(d.storedMatched.begin(), d.storedMatched.end(), true);
        const auto last = std::find(d.storedMatched.rbegin(), d.storedMatched.rend(), true);
        if (first != d.storedMatched.end()) {
            const std::size_t from = static_cast<std::size_t>(first - d.storedMatched.begin());
            const std::size_t to =
                s.size() - static_cast<std::size_t>(last - d.storedMatched.rbegin());
            for (std::size_t t = 0; t < s.size(); ++t)
                if (t < from || t >= to) divisor -= s[t].weight;
        }
    }
    // The numerator is twice the matched weight, for example (8 - 2) * 100 / 8 = 75.
    const double score = (w - d.distance) * 100 / divisor;
    // Fractions are cut off, not rounded. Above 99.9 the score becomes 100, so one extra
    // punctuation mark stops counting once the total weight passes 100.
    result.score = score > 99.9 ? 100 : static_cast<int>(score + kEpsilon);
    return result;
}

}  // namespace

// Every byte ends up in exactly one token: an ASCII byte, a full-width date or number, or a
// two-byte character.
std::vector<TmToken> tm_tokenize_japanese(const std::string& sentence, int type) {
    const Characters& c = characters();
    std::vector<TmToken> tokens;
    for (std::size_t pos = 0; pos < sentence.size();) {
        if (static_cast<unsigned char>(sentence[pos]) < 0x80) {
            tokens.push_back({pos, 1, sentence.substr(pos, 1), 1.0});
            ++pos;
            continue;
        }
        if (pos + 1 >= sentence.size()) throw TmFailure(kTmBadPairData);
        if (is_digit_at(sentence, pos)) {
            // The date is tried first, because it starts with digits and would otherwise break up
            // into numbers and kanji.
            std::size_t length = tm_date_length(sentence, pos);
            // All dates share this text and all numbers share the single zero, so a date never
            // matches a number.
            std::string normal = c.zero + c.month + c.zero + c.day;
            if (length == 0) {
                length = tm_number_length(sentence, pos);
                normal = c.zero;
            }
            tokens.push_back({pos, length,
                              type == kTmTokensNormalised ? normal : sentence.substr(pos, length),
                              1.0});
            pos += length;
            continue;
        }
        const std::string character = sentence.substr(pos, 2);
        tokens.push_back({pos, 2, character, is_punctuation(character) ? kPunctuationWeight : 1.0});
        pos += 2;
    }
    return tokens;
}

// The marks come from the normalised pass; the second pass only adjusts the score. For whole
// sentences a 100 that holds only after normalising becomes 99, as with "１００円" and "２００円", and
// lower scores stay. In partial mode any score falls by one when the written form scores less. A
// score of 0 returns early, so it cannot turn negative.
TmComparison tm_compare(const std::string& query, const std::string& stored, bool partial) {
    TmComparison result = compare_typed(query, stored, kTmTokensNormalised, partial);
    if (result.score == 0 || query == stored) return result;
    const int written = compare_typed(query, stored, kTmTokensAsWritten, partial).score;
    if (!partial && result.score == 100 && written != 100) result.score = 99;
    if (partial && written < result.score) result.score -= 1;
    return result;
}

int tm_similarity(const std::string& first, const std::string& second) {
    return tm_compare(first, second).score;
}

// The closing pair is present even when no byte has the mark, so the list is never empty.
std::vector<std::pair<int, int>> tm_mark_spans(const std::vector<unsigned char>& marks,
                                               unsigned char mark) {
    std::vector<std::pair<int, int>> spans;
    for (std::size_t i = 0; i < marks.size();) {
        if (marks[i] != mark) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < marks.size() && marks[i] == mark) ++i;
        spans.emplace_back(static_cast<int>(start), static_cast<int>(i - start));
    }
    spans.emplace_back(-1, -1);
    return spans;
}

std::vector<std::string> tm2_extract_keywords(const std::string& sentence, int mode) {
    // Piece sizes are in bytes, two per character; 0 keeps katakana words whole, also for modes
    // not named here.
    const std::size_t piece = mode == 2 ? 6 : (mode == 1 || mode == 3) ? 4 : 0;
    std::vector<std::string> keywords;
    std::size_t area = 0;
    bool full = false;
    const auto add = [&](const std::string& keyword) {
        // Once full, nothing more is taken, not even a shorter keyword. Duplicates return before
        // the limit check, so they cost no space and raise no message.
        if (full || std::find(keywords.begin(), keywords.end(), keyword) != keywords.end()) return;
        // Checked before adding, so the last keyword may run past the limit: 85 kanji use 255
        // bytes, the 86th is still taken and the 87th is not.
        if (area >= kKeywordAreaLimit) {
            full = true;
            if (engine_state().verbose) std::fputs("symbol table overflow\n", stderr);
            return;
        }
        keywords.push_back(keyword);
        area += keyword.size() + 1;
    };
    for (std::size_t pos = 0; pos < sentence.size();) {
        const unsigned char lead = static_cast<unsigned char>(sentence[pos]);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        // Half a character at the end just stops the scan, where the tokenizer would throw.
        if (pos + 1 >= sentence.size()) break;
        if (lead == 0xA5) {
            std::size_t end = pos;
            // A prolonged sound mark continues a word but cannot start one, since its lead byte
            // differs from that of katakana.
            while (end + 1 < sentence.size() &&
                   (static_cast<unsigned char>(sentence[end]) == 0xA5 ||
                    char_at(sentence, end, characters().prolonged)))
                end += 2;
            const std::string word = sentence.substr(pos, end - pos);
            if (piece == 0 || word.size() <= piece) {
                add(word);
            } else {
                // Pieces overlap, moving one character at a time: "テスター" gives "テス", "スタ" and
                // "ター".
                for (std::size_t start = 0; start + piece <= word.size(); start += 2)
                    add(word.substr(start, piece));
            }
            pos = end;
            continue;
        }
        // Kanji lead bytes start here; hiragana, digits and punctuation lie below and give no
        // keywords.
        if (lead >= 0xB0) add(sentence.substr(pos, 2));
        pos += 2;
    }
    return keywords;
}

std::vector<TmSimilarResult> tm_similar_search(TmSimilarSource& source, const std::string& query,
                                               TmSimilarOptions options) {
    // Values out of range fall back to the defaults instead of failing.
    if (options.threshold < 1 || options.threshold > 100) options.threshold = 70;
    if (options.maxResults < 1) options.maxResults = 5;
    const std::size_t length = query.size();
    // A 10-byte query admits sources of 7 to 13 bytes. The share is rounded down and never exceeds
    // the length, so the unsigned subtraction cannot wrap.
    const std::size_t low = length - length * 30 / 100, high = length + length * 30 / 100;

    const std::vector<std::string> keywords = tm2_extract_keywords(query, options.keywordMode);
    std::map<std::int32_t, int> hits;  // by entry id
    int found = 0;
    std::vector<std::int32_t> entries;
    const std::int32_t entryCount = source.entryCount();
    for (const std::string& keyword : keywords) {
        if (!source.Postings(keyword, entries)) continue;
        ++found;
        for (std::int32_t entry : entries) {
            // Checked before the entry is used for a lookup, so a bad posting ends the search with
            // a read error.
            if (entry < 0 || entry >= entryCount) throw TmFailure(kTmReadFailed);
            const std::size_t stored = source.sourceLength(entry);
            if (stored >= low && stored <= high) ++hits[entry];
        }
    }
    if (found == 0) return {};
    std::vector<std::pair<std::int32_t, int>> candidates(hits.begin(), hits.end());
    // The map delivers entries by id, and the stable sort keeps that order among equal hit counts.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // With threshold 70 and 4 keywords this is 4 * 49 / 100 = 1 hit; with 85 it is 4 * 59 / 100 =
    // 2. Keywords missing from the store count as well.
    const int leastHits = static_cast<int>(keywords.size()) * (options.threshold * 70 / 100) / 100;

    std::vector<TmSimilarResult> scored;
    for (const auto& [entry, count] : candidates) {
        // Candidates are sorted by hits, so the first one below the minimum ends the loop for all
        // the rest.
        if (static_cast<int>(scored.size()) >= kMaxScored || count < leastHits) break;
        TmSimilarResult result;
        result.entry = entry;
        result.pair = source.Record(entry);
        const TmComparison comparison = tm_compare(query, result.pair.source);
        result.score = comparison.score;
        result.querySpans = tm_mark_spans(comparison.queryMarks, kTmUnmatched);
        result.sourceSpans = tm_mark_spans(comparison.storedMarks, kTmUnmatched);
        scored.push_back(std::move(result));
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    // Cutting before the threshold test loses nothing, because the list is already sorted by score
    // and weak results sit at its end.
    if (static_cast<int>(scored.size()) > options.maxResults) scored.resize(options.maxResults);
    std::erase_if(scored, [&](const TmSimilarResult& r) { return r.score < options.threshold; });
    return scored;
}

}  // namespace je
