/*
 * Runs the scanner against fake engines whose answers come from a rule, and checks the state,
 * lengths and error lines that result. The fake engine works on the scanner's worker thread while
 * the test thread serves its apartment until the host is unlocked or the scan's own event is set.
 * What the fake recorded is read only after that, so its plain members need no lock. The fixture
 * shares its name with the class under test, which is why that class is written with a leading ::.
 */
#include "translation-editor/document/background_scanner.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "framework/document-model/alignment_arrays.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/marshal.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/win32/sync.h"
#include "translation-editor/document/background_test_support.h"

namespace scanner_test {

// Reads the whole text (unless told not to) and answers the ends a rule finds in it.
class FakeEndFinder final : public NoDispatchObject<ISentenceEndFinder3, IAgileObject> {
  public:
    using Rule = std::function<std::vector<std::uint32_t>(std::u16string_view)>;
    // With `reads` false the source is never asked for text, so the worker does not learn that the
    // text has ended.
    FakeEndFinder(Rule rule, bool reads) : rule_(std::move(rule)), reads_(reads) {}
    HRESULT FindNextEnd(IDispatch*, UINT, IDispatch*, UINT*) override { return E_NOTIMPL; }
    HRESULT FindNextEndsTimed(IDispatch* source, UINT, IDispatch*, UINT millisec,
                              VARIANT* ends) override {
        // Blocks the scanning thread. The test's thread has to stay free, as it is the one that
        // sets the gate.
        if (gate) WaitForSingleObject(gate, INFINITE);
        budget = millisec;
        ComPtr<ITranslationSource> reader;
        if (FAILED(source->QueryInterface(IID_ITranslationSource, reader.put_void())))
            return E_FAIL;
        std::u16string text;
        // Reading goes on until an empty piece, which is what makes the worker note the end of the
        // text. That empty piece is not recorded in `pieces`.
        while (reads_) {
            BStr piece;
            if (FAILED(reader->ReadCharacters(piece.put()))) return E_FAIL;
            if (piece.empty()) break;
            pieces.push_back(piece.Length());
            text += piece.View();
        }
        std::vector<std::uint32_t> found = rule_(text);
        VariantInit(ends);
        MakeUIntSafeArrayVariant(found.data(), found.size(), ends);
        return S_OK;
    }
    std::vector<UINT> pieces;
    UINT budget = 0;
    // When set, the search waits for it first.
    HANDLE gate = nullptr;

