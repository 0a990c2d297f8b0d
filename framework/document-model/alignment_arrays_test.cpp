#include "framework/document-model/alignment_arrays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/document-model/safe_array_data_access.h"
#include "framework/document-model/shared_word_entry.h"
#include "platform/com/hresult_test_support.h"
#include "platform/com/safearray.h"

namespace {

SharedWordEntry Entry(std::vector<WordRange> source, std::vector<WordRange> target,
                      std::int32_t sourcePOS, std::int32_t targetPOS, std::int32_t dictID,
                      std::int32_t dictWordLen) {
    SharedWordEntry entry;
    entry.sourceRanges = std::move(source);
    entry.targetRanges = std::move(target);
    entry.SetSourcePOS(sourcePOS);
    entry.SetTargetPOS(targetPOS);
    entry.SetDictID(dictID);
    entry.SetDictWordLen(dictWordLen);
    return entry;
}

std::vector<std::int32_t> Integers(const VARIANT& holder) {
    const SafeArrayDataAccess access(holder);
    const auto* data = static_cast<const std::int32_t*>(access.Data());
    return {data, data + access.Count()};
}

// "I read books" -> 私は本を読む: entry 1 spans two target ranges.
SharedWordEntries Sentence() {
    return {Entry({{0, 1}}, {{0, 1}}, 1, 11, 5, 1), Entry({{2, 4}}, {{4, 2}, {7, 1}}, 2, 12, 6, 4),
            Entry({{7, 5}}, {{2, 1}}, 3, 13, 7, 5)};
}

}  // namespace

TEST(SharedWordEntry, AttributesDefaultAndCopiesShareUntilWritten) {
    SharedWordEntry bare;
    EXPECT_EQ(bare.GetDictID(), 99999);
    EXPECT_EQ(bare.GetSourcePOS(), 0);
    EXPECT_EQ(bare.GetDictWordLen(), 0);

    SharedWordEntry first = Entry({}, {}, 1, 2, 3, 4);
    SharedWordEntry second = first;
    second.SetDictID(30);
    EXPECT_EQ(first.GetDictID(), 3);
    EXPECT_EQ(second.GetDictID(), 30);
    EXPECT_EQ(second.GetTargetPOS(), 2);
}

TEST(AlignmentArrays, WordsGoOutInStartOrderAndComeBackToTheirEntries) {
    AlignmentArrays arrays;
    SharedWordEntriesToSafeArrays(Sentence(), &arrays);
    EXPECT_EQ(Integers(arrays.entryDictIDs), (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_EQ(Integers(arrays.entryDictWordLens), (std::vector<std::int32_t>{1, 4, 5}));
    EXPECT_EQ(Integers(arrays.targetStarts), (std::vector<std::int32_t>{0, 2, 4, 7}));
    EXPECT_EQ(Integers(arrays.targetEntries), (std::vector<std::int32_t>{0, 2, 1, 1}));
    EXPECT_EQ(Integers(arrays.targetPartsOfSpeech), (std::vector<std::int32_t>{11, 13, 12, 12}));
    EXPECT_EQ(Integers(arrays.sourceLengths), (std::vector<std::int32_t>{1, 4, 5}));

    const SharedWordEntries back = SharedWordEntriesFromSafeArrays(arrays);
    const SharedWordEntries expected = Sentence();
    ASSERT_EQ(back.size(), expected.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].sourceRanges, expected[i].sourceRanges) << i;
        EXPECT_EQ(back[i].targetRanges, expected[i].targetRanges) << i;
        EXPECT_EQ(back[i].GetSourcePOS(), expected[i].GetSourcePOS()) << i;
        EXPECT_EQ(back[i].GetTargetPOS(), expected[i].GetTargetPOS()) << i;
        EXPECT_EQ(back[i].GetDictID(), expected[i].GetDictID()) << i;
        EXPECT_EQ(back[i].GetDictWordLen(), expected[i].GetDictWordLen()) << i;
    }
}

TEST(AlignmentArrays, MalformedArraysAreInvalidArguments) {
    const auto expectInvalid = [](AlignmentArrays& arrays) {
        EXPECT_EQ(ThrownHr([&] { SharedWordEntriesFromSafeArrays(arrays); }), E_INVALIDARG);
    };
    {  // not an array
        AlignmentArrays arrays;
        SharedWordEntriesToSafeArrays(Sentence(), &arrays);
        arrays.sourceStarts = Variant(std::int32_t{4});
        expectInvalid(arrays);
    }
    {  // an array of strings
        AlignmentArrays arrays;
        SharedWordEntriesToSafeArrays(Sentence(), &arrays);
        arrays.entryDictIDs.clear();
        arrays.entryDictIDs.vt = VT_ARRAY | VT_BSTR;
        arrays.entryDictIDs.parray = SafeArrayCreateVector(VT_BSTR, 0, 3);
        expectInvalid(arrays);
    }
    {  // one column of a side shorter than the others
        AlignmentArrays arrays;
        SharedWordEntriesToSafeArrays(Sentence(), &arrays);
        const std::uint32_t two[] = {0, 2};
        arrays.targetLengths.clear();
        MakeUIntSafeArrayVariant(two, 2, &arrays.targetLengths);
        expectInvalid(arrays);
    }
    {  // a word naming an entry that does not exist
        AlignmentArrays arrays;
        SharedWordEntriesToSafeArrays(Sentence(), &arrays);
        const std::uint32_t entries[] = {0, 1, 3};
        arrays.sourceEntries.clear();
        MakeUIntSafeArrayVariant(entries, 3, &arrays.sourceEntries);
        expectInvalid(arrays);
    }
}
