/*
 * Compares the backward automaton with std::regex on random short texts. The address rules are
 * spelled a second time as regular expressions, and one helper asks both sides about every
 * position of every text. The two tests differ in class table, rules, expression and alphabet.
 */
#include "engine-server/pipeline/address_start_lookout.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "engine-server/pipeline/sentence_end_from_string_lexer.h"
#include "engine-server/pipeline/ztej_flex_lexer.h"

namespace {

// The rule files' address rules over ASCII, for a backtracking matcher to check the lookout by.
const std::string kNet = "[^\\x01\\t\\n\\v\\f\\r ";
// kNet is a negated character set left open, so that more excluded characters can be added before
// the bracket closes it.
std::string Net(const std::string& also = "") { return kNet + also + "]"; }
const std::string kEnd = Net("!\"',.;?`");

// Built from the strings above during static initialization, which follows the order of definition
// within a file; they must stay above it.
const std::regex kZTEJRules("(" + kEnd + "(" + Net("@:") + "|:" + Net("@:/") + ")*(@|:+[/@])(" +
                            Net() + "*" + kEnd + ")?)|([/\\\\]*[A-Za-z]" + Net(".") + "*\\." +
                            Net() + Net("/\\\\") + "*[/\\\\]" + Net() + "*" + kEnd +
                            ")|([/\\\\]*[A-Za-z]" + Net("/\\\\") + "*[/\\\\]" + Net() + Net(".") +
                            "*\\." + Net() + "*" + kEnd + ")");
const std::string kNoQuote = Net("\"'`");
const std::string kQuotedTail = "(" + kNoQuote + "*" + kEnd + ")?";
const std::regex kSentenceEndFromStringRules(
    "(" + kNoQuote + Net("\"'`@") + "*(@|:/)" + kQuotedTail + ")|([\"/\\\\|]*[A-Za-z]" + Net(".") +
    "*\\." + Net() + Net("/\\\\|") + "*[/\\\\|]" + Net() + "*" + kEnd + ")|([\"/\\\\|]*[A-Za-z]" +
    Net("/\\\\|") + "*[/\\\\|]" + Net() + Net(".") + "*\\." + Net() + "*" + kEnd + ")");

// For every position of every text: the lookout, asked as a scanner asks it (learning from each
// break on), says a rule matches from there exactly when the matcher finds one.
void CheckAgainstMatcher(const CharClassTable& classes, const ClassPattern& rules,
                         const std::regex& matcher, const std::string& alphabet) {
    // The fixed seed gives the same texts on every run with the same library, so a failure can be
    // repeated.
    std::mt19937 random(7);
    // Short texts over a few characters bring the marks together often and keep the backtracking
    // cheap.
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1), length(1, 12);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) text += alphabet[letter(random)];
        const std::u16string units(text.begin(), text.end());
        const AddressAutomaton automaton(classes, rules);
        AddressStartLookout lookout(automaton);
        for (std::size_t at = 0; at < text.size(); ++at) {
            // If `at` is itself a break, Learn gets an empty text: the position stays unknown,
            // MayStart answers false, and the next position asks again.
            if (!lookout.Knows(at)) {
                std::size_t end = at;
                while (end < units.size() && !lookout.IsBreak(units[end])) ++end;
                lookout.Learn(at, std::u16string_view(units).substr(at, end - at));
            }
            // match_continuous ties the match to `at`; otherwise one starting later would count.
            const bool expected =
                std::regex_search(text.cbegin() + static_cast<long>(at), text.cend(), matcher,
                                  std::regex_constants::match_continuous);
            ASSERT_EQ(lookout.MayStart(at), expected) << '"' << text << "\" at " << at;
        }
    }
}

// The space belongs to no address, so it splits texts into several runs and makes the lookout
// learn more than once.
TEST(AddressStartLookout, AgreesWithTheEnglishTokenizersRules) {
    CheckAgainstMatcher(ZTEJCharClasses(), ZTEJAddressRules(), kZTEJRules, "a/\\:@.,~ 1");
}

TEST(AddressStartLookout, AgreesWithTheSimpleTokenScannersRules) {
    CheckAgainstMatcher(SentenceEndFromStringCharClasses(), SentenceEndFromStringAddressRules(),
                        kSentenceEndFromStringRules, "a/\\|:@.\"' 1");
}

}  // namespace
