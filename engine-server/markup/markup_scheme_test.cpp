/*
 * Checks scheme loading from the outside, by the tables that result and the reports recorded on
 * the way. The built-in HTML scheme is checked by its contents, file schemes through small texts
 * written to a temporary directory. The scanner and the attribute helpers are also tested
 * directly, without the loader. The cache behind the loader lasts for the whole process, so one
 * test's load can serve a later one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/markup/markup_scheme_reader.h"
#include "engine-server/markup/markup_test_support.h"
#include "platform/com/comptr.h"

namespace {

// The directory name holds the process id and the test name, so parallel runs do not share files
// and no test finds another's location in the process-wide cache.
class SchemeFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("markup-scheme-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A scheme file with the text; its location.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return "file:///" + path.string();
    }
    // Loads the location into tags; the reports made.
    std::vector<Report> Load(MarkupTags& tags, const std::string& location) {
        // A new log for each call, so the result holds this load's reports alone, while tags can
        // carry entries over from earlier calls.
        auto log = make_com<RecordingErrorLog>();
        ITranslationErrorHelper helper(static_cast<ITranslationError*>(log.get()));
        MarkupSchemeReader().LoadScheme(tags, location, &store_, &helper);
        return log->reports;
    }

    std::filesystem::path dir_;
    TokenTextStore store_;
};

std::u16string Arg(const Report& r) {
    return r.arg1.vt == VT_BSTR ? std::u16string(bstr_view(r.arg1.bstrVal)) : u"";
}

}  // namespace

TEST(HTMLMarkupScheme, HoldsTheTagsReferencesAndAttributesOfHTML401) {
    SGMLMarkupTags tags;
    TokenTextStore store;
    auto log = make_com<RecordingErrorLog>();
    ITranslationErrorHelper helper(static_cast<ITranslationError*>(log.get()));
    MarkupSchemeReader().LoadScheme(tags, "builtin://htmlmarkup", &store, &helper);
    EXPECT_TRUE(log->reports.empty());
    EXPECT_EQ(tags.GetTokenTextStore(), &store);
    EXPECT_EQ(tags.Tags().size(), 91u);
    EXPECT_EQ(tags.CharRefs().size(), 252u);
    EXPECT_EQ(tags.PreservedRefs(), std::set<std::u16string>{u"nbsp"});
    EXPECT_EQ(tags.GlobalTranslateAttributes(), std::set<std::u16string>{u"TITLE"});
    // Reference names keep their case, unlike tag and attribute names, which the reader turns to
    // upper case. Otherwise Agrave and agrave would be the same name for two codes.
    EXPECT_EQ(tags.CharRefs().at(0x2287), u"supe");
    EXPECT_EQ(tags.CharRefs().at(0xC0), u"Agrave");
    EXPECT_EQ(tags.CharRefs().at(0xE0), u"agrave");

    const TagInfo& script = tags.Tags().at(u"SCRIPT");
    EXPECT_TRUE(script.breaking && script.treatAsEmpty && !script.empty);
    const TagInfo& img = tags.Tags().at(u"IMG");
    EXPECT_TRUE(img.empty && !img.breaking);
    EXPECT_EQ(img.translateAttributes, std::set<std::u16string>{u"ALT"});
    EXPECT_TRUE(tags.Tags().at(u"CODE").dontTranslate);
    EXPECT_EQ(tags.Tags().at(u"TD").requiredContainers,
              (std::set<std::u16string>{u"TABLE", u"TR"}));
    EXPECT_EQ(tags.Tags().at(u"DL").canContain, (std::set<std::u16string>{u"DD", u"DT"}));
    EXPECT_FALSE(tags.Tags().at(u"A").canContain.count(u"A"));
    EXPECT_TRUE(tags.Tags().at(u"A").canContain.count(u"B"));
    EXPECT_TRUE(tags.Tags().at(u"BUTTON").canContain.count(u"P"));
    EXPECT_FALSE(tags.Tags().at(u"BUTTON").canContain.count(u"FORM"));
    for (const auto& [name, info] : tags.Tags()) {
        EXPECT_FALSE(info.dontCopy) << Printable(name);
        EXPECT_TRUE(info.dontCopyAttributes.empty()) << Printable(name);
    }

    // Lower case names the same resource and the same cache entry.
    SGMLMarkupTags again;
    LoadHTMLScheme(again, &store);
    EXPECT_EQ(again.Tags().size(), 91u);
}

TEST(HTMLMarkupScheme, AMissingBuiltinSchemeIsReportedAndOtherLocationsLoadNothing) {
    SGMLMarkupTags tags;
    TokenTextStore store;
    auto log = make_com<RecordingErrorLog>();
    ITranslationErrorHelper helper(static_cast<ITranslationError*>(log.get()));
    MarkupSchemeReader().LoadScheme(tags, "builtin://NoSuchScheme", &store, &helper);
    MarkupSchemeReader().LoadScheme(tags, "http://example.org/x", &store, &helper);
    MarkupSchemeReader().LoadScheme(tags, "", &store, &helper);
    // Three loads, one report: the unknown built-in name is reported, while the web address and
    // the empty location match no known prefix and return silently. None of them finds a scheme,
    // so the text store is not set either.
    ASSERT_EQ(log->reports.size(), 1u);
    EXPECT_EQ(log->reports[0].code, 27);
    EXPECT_EQ(log->reports[0].severity, 3);
    EXPECT_EQ(Arg(log->reports[0]), u"NoSuchScheme");
    EXPECT_EQ(tags.GetTokenTextStore(), nullptr);
    EXPECT_TRUE(tags.Tags().empty());
}

TEST_F(SchemeFile, MalformedSchemesGiveTheirWarningsAndLoadingGoesOn) {
    // In order: stray is a bare word outside an element (28); x has both EMPTY and TREATASEMPTY
    // (31, with the name in upper case); BOLD is no known attribute (30); WHAT is an unknown
    // element (28, with its whole text). The comment between p and b holds two dashes inside and
    // does not cut the list.
    const std::string location =
        Write("bad.scheme",
              "<ZENTROVIASGML VERSION=0.0>\r\n"
              "stray\r\n"
              "<TAG NAME=x EMPTY TREATASEMPTY>\r\n"
              "<TAG NAME=\"y\" BOLD breaking>\r\n"
              "  <cancontain> p <!-- a comment -- inside --> b </CANCONTAIN >\r\n"
              "</TAG>\r\n"
              "<WHAT ever>\r\n"
              "<CHARREF NAME=\"Agrave\" UNICODEHEX=xC0>\r\n"
              "<CHARREF NAME=\"agrave\" UNICODEHEX=E0 PRESERVE>\r\n"
              "<CHARREF NAME=\"amp\" UNICODEHEX=26>\r\n"
              "<CHARREF NAME=\"AMP\" UNICODEHEX=x26>\r\n");
    SGMLMarkupTags tags;
    const std::vector<Report> reports = Load(tags, location);
    std::vector<std::pair<LONG, std::u16string>> got;
    for (const Report& r : reports) {
        EXPECT_EQ(r.severity, 2);
        got.emplace_back(r.code, Arg(r));
    }
    const std::vector<std::pair<LONG, std::u16string>> expected = {
        {28, u"stray"}, {31, u"X"}, {30, u"BOLD"}, {28, u"<WHAT ever>"}};
    EXPECT_EQ(got, expected);

    EXPECT_TRUE(tags.Tags().at(u"X").treatAsEmpty);
    EXPECT_FALSE(tags.Tags().at(u"X").empty);
    EXPECT_TRUE(tags.Tags().at(u"X").canContain.empty());  // ended by the next TAG
    EXPECT_TRUE(tags.Tags().at(u"Y").breaking);
    EXPECT_EQ(tags.Tags().at(u"Y").canContain, (std::set<std::u16string>{u"B", u"P"}));
    EXPECT_EQ(tags.CharRefs().at(0xC0), u"Agrave");
    EXPECT_EQ(tags.CharRefs().at(0xE0), u"agrave");
    EXPECT_EQ(tags.CharRefs().at(0x26), u"amp");  // the first entry stays
    EXPECT_EQ(tags.PreservedRefs(), std::set<std::u16string>{u"agrave"});
    EXPECT_EQ(tags.GetTokenTextStore(), &store_);
}

TEST_F(SchemeFile, AHeaderAloneLoadsEmptyTablesAndAMissingFileIsReported) {
    SGMLMarkupTags tags;
    EXPECT_TRUE(Load(tags, Write("empty.scheme", "<ZENTROVIASGML VERSION=0.0>\n")).empty());
    EXPECT_TRUE(tags.Tags().empty());

    // No cache entry exists, so the reader tries to open the file, gets no tokens and fails only
    // on the file time when storing, which gives code 27. The argument is the path without the
    // prefix.
    const std::vector<Report> reports = Load(tags, "file:///" + (dir_ / "missing").string());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, 27);
    EXPECT_EQ(reports[0].severity, 3);
    EXPECT_EQ(Arg(reports[0]), U16((dir_ / "missing").string()));
}

TEST_F(SchemeFile, AChangedFileIsReadAgainAndAnUnchangedOneComesFromTheCache) {
    const std::string location = Write("s.scheme", "<TAG NAME=A>");
    SGMLMarkupTags first;
    Load(first, location);
    ASSERT_EQ(first.Tags().size(), 1u);

    // The cache answers while the file keeps its time, even when its content changed.
    const auto path = dir_ / "s.scheme";
    const auto time = std::filesystem::last_write_time(path);
    std::ofstream(path, std::ios::binary) << "<TAG NAME=B><TAG NAME=C>";
    // Writing can move the file time, so the old one is put back afterwards. It then equals the
    // time in the cache entry, and the load returns the one tag A, not B and C.
    std::filesystem::last_write_time(path, time);
    SGMLMarkupTags cached;
    Load(cached, location);
    EXPECT_EQ(cached.Tags().size(), 1u);

    // Five seconds more differ from the stored time: the entry is dropped and the file parsed
    // again, giving B and C. Setting the time explicitly keeps the test independent of the clock's
    // resolution.
    std::filesystem::last_write_time(path, time + std::chrono::seconds(5));
    SGMLMarkupTags reread;
    Load(reread, location);
    EXPECT_EQ(reread.Tags().size(), 2u);
}

TEST(MarkupSchemeScanner, CutsElementsCommentsWordsAndUnknownTags) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, std::string>> tokens;
    };
    // The text of an element takes in a newline directly behind '>'. TAGX is not taken for TAG
    // with more text. Two dashes inside a comment do not end it, yet the shortest form is a whole
    // comment, and an open comment runs to the end of input. The slash after a quoted value yields
    // no token.
    const Case cases[] = {
        {"<cancontain x y >", {{kSchemeCanContain, "<cancontain x y >"}}},
        {"<TAG\n NAME=X\n EMPTY>\nq",
         {{kSchemeTag, "<TAG\n NAME=X\n EMPTY>\n"}, {kSchemeWord, "q"}}},
        {"<TAGX a>\nb", {{kSchemeUnknownStartTag, "<TAGX a>\n"}, {kSchemeWord, "b"}}},
        {"</foo>", {{kSchemeUnknownEndTag, "</foo>"}}},
        {"<!-->x", {{kSchemeComment, "<!-->"}, {kSchemeWord, "x"}}},
        {"<!-- a -- b -->", {{kSchemeComment, "<!-- a -- b -->"}}},
        {"<!-- open", {{kSchemeComment, "<!-- open"}}},
        {"a=\"b\"/c d",
         {{kSchemeWord, "a=\"b\""},
          {kSchemeWord, "c"},
          {kSchemeWhiteSpace, " "},
          {kSchemeWord, "d"}}},
    };
    for (const Case& c : cases) {
        MarkupTagsTokenizer tokenizer;
        std::istringstream in(c.text);
        tokenizer.Attach(&in);
        std::vector<std::pair<int, std::string>> got;
        std::u16string text;
        for (int kind; (kind = tokenizer.NextToken(&text)) != kSchemeEnd;)
            got.emplace_back(kind, Printable(text));
        EXPECT_EQ(got, c.tokens) << c.text;
    }
}

TEST(SchemeAttributes, SplitAndValues) {
    // The space before '>' adds no empty word, and the text behind '>' is not read.
    EXPECT_EQ(SplitMarkupAttributes(u"<TAG NAME=\"P\"\tBREAKING >rest"),
              (std::vector<std::u16string>{u"NAME=\"P\"", u"BREAKING"}));
    EXPECT_EQ(GetMarkupAttributeValue(u"NAME=\"P\""), u"P");
    EXPECT_EQ(GetMarkupAttributeValue(u"NAME="), u"");
    // A word without '=' and one with nothing after it give the same empty value, so a caller
    // cannot tell them apart.
    EXPECT_EQ(GetMarkupAttributeValue(u"NAME"), u"");
}
