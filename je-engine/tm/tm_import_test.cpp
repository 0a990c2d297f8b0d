/*
 * Tests the import from text file to stored memory through the status-code functions, and tag
 * handling directly on the pair reader. The fixture creates an empty memory, writes small texts
 * beside it, imports them and compares a CSV dump of the memory with the expected bytes. Tests
 * that depend on the storage run once per format through the parameterised fixture. The import
 * must be ended before a dump, since the work object keeps the memory open until then.
 */
#include "je-engine/tm/tm_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/tm/tm_status.h"

namespace je {
namespace {

using testing::EngineHome;

class TmImportTest : public ::testing::Test {
  protected:
    // Also called by tests themselves, after they remove the memory file, to start again from an
    // empty one.
    void SetUp() override {
        if (SecondFormat()) {
            ASSERT_EQ(tm2_create_file(MemoryPath()), 0);
        } else {
            ASSERT_EQ(tm1_create(MemoryPath()), 0);
        }
    }
    // The import lives in a static object, so without this a test that stops early would hand its
    // open memory to the next one.
    void TearDown() override { tm_import_end(); }

    virtual int SecondFormat() const { return 0; }
    std::string MemoryPath() const {
        return (home_.Path() / (SecondFormat() ? "memo.tmd" : "memo.jtm")).string();
    }
    std::string Write(const std::string& name, const std::string& content) const {
        const std::string file = (home_.Path() / name).string();
        // Binary mode keeps the line ends and zero bytes exactly as given. The temporary stream is
        // closed at the end of the statement, so the content is in the file before the path is
        // returned.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    std::string Read(const std::string& file) const {
        std::ifstream stream(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), {}};
    }

    // Imports in one step and returns the memory's pairs as CSV lines.
    std::string ImportAll(const std::string& file, int mode = 0) {
        EXPECT_EQ(tm_import_begin(mode, file, MemoryPath(), SecondFormat(), ""), 0);
        // A negative count takes the whole text in one step, so the expected answer is -1 for the
        // end, not 0.
        EXPECT_EQ(tm_import_step(-1), -1);
        tm_import_end();
        return Dump();
    }
    std::string Dump() const {
        const std::string out = (home_.Path() / "dump.csv").string();
        std::FILE* file = std::fopen(out.c_str(), "w");
        int count = 0;
        // Written as CSV without Shift-JIS conversion, which is why the expected strings in the
        // tests are EUC-JP bytes.
        EXPECT_EQ(tm_dump_dispatch(MemoryPath(), SecondFormat(), file, 1, 0, count), 0);
        // Closing flushes the dump; reading it back earlier could miss buffered lines.
        std::fclose(file);
        return Read(out);
    }

    EngineHome home_;
};

// The cases that reach the memory, in both formats.
class TmImportFormats : public TmImportTest, public ::testing::WithParamInterface<int> {
  protected:
    // SetUp reaches this through virtual dispatch, so the same fixture code creates and dumps
    // either format.
    int SecondFormat() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(BothFormats, TmImportFormats, ::testing::Values(0, 1));

// "あい" in Shift-JIS and in EUC-JP.
const std::string kSjis = "\x82\xA0\x82\xA2";
const std::string kEuc = "\xA4\xA2\xA4\xA4";
// "Ａ" (full-width A) in EUC-JP.
const std::string kEucWideA = "\xA3\xC1";

// Four layouts carry the same two pairs, with the Japanese side in Shift-JIS and a half-width A
// that must come out full-width. The two CSV texts have their columns in opposite order, and one
// has an upper-case extension.
TEST_F(TmImportTest, LayoutsGiveTheSamePairs) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"je.txt",
         "# comment\n\nJ: " + kSjis + "A\r\nE:  hello  \n-----\nJ:" + kSjis + "\nE: second"},
        {"two.csv", "hello," + kSjis + "A\n\"second\"," + kSjis + "\n"},
        {"one.CSV", kSjis + "A,hello\n" + kSjis + ",\"second\"\n,skipped\n"},
        {"list.afw", std::string("AFW\x02.0\r\n\x03\x00\x00\x00", 12) + kSjis + "A\n" + kSjis +
                         "\n\nhello\nsecond\nx"},
    };
    for (const auto& c : cases) {
        // Starts from an empty memory, so pairs left by the previous layout cannot satisfy the
        // checks.
        std::filesystem::remove(MemoryPath());
        SetUp();
        const std::string pairs = ImportAll(Write(c.name, c.text));
        EXPECT_NE(pairs.find(kEuc + kEucWideA + ",hello\n"), std::string::npos) << c.name << pairs;
        EXPECT_NE(pairs.find(kEuc + ",second\n"), std::string::npos) << c.name << pairs;
        // Exactly two lines prove that the entries without a source, such as ",skipped", were
        // passed over.
        EXPECT_EQ(std::count(pairs.begin(), pairs.end(), '\n'), 2) << c.name << pairs;
    }
}

