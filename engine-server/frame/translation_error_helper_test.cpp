/*
 * Tests what a client's error callback, the returned HRESULT and the thread's error information
 * show after engine failures. Fail throws and catches an exception the way an engine method would,
 * and RecordingErrorLog keeps each report for inspection. Setting the log's answer to a failure
 * code makes it a client that refuses reports. The error information belongs to the thread and not
 * to a test, so it is emptied before it is checked.
 */
#include "engine-server/frame/translation_error_helper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/error_log_test_support.h"
#include "platform/com/comobject.h"
#include "platform/com/errorinfo.h"
#include "platform/com/hresult_error.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/win32/codepage.h"

namespace {

// A client object with IDispatch only.
class DispatchOnly final : public NoDispatchObject<IDispatch> {};

// The call must be made inside the handler: the default argument is evaluated there, and
// std::current_exception() then yields the exception just caught.
template <class E>
HRESULT Fail(ITranslationErrorHelper& helper, E exception) {
    try {
        throw exception;
    } catch (...) {
        return ReportEngineFailure(helper);
    }
}

// The thread's error description, taking the error information away; "<none>" without one.
std::u16string TakeErrorDescription() {
    ComPtr<IErrorInfo> info;
    // GetErrorInfo also clears the thread's entry, so a second call in a row finds nothing. It
    // returns S_FALSE in that case, which is no failure code, hence the comparison with S_OK.
    if (GetErrorInfo(0, info.put()) != S_OK) return u"<none>";
    BStr description;
    info->GetDescription(description.put());
    return description.Str();
}

// A helper that keeps the thread's error information as it is.
class QuietHelper final : public ITranslationErrorHelper {
  public:
    using ITranslationErrorHelper::ITranslationErrorHelper;
    bool ShouldSetErrorInfo() const override { return false; }
};

// Widens byte by byte, which is right for ASCII only.
std::u16string Wide(const char* ascii) { return std::u16string(ascii, ascii + std::strlen(ascii)); }

}  // namespace

TEST(EngineErrorReporting, FailuresReachTheClientOnceWithTheirMessage) {
    auto log = make_com<RecordingErrorLog>();
    ITranslationErrorHelper helper(static_cast<ITranslationError*>(log.get()));
    ASSERT_TRUE(helper.HasErrorInterface());

    EXPECT_EQ(Fail(helper, UserCanceledException{}), E_ABORT);
    EXPECT_EQ(Fail(helper, HResultError(E_INVALIDARG)), E_INVALIDARG);
    EXPECT_EQ(Fail(helper, ej::MultiStreamFile::FileNotFoundException("Words.ZPUEJ")), E_FAIL);
    EXPECT_EQ(Fail(helper, HResultError(ReportedFailure)), E_FAIL);  // not reported again
    EXPECT_EQ(Fail(helper, LearningDirectoryNotFullPath("learn")), E_FAIL);
    EXPECT_EQ(Fail(helper, TextConversionError("unsupported code page 12345", 12345)), E_FAIL);
    // Six failures give five reports. ReportedFailure is the one left out, so the learning
    // directory is at index 3 and the code page at index 4.
    ASSERT_EQ(log->reports.size(), 5u);

    const Report& cancel = log->reports[0];
    EXPECT_EQ(cancel.severity, 2);
    EXPECT_EQ(cancel.code, 7);
    // A cancellation carries no argument, which reaches the client as an empty variant.
    EXPECT_EQ(cancel.arg1.vt, VT_EMPTY);
    EXPECT_EQ(cancel.message, u"Translation canceled (by user).");

    const Report& invalid = log->reports[1];
    EXPECT_EQ(invalid.severity, 3);
    EXPECT_EQ(invalid.code, 13);
    // An HRESULT travels as VT_ERROR, unlike the plain number of the code page below, and the
    // message shows it by its symbolic name.
    EXPECT_EQ(invalid.arg1.vt, VT_ERROR);
    EXPECT_EQ(invalid.arg1.scode, E_INVALIDARG);
    EXPECT_EQ(invalid.message, u"Unknown error message (HRESULT = E_INVALIDARG).");

    const Report& missing = log->reports[2];
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.arg1.vt, VT_BSTR);
    EXPECT_EQ(bstr_view(missing.arg1.bstrVal), u"Words.ZPUEJ");
    EXPECT_EQ(missing.message, u"Cannot find the dictionary 'Words.ZPUEJ'");
    EXPECT_EQ(missing.arg2.vt, VT_EMPTY);

    EXPECT_EQ(log->reports[3].code, 26);
    EXPECT_EQ(log->reports[3].message, u"The Learning Directory 'learn' must be a full path name.");

    // A missing code page goes by its number, as a VT_I4.
    const Report& codePage = log->reports[4];
    EXPECT_EQ(codePage.code, 33);
    EXPECT_EQ(codePage.arg1.vt, VT_I4);
    EXPECT_EQ(codePage.arg1.lVal, 12345);
    // The message shows the number in hexadecimal: 12345 is 0x3039.
    EXPECT_EQ(codePage.message, u"Missing required code page: '0x3039'");
}

