/*
 * Runs the exception-list code end to end on a few lines of input written to a temporary folder.
 * One test checks what the readers keep; the other fits the lists to a small irregular table and
 * compares the new rows, the class letters and the pairs left over with exact expectations. It
 * then parses the table again with the new rows added and has the generator make every listed
 * base's forms, so that the letters and rows are also proved by use. The input lines, the table
 * and the expectations depend on each other and have to change together.
 */
#include "tools/target_word_letters/exception_forms.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "je-engine/generation/english_word_form.h"

namespace je {
namespace {

// A WordNet folder and a link-grammar dictionary of a few lines each.
class ExceptionFixture : public ::testing::Test {
  protected:
    ExceptionFixture() {
        // The folders must exist before the first Write, since an ofstream creates none and Write
        // does not report a failed open.
        std::filesystem::create_directories(folder_ / "words");
        Write("noun.exc",
              "fungi fungus\nchildren child\npotatoes potato\nroofs roof\nformulae formula\n"
              "comics comic_strip\ngenus genus\ngenera genus\nforceps forceps\n");
        Write("verb.exc",
              "abetted abet\nabetting abet\noutfought outfight\nbegan begin\nbegun begin\n"
              "sewn sew\nburnt burn\ngasses gas\nbade bid\nbidden bid\ndisenthralls disenthral\n"
              "misbecame misbecome\nmight may\npled plead\noverbidden overbid\ntravelled travel\n"
              "travelling travel\ndisbarred disbar\ndisbarring disbar\nshaven shave\n");
        Write("adj.exc",
              "bigger big\nbiggest big\nhappier happy\nbetter good\nbest good\ncagier cagey\n"
              "cagiest cagey\ncustomer customer\ndrier dry\ndriest dry\ndryer dry\ndryest dry\n"
              "halfways halfway\n");
        // The colon after "shaved.v-d" checks that a word is cut at its tag, whatever follows;
        // "begun.v" has no past tag and must stay out of the set.
        Write("4.0.dict", "began.v-d burned.v-d shaved.v-d: <past>;\nbegun.v: <participle>;\n");
        Write("words/words.v.4.3", "abetted.v-d\n");
        // A past that must be skipped because of the file's name. If it were read, "outfighted"
        // would count as a known regular past and "outfought" would be left as its doublet instead
        // of getting a row.
        Write("words/words-medical.v.4.3", "outfighted.v-d\n");
    }
    ~ExceptionFixture() override { std::filesystem::remove_all(folder_); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    // The process id keeps test programs running at once out of each other's folder; tests within
    // one process reuse the name, so the destructor has to empty it.
    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("exception-forms-" + std::to_string(::getpid()));
    // Each row steers one branch of the fit: "bid2" and "plead2" are second rows, "may!" marks an
    // auxiliary, and "become" lends its forms to "misbecome". "have" is a trap for "shave": a stem
    // is sought only after two letters or more, or the verb would get the row "shad", "shaven".
    const std::string tableText =
        "child&\tchildren\nbid\tbid\tbid\nbid2\tbade\tbidden\ngood\tbetter\tbest\n"
        "become\tbecame\tbecome\nmay!\tmay not\tmay not\nplead2\tpled\tpled\nhave\thad\thad\n";
};

TEST_F(ExceptionFixture, ListsAndPastsAreReadAsTheyStand) {
    const ExceptionLists lists = read_exception_lists(folder_);
    EXPECT_EQ(lists.verbs.at("begin"), (std::vector<std::string>{"began", "begun"}));
    EXPECT_FALSE(lists.nouns.contains("comic_strip"));
    // Its own form guards a base from being read as a form, but for a noun
    // with no other.
    EXPECT_FALSE(lists.adjectives.contains("customer"));
    // The list names "genus" as its own form too, but that is dropped once "genera" stands beside
    // it.
    EXPECT_EQ(lists.nouns.at("genus"), std::vector<std::string>{"genera"});
    EXPECT_EQ(lists.nouns.at("forceps"), std::vector<std::string>{"forceps"});
    const std::set<std::string> pasts = link_grammar_pasts(folder_ / "4.0.dict", folder_ / "words");
    EXPECT_EQ(pasts, (std::set<std::string>{"abetted", "began", "burned", "shaved"}));
}

// Each base gets the letters or the row that make its listed forms, a
// doublet loses to the regular form the text or link-grammar uses, and
// every pair not reported left comes out of the generator.
TEST_F(ExceptionFixture, EveryListedFormIsMadeOrReportedLeft) {
    const ExceptionLists lists = read_exception_lists(folder_);
    const IrregularForms table = IrregularForms::Parse(tableText, "table");
    FormEvidence evidence;
    // Five uses against none for "formulae" pass both tests for a regular form: at least four, and
    // more than twice the listed form's count.
    evidence.AddText("formulas formulas formulas formulas formulas");
    // The -er/-est and -ier/-iest classes each make two of the four listed forms of "dry". The tie
    // is settled by superlatives alone, "driest" 2 to "dryest" 0, so the three "dryer" do not
    // count.
    evidence.AddText("dryer dryer dryer driest driest");  // the noun is no comparative
    ClassTable classes;
    // This letter already makes the listed "roofs", so the fit must leave it as it is.
    classes["roof"].noun = "S";
    // What the text gave: an l is single in the text's spelling, an r never.
    classes["travel"].verb = classes["disbar"].verb = "SIE";
    // Both verbs have more undoubled pasts in the text, 2 to 0 and 3 to 0, yet only the base
    // ending in l may keep "SIE"; "disbar" must change to "SPO".
    evidence.AddText("traveled traveled traveling disbared disbared disbared");
    const ExceptionFit fit =
        fit_exception_lists(lists, link_grammar_pasts(folder_ / "4.0.dict", folder_ / "words"),
                            table, evidence, classes);

    // The rows come sorted by key. "sewn" ends in n and is no tagged past, so it is only the
    // participle beside a regular "sewed", while "outfought" fills both places. "overbid" takes
    // its past from "bid" behind the prefix and keeps the listed participle.
    EXPECT_EQ(irregular_rows_text(fit.rows),
              "begin\tbegan\tbegun\ncagey3\tcagier\tcagiest\nfungus&\tfungi\ngenus&\tgenera\n"
              "misbecome\tmisbecame\tmisbecome\noutfight\toutfought\toutfought\n"
              "overbid\toverbid\toverbidden\nsew\tsewed\tsewn\n");
    struct Case {
        const char* word;
        const char* noun;
        const char* verb;
        const char* adjective;
    };
    // Verb letters stand in the order -s, -ing, past. "outfight" and "bid" have no past letter
    // because a row gives their past; "abet" has an S though the lists give it no -s form, since a
    // missing kind is filled in from the generator's default.
    for (const Case& c : std::initializer_list<Case>{
             {"fungus", "1", "", ""},
             {"child", "1", "", ""},  // the table's row
             {"potato", "", "", ""},  // the rule gives "potatoes"
             {"roof", "S", "", ""},
             {"forceps", "X", "", ""},
             {"genus", "1", "", ""},
             {"formula", "", "", ""},  // "formulas" in the text
             {"abet", "", "SPO", ""},
             {"outfight", "", "SI", ""},
             {"burn", "", "SIE", ""},  // "burned" beside "burnt"
             {"gas", "", "ZI", ""},
             {"travel", "", "SIE", ""},
             {"disbar", "", "SPO", ""},
             {"bid", "", "SI", ""},  // the table's row, not its second one
             {"big", "", "", "O"},
             {"happy", "", "", "I"},
             {"good", "", "", "1"},
             {"cagey", "", "", "3"},
             {"dry", "", "", "I"},
         }) {
        SCOPED_TRACE(c.word);
        const WordClasses& got = classes[c.word];
        EXPECT_EQ(got.noun, c.noun);
        EXPECT_EQ(got.verb, c.verb);
        EXPECT_EQ(got.adjective, c.adjective);
    }
    // The order counts here: nouns, verbs, then adjectives, by base within each list and by list
    // order within a base when one step reports them.
    EXPECT_EQ(fit.left, (std::vector<std::string>{
                            "formulae formula: the text uses formulas",
                            "bade bid: the table's row gives bid/bid",
                            "bidden bid: the table's row gives bid/bid",
                            "burnt burn: a doublet of the regular burned",
                            "disenthralls disenthral: a spelling of another base's -ing or -s form",
                            "might may: an auxiliary",
                            "pled plead: the table's second row gives pled",
                            "shaven shave: a doublet of the regular shaved",  // no s-have
                            "travelled travel: the text uses traveled",
                            "travelling travel: the text uses traveling",
                            "dryer dry: the class gives drier/driest",
                            "dryest dry: the class gives drier/driest",
                            "halfways halfway: no comparative row can be made",
                        }));

    // The fitted rows use the table's own line format, so the two texts can simply be joined; the
    // first table object does not hold the new rows.
    const IrregularForms built =
        IrregularForms::Parse(tableText + irregular_rows_text(fit.rows), "built");
    PropArea area;
    prop_area_reset(area);
    const EnglishWordForms forms(area, built, {"space", {}});
    auto check = [&](const ExceptionList& list, const char* pos, std::string WordClasses::*member) {
        for (const auto& [base, listed] : list) {
            std::vector<std::string> paradigm;
            forms.english_paradigm(base, pos, classes[base].*member, paradigm);
            for (const std::string& form : listed) {
                // Matching up to the colon ties the report to this exact pair, not to a longer
                // base that begins alike.
                const bool left = std::any_of(fit.left.begin(), fit.left.end(), [&](auto& l) {
                    return l.starts_with(form + " " + base + ":");
                });
                // Exactly one of the two must hold: "abetted" is made and not reported, "bade" is
                // reported and not made. A form that is lost silently fails, and so does one
                // reported as left that the generator still makes.
                EXPECT_NE(std::find(paradigm.begin(), paradigm.end(), form) != paradigm.end(), left)
                    << form << " " << base;
            }
        }
    };
    check(lists.nouns, "nc", &WordClasses::noun);
    check(lists.verbs, "v", &WordClasses::verb);
    check(lists.adjectives, "adj", &WordClasses::adjective);
}

}  // namespace
}  // namespace je
