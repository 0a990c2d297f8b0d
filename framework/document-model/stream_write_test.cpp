#include "framework/document-model/stream_write.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/document-model/stream_test_support.h"
#include "platform/com/hresult_test_support.h"

TEST(WriteStreamExact, FailuresAndShortWritesThrow) {
    auto stream = make_com<LimitedStream>();
    WriteStreamExact(stream.get(), "abc", 3);
    EXPECT_EQ(stream->Bytes(), (std::vector<BYTE>{'a', 'b', 'c'}));

    stream->capacity = 4;
    EXPECT_EQ(ThrownHr([&] { WriteStreamExact(stream.get(), "de", 2); }), CONVERT10_E_STG_FMT);
    stream->failWith = STG_E_ACCESSDENIED;
    EXPECT_EQ(ThrownHr([&] { WriteStreamExact(stream.get(), "f", 1); }), STG_E_ACCESSDENIED);
}
