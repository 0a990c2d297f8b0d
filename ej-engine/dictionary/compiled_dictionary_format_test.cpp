#include "ej-engine/dictionary/compiled_dictionary_format.h"

#include <gtest/gtest.h>

namespace ej {

namespace {

using compiled_format::EncodeEntry;
using compiled_format::EntryWords;
using compiled_format::FinePOSCountOf;

constexpr unsigned kCountShift = 25;

// The count of fine parts of speech at the limits of each version's split:
// steps in w0 bits 25 up, the low part in w1 bits 25-31.
TEST(CompiledDictionaryFormat, FinePOSCountSplitsOverBothEntryWords) {
    struct Case {
        CompiledDictVersion version;
        std::uint32_t count, steps, low;
    };
    const Case cases[] = {
        {CompiledDictVersion::V40, 0, 0, 0},     {CompiledDictVersion::V40, 127, 0, 127},
        {CompiledDictVersion::V40, 128, 1, 1},   {CompiledDictVersion::V40, 254, 1, 127},
        {CompiledDictVersion::V50, 127, 0, 127}, {CompiledDictVersion::V50, 128, 1, 0},
        {CompiledDictVersion::V50, 300, 2, 44},  {CompiledDictVersion::V50, 1023, 7, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const EntryWords words = EncodeEntry(0x1234, 0x5678, c.count, c.version);
        EXPECT_EQ(words.w0, 0x1234 | c.steps << kCountShift);
        EXPECT_EQ(words.w1, 0x5678 | c.low << kCountShift);
        EXPECT_EQ(FinePOSCountOf(words, c.version), c.count);
    }
    // A 4.0 step is 127, not 128.
    EXPECT_EQ(FinePOSCountOf({1u << kCountShift, 0}, CompiledDictVersion::V40), 127u);
    EXPECT_EQ(FinePOSCountOf({1u << kCountShift, 0}, CompiledDictVersion::V50), 128u);
}

}  // namespace

}  // namespace ej
