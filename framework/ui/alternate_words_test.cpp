/*
 * Runs the client classes against two in-process COM fakes. FakeEngine records the question it is
 * asked and answers with its FakeList, which serves the entries a test gave it and records what it
 * was told to match or learn. A test obtains a helper through AlternateWordRef, then compares
 * returned values, recorded arguments and thrown HRESULTs. The helper refers to the same list
 * object the engine holds, so a test can change the list's public fields between calls. Each fake
 * also serves as the wrong kind of object for the other's interface.
 */
#include "framework/ui/alternate_words.h"

#include <gtest/gtest.h>

#include "framework/document-model/alignment_arrays.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_test_support.h"
#include "platform/com/no_dispatch_object.h"

namespace {

// Copies the characters and leaves the BSTR with its owner, so the fakes can record arguments they
// must not free.
std::u16string Text(BSTR text) { return std::u16string(bstr_view(text)); }

// A list of alternatives; failOn makes the named getter fail with E_FAIL.
class FakeList : public NoDispatchObject<IAlternateWordsInfo2> {
  public:
    // One vector backs all the getters; the position in it is the alternative's index.
    std::vector<AlternateWordEntry> entries;
    std::string failOn;
    // Holds the accepted indexes in call order; a refused index is not added.
    std::vector<int> learnt;
    AlternateWordEntry lastWord;
    // The client sends only 0 or 1, so -1 shows that CheckWordMatches has not been called.
    LONG lastMatchAny = -1, lastMatchCase = -1;

