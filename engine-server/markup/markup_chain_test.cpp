// The HTML translation chain end to end over real pages, with test cores that copy or reverse
// the words of each sentence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine-server/markup/sgml_translation_chains.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/pipeline/ej_analysis.h"
#include "engine-server/pipeline/sjis_offsets.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"
#include "platform/com/storage_test_support.h"
#include "platform/win32/codepage.h"

namespace {

// One word of a scripted translation: its text and the source word it comes from (counting the
// sentence's words, white space aside), or none for a word the translation adds.
struct ScriptedWord {
    const char* text;
    int source;
};
constexpr int kAdded = -1;

// Copies (or reverses the words of) each sentence, or writes the words of a script; a sentence
// it cannot write in code page 932 stays untranslated.
class WordOrderSession : public EJAnalysisSession {
  public:
    explicit WordOrderSession(bool reverse, std::vector<ScriptedWord> script = {})
        : reverse_(reverse), script_(std::move(script)) {}
    void SetFlags(bool, bool, bool) override {}
    void SetLearningContext(const LearningContext&) override {}
    LearningContext GetLearningContext() const override { return {}; }
    // Word order has no alternatives to offer.
    std::unique_ptr<AlternativesGenerator> NewAlternativesGenerator() override { return nullptr; }
    void LoadSentence(const TokenTextStore& store, const std::vector<Token>& sentence, bool,
                      const std::set<std::uint32_t>*) override {
        for (Token t : sentence) {
            std::u16string_view text;
            if (!IsTextTokenKind(KindOf(t)) || !store.FindView(t, &text)) continue;
            words_.push_back({source_.size(), std::u16string(text), IsWhiteSpaceText(text)});
            source_ += text;
        }
        const std::u16string back = MultiByteToWide(932, WideToMultiByte(932, source_));
        representable_ = back == source_;
    }
    int State() const override {
        const bool noWord =
            std::all_of(words_.begin(), words_.end(), [](const Word& w) { return w.space; });
        return noWord || !representable_ ? 2 : 0;
    }
    int LexicalTokenCount() const override { return static_cast<int>(words_.size()); }
    int CollectWordNotes(const std::function<void(std::string_view, std::uint32_t)>&) override {
        return 0;
    }
    int ApplyPOSSetting(const POSSettingRecord&, POSSettingRecord*) override { return 0; }
    std::vector<POSSettingRecord> GetPOSSettings() const override { return {}; }
    bool HasWords() const override { return !words_.empty(); }
    int Parse() override { return kParseUsable; }
    void ResetTransferState() override {}
    void GenerateJapanese(std::string* japanese, std::vector<GenerationRecord>* records) override {
        japanese->clear();
        records->clear();
        auto record = [&](const Word& w) {
            GenerationRecord r;
            r.targetStart = static_cast<std::uint16_t>(japanese->size());
            r.targetLength = static_cast<std::uint16_t>(ToSjis(w.text).size());
            r.sourceStart = static_cast<std::uint16_t>(ToSjis(source_.substr(0, w.at)).size());
            r.sourceLength = r.targetLength;
            records->push_back(r);
            *japanese += ToSjis(w.text);
        };
        if (!script_.empty()) {
            std::vector<const Word*> words;
            for (const Word& w : words_)
                if (!w.space) words.push_back(&w);
            for (const ScriptedWord& s : script_) {
                const std::u16string text = Utf8ToUtf16(s.text);
                if (s.source != kAdded) {
                    GenerationRecord r;
                    const Word& w = *words.at(static_cast<std::size_t>(s.source));
                    r.targetStart = static_cast<std::uint16_t>(japanese->size());
                    r.targetLength = static_cast<std::uint16_t>(ToSjis(text).size());
                    r.sourceStart =
                        static_cast<std::uint16_t>(ToSjis(source_.substr(0, w.at)).size());
                    r.sourceLength = static_cast<std::uint16_t>(ToSjis(w.text).size());
                    records->push_back(r);
                }
                *japanese += ToSjis(text);
            }
            return;
        }
        if (!reverse_) {
            // Every token aligned to itself, but the leading white space the chain writes itself.
            std::size_t first = 0;
            while (first < words_.size() && words_[first].space) ++first;
            for (std::size_t i = first; i < words_.size(); ++i) record(words_[i]);
            return;
        }
        bool any = false;
        for (auto it = words_.rbegin(); it != words_.rend(); ++it) {
            if (it->space) continue;
            if (any) *japanese += ' ';
            any = true;
            record(*it);
        }
    }

