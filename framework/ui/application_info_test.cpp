#include "framework/ui/application_info.h"

#include "framework/ui/alert_dialogs.h"
#include "framework/ui/desktop_test_support.h"

using desktop_test::AnswerAlert;
using desktop_test::SeenAlert;

namespace {

class ApplicationInfoTest : public desktop_test::DesktopTest {};

}  // namespace

TEST_F(ApplicationInfoTest, ErrorCodesShowTheirTextOrNothing) {
    SeenAlert seen;
    AnswerAlert(seen, IDOK);
    info_.ReportErrorCode(0x00010005);
    EXPECT_TRUE(seen.texts.value(0).startsWith("This file was created by an incompatible"));

    SeenAlert unknown;
    AnswerAlert(unknown, IDOK);
    info_.ReportErrorCode(205);
    EXPECT_TRUE(unknown.texts.value(0).startsWith("An exception occurred in processing"));

    info_.ReportErrorCode(81);  // nothing shown: a modal would block here
}

TEST_F(ApplicationInfoTest, AReportDuringAnotherShowsNothing) {
    EXPECT_EQ(ApplicationInfo::Instance(), &info_);
    SeenAlert outer;
    ui::test::AnswerNextModal([&](QWidget* modal) {
        outer.title = modal->windowTitle();
        // Would block if it showed anything.
        info_.ReportOutOfMemory();
        modal->findChild<QAbstractButton*>()->click();
    });
    info_.ReportUnknownException();
    EXPECT_FALSE(outer.title.isEmpty());
    // The flag is clear again: the next report shows.
    SeenAlert next;
    AnswerAlert(next, IDOK);
    info_.ReportOutOfMemory();
    EXPECT_TRUE(next.texts.value(0).startsWith("Not enough memory"));
}

TEST_F(ApplicationInfoTest, ProgramNameStringDropsTheMakerWord) {
    struct Named : ApplicationInfo {
        const char* name;
        explicit Named(const char* n) : name(n) {}
        const char* GetProgramName() const override { return name; }
    };
    EXPECT_EQ(Named("Zentrovia Dictionary Browser").GetProgramNameString(), "Dictionary Browser");
    EXPECT_EQ(Named("ZPRivezurorudIdoredoza").GetProgramNameString(), "ZPRivezurorudIdoredoza");
}