    // Takes no index, so it tests failOn itself instead of going through Get.
    HRESULT get_count(UINT* count) override {
        if (failOn == "count") return E_FAIL;
        *count = static_cast<UINT>(entries.size());
        return S_OK;
    }
    // Each call allocates a new string, because a BSTR out parameter passes ownership to the
    // caller.
    HRESULT GetSrcText(int idx, BSTR* text) override {
        return Get(idx, "src",
                   [&](const auto& e) { *text = SysAllocString(e.sourceText.c_str()); });
    }
    HRESULT GetTrgText(int idx, BSTR* text) override {
        return Get(idx, "trg",
                   [&](const auto& e) { *text = SysAllocString(e.targetText.c_str()); });
    }
    HRESULT GetSrcPOS(int idx, UINT* pos) override {
        return Get(idx, "srcpos", [&](const auto& e) { *pos = static_cast<UINT>(e.sourcePos); });
    }
    HRESULT GetTrgPOS(int idx, UINT* pos) override {
        return Get(idx, "trgpos", [&](const auto& e) { *pos = static_cast<UINT>(e.targetPos); });
    }
    HRESULT GetDictID(int idx, UINT* id) override {
        return Get(idx, "dictid", [&](const auto& e) { *id = static_cast<UINT>(e.dictId); });
    }
    HRESULT GetDictWordLen(int idx, UINT* len) override {
        return Get(idx, "dictlen", [&](const auto& e) { *len = static_cast<UINT>(e.dictWordLen); });
    }
    HRESULT GetEnabled(int idx, LONG* enabled) override {
        // Reports true as -1, the value of VARIANT_TRUE, so a client comparing with 1 would read
        // the entry as disabled.
        return Get(idx, "enabled", [&](const auto& e) { *enabled = e.enabled ? -1 : 0; });
    }
    // The chosen alternative's target text, upper-cased to show it was inflected.
    HRESULT SimpleGenerateChosenInflection(BSTR srcWord, UINT srcPOS, BSTR trgWord, UINT trgPOS,
                                           UINT dictWordLen, int idx, BSTR* resultTrgText,
                                           UINT* resultSrcPOS, UINT* resultTrgPOS,
                                           UINT* resultDictWordLen, UINT* resultDictID) override {
        // A bad index is refused before anything is recorded, so lastWord keeps the previous
        // call's word.
        if (!Valid(idx)) return E_INVALIDARG;
        // The call has no parameters for dictId and enabled, so those two fields of lastWord keep
        // their defaults, 0 and false.
        lastWord = {Text(srcWord), Text(trgWord), static_cast<std::int32_t>(srcPOS),
                    static_cast<std::int32_t>(trgPOS), static_cast<std::int32_t>(dictWordLen)};
        std::u16string inflected = entries[idx].targetText;
        // Only the ASCII letters a to z are raised: "hound" becomes "HOUND", and Japanese text
        // would pass through unchanged.
        for (auto& c : inflected)
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        *resultTrgText = SysAllocString(inflected.c_str());
        *resultSrcPOS = static_cast<UINT>(entries[idx].sourcePos);
        *resultTrgPOS = static_cast<UINT>(entries[idx].targetPos);
        *resultDictWordLen = static_cast<UINT>(entries[idx].dictWordLen);
        *resultDictID = static_cast<UINT>(entries[idx].dictId);
        return S_OK;
    }
    // Puts the chosen target text after the translation and gives the word's entry the
    // alternative's dictionary; fancyResult makes it fail before it changes anything.
    HRESULT fancyResult = S_OK;
    // These three are filled only after both checks in the method below have passed, so a failing
    // call leaves the last accepted values in place.
    std::u16string fancySentence;
    int fancyStart = 0, fancyEnd = 0;
    HRESULT FancyGenerateChosenInflection(BSTR srcSentence, int srcWordStart, int srcWordEnd,
                                          VARIANT* dictIDs, VARIANT* dictWordLens,
                                          VARIANT* srcStarts, VARIANT* srcLengths, VARIANT* srcPOS,
                                          VARIANT* srcEntries, int idx, BSTR* translation,
                                          VARIANT* trgStarts, VARIANT* trgLengths, VARIANT* trgPOS,
                                          VARIANT* trgEntries) override {
        if (FAILED(fancyResult)) return fancyResult;
        if (!Valid(idx)) return E_INVALIDARG;
        fancySentence = Text(srcSentence);
        fancyStart = srcWordStart;
        fancyEnd = srcWordEnd;
        AlignmentArrays arrays;
        // The two tables must name the arrays in the same order, since the loops pair them by
        // position. Each element has the same type, so a swap of, say, starts and lengths would
        // compile and silently mix up the record.
        VARIANT* const all[] = {dictIDs,    dictWordLens, srcStarts,  srcLengths, srcPOS,
                                srcEntries, trgStarts,    trgLengths, trgPOS,     trgEntries};
        Variant* const mine[] = {&arrays.entryDictIDs,        &arrays.entryDictWordLens,
                                 &arrays.sourceStarts,        &arrays.sourceLengths,
                                 &arrays.sourcePartsOfSpeech, &arrays.sourceEntries,
                                 &arrays.targetStarts,        &arrays.targetLengths,
                                 &arrays.targetPartsOfSpeech, &arrays.targetEntries};
        // The contents move into the local holders here and go back to the caller's VARIANTs in
        // the matching loop below. There is no return between the two loops, so the caller gets
        // all ten back.
        for (int i = 0; i < 10; ++i) mine[i]->attach(all[i]);
        // The local entries are the alignment record and hide the member of the same name, which
        // is why the alternatives are written as this->entries from here on.
        SharedWordEntries entries = SharedWordEntriesFromSafeArrays(arrays);
        // Only a record whose first source range begins exactly at the word's start gets the new
        // dictionary; a start inside a word changes none.
        for (SharedWordEntry& entry : entries)
            if (!entry.sourceRanges.empty() && entry.sourceRanges[0].start == srcWordStart)
                entry.SetDictID(this->entries[idx].dictId);
        SharedWordEntriesToSafeArrays(entries, &arrays);
        for (int i = 0; i < 10; ++i) mine[i]->detach(all[i]);
        // The new text is built from the old one, so it has to be copied before the old string is
        // freed.
        const std::u16string changed = Text(*translation) + this->entries[idx].targetText;
        // For an in/out BSTR the callee frees the string it replaces. The client therefore sees a
        // different pointer in its slot and must not keep the old one.
        SysFreeString(*translation);
        *translation = SysAllocString(changed.c_str());
        return S_OK;
    }
    // The answer depends only on whether the two texts are equal. The flags are recorded but have
    // no influence, so a test can check how they were passed separately from the result.
    HRESULT CheckWordMatches(BSTR srcWord, UINT, BSTR trgWord, UINT, UINT, LONG matchAny,
                             LONG matchCase, LONG* result) override {
        lastMatchAny = matchAny;
        lastMatchCase = matchCase;
        *result = Text(srcWord) == Text(trgWord) ? 1 : 0;
        return S_OK;
    }
    // Checks its own index, so a client that learnt before inflecting would get the same error for
    // a bad one; the tests look at learnt to see what was accepted.
    HRESULT LearnChoice(int idx) override {
        if (!Valid(idx)) return E_INVALIDARG;
        learnt.push_back(idx);
        return S_OK;
    }
    HRESULT EnableAlternate(int, LONG) override { return E_NOTIMPL; }

