/*
 * Checks the first-error rule, the refusal of an unknown code mode, the range limits of the mode
 * setters and the fixed answers. All of them work on the one state record of the process, so the
 * fixture copies the whole record before a test and assigns it back afterwards.
 */
#include "je-engine/base/engine_modes.h"

#include <gtest/gtest.h>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"

namespace je {
namespace {

// Every test puts the engine's modes back as it found them.
class EngineModes : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = engine_state(); }
    void TearDown() override { engine_state() = saved_; }
    EngineState saved_;
};

TEST_F(EngineModes, FirstErrorWinsUntilReset) {
    engine_error_reset();
    engine_error_set(101);
    engine_error_set(102);
    EXPECT_EQ(engine_error_get(), 101);
    engine_error_reset();
    engine_error_set(102);
    EXPECT_EQ(engine_error_get(), 102);
}

TEST_F(EngineModes, RefusedCodeModeKeepsTheModeAndTheFirstError) {
    engine_error_reset();
    ASSERT_EQ(set_io_code_mode(1), 0);
    // Mode 2 is refused with 200, which is both returned and recorded, and the mode stays at 1.
    EXPECT_EQ(set_io_code_mode(2), 200);
    EXPECT_EQ(engine_state().codeMode, 1);
    EXPECT_EQ(engine_error_get(), 200);
    engine_error_reset();
    engine_error_set(101);
    // The return value still tells of this refusal, but the recorded code remains the earlier 101.
    EXPECT_EQ(set_io_code_mode(-1), 200);
    EXPECT_EQ(engine_error_get(), 101);
}

TEST_F(EngineModes, SettersClampOutOfRangeValuesToTheDefault) {
    struct Case {
        void (*set)(int);
        int (*get)();
        int value;
        int stored;
    };
    // The order of the rows matters: 5 comes after a stored 2, so the expected 0 shows that a bad
    // value resets the mode and does not just leave it alone.
    const Case cases[] = {
        {set_lock_mode, get_lock_mode, 1, 1},
        {set_lock_mode, get_lock_mode, 2, 2},
        {set_lock_mode, get_lock_mode, 5, 0},
        {set_lock_mode, get_lock_mode, -1, 0},
        {set_control_char_code, get_control_char_code, 1, 1},
        {set_control_char_code, get_control_char_code, 2, 0},
        {set_lookup_mode_flag, get_lookup_mode_flag, 1, 1},
        {set_lookup_mode_flag, get_lookup_mode_flag, 7, 0},
        {set_phrase_mode_flag, get_phrase_mode_flag, 1, 1},
        {set_phrase_mode_flag, get_phrase_mode_flag, -3, 0},
    };
    for (const Case& c : cases) {
        c.set(c.value);
        EXPECT_EQ(c.get(), c.stored) << "value " << c.value;
    }
}

TEST_F(EngineModes, FixedAnswers) {
    EXPECT_EQ(get_message_language(), 1);
    EXPECT_EQ(diagnostic_stream(), stdout);
    EXPECT_EQ(host_byte_order(), 0);
    EXPECT_EQ(stub_minus_one(), -1);
}

}  // namespace
}  // namespace je
