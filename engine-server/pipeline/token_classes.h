// Small tests on tokens and texts that many stages share.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine-server/pipeline/token.h"

class TokenTextStore;

// Kinds that carry source characters into a sentence.
bool IsTextTokenKind(unsigned kind);
bool IsPunctuationToken(Token token, const TokenTextStore* store);
bool IsDayOrMonthName(const char* text, std::size_t length);
bool IsAllUpperCaseAscii(const char* text, std::size_t length);

// Unicode white space, independent of the process locale.
bool IsWhiteSpaceChar(char16_t c);
bool IsWhiteSpaceText(std::u16string_view text);
// "Newline", "Space", "Tab", or a "Word" whose stored text is empty or white space only.
bool IsBlankToken(Token token, const TokenTextStore* store);
