#include "je-engine/translation/surface_changes.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

TEST(EucTextStatus, CharactersAndTheirStatus) {
    const std::string text = "a" + Euc("漢");
    EXPECT_EQ(euc_text_status(1, text).code, 'a');
    EXPECT_EQ(euc_text_status(1, text).status, 1);
    EXPECT_EQ(euc_text_status(2, text).code, 0x3441);  // 漢 B4C1, top bits cleared
    EXPECT_EQ(euc_text_status(2, text).status, 2);
    EXPECT_EQ(euc_text_status(3, text).status, 0);  // past the end
    EXPECT_EQ(euc_text_status(0, text).status, 0);
    EXPECT_EQ(euc_text_status(-1, text).status, 0);
    EXPECT_EQ(euc_text_status(1, "\xB4\x41").status, 0);  // second byte without its top bit
    EXPECT_EQ(euc_text_status(1, "\xB4").status, 0);      // lead byte at the end
}

TEST(IsBlankCode, Table) {
    const std::map<std::uint16_t, int> cases = {
        {0, 1},      {9, 1},      {' ', 1},    {'!', 0},    {0x2121, 1},
        {0xA1A1, 1}, {0x266C, 1}, {0xA6EC, 1}, {0x2122, 0}, {0x3441, 0},
    };
    for (const auto& [code, blank] : cases) EXPECT_EQ(is_blank_code(code), blank) << code;
}

TEST(ChouonChange, Table) {
    struct Case {
        const char* in;
        const char* out;
        int changed;
    };
    const Case cases[] = {
        {"コンピュ−タ", "コンピュータ", 1},
        {"サ―バ", "サーバ", 1},
        {"あ−い", "あ−い", 0},  // after hiragana it stays a dash
        {"−カ", "−カ", 0},      // nothing before it
        {"Ａ−Ｂ", "Ａ−Ｂ", 0},
        {"カ−−", "カー−", 1},  // the long mark is no katakana
        {"タ−とデ―タ", "ターとデータ", 1},
    };
    for (const Case& c : cases) {
        std::string text = Euc(c.in);
        EXPECT_EQ(chouon_change(text), c.changed) << c.in;
        EXPECT_EQ(Utf8(text), c.out);
    }
    std::string mixed = "a" + Euc("カ−");
    EXPECT_EQ(chouon_change(mixed), 1);
    EXPECT_EQ(Utf8(mixed), "aカー");
}

TEST(BunritangoJoin, Table) {
    struct Case {
        std::string in;
        std::string out;
        int changed;
    };
    const Case cases[] = {
        {Euc("漢　字"), Euc("漢字"), 1},
        {Euc("東　京　都"), Euc("東京都"), 1},
        {Euc("東 　京"), Euc("東京"), 1},                   // a run of blanks is one gap
        {Euc("あ い う") + "\n", Euc("あいう") + "\n", 1},  // the line end stops the walk
        {Euc("漢字　東　京"), Euc("漢字　東　京"), 0},      // two letters side by side
        {Euc("東　京　"), Euc("東　京　"), 0},              // the last gap is not closed
        {Euc("東　Ａ"), Euc("東　Ａ"), 0},                  // another character after a blank
        {Euc("東　京Ａ"), Euc("東　京Ａ"), 0},              // after a letter
        {Euc("東京"), Euc("東京"), 0},
        {Euc("漢"), Euc("漢"), 0},  // no gap
        {"", "", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(bunritango_join(text), c.changed) << Utf8(c.in);
        EXPECT_EQ(Utf8(text), Utf8(c.out));
    }
}

TEST(BunritangoJoin, GapsBeyondThirtyAreReportedAndKept) {
    std::string line;
    for (int i = 0; i < 32; ++i) line += Euc(i == 0 ? "一" : "　一");
    std::ostringstream out;
    EXPECT_EQ(bunritango_join(line, out), 1);
    EXPECT_EQ(out.str(), "** j_surface_change_utl : Too many blank gaps(30). \n");
    // The first thirty gaps are closed, the thirty-first stays.
    std::string expected;
    for (int i = 0; i < 31; ++i) expected += Euc("一");
    expected += Euc("　一");
    EXPECT_EQ(Utf8(line), Utf8(expected));
}

TEST(FullwidthAsciiOf, Table) {
    const std::map<std::string, int> cases = {
        {"Ａ", 'A'}, {"ｚ", 'z'},  {"０", '0'}, {"　", ' '}, {"，", ','}, {"′", '\''},
        {"″", '"'},  {"￥", '\\'}, {"＠", '@'}, {"あ", -1},  {"漢", -1},  {"。", -1},
    };
    for (const auto& [text, ascii] : cases) {
        const std::string euc = Euc(text);
        const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(euc[0]) << 8 |
                                                     static_cast<std::uint8_t>(euc[1]));
        EXPECT_EQ(fullwidth_ascii_of(code), ascii) << text;
        EXPECT_EQ(fullwidth_ascii_of(code & 0x7F7F), ascii) << text;
    }
}

TEST(LineItemMarkTest, Table) {
    struct Case {
        std::string line;
        int mark;
    };
    const Case cases[] = {
        {Euc("１．　はじめに"), 1},
        {Euc("　　（ａ）　説明"), 1},  // after blanks
        {Euc("【１】　概要"), 1},      // the lenticular brackets read as "(" ")"
        {Euc("●　項目"), 1},           // a bullet reads as "-"
        {Euc("・項目"), 1},            // no ASCII form: the bullet test
        {"* item", 1},
        {"1.", 1},  // the end of the text ends the mark
        {Euc("はじめに"), 0},
        {Euc("１２３あ"), 1},              // a number: the kana ends it
        {Euc("ＡＢＣ．　"), 0},            // too many letters for an item
        {std::string(31, '1') + " x", 0},  // a 31st character
        {"1.\xB4\x41", 0},                 // a broken character inside
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(line_item_mark_test(c.line), c.mark) << Utf8(c.line);
}

TEST(JapaneseSurfaceChanges, SettingsChooseTheChanges) {
    struct Case {
        const char* chouon;
        const char* bunritango;
        const char* dash;    // "コ−ヒ−" after the changes
        const char* spread;  // "東　京" after them
        bool warned;
    };
    const Case cases[] = {
        {"on", "ON", "コーヒー", "東京", false},    {"OFF", "on", "コ−ヒ−", "東京", false},
        {"ON", "off", "コーヒー", "東　京", false}, {nullptr, nullptr, "コ−ヒ−", "東　京", false},
        {"yes", nullptr, "コ−ヒ−", "東　京", true},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        const JapaneseSurfaceChanges changes(
            [&](const char* name) -> const char* {
                return std::string_view(name) == "BCON_CHOUON_CHANGE" ? c.chouon : c.bunritango;
            },
            out);
        std::string dash = Euc("コ−ヒ−");
        std::string spread = Euc("東　京");
        const int changed = changes.jp_surface_change(dash);
        EXPECT_EQ(changed, Utf8(dash) != "コ−ヒ−" ? 1 : 0);
        changes.jp_surface_change(spread);
        EXPECT_EQ(Utf8(dash), c.dash);
        EXPECT_EQ(Utf8(spread), c.spread);
        EXPECT_EQ(out.str().find("BCON_CHOUON_CHANGE=yes") != std::string::npos, c.warned);
    }
}

}  // namespace
}  // namespace je
