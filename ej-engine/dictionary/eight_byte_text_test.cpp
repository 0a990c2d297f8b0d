/*
 * Compares the eight-byte word helpers with plain byte loops written out in the test. The first
 * test sweeps text lengths 0 to 24 with one odd byte at each position and checks prefix scanning,
 * equality, loading, byte order and window search on the same text. The second checks the per-byte
 * predicates and case folding on fixed eight-character words. Both rely on the first text byte
 * lying in the lowest bits of a loaded word.
 */
#include "ej-engine/dictionary/eight_byte_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ej {

namespace {

// Every length up to three loads, with the odd byte at every place: the
// helpers' short loads and overlapping last loads answer as a byte loop does.
TEST(EightByteText, AnswersAsAByteLoopAtEveryLengthAndPlace) {
    for (std::size_t n = 0; n <= 24; ++n) {
        // The last round, at == n, places no odd byte, so a text of plain 'q' is covered too.
        for (std::size_t at = 0; at <= n; ++at) {
            for (const char odd : {'\x80', '\xE3', ' ', 'A', '\0'}) {
                std::string text(n, 'q');
                if (at < n) text[at] = odd;
                SCOPED_TRACE(testing::Message() << "length " << n << " odd byte at " << at);
                const std::string_view view(text);

                std::size_t ascii = 0;
                while (ascii < n && (static_cast<unsigned char>(text[ascii]) & 0x80) == 0) ++ascii;
                EXPECT_EQ(eight_bytes::AsciiBeginning(view), ascii);

                std::string other = text;
                EXPECT_TRUE(eight_bytes::Same(view, other));
                for (std::size_t k = 0; k < n; ++k) {
                    // Flipping the lowest bit makes the smallest possible difference at k; the
                    // second flip restores the byte before the next k.
                    other[k] ^= 1;
                    EXPECT_FALSE(eight_bytes::Same(view, other)) << "differing at " << k;
                    other[k] ^= 1;
                }
                EXPECT_FALSE(eight_bytes::Same(view, other + "q"));

                std::uint64_t bytes = 0, bigEndian = 0;
                for (std::size_t k = 0; k < eight_bytes::kBytes; ++k) {
                    const unsigned char c = k < n ? static_cast<unsigned char>(text[k]) : 0;
                    // The two expected words mirror each other: "qA" gives bytes 0x4171 and
                    // bigEndian 0x7141000000000000, with missing places read as zero.
                    bytes |= std::uint64_t{c} << 8 * k;
                    bigEndian = bigEndian << 8 | c;
                }
                if (n < eight_bytes::kBytes) {
                    EXPECT_EQ(eight_bytes::LoadShort(text.data(), n), bytes);
                }
                EXPECT_EQ(eight_bytes::LoadUpTo8(text.data(), n), bytes);
                EXPECT_EQ(eight_bytes::BigEndian(eight_bytes::LoadUpTo8(text.data(), n)),
                          bigEndian);

                // A run of 9 - stride odd bytes lies whole in some window.
                if (odd == '\0') continue;  // the padding of a short load
                for (const std::size_t stride : {6, 7, 8}) {
                    const std::size_t run = 9 - stride;
                    std::string runs(n, 'q');
                    // When the run would not fit, the text stays all 'q' and the search must find
                    // nothing.
                    if (at + run <= n) runs.replace(at, run, run, odd);
                    const bool found = eight_bytes::AnyWindow(runs, stride, [&](std::uint64_t b) {
                        // Each pass keeps a mark only if the byte k places earlier matched as
                        // well. With stride 6 the run is 3, so a run at bytes 2 to 4 leaves a
                        // single mark, at byte 4.
                        std::uint64_t ends = eight_bytes::BytesEqualTo(b, odd);
                        for (std::size_t k = 1; k < run; ++k)
                            ends &= eight_bytes::BytesEqualTo(b, odd) << 8 * k;
                        return ends != 0;
                    });
                    EXPECT_EQ(found, at + run <= n) << "stride " << stride;
                }
            }
        }
    }
}

TEST(EightByteText, ByteTestsAndLowering) {
    using namespace eight_bytes;
    // '@' and '[' are the neighbours of 'A' and 'Z', so folding must leave them alone; 0x7f is the
    // highest ASCII value.
    const std::uint64_t word = Load("Ab-Z@[z\x7f");
    EXPECT_TRUE(AllAscii(word));
    EXPECT_FALSE(AllAscii(Load("abcdefg\x80")));
    EXPECT_EQ(FoldAscii(word), Load("ab-z@[z\x7f"));
    EXPECT_FALSE(HasZeroByte(word));
    EXPECT_TRUE(HasZeroByte(Load("abc\0defg")));
    EXPECT_TRUE(HasByteBelow(Load("abc defg"), 0x21));
    EXPECT_FALSE(HasByteBelow(word, 0x21));
    // Exact: a zero byte marks itself only, not the byte after it.
    EXPECT_EQ(ZeroBytes(Load("a\0\x01"
                             "bcdef")),
              std::uint64_t{0x80} << 8);
    EXPECT_EQ(BytesEqualTo(word, '-'), std::uint64_t{0x80} << 16);
}

}  // namespace

}  // namespace ej
