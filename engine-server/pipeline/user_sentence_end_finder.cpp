/*
 * Loads the user's sentence-end conditions from a file and tests them against a sentence's tokens.
 * A condition holds one or two token patterns, and either yields positions inside the text where a
 * sentence ends or refuses the end of the given tokens. The forward and backward matchers both
 * step through input and pattern by the result of MatchConditionToken, which lets them pass over
 * blanks, line ends and similar tokens. FindConditionEnds chooses the matcher for each enabled
 * entry and gathers the results.
 */
#include "engine-server/pipeline/user_sentence_end_finder.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine-server/pipeline/token_text_store.h"
#include "framework/condition_fields.h"

namespace {

bool IsIgnorableKind(int kind) {
    switch (kind) {
        case kBad:
        case kEOF:
        case kEndOfSentence:
        case kSeparator:
        case kNewline:
        case kSpace:
        case kTab:
        case kContinueSentence:
            return true;
        default:
            return false;
    }
}

// For these kinds the text is not compared. The range test depends on the numeric order of the
// token kinds, so a kind inserted between kSemicolon and kPeriod would join it.
bool IsMatchedByKindAlone(int condition) {
    const unsigned kind = static_cast<unsigned>(condition);
    return (kind >= kSemicolon && kind <= kPeriod) || kind == kBullet || kind == kSingleOpenQuote ||
           kind == kSingleCloseQuote || kind == kColon || kind == kMinus || kind == kPlus;
}

// Lower-casing of ASCII and Latin-1 letters, the same on every machine.
char16_t FoldCase(char16_t c) {
    // 0xD7 is the multiplication sign, which lies among the capital letters; the rest map by 0x20,
    // as 0xC9 to 0xE9.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

bool TextsEqual(std::u16string_view a, std::u16string_view b, bool caseSensitive) {
    // The std::equal call below reads as many characters of b as a has, so the lengths must agree
    // first.
    if (a.size() != b.size()) return false;
    if (caseSensitive) return a == b;
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

template <class Read>
bool ReadToken(std::u16string_view line, std::size_t* pos, Read read, std::vector<USEFToken>* out) {
    USEFToken token;
    std::size_t end = 0;
    if (PPED_ReadIntField(line, *pos, &token.kind, &end) != 1) return false;
    *pos = end + 1;
    if (read(line, *pos, &token.text, &end) < 0) return false;
    *pos = end + 1;
    // Dropped only after both fields are read, so that the position stays right for the next
    // token. A list that announces three tokens, one of them a space, ends up with two.
    if (!IsIgnorableKind(token.kind)) out->push_back(std::move(token));
    return true;
}

bool ReadTokenList(std::u16string_view line, std::size_t* pos, std::vector<USEFToken>* out) {
    int count = 0;
    std::size_t end = 0;
    if (PPED_ReadIntField(line, *pos, &count, &end) != 1) return false;
    *pos = end + 1;
    for (int i = 0; i < count; ++i)
        if (!ReadToken(line, pos, PPED_ReadStringField, out)) return false;
    return true;
}

// A flag that cannot be read counts as true, which makes the comparison case-sensitive; the result
// is true either way.
bool ReadOptionalFlag(std::u16string_view line, std::size_t* pos, bool* flag) {
    std::size_t end = 0;
    if (PPED_ReadFlagField(line, *pos, flag, &end) != 1) *flag = true;
    *pos = end + 1;
    return true;
}

// The fields are read strictly in file order, each starting one character after the end of the
// last. A false result can leave the entry partly filled.
bool ReadUSEFParamOrThrow(std::u16string_view line, USEFEntry* entry) {
    std::size_t pos = 0, end = 0;
    if (PPED_ReadIntField(line, pos, &entry->id, &end) != 1) return false;
    pos = end + 1;
    if (PPED_ReadFlagField(line, pos, &entry->enabled, &end) != 1) return false;
    pos = end + 1;
    if (PPED_ReadStringField(line, pos, &entry->name, &end) != 1) return false;
    pos = end + 1;
    ReadOptionalFlag(line, &pos, &entry->firstCaseSensitive);
    if (!ReadTokenList(line, &pos, &entry->firstTokens)) return false;
    if (PPED_ReadStringField(line, pos, &entry->secondText, &end) < 0) return false;
    pos = end + 1;
    ReadOptionalFlag(line, &pos, &entry->secondCaseSensitive);
    if (!ReadTokenList(line, &pos, &entry->secondTokens)) return false;
    return PPED_ReadFlagField(line, pos, &entry->insideText, &end) == 1;
}

}  // namespace

// Turns any exception into a refused line, so one bad line cannot stop the loading of the others.
bool ReadUSEFParam(std::u16string_view line, USEFEntry* entry) {
    try {
        return ReadUSEFParamOrThrow(line, entry);
    } catch (...) {
        return false;
    }
}

int UserSentenceEndFinder::USEF_LoadEntries(const std::string& path) {
    // Cleared before the file is read, so a failed load returns -1 and leaves no conditions from
    // an earlier one.
    entries_.clear();
    std::vector<std::u16string> lines;
    if (!ReadConditionFileLines(path, &lines)) return -1;
    for (const std::u16string& line : lines) {
        USEFEntry entry;
        if (ReadUSEFParam(line, &entry)) entries_.push_back(std::move(entry));
    }
    return GetConditionCount();
}

// Returns 1 for a match, 0 for a mismatch, -1 when the input token is to be skipped and -2 when
// the condition token is. The input is tested first, so two ignorable tokens give -1.
int MatchConditionToken(const TokenTextStore& store, Token input, const USEFToken& condition,
                        bool caseSensitive) {
    const int inputKind = static_cast<int>(KindOf(input));
    if (IsIgnorableKind(inputKind)) return -1;
    if (IsIgnorableKind(condition.kind)) return -2;
    if (IsMatchedByKindAlone(condition.kind)) return inputKind == condition.kind ? 1 : 0;
    std::u16string_view text;
    // A token without stored text is skipped like a blank. Where texts are compared the kinds are
    // not, so any kind with the same text matches.
    if (!store.FindView(input, &text)) return -1;
    return TextsEqual(text, condition.text, caseSensitive) ? 1 : 0;
}

// Returns the index just past the last matched token, trying each start from k on. For the input
// word "a", space, period and the pattern "a", period, the space is skipped and the result is 3.
int MatchTokenSequenceForward(const TokenTextStore& store, const std::vector<Token>& input,
                              std::size_t k, const std::vector<USEFToken>& list,
                              bool caseSensitive) {
    const std::size_t n = input.size();
    for (std::size_t s = k; s < n; ++s) {
        std::size_t i = s, j = 0;
        bool failed = false;
        while (j < list.size()) {
            const int r = MatchConditionToken(store, input[i], list[j], caseSensitive);
            if (r == 0) {
                failed = true;
                break;
            }
            if (r != -2) ++i;
            if (r != -1) ++j;
            // When the input runs out before the pattern does, later starts are not tried, as they
            // would have even fewer tokens left.
            if (i == n) return j == list.size() ? static_cast<int>(i) : -1;
        }
        if (!failed) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// One backward attempt ending at e; the index of the earliest input token reached, or -1.
// *retry tells whether a later attempt may still succeed.
long BackwardAttempt(const TokenTextStore& store, const std::vector<Token>& input, std::size_t e,
                     const std::vector<USEFToken>& list, bool caseSensitive, bool* retry) {
    // Both indexes stand one past the token compared next, so 0 means used up.
    std::size_t i = e, j = list.size();
    *retry = false;
    while (j > 0 && i > 0) {
        const int r = MatchConditionToken(store, input[i - 1], list[j - 1], caseSensitive);
        // Only a mismatch is worth another attempt from an earlier end; if the input ran out, an
        // earlier end would offer less still.
        if (r == 0) {
            *retry = true;
            return -1;
        }
        if (r != -2) --i;
        if (r != -1) --j;
    }
    return j == 0 ? static_cast<long>(i) : -1;
}

}  // namespace

// Finds the match nearest the end, leaving out the last k tokens. The result counts the tokens
// from the start of the match to the end of the input: with n = 5 and a match starting at index 3
// it is 2.
int MatchTokenSequenceBackward(const TokenTextStore& store, const std::vector<Token>& input,
                               std::size_t k, const std::vector<USEFToken>& list,
                               bool caseSensitive) {
    const std::size_t n = input.size();
    if (k >= n) return -1;
    for (std::size_t e = n - k; e > 0; --e) {
        bool retry = false;
        const long u = BackwardAttempt(store, input, e, list, caseSensitive, &retry);
        if (u >= 0) return static_cast<int>(n - u);
        if (!retry) return -1;
    }
    return -1;
}

// Makes a single attempt, so the pattern must close the input, apart from ignorable tokens after
// it. The result counts from the end as in MatchTokenSequenceBackward.
int MatchTokenSequenceAtEnd(const TokenTextStore& store, const std::vector<Token>& input,
                            std::size_t k, const std::vector<USEFToken>& list, bool caseSensitive) {
    const std::size_t n = input.size();
    // Without this test n - k would wrap around to a huge index.
    if (k > n) return -1;
    bool retry = false;
    const long u = BackwardAttempt(store, input, n - k, list, caseSensitive, &retry);
    return u >= 0 ? static_cast<int>(n - u) : -1;
}

// Appends to *positions without clearing it, and the final sort covers what was there before;
// equal positions are kept. A position is the index just past the tokens that matched.
bool UserSentenceEndFinder::FindConditionEnds(const TokenTextStore& store,
                                              const std::vector<Token>& tokens,
                                              std::vector<std::uint32_t>* positions,
                                              bool* noEnd) const {
    *noEnd = false;
    const std::size_t n = tokens.size();
    for (const USEFEntry& entry : entries_) {
        // An empty pattern matches nothing (it would otherwise refuse every end).
        if (!entry.enabled || entry.firstTokens.empty()) continue;
        const auto& first = entry.firstTokens;
        const auto& second = entry.secondTokens;
        if (entry.insideText) {
            int c = MatchTokenSequenceForward(store, tokens, 0, first, entry.firstCaseSensitive);
            while (c >= 0) {
                if (second.empty()) {
                    positions->push_back(c);
                } else {
                    const int e = MatchTokenSequenceForward(store, tokens, c, second,
                                                            entry.secondCaseSensitive);
                    if (e >= 0) positions->push_back(e);
                }
                // The search goes on from the end of the first pattern, not of the second, so one
                // second pattern can serve several first ones. A result of -1 ends the loop here
                // too.
                const int next =
                    MatchTokenSequenceForward(store, tokens, c, first, entry.firstCaseSensitive);
                if (next <= c) break;  // a pattern of ignorable tokens only would not advance
                c = next;
            }
        } else if (!*noEnd) {
            if (second.empty()) {
                *noEnd =
                    MatchTokenSequenceAtEnd(store, tokens, 0, first, entry.firstCaseSensitive) >= 0;
            } else {
                const int d =
                    MatchTokenSequenceBackward(store, tokens, 0, first, entry.firstCaseSensitive);
                if (d >= 0) {
                    // n - d is where the first pattern starts. With n = 6, d = 3 and a one-token
                    // first pattern, the search for the second starts at 4, and the end is refused
                    // only if that match reaches 6.
                    const int e = MatchTokenSequenceForward(store, tokens, n - d + first.size(),
                                                            second, entry.secondCaseSensitive);
                    *noEnd = e >= 0 && static_cast<std::size_t>(e) >= n;
                }
            }
        }
    }
    std::sort(positions->begin(), positions->end());
    return true;
}
