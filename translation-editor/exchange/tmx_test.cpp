#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/system_error.h"
#include "translation-editor/exchange/exchange_errors.h"
#include "translation-editor/exchange/tmx_export.h"
#include "translation-editor/exchange/tmx_import.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace {

namespace fs = std::filesystem;

// Plays both the installed engines and the user. Each question is logged with a short prefix and
// its list of codes, and then answered with the value the test has set beforehand.
class ScriptedTMXQuestions : public TMXImportQuestions {
  public:
    bool EngineExists(std::u16string_view source, std::u16string_view target) override {
        // Codes are compared exactly, case included, so a test has to list a pair in the spelling
        // that the importer passes in.
        for (const auto& [s, t] : engines)
            if (s == source && t == target) return true;
        return false;
    }
    std::vector<std::u16string> TargetLanguagesForSource(std::u16string_view source) override {
        std::vector<std::u16string> out;
        for (const auto& [s, t] : engines)
            if (s == source) out.push_back(t);
        return out;
    }
    std::optional<std::size_t> AskTargetLanguage(
        const std::vector<std::u16string>& candidates) override {
        // An entry reads like "ask ja,fr", which shows the kind of question and the order of the
        // candidates that the answer indexes.
        calls.push_back(u"ask " + Join(candidates));
        return answer;
    }
    std::optional<std::size_t> AskAnyTargetLanguage(
        const std::vector<std::u16string>& targets) override {
        calls.push_back(u"any " + Join(targets));
        return answer;
    }
    bool ConfirmExtraLanguages(std::u16string_view, std::u16string_view,
                               const std::vector<std::u16string>& ignored) override {
        calls.push_back(u"extra " + Join(ignored));
        return confirm;
    }
    static std::u16string Join(const std::vector<std::u16string>& list) {
        std::u16string out;
        for (const auto& item : list) out += (out.empty() ? u"" : u",") + item;
        return out;
    }

    // The order matters: for the source "en" the targets come out as ja at index 0 and fr at index
    // 1, and the answers in the tests count on that.
    std::vector<std::pair<std::u16string, std::u16string>> engines{{u"en", u"ja"}, {u"en", u"fr"}};
    // An index into the list offered; null plays the user pressing Cancel.
    std::optional<std::size_t> answer = 0;
    bool confirm = true;
    std::vector<std::u16string> calls;
};

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps carriage returns and zero bytes as they are, which the byte comparisons of
    // UTF-16 files need.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct TempDir {
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string of its own.
        std::string pattern = (fs::temp_directory_path() / "tmx_test_XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The overloads with an error code are used because a destructor must not throw. The
        // owner's rights are given back first, so that a directory that lost them can still be
        // emptied.
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::u16string ExportText(const SentenceDatabase& db) {
    WorkspaceXMLExporter exporter;
    exporter.SetLanguages(u"English", u"Japanese");
    exporter.SetCreationTool(u"tool");
    exporter.SetCreationToolVersion(u"1");
    exporter.SetSentenceDatabase(&db);
    // Time 0 gives the fixed changedate 19700101T000000Z, so the whole text can be compared.
    return exporter.WriteDocument(0);
}

}  // namespace

