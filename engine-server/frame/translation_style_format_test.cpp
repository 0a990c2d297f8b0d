/*
 * Checks the byte layout, the limits and the failure codes of the style stream, using in-memory
 * streams and a stream that can be told to fail. Saved and Load wrap the two functions under test.
 * Load targets usually start out as kOther, so a test can tell a map that was left alone from one
 * that was cleared or replaced.
 */
#include "engine-server/frame/translation_style_format.h"

#include <gtest/gtest.h>

#include "engine-server/frame/memory_stream_test_support.h"

namespace {

std::vector<BYTE> Saved(const PreferenceMap& preferences) {
    ComPtr<IStream> stream = MemoryStreamWith();
    EXPECT_EQ(WriteTranslationStyle(stream.get(), preferences), S_OK);
    return StreamBytes(stream.get());
}

HRESULT Load(const std::vector<BYTE>& bytes, PreferenceMap& preferences) {
    // The temporary stream lives until the end of the full expression, so the raw pointer stays
    // valid throughout the call.
    return ReadTranslationStyle(MemoryStreamWith(bytes).get(), preferences);
}

const PreferenceMap kOther{{u"Old", u"value"}};

}  // namespace

TEST(TranslationStyleFormat, TwoPairsMakeThirtyBytes) {
    const std::vector<BYTE> expected = {
        2, 0, 0, 0,          // version
        2, 0, 0, 0,          // pairs
        1, 0, 0, 0, 'A', 0,  // name A
        1, 0, 0, 0, '1', 0,  // value 1
        1, 0, 0, 0, 'B', 0,  // name B
        0, 0, 0, 0,          // empty value
    };
    // B is given first but A comes out first, because the map sorts its names. The sum is 8 + 6 +
    // 6 + 6 + 4 = 30 bytes.
    EXPECT_EQ(Saved({{u"B", u""}, {u"A", u"1"}}), expected);
}

TEST(TranslationStyleFormat, RoundTripKeepsEveryPair) {
    // Covers names that differ only in case, a string of exactly the permitted length, and code
    // units that must pass through unchanged.
    PreferenceMap original{
        {u"", u"empty name"},
        {u"Empty", u""},
        {u"UseLearning", u"1"},
        {u"uselearning", u"0"},
        {u"Long", std::u16string(kMaxPreferenceStringLength, u'\x65e5')},
        {u"Units", u"\xD83D\xDE00\xFFFF\x0001"},
    };
    PreferenceMap loaded = kOther;
    ASSERT_EQ(Load(Saved(original), loaded), S_OK);
    EXPECT_EQ(loaded, original);
}

TEST(TranslationStyleFormat, StringsOverTheLimitAreRefused) {
    PreferenceMap tooLong{{u"Long", std::u16string(kMaxPreferenceStringLength + 1, u'x')}};
    EXPECT_EQ(WriteTranslationStyle(MemoryStreamWith().get(), tooLong), STG_E_WRITEFAULT);

    // A stream that announces 102401 units is refused before anything is kept.
    std::vector<BYTE> bytes = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'A', 0, 0x01, 0x90, 0x01, 0x00};
    // The announced content is really there, so the failure comes from the limit and not from a
    // short read.
    bytes.resize(bytes.size() + 2 * (kMaxPreferenceStringLength + 1), 'x');
    PreferenceMap loaded = kOther;
    EXPECT_EQ(Load(bytes, loaded), STG_E_READFAULT);
    EXPECT_EQ(loaded, kOther);
}

TEST(TranslationStyleFormat, DamagedStreamsFailAndChangeNothing) {
    std::vector<BYTE> good = Saved({{u"A", u"1"}, {u"B", u""}});
    // Every cut after the first byte, including one inside the count and one
    // that drops the last (empty) value's length.
    for (std::size_t size = 1; size < good.size(); ++size) {
        PreferenceMap loaded = kOther;
        EXPECT_EQ(Load({good.begin(), good.begin() + size}, loaded), STG_E_READFAULT) << size;
        EXPECT_EQ(loaded, kOther) << size;
    }
    for (BYTE version : {0, 1, 3}) {
        std::vector<BYTE> other = good;
        other[0] = version;
        PreferenceMap loaded = kOther;
        EXPECT_EQ(Load(other, loaded), STG_E_OLDFORMAT) << int(version);
        EXPECT_EQ(loaded, kOther);
    }
    // A count far beyond the content.
    std::vector<BYTE> lying = good;
    // Index 7 is the highest byte of the count, which turns 2 into 0x7F000002. Both real pairs
    // load, then the third name has no length to read.
    lying[7] = 0x7F;
    PreferenceMap loaded = kOther;
    EXPECT_EQ(Load(lying, loaded), STG_E_READFAULT);
    EXPECT_EQ(loaded, kOther);
}

TEST(TranslationStyleFormat, EmptyStreamIsAnEmptyStyle) {
    PreferenceMap loaded = kOther;
    EXPECT_EQ(Load({}, loaded), S_OK);
    EXPECT_TRUE(loaded.empty());
}

TEST(TranslationStyleFormat, FirstOfRepeatedNamesWinsAndTrailingBytesAreIgnored) {
    // The three 9s follow the second pair; reading stops once the count is reached.
    std::vector<BYTE> bytes = {2, 0, 0, 0, 2,   0, 0, 0,                //
                               1, 0, 0, 0, 'A', 0, 1, 0, 0, 0, '1', 0,  //
                               1, 0, 0, 0, 'A', 0, 1, 0, 0, 0, '2', 0, 9, 9, 9};
    PreferenceMap loaded;
    ASSERT_EQ(Load(bytes, loaded), S_OK);
    EXPECT_EQ(loaded, (PreferenceMap{{u"A", u"1"}}));
}

TEST(TranslationStyleFormat, StreamFailuresPassThrough) {
    PreferenceMap loaded = kOther;
    EXPECT_EQ(ReadTranslationStyle(nullptr, loaded), STG_E_INVALIDPOINTER);
    EXPECT_EQ(WriteTranslationStyle(nullptr, loaded), STG_E_INVALIDPOINTER);

    auto failing = make_com<FaultyStream>(Saved({{u"A", u"1"}}));
    failing->failWith = STG_E_ACCESSDENIED;
    EXPECT_EQ(ReadTranslationStyle(failing.get(), loaded), STG_E_ACCESSDENIED);
    EXPECT_EQ(WriteTranslationStyle(failing.get(), loaded), STG_E_ACCESSDENIED);
    EXPECT_EQ(loaded, kOther);

    auto full = make_com<FaultyStream>();
    // Version and count take 8 bytes, so a limit of 10 falls inside the length of the first name.
    full->capacity = 10;
    EXPECT_EQ(WriteTranslationStyle(full.get(), kOther), STG_E_WRITEFAULT);
}
