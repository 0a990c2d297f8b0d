// The markup halves of the detector chains: sentence texts of HTML and the markup context at the
// end of a text.
#include "engine-server/markup/markup_detector_chains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine-server/pipeline/string_producer.h"
#include "platform/win32/codepage.h"

namespace {

// Every sentence text from the start to the end of the page, each starting where the last ended.
std::vector<std::u16string> HTMLSentences(const std::u16string& page) {
    EJTranslationOptions options;
    std::vector<std::u16string> sentences;
    std::uint64_t at = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        StringProducer source(page);
        std::u16string sentence = FindNextSentenceTextHTML(&source, at, options, nullptr);
        if (sentence.empty()) break;
        at += sentence.size();
        sentences.push_back(std::move(sentence));
    }
    return sentences;
}

std::u16string Joined(const std::vector<std::u16string>& parts) {
    std::u16string out;
    for (const std::u16string& p : parts) out += p;
    return out;
}

}  // namespace

TEST(FindNextSentenceTextHTML, SentencesCoverThePageAsWritten) {
    // References, no-translate regions, contractions from references and a "<" of text count
    // the characters they were written with.
    const std::u16string page =
        u"<html><body><p>Caf&eacute; &amp; bar&nbsp;one. I&rsquo;ll <b>go</b> now.</p>\n"
        u"<p>Run <code>x = 1;</code> if i < 3.<br>Done &#233;t&#xE9;</p></body></html>\n";
    const std::vector<std::u16string> sentences = HTMLSentences(page);
    EXPECT_EQ(Joined(sentences), page);
    const std::vector<std::u16string> some = {u" I&rsquo;ll <b>go</b> now.", u"<br>"};
    for (const std::u16string& s : some)
        EXPECT_NE(std::find(sentences.begin(), sentences.end(), s), sentences.end())
            << std::string(s.begin(), s.end());
}

TEST(FindNextSentenceTextHTML, ALineEndNeverEndsASentence) {
    const std::vector<std::u16string> sentences =
        HTMLSentences(u"<pre>first line\nsecond line\n</pre><p>a short\nline\n\nand more</p>");
    const std::vector<std::u16string> expected = {u"<pre>", u"first line\nsecond line\n", u"</pre>",
                                                  u"<p>",   u"a short\nline\n\nand more", u"</p>"};
    EXPECT_EQ(sentences, expected);
}

TEST(FindNextSentenceTextHTML, EndOfInput) {
    EJTranslationOptions options;
    StringProducer source(u"<p>Hi.</p>");
    EXPECT_EQ(FindNextSentenceTextHTML(&source, 40, options, nullptr), u"");
}

TEST(BuildHTMLContext, CarriesTheOpenMarkupFromRequestToRequest) {
    EJTranslationOptions options;
    StringProducer first(u"<html><body><p>Hello <b>wor");
    const std::vector<std::u16string> open =
        BuildHTMLContext(&first, options, nullptr, std::vector<std::u16string>{});
    const std::vector<std::u16string> expected = {u"<html>", u"<body>", u"<p>", u"<b>", u""};
    EXPECT_EQ(open, expected);

    StringProducer second(u"ld</b> and <img src=\"x\"> more</p><ul><li>one");
    const std::vector<std::u16string> next = BuildHTMLContext(&second, options, nullptr, open);
    const std::vector<std::u16string> expectedNext = {u"<html>", u"<body>", u"<ul>", u"<li>", u""};
    EXPECT_EQ(next, expectedNext);
}

// The state after a page is the state after its second part started from the state after its
// first, wherever the page is cut before a tag.
TEST(NextHTMLState, APageCutBeforeATagGoesOnFromTheStateOfItsFirstPart) {
    const std::filesystem::path pages =
        std::filesystem::path(ZT_SOURCE_DIR) / "engine-server/markup/testdata";
    for (const char* name : {"edict-compdic.html", "libffi-index.html", "mecab-index.html"}) {
        SCOPED_TRACE(name);
        std::ifstream in(pages / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::u16string page = Utf8ToUtf16(bytes.str());
        StringProducer whole(page);
        const std::vector<std::u16string> expected = NextHTMLState(&whole, nullptr, {});
        for (int part = 1; part < 5; ++part) {
            const std::size_t cut = page.find(u'<', page.size() * part / 5);
            if (cut == std::u16string::npos) continue;
            StringProducer first(page.substr(0, cut));
            const std::vector<std::u16string> open = NextHTMLState(&first, nullptr, {});
            StringProducer second(page.substr(cut));
            EXPECT_EQ(NextHTMLState(&second, nullptr, open), expected) << cut;
        }
    }
}
