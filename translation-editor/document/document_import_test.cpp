#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "framework/file_helpers.h"
#include "framework/record_file.h"
#include "platform/com/bstr.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/document/document_text.h"
#include "translation-editor/document/my_memory_translation_source.h"
#include "translation-editor/exchange/old_workspace_file.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

using DocumentImport = DocumentTest;

// CR LF counts as one line end and a lone CR as another, so the CR CR LF of the second text gives
// two line feeds. The explicit length 6 carries the U+0000 into the string; without it the text
// would stop after the x.
TEST(DocumentImportText, LineEndsBecomeLFAndSeparatorsGo) {
    EXPECT_EQ(NormalizeImportedText(u"a\r\nb\rc\nd"), u"a\nb\nc\nd");
    EXPECT_EQ(NormalizeImportedText(std::u16string(u"x\0y\r\r\n", 6)), u"xy\n\n");
}

// A read returns at most 10240 characters and then nothing more until Rearm names the next start.
// With 20000 characters, arming at 15000 leaves 5000, which fits in one window.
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

// The bytes are a std::string and not a C string because one case holds a U+0000 in the middle.
struct ImportCase {
    const char* name;
    std::string bytes;
    FinderEngine::Rule rule;
    std::vector<std::u16string> sentences;
};

TEST_F(DocumentImport, TextFilesAreCutIntoSentences) {
    // An end at 0 makes no progress: an import that accepted it would ask about the same text
    // again and again.
    const auto atZero = [](std::u16string_view) { return std::vector<std::uint32_t>{0}; };
    const auto pastEnd = [](std::u16string_view text) {
        return std::vector<std::uint32_t>{static_cast<std::uint32_t>(text.size() + 5)};
    };
    // Joined, the sentences of a case give back the normalized text, including the space after
    // each period. In the CR case the period before the line feed is no end for this rule, so the
    // first cut falls after "Two. ".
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
        // A new document for each case keeps the sentences of the previous one out of the
        // comparison. The finder is reached through the document, so it has to be set up again
        // afterwards.
        document_.reset();
        document_.emplace(ui_, &idle_);
        UseFinder(c.rule);
        const std::string path = WriteFile("case.txt", c.bytes);
        // Code page 65001 is UTF-8, and the last argument is true for PDF files only.
        ASSERT_TRUE(Doc().ImportTextDocument(path, 65001, false));
        EXPECT_EQ(SourceTexts(Doc().Sentences()), c.sentences);
        for (std::size_t i = 0; i < Doc().Sentences().GetSentenceCount(); ++i) {
            const SentenceInfo& sentence = Doc().Sentences().GetSentence(i);
            // The import has already found the sentence ends, so no scan is left to do, while the
            // translation still is.
            EXPECT_FALSE(sentence.Has(SentenceInfo::NeedsScanning));
            EXPECT_TRUE(sentence.Has(SentenceInfo::NeedsMachineTranslation));
        }
        // The title is the file name without its folder and extension, "case.txt" giving "case".
        EXPECT_EQ(Doc().GetTitle(), "case");
    }
    // Ends that cut nothing or lie past the text fail the import instead of looping.
    for (const auto& rule : {FinderEngine::Rule(atZero), FinderEngine::Rule(pastEnd)}) {
        document_.reset();
        document_.emplace(ui_, &idle_);
        UseFinder(rule);
        EXPECT_FALSE(Doc().ImportTextDocument(WriteFile("bad.txt", "Some text."), 65001, false));
        // The bound on the reads is what proves that a bad end stops the import early; the false
        // result alone would not show how often the finder was asked.
        EXPECT_LT(Doc().finder->reads.size(), 3u);
    }
    // This holds after the two failed imports as well as the good ones: a failure must not leave
    // the window disabled or a wait pending.
    EXPECT_EQ(ui_.waits, 0);
    EXPECT_TRUE(ui_.mainWindowEnabled);
}

TEST_F(DocumentImport, LongTextIsReadInWindowsAndShowsProgress) {
    UseFinder(PeriodEnds());
    std::string text;
    while (text.size() < 30000) text += "This is a sentence of the long text. ";
    ASSERT_TRUE(Doc().ImportTextDocument(WriteFile("long.txt", text), 65001, false));
    // The repeated sentence is 37 characters long with its space, so the loop stops at 811 copies
    // or 30007 characters, and 811 sentences are expected. A sentence lying across a window border
    // must therefore be neither split nor counted twice.
    EXPECT_EQ(Doc().Sentences().GetSentenceCount(), text.size() / 37);
    // 10240 is the window of the memory source, so this text needs at least three reads.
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
    // The same file imported a moment ago now fails, so the cancel alone makes the difference,
    // even for a text too short to show progress.
    ui_.cancelAt = 0;
    EXPECT_FALSE(Doc().ImportTextDocument(WriteFile("short.txt", "A. B."), 65001, false));
}

