// The caret-argument convention of alert and message texts: "^0" to "^3" in a
// text stand for the first to fourth argument.
#pragma once

#include <string>
#include <string_view>

// Every occurrence of a non-empty pattern replaced; the search goes on after
// each inserted replacement, so a replacement holding the pattern stays.
std::string StringReplaceAll(std::string_view text, std::string_view pattern,
                             std::string_view replacement);

// "^0" by argument 0 everywhere, then "^1", "^2" and "^3" in turn.
std::string ReplaceCaretArgs(std::string_view text, std::string_view arg0, std::string_view arg1,
                             std::string_view arg2 = {}, std::string_view arg3 = {});

// What an alert dialog does to one control's text: only the first "^0" is
// replaced, then the first "^1" of the result (one the first argument brought
// in counts).
std::string ReplaceFirstCaretMarkers(std::string_view text, std::string_view arg0,
                                     std::string_view arg1);
