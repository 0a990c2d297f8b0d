/*
 * Checks which language and character code get_err_msg uses for each pairing of MESSAGE_PRINT_LANG
 * and the engine's codeMode, and what it gives for a code without a row. A second test checks that
 * calls share one buffer and leave the recorded error alone. The tests work on engine-wide state,
 * so the fixture puts the code mode back after each of them.
 */
#include "je-engine/base/error_messages.h"

#include <gtest/gtest.h>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

using testing::ScopedEnv;

std::string sjis(const char* utf8) {
    return WideToMultiByte(kShiftJISCodePage, Utf8ToUtf16(utf8), InvalidText::Strict);
}

class ErrorMessages : public ::testing::Test {
  protected:
    void TearDown() override { engine_state().codeMode = 0; }
};

TEST_F(ErrorMessages, TextsByLanguageAndCodeMode) {
    struct Case {
        const char* language;  // MESSAGE_PRINT_LANG, or null
        int codeMode;
        std::int32_t code;
        std::string expected;
    };
    const std::string locked = sjis("他のプロセスが辞書を使用中です。");
    // Code mode 1 expects the Japanese text in Shift-JIS and mode 0 the same text in EUC.
    // "English" with a capital still gives Japanese.
    const Case cases[] = {
        {nullptr, 1, 104, locked},
        {nullptr, 0, 104, sjis_text_to_euc(locked)},
        {"english", 0, 104, "Dictionary is locked"},
        {"english", 1, 104, "Dictionary is locked"},
        {"English", 1, 104, locked},
        {"english", 0, 0, "Error detected (Error No = 0)"},
        {"english", 0, -1, "Error detected (Error No = -1)"},
        {nullptr, 1, 0, sjis("その他のエラー (エラーNo = 0)")},
        {"english", 0, 921, "Error detected (Error No = 921)"},  // no row in the table
        {nullptr, 1, 701, sjis("同じ名前の辞書がすでにあります。 ")},
        {"english", 0, 322, "Fail to open a user-defined transfer dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ScopedEnv language("MESSAGE_PRINT_LANG", c.language);
        engine_state().codeMode = c.codeMode;
        EXPECT_EQ(get_err_msg(c.code), c.expected);
    }
}

TEST_F(ErrorMessages, OneBufferAndNoErrorSet) {
    ScopedEnv language("MESSAGE_PRINT_LANG", "english");
    engine_error_reset();
    engine_error_set(104);
    const char* first = get_err_msg(101);
    const char* second = get_err_msg(102);
    // Compares the pointers, not the texts: both calls return the same buffer, so the first text
    // is gone by now.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "System Error");
    // Asking for the texts of 101 and 102 must not disturb the 104 set above.
    EXPECT_EQ(engine_error_get(), 104);
}

}  // namespace
}  // namespace je
