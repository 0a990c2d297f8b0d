/*
 * Runs the chains that write the alternative translations of one sentence, on plain text and on
 * HTML. AltRequest ties a text source, a small dictionary, the test core and a collecting sink
 * together. The tests run a chain, compare the sentences left in the sink, and in several cases
 * also check the calls the core logged.
 */
#include "engine-server/pipeline/alt_translation_chain.h"

#include <gtest/gtest.h>

#include "engine-server/markup/sgml_translation_chains.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/pipeline/gloss_test_core.h"

namespace {

// "cat" has three translations, two of them the same; "dog" has two.
struct AltRequest {
    explicit AltRequest(std::u16string text) : source(make_com<PieceSource>(std::vector{text})) {
        options.dictionaries = {
            MakeTestDictionary(1, {{u"the", 1, {u"\u305d\u306e"}},
                                   {u"and", 5, {u"\u3068"}},
                                   {u"cat", 3, {u"\u732b", u"\u30cd\u30b3", u"\u732b"}},
                                   {u"dog", 3, {u"\u72ac", u"\u30a4\u30cc"}},
                                   {u"sleep", 4, {u"\u5bdd\u308b"}}})};
        // This points at the request's own member, so a request must stay where it was built; a
        // copy would still use the first one's core.
        options.core = &core;
    }
    // Two values of -1 mean no selection, and the whole sentence is then asked for.
    std::vector<std::u16string> Run(std::ptrdiff_t selStart = -1, std::ptrdiff_t selEnd = -1) {
        ZTEJAltTranslationChain chain(ChainPreferences{}, source.get(), sink.get(), nullptr,
                                      options, selStart, selEnd);
        chain.Run();
        return sink->sentences;
    }
    // The same through the HTML chain; every alternative written as one text.
    std::vector<std::u16string> RunHTML(std::ptrdiff_t selStart = -1, std::ptrdiff_t selEnd = -1) {
        ChainPreferences preferences;
        preferences.htmlInput = true;
        SGMLZTEJAltTranslator chain(preferences, nullptr, MarkupRequest{}, source.get(), sink.get(),
                                    nullptr, nullptr, options, selStart, selEnd);
        chain.Run();
        return sink->sentences;
    }
    GlossCore core;
    EJTranslationOptions options;
    ComPtr<PieceSource> source;
    ComPtr<TextSink> sink = make_com<TextSink>();
};

TEST(AltTranslationChain, EachDistinctAlternativeOnceThenTheStreamEnds) {
    AltRequest r(u"The cat sleep. The dog sleep.");
    // Only the first sentence is translated; the stream ends after its alternatives.
    EXPECT_EQ(r.Run(),
              (std::vector<std::u16string>{u"\u305d\u306e\u732b\u5bdd\u308b\u3002",
                                           u"\u305d\u306e\u30cd\u30b3\u5bdd\u308b\u3002"}));
    // One logged mode: the second sentence caused no further call.
    EXPECT_EQ(r.core.log.modes, (std::vector<int>{kAlternativesMode}));
    EXPECT_EQ(r.core.log.askedSpans, (std::vector<std::pair<int, int>>{{0, kWholeSentenceEnd}}));
}

TEST(AltTranslationChain, TheSelectionPicksTheSpanThatVaries) {
    AltRequest r(u"The cat and the dog sleep.");
    // Characters 16 up to 19 are dog, so only its two translations vary and cat keeps its first.
    EXPECT_EQ(r.Run(16, 19),
              (std::vector<std::u16string>{
                  u"\u305d\u306e\u732b\u3068\u305d\u306e\u72ac\u5bdd\u308b\u3002",
                  u"\u305d\u306e\u732b\u3068\u305d\u306e\u30a4\u30cc\u5bdd\u308b\u3002"}));
    EXPECT_EQ(r.core.log.askedSpans, (std::vector<std::pair<int, int>>{{16, 19}}));
}

TEST(AltTranslationChain, ASentenceWithoutAlternativesIsWrittenOnce) {
    // With this 81-letter word the sentence is not translated and comes back as its source text.
    const std::u16string untranslatable = u"The " + std::u16string(81, u'x') + u" sleep.";
    const struct {
        std::u16string text;
        std::u16string written;
    } cases[] = {
        {u"The dog sleep.", u"\u305d\u306e\u72ac\u5bdd\u308b\u3002"},  // span of one reading
        {untranslatable, untranslatable},
    };
    for (const auto& c : cases) {
        AltRequest r(c.text);
        // The span 0 to 3 is The, which has one translation; dog has two, but it lies outside the
        // span and does not vary.
        EXPECT_EQ(r.Run(0, 3), std::vector<std::u16string>{c.written});
    }
}

TEST(AltTranslationChain, EachAlternativeOfMarkupStartsFromTheSameOpenMarkup) {
    AltRequest r(u"The <i>cat</i> <img src=\"x\">sleep.");
    // The image is written in each alternative.
    EXPECT_EQ(r.RunHTML(),
              (std::vector<std::u16string>{
                  u"\u305d\u306e<i>\u732b</i><img src=\"x\">\u5bdd\u308b\u3002",
                  u"\u305d\u306e<i>\u30cd\u30b3</i><img src=\"x\">\u5bdd\u308b\u3002"}));
    EXPECT_EQ(r.core.log.modes, (std::vector<int>{kAlternativesMode}));
}

TEST(AltTranslationChain, MarkupBeforeTheFirstSentenceGivesTheAlternativesOfThatSentence) {
    AltRequest r(u"<p>The cat sleep.</p>");
    const std::vector<std::u16string> written = r.RunHTML();
    std::u16string all;
    // The markup may be written as pieces of its own, so the pieces are joined and only searched
    // for both translations of cat.
    for (const std::u16string& text : written) all += text;
    EXPECT_NE(all.find(u"\u732b"), std::u16string::npos);
    EXPECT_NE(all.find(u"\u30cd\u30b3"), std::u16string::npos);
    // A single mode shows that the paragraph tag before the sentence caused no run of its own.
    EXPECT_EQ(r.core.log.modes, (std::vector<int>{kAlternativesMode}));
}

}  // namespace
