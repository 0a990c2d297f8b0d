/*
 * Checks the console by capturing what it prints to stdout and comparing the bytes. Most tests
 * first call console_setup with a terminal name to fix the type and kanji code, then run one or
 * more output functions. The fixture holds the two environment variables and clears the ready flag
 * afterwards, because the engine state is shared between tests.
 */
#include "je-engine/base/console.h"

#include <gtest/gtest.h>

#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

using testing::ScopedEnv;

class Console : public ::testing::Test {
  protected:
    // Without this the next test would inherit this one's terminal, since console() runs the
    // set-up only while the flag is off.
    void TearDown() override { engine_state().consoleReady = false; }
    template <class Print>
    std::string printed(Print print) {
        ::testing::internal::CaptureStdout();
        print();
        return ::testing::internal::GetCapturedStdout();
    }
    ScopedEnv term_{"TERM", nullptr};
    ScopedEnv kanji_{"KANJI_PRINT_CODE", nullptr};
};

TEST_F(Console, TerminalAndKanjiCode) {
    struct Case {
        const char* argument;
        const char* term;
        const char* kanjiPrintCode;
        int mode, rows;
        const char* kanjiIn;
    };
    // "rtuxe" and "r2" share a first letter but differ in code and sequences. With "vt100" the
    // terminal type stays 0, hence 34 rows, while "SJout" still sets the kanji code.
    const Case cases[] = {
        {"DOSout", nullptr, nullptr, 2, 24, ""},
        {"xterm", nullptr, "J", 1, 24, ""},  // a named terminal ignores KANJI_PRINT_CODE
        {"kterm", nullptr, nullptr, 1, 40, ""},
        {"sun", nullptr, nullptr, 0, 40, ""},
        {"rtuxe", nullptr, nullptr, 1, 40, ""},
        {"r2", nullptr, nullptr, 1, 40, "\x1B$@"},
        {"", "vt100", "SJout", 2, 34, ""},
        {"", nullptr, "jis", 1, 34, "\x1B$@"},
        {"", nullptr, "euc", 1, 34, ""},
        {"", nullptr, nullptr, 0, 34, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + "/" + (c.term ? c.term : ""));
        ScopedEnv term("TERM", c.term);
        ScopedEnv code("KANJI_PRINT_CODE", c.kanjiPrintCode);
        // The set-up writes the sequences for JIS only, so one left by an earlier case would
        // otherwise show up in the next.
        engine_state().kanjiIn.clear();
        console_setup(c.argument);
        std::string kanjiIn;
        int rows = 0, columns = 0;
        EXPECT_EQ(console_get_mode(&kanjiIn, nullptr, &rows, &columns), c.mode);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(columns, 80);
        EXPECT_EQ(kanjiIn, c.kanjiIn);
    }
}

TEST_F(Console, PrintsTextsByKanjiCode) {
    console_setup("kterm");  // EUC-JP
    EXPECT_EQ(printed([] {
                  log_write_text(
                      "a\tb\x7F"
                      "\xA4\xA2!");
              }),
              "a^Ib[DEL]\xA4\xA2!");
    // Longer than one staged piece, so the text has to come out whole across several flushes.
    const std::string longText(5000, 'x');
    EXPECT_EQ(printed([&] { log_write_text(longText.c_str()); }), longText);
    console_setup("DOSout");  // Shift-JIS
    EXPECT_EQ(printed([] { log_write_text("\xA4\xA2\n"); }), "\x82\xA0^J");
    console_setup("r2");  // JIS with shift sequences
    // The third byte has no partner and is dropped.
    EXPECT_EQ(printed([] { console_put_kanji("\xA4\xA2\xA4"); }), "\x1B$@\x24\x22\x1B(J");
    console_setup("sun");  // no kanji code: kanji are not printed
    EXPECT_EQ(printed([] { log_write_text("a\xA4\xA2"); }), "a");
}

TEST_F(Console, ShiftJisInputIsReadAsEuc) {
    console_setup("DOS");
    // "a" is copied, 82 A0 becomes A4 A2, F0 40 does not convert and causes the -1, and the last
    // 82 is cut as half a character.
    std::string text = "a\x82\xA0\xF0\x40\x82";
    EXPECT_EQ(console_sjis_to_euc(text), -1);  // the user-defined character goes
    EXPECT_EQ(text, "a\xA4\xA2");
    // "DOSout" lacks the input mark, so the text stays as it is.
    console_setup("DOSout");
    text = "\x82\xA0";
    EXPECT_EQ(console_sjis_to_euc(text), 0);
    EXPECT_EQ(text, "\x82\xA0");
}

TEST_F(Console, TerminalControls) {
    console_setup("r2");
    // Row 0 is clamped to 1 and sent as 1 + 31 = 0x20; column 100 is clamped to 80 and sent as 80
    // + 31 = 0x6F.
    EXPECT_EQ(printed([] { console_move_cursor(0, 100); }), "\x1BY\x20\x6F");
    EXPECT_EQ(printed([] { console_highlight(4, true); }), "\x1Bg");
    console_setup("DOSout");
    EXPECT_EQ(printed([] { console_move_cursor(30, 5); }), "\x1B[24;5H");
    EXPECT_EQ(printed([] { console_highlight(3, true); }), "\x1B[5m");
    EXPECT_EQ(printed([] { console_clear_line_end(); }), "\x1B[K");
    console_setup("");
    EXPECT_EQ(printed([] { console_clear_to_end(); }), "");
}

TEST_F(Console, CaseDataErrors) {
    const std::string text = WideToMultiByte(kShiftJISCodePage, u"'['がセットされていません");
    EXPECT_EQ(printed([] { case_data_error_print(4); }), "***** " + text + " *****\n");
    // The nine texts have the numbers 0 to 8, so 9 is the first one out of range and prints
    // nothing.
    EXPECT_EQ(printed([] { case_data_error_print(9); }), "");
}

}  // namespace
}  // namespace je
