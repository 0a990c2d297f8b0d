#include "framework/ui/loop_error_alerts.h"

#include <new>

#include "Tarnic/Utils/code_pages.h"
#include "framework/desktop_exceptions.h"
#include "framework/ui/desktop_test_support.h"
#include "platform/com/hresult_error.h"

using desktop_test::AnswerAlert;
using desktop_test::SeenAlert;

namespace {

class LoopErrorAlerts : public desktop_test::DesktopTest {};

template <class E>
std::exception_ptr Thrown(E error) {
    try {
        throw error;
    } catch (...) {
        return std::current_exception();
    }
}

}  // namespace

TEST_F(LoopErrorAlerts, EachKindShowsItsText) {
    struct Case {
        std::exception_ptr error;
        const char* text;  // start of the alert's text
    };
    const Case cases[] = {
        {Thrown(std::bad_alloc()), "Not enough memory"},
        {Thrown(uint16_t{5}), "This file was created by an incompatible"},
        {Thrown(HRESULT{-2147467259}), "An exception occurred in processing"},
        {Thrown(HResultError(E_FAIL)), "An exception occurred in processing"},
        {Thrown(TranslationEngineCreationError_CannotBeStarted(5)),
         "An error occurred finding or starting the translation engine: a required component is "
         "missing or damaged (Error code 5)."},
        {Thrown(TranslationEngineCreationError_CannotBeStarted(-1)),
         "An error occurred finding or starting the translation engine: a required component is "
         "missing or damaged. Please"},
        {Thrown(TranslationPreferencesCreationError_NotSupported()),
         "This translation engine does not support translation options."},
        {Thrown(TranslationPreferencesCreationError()),
         "An error occurred creating the translation options"},
        {Thrown(TranslationEngineLocatorCreationError()),
         "An error occurred creating or opening the translation engine locator"},
        {Thrown(AppletCreationError_CannotBeStarted("")), "An error occurred starting an applet"},
        {Thrown(AppletCreationError_CannotBeStarted("TMA Browser")),
         "An error occurred starting Zentrovia TMA Browser:"},
        {Thrown(AppletCreationError_CannotBeFound("Other")), "An error occurred finding Other:"},
        {Thrown(AppletCreationError("")), "An error occurred creating or opening an applet"},
        {Thrown(CodePageNotInstalledException(949)),
         "The required codepage, 949, is not installed."},
        {Thrown(InvalidCharacterEnteredException(0x3000)),
         "Invalid character: '0x3000' cannot be entered here."},
        {Thrown(42), "An exception occurred in processing"},
        {Thrown(int8_t{8}), "An exception occurred in processing"},
    };
    for (const auto& c : cases) {
        SeenAlert seen;
        AnswerAlert(seen, IDOK);
        ReportLoopException(c.error);
        EXPECT_TRUE(seen.texts.value(0).startsWith(QString::fromUtf8(c.text)))
            << c.text << " / " << seen.texts.value(0).toStdString();
    }
}

TEST_F(LoopErrorAlerts, SilentFailuresAndCode81ShowNothing) {
    // A modal alert would block these calls.
    ReportLoopException(Thrown(SilentErrorException()));
    ReportLoopException(Thrown(uint16_t{81}));
}

TEST_F(LoopErrorAlerts, JapaneseTextsFollowTheInterfaceLanguage) {
    UILanguageState::SetLanguage(kUILanguageJapanese);
    SeenAlert seen;
    AnswerAlert(seen, IDOK);
    ReportLoopException(Thrown(InvalidCharacterEnteredException(0x3000)));
    EXPECT_EQ(seen.texts.value(0),
              QString::fromUtf8("不正な文字（0x3000）が含まれています。入力できません。"));
}
