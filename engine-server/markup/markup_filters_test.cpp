// The markup filters around the translator: no-translate regions, sentence ends at markup,
// attribute rewriting and the document head.
#include <gtest/gtest.h>

#include "engine-server/markup/html_sentence_ender.h"
#include "engine-server/markup/html_start_of_body_filter.h"
#include "engine-server/markup/html_tag_translator.h"
#include "engine-server/markup/markup_test_support.h"
#include "engine-server/markup/no_translate_filters.h"
#include "engine-server/markup/sgml_tokenizer.h"
#include "engine-server/pipeline/compound_token_database.h"

namespace {

// Drops the tokenizer's "TokenBreak" tokens, as the English tokenizer does.
class DropBreaks : public Filter {
  public:
    explicit DropBreaks(Producer* source) : Filter(source, nullptr, nullptr) {}
    Token GetNextToken() override {
        Token t;
        do t = source_->GetNextToken();
        while (KindOf(t) == kTokenBreak);
        return t;
    }
};

class MarkupFilters : public ::testing::Test {
  protected:
    void SetUp() override { LoadHTMLScheme(tags_, &store_); }

    // Tokenizes the text and runs it through the stage that make() builds over the tokens.
    template <class Make>
    std::string Run(const char* text, Make make) {
        ChunkProducer source(&counter_, &store_, {U16(text)});
        SGMLTokenizer tokenizer(&source, &tags_, &counter_, &store_);
        DropBreaks tokens(&tokenizer);
        auto stage = make(&tokens);
        return DescribeMarkup(*stage, store_);
    }
    template <class Make>
    std::u16string RunText(const char* text, Make make) {
        ChunkProducer source(&counter_, &store_, {U16(text)});
        SGMLTokenizer tokenizer(&source, &tags_, &counter_, &store_);
        auto stage = make(&tokenizer);
        return JoinTexts(*stage, store_);
    }

    TokenIdCounter counter_;
    TokenTextStore store_;
    SGMLMarkupTags tags_;
    CompoundTokenDatabase regions_;
};

}  // namespace

TEST_F(MarkupFilters, NoTranslateRegionsPassAsOneTokenAndComeBack) {
    struct Case {
        const char* text;
        const char* gathered;
    };
    const Case cases[] = {
        {"a<CODE>x=1</CODE>b", "Word\u2039a\u203A NoTranslate Word\u2039b\u203A"},
        {"<code></code>", "NoTranslate"},
        {"<code>x<p>y", "NoTranslate Word\u2039y\u203A"},  // P ends the region, P included
        {"<code>x", "NoTranslate"},
        {"<code><b>x</b></code>z", "NoTranslate Word\u2039z\u203A"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<HTMLNoTranslateFilter> brackets;
        EXPECT_EQ(Run(c.text,
                      [&](Producer* p) {
                          brackets = std::make_unique<HTMLNoTranslateFilter>(p, &tags_, &counter_,
                                                                             &store_);
                          return std::make_unique<NoTranslateFilter>(brackets.get(), &counter_,
                                                                     &regions_);
                      }),
                  c.gathered)
            << c.text;
        std::unique_ptr<HTMLNoTranslateFilter> b2;
        std::unique_ptr<NoTranslateFilter> gather;
        EXPECT_EQ(
            RunText(c.text,
                    [&](Producer* p) {
                        b2 = std::make_unique<HTMLNoTranslateFilter>(p, &tags_, &counter_, &store_);
                        gather =
                            std::make_unique<NoTranslateFilter>(b2.get(), &counter_, &regions_);
                        return std::make_unique<NoTranslateExpander>(gather.get(), &counter_,
                                                                     &regions_);
                    }),
            U16(c.text))
            << c.text;
    }

    // Nested brackets make one region; an EMPTY tag marked DONTTRANSLATE opens none.
    const Token stop1 = counter_.NewToken(kStopTranslating),
                stop2 = counter_.NewToken(kStopTranslating);
    const Token x = counter_.NewToken(kWord), start1 = counter_.NewToken(kStartTranslating);
    const Token y = counter_.NewToken(kWord), start2 = counter_.NewToken(kStartTranslating);
    ListProducer list({stop1, stop2, x, start1, y, start2});
    NoTranslateFilter gather(&list, &counter_, &regions_);
    const Token region = gather.GetNextToken();
    EXPECT_EQ(KindOf(region), kNoTranslate);
    std::vector<Token> parts;
    ASSERT_TRUE(regions_.GetParts(region, &parts));
    EXPECT_EQ(parts, (std::vector<Token>{x, y}));
    tags_.Tags().at(u"BR").dontTranslate = true;
    EXPECT_EQ(Run("<br>",
                  [&](Producer* p) {
                      return std::make_unique<HTMLNoTranslateFilter>(p, &tags_, &counter_, &store_);
                  }),
              "StartTag\u2039<br>\u203A");
}

TEST_F(MarkupFilters, BreakingTagsAreSentencesOfTheirOwn) {
    auto ender = [&](Producer* p) {
        return std::make_unique<HTMLSentenceEnder>(p, &tags_, &counter_);
    };
    EXPECT_EQ(Run("Hi<BR>yo", ender),
              "Word\u2039H\u203A Word\u2039i\u203A EndOfSentence StartTag\u2039<BR>\u203A "
              "EndOfSentence Word\u2039y\u203A Word\u2039o\u203A");
    EXPECT_EQ(Run("<p><br>", ender),
              "EndOfSentence StartTag\u2039<p>\u203A EndOfSentence StartTag\u2039<br>\u203A "
              "EndOfSentence");
    EXPECT_EQ(Run("<b>x</b>", ender),
              "StartTag\u2039<b>\u203A Word\u2039x\u203A EndTag\u2039</b>\u203A");
}

TEST_F(MarkupFilters, TranslatedAttributesGoThroughTheHookAndListedOnesAreRemoved) {
    std::vector<std::u16string> seen;
    struct Upper : HTMLTagTranslator {
        using HTMLTagTranslator::HTMLTagTranslator;
        std::u16string TranslateAttributeValue(const std::u16string& value) override {
            seen->push_back(value);
            return ToUpperAscii(value);
        }
        std::vector<std::u16string>* seen = nullptr;
    };
    tags_.Tags().at(u"P").dontCopyAttributes = {u"STYLE", u"ID"};
    const std::u16string out = RunText(
        "<img src=\"a.png\" alt=\"a cat\"><a title='go on' href=x>l</a><p datatitle=x>"
        "<p style=\"c\" id=q class=k>",
        [&](Producer* p) {
            auto upper = std::make_unique<Upper>(p, &tags_, &counter_, &store_);
            upper->seen = &seen;
            return upper;
        });
    EXPECT_EQ(out,
              u"<img src=\"a.png\" alt=\"A CAT\"><a title='GO ON' href=x>l</a><p datatitle=x>"
              u"<p   class=k>");
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"a cat", u"go on"}));

    // The engine's own hook keeps the text but gives a new token.
    const Token img = counter_.NewToken(kStartTag);
    store_.Store(img, u"<IMG SRC=\"x\" ALT=\"y\">");
    ListProducer list({img});
    HTMLTagTranslator plain(&list, &tags_, &counter_, &store_);
    const Token out2 = plain.GetNextToken();
    EXPECT_NE(out2, img);
    EXPECT_EQ(DescribeToken(out2, store_), "StartTag\u2039<IMG SRC=\"x\" ALT=\"y\">\u203A");
}

