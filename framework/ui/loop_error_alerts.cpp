/*
 * Turns a stored exception into the alert for its type. Dispatch throws it again and sorts it by
 * its catch clauses: some kinds get a text of their own in the interface language, others are
 * handed to the program's information object, and silent ones end without an alert. Whatever fails
 * while the report is shown stops in ReportLoopException.
 */
#include "framework/ui/loop_error_alerts.h"

#include <QApplication>
#include <cstdio>
#include <new>

#include "Tarnic/Utils/code_pages.h"
#include "framework/common_prefs.h"
#include "framework/desktop_error_texts.h"
#include "framework/desktop_exceptions.h"
#include "framework/error_texts.h"
#include "framework/localized_names.h"
#include "framework/ui/alert_dialogs.h"
#include "framework/ui/application_info.h"
#include "platform/com/hresult_error.h"

namespace {

// The language is read at each report, so a change of the interface language takes effect at the
// next alert.
std::string Text(LoopErrorText text) {
    return LoopErrorTextIn(text, TextLanguageOf(UILanguageState::GetLanguage()));
}

void Alert(const std::string& text) { DoAlert(kAlertError, text, ""); }

void AlertFormatted(LoopErrorText text, const std::string& argument) {
    Alert(FormatErrorText(Text(text), {argument}, kMessageBufferSize));
}

// An error without a short name has nothing to put into the named text, so it gets the general
// one.
void AppletAlert(const AppletCreationError& error, LoopErrorText unnamed, LoopErrorText named) {
    if (error.shortName.empty())
        Alert(Text(unnamed));
    else
        AlertFormatted(named, GetAppletFullName(error.shortName));
}

// Reports go to the program's information object; without one there is no
// program to name, and the alert is shown directly.
ApplicationInfo* Info() { return ApplicationInfo::Instance(); }

void OutOfMemory() {
    if (Info())
        Info()->ReportOutOfMemory();
    else
        DoAlert(kAlertOutOfMemory, "", "");
}

void UnknownException() {
    if (Info())
        Info()->ReportUnknownException();
    else
        DoAlert(kAlertException, "", "");
}

// A report only the program's information object can make.
template <class Report>
void ThroughInfo(Report report) {
    // Without the object the error code or HRESULT is not shown; the user sees the general alert.
    if (Info())
        report(*Info());
    else
        UnknownException();
}

// The first matching clause wins, so a specific kind has to stand above its base. With
// AppletCreationError moved up, an applet that was not found would be reported as not opened. A
// new kind derived from one of these belongs above that base's clause.
void Dispatch(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SilentErrorException&) {
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    } catch (const ApplicationErrorException& e) {
        ThroughInfo([code = e.code](ApplicationInfo& info) { info.ReportErrorCode(code); });
    } catch (const HResultError& e) {
        ThroughInfo([hr = e.Hr()](ApplicationInfo& info) { info.ReportHResult(hr); });
    } catch (const TranslationEngineCreationError_CannotBeStarted& e) {
        // A code of -1 selects the text without a number; 5 ends up in the text as "Error code 5".
        if (e.code == -1)
            Alert(Text(LoopErrorText::EngineNotStarted));
        else
            AlertFormatted(LoopErrorText::EngineNotStartedWithCode, std::to_string(e.code));
    } catch (const TranslationEngineCreationError&) {
        Alert(Text(LoopErrorText::EngineNotStarted));
    } catch (const TranslationPreferencesCreationError_CannotBeFound&) {
        Alert(Text(LoopErrorText::OptionsNotFound));
    } catch (const TranslationPreferencesCreationError_NotSupported&) {
        Alert(Text(LoopErrorText::OptionsNotSupported));
    } catch (const TranslationPreferencesCreationError_CannotBeStarted&) {
        Alert(Text(LoopErrorText::OptionsNotOpened));
    } catch (const TranslationEngineLocatorCreationError&) {
        Alert(Text(LoopErrorText::LocatorNotCreated));
    } catch (const TranslationPreferencesCreationError&) {
        Alert(Text(LoopErrorText::OptionsNotCreated));
    } catch (const AppletCreationError_CannotBeFound& e) {
        AppletAlert(e, LoopErrorText::AppletNotFound, LoopErrorText::NamedAppletNotFound);
    } catch (const AppletCreationError_CannotBeStarted& e) {
        AppletAlert(e, LoopErrorText::AppletNotStarted, LoopErrorText::NamedAppletNotStarted);
    } catch (const AppletCreationError& e) {
        AppletAlert(e, LoopErrorText::AppletNotOpened, LoopErrorText::NamedAppletNotOpened);
    } catch (const CodePageNotInstalledException& e) {
        // The display-name table of the code pages is not here yet: its
        // fallback, the decimal number, stands in.
        AlertFormatted(LoopErrorText::CodePageNotInstalled, std::to_string(e.CodePage()));
    } catch (const InvalidCharacterEnteredException& e) {
        // Large enough: a 32-bit value has at most 8 hex digits, plus the closing zero.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(e.character));
        // The text's "0x%x" becomes "0x" and the code.
        std::string text = Text(LoopErrorText::InvalidCharacter);
        // A text without "%x" is shown unchanged.
        const auto at = text.find("%x");
        if (at != std::string::npos) text.replace(at, 2, hex);
        Alert(text);
    } catch (...) {
        // Integers, other standard exceptions and anything else thrown end here.
        UnknownException();
    }
}

}  // namespace

// The pointer must hold an exception, since rethrowing an empty one is undefined. Building or
// showing an alert can itself throw, for instance when memory is short, so the outer catch takes
// everything and answers with a sound that needs no text.
void ReportLoopException(std::exception_ptr error) {
    try {
        Dispatch(error);
    } catch (...) {
        // Showing the report failed in turn: nothing more can be shown.
        QApplication::beep();
    }
}
