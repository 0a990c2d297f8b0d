// Target-word records: the list of English candidates of a word, one line
// each ("word TAB code [SOH attributes] [STX flags] LF", at most 600 bytes),
// and the small library every stage reads it with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "je-engine/rules/property_area.h"
#include "je-engine/rules/rule_diagnostics.h"

inline constexpr std::size_t kTargetWordListLimit = 600;

// The flags behind the line's STX; "c" and 0 for a line without STX, else 1.
int tw_line_flags(const std::string& line, std::string& flags);
// The number of the current line (LF included in `line`), -1 for an empty text.
int tw_select_line(const std::string& text, std::string& line);
// Reads one line from `pos` (moved behind its LF): target word and code.
void tgettwbody(const std::string& text, std::int16_t& pos, std::string& word, std::string& code);
int tw_parse_line(const std::string& text, std::string& word, std::string& code);
int tw_get_by_index(const std::string& text, int index, std::string& line);
int tw_find_line(const std::string& text, const std::string& wanted, std::string& line);

// What choosing the target word of a word asks of the dictionaries.
struct TemplateAnswer {
    std::string text;
    bool freeText = false;
    int dictionaryPosition = 0;
};
struct TargetWordChoice {
    // The template dictionaries: 1 found, 0 not found, another value an error.
    std::function<int(const std::string& source, const std::string& ktpos, const std::string& word,
                      const std::string& code, TemplateAnswer& answer)>
        templateLookup;
    // The learned line number of the word, or -1.
    std::function<int()> learnedIndex;
};
struct SourceWordTargets {
    std::string surface;
    std::int16_t properties = -1;
    std::string targets;  // the target-word list
};
// State: 0 none, 1 default, 2 by template or learning, 3 template text not in the list.
void tw_pick_for_word(PropArea& area, const SourceWordTargets& word, const TargetWordChoice& choice,
                      std::string& text, int& index, int& state);

// The entry of an English word in "twdbm.dic": its length, the text in `entry`.
using TwdbmLookup = std::function<int(const std::string& word, std::string& entry)>;
int tgettwdbinf(const TwdbmLookup& lookup, const std::string& word, const std::string& feature,
                std::string& value, const RuleDiagnostics* diagnostics = nullptr);
int tw_db_info_get(const TwdbmLookup& lookup, const std::string& word, const std::string& feature,
                   std::string& value, const RuleDiagnostics* diagnostics = nullptr);

// "a b c" becomes "(a;b;c)" and back, in place.
void tlistfmt(std::string& text);
void tflatfmt(std::string& text);
// 0 when the text matches one of the '|'-separated patterns, else 1.
using WildcardMatch = int (*)(const char* text, const char* pattern);
int tw_match_any(WildcardMatch wildcard, const std::string& text, const std::string& alternatives);

// "KNJ", "ka_h", "nu-" and so on: the kinds of characters a word is written in.
void word_char_type_code(const std::string& word, std::string& code);
