/*
 * Feeds small hand-built inputs to the listing functions and compares the text they write
 * character by character, so a changed column width or blank fails here. The fixture supplies a
 * reset property area; tests that need a word property set it with prop_update and hand the same
 * area to the listing. Rule codes and term blocks are put together byte by byte with offsets
 * counted by hand, so a longer or shorter text shifts the offsets of what follows it. Output with
 * Japanese text goes through Utf8 before the comparison.
 */
#include "je-engine/listings/transfer_listings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/morphology/lattice_test_builder.h"
#include "je-engine/rules/reading_code.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

// High byte first. The braces make a string of exactly two characters, so zero bytes are kept:
// Be16(7) is 00 07.
std::string Be16(int value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}
// A rule item: its size (with the size field) and its bytes.
std::string Item(const std::string& bytes) {
    // The six bytes of the kkr1 statement below, for example, get the size 8, written 00 08.
    return Be16(static_cast<int>(bytes.size()) + 2) + bytes;
}

// The framework builds a new fixture for each test, so properties set in one test are not there in
// the next.
class TransferListings : public ::testing::Test {
  protected:
    TransferListings() : area_(std::make_unique<PropArea>()) { prop_area_reset(*area_); }
    std::unique_ptr<PropArea> area_;
};

TEST_F(TransferListings, SourceWordsOfAFixedSentence) {
    SourceWordLattice lattice;
    SentenceBuffer sentence;
    testing::LatticeBuilder builder(lattice, sentence);
    const auto words = builder.Chain({{"会議", "", "n"}, {"について", "", "p"}, {"話す", "", "v"}});
    // The literal is split after the escape because a hex escape takes in the hex digits that
    // follow it, and the c of conference is one.
    lattice.SetTargetText(lattice[words[0]],
                          "meeting\x01"
                          "conference");
    // Brackets that belong to the text come out escaped, which tells them from the plain one that
    // ends the column. The middle word gets no target text and shows that closing bracket alone.
    lattice.SetTargetText(lattice[words[2]], "talk (about)");
    ASSERT_EQ(prop_update(*area_, &lattice[words[0]].props, "sem", "event", 1), 0);
    std::string properties;
    ASSERT_EQ(prop_get(*area_, lattice[words[0]].props, "", properties), 0);
    ListingNames names;
    EXPECT_EQ(names.listing_name_register(1, "jecom"), 0);
    // Accepted with 0, yet the rows below still show jecom.
    EXPECT_EQ(names.listing_name_register(1, "other"), 0);

    std::ostringstream out, header;
    list_source_words(out, header, lattice, *area_, names);
    EXPECT_EQ(header.str(),
              "         source word  pos  kei  sub n g            property target word\n");
    char row[64];
    // The property text is read back from the area and only padded here, so the test fixes the
    // column's width of 19 but not how a property is spelt.
    std::snprintf(row, sizeof row, "%19s", properties.c_str());
    // The property went into the first word's own set and not into the current one, so the
    // blackboard after the rows is empty.
    EXPECT_EQ(Utf8(out.str()),
              "***** list of source word list *****\n"
              "no. 1           会議.   n. nil.    . . ." +
                  std::string(row) +
                  ".meeting/conference) <jecom>\n"
                  "no. 2       について.   p. nil.    . . .                   .) <jecom>\n"
                  "no. 3           話す.   v. nil.    . . .                   .talk \\(about\\) "
                  "<jecom>\n"
                  "\n***** blkboard *****\n\t\n");
}

TEST_F(TransferListings, WordItemsOfASequence) {
    std::vector<WordItem> items(3, FreshWordItem());
    items[0].node.sw = Euc("会議");
    items[0].node.pos = "n";
    items[0].node.fuzoku = Euc("に");
    items[0].node.tw = "meeting";
    items[0].node.swnum = 1;
    items[0].node.span = 1;
    items[0].flags = kItemFixed;
    items[0].word_id = 0x400001;
    items[1].node.sw = Euc("話す");
    items[1].node.pos = "v";
    items[1].node.subpos = "5s";
    items[1].node.number = "s";
    ASSERT_EQ(prop_update(*area_, &items[1].node.props, "sem", "act", 1), 0);
    std::string properties;
    ASSERT_EQ(prop_get(*area_, items[1].node.props, "", properties), 0);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%10s", properties.c_str());
    std::ostringstream out, header;
    // The list ends at the first item without text.
    list_ilist(out, header, items, *area_);
    EXPECT_EQ(header.str(),
              "    source word  pos  sub  fzk n g wdfg  dicnum  wn wc   property target word\n");
    // Rows count from 0 here, but from 1 in the source word listing. The fixed flag is the first
    // of the four flag digits, and the dictionary number takes eight hex digits, so 0x400001 shows
    // as 00400001.
    EXPECT_EQ(Utf8(out.str()),
              "***** list of ilist *****\n"
              "no. 0      会議.   n.    .  に. . .1000.00400001. 1. 1.          .meeting)\n"
              "no. 1      話す.   v.  5s.    .s. .0000.00000000. 0. 0." +
                  std::string(shown) + ".)\n");
}