TEST_F(DocumentImport, FailingFinderFailsTheImport) {
    UseFinder(PeriodEnds());
    // Here the finder itself fails, unlike the rules above that answer with unusable ends; both
    // have to come out as a false result.
    Doc().finder->failing = true;
    EXPECT_FALSE(Doc().ImportTextDocument(WriteFile("fail.txt", "A. B."), 65001, false));
}

// The import is called directly, without the properties dialog, so the markup kind 1 can come only
// from the extension, here in capitals. SGML gives 2 further down.
TEST_F(DocumentImport, HTMLFileStoresTheMarkupPreferences) {
    UseFinder(PeriodEnds());
    ASSERT_TRUE(Doc().ImportTextDocument(WriteFile("page.HTML", "<p>A. B.</p>"), 65001, false));
    EXPECT_EQ(Doc().GetMarkupKind(), 1);
}

// An unknown document type is no reason to refuse the file. Both answers to the offer end in a
// successful import with markup kind 2, and they differ only in the alerts.
TEST_F(DocumentImport, SGMLTypeMissingFromTheCatalogOffersTheEditor) {
    const std::u16string offer =
        u"The SGML Document Type '-//Test//DTD Note//EN' was not found in the catalog.  Do you "
        u"wish to start the Catalog Editor?";
    const std::u16string cannot =
        u"The SGML Catalog Editor could not be opened. Please re-install the Zentrovia SGML "
        u"components.";
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        document_.reset();
        document_.emplace(ui_, &idle_);
        ui_.alerts.clear();
        ui_.okCancelAnswer = accept;
        UseFinder(PeriodEnds());
        Doc().finder->docType = u"-//Test//DTD Note//EN";
        // No editor is installed here: accepting the offer says so, and the import goes on.
        ASSERT_TRUE(Doc().ImportTextDocument(WriteFile("note.sgm", "A. B."), 65001, false));
        // Declining leaves the offer as the one alert; accepting adds the message that the editor
        // could not be opened. Comparing the whole list also catches an alert shown twice.
        const std::vector<std::u16string> expected =
            accept ? std::vector<std::u16string>{offer, cannot}
                   : std::vector<std::u16string>{offer};
        EXPECT_EQ(ui_.alerts, expected);
        EXPECT_EQ(Doc().GetMarkupKind(), 2);
    }
}

// One document goes through all these opens, so the log or the alerts are cleared before a step
// that looks at them; front() would otherwise still show an earlier open.
TEST_F(DocumentImport, OpeningChoosesTheReaderByExtensionInAnyCase) {
    UseFinder(PeriodEnds());
    ASSERT_TRUE(Doc().OnOpenDocument(WriteFile("upper.TXT", "One. Two.")));
    // The logged numbers are the file type and the code page index that the dialog was offered.
    EXPECT_EQ(ui_.log.front(), "properties 0 0");  // the dialog, file type Text
    EXPECT_EQ(Doc().Sentences().GetSentenceCount(), 2u);

    ui_.log.clear();
    ASSERT_TRUE(Doc().OnOpenDocument(WriteFile("page.Htm", "Three.")));
    EXPECT_EQ(ui_.log.front(), "properties 1 0");

    ui_.log.clear();
    ASSERT_TRUE(Doc().OnOpenDocument(WriteFile("doc.SGM", "Four.")));
    // SGML files skip the dialog. The log may then be empty, and calling front() on it would be
    // undefined, hence the check before it.
    EXPECT_TRUE(ui_.log.empty() || ui_.log.front().rfind("properties", 0) != 0);

    ui_.alerts.clear();
    // The file exists, so the refusal comes from its extension and not from the check for a
    // missing file.
    EXPECT_FALSE(Doc().OnOpenDocument(WriteFile("letter.doc", "x")));
    EXPECT_EQ(ui_.alerts, std::vector<std::u16string>{
                              u"This is not a workspace file for the Rivezurorud Idoredoza."});

    ui_.alerts.clear();
    // The properties are asked before the file is looked for, so this open passes the dialog first
    // and fails afterwards.
    EXPECT_FALSE(Doc().OnOpenDocument((folder_ / "missing.txt").string()));
    EXPECT_EQ(ui_.alerts, std::vector<std::u16string>{u"Cannot find this file.\r\nPlease "
                                                      u"confirm the correct path & file name."});

    ui_.log.clear();
    // Cancelling the dialog ends the open before the file is read. For a PDF both indexes are -1,
    // as neither a file type nor a code page is offered.
    ui_.acceptProperties = false;
    EXPECT_FALSE(Doc().OnOpenDocument(WriteFile("cancel.pdf", "x")));
    EXPECT_EQ(ui_.log.front(), "properties -1 -1");
}

