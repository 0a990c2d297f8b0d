/*
 * Checks the merge on readable sentences: Words turns a line of text into word numbers, runs
 * twlink_merge on them and turns the list back into text. Numbers are indexes into one growing
 * table, so lists made earlier in a test stay valid while words and brackets are added. The
 * bracket maker has a budget that a test can lower to make it fail partway through a merge.
 */
#include "je-engine/generation/grammar/twlink_merge.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace je {
namespace {

// Words are texts; bracket words are made by appending to them.
struct Words {
    std::vector<std::string> text;
    int madeLeft = 100;
    // The same text added twice gets two numbers, so a number names one occurrence and not a
    // spelling.
    int Add(const std::string& t) {
        text.push_back(t);
        return int(text.size()) - 1;
    }
    std::vector<int> List(const std::string& line) {
        std::vector<int> out;
        std::istringstream in(line);
        for (std::string t; in >> t;) out.push_back(Add(t));
        return out;
    }
    std::string Show(const std::vector<int>& list) const {
        std::string out;
        for (int w : list) out += (out.empty() ? "" : " ") + text[std::size_t(w)];
        return out;
    }
    int Merge(std::vector<int>& list, const std::string& alternative, const std::string& parent,
              std::size_t limit, std::ostream* verbose = nullptr) {
        // Stays -1 when no word has the parent's text; no word has that number, so the merge takes
        // its missing-parent path.
        int parentWord = -1;
        for (int w : list)
            if (text[std::size_t(w)] == parent && parentWord < 0) parentWord = w;
        // Goes by the text, since every "[" has a number of its own and no single number could
        // stand for it.
        const BracketOf of = [this](int w) {
            const std::string& t = text[std::size_t(w)];
            return t == "["   ? BracketKind::kOpen
                   : t == "]" ? BracketKind::kClose
                   : t == "/" ? BracketKind::kSlash
                              : BracketKind::kNone;
        };
        const BracketMaker make = [this](BracketKind k) {
            // The count is tested before it drops: with madeLeft at 1 the first bracket is made
            // and the second request gets -1.
            if (madeLeft-- <= 0) return -1;
            return Add(k == BracketKind::kOpen ? "[" : k == BracketKind::kClose ? "]" : "/");
        };
        return twlink_merge(list, List(alternative), parentWord, limit, of, make, verbose);
    }
};

TEST(TwlinkMerge, AlternativesGoInBracketsBehindTheirParent) {
    struct Case {
        const char* list;
        const char* alternative;
        const char* parent;
        const char* merged;
    } const cases[] = {
        {"save the file", "a copy", "save", "save [ a copy ] the file"},
        // A second alternative joins the group, nested groups counted.
        {"save [ a copy ] the file", "it", "save", "save [ a copy / it ] the file"},
        {"save [ a [ b ] c ] the file", "it", "save", "save [ a [ b ] c / it ] the file"},
        {"save", "it", "save", "save [ it ]"},
    };
    for (const Case& c : cases) {
        // A fresh table for each case gives each the full bracket budget.
        Words w;
        std::vector<int> list = w.List(c.list);
        // The limit is far above the length of these lists, so nothing is cut and 0 is expected.
        EXPECT_EQ(w.Merge(list, c.alternative, c.parent, 190), 0) << c.list;
        EXPECT_EQ(w.Show(list), c.merged) << c.list;
    }
}

TEST(TwlinkMerge, MissingParentsLimitsAndBracketWordsThatCannotBeMade) {
    Words w;
    std::ostringstream verbose;
    std::vector<int> list = w.List("save the file");
    EXPECT_EQ(w.Merge(list, "it", "open", 190, &verbose), 0);
    EXPECT_EQ(w.Show(list), "save the file [ it ]");
    EXPECT_EQ(verbose.str(), "Missing parent node in twlink\n");

    list = w.List("save the file");
    // Three words plus "[ a copy ]" make seven; the limit of 5 drops "the file" from the end.
    EXPECT_EQ(w.Merge(list, "a copy", "save", 5), 1);
    EXPECT_EQ(w.Show(list), "save [ a copy ]");

    list = w.List("save the file");
    w.madeLeft = 1;  // the "[" but not the "]"
    // The "[" was already made, but it was only collected and never inserted, so the list reads as
    // before.
    EXPECT_EQ(w.Merge(list, "it", "save", 190), -1);
    EXPECT_EQ(w.Show(list), "save the file");
}

}  // namespace
}  // namespace je