TEST_F(TransferListings, NamesKeepTheirFirstAndTheTableFills) {
    ListingNames names;
    // Values 0 to 199 take the 200 places, so 200 is the first value refused.
    for (std::uint32_t v = 0; v < kListingNamesMax; ++v)
        ASSERT_EQ(names.listing_name_register(v, "n" + std::to_string(v)), 0);
    EXPECT_EQ(names.listing_name_register(kListingNamesMax, "full"), 1);
    EXPECT_EQ(*names.Find(7), "n7");
    names.listing_name_reset();
    EXPECT_EQ(names.Find(7), nullptr);
}

TEST_F(TransferListings, RuleRecordOfAnEntry) {
    // if( pos=n & (sw=a | sw=b) ) then { setf; } else { mark; }
    std::string code;
    // A branching node is a tag byte and 16-bit offsets from the start of the code: here the
    // condition at 7, the then part at 0x29 and the else part at 0x30. A text node is a tag, a
    // length byte and the text.
    code += '\x01' + Be16(7) + Be16(0x29) + Be16(0x30);  // 0: if, 7 bytes
    code += '\x03' + Be16(0x0C) + Be16(0x13);            // 7: and
    code += std::string("\x05\x05", 2) + "pos=n";        // 0x0C
    // The or stands below the and, so the listing has to bracket it to keep the meaning.
    code += '\x04' + Be16(0x18) + Be16(0x20);            // 0x13: or
    code += std::string("\x05\x06", 2) + "sw=\"a\"";     // 0x18
    code += std::string("\x05\x07", 2) + "sw=\"bc\"";    // 0x20
    code += std::string("\x06\x05", 2) + "setf1";        // 0x29
    code += std::string("\x06\x04", 2) + "mark";         // 0x30
    // Checks the hand-counted offsets: the last node starts at 0x30 and takes 2 + 4 bytes.
    ASSERT_EQ(code.size(), 0x36u);
    std::string reading;
    ASSERT_GT(reading_encode(Euc("かいぎ").c_str(), "", reading), 0);

    // Two filler bytes put the first item at offset 2, so offsets must be honoured for the rule to
    // be found.
    std::string data = "xx";
    RuleRecord record{-1, -1, -1, -1, -1, -1, -1, -1};
    record[0] = static_cast<std::int32_t>(data.size());
    data += Item(code);
    record[2] = static_cast<std::int32_t>(data.size());
    data += Item(std::string("\x06\x04", 2) + "kkr1");
    // Items may lie in the data in another order than their slots; this one for slot 7 comes
    // before the one for slot 4.
    record[7] = static_cast<std::int32_t>(data.size());
    data += Item(reading);
    record[4] = static_cast<std::int32_t>(data.size());
    data += Be16(0);     // an item of size 0 is absent
    record[5] = 100000;  // past the data

    std::ostringstream out;
    list_rule_record(out, record, data);
    // Slots 1, 3 and 6 are absent by -1, slot 4 by its size of 0 and slot 5 by an offset beyond
    // the data; the first line names these five together.
    EXPECT_EQ(Utf8(out.str()),
              "cp, ltrpr, trpr, transp, ruigo: not specified\n"
              "----- surface rule -----\n"
              "  if( pos=n & (sw=\"a\" | sw=\"bc\") )\n"
              "  then\n"
              "  {\n"
              "    setf1;\n"
              "  }\n"
              "  else\n"
              "  {\n"
              "    mark;\n"
              "  }\n"
              "----- kakari rule -----\n"
              "  kkr1;\n"
              "----- yomi -----\n"
              "かいぎ\n");

    // A target-word record names its last two slots otherwise.
    out.str("");
    list_rule_record(out, RuleRecord{-1, -1, -1, -1, -1, -1, -1, -1}, data, true);
    EXPECT_EQ(out.str(),
              "srrule, cp, kkrpr, ltrpr, trpr, transp, kkrprsp, trans2p: not specified\n");
}

TEST_F(TransferListings, ConditionCodeThatLoopsOrRunsOutEnds) {
    std::string loop;
    // Both offsets lead back to the node itself, so a walk without a limit would not end.
    loop += '\x07' + Be16(0) + Be16(0);  // a sequence of itself
    std::ostringstream out;
    list_condition_code(out, loop);
    // The explicit length keeps the zero byte. The node breaks off inside its first offset and
    // lists nothing.
    list_condition_code(out, std::string("\x01\x00", 2));
    list_condition_code(out, std::string("\x06\xFF\x7F\xFF", 4) + "x");
    // The three calls share one stream, so this single line also shows that the first two wrote
    // nothing. The last text claims more bytes than remain and is cut to the x that is there.
    EXPECT_EQ(out.str(), "  x;\n");
}