  private:
    Rule rule_;
    bool reads_;
};

// Ends after each ". " and at the end of the text.
std::vector<std::uint32_t> PeriodEnds(std::u16string_view text) {
    std::vector<std::uint32_t> ends;
    // The end lies past the space, so the space counts with the sentence before it: "Ab. Cd. Ef"
    // gives 4 and 8 here and 10 below. A period that closes the text has no space after it and is
    // covered by the final end alone.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'.' && text[i + 1] == u' ')
            ends.push_back(static_cast<std::uint32_t>(i + 2));
    ends.push_back(static_cast<std::uint32_t>(text.size()));
    return ends;
}

FakeEndFinder::Rule Fixed(std::vector<std::uint32_t> ends) {
    return [ends](std::u16string_view) { return ends; };
}

class BackgroundScanner : public ::testing::Test {
  protected:
    // The test thread becomes a single-threaded apartment, so calls into it are served only while
    // it pumps, as the waits in these tests do.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    // The locals of a test body are destroyed before this runs, so their interfaces are released
    // while the apartment still exists.
    void TearDown() override { CoUninitialize(); }
};

TEST_F(BackgroundScanner, EngineEndsBecomeSentenceLengths) {
    struct Case {
        const char* name;
        std::u16string text;
        bool moreFollows;
        FakeEndFinder::Rule rule;
        bool reads;
        int state;
        std::vector<std::uint32_t> lengths;
        std::size_t lines;
    };
    // The case with line ends shows the whole path. Its text has 13 characters in CR LF form, with
    // ends at 6, 12 and 13; without the CRs they are 5, 10 and 11, which gives the lengths 5, 5
    // and 1, and the last is dropped.
    const Case cases[] = {
        {"no end, more follows",
         u"no end",
         true,
         PeriodEnds,
         true,
         ::BackgroundScanner::NeedsMoreText,
         {},
         0},
        {"no end, last text",
         u"no end",
         false,
         PeriodEnds,
         true,
         ::BackgroundScanner::EndsFound,
         {6},
         0},
        {"two sentences, the text's end dropped",
         u"Ab. Cd. Ef",
         true,
         PeriodEnds,
         true,
         ::BackgroundScanner::EndsFound,
         {4, 4},
         0},
        {"lengths count LF line ends",
         u"a\nb. c\nd. e",
         true,
         PeriodEnds,
         true,
         ::BackgroundScanner::EndsFound,
         {5, 5},
         0},
        {"nothing found, nothing read",
         u"abc",
         true,
         Fixed({}),
         false,
         ::BackgroundScanner::EndsFound,
         {0},
         0},
        {"an end at 0",
         u"abc. def",
         false,
         Fixed({0, 5}),
         true,
         ::BackgroundScanner::Failed,
         {},
         1},
        {"a falling end",
         u"abc. def",
         false,
         Fixed({5, 3}),
         true,
         ::BackgroundScanner::Failed,
         {},
         1},
        {"an end past the text",
         u"abc",
         false,
         Fixed({9}),
         true,
         ::BackgroundScanner::Failed,
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = std::make_shared<FakeHost>();
        auto engine = make_com<FakeEndFinder>(c.rule, c.reads);
        ::BackgroundScanner scanner(engine.get(), host);
        scanner.SetText(c.text, c.moreFollows);
        scanner.Start();
        // The host's event starts out signalled, so this wait relies on the host being locked
        // before Start returns.
        ASSERT_TRUE(host->PumpUntilUnlocked());
        EXPECT_EQ(scanner.GetState(), c.state);
        EXPECT_EQ(scanner.GetSentenceEnds(), c.lengths);
        // An unsound answer adds one line as a whole, not one for each bad end.
        EXPECT_EQ(host->Lines().size(), c.lines);
        EXPECT_EQ(engine->budget, ::BackgroundScanner::kBudgetMilliseconds);
    }
}

TEST_F(BackgroundScanner, TextIsReadInPieces) {
    auto host = std::make_shared<FakeHost>();
    auto engine = make_com<FakeEndFinder>(PeriodEnds, true);
    ::BackgroundScanner scanner(engine.get(), host);
    scanner.SetText(std::u16string(4500, u'x'), false);
    scanner.Start();
    ASSERT_TRUE(host->PumpUntilUnlocked());
    EXPECT_EQ(engine->pieces, (std::vector<UINT>{2000, 2000, 500}));
    // Without a period the end of the text is the sole entry, and a sole entry is kept as the
    // sentence's length.
    EXPECT_EQ(scanner.GetSentenceEnds(), (std::vector<std::uint32_t>{4500}));
}

TEST_F(BackgroundScanner, WaitingEndsWithTheScan) {
    auto host = std::make_shared<FakeHost>();
    auto engine = make_com<FakeEndFinder>(PeriodEnds, true);
    const win32::UniqueHandle gate(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    engine->gate = gate.get();
    ::BackgroundScanner scanner(engine.get(), host);
    EXPECT_TRUE(scanner.WaitWhileRunning(0));  // nothing started
    scanner.SetText(u"One. Two.", false);
    scanner.Start();
    // The gate is still closed, so the scan cannot have finished and the time-out has to show as
    // false.
    EXPECT_FALSE(scanner.WaitWhileRunning(10));
    EXPECT_EQ(scanner.GetState(), ::BackgroundScanner::Running);
    SetEvent(gate.get());
    EXPECT_TRUE(scanner.WaitWhileRunning(20000));
    EXPECT_EQ(scanner.GetState(), ::BackgroundScanner::EndsFound);
    // The end of the text is no end of its own.
    EXPECT_EQ(scanner.GetSentenceEnds(), (std::vector<std::uint32_t>{5}));
    // The scan's event is set before the worker thread is through with the host, so the test also
    // waits for the unlock before its locals go.
    ASSERT_TRUE(host->PumpUntilUnlocked());
}

// An engine that can be handed over but offers no way to find sentence ends, so the failure arises
// in the worker thread and not in Start.
class NoFinder final : public NoDispatchObject<ITranslationSink, IAgileObject> {
  public:
    HRESULT WriteCharacters(BSTR) override { return S_OK; }
};

TEST_F(BackgroundScanner, EngineWithoutFinderFailsWithALine) {
    auto host = std::make_shared<FakeHost>();
    auto engine = make_com<NoFinder>();
    ::BackgroundScanner scanner(engine.get(), host);
    scanner.SetText(u"abc", false);
    scanner.Start();
    ASSERT_TRUE(host->PumpUntilUnlocked());
    EXPECT_EQ(scanner.GetState(), ::BackgroundScanner::Failed);
    ASSERT_EQ(host->Lines().size(), 1u);
    // Searching backwards from position 0 can match only at the front, so this tests the prefix
    // and leaves the error's name open.
    EXPECT_EQ(host->Lines()[0].rfind(u"HRESULT=", 0), 0u);
}

}  // namespace scanner_test