  private:
    // The size is cast to int so that the comparison stays signed; compared as unsigned, -1 would
    // become a huge number.
    bool Valid(int idx) const { return idx >= 0 && idx < static_cast<int>(entries.size()); }
    // Shared path of the indexed getters. The index is tested before failOn, so a bad index gives
    // E_INVALIDARG even for the getter that is set to fail, and write runs only on success,
    // leaving the out parameter untouched otherwise.
    template <class Write>
    HRESULT Get(int idx, const char* name, Write write) {
        if (!Valid(idx)) return E_INVALIDARG;
        if (failOn == name) return E_FAIL;
        write(entries[idx]);
        return S_OK;
    }
};

// Records the word it was asked about and answers with its list.
class FakeEngine : public NoDispatchObject<IAlternateWord3> {
  public:
    // Created with the engine and returned for each question, so a change to it is also seen by
    // helpers handed out earlier.
    ComPtr<FakeList> list = make_com<FakeList>();
    std::u16string sentence, target;
    UINT start = 0, end = 0, srcPos = 0, trgPos = 0, dictWordLen = 0;

    HRESULT GenerateAlternateWords(BSTR origSrcSentence, UINT srcWordStart, UINT srcWordEnd,
                                   UINT srcPOS, BSTR trgWord, UINT trgPOS, UINT wordLen,
                                   IDispatch** alternateWordsInfo) override {
        // The question is recorded before the sentence is tested, so a refused one leaves its
        // arguments here too.
        sentence = Text(origSrcSentence);
        target = Text(trgWord);
        start = srcWordStart;
        end = srcWordEnd;
        srcPos = srcPOS;
        trgPos = trgPOS;
        dictWordLen = wordLen;
        // Gives the tests a failure that comes from the engine's call and not from a missing
        // interface.
        if (sentence.empty()) return E_INVALIDARG;
        // The out pointer has to carry a reference of its own. Without it, the client's release
        // would take away the one the engine's list member relies on.
        list->AddRef();
        *alternateWordsInfo = list.get();
        return S_OK;
    }
};

// The numbers are sourcePos 1, targetPos 2, dictWordLen 1 and dictId 7. The next entry shares the
// source text and the first three, and differs in target text, dictId and enabled, so a mixed-up
// index shows in the comparison.
const AlternateWordEntry kDog{u"犬", u"dog", 1, 2, 1, 7, true};
const AlternateWordEntry kHound{u"犬", u"hound", 1, 2, 1, 9, false};

class AlternateWords : public ::testing::Test {
  protected:
    // Index 0 is the enabled dog and index 1 the disabled hound; the tests below rely on this
    // order.
    void SetUp() override { engine->list->entries = {kDog, kHound}; }
    // Declared before ref, whose initialiser takes the engine's pointer.
    ComPtr<FakeEngine> engine = make_com<FakeEngine>();
    AlternateWordRef ref{engine.get()};
};

}  // namespace

TEST_F(AlternateWords, ListReadsIntoEntriesInIndexOrder) {
    const AlternateWordsInfoHelper list = ref.GenerateAlternateWords(u"犬が走る", kDog, 0, 1);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetEntry(1), kHound);
    EXPECT_EQ(list.GetAllEntries(), (std::vector<AlternateWordEntry>{kDog, kHound}));
    // Index 2 is the first past the end. The error is the list's own, handed through by the
    // helper, which does no range check.
    EXPECT_EQ(ThrownHr([&] { list.GetEntry(2); }), E_INVALIDARG);
    EXPECT_EQ(ThrownHr([&] { list.GetEntry(-1); }), E_INVALIDARG);
}

