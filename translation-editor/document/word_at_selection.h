// Which word entry of a sentence a selection stands on, and the text of a word as menus and
// windows show it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/document-model/shared_word_entry.h"

// The first entry with a range of one side that covers the offset.
std::optional<std::size_t> FindWordEntryAt(const SharedWordEntries& entries, std::int64_t offset,
                                           bool sourceSide);
// The same, else the entry under offset - 1: a caret just after a word stands on that word.
std::optional<std::size_t> FindWordEntryNear(const SharedWordEntries& entries, std::int64_t offset,
                                             bool sourceSide);
// Without leading and trailing tabs, line ends and blanks.
std::u16string TrimBlanks(std::u16string_view text);
