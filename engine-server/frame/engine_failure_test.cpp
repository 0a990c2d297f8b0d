/*
 * Checks the mapping by really throwing exceptions and comparing the fields of the EngineFailure
 * that comes back. Classify throws a given object, while ClassifyThrown runs a call that is
 * expected to throw; both classify inside the catch block, where the exception is still current.
 * Most results go through the Case tables and ExpectCases, and those with a numeric argument or a
 * suppressed report are checked field by field.
 */
#include "engine-server/frame/engine_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>

#include "engine-server/frame/engine_exceptions.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/codepage.h"
#include "platform/win32/registry_sqlite.h"
#include "platform/win32/simple_file_lock.h"
#include "platform/win32/system_error.h"

namespace {

// E is the exact type passed in, so the throw keeps it and the handler for that type is the one
// tested. The default argument, std::current_exception(), is evaluated at the call, so the call
// has to stay inside the catch block.
template <class E>
EngineFailure Classify(E exception) {
    try {
        throw exception;
    } catch (...) {
        return ClassifyEngineFailure();
    }
}

// The failure of whatever the call throws.
EngineFailure ClassifyThrown(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        return ClassifyEngineFailure();
    }
    // A call that returns normally fails the test without ending it; the default EngineFailure
    // lets the remaining rows still be compared.
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

using Code = EngineErrorCode;
using A = EngineFailure::Argument;

// One table row: the failure obtained, then the values expected of it. There is no column for
// argumentValue, so a numeric argument needs its own checks.
struct Case {
    const char* what;
    EngineFailure failure;
    LONG severity;
    Code code;
    A argument;
    const char* text;
    HRESULT result;
};

// Expects report to be true in each row, so a failure reported before cannot be listed here. The
// checks do not stop at a mismatch, and the row's name in the message tells which row failed.
void ExpectCases(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_TRUE(c.failure.report) << c.what;
        EXPECT_EQ(c.failure.severity, c.severity) << c.what;
        EXPECT_EQ(c.failure.code, c.code) << c.what;
        EXPECT_EQ(c.failure.argument, c.argument) << c.what;
        EXPECT_EQ(c.failure.argumentText, c.text) << c.what;
        EXPECT_EQ(c.failure.result, c.result) << c.what;
    }
}

}  // namespace

// Only the cancel row has severity 2 and E_ABORT, and only the memory row returns E_OUTOFMEMORY;
// the others are errors with E_FAIL. The "file" row reaches the FileException handler through a
// more specific type, and the "lock" row shows that a failed lock has no code of its own.
TEST(EngineFailure, ExceptionsMapToReportsAndResults) {
    ExpectCases({
        {"cancel", Classify(UserCanceledException{}), 2, Code::UserCanceled, A::None, "", E_ABORT},
        {"corrupt", Classify(ej::CorruptDictionary("a.sdej")), 3, Code::CorruptDictionary, A::Text,
         "a.sdej", E_FAIL},
        {"old", Classify(ej::OldUnsupportedFormatDictionary("b.TD")), 3,
         Code::DictionaryFormatTooOld, A::Text, "b.TD", E_FAIL},
        {"not found", Classify(ej::MultiStreamFile::FileNotFoundException("u.ZPUEJ")), 3,
         Code::DictionaryNotFound, A::Text, "u.ZPUEJ", E_FAIL},
        {"file", Classify(FileAccessDenied("f.ZPUEJ")), 3, Code::CannotOpenDictionary, A::Text,
         "f.ZPUEJ", E_FAIL},
        {"no sd", Classify(NoSystemDictionarySpecified{}), 3, Code::NoSystemDictionary, A::None, "",
         E_FAIL},
        {"two sd", Classify(TooManySystemDictionariesSpecified{}), 3,
         Code::TooManySystemDictionaries, A::None, "", E_FAIL},
        {"td id", Classify(MoreThanOneTDWithSameIDSpecified{}), 3,
         Code::DuplicateTechnicalDictionary, A::None, "", E_FAIL},
        {"learning", Classify(UseLearningButNoLearningDirectorySpecified{}), 3,
         Code::LearningDirectoryUnavailable, A::None, "", E_FAIL},
        {"relative", Classify(LearningDirectoryNotFullPath("rel")), 3,
         Code::LearningDirectoryNotFullPath, A::Text, "rel", E_FAIL},
        {"memory", Classify(std::bad_alloc{}), 3, Code::OutOfMemory, A::None, "", E_OUTOFMEMORY},
        {"other", Classify(std::runtime_error("x")), 3, Code::UnknownEngineError, A::None, "",
         E_FAIL},
        {"lock", Classify(LockAttemptFailed(nullptr)), 3, Code::UnknownEngineError, A::None, "",
         E_FAIL},
        // An integer is no HRESULT: codes travel as HResultError.
        {"int", Classify(E_INVALIDARG), 3, Code::UnknownEngineError, A::None, "", E_FAIL},
    });
}