TEST_F(MarkupFilters, TheBaseElementGoesIntoTheHead) {
    struct Case {
        const char* base;
        const char* page;
        const char* out;
    };
    const Case cases[] = {
        {"example.org/d/", "<html><head><title>T</title><meta x></head><body>b</body></html>",
         "<html><head>\n<BASE href=\"http://example.org/d/\">\n<title>T</title><meta x></head>"
         "<body>b</body></html>"},
        {"https://example.org/?a=1&b=\"2\"", "<p>x",
         "\n<BASE href=\"https://example.org/?a=1&amp;b=&quot;2&quot;\">\n<p>x"},
        {"HTTP://Example.org/", "<head><base href=\"http://own/\"><title>t</title></head>",
         "<head><base href=\"http://own/\"><title>t</title></head>"},
        {"http://x/", "<head><base target=_top></head>",
         "<head><base HREF=\"http://x/\" target=_top></head>"},
        {"", "<head><title>t</title></head>", "<head><title>t</title></head>"},
        {"http://x/", "<head><title>t", "<head><title>t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunText(c.page,
                          [&](Producer* p) {
                              auto f = std::make_unique<HTMLStartOfBodyFilter>(p, &tags_, &counter_,
                                                                               &store_);
                              f->SetBaseURL(U16(c.base));
                              return f;
                          }),
                  U16(c.out))
            << c.page;
    }
    HTMLStartOfBodyFilter filter(nullptr, &tags_, &counter_, &store_);
    filter.SetBaseURL(u"HTTPS://Host/");
    EXPECT_EQ(filter.BaseURL(), u"HTTPS://Host/");
    filter.SetBaseURL(u"host/x");
    EXPECT_EQ(filter.BaseURL(), u"http://host/x");
}

TEST_F(MarkupFilters, FrameAddressesGoThroughThePrefix) {
    struct Case {
        const char* prefix;
        const char* page;
        const char* out;
    };
    const Case cases[] = {
        {"proxy.example/t?u=", "<frame src=\"http://other.org/f.html\" name=a>",
         "<frame src=\"http://proxy.example/t?u=other.org/f.html\" name=a>"},
        {"proxy/", "<IFRAME SRC='/top.html'>", "<IFRAME SRC='http://proxy/host.org/top.html'>"},
        {"proxy/", "<frame src=sub/f.html>", "<frame src=http://proxy/host.org/dir/sub/f.html>"},
        {"proxy/", "<frame src=\"C%7C/x.html\">",
         "<frame src=\"http://proxy/host.org/dir//x.html\">"},
        {"", "<frame src=f.html>", "<frame src=f.html>"},
        {"proxy/", "<frame src=\"\">", "<frame src=\"\">"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunText(c.page,
                          [&](Producer* p) {
                              auto f = std::make_unique<HTMLStartOfBodyFilter>(p, &tags_, &counter_,
                                                                               &store_);
                              f->SetBaseURL(u"http://host.org/dir/page.html");
                              f->SetDocumentURL(u"http://host.org/dir/page.html");
                              f->SetFramePrefix(U16(c.prefix), u"");
                              return f;
                          }),
                  U16(c.out).insert(0, u"\n<BASE href=\"http://host.org/dir/page.html\">\n"))
            << c.page;
    }
}
