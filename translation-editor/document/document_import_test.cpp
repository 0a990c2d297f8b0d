#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/document/document_text.h"
#include "translation-editor/document/my_memory_translation_source.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

using DocumentImport = DocumentTest;

TEST(DocumentImportText, LineEndsBecomeLFAndSeparatorsGo) {
    EXPECT_EQ(NormalizeImportedText(u"a\r\nb\rc\nd"), u"a\nb\nc\nd");
    EXPECT_EQ(NormalizeImportedText(std::u16string(u"x\0y\r\r\n", 6)), u"xy\n\n");
}

TEST(DocumentImportText, MemorySourceHandsOutOneWindowPerArming) {
    const auto source = make_com<MyMemoryTranslationSource>(std::u16string(20000, u'a'));
    BStr first, second, third;
    ASSERT_EQ(source->ReadCharacters(first.put()), S_OK);
    EXPECT_EQ(first.Length(), 10240u);
    ASSERT_EQ(source->ReadCharacters(second.put()), S_OK);
    EXPECT_EQ(second.Length(), 0u);  // end of text until re-armed
    source->Rearm(15000);
    ASSERT_EQ(source->ReadCharacters(third.put()), S_OK);
    EXPECT_EQ(third.Length(), 5000u);
    EXPECT_EQ(source->ReadCharacters(nullptr), STG_E_INVALIDPOINTER);
}

struct ImportCase {
    const char* name;
    std::string bytes;
    FinderEngine::Rule rule;
    std::vector<std::u16string> sentences;
};

TEST_F(DocumentImport, TextFilesAreCutIntoSentences) {
    const auto atZero = [](std::u16string_view) { return std::vector<std::uint32_t>{0}; };
    const auto pastEnd = [](std::u16string_view text) {
        return std::vector<std::uint32_t>{static_cast<std::uint32_t>(text.size() + 5)};
    };
    const std::vector<ImportCase> cases = {
        {"periods", "One. Two. Three.", PeriodEnds(), {u"One. ", u"Two. ", u"Three."}},
        {"CR-only line ends", "One.\rTwo. Three", PeriodEnds(), {u"One.\nTwo. ", u"Three"}},
        {"U+0000 dropped", std::string("A\0B. C.", 7), PeriodEnds(), {u"AB. ", u"C."}},
        // The finder reports no end: the text is kept as one sentence.
        {"no end", "No end here", PeriodEnds(false), {u"No end here"}},
        // Text after the last reported end is kept as a last sentence.
        {"trailing text", "One. Two. rest", PeriodEnds(false), {u"One. ", u"Two. ", u"rest"}},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        document_.reset();
        document_.emplace(ui_, &idle_);
        UseFinder(c.rule);
        const std::string path = WriteFile("case.txt", c.bytes);
        ASSERT_TRUE(Doc().ImportTextDocument(path, 65001, false));
        EXPECT_EQ(SourceTexts(Doc().Sentences()), c.sentences);
        for (std::size_t i = 0; i < Doc().Sentences().GetSentenceCount(); ++i) {
            const SentenceInfo& sentence = Doc().Sentences().GetSentence(i);
            EXPECT_FALSE(sentence.Has(SentenceInfo::NeedsScanning));
            EXPECT_TRUE(sentence.Has(SentenceInfo::NeedsMachineTranslation));
        }
        EXPECT_EQ(Doc().GetTitle(), "case");
    }
    // Ends that cut nothing or lie past the text fail the import instead of looping.
    for (const auto& rule : {FinderEngine::Rule(atZero), FinderEngine::Rule(pastEnd)}) {
        document_.reset();
        document_.emplace(ui_, &idle_);
        UseFinder(rule);
        EXPECT_FALSE(Doc().ImportTextDocument(WriteFile("bad.txt", "Some text."), 65001, false));
        EXPECT_LT(Doc().finder->reads.size(), 3u);
    }
    EXPECT_EQ(ui_.waits, 0);
    EXPECT_TRUE(ui_.mainWindowEnabled);
}

TEST_F(DocumentImport, LongTextIsReadInWindowsAndShowsProgress) {
    UseFinder(PeriodEnds());
    std::string text;
    while (text.size() < 30000) text += "This is a sentence of the long text. ";
    ASSERT_TRUE(Doc().ImportTextDocument(WriteFile("long.txt", text), 65001, false));
    EXPECT_EQ(Doc().Sentences().GetSentenceCount(), text.size() / 37);
    for (const std::u16string& read : Doc().finder->reads) EXPECT_LE(read.size(), 10240u);
    EXPECT_NE(std::find(ui_.log.begin(), ui_.log.end(), "progress shown"), ui_.log.end());
}