TEST_F(AlternateWords, AFailingGetterIsThrownAsItsHresult) {
    const AlternateWordsInfoHelper list = ref.GenerateAlternateWords(u"犬", kDog, 0, 1);
    // One GetAllEntries call reaches all eight getters: the count first, then the seven that make
    // up entry 0. Each pass overwrites failOn, so exactly one of them fails at a time.
    for (const char* getter :
         {"count", "src", "trg", "srcpos", "trgpos", "dictid", "dictlen", "enabled"}) {
        SCOPED_TRACE(getter);
        engine->list->failOn = getter;
        EXPECT_EQ(ThrownHr([&] { list.GetAllEntries(); }), E_FAIL);
    }
}

TEST_F(AlternateWords, WordIsLocatedByItsFirstOccurrence) {
    struct Case {
        std::u16string sentence, source;
        UINT start, end;
    };
    // The first sentence has the word at 2 and at 4, and the earlier one counts. The second word
    // is two units long and ends at 4. The third does not occur, so its end is 1 - 1 = 0. The
    // empty source text is found at the very beginning.
    const Case cases[] = {
        {u"猫と犬と犬", u"犬", 2, 3},
        {u"猫と犬と", u"犬と", 2, 4},
        {u"猫", u"犬", static_cast<UINT>(-1), 0},
        {u"猫", u"", 0, 0},
    };
    for (const Case& c : cases) {
        AlternateWordEntry word = kDog;
        word.sourceText = c.source;
        ref.GenerateAlternateWordsInSentence(c.sentence, word);
        EXPECT_EQ(engine->start, c.start);
        EXPECT_EQ(engine->end, c.end);
    }
    // The fake still holds the question of the last case. Only the source text was replaced in the
    // loop, so the target text and the numbers are those of kDog.
    EXPECT_EQ(engine->sentence, u"猫");
    EXPECT_EQ(engine->target, u"dog");
    EXPECT_EQ(engine->srcPos, 1u);
    EXPECT_EQ(engine->trgPos, 2u);
    EXPECT_EQ(engine->dictWordLen, 1u);
}

TEST_F(AlternateWords, ChosenInflectionKeepsTheSourceAndLearnsOnlyWhenAsked) {
    const AlternateWordsInfoHelper list = ref.GenerateAlternateWords(u"犬", kDog, 0, 1);
    // The numbers differ from those of the list entry, so the result shows which values were taken
    // from this word and which from the engine.
    const AlternateWordEntry word{u"犬たち", u"dogs", 3, 4, 2, 0, false};
    const AlternateWordEntry chosen = list.SimpleGenerateChosenInflection(word, 1, false);
    // The source text is the word's own; "HOUND", 1, 2, 1 and 9 come from list entry 1. The last
    // field is true although that entry is disabled in the list.
    EXPECT_EQ(chosen, (AlternateWordEntry{u"犬たち", u"HOUND", 1, 2, 1, 9, true}));
    EXPECT_EQ(engine->list->lastWord, (AlternateWordEntry{u"犬たち", u"dogs", 3, 4, 2, 0, false}));
    EXPECT_TRUE(engine->list->learnt.empty());

    list.GenerateChosenInflection(word, 0, true);
    EXPECT_EQ(engine->list->learnt, std::vector<int>{0});
    // Asks for learning with an index the list refuses. The inflection throws first, so learnt
    // must still hold only the 0 from the call before.
    EXPECT_EQ(ThrownHr([&] { list.SimpleGenerateChosenInflection(word, 5, true); }), E_INVALIDARG);
    EXPECT_EQ(engine->list->learnt, std::vector<int>{0});
}

TEST_F(AlternateWords, CheckWordMatchesPassesItsFlags) {
    const AlternateWordsInfoHelper list = ref.GenerateAlternateWords(u"犬", kDog, 0, 1);
    EXPECT_FALSE(list.CheckWordMatches(kDog, true, false));
    EXPECT_EQ(engine->list->lastMatchAny, 1);
    EXPECT_EQ(engine->list->lastMatchCase, 0);
    // Both flags are the reverse of the first call, so passing them in the wrong order would show.
    EXPECT_TRUE(list.CheckWordMatches({u"a", u"a"}, false, true));
    EXPECT_EQ(engine->list->lastMatchAny, 0);
    EXPECT_EQ(engine->list->lastMatchCase, 1);
}

