// Token records and pipeline tokens for the tests of the lexical passes.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ej-engine/lexical/sentence_token_services.h"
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
        // One is added for the separating space, so {"a", "cat"} gets offsets 0 to 1 and 2 to 5,
        // with end one past the last character.
        pos = record.end + 1;
        records.push_back(record);
    }
    return records;
}

inline constexpr unsigned kEndOfSentenceKind = 2;

// Stands for a token the text store holds no text for.
inline constexpr std::u16string_view kNoText = u"\uFFFF";

// Hand-made pipeline tokens: each gets the next serial and its text.
class FakeTokens final : public SentenceTokenServices {
  public:
    // The kind sits in the low 8 bits and the serial above them, so kind must stay below 256: a
    // first token of kind 2 is 0x102. Text equal to kNoText is not stored, which makes FindText
    // fail for that token.
    std::uint32_t Add(unsigned kind, std::u16string text) {
        const std::uint32_t token = (nextSerial_++ << 8) | kind;
        if (text != kNoText) texts_[TokenSerialOf(token)] = std::move(text);
        return token;
    }
    void MarkCompound(std::uint32_t token) { compounds_.insert(TokenSerialOf(token)); }

    // The view points into texts_, so it must not outlive this object; adding tokens does not move
    // map elements. On failure *text keeps its old value, as it does for tokens made by
    // NewNewlineToken.
    bool FindText(std::uint32_t token, std::u16string_view* text) const override {
        auto it = texts_.find(TokenSerialOf(token));
        if (it == texts_.end()) return false;
        *text = it->second;
        return true;
    }
    bool IsTextTokenKind(unsigned kind) const override {
        return (kind >= 3 && kind <= 25) || (kind >= 27 && kind <= 30) ||
               (kind >= 32 && kind <= 34);
    }
    bool IsCompoundToken(std::uint32_t token) const override {
        return compounds_.contains(TokenSerialOf(token));
    }
    std::uint32_t NewNewlineToken() override { return (nextSerial_++ << 8) | kNewlineKind; }
    bool EndsWithSentencePunctuation(const std::vector<std::uint32_t>& tokens) const override {
        // End-of-sentence tokens at the tail are skipped, and a list with nothing else gives
        // false. For period, close quote, end of sentence, k stops at 2 and the quote passes
        // because tokens[0] is a period.
        std::size_t k = tokens.size();
        while (k > 0 && TokenKindOf(tokens[k - 1]) == kEndOfSentenceKind) --k;
        if (k == 0) return false;
        auto isMark = [](unsigned kind) {
            return kind == kQuestionMarkKind || kind == kExclamationMarkKind || kind == kPeriodKind;
        };
        const unsigned kind = TokenKindOf(tokens[k - 1]);
        if (kind == kNewlineKind || isMark(kind)) return true;
        return kind == kCloseQuoteKind && k >= 2 && isMark(TokenKindOf(tokens[k - 2]));
    }
    bool IsDayOrMonthName(std::string_view text) const override {
        return text == "Monday" || text == "May";
    }
    bool IsWhiteSpaceText(std::u16string_view text) const override {
        // Empty text counts as white space, because the search finds no other character in it.
        return text.find_first_not_of(u" \t") == std::u16string_view::npos;
    }

  private:
    std::uint32_t nextSerial_ = 1;
    std::map<std::uint32_t, std::u16string> texts_;
    std::set<std::uint32_t> compounds_;
};

}  // namespace ej
