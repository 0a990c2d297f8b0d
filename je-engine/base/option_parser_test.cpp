/*
 * Runs OptionParser over whole command lines and compares a compact record of the letters,
 * arguments, final index and messages. Parse does the driving with a fresh parser for each case,
 * and a separate test covers switched-off messages.
 */
#include "je-engine/base/option_parser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace je {
namespace {

// Every result as "c" or "c=ARG", then the index the options ended at.
std::string Parse(std::vector<std::string> words, const char* options, std::string* messages) {
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must stay unchanged while the parser
    // runs.
    for (std::string& w : words) argv.push_back(w.data());
    std::ostringstream out;
    OptionParser parser(out);
    std::string shown;
    // The limit of 20 calls ends the test even if the parser never gives -1.
    for (int n = 0; n < 20; ++n) {
        const int c = parser.next_option(static_cast<int>(argv.size()), argv.data(), options);
        if (c == -1) break;
        shown += static_cast<char>(c);
        if (!parser.Argument().empty()) shown += "=" + parser.Argument();
        shown += " ";
    }
    shown += "@" + std::to_string(parser.Index());
    *messages = out.str();
    return shown;
}

TEST(OptionParser, Cases) {
    struct Case {
        std::vector<std::string> words;
        const char* shown;
        const char* messages;
    };
    // With "ab:" the word "-ab" gives a first; b then ends its word and takes "X" from the next,
    // which leaves the index at 3.
    const Case cases[] = {
        {{"prog", "-a", "-bX"}, "a b=X @3", ""},
        {{"prog", "-a", "-b", "X", "file"}, "a b=X @4", ""},
        {{"prog", "-ab", "X"}, "a b=X @3", ""},
        {{"prog", "-b"}, "b @2", "prog: Non parameter option -b\n"},
        {{"prog", "-z", "-a"}, "? a @3", "prog: What option -z ?\n"},
        {{"prog", "-az"}, "a ? @2", "prog: What option -z ?\n"},
        {{"prog", "--", "-a"}, "@2", ""},
        {{"prog", "file", "-a"}, "@1", ""},
        {{"prog", "-", "-a"}, "@1", ""},
        {{"prog", "-:"}, "? @2", "prog: What option -: ?\n"},
        {{"prog"}, "@1", ""},
    };
    for (const Case& c : cases) {
        std::string messages;
        EXPECT_EQ(Parse(c.words, "ab:", &messages), c.shown) << c.words.size();
        EXPECT_EQ(messages, c.messages);
    }
}

TEST(OptionParser, MessagesCanBeSwitchedOff) {
    std::string words[] = {"prog", "-z"};
    char* argv[] = {words[0].data(), words[1].data()};
    std::ostringstream out;
    OptionParser parser(out);
    parser.SetMessages(false);
    // Switching messages off silences the text only; the unknown letter is still reported by the
    // result.
    EXPECT_EQ(parser.next_option(2, argv, "a"), '?');
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace je
