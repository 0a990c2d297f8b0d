// Exported TMX against other readers: validation against the TMX 1.1 grammar
// of data/tmx/, and the translation toolkit's reader and converter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/com/storage_test_support.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "translation-editor/exchange/tmx_export.h"
#include "translation-editor/exchange/tmx_import.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kDTD = std::string(ZT_SOURCE_DIR) + "/data/tmx/tmx11.dtd";

// Every pair has an engine and nothing is asked.
class AnsweringQuestions final : public TMXImportQuestions {
  public:
    // With an engine for every pair, a file with one source and one target language goes through
    // without a choice.
    bool EngineExists(std::u16string_view, std::u16string_view) override { return true; }
    std::vector<std::u16string> TargetLanguagesForSource(std::u16string_view) override {
        return {u"ja"};
    }
    std::optional<std::size_t> AskTargetLanguage(const std::vector<std::u16string>&) override {
        // Takes the first candidate, should the importer ask after all.
        return 0;
    }
    std::optional<std::size_t> AskAnyTargetLanguage(const std::vector<std::u16string>&) override {
        return 0;
    }
    bool ConfirmExtraLanguages(std::u16string_view, std::u16string_view,
                               const std::vector<std::u16string>&) override {
        return true;
    }
};

void FillSample(SentenceDatabase& db) {
    // The texts cover a tab and a line break, characters that XML must escape, a control character
    // that XML forbids, and an empty source. The toolkit test below spells out these pairs in this
    // order.
    FillDatabase(db, {{u"Tab\there.\nLine two.", u"<&'\">"},
                      {u"Second \u0001", u"\u4E8C\u756A\u76EE"},
                      {u"", u"only translation"}});
    db.GetSentence(1).state = SentenceInfo::Locked;
}

storage_test::ProcessResult Validate(const fs::path& file) {
    // The option dtdvalid checks against the given grammar instead of the one the DOCTYPE names,
    // and nonet keeps xmllint off the network. An invalid file shows as a non-zero exit code.
    return storage_test::run({"/usr/bin/xmllint", "--noout", "--nonet", "--nowarning", "--dtdvalid",
                              kDTD, file.string()});
}

// The converter's presence stands for the whole toolkit, the Python modules included; the tests
// that need it are skipped without it.
bool HaveToolkit() { return fs::exists("/usr/bin/po2tmx"); }

// Rebuilds the output with a line end after every line, so the comparison does not depend on
// whether the last one had its own.
std::string Lines(const std::string& output) {
    std::string out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) out += line + "\n";
    return out;
}

}  // namespace

TEST(TMXExport, ExportIsValidAgainstTheTMX11Grammar) {
    win32::testing::TempDir dir;
    SentenceDatabase db;
    FillSample(db);
    const fs::path exported = dir / "sample.tmx";
    ExportTMX(exported, db, u"English", u"Japanese");
    const storage_test::ProcessResult valid = Validate(exported);
    EXPECT_EQ(valid.exit_code, 0) << valid.output;

    // The grammar refuses what the editor must not write: a unit without variants.
    const fs::path broken = dir / "broken.tmx";
    // The header carries the same attributes as a good file, so the unit without variants is what
    // gets refused. This also shows that the validator can fail at all, without which the exit
    // code 0 above would prove little.
    std::ofstream(broken) << "<?xml version=\"1.0\"?>\n<tmx version=\"1.1\"><header "
                             "creationtool=\"t\" creationtoolversion=\"1\" datatype=\"plaintext\" "
                             "segtype=\"sentence\" adminlang=\"en-us\" srclang=\"en\" "
                             "o-tmf=\".tad\"/><body><tu tuid=\"0\"/></body></tmx>\n";
    EXPECT_NE(Validate(broken).exit_code, 0);
}

// The toolkit's TMX reader (what its converters read with) finds the same pairs, and a PO file
// made of them lists them.
TEST(TMXExport, TranslationToolkitReadsThePairs) {
    if (!HaveToolkit()) GTEST_SKIP() << "translate-toolkit is not installed";
    win32::testing::TempDir dir;
    SentenceDatabase db;
    FillSample(db);
    const fs::path exported = dir / "sample.tmx";
    const fs::path po = dir / "sample.po";
    ExportTMX(exported, db, u"English", u"Japanese");
    // Prints every unit as a JSON pair, which escapes non-ASCII characters and so keeps the output
    // independent of the console's encoding. Units with a source also go into a PO catalogue,
    // which is saved, read back and counted. The empty source is left out because an empty msgid
    // is the header entry of a PO file.
    const char* script = R"(
import sys, json
from translate.storage import tmx, po
memory = tmx.tmxfile.parsefile(sys.argv[1])
catalog = po.pofile()
for unit in memory.units:
    print(json.dumps([unit.source, unit.target]))
    if unit.source:
        catalog.addsourceunit(unit.source).target = unit.target
catalog.savefile(sys.argv[2])
print(len(po.pofile.parsefile(sys.argv[2]).units))
)";
    const storage_test::ProcessResult read =
        storage_test::run({"/usr/bin/python3", "-c", script, exported.string(), po.string()});
    // Asserted, since the output of a failed script would make the comparison below meaningless.
    ASSERT_EQ(read.exit_code, 0) << read.output;
    // The second source shows U+FFFD because the export had already replaced the control character
    // U+0001.
    EXPECT_EQ(Lines(read.output),
              "[\"Tab\\there.\\nLine two.\", \"<&'\\\">\"]\n"
              "[\"Second \\ufffd\", \"\\u4e8c\\u756a\\u76ee\"]\n"
              "[\"\", \"only translation\"]\n"
              "3\n");  // the header entry and two pairs
}

// A UTF-8 TMX 1.4 file as the toolkit's po2tmx writes it imports.
TEST(TMXImport, FileWrittenByPo2tmxImports) {
    if (!HaveToolkit()) GTEST_SKIP() << "translate-toolkit is not installed";
    win32::testing::TempDir dir;
    const fs::path po = dir / "in.po";
    const fs::path tmx = dir / "out.tmx";
    // The first entry, with its empty msgid, is the PO header that declares the charset; it must
    // not turn up as a sentence. The second pair carries characters that are escaped once in PO
    // and again in XML.
    std::ofstream(po) << "msgid \"\"\nmsgstr \"\"\n"
                         "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                         "msgid \"Open the file.\"\nmsgstr \"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4"
                         "\xE3\x83\xAB\xE3\x82\x92\xE9\x96\x8B\xE3\x81\x8F\xE3\x80\x82\"\n\n"
                         "msgid \"A <b> & \\\"c\\\"\"\nmsgstr \"x\\ty\"\n";
    const storage_test::ProcessResult converted = storage_test::run(
        {"/usr/bin/po2tmx", "--language=ja", "--source-language=en", po.string(), tmx.string()});
    ASSERT_EQ(converted.exit_code, 0) << converted.output;
    SentenceDatabase db;
    AnsweringQuestions questions;
    ImportTMX(tmx, db, questions);
    // Both layers of escaping are undone: the quotes of the PO entry and the markup characters of
    // the XML come back as plain text.
    EXPECT_EQ(SourceTexts(db), (std::vector<std::u16string>{u"Open the file.", u"A <b> & \"c\""}));
    EXPECT_EQ(TranslationTexts(db),
              (std::vector<std::u16string>{u"\u30D5\u30A1\u30A4\u30EB\u3092\u958B\u304F\u3002",
                                           u"x\ty"}));
}