// The file starts like a PDF but has no text to extract. Such a file has to end in its own message
// and a false result, not in an empty document.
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
    // The count is taken after the input file was written, so that file is on both sides of the
    // comparison and anything left behind by the open shows as a difference.
    const auto before = std::distance(std::filesystem::directory_iterator(folder_),
                                      std::filesystem::directory_iterator());
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_EQ(SourceTexts(Doc().Sentences()), std::vector<std::u16string>{u"Hello."});
    EXPECT_EQ(TranslationTexts(Doc().Sentences()), std::vector<std::u16string>{u"こんにちは。"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              before);
    // The name is relative, so this looks in the working directory of the process, which the count
    // of the folder does not cover.
    EXPECT_FALSE(std::filesystem::exists("tmx11.dtd"));

    ui_.alerts.clear();
    // The elements are never closed, so parsing fails. OnOpenDocument then clears the document to
    // one empty sentence, which is why the count below is 1 and not 0.
    EXPECT_FALSE(Doc().OnOpenDocument(WriteFile("bad.tmx", "<tmx><body>")));
    ASSERT_EQ(ui_.alerts.size(), 1u);
    EXPECT_NE(ui_.alerts[0].find(u"not properly formatted"), std::u16string::npos);
    EXPECT_EQ(Doc().Sentences().GetSentenceCount(), 1u);
}

// A translation style with a system dictionary, as the older workspace import needs one.
class LegacyStyle final : public NoDispatchObject<ITranslationPreferences2> {
  public:
    std::map<std::u16string, std::u16string> values{{u"Dictionary_0", u"main.SDEJ"}};
    // An unknown name gives E_INVALIDARG and leaves the caller's value untouched. The stored text
    // is handed out as a copy.
    HRESULT get_Preference(BSTR name, BSTR* value) override {
        const auto it = values.find(std::u16string(bstr_view(name)));
        return it == values.end() ? E_INVALIDARG : BStr(it->second).copy_to(value);
    }
    HRESULT put_Preference(BSTR name, BSTR value) override {
        values[std::u16string(bstr_view(name))] = bstr_view(value);
        return S_OK;
    }
    // The clone gets its own map, so changes made to it do not reach this style, and its merge
    // count starts at zero. detach passes the reference on to the caller, who has to release it.
    HRESULT Clone(IDispatch** copy) override {
        auto clone = make_com<LegacyStyle>();
        clone->values = values;
        *copy = static_cast<ITranslationPreferences2*>(clone.detach());
        return S_OK;
    }
    // Compares the last five characters exactly, so "main.SDEJ" is accepted and a lower-case
    // suffix is not. The size check comes first because substr throws when its start lies past the
    // end.
    HRESULT IsSystemDictionaryName(BSTR name, LONG* valid) override {
        const std::u16string_view text = bstr_view(name);
        *valid = text.size() >= 5 && text.substr(text.size() - 5) == u".SDEJ";
        return S_OK;
    }
    // Nothing is merged; the count lets the import case prove that the options of the file were
    // handed over exactly once.
    HRESULT MergeInPreferences(IDispatch*) override {
        ++merged;
        return S_OK;
    }
    HRESULT Validate(IDispatch*) override { return S_OK; }
    HRESULT ValidateDictionary(BSTR, IDispatch*) override { return S_OK; }
    // From here on the methods refuse. An import that came to depend on one of them would get a
    // failure code here instead of a made-up answer.
    HRESULT ClearPreference(BSTR) override { return E_NOTIMPL; }
    HRESULT ClearAllPreferences() override { return E_NOTIMPL; }
    HRESULT get_PreferenceTags(VARIANT*) override { return E_NOTIMPL; }
    HRESULT get_ChangeCount(UINT*) override { return E_NOTIMPL; }
    HRESULT IncrementChangeCount() override { return E_NOTIMPL; }
    HRESULT get_DictionarySuffixes(VARIANT*) override { return E_NOTIMPL; }
    HRESULT IsTechnicalDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsUserDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsTMADictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsSEFDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsPreEditDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsPostEditDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    int merged = 0;
};

