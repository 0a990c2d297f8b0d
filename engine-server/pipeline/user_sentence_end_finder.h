// The user's sentence-end conditions: read from a condition file, matched against tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine-server/pipeline/token.h"

class TokenTextStore;

struct USEFToken {
    int kind = 0;
    std::u16string text;
};

struct USEFEntry {
    int id = -1;
    bool enabled = false;
    std::u16string name;
    bool firstCaseSensitive = true;
    std::vector<USEFToken> firstTokens;
    std::u16string secondText;
    bool secondCaseSensitive = true;
    std::vector<USEFToken> secondTokens;
    // true: ends sentences wherever it matches; false: decides about the end of the text only.
    bool insideText = false;
};

// Parses one condition line (without its line end); false when it is not a complete condition.
bool ReadUSEFParam(std::u16string_view line, USEFEntry* entry);

// -1: input token ignorable (or without text), -2: condition token ignorable, 0: no match, 1.
int MatchConditionToken(const TokenTextStore& store, Token input, const USEFToken& condition,
                        bool caseSensitive);
int MatchTokenSequenceForward(const TokenTextStore& store, const std::vector<Token>& input,
                              std::size_t k, const std::vector<USEFToken>& list,
                              bool caseSensitive);
int MatchTokenSequenceBackward(const TokenTextStore& store, const std::vector<Token>& input,
                               std::size_t k, const std::vector<USEFToken>& list,
                               bool caseSensitive);
int MatchTokenSequenceAtEnd(const TokenTextStore& store, const std::vector<Token>& input,
                            std::size_t k, const std::vector<USEFToken>& list, bool caseSensitive);

class UserSentenceEndFinder {
  public:
    // Replaces the list by the conditions of a UTF-16LE file; the number of conditions,
    // or -1 (and an empty list) when the file cannot be opened.
    int USEF_LoadEntries(const std::string& path);
    void ClearEntries() { entries_.clear(); }
    void InsertEntry(USEFEntry entry) { entries_.push_back(std::move(entry)); }
    int GetConditionCount() const { return static_cast<int>(entries_.size()); }
    const std::vector<USEFEntry>& Entries() const { return entries_; }

    // Positions (indexes of the first token after an end) where conditions place sentence ends,
    // ascending, and whether a condition refuses an end at the end of the tokens.
    bool FindConditionEnds(const TokenTextStore& store, const std::vector<Token>& tokens,
                           std::vector<std::uint32_t>* positions, bool* noEnd) const;

  private:
    std::vector<USEFEntry> entries_;
};