  private:
    struct Word {
        std::size_t at;
        std::u16string text;
        bool space;
    };
    bool reverse_;
    std::vector<ScriptedWord> script_;
    bool representable_ = true;
    std::u16string source_;
    std::vector<Word> words_;
};

class WordOrderCore : public EJAnalysisCore {
  public:
    explicit WordOrderCore(bool reverse, std::vector<ScriptedWord> script = {})
        : reverse_(reverse), script_(std::move(script)) {}
    std::unique_ptr<EJAnalysisSession> NewSession(const EJAnalysisSettings&,
                                                  const ej::Dictionary_EX&) override {
        return std::make_unique<WordOrderSession>(reverse_, script_);
    }

  private:
    bool reverse_;
    std::vector<ScriptedWord> script_;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::filesystem::path kPages =
    std::filesystem::path(ZT_SOURCE_DIR) / "engine-server/markup/testdata";

// The page translated by the HTML chain.
std::u16string TranslatePage(const std::u16string& page, bool reverse, std::u16string base = {},
                             std::vector<ScriptedWord> script = {}) {
    WordOrderCore core(reverse, std::move(script));
    EJTranslationOptions options;
    options.core = &core;
    ChainPreferences preferences;
    preferences.htmlInput = true;
    MarkupRequest request;
    request.baseURL = std::move(base);
    const std::size_t cut = std::min<std::size_t>(700, page.size() / 2);
    auto source =
        make_com<PieceSource>(std::vector<std::u16string>{page.substr(0, cut), page.substr(cut)});
    auto sink = make_com<TextSink>();
    SGMLZTEJBTranslator chain(preferences, nullptr, request, source.get(), sink.get(), nullptr,
                              options, nullptr);
    chain.RunChain();
    std::u16string out;
    for (const std::u16string& s : sink->sentences) out += s;
    return out;
}

class IdentityPages : public ::testing::TestWithParam<const char*> {};
class ReversedPages : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(IdentityPages, ComeOutAsTheyWentIn) {
    const std::u16string page = Utf8ToUtf16(ReadFile(kPages / GetParam()));
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(Utf16ToUtf8(TranslatePage(page, false)), Utf16ToUtf8(page));