TEST(TMXExport, WholeDocumentOfOneSentence) {
    SentenceDatabase db;
    FillDatabase(db, {{u"a<b", u"x&y"}});
    // Both state bytes are assigned outright, which drops any bit they held before. One bit in
    // each byte then shows that the export looks at both: Locked and ManualEndOfSentence come out
    // as true and the other seven properties as false.
    db.GetSentence(0).state = SentenceInfo::Locked;
    db.GetSentence(0).state2 = SentenceInfo::ManualEndOfSentence;
    const std::u16string expected =
        u"<?xml version=\"1.0\" ?>\r\n"
        u"<!DOCTYPE tmx SYSTEM \"tmx11.dtd\">\r\n"
        u"\r\n"
        u"<tmx version=\"1.1\">\r\n"
        u"\t<header \r\n"
        u"\t\tcreationtool=\"tool\" \r\n"
        u"\t\tcreationtoolversion=\"1\" \r\n"
        u"\t\tdatatype=\"plaintext\" \r\n"
        u"\t\tsegtype=\"sentence\" \r\n"
        u"\t\tadminlang=\"en-us\" \r\n"
        u"\t\tsrclang=\"en\" \r\n"
        u"\t\to-tmf=\".tad\" \r\n"
        u"\t\tchangedate=\"19700101T000000Z\" \r\n"
        u"\t>\r\n"
        u"\t</header>\r\n"
        u"\t<body>\r\n"
        u"\t\t<tu tuid=\"0\">\r\n"
        u"\t\t\t<prop type=\"NeedsScanning\">false</prop>\r\n"
        u"\t\t\t<prop type=\"MachineTranslated\">false</prop>\r\n"
        u"\t\t\t<prop type=\"Locked\">true</prop>\r\n"
        u"\t\t\t<prop type=\"TranslateAsSrc\">false</prop>\r\n"
        u"\t\t\t<prop type=\"PostEdited\">false</prop>\r\n"
        u"\t\t\t<prop type=\"BookMarked\">false</prop>\r\n"
        u"\t\t\t<prop type=\"NeedsMachineTranslation\">false</prop>\r\n"
        u"\t\t\t<prop type=\"SrcChangedSinceTrg\">false</prop>\r\n"
        u"\t\t\t<prop type=\"ManualEndOfSentence\">true</prop>\r\n"
        u"\t\t\t<tuv lang=\"en\">\r\n"
        u"\t\t\t\t<seg>a&lt;b</seg>\r\n"
        u"\t\t\t</tuv>\r\n"
        u"\t\t\t<tuv lang=\"ja\">\r\n"
        u"\t\t\t\t<seg>x&amp;y</seg>\r\n"
        u"\t\t\t</tuv>\r\n"
        u"\t\t</tu>\r\n"
        u"\t</body>\r\n"
        u"</tmx>\r\n";
    EXPECT_EQ(ExportText(db), expected);
}

TEST(TMXExport, CharactersNoXmlMayHoldBecomeReplacementCharacters) {
    SentenceDatabase db;
    // Three characters are forbidden in XML: the control character U+0001, the lone surrogate D800
    // and U+FFFF. U+1F600 is a proper surrogate pair and has to survive, hence the count of 3
    // below.
    FillDatabase(db, {{u"a\u0001b\xD800", u"\U0001F600\uFFFF"}});
    WorkspaceXMLExporter exporter;
    exporter.SetSentenceDatabase(&db);
    const std::u16string text = exporter.WriteDocument(0);
    EXPECT_NE(text.find(u"<seg>a\uFFFDb\uFFFD</seg>"), std::u16string::npos);
    EXPECT_NE(text.find(u"<seg>\U0001F600\uFFFD</seg>"), std::u16string::npos);
    EXPECT_EQ(exporter.ReplacedCharacters(), 3u);
}

TEST(TMXExport, UnknownLanguageIsRefused) {
    WorkspaceXMLExporter exporter;
    EXPECT_THROW(exporter.SetLanguages(u"English", u"Klingon"), TMXUnknownLanguage_Exception);
    // The name lookup is case-sensitive, so "english" is as unknown as a language outside the
    // table.
    EXPECT_THROW(exporter.SetLanguages(u"english", u"Japanese"), TMXUnknownLanguage_Exception);
    EXPECT_NO_THROW(exporter.SetLanguages(u"Japanese", u"English"));
}