TEST_F(AlternateWords, MissingInterfacesAndEngineFailuresAreThrown) {
    // The engine has the right interface here and refuses the empty sentence itself, so its own
    // HRESULT must come through unchanged.
    EXPECT_EQ(ThrownHr([&] { ref.GenerateAlternateWords(u"", kDog, 0, 0); }), E_INVALIDARG);

    // An engine object that is not an IAlternateWord3, a list that is not an IAlternateWordsInfo2.
    auto other = make_com<FakeList>();
    const AlternateWordRef noWords(other.get());
    // Wrapping an object of the wrong kind succeeds; the exception belongs to the first call that
    // needs the interface.
    EXPECT_EQ(ThrownHr([&] { noWords.GenerateAlternateWords(u"犬", kDog, 0, 1); }), E_NOINTERFACE);
    const AlternateWordsInfoHelper noList(engine.get());
    EXPECT_EQ(ThrownHr([&] { noList.GetCount(); }), E_NOINTERFACE);
    EXPECT_EQ(ThrownHr([&] { noList.CheckWordMatches(kDog, false, false); }), E_NOINTERFACE);
}

TEST_F(AlternateWords, FancyInflectionRewritesTheTranslationAndItsAlignment) {
    const AlternateWordsInfoHelper list = ref.GenerateAlternateWords(u"big dog", kDog, 4, 7);
    // Ranges are start and length. In "big dog" the words lie at 0 to 2 and 4 to 6; in the
    // translation their counterparts lie at 0 to 2 and at 3.
    SharedWordEntries alignment(2);
    alignment[0].sourceRanges = {{0, 3}};
    alignment[0].targetRanges = {{0, 3}};
    alignment[1].sourceRanges = {{4, 3}};
    alignment[1].targetRanges = {{3, 1}};
    alignment[1].SetDictID(7);
    std::u16string translation = u"大きい犬";

    list.FancyGenerateChosenInflection(u"big dog", 4, 7, &alignment, &translation, 1, true);
    // The fake appends the chosen word instead of replacing the old one, which makes the engine's
    // change easy to recognise and leaves the target range below as it was.
    EXPECT_EQ(translation, u"大きい犬hound");
    EXPECT_EQ(alignment[1].GetDictID(), 9);
    // This record starts at 0 and not at 4, so the fake passes over it, and the test never gave it
    // a dictionary.
    EXPECT_EQ(alignment[0].GetDictID(), 99999);
    EXPECT_EQ(alignment[1].targetRanges, (std::vector<WordRange>{{3, 1}}));
    EXPECT_EQ(engine->list->fancySentence, u"big dog");
    EXPECT_EQ(engine->list->fancyStart, 4);
    EXPECT_EQ(engine->list->fancyEnd, 7);
    EXPECT_EQ(engine->list->learnt, std::vector<int>{1});

    // A failing engine leaves the record and the translation as they were and learns nothing.
    engine->list->fancyResult = E_FAIL;
    // Learning is requested here, so an index 0 in learnt would reveal that the choice was
    // reported in spite of the failure.
    EXPECT_EQ(ThrownHr([&] {
                  list.FancyGenerateChosenInflection(u"big dog", 4, 7, &alignment, &translation, 0,
                                                     true);
              }),
              E_FAIL);
    EXPECT_EQ(translation, u"大きい犬hound");
    EXPECT_EQ(alignment[1].GetDictID(), 9);
    EXPECT_EQ(engine->list->learnt, std::vector<int>{1});

    // Without the interface: an uncovered start is an invalid argument.
    const AlternateWordsInfoHelper noList(engine.get());
    // Start 5 lies inside the second record's range of 4 to 6, so only the interface is lacking; 7
    // is just past that range and no other one includes it.
    for (const auto& [start, expected] : {std::pair{5, E_NOINTERFACE}, std::pair{7, E_INVALIDARG}})
        EXPECT_EQ(ThrownHr([&] {
                      noList.FancyGenerateChosenInflection(u"big dog", start, 7, &alignment,
                                                           &translation, 0, false);
                  }),
                  expected)
            << start;
}
