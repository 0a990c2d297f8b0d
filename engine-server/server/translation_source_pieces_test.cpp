/*
 * Checks the cutting of a client's text into pieces at two levels. The first test drains the
 * pieces directly and compares their texts and start offsets with a table. The second runs real
 * translation chains through ForEachSourcePiece and compares a small limit with one that holds the
 * whole text.
 */
#include "engine-server/server/translation_source_pieces.h"

#include <gtest/gtest.h>

#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/pipeline/gloss_test_core.h"
#include "engine-server/pipeline/pipeline_test_support.h"
#include "engine-server/pipeline/translation_chains.h"

namespace {

// Every piece's reads until the empty one, and where each piece starts.
struct Pieces {
    std::vector<std::u16string> texts;
    std::vector<std::uint64_t> starts;
};

// Follows the order a chain loop uses: note the start, read until an empty string, then call
// NextPiece. The empty read ends only the piece, not the client's text.
Pieces ReadAll(std::vector<std::u16string> clientReads, std::size_t limit) {
    auto pieces = make_com<TranslationSourcePieces>(
        ComPtr<ITranslationSource>(make_com<PieceSource>(std::move(clientReads)).get()), limit);
    Pieces out;
    do {
        out.starts.push_back(pieces->PieceStart());
        std::u16string text;
        for (;;) {
            BStr data;
            EXPECT_EQ(pieces->ReadCharacters(data.put()), S_OK);
            if (bstr_view(data.get()).empty()) break;
            text += bstr_view(data.get());
        }
        out.texts.push_back(text);
    } while (pieces->NextPiece());
    return out;
}

TEST(TranslationSourcePiecesTest, CutsTheClientsReadsIntoPiecesWithinTheLimit) {
    struct Case {
        const char* name;
        std::vector<std::u16string> reads;
        std::size_t limit;
        std::vector<std::u16string> texts;
        std::vector<std::uint64_t> starts;
    };
    // Each start is the sum of the lengths before it. In the third case "One." has 4 characters
    // and "\nTwo." has 5, so the starts run 0, 4, 9, and the 7 of "\nThree." lead to 16. In the
    // last, 15 characters exceed the limit of 9, and the cut falls after "Bb." at 7.
    const Case cases[] = {
        {"nothing", {}, 8, {u""}, {0}},
        {"within the limit", {u"A b.", u"\nC."}, 8, {u"A b.\nC."}, {0}},
        {"before line ends across reads",
         {u"One.\nT", u"wo.\nThree.\n", u"Four."},
         8,
         {u"One.", u"\nTwo.", u"\nThree.", u"\nFour."},
         {0, 4, 9, 16}},
        {"after sentences", {u"Aa. Bb. Cc. Dd."}, 9, {u"Aa. Bb.", u" Cc. Dd."}, {0, 7}},
    };
    for (const Case& c : cases) {
        const Pieces pieces = ReadAll(c.reads, c.limit);
        EXPECT_EQ(pieces.texts, c.texts) << c.name;
        EXPECT_EQ(pieces.starts, c.starts) << c.name;
    }
}

// A chain for each piece writes what one chain over the whole text writes, and progress counts
// the client's characters from the start of the text.
TEST(TranslationSourcePiecesTest, ChainsOverThePiecesWriteWhatOneChainWrites) {
    GlossCore core;
    EJTranslationOptions options;
    options.dictionaries = {TestWordTable()};
    options.core = &core;
    const std::u16string text =
        u"The cat sleeps.\r\nThe dog runs. The cat runs.\r\n\r\nThe dog sleeps.";
    // Sink and progress are made once per call and shared by its chains, so they gather the output
    // of all pieces in order.
    auto translate = [&](std::size_t limit) {
        auto sink = make_com<TextSink>();
        auto progress = make_com<Progress>(0);
        ForEachSourcePiece(
            ComPtr<ITranslationSource>(make_com<PieceSource>(std::vector{text}).get()), limit,
            [&](IUnknown* piece, std::uint64_t base) {
                ZTEJBTranslator chain(ChainPreferences{}, piece,
                                      static_cast<ITranslationSink*>(sink.get()), progress.get(),
                                      options);
                // Must come before RunChain: a chain sees only its own piece, and the base turns
                // its offsets into offsets in the whole text.
                chain.SinkAdapter().SetClientOffsetBase(base);
                chain.RunChain();
            });
        std::u16string written;
        for (const std::u16string& sentence : sink->sentences) written += sentence;
        EXPECT_FALSE(progress->notes.empty());
        // EXPECT_FALSE does not stop the test, and back() on an empty vector is undefined.
        if (!progress->notes.empty()) {
            EXPECT_EQ(progress->notes.back(), static_cast<LONG>(text.size())) << limit;
        }
        return written;
    };
    const std::u16string whole = translate(text.size());
    // Two empty outputs would also be equal, so this first makes sure that "cat" was really
    // translated.
    EXPECT_NE(whole.find(u"\u732b"), std::u16string::npos);
    // The text has 63 characters, so a limit of 20 forces several chains.
    EXPECT_EQ(translate(20), whole);
}

}  // namespace
