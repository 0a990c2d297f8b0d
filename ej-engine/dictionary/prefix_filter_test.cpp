#include "ej-engine/dictionary/prefix_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "ej-engine/dictionary/headword_prefix_filter.h"

namespace ej {
namespace {

// Stored blocks read in place when aligned, copied when not: either way the
// same answers as the filter they were taken from.
TEST(PrefixFilter, StoredBytesGiveTheSameFilterAlignedOrNot) {
    PrefixFilter made(1000);
    for (std::uint64_t i = 0; i < 1000; ++i) made.Set(i * 0x9E3779B97F4A7C15ull);
    const std::string bytes = made.Bytes();
    ASSERT_EQ(bytes.size(), made.BlockCount() * PrefixFilter::kBlockSize);

    struct alignas(PrefixFilter::kBlockSize) Room {
        unsigned char bytes[4096 + PrefixFilter::kBlockSize];
    };
    std::vector<Room> room(bytes.size() / sizeof(Room) + 2);
    auto* aligned = room.front().bytes;
    for (const std::size_t shift : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(shift);
        std::memcpy(aligned + shift, bytes.data(), bytes.size());
        const PrefixFilter stored = PrefixFilter::Stored({aligned + shift, bytes.size()});
        EXPECT_EQ(stored, made);
        EXPECT_EQ(stored.Bytes(), bytes);
        for (std::uint64_t i = 0; i < 1000; ++i)
            EXPECT_TRUE(stored.Has(i * 0x9E3779B97F4A7C15ull)) << i;
    }
}

// Every beginning of every headword, in either case of its ASCII letters, is
// known to the filter made over the sorted headwords: words long and short,
// ASCII throughout or with two-byte characters (whose second byte may look
// like a letter, and keeps its case) before, inside or after ASCII text.
TEST(HeadwordPrefixFilter, KnowsEveryBeginningInEitherCase) {
    std::vector<std::string> headwords = {
        "a",
        "go",
        "go on",
        "abcdefg",
        "abcdefgh",
        "abcdefghi",
        "state of the art",
        "state of the art design",
        "Internationalization",
        "\x83\x41\x83\x43"
        "ce",                                  // two-byte characters, then ASCII
        "file \x83\x41\x83\x61",               // a second byte 'A', one 'a'
        "abcdefghijklmnop\x88\xA2qrstuvwxyz",  // past sixteen ASCII bytes
    };
    std::sort(headwords.begin(), headwords.end());
    const std::vector<std::string_view> sorted(headwords.begin(), headwords.end());
    const auto filter = HeadwordPrefixFilter::Made(sorted);
    for (const std::string& headword : headwords) {
        std::string upper = headword;
        bool trail = false;
        for (char& c : upper) {
            const auto byte = static_cast<unsigned char>(c);
            if (!trail) c = static_cast<char>(std::toupper(byte));
            trail = !trail && ((byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0);
        }
        for (std::size_t n = 0; n <= headword.size(); ++n) {
            EXPECT_TRUE(filter->MayBeginHeadword(std::string_view(headword).substr(0, n)))
                << headword << " " << n;
            EXPECT_TRUE(filter->MayBeginHeadword(std::string_view(upper).substr(0, n)))
                << upper << " " << n;
        }
    }
}

}  // namespace
}  // namespace ej
