#include "platform/com/memstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/comptr.h"

namespace {

LARGE_INTEGER offset(LONGLONG value) {
    LARGE_INTEGER li;
    li.QuadPart = value;
    return li;
}

ULARGE_INTEGER usize(ULONGLONG value) {
    ULARGE_INTEGER li;
    li.QuadPart = value;
    return li;
}

ULONGLONG seek(IStream* s, LONGLONG move, DWORD origin) {
    ULARGE_INTEGER position{};
    EXPECT_EQ(s->Seek(offset(move), origin, &position), S_OK);
    return position.QuadPart;
}

std::string read_all(IStream* s) {
    seek(s, 0, STREAM_SEEK_SET);
    std::string out(64, '?');
    ULONG got = 0;
    EXPECT_EQ(s->Read(out.data(), static_cast<ULONG>(out.size()), &got), S_OK);
    out.resize(got);
    return out;
}

ULONGLONG size_of(IStream* s) {
    STATSTG stat{};
    EXPECT_EQ(s->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    return stat.cbSize.QuadPart;
}

ComPtr<IStream> new_stream() {
    ComPtr<IStream> s;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.put()), S_OK);
    return s;
}

TEST(MemoryStream, ReadsWritesAndSeeks) {
    ComPtr<IStream> s = new_stream();
    EXPECT_EQ(size_of(s.get()), 0u);
    ULONG n = 0;
    ASSERT_EQ(s->Write("hello world", 11, &n), S_OK);
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(seek(s.get(), -5, STREAM_SEEK_END), 6u);
    ASSERT_EQ(s->Write("there", 5, nullptr), S_OK);
    EXPECT_EQ(read_all(s.get()), "hello there");

    // Reading at the end gives nothing but succeeds.
    char c;
    ASSERT_EQ(s->Read(&c, 1, &n), S_OK);
    EXPECT_EQ(n, 0u);

    // Before the start is refused and the position stays.
    EXPECT_EQ(seek(s.get(), 2, STREAM_SEEK_SET), 2u);
    EXPECT_EQ(s->Seek(offset(-3), STREAM_SEEK_CUR, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->Seek(offset(0), 7, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(seek(s.get(), 0, STREAM_SEEK_CUR), 2u);

    // Writing past the end fills the gap with zeros.
    EXPECT_EQ(seek(s.get(), 13, STREAM_SEEK_SET), 13u);
    ASSERT_EQ(s->Write("!", 1, nullptr), S_OK);
    EXPECT_EQ(read_all(s.get()), std::string("hello there\0\0!", 14));
    EXPECT_EQ(s->Write(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);

    ComPtr<ISequentialStream> sequential = s.As<ISequentialStream>();
    EXPECT_TRUE(sequential);
}

TEST(MemoryStream, SetSizeTruncatesAndRegrowsWithZeros) {
    ComPtr<IStream> s = new_stream();
    s->Write("abcdefgh", 8, nullptr);
    ASSERT_EQ(s->SetSize(usize(3)), S_OK);
    EXPECT_EQ(size_of(s.get()), 3u);
    ASSERT_EQ(s->SetSize(usize(6)), S_OK);
    EXPECT_EQ(read_all(s.get()), std::string("abc\0\0\0", 6));
    EXPECT_EQ(s->SetSize(usize(ULONGLONG{1} << 32)), STG_E_INVALIDFUNCTION);

    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(s.get(), &block), S_OK);
    EXPECT_EQ(GlobalSize(block), 6u);
    auto* data = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
    GlobalUnlock(block);
}

TEST(MemoryStream, WrapsAnExistingBlockAndLeavesItWhenAsked) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "data", 4);
    GlobalUnlock(block);
    {
        ComPtr<IStream> s;
        ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, s.put()), S_OK);
        EXPECT_EQ(size_of(s.get()), 4u);
        EXPECT_EQ(read_all(s.get()), "data");
        s->Write("++", 2, nullptr);
        // The block holds at least what was written.
        EXPECT_GE(GlobalSize(block), 6u);
    }
    auto* data = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(data, "data++", 6), 0);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(MemoryStream, ClonesShareContentsButNotPosition) {
    ComPtr<IStream> s = new_stream();
    s->Write("0123456789", 10, nullptr);
    seek(s.get(), 4, STREAM_SEEK_SET);
    ComPtr<IStream> clone;
    ASSERT_EQ(s->Clone(clone.put()), S_OK);
    EXPECT_EQ(seek(clone.get(), 0, STREAM_SEEK_CUR), 4u);
    clone->Write("xy", 2, nullptr);
    EXPECT_EQ(seek(s.get(), 0, STREAM_SEEK_CUR), 4u);
    s.reset();  // the clone keeps the block alive
    EXPECT_EQ(read_all(clone.get()), "0123xy6789");
}

TEST(MemoryStream, CopyToHonoursTheCountAndMayTargetItsOwnBlock) {
    ComPtr<IStream> source = new_stream();
    source->Write("abcdefgh", 8, nullptr);
    seek(source.get(), 2, STREAM_SEEK_SET);
    ComPtr<IStream> target = new_stream();
    ULARGE_INTEGER read{}, written{};
    ASSERT_EQ(source->CopyTo(target.get(), usize(4), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 4u);
    EXPECT_EQ(written.QuadPart, 4u);
    EXPECT_EQ(read_all(target.get()), "cdef");
    EXPECT_EQ(seek(source.get(), 0, STREAM_SEEK_CUR), 6u);

    // Asking for more than is left copies the rest.
    ASSERT_EQ(source->CopyTo(target.get(), usize(100), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 2u);

    ComPtr<IStream> clone;
    source->Clone(clone.put());
    seek(source.get(), 0, STREAM_SEEK_SET);
    seek(clone.get(), 0, STREAM_SEEK_END);
    ASSERT_EQ(source->CopyTo(clone.get(), usize(8), &read, &written), S_OK);
    EXPECT_EQ(read_all(source.get()), "abcdefghabcdefgh");
}

TEST(MemoryStream, RejectsMissingArguments) {
    HGLOBAL block = nullptr;
    EXPECT_EQ(GetHGlobalFromStream(nullptr, &block), E_INVALIDARG);
    EXPECT_EQ(GetHGlobalFromStream(new_stream().get(), nullptr), E_INVALIDARG);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, nullptr), E_INVALIDARG);
    STATSTG* no_stat = nullptr;
    EXPECT_EQ(new_stream()->Stat(no_stat, STATFLAG_NONAME), STG_E_INVALIDPOINTER);
}

}  // namespace