// A surface rule's condition text may carry "%" blocks of term groups; the
// record's other condition codes print their texts as they stand.
TEST_F(TransferListings, SurfaceRuleTermGroups) {
    // Flags sit in the top bits, the kind above the low byte and the value's offset within the
    // block in the low byte, so offsets here must stay below 256.
    auto term = [](int flags, int kind, int offset) { return Be16(flags | kind << 8 | offset); };
    std::string block = "\x02";
    // Three terms. The 0x4000 flag joins the second to the first with a bar, and 0x2000 negates
    // the third, which gives (pos=noun|sw=a)&number!=s.
    block += std::string("\x10\x03") + term(0x8000, 24, 15) + term(0x4000, 23, 20) +
             term(0x8000 | 0x2000, 27, 22);
    block += std::string("\x00\x02", 2) + term(0, 3, 24) + term(0, 25, 28);
    block += std::string("noun\0a\0s\0hum\0v1\0", 17);
    // One count byte, 2 + 6 bytes for the first group and 2 + 4 for the second make 15, where the
    // value strings begin; the term offsets rely on it.
    ASSERT_EQ(block.find("noun"), 15u);
    // An if without else: 5 bytes of header, then the condition text with its tag and length, then
    // the statement. For a%b the statement starts at 7 + 3 = 10.
    auto code = [](const std::string& text) {
        std::string c = "\x02" + Be16(5) + Be16(7 + static_cast<int>(text.size()));
        return c + "\x05" + static_cast<char>(text.size()) + text + "\x06\x02ok";
    };
    RuleNameSlot names[23] = {};
    std::strcpy(names[3], "imi");
    const ConditionTermNames withNames{names, false};
    struct Case {
        std::string text;
        ConditionTermNames names;
        const char* shown;
    };
    // Both y cases hold a three-byte block of one group. With no terms it lists as [] and the z
    // after it still prints; with five terms claimed and none present, the listing stops after y.
    for (const Case& c : std::initializer_list<Case>{
             {"pos=v&" + ("%" + Be16(static_cast<int>(block.size())) + block) + "&x", withNames,
              "pos=v&[^(pos=noun|sw=a)&number!=s][imi=hum&subpos=v1]&x"},
             // Without the table a property is its kind; kind 25 is "katsuyo".
             {"%" + Be16(static_cast<int>(block.size())) + block,
              {},
              "[^(pos=noun|sw=a)&number!=s][#3=hum&katsuyo=v1]"},
             // A block longer than its text, or one whose groups run out, ends the text.
             {"x=1%" + Be16(99) + "ab", withNames, "x=1"},
             {"y%" + Be16(3) + std::string("\x01\x00\x00", 3) + "z", withNames, "y[]z"},
             {"y%" + Be16(3) + std::string("\x01\x00\x05", 3) + "z", withNames, "y"},
         }) {
        std::ostringstream out;
        list_surface_rule(out, code(c.text), c.names);
        EXPECT_EQ(out.str(), "  if( " + std::string(c.shown) + " )\n  then\n  {\n    ok;\n  }\n")
            << c.shown;
    }
    std::ostringstream out;
    list_condition_code(out, code("a%b"));
    EXPECT_EQ(out.str(), "  if( a%b )\n  then\n  {\n    ok;\n  }\n");
}

TEST_F(TransferListings, ProgramTextsOneStatementALine) {
    // Number and call reach column 79 with the last w, so the rest moves to a second row, indented
    // by the width of the number. Inside a call the bytes 0x81 and 0x82 show as square brackets
    // and open no block.
    const std::string longCall = "modf(2;(TW;(" + std::string(60, 'w') +
                                 "\x81"
                                 "x\x82"
                                 ")));";
    std::ostringstream out;
    // The semicolon inside the quotes must not end the statement.
    list_program_text(out,
                      "setf(0;(ptn;\"a;b\"));\x81"
                      "modf(1;(Tpos;\"n\"));" +
                          longCall +
                          "\x82"
                          "setf(3;(x;\"y\"));");
    // The inner block numbers its statements from 1 again, and the outer count goes on with 2
    // after it.
    EXPECT_EQ(out.str(),
              "  1: setf(0;(ptn;\"a;b\"));\n"
              "      {\n"
              "    1: modf(1;(Tpos;\"n\"));\n"
              "    2: modf(2;(TW;(" +
                  std::string(60, 'w') +
                  "\n"
                  "       [x])));\n"
                  "      }\n"
                  "  2: setf(3;(x;\"y\"));\n");
    EXPECT_EQ(target_text_display("a\x01"
                                  "b\tc\n"),
              "a/b(c)");
    EXPECT_EQ(target_text_display("f(x)"), "f\\(x\\)");
    // The bracket left open gets a plain closing one at the end; the balanced text above gets
    // none.
    EXPECT_EQ(target_text_display("f(x"), "f\\(x)");
}

}  // namespace
}  // namespace je