// The four file-system rows differ in errno and path alone: ENOENT becomes DictionaryNotFound,
// while EACCES, ENOSPC and EMFILE all become CannotOpenDictionary.
TEST(EngineFailure, PlatformFailuresMapToTheirCodes) {
    using win32::FileSystemError;
    ExpectCases({
        // File-system failures as the file exceptions: missing files are not found, others
        // cannot be opened; the path is the argument.
        {"missing", Classify(FileSystemError(ENOENT, "Cannot open", "/d/Words.ZPUEJ")), 3,
         Code::DictionaryNotFound, A::Text, "/d/Words.ZPUEJ", E_FAIL},
        {"denied", Classify(FileSystemError(EACCES, "Cannot open", "/d/a.sdej")), 3,
         Code::CannotOpenDictionary, A::Text, "/d/a.sdej", E_FAIL},
        {"full", Classify(FileSystemError(ENOSPC, "Cannot write", "/d/b")), 3,
         Code::CannotOpenDictionary, A::Text, "/d/b", E_FAIL},
        {"files", Classify(FileSystemError(EMFILE, "Cannot open", "/d/c")), 3,
         Code::CannotOpenDictionary, A::Text, "/d/c", E_FAIL},
        // Text that does not convert is an internal error that says what went wrong.
        {"text", ClassifyThrown([] { WideToMultiByte(1252, u"\u3042", InvalidText::Strict); }), 3,
         Code::InternalEngineError, A::Text,
         "text has characters that code page 1252 cannot represent", E_FAIL},
        {"registry",
         Classify(zt::registry::RegistryError(ERROR_BADDB, "registry database has a newer format")),
         3, Code::InternalEngineError, A::Text, "registry database has a newer format", E_FAIL},
    });

    // A code page the system does not have is named by its number, as the engine's own check
    // reports it.
    EngineFailure missing = ClassifyThrown([] { MultiByteToWide(12345, "abc"); });
    // The page number is the argument here, in argumentValue rather than in the text.
    EXPECT_EQ(missing.code, Code::MissingCodePage);
    EXPECT_EQ(missing.argument, A::Number);
    EXPECT_EQ(missing.argumentValue, 12345);
    EXPECT_EQ(missing.result, E_FAIL);
}

// An HRESULT appears twice, as the report's argument and as the method's result, unless it is
// ReportedFailure.
TEST(EngineFailure, HResultsAreReportedOnceAndReturned) {
    EngineFailure invalid = Classify(HResultError(E_INVALIDARG));
    EXPECT_TRUE(invalid.report);
    EXPECT_EQ(invalid.code, Code::UnknownHResult);
    EXPECT_EQ(invalid.argument, A::HResult);
    EXPECT_EQ(invalid.argumentValue, E_INVALIDARG);
    EXPECT_EQ(invalid.result, E_INVALIDARG);

    // A storage error gets no code of its own either; the client tells it apart by the HRESULT.
    EngineFailure storage = Classify(HResultError(STG_E_ACCESSDENIED));
    EXPECT_EQ(storage.code, Code::UnknownHResult);
    EXPECT_EQ(storage.result, STG_E_ACCESSDENIED);

    EngineFailure reported = Classify(HResultError(ReportedFailure));
    // No second report is sent, yet the method must still fail, hence E_FAIL.
    EXPECT_FALSE(reported.report);
    EXPECT_EQ(reported.result, E_FAIL);
}