TEST(TMXExport, FileIsUtf16WithMarkAndReplacesALongerOne) {
    TempDir dir;
    const fs::path path = dir.path / "out.tmx";
    // The old file is far longer than the export. If it were overwritten without being cut, its
    // tail would show in the size and in the last bytes.
    std::ofstream(path) << std::string(100000, 'x');
    SentenceDatabase db;
    FillDatabase(db, {{u"Hello.", u"\u3053\u3093\u306B\u3061\u306F\u3002"}});
    ExportTMX(path, db, u"English", u"Japanese");
    const std::string bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the little-endian byte order mark and "<" follows as 3C 00. The explicit length 4
    // is needed because the literal holds a zero byte, at which a plain conversion would stop.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    EXPECT_LT(bytes.size(), 100000u);
    // The last 16 bytes are the eight UTF-16 units of the closing tmx tag with its CR LF.
    EXPECT_EQ(bytes.substr(bytes.size() - 16), std::string("<\0/\0t\0m\0x\0>\0\r\0\n\0", 16));
}

TEST(TMXExport, FailedSaveKeepsTheOldFile) {
    TempDir dir;
    const fs::path path = dir.path / "old.tmx";
    SentenceDatabase db;
    // A save can fail when the new file is created, when it is written and when it is renamed;
    // after each of these the old contents must still be there.
    for (const win32::FileOperation operation :
         {win32::FileOperation::create, win32::FileOperation::write,
          win32::FileOperation::rename}) {
        std::ofstream(path) << "old";
        win32::testing::ScopedFileFault fault(operation, 1, EACCES);
        EXPECT_THROW(ExportTMX(path, db, u"English", u"Japanese"), win32::FileSystemError);
        // The fault is lifted before the checks, which read the file and list the directory
        // themselves.
        fault.Disarm();
        EXPECT_EQ(ReadBytes(path), "old");
        // One entry in the directory means that no temporary file was left beside the old one.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    }
}

TEST(TMXImport, ExportedDocumentComesBackUnchanged) {
    SentenceDatabase db;
    // An XML parser reads a literal CR LF as a single LF, so the first text checks that the
    // carriage return survives the trip. The third pair checks that an empty source keeps its
    // translation.
    FillDatabase(db, {{u"Tab\there.\nLine two.\r\n", u"<&'\">"},
                      {u"Second \u0001", u"\u4E8C"},
                      {u"", u"only translation"}});
    db.GetSentence(1).state = SentenceInfo::Locked | SentenceInfo::PostEdited;
    db.GetSentence(1).state2 = SentenceInfo::ManualEndOfSentence;
    // The two empty sentences go in front, which moves the sentence marked above from index 1 to
    // index 3, where it is checked after the import.
    db.InsertEmptySentenceBefore(0);
    db.InsertEmptySentenceBefore(0);
    TempDir dir;
    const fs::path path = dir.path / "round.tmx";
    EXPECT_EQ(ExportTMX(path, db, u"English", u"Japanese").replacedCharacters, 1u);

    SentenceDatabase back;
    ScriptedTMXQuestions questions;
    ImportTMX(path, back, questions);
    EXPECT_EQ(SourceTexts(back),
              (std::vector<std::u16string>{u"", u"", u"Tab\there.\nLine two.\r\n", u"Second \uFFFD",
                                           u""}));
    EXPECT_EQ(TranslationTexts(back),
              (std::vector<std::u16string>{u"", u"", u"<&'\">", u"\u4E8C", u"only translation"}));
    const SentenceInfo& second = back.GetSentence(3);
    // The exported state had just Locked and PostEdited; the import is expected to add
    // NeedsMachineTranslation on top of what the file says.
    EXPECT_EQ(second.state, SentenceInfo::Locked | SentenceInfo::PostEdited |
                                SentenceInfo::NeedsMachineTranslation);
    EXPECT_EQ(second.state2, SentenceInfo::ManualEndOfSentence);
    EXPECT_TRUE(questions.calls.empty());
}

TEST(TMXImport, Utf8Tmx14WithXmlLangAndInlineCodes) {
    // The header says EN-US and the variant en-us, so codes must match whatever their case. The
    // text inside bpt and ept is dropped, while the text inside hi stays. The value TRUE counts as
    // true, and the later "false" for the same property does not clear the bit again.
    const std::string file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tmx version=\"1.4\"><header srclang=\"EN-US\" creationtool=\"x\"/>"
        "<body><tu><prop type=\"locked\">x</prop><prop type=\"Locked\">TRUE</prop>"
        "<prop type=\"Locked\">false</prop><prop type=\"Other\">true</prop>"
        "<tuv xml:lang=\"en-us\"><seg>Press <bpt i=\"1\">&lt;b&gt;</bpt>OK<ept "
        "i=\"1\">&lt;/b&gt;</ept>"
        " <hi>now</hi>.</seg></tuv>"
        "<tuv xml:lang=\"fr\"><seg/></tuv></tu></body></tmx>";
    SentenceDatabase db;
    ScriptedTMXQuestions questions;
    // Spelled as in the header, because the scripted EngineExists compares codes exactly.
    questions.engines = {{u"EN-US", u"fr"}};
    WorkspaceXMLImporter importer(questions);
    importer.ReadDocument(file, db);
    EXPECT_EQ(SourceTexts(db), std::vector<std::u16string>{u"Press OK now."});
    EXPECT_EQ(TranslationTexts(db), std::vector<std::u16string>{u""});
    EXPECT_TRUE(db.GetSentence(0).Has(SentenceInfo::Locked));
    EXPECT_EQ(importer.TargetCode(), u"fr");
    EXPECT_EQ(importer.LogLines().size(), 2u);
}

TEST(TMXImport, TargetLanguageChoice) {
    struct Case {
        const char* variants;
        std::optional<std::size_t> answer;
        std::vector<std::u16string> calls;
        std::u16string translation;  // "!" for a cancelled import
    };
    // With ja and fr both served by an engine the user is asked, and index 1 picks fr. A file with
    // the source alone offers every target of the engines, and the translation stays empty. As no
    // engine serves de, ja is taken without a choice and de is put to the user as a language to be
    // ignored.
    const Case cases[] = {
        {"<tuv lang=\"en\"><seg>s</seg></tuv><tuv lang=\"ja\"><seg>j</seg></tuv>", 0, {}, u"j"},
        {"<tuv lang=\"en\"><seg>s</seg></tuv><tuv lang=\"ja\"><seg>j</seg></tuv>"
         "<tuv lang=\"fr\"><seg>f</seg></tuv>",
         1,
         {u"ask ja,fr"},
         u"f"},
        {"<tuv lang=\"en\"><seg>s</seg></tuv>", 1, {u"any ja,fr"}, u""},
        {"<tuv lang=\"en\"><seg>s</seg></tuv>", std::nullopt, {u"any ja,fr"}, u"!"},
        {"<tuv lang=\"en\"><seg>s</seg></tuv><tuv lang=\"ja\"><seg>j</seg></tuv>"
         "<tuv lang=\"de\"><seg>d</seg></tuv>",
         0,
         {u"extra de"},
         u"j"},
    };
    for (const Case& c : cases) {
        // The same variants fill two units. The choice made at the first must hold for the second,
        // so a question asked again would add a second entry to the calls.
        const std::string file = std::string("<tmx><header srclang=\"en\"/><body><tu>") +
                                 c.variants + "</tu><tu>" + c.variants + "</tu></body></tmx>";
        SentenceDatabase db;
        ScriptedTMXQuestions questions;
        questions.answer = c.answer;
        WorkspaceXMLImporter importer(questions);
        if (c.translation == u"!") {
            EXPECT_THROW(importer.ReadDocument(file, db), TMXUserCancel_Exception) << c.variants;
        } else {
            importer.ReadDocument(file, db);
            EXPECT_EQ(TranslationTexts(db),
                      (std::vector<std::u16string>{c.translation, c.translation}))
                << c.variants;
        }
        // Checked after a cancelled import too: the question must have been asked before the
        // exception.
        EXPECT_EQ(questions.calls, c.calls) << c.variants;
    }
}

TEST(TMXImport, MalformedFilesAreRefused) {
    struct Case {
        std::string file;
        bool noSource;
    };
    // In order: an empty file, one that breaks off, a wrong root element, two bodies, and no
    // header. The last case is sound XML whose header names no source language, which has an
    // exception of its own.
    const Case cases[] = {
        {"", false},
        {"<tmx><header srclang=\"en\"/><body>", false},
        {"<xml><header srclang=\"en\"/><body/></xml>", false},
        {"<tmx><header srclang=\"en\"/><body/><body/></tmx>", false},
        {"<tmx><body/></tmx>", false},
        {"<tmx><header/><body/></tmx>", true},
    };
    for (const Case& c : cases) {
        SentenceDatabase db;
        ScriptedTMXQuestions questions;
        WorkspaceXMLImporter importer(questions);
        if (c.noSource)
            EXPECT_THROW(importer.ReadDocument(c.file, db), TMXNoSourceLanguage_Exception);
        else
            EXPECT_THROW(importer.ReadDocument(c.file, db), TMXIsNotWellFormed_Exception) << c.file;
    }
    SentenceDatabase db;
    ScriptedTMXQuestions questions;
    // Without engines for the source the import must fail, even though the single unit is empty.
    questions.engines.clear();
    WorkspaceXMLImporter importer(questions);
    EXPECT_THROW(importer.ReadDocument("<tmx><header srclang=\"en\"/><body><tu/></body></tmx>", db),
                 TMXNoEngineAvailable_Exception);
}

TEST(TMXImport, ExternalEntityReadsNoFileAndNothingIsWritten) {
    TempDir dir;
    const fs::path secret = dir.path / "secret.txt";
    std::ofstream(secret) << "SECRET";
    // The entity points at a real file that could be read. If the parser loaded it, SECRET would
    // follow the "a" in the source text.
    const std::string file =
        "<?xml version=\"1.0\"?><!DOCTYPE tmx SYSTEM \"tmx11.dtd\" [<!ENTITY e "
        "SYSTEM \"file://" +
        secret.string() +
        "\">]><tmx><header srclang=\"en\"/><body><tu><tuv lang=\"en\"><seg>a&e;"
        "</seg></tuv></tu></body></tmx>";
    const fs::path before = fs::current_path();
    // Moving into the temporary directory makes a file written under a relative name, such as the
    // tmx11.dtd of the DOCTYPE, land where the last check looks for it.
    fs::current_path(dir.path);
    SentenceDatabase db;
    ScriptedTMXQuestions questions;
    WorkspaceXMLImporter importer(questions);
    importer.ReadDocument(file, db);
    // The old directory is restored before the temporary one is removed at the end of the test.
    fs::current_path(before);
    EXPECT_EQ(SourceTexts(db), std::vector<std::u16string>{u"a"});
    EXPECT_FALSE(fs::exists(dir.path / "tmx11.dtd"));
}

TEST(TMXImport, FileOfAnotherToolImports) {
    // The indentation between the elements must not reach the texts. The escaped b tag is ordinary
    // text here, not an inline code, so it is kept. The target is fr, the second engine of the
    // script, and as it is the sole candidate nothing is asked.
    const std::string file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"
        "<tmx version=\"1.4\">\n"
        "  <header creationtool=\"t\" creationtoolversion=\"3\" segtype=\"sentence\" "
        "o-tmf=\"UTF-8\" adminlang=\"en\" srclang=\"en\" datatype=\"PlainText\"/>\n"
        "  <body>\n    <tu>\n      <tuv xml:lang=\"en\">\n"
        "        <seg>Hello &lt;b&gt; &amp; \"you\"</seg>\n      </tuv>\n"
        "      <tuv xml:lang=\"fr\">\n        <seg>Bonjour</seg>\n      </tuv>\n"
        "    </tu>\n  </body>\n</tmx>";
    SentenceDatabase db;
    ScriptedTMXQuestions questions;
    WorkspaceXMLImporter importer(questions);
    importer.ReadDocument(file, db);
    EXPECT_EQ(SourceTexts(db), std::vector<std::u16string>{u"Hello <b> & \"you\""});
    EXPECT_EQ(TranslationTexts(db), std::vector<std::u16string>{u"Bonjour"});
    EXPECT_TRUE(questions.calls.empty());
}