TEST_F(DocumentImport, ShortTextShowsNoProgressAndCancelStops) {
    UseFinder(PeriodEnds());
    ASSERT_TRUE(Doc().ImportTextDocument(WriteFile("short.txt", "A. B."), 65001, false));
    EXPECT_EQ(std::find(ui_.log.begin(), ui_.log.end(), "progress shown"), ui_.log.end());

    document_.reset();
    document_.emplace(ui_, &idle_);
    UseFinder(PeriodEnds());
    ui_.cancelAt = 0;
    EXPECT_FALSE(Doc().ImportTextDocument(WriteFile("short.txt", "A. B."), 65001, false));
}

TEST_F(DocumentImport, FailingFinderFailsTheImport) {
    UseFinder(PeriodEnds());
    Doc().finder->failing = true;
    EXPECT_FALSE(Doc().ImportTextDocument(WriteFile("fail.txt", "A. B."), 65001, false));
}

TEST_F(DocumentImport, HTMLFileStoresTheMarkupPreferences) {
    UseFinder(PeriodEnds());
    ASSERT_TRUE(Doc().ImportTextDocument(WriteFile("page.HTML", "<p>A. B.</p>"), 65001, false));
    EXPECT_EQ(Doc().GetMarkupKind(), 1);
}

TEST_F(DocumentImport, OpeningChoosesTheReaderByExtensionInAnyCase) {
    UseFinder(PeriodEnds());
    ASSERT_TRUE(Doc().OnOpenDocument(WriteFile("upper.TXT", "One. Two.")));
    EXPECT_EQ(ui_.log.front(), "properties 0 0");  // the dialog, file type Text
    EXPECT_EQ(Doc().Sentences().GetSentenceCount(), 2u);

    ui_.log.clear();
    ASSERT_TRUE(Doc().OnOpenDocument(WriteFile("page.Htm", "Three.")));
    EXPECT_EQ(ui_.log.front(), "properties 1 0");

    ui_.log.clear();
    ASSERT_TRUE(Doc().OnOpenDocument(WriteFile("doc.SGM", "Four.")));
    EXPECT_TRUE(ui_.log.empty() || ui_.log.front().rfind("properties", 0) != 0);

    ui_.alerts.clear();
    EXPECT_FALSE(Doc().OnOpenDocument(WriteFile("letter.doc", "x")));
    EXPECT_EQ(ui_.alerts, std::vector<std::u16string>{
                              u"This is not a workspace file for the Rivezurorud Idoredoza."});

    ui_.alerts.clear();
    EXPECT_FALSE(Doc().OnOpenDocument((folder_ / "missing.txt").string()));
    EXPECT_EQ(ui_.alerts, std::vector<std::u16string>{u"Cannot find this file.\r\nPlease "
                                                      u"confirm the correct path & file name."});

    ui_.log.clear();
    ui_.acceptProperties = false;
    EXPECT_FALSE(Doc().OnOpenDocument(WriteFile("cancel.pdf", "x")));
    EXPECT_EQ(ui_.log.front(), "properties -1 -1");
}

TEST_F(DocumentImport, PDFWithoutTextIsRefused) {
    ui_.alerts.clear();
    EXPECT_FALSE(Doc().ImportTextDocument(WriteFile("broken.pdf", "%PDF-1.4 nothing"), 932, true));
    EXPECT_EQ(ui_.alerts, std::vector<std::u16string>{u"Cannot read this PDF file."});
}

TEST_F(DocumentImport, TMXFileBuildsSentencePairsAndWritesNothing) {
    const std::string tmx =
        "<?xml version=\"1.0\"?>\n<tmx version=\"1.1\"><header creationtool=\"x\" "
        "creationtoolversion=\"1\" datatype=\"PlainText\" segtype=\"sentence\" adminlang=\"en\" "
        "srclang=\"en\" o-tmf=\"x\"/><body><tu><tuv lang=\"en\"><seg>Hello.</seg></tuv>"
        "<tuv lang=\"ja\"><seg>こんにちは。</seg></tuv></tu></body></tmx>";
    const std::string path = WriteFile("memory.TMX", tmx);
    const auto before = std::distance(std::filesystem::directory_iterator(folder_),
                                      std::filesystem::directory_iterator());
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_EQ(SourceTexts(Doc().Sentences()), std::vector<std::u16string>{u"Hello."});
    EXPECT_EQ(TranslationTexts(Doc().Sentences()), std::vector<std::u16string>{u"こんにちは。"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              before);
    EXPECT_FALSE(std::filesystem::exists("tmx11.dtd"));

    ui_.alerts.clear();
    EXPECT_FALSE(Doc().OnOpenDocument(WriteFile("bad.tmx", "<tmx><body>")));
    ASSERT_EQ(ui_.alerts.size(), 1u);
    EXPECT_NE(ui_.alerts[0].find(u"not properly formatted"), std::u16string::npos);
    EXPECT_EQ(Doc().Sentences().GetSentenceCount(), 1u);
}

}  // namespace
}  // namespace document_test