TEST_F(TmImportTest, CsvQuotesAndColumnChoice) {
    // No two-byte text in either column: the second one is the source.
    EXPECT_EQ(ImportAll(Write("q.csv", "\"say \"\"hi\"\"\",x\n")), "\xA3\xF8,\"say \"\"hi\"\"\"\n");
}

// Three entries with one repeat must leave two pairs. Deleting then removes a/b and passes over a
// pair the memory does not hold, without an error.
TEST_P(TmImportFormats, RepeatedPairIsAddedOnceAndDeleteModeRemovesIt) {
    const std::string file = Write("r.txt", "J: a\nE: b\n\nJ: a\nE: b\n\nJ: c\nE: d\n");
    const std::string added = ImportAll(file);
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 2) << added;
    const std::string left = ImportAll(Write("d.txt", "J: a\nE: b\n\nJ: x\nE: not there\n"), 1);
    // The source was widened on import: c is 0x63, and 0x63 + 0x80 gives 0xE3 after the lead byte
    // 0xA3. The target stays as written.
    EXPECT_EQ(left, "\xA3\xE3,d\n");
}

TEST_P(TmImportFormats, CheckingPassLogsFaultyPairsAndImportsNothing) {
    const struct {
        const char* what;
        std::string text;
        int status;
        const char* logged;
    } cases[] = {
        {"stray line", "J: a\nE: b\n\nnonsense\n", kTmBadPairData, "*** (line 4)"},
        {"J only", "J: a\n\nJ: c\nE: d\n", kTmBadPairData, "*** (line 1)"},
        {"long J line", "J: " + std::string(2000, 'x') + "\nE: b\n", kTmJapaneseTooLong,
         "*** (line 1)"},
        {"source of 500 bytes", "J: " + std::string(250, 'x') + "\nE: b\n", kTmJapaneseTooLong,
         "*** (line 1)"},
    };
    for (const auto& c : cases) {
        const std::string log = (home_.Path() / "import.log").string();
        EXPECT_EQ(tm_import_begin(0, Write("f.txt", c.text), MemoryPath(), SecondFormat(), log),
                  c.status)
            << c.what;
        // Begin was called but failed, and it must leave nothing a step could work on.
        EXPECT_EQ(tm_import_step(-1), kTmNotBegun);
        tm_import_end();
        // rfind with position 0 can match just at the start, so this checks that the log begins
        // with the expected text.
        EXPECT_EQ(Read(log).rfind(c.logged, 0), 0u) << c.what << Read(log);
        EXPECT_EQ(Dump(), "") << c.what;
    }
    // 249 single-byte characters widen to 498 bytes: accepted.
    EXPECT_NE(ImportAll(Write("ok.txt", "J: " + std::string(249, 'x') + "\nE: b\n")), "");
}

// The reader is used directly, since keys are a matter of parsing. Equal tag numbers on both sides
// give keys, and the tags vanish from the text: "<1:Ah> well" becomes "Ah well".
TEST_F(TmImportTest, TaggedPairsGiveKeysThatMustMatch) {
    const struct {
        const char* text;
        int status;
        const char* sourceKeys;
        const char* targetKeys;
    } cases[] = {
        {"J: <1:\x82\xA0>\x82\xA2\nE: <1:Ah> well\n", 0, "1;0;1", "1;0;1"},
        {"J: <1:\x82\xA0>\x82\xA2\nE: <2:Ah> well\n", kTmTagsDiffer, "", ""},
        {"J: \x82\xA0\nE: x<1:Ah>\n", 38, "", ""},
    };
    for (const auto& c : cases) {
        BilingualPairs pairs(Write("tags.txt", c.text));
        std::string source, target;
        EXPECT_EQ(pairs.Next(source, target, true), c.status) << c.text;
        if (c.status == 0) {
            EXPECT_EQ(pairs.sourceKeys, c.sourceKeys);
            EXPECT_EQ(pairs.targetKeys, c.targetKeys);
            EXPECT_EQ(target, "Ah well");
        }
        // Among these cases, the tag mismatch alone must leave the offending text behind for a
        // log.
        EXPECT_EQ(pairs.offending.empty(), c.status != kTmTagsDiffer) << c.text;
    }
}