TEST(EngineErrorReporting, EngineMessagesAreEnglish) {
    auto log = make_com<RecordingErrorLog>();
    ITranslationErrorHelper helper(static_cast<ITranslationError*>(log.get()));
    // Without a message pointer the helper formats the text from the code alone.
    helper.LogError(3, 35);
    helper.LogError(3, 8);
    helper.LogError(3, 125);
    helper.LogError(1, 2, nullptr, nullptr, nullptr, nullptr, u"given");
    ASSERT_EQ(log->reports.size(), 4u);
    EXPECT_EQ(
        log->reports[0].message,
        Wide("Initialization of internal translation engine is failed. Try re-installing it."));
    // A code without a text of its own falls back to a general line: the number, four empty
    // arguments between the commas, and the empty summary in brackets.
    EXPECT_EQ(log->reports[1].message, u"Unknown error message (#8,,,,)- []");
    EXPECT_EQ(log->reports[2].message, u"Gender must be specified for this POS.");
    // A given message reaches the client unchanged, whatever the code.
    EXPECT_EQ(log->reports[3].message, u"given");
}

TEST(EngineErrorReporting, ClientsWithoutTheCallbackHearNothingAndFailingCallbacksAreDropped) {
    auto other = make_com<DispatchOnly>();
    ITranslationErrorHelper none(static_cast<IDispatch*>(other.get()));
    EXPECT_FALSE(none.HasErrorInterface());
    // The result comes from the exception and does not depend on whether anybody heard the report.
    EXPECT_EQ(Fail(none, HResultError(E_OUTOFMEMORY)), E_OUTOFMEMORY);
    ITranslationErrorHelper null(nullptr);
    EXPECT_EQ(Fail(null, ej::CorruptDictionary("x")), E_FAIL);

    auto log = make_com<RecordingErrorLog>();
    log->answer = RPC_E_DISCONNECTED;
    ITranslationErrorHelper failing(static_cast<ITranslationError*>(log.get()));
    // Called directly, LogError passes the client's refusal on as an exception.
    EXPECT_THROW(failing.LogError(3, 2), HResultError);
    // The result is that of the original failure and not the client's RPC_E_DISCONNECTED.
    EXPECT_EQ(Fail(failing, std::bad_alloc{}), E_OUTOFMEMORY);
    // The log records a report before refusing it, so both calls count.
    EXPECT_EQ(log->reports.size(), 2u);
}

TEST(EngineErrorReporting, ReportsBecomeTheThreadsErrorInformation) {
    auto log = make_com<RecordingErrorLog>();
    ITranslationErrorHelper helper(static_cast<ITranslationError*>(log.get()));
    // Removes what an earlier test may have left on this thread.
    TakeErrorDescription();
    EXPECT_EQ(Fail(helper, UserCanceledException{}), E_ABORT);
    EXPECT_EQ(TakeErrorDescription(), u"Translation canceled (by user).");
    helper.LogError(3, 2, nullptr, nullptr, nullptr, nullptr, u"given");
    EXPECT_EQ(TakeErrorDescription(), u"given");

    // Nothing is left when nothing was reported, or the client refused the report.
    EXPECT_EQ(Fail(helper, HResultError(ReportedFailure)), E_FAIL);
    ITranslationErrorHelper none(nullptr);
    EXPECT_EQ(Fail(none, HResultError(E_INVALIDARG)), E_INVALIDARG);
    QuietHelper quiet(static_cast<ITranslationError*>(log.get()));
    quiet.LogError(3, 35);
    // One check covers the three calls before it: a failure already reported, a helper without a
    // callback, and a helper that declines to set error information. It relies on the previous
    // check having emptied the entry.
    EXPECT_EQ(TakeErrorDescription(), u"<none>");
    log->answer = RPC_E_DISCONNECTED;
    EXPECT_EQ(Fail(helper, HResultError(E_INVALIDARG)), E_INVALIDARG);
    // The refused report must not become error information, as LogError throws before setting it.
    EXPECT_EQ(TakeErrorDescription(), u"<none>");
    // The four are the cancellation, the given message, the quiet helper's report and the refused
    // one. ReportedFailure and the helper without a callback add none.
    EXPECT_EQ(log->reports.size(), 4u);
}
