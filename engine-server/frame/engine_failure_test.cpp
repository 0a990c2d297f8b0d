#include "engine-server/frame/engine_failure.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "engine-server/frame/engine_exceptions.h"
#include "platform/com/hresult_error.h"

namespace {

template <class E>
EngineFailure Classify(E exception) {
    try {
        throw exception;
    } catch (...) {
        return ClassifyEngineFailure();
    }
}

}  // namespace

TEST(EngineFailure, ExceptionsMapToReportsAndResults) {
    using A = EngineFailure::Argument;
    struct Case {
        const char* what;
        EngineFailure failure;
        LONG severity, code;
        A argument;
        const char* text;
        HRESULT result;
    };
    const Case cases[] = {
        {"cancel", Classify(UserCanceledException{}), 2, 7, A::None, "", E_ABORT},
        {"corrupt", Classify(CorruptDictionary("a.sdej")), 3, 6, A::Text, "a.sdej", E_FAIL},
        {"old", Classify(OldUnsupportedFormatDictionary("b.TD")), 3, 4, A::Text, "b.TD", E_FAIL},
        {"not found", Classify(MultiStreamFile::FileNotFoundException("u.ZPUEJ")), 3, 1, A::Text,
         "u.ZPUEJ", E_FAIL},
        {"file", Classify(FileAccessDenied("f.ZPUEJ")), 3, 2, A::Text, "f.ZPUEJ", E_FAIL},
        {"no sd", Classify(NoSystemDictionarySpecified{}), 3, 11, A::None, "", E_FAIL},
        {"two sd", Classify(TooManySystemDictionariesSpecified{}), 3, 12, A::None, "", E_FAIL},
        {"td id", Classify(MoreThanOneTDWithSameIDSpecified{}), 3, 18, A::None, "", E_FAIL},
        {"learning", Classify(UseLearningButNoLearningDirectorySpecified{}), 3, 17, A::None, "",
         E_FAIL},
        {"relative", Classify(LearningDirectoryNotFullPath("rel")), 3, 26, A::Text, "rel", E_FAIL},
        {"memory", Classify(std::bad_alloc{}), 3, 15, A::None, "", E_OUTOFMEMORY},
        {"other", Classify(std::runtime_error("x")), 3, 9999, A::None, "", E_FAIL},
        {"int", Classify(42L), 3, 9999, A::None, "", E_FAIL},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.failure.report) << c.what;
        EXPECT_EQ(c.failure.severity, c.severity) << c.what;
        EXPECT_EQ(c.failure.code, c.code) << c.what;
        EXPECT_EQ(c.failure.argument, c.argument) << c.what;
        EXPECT_EQ(c.failure.argumentText, c.text) << c.what;
        EXPECT_EQ(c.failure.result, c.result) << c.what;
    }
}

TEST(EngineFailure, HResultsAreReportedOnceAndReturned) {
    EngineFailure invalid = Classify(E_INVALIDARG);
    EXPECT_TRUE(invalid.report);
    EXPECT_EQ(invalid.code, 13);
    EXPECT_EQ(invalid.argument, EngineFailure::Argument::HResult);
    EXPECT_EQ(invalid.argumentHResult, E_INVALIDARG);
    EXPECT_EQ(invalid.result, E_INVALIDARG);

    EngineFailure wrapped = Classify(HResultError(STG_E_ACCESSDENIED));
    EXPECT_EQ(wrapped.code, 13);
    EXPECT_EQ(wrapped.result, STG_E_ACCESSDENIED);

    EngineFailure reported = Classify(ReportedFailure);
    EXPECT_FALSE(reported.report);
    EXPECT_EQ(reported.result, E_FAIL);
}