    // With a base address only the BASE element is new.
    std::u16string based = TranslatePage(page, false, u"https://example.org/doc/");
    const std::u16string base = u"\n<BASE href=\"https://example.org/doc/\">\n";
    const std::size_t at = based.find(base);
    ASSERT_NE(at, std::u16string::npos);
    based.erase(at, base.size());
    EXPECT_EQ(Utf16ToUtf8(based), Utf16ToUtf8(page));
}

// What made real pages differ, each in a sentence the identity core translates.
TEST(IdentityMarkup, KeepsEveryCharacterOfTheSource) {
    const char* const kCases[] = {
        "<p>Up: <a href=\"u.html\">libffi</a> &nbsp; [<a href=\"#i\">Index</a>]</p>\n",
        "<p>Write to j<!-- a -->wb@cs<!-- b -->se.mon<!-- c -->ash.edu.au today.</p>\n",
        "<p>Made by <a href=\"x\"><img src=\"d.png\"></a> the team 1.7.6.1</p>\n",
        "<p>Water is H<sub>2</sub>O and salt is NaCl.</p>\n",
        "<dl><dt>Term one<dd>Its meaning.<dt>Term two<dd>Another meaning.</dl>\n",
        "<ul><li>First item<li>Second <b>bold</li></ul>\n",
        "<p>Stray end</b> tags stay where they were.</p></div>\n",
        "<p>Quotes \"stay\" as written, &quot;references&quot; too, &#38; &amp; &amp.</p>\n",
        "<p>Text after the last sentence</p>\nends the page\n\n",
        "<p>The containing <strong>doc</strong>ument, I&rsquo;ll run `pwd` now.</p>\n",
        "<p><a class=\"anchor\" id=\"a5\"></a><!-- doxytag: member=\"x\" -->\nint cost;</p>\n",
        "<pre>\n  for (i = 0; i < 3; ++i) {\n    f(i);\n  }\n</pre>\n<p>After it.</p>\n",
        "<p>Mail <code>&#60;<a href=\"mailto:b@p.org\">b@p.org</a>&#62;</code> now.</p>\n",
    };
    for (const char* text : kCases) {
        const std::u16string page = Utf8ToUtf16(text);
        EXPECT_EQ(Utf16ToUtf8(TranslatePage(page, false)), text);
    }
    // Characters outside ASCII that the scheme names are written as references: the translated
    // page may be written in a code page that lacks them.
    EXPECT_EQ(Utf16ToUtf8(TranslatePage(u"<p>The user\u2019s caf\u00E9 \u00A9 2024.</p>", false)),
              "<p>The user&rsquo;s caf&eacute; &copy; 2024.</p>");
}

// A run of words longer than the sentence ender's window, with no end in it, goes on in sentences
// as long as the window, not a word at a time past it: the translator reverses the words of every
// 40-word piece of them, past the window as before it.
TEST(ReversedMarkup, RunsPastTheSentenceWindowGoOnInWholeWindows) {
    std::u16string body;
    const auto word = [](int i) {
        const std::string text = "w" + std::to_string(i) + "z";
        return std::u16string(text.begin(), text.end());
    };
    for (int i = 0; i < 3000; ++i) body += word(i) + u" ";
    const std::u16string out = TranslatePage(u"<p>" + body + u"</p>\n", true);
    for (int i : {0, 400, 2000, 2960}) {
        ASSERT_NE(out.find(word(i)), std::u16string::npos) << i;
        EXPECT_LT(out.find(word(i + 1)), out.find(word(i))) << i;
    }
}

TEST(ReversedMarkup, AWordLeftAsItWasKeepsTheMarkupInsideIt) {
    const std::string out = Utf16ToUtf8(TranslatePage(
        u"<p>Water is H<sub>2</sub>O and <a href=\"x\"><img src=\"y\"></a> salt.</p>", true));
    EXPECT_NE(out.find("H<sub>2</sub>O"), std::string::npos) << out;
    EXPECT_EQ(out.find("<sub>"), out.rfind("<sub>")) << out;
    EXPECT_EQ(out.find("<img"), out.rfind("<img")) << out;
}

// A page of one sentence with words, translated by the script.
std::string TranslateScripted(const char* page, std::vector<ScriptedWord> script) {
    return Utf16ToUtf8(TranslatePage(Utf8ToUtf16(page), false, {}, std::move(script)));
}

TEST(ScriptedMarkup, WordsTheTranslationAddsStandOutsideTheElementThatEnds) {
    // A particle after the subject, a bracket after a link: with no source word of their own
    // they go where the markup changes, not into the element before them.
    EXPECT_EQ(TranslateScripted("<p><b>cat</b> sleeps</p>",
                                {{"\u732B", 0}, {"\u306F", kAdded}, {"\u5BDD\u307E\u3059", 1}}),
              "<p><b>\u732B</b>\u306F\u5BDD\u307E\u3059</p>");
    EXPECT_EQ(TranslateScripted("<p>[<a href=\"i.html\">Index</a>]</p>",
                                {{"[", 0}, {"\u7D22\u5F15", 1}, {"]", kAdded}}),
              "<p>[<a href=\"i.html\">\u7D22\u5F15</a>]</p>");
    // Inside the element when the next source word is inside it too.
    EXPECT_EQ(TranslateScripted("<p><b>cat sleeps</b></p>",
                                {{"\u732B", 0}, {"\u306F", kAdded}, {"\u5BDD\u307E\u3059", 1}}),
              "<p><b>\u732B\u306F\u5BDD\u307E\u3059</b></p>");
}

TEST(ScriptedMarkup, AnElementIsWrittenOnceWhenItsWordsAreSplit) {
    // "Using" moved after words outside the link: the link is not opened a second time.
    const std::string out = TranslateScripted(
        "<p>Next: <a href=\"u.html\">Using libffi</a>, Previous</p>", {{"\u6B21", 0},
                                                                       {":", 1},
                                                                       {"libffi", 3},
                                                                       {"\u3001", 4},
                                                                       {"\u524D", 5},
                                                                       {"\u4F7F\u7528", 2}});
    EXPECT_EQ(out, "<p>\u6B21:<a href=\"u.html\">libffi</a>\u3001\u524D\u4F7F\u7528</p>");
}

TEST(ScriptedMarkup, AnElementWhoseWordsTheTranslationDropsStaysWhereItStood) {
    // "A" (an article to the translator) gives no word: the link stays, empty, before the
    // word that followed it.
    EXPECT_EQ(TranslateScripted("<p><a href=\"#a\"><b>A</b></a> and <a href=\"#c\">C</a></p>",
                                {{"\u3068", 1}, {"C", 2}}),
              "<p><a href=\"#a\"><b></b></a>\u3068<a href=\"#c\">C</a></p>");
    EXPECT_EQ(TranslateScripted("<ul><li>cat <i>a</i></ul>", {{"\u732B", 0}}),
              "<ul><li>\u732B<i></i></ul>");
}

TEST(ScriptedMarkup, BlanksAfterWordsLeftInEnglishStayOutsideElements) {
    struct Case {
        const char* page;
        std::vector<ScriptedWord> script;
        const char* out;
    };
    const Case cases[] = {
        // No blank before the end of the sentence.
        {"<pre>ls -l</pre>", {{"ls ", 0}, {"-l ", 1}}, "<pre>ls -l</pre>"},
        // The blank after a word in an element goes after the element.
        {"<p>The file <tt>x</tt> holds.</p>",
         {{"\u30D5\u30A1\u30A4\u30EB", 1},
          {"x ", 2},
          {"\u306F", kAdded},
          {"\u6301\u3064", 3},
          {"\u3002", 4}},
         "<p>\u30D5\u30A1\u30A4\u30EB<tt>x</tt> \u306F\u6301\u3064\u3002</p>"},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateScripted(c.page, c.script), c.out) << c.page;
}

TEST(ScriptedMarkup, CharacterReferencesTheTranslationDropsOrAddsStayAsWritten) {
    // The no-break space between two words the translation joins is written before the word
    // after it.
    EXPECT_EQ(TranslateScripted("<p>is&nbsp;kept.</p>",
                                {{"\u4FDD\u6301\u3055\u308C\u307E\u3059", 1}, {"\u3002", 2}}),
              "<p>&nbsp;\u4FDD\u6301\u3055\u308C\u307E\u3059\u3002</p>");
    // A quote the translation writes is a character, as the source's own quote.
    EXPECT_EQ(
        TranslateScripted("<p>\"a b\" &amp; c</p>",
                          {{"\"", 0}, {"\u7532", 1}, {"\"", kAdded}, {"&", 4}, {"<", kAdded}}),
        "<p>\"\u7532\"&amp;&lt;</p>");
}

TEST_P(ReversedPages, KeepTheTagsOfEveryBlock) {
    const std::u16string page = Utf8ToUtf16(ReadFile(kPages / GetParam()));
    const std::u16string out = TranslatePage(page, true);
    EXPECT_NE(out, page);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("markup-chain-" + std::to_string(::getpid()) + "-" + GetParam());
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "out.html", std::ios::binary) << Utf16ToUtf8(out);
    const storage_test::ProcessResult result =
        storage_test::run({"/usr/bin/python3", (kPages / "block_tags.py").string(),
                           (kPages / GetParam()).string(), (dir / "out.html").string()});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(result.exit_code, 0) << result.output;
}

const auto kDebianPages = ::testing::Values(
    "edict-compdic.html", "mecab-index.html", "mecab-namespaces.html", "libffi-index.html",
    "libffi-missing-features.html", "shared-mime-info-x497.html");
INSTANTIATE_TEST_SUITE_P(DebianDocumentation, IdentityPages, kDebianPages);
INSTANTIATE_TEST_SUITE_P(DebianDocumentation, ReversedPages, kDebianPages);
