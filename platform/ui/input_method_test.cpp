/*
 * Checks that closing and opening toggle only the Latin-only hint.
 */
#include "platform/ui/input_method.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/ui/test_application.h"

TEST(InputMethod, OpenAndCloseAreHintsOnTheField) {
    ui::test::EnsureApplication();
    QLineEdit field;
    // An unrelated hint is set first, to show that both directions preserve it.
    field.setInputMethodHints(Qt::ImhNoPredictiveText);
    ui::SetInputMethodOpen(&field, false);
    EXPECT_FALSE(ui::IsInputMethodOpen(&field));
    EXPECT_TRUE(field.inputMethodHints() & Qt::ImhNoPredictiveText);  // other hints kept
    ui::SetInputMethodOpen(&field, true);
    EXPECT_TRUE(ui::IsInputMethodOpen(&field));
    EXPECT_TRUE(field.inputMethodHints() & Qt::ImhNoPredictiveText);
    // A null field is accepted: setting does nothing and reading gives false.
    ui::SetInputMethodOpen(nullptr, true);
    EXPECT_FALSE(ui::IsInputMethodOpen(nullptr));
}
