#include "framework/document-model/stream_write.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/document-model/stream_test_support.h"
#include "platform/com/hresult_error.h"

TEST(WriteStreamExact, FailuresAndShortWritesThrow) {
    auto stream = make_com<LimitedStream>();
    WriteStreamExact(stream.get(), "abc", 3);
    EXPECT_EQ(stream->Bytes(), (std::vector<BYTE>{'a', 'b', 'c'}));

    stream->capacity = 4;
    try {
        WriteStreamExact(stream.get(), "de", 2);
        ADD_FAILURE() << "short write accepted";
    } catch (const HResultError& e) {
        EXPECT_EQ(e.hr(), CONVERT10_E_STG_FMT);
    }
    stream->failWith = STG_E_ACCESSDENIED;
    try {
        WriteStreamExact(stream.get(), "f", 1);
        ADD_FAILURE() << "failed write accepted";
    } catch (const HResultError& e) {
        EXPECT_EQ(e.hr(), STG_E_ACCESSDENIED);
    }
}
