// Shared by the desktop framework's tests: a registry folder and interface
// language per test, and a way to see and answer the alert a call shows.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>

#include "framework/common_prefs.h"
#include "framework/ui/application_info.h"
#include "platform/ui/controls.h"
#include "platform/ui/test_application.h"
#include "platform/ui/win_types.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace desktop_test {

class TestInfo : public ApplicationInfo {
  public:
    const char* GetProgramName() const override { return "ZPTestProgram"; }
    const char* GetDisplayTitle() const override { return title.c_str(); }
    std::string title;
};

class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::test::EnsureApplication();
        ::setenv("ZTPRO_HOME", home_.Path().c_str(), 1);
        UILanguageState::SetLanguage(kUILanguageEnglish);
    }
    void TearDown() override { UILanguageState::SetLanguage(kUILanguageEnglish); }

    win32::testing::TempDir home_;
    TestInfo info_;
};

struct SeenAlert {
    QString title;
    QStringList texts;  // of the labels, in form order
};

// Records the next modal and presses the button with that command id.
inline void AnswerAlert(SeenAlert& seen, int button) {
    ui::test::AnswerNextModal([&seen, button](QWidget* modal) {
        seen.title = modal->windowTitle();
        for (auto* label : modal->findChildren<QLabel*>()) seen.texts << label->text();
        for (auto* candidate : modal->findChildren<QAbstractButton*>())
            if (ui::ControlId(candidate) == button) {
                candidate->click();
                return;
            }
        ADD_FAILURE() << "no button " << button;
    });
}

}  // namespace desktop_test