// No end is needed between the attempts, because each begin first ends whatever came before it.
TEST_P(TmImportFormats, BeginFailures) {
    EXPECT_EQ(tm_import_begin(0, Write("x.doc", ""), MemoryPath(), SecondFormat(), ""),
              kTmUnknownKind);
    EXPECT_EQ(tm_import_begin(0, (home_.Path() / "missing.txt").string(), MemoryPath(),
                              SecondFormat(), ""),
              kTmCannotOpenText);
    EXPECT_EQ(tm_import_begin(0, Write("a.afw", "AFW\x03.0\r\n\x01\x00\x00\x00"), MemoryPath(),
                              SecondFormat(), ""),
              kTmAfwFormat);
    EXPECT_EQ(tm_import_begin(0, Write("b.afw", std::string("AFW\x02.0\r\n\x00\x00\x00\x00", 12)),
                              MemoryPath(), SecondFormat(), ""),
              kTmAfwEmpty);
    EXPECT_EQ(
        tm_import_begin(0, Write("c.afw", std::string("AFW\x02.0\r\n\x05\x00\x00\x00a\nb\n", 16)),
                        MemoryPath(), SecondFormat(), ""),
        kTmAfwRead);
    const std::string none = (home_.Path() / (SecondFormat() ? "none.tmd" : "none.jtm")).string();
    // The kind of the text is checked before the memory is opened.
    EXPECT_EQ(tm_import_begin(0, Write("noext", ""), none, SecondFormat(), ""), kTmUnknownKind);
    // The text has a known kind and passes the check even though it is empty, so the missing
    // memory is what fails here.
    EXPECT_EQ(tm_import_begin(0, Write("ok.txt", ""), none, SecondFormat(), ""), kTmCannotOpenRead);
}

// The text offers a known source with another target as well as a new pair; in mode 2 neither may
// alter the dump.
TEST_P(TmImportFormats, CheckModeChangesNothing) {
    const std::string before = ImportAll(Write("a.txt", "J: a\nE: b\n"));
    EXPECT_EQ(ImportAll(Write("c.txt", "J: a\nE: other\n\nJ: x\nE: y\n"), 2), before);
}

TEST_P(TmImportFormats, StepsResumeWhereTheyStopped) {
    const std::string file = Write("s.txt", "J: a\nE: 1\n\nJ: b\nE: 2\n\nJ: c\nE: 3\n");
    ASSERT_EQ(tm_import_begin(0, file, MemoryPath(), SecondFormat(), ""), 0);
    // Takes a and b and stops on the count before the end is seen, hence 0. The next step takes c,
    // then meets the end.
    EXPECT_EQ(tm_import_step(2), 0);
    EXPECT_EQ(tm_import_step(2), -1);
    EXPECT_EQ(tm_import_step(0), 0);  // no pair left to take, but not the end yet
    tm_import_end();
    const std::string pairs = Dump();
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), '\n'), 3);
}

// A round trip: the plain-text dump in Shift-JIS must be readable as import text. The target holds
// a comma and quotes, characters with a meaning in CSV, so the comparison also covers their
// quoting.
TEST_P(TmImportFormats, DumpAndReimportGiveTheSameMemory) {
    const std::string first =
        ImportAll(Write("in.txt", "J: " + kSjis + "\nE: a, \"b\"\n\nJ: x\nE: y\n"));
    const std::string dumped = (home_.Path() / "out.txt").string();
    std::FILE* file = std::fopen(dumped.c_str(), "w");
    int count = 0;
    ASSERT_EQ(tm_dump_dispatch(MemoryPath(), SecondFormat(), file, 0, 1, count), 0);
    std::fclose(file);
    EXPECT_EQ(count, 2);
    // The old memory is removed, so the second result can come from nothing but the dumped text.
    std::filesystem::remove(MemoryPath());
    SetUp();
    EXPECT_EQ(ImportAll(dumped), first);
}

}  // namespace
}  // namespace je
