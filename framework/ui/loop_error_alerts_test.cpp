/*
 * Throws each kind of error, passes it to ReportLoopException and compares the text of the alert
 * that appears. An answer is prepared before each report that shows an alert, because the alert is
 * modal and the call returns only when it is closed. Kinds that must stay silent are reported with
 * no answer prepared.
 */
#include "framework/ui/loop_error_alerts.h"

#include <cstdint>
#include <new>
#include <stdexcept>

#include "Tarnic/Utils/code_pages.h"
#include "framework/desktop_exceptions.h"
#include "framework/engine_suite_owner.h"
#include "framework/ui/desktop_test_support.h"
#include "platform/com/hresult_error.h"

using desktop_test::AnswerAlert;
using desktop_test::SeenAlert;

namespace {

class LoopErrorAlerts : public desktop_test::DesktopTest {};

// Throws and catches the error at once to get a pointer to it. The type is deduced from the
// argument, so a derived error keeps its full type and can reach its own catch clause.
template <class E>
std::exception_ptr Thrown(E error) {
    try {
        throw error;
    } catch (...) {
        return std::current_exception();
    }
}

}  // namespace

// Every kind reaches its own alert: a derived kind caught by its base's
// clause would show the base's text.
TEST_F(LoopErrorAlerts, EachKindShowsItsText) {
    struct Case {
        std::exception_ptr error;
        const char* text;  // start of the alert's text
    };
    // Only the start of a text is compared, so an entry must be long enough to tell its neighbours
    // apart. The engine errors share their first sentence up to "damaged": code 5 goes on with
    // "(Error code 5)", while -1 and the base kind go on with ". Please". Applet errors come with
    // and without a name to cover both texts.
    const Case cases[] = {
        {Thrown(std::bad_alloc()), "Not enough memory"},
        {Thrown(ApplicationErrorException(5)), "This file was created by an incompatible"},
        {Thrown(HResultError(E_FAIL)), "An exception occurred in processing"},
        {Thrown(TranslationEngineCreationError_CannotBeStarted(5)),
         "An error occurred finding or starting the translation engine: a required component is "
         "missing or damaged (Error code 5)."},
        {Thrown(TranslationEngineCreationError_CannotBeStarted(-1)),
         "An error occurred finding or starting the translation engine: a required component is "
         "missing or damaged. Please"},
        {Thrown(TranslationEngineCreationError()),
         "An error occurred finding or starting the translation engine: a required component is "
         "missing or damaged. Please"},
        {Thrown(TranslationPreferencesCreationError_CannotBeFound()),
         "An error occurred finding the translation options"},
        {Thrown(TranslationPreferencesCreationError_NotSupported()),
         "This translation engine does not support translation options."},
        {Thrown(TranslationPreferencesCreationError_CannotBeStarted()),
         "An error occurred opening the translation options"},
        {Thrown(TranslationPreferencesCreationError()),
         "An error occurred creating the translation options"},
        {Thrown(TranslationEngineLocatorCreationError()),
         "An error occurred creating or opening the translation engine locator"},
        {Thrown(AppletCreationError_CannotBeStarted("")), "An error occurred starting an applet"},
        {Thrown(AppletCreationError_CannotBeStarted("TMA Browser")),
         "An error occurred starting Zentrovia TMA Browser:"},
        {Thrown(AppletCreationError_CannotBeFound("")), "An error occurred finding an applet"},
        {Thrown(AppletCreationError_CannotBeFound("Other")), "An error occurred finding Other:"},
        {Thrown(AppletCreationError("")), "An error occurred creating or opening an applet"},
        {Thrown(AppletCreationError("Other")), "An error occurred creating or opening Other:"},
        {Thrown(CodePageNotInstalledException(949)),
         "The required codepage, 949, is not installed."},
        {Thrown(InvalidCharacterEnteredException(0x3000)),
         "Invalid character: '0x3000' cannot be entered here."},
        // Raw integers are no exceptions of ours: what else escapes is unknown.
        {Thrown(std::uint16_t{5}), "An exception occurred in processing"},
        {Thrown(HRESULT{-2147467259}), "An exception occurred in processing"},
        {Thrown(42), "An exception occurred in processing"},
        {Thrown(std::runtime_error("other")), "An exception occurred in processing"},
    };
    for (const auto& c : cases) {
        // A new record for each case, so value(0) is this case's alert and not an earlier one.
        SeenAlert seen;
        AnswerAlert(seen, IDOK);
        ReportLoopException(c.error);
        // value(0) gives an empty string when no alert was seen, so a missing alert fails the
        // check instead of reading past the end of the list.
        EXPECT_TRUE(seen.texts.value(0).startsWith(QString::fromUtf8(c.text)))
            << c.text << " / " << seen.texts.value(0).toStdString();
    }
}

TEST_F(LoopErrorAlerts, SilentFailuresAndCode81ShowNothing) {
    // A modal alert would block these calls.
    ReportLoopException(Thrown(SilentErrorException()));
    // Stays silent by being caught as a SilentErrorException, ahead of the clauses that show
    // something.
    ReportLoopException(Thrown(EngineFailureReported()));
    // Dispatch has no special case for 81: it passes the code on like any other, and the
    // information object is what keeps quiet.
    ReportLoopException(Thrown(ApplicationErrorException(81)));
}

TEST_F(LoopErrorAlerts, JapaneseTextsFollowTheInterfaceLanguage) {
    // Set before the report, since the text is looked up when the alert is made.
    UILanguageState::SetLanguage(kUILanguageJapanese);
    SeenAlert seen;
    AnswerAlert(seen, IDOK);
    ReportLoopException(Thrown(InvalidCharacterEnteredException(0x3000)));
    // Compared in full, so it also shows the code put in place: "%x" has become 3000 after the
    // "0x" that belongs to the text.
    EXPECT_EQ(seen.texts.value(0),
              QString::fromUtf8("不正な文字（0x3000）が含まれています。入力できません。"));
}