// An older workspace with one sentence per state code.
std::string OlderWorkspaceBytes(const std::vector<std::uint32_t>& states) {
    // Added to a tag, this marks a record that carries its length, as the list and the two text
    // blocks do.
    constexpr std::uint32_t H = kRecordLengthPrefixed;
    // tmpfile gives a file without a name that disappears when it is closed, so nothing has to be
    // cleaned up.
    UniqueFile file(std::tmpfile());
    RecordFile writer = RecordFileOpenWriter(file.get(), nullptr);
    RecordFileBeginGroup(*writer, kOldWorkspaceFileKind);
    RecordFileWriteValue(*writer, 1001, 4);
    RecordFileWriteValue(*writer, 1002, 2);
    RecordFileWriteValue(*writer, 1010, 2);
    // The totals of the texts' characters.
    RecordFileWriteValue(*writer, 1003, static_cast<std::uint32_t>(11 * states.size()));
    // "Sentence 0." has 11 characters and "ok" has 2, so five states give totals of 55 and 10. The
    // 11 holds for up to ten states, as the index must stay a single digit.
    RecordFileWriteValue(*writer, 1004, static_cast<std::uint32_t>(2 * states.size()));
    RecordFileBeginList(*writer, 1008 + H);
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string source = "Sentence " + std::to_string(i) + ".";
        RecordFileBeginUntaggedGroup(*writer);
        RecordFileWriteValue(*writer, 3001, states[i]);
        // The stored size includes the terminating null: 12 for "Sentence 0." and 3 for "ok".
        RecordFileWriteBlock(*writer, 3002 + H, static_cast<std::uint32_t>(source.size() + 1),
                             source.c_str());
        RecordFileWriteBlock(*writer, 3003 + H, 3, "ok");
        RecordFileEndGroup(*writer);
    }
    // The groups close from the inside out, first the sentence list and then the whole file.
    RecordFileEndGroup(*writer);
    RecordFileEndGroup(*writer);
    RecordFileCloseWriter(std::move(writer));
    // The writer is closed first so that its last records are in the stream. C then requires a
    // flush or a repositioning between writing to a stream and reading from it.
    std::fflush(file.get());
    std::rewind(file.get());
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        bytes.append(buffer, n);
    return bytes;
}

TEST_F(DocumentImport, OlderWorkspaceSetsStatesByCode) {
    // GetPreferences hands out the same style object on each call, so the merge made during the
    // import can be seen on it afterwards.
    struct WithStyle : TestDocument {
        using TestDocument::TestDocument;
        ComPtr<ITranslationPreferences2> GetPreferences() override {
            return ComPtr<ITranslationPreferences2>(
                static_cast<ITranslationPreferences2*>(style.get()));
        }
        ComPtr<LegacyStyle> style = make_com<LegacyStyle>();
    };
    document_.reset();
    WithStyle doc(ui_, &idle_);
    const std::string path = WriteFile("old.ZTW", OlderWorkspaceBytes({0, 1, 2, 5, 6}));
    ASSERT_TRUE(doc.OnOpenDocument(path)) << testing::PrintToString(ui_.alerts);
    ASSERT_EQ(doc.Sentences().GetSentenceCount(), 5u);
    // Spells four state flags as letters, so that a mismatch can be read in the failure message.
    const auto bits = [&doc](std::size_t i) {
        const SentenceInfo& s = doc.Sentences().GetSentence(i);
        return std::string(s.Has(SentenceInfo::NeedsScanning) ? "S" : "-") +
               (s.Has(SentenceInfo::NeedsMachineTranslation) ? "N" : "-") +
               (s.Has(SentenceInfo::MachineTranslated) ? "M" : "-") +
               (s.Has(SentenceInfo::PostEdited) ? "P" : "-");
    };
    EXPECT_EQ(bits(0), "SN--");
    EXPECT_EQ(bits(1), "-N--");
    EXPECT_EQ(bits(2), "--M-");
    // The index is not the code: sentence 3 was written with code 5, which is post-edited, and
    // sentence 4 with code 6, which is treated like 2.
    EXPECT_EQ(bits(3), "--MP");
    EXPECT_EQ(bits(4), "--M-");
    EXPECT_EQ(doc.style->merged, 1);
    EXPECT_EQ(doc.GetTitle(), "old");
    // The older workspace keeps no path: the framework's path step after the open is skipped.
    doc.SetPathName(path, false);
    EXPECT_EQ(doc.GetPathName(), "");
    // Searched for instead of compared with the whole list, since the import may show other alerts
    // as well.
    EXPECT_NE(std::find_if(ui_.alerts.begin(), ui_.alerts.end(),
                           [](const std::u16string& text) {
                               return text.find(u"older version") != std::u16string::npos;
                           }),
              ui_.alerts.end());
}

}  // namespace
}  // namespace document_test
