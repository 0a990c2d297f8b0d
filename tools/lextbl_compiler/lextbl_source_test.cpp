/*
 * Checks the compiled tables from both ends: sources are written with WriteLextbl, loaded through
 * the lexical table functions and queried, and faulty images or source lines must be refused. The
 * fixture's tests share the SmallSource data, a temporary directory and one LexicalTable, which
 * Load fills from a file it rewrites on each call. The last tests leave the fixture: one opens the
 * dictionary made by the build and resolves the EDICT field tags in it, the other feeds bad lines
 * to the parser and bad tables to the writer.
 */
#include "tools/lextbl_compiler/lextbl_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>

#include "je-engine/rules/lexical_table.h"
#include "je-engine/rules/lextbl_format.h"
#include "platform/win32/byte_order.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

using lextbl_compiler::LextblSource;
using lextbl_compiler::TechnicalField;

// Expected values in the tests follow from this data. Keys sort by byte value, capitals first, so
// the rows become Both, alpha, area-a, beta, gamma, numbered 0 to 4. Action key 16 is kind 1,
// number 0, and 126 is the last property code. The registered names are out of order on purpose of
// the sort in WriteLextbl.
LextblSource SmallSource() {
    LextblSource source;
    source.ruleVersion = 6;
    source.conditionProperties = {{0, "sem"}, {22, "ssem"}};
    source.arcs = {{0, "root"}, {1, "subj"}, {2, "obj"}};
    source.properties = {{0, "flag"}, {126, "hrtyp"}};
    source.actions = {{0, "tw"}, {16, "svo"}};
    source.functions = {{3, "plural"}};
    source.registered = {"sem", "tns", "TW"};
    // "Both" is the display name of one row and the key of another.
    source.fields = {{"area-a", "Area A", "A"},
                     {"alpha", "Alpha", "A01"},
                     {"beta", "Both", "A02"},
                     {"Both", "Bee", "B"},
                     {"gamma", "Gamma", "B01"}};
    return source;
}

// GoogleTest builds a new fixture for each test, so a table loaded in one test is not seen by the
// next.
class LexicalTableFile : public ::testing::Test {
  protected:
    std::string Write(const std::vector<unsigned char>& bytes, const char* name = "jelextbl.dic") {
        const auto path = dir_ / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a loader opens it. Opening truncates, so a shorter image keeps no tail
        // of the one before.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }
    // With expected at -1 the loader takes a file of any rule version.
    int Load(const std::vector<unsigned char>& bytes, std::int16_t expected = -1) {
        return load_lextbl_file(table_, expected, Write(bytes).c_str());
    }
    std::string Code(const char* name) {
        std::string code;
        return field_name_to_code(table_, name, code) ? code : "<none>";
    }

    win32::testing::TempDir dir_;
    LexicalTable table_;
};

}  // namespace

TEST_F(LexicalTableFile, WrittenTablesReadBack) {
    ASSERT_EQ(Load(lextbl_compiler::WriteLextbl(SmallSource())), 0);
    EXPECT_STREQ(lextbl_arc_name(table_, 1), "subj");
    EXPECT_EQ(table_.arcCount, 3u);
    EXPECT_EQ(lextbl_arc_name(table_, 3), nullptr);
    EXPECT_STREQ(lextbl_property_name(table_, 126), "hrtyp");
    // Code 1 is within the table but has no name, while 127 lies just past its end; both must give
    // null.
    EXPECT_EQ(lextbl_property_name(table_, 1), nullptr);
    EXPECT_EQ(lextbl_property_name(table_, 127), nullptr);
    EXPECT_STREQ(lextbl_action_name(table_, 1, 0), "svo");
    EXPECT_STREQ(lextbl_function_name(table_, 3), "plural");
    EXPECT_STREQ(lextbl_condition_names(table_)[22], "ssem");
    EXPECT_EQ(lextbl_prop_registered(table_, "TW"), 1);
    EXPECT_EQ(lextbl_prop_registered(table_, "tw"), 0);

    struct Case {
        const char* name;
        const char* code;
    } names[] = {
        {"Alpha", "A01"}, {"alpha", "A01"}, {"Both", "A02"}, {"Bee", "B"}, {"delta", "<none>"}};
    // "Both" must give A02, the code of the row that displays it, and not B, the code of the row
    // whose key it is: display names win over keys.
    for (const auto& c : names) EXPECT_EQ(Code(c.name), c.code) << c.name;
    std::string key, display;
    EXPECT_EQ(field_code_to_names(table_, "B01", key, display), 1);
    EXPECT_EQ(key + ";" + display, "gamma;Gamma");
    EXPECT_EQ(field_code_to_names(table_, "C", key, display), 0);
    EXPECT_EQ(field_code_row(table_, "A"), 2);  // rows in key order: Both, alpha, area-a, ...
    EXPECT_EQ(field_row_names(table_, 99, key, display), 0);
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(field_table_dump(table_, out), 5);
    std::fclose(out);
    EXPECT_EQ(unload_lextbl(table_), 0);
    EXPECT_FALSE(table_.loaded);
    // After unloading, a name that resolved before must no longer be found.
    EXPECT_EQ(Code("Alpha"), "<none>");
}

TEST_F(LexicalTableFile, FieldPathRanks) {
    ASSERT_EQ(Load(lextbl_compiler::WriteLextbl(SmallSource())), 0);
    // The first part of the path ranks 10 and the second 9. A02 gets 10 because its code begins
    // with the A of "Area A"; B gets 0, since the longer B01 in the path does not count for it.
    rule_path_lookup(table_, "Area A/gamma");
    struct Case {
        const char* code;
        int rank;
    } ranks[] = {{"A", 10}, {"A02", 10}, {"B01", 9}, {"B", 0}, {"C", 0}};
    for (const auto& c : ranks) EXPECT_EQ(field_path_rank(table_, c.code), c.rank) << c.code;
    EXPECT_EQ(field_row_rank(table_, field_code_row(table_, "A01")), 10);

    // Ranks fall by one for each part, so the tenth part still has rank 1. B stands twelfth, then
    // eleventh, then tenth in these three paths, and only the last ranks it.
    std::string twelve = "x/x/x/x/x/x/x/x/x/x/x/B";
    rule_path_lookup(table_, twelve.c_str());
    EXPECT_EQ(field_path_rank(table_, "B"), 0);
    rule_path_lookup(table_, "x/x/x/x/x/x/x/x/x/x/B");
    EXPECT_EQ(field_path_rank(table_, "B"), 0);
    rule_path_lookup(table_, "x/x/x/x/x/x/x/x/x/B");
    EXPECT_EQ(field_path_rank(table_, "B"), 1);

    // 120 bytes with the last '/' among the first 100 at byte 80.
    std::string longPath = std::string(80, 'q') + "/" + std::string(39, 'r');
    // The path is cut at that '/', so the q part remains whole and the r part is dropped.
    rule_path_lookup(table_, longPath.c_str());
    ASSERT_EQ(table_.fieldPath.size(), 1u);
    EXPECT_EQ(table_.fieldPath[0], std::string(80, 'q'));
    // Here the '/' comes after 100 bytes, so there is no place to cut within them and the whole
    // path is dropped, Alpha included.
    rule_path_lookup(table_, (std::string(100, 'q') + "/Alpha").c_str());
    EXPECT_TRUE(table_.fieldPath.empty());
    EXPECT_EQ(field_path_rank(table_, "A01"), 0);
}

TEST_F(LexicalTableFile, LoadChecks) {
    const auto good = lextbl_compiler::WriteLextbl(SmallSource());
    // Each faulty image is a copy of the good one with a single 32-bit word replaced, so a refusal
    // can be traced to that word.
    auto withWord = [&](std::size_t at, std::uint32_t value) {
        auto bytes = good;
        byte_order::StoreLittle32(bytes.data() + at, value);
        return bytes;
    };
    char printed[4096] = {};
    // The stream gets one byte less than the array, so the text in printed always ends in a zero.
    std::FILE* out = fmemopen(printed, sizeof printed - 1, "w");
    RuleDiagnostics diagnostics{1, false, out, out};
    table_.diagnostics = &diagnostics;
    // A stored rule version of 0xFFFF is -1 in 16 bits and passes even when 5 is expected, whereas
    // the stored 6 does not. The row offset 0xFFFFFFF0 tests wrapping: five rows of 12 bytes added
    // to it give 44 in 32 bits, which would look like a place inside the file.
    struct Case {
        std::vector<unsigned char> bytes;
        std::int16_t expected;
        int result;
        const char* message;
    } cases[] = {
        {withWord(lextbl::kByteOrderAt, 16777216), -1, -1, "***** lextbl.dic endian error\n"},
        {withWord(lextbl::kLayoutAt, 12), -1, -1, "***** lextbl.dic version error\n"},
        {withWord(0, 0x312E3121), -1, -1, "***** lextbl.dic version error\n"},
        {good, 5, -1, "***** rule version number error\n"},
        {good, 6, 0, ""},
        {good, -1, 0, ""},
        {withWord(lextbl::kRuleVersionAt, 0xFFFF), 5, 0, ""},
        {withWord(lextbl::kExtensionVersionAt, 2), -1, -1, "***** extd rule version error\n"},
        {withWord(lextbl::kFieldRowCountAt, 1000), -1, -1, "***** lextbl.dic format error\n"},
        {withWord(lextbl::kFieldRowsAt, 0xFFFFFFF0), -1, -1, "***** lextbl.dic format error\n"},
        {withWord(lextbl::kPropertyTableAt, static_cast<std::uint32_t>(good.size()) - 4), -1, -1,
         "***** lextbl.dic format error\n"},
        {withWord(lextbl::kNamePoolAt, static_cast<std::uint32_t>(good.size())), -1, -1,
         "***** lextbl.dic format error\n"},
        {withWord(lextbl::kRegisteredCountAt, 3000), -1, -1, "***** lextbl.dic format error\n"},
        {std::vector<unsigned char>(good.begin(), good.begin() + 100), -1, -1,
         "***** lextbl.dic format error\n"},
    };
    for (const auto& c : cases) {
        // rewind may still write out buffered text, so the array is cleared after it.
        std::rewind(out);
        std::memset(printed, 0, sizeof printed);
        EXPECT_EQ(Load(c.bytes, c.expected), c.result) << c.message;
        // Without the flush, the messages could still sit in the stream's buffer when printed is
        // compared.
        std::fflush(out);
        const std::string opened = "Opened " + (dir_ / "jelextbl.dic").string() + "\n";
        EXPECT_EQ(std::string(printed), opened + c.message);
        // Some refused files follow accepted ones, so this also shows that a failed load does not
        // leave the table marked as loaded.
        EXPECT_EQ(table_.loaded, c.result == 0);
    }
    EXPECT_EQ(load_lextbl_file(table_, -1, (dir_ / "missing.dic").c_str()), -1);
    EXPECT_EQ(load_lextbl(table_, -1, nullptr), -1);
    std::fclose(out);

    // The stream is closed and diagnostics is a local that dies before the fixture's table, so the
    // pointer is cleared before the next load.
    table_.diagnostics = nullptr;
    // A count of zero is valid: the file loads and no name is registered, though the names are
    // still in its pool.
    ASSERT_EQ(Load(withWord(lextbl::kRegisteredCountAt, 0)), 0);
    EXPECT_EQ(lextbl_prop_registered(table_, "sem"), 0);
}

namespace {
// Has the form load_lextbl expects of its finder. path is filled in even when the file can't be
// opened and the result is false.
bool FindBuilt(const char* name, std::string& path) {
    path = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/" + name;
    return std::ifstream(path).good();
}

// EDICT's field-of-application tags, as its XML edition declares them.
const std::set<std::string> kEdictFieldTags = {
    "agric",   "anat",    "archeol", "archit",  "art",      "astron", "audvid", "aviat",   "baseb",
    "biochem", "biol",    "bot",     "Buddh",   "bus",      "cards",  "chem",   "Christn", "cloth",
    "comp",    "cryst",   "dent",    "ecol",    "econ",     "elec",   "electr", "embryo",  "engr",
    "ent",     "film",    "finc",    "fish",    "food",     "gardn",  "genet",  "geogr",   "geol",
    "geom",    "go",      "golf",    "gramm",   "grmyth",   "hanaf",  "horse",  "kabuki",  "law",
    "ling",    "logic",   "MA",      "mahj",    "manga",    "math",   "mech",   "med",     "met",
    "mil",     "mining",  "motor",   "music",   "noh",      "ornith", "paleo",  "pathol",  "pharm",
    "phil",    "photo",   "physics", "physiol", "politics", "print",  "psy",    "psyanal", "psych",
    "rail",    "rommyth", "Shinto",  "shogi",   "ski",      "sports", "stat",   "stockm",  "sumo",
    "telec",   "tradem",  "tv",      "vidg",    "zool"};
}  // namespace

TEST(BuiltLexicalTable, OpensAndResolvesEveryEdictFieldTag) {
    LexicalTable table;
    ASSERT_EQ(load_lextbl(table, -1, FindBuilt), 0);
    for (const char* arc : {"subj", "obj", "adv", "advp", "adjn", "adj", "npp", "det"}) {
        bool found = false;
        // The arcCount bound matters because the name lookup gives null past the last arc, and a
        // std::string must not be built from null.
        for (std::size_t i = 0; i < 127 && i < table.arcCount; ++i)
            found = found || std::string(lextbl_arc_name(table, i)) == arc;
        EXPECT_TRUE(found) << arc;
    }
    for (const char* name : {"sem", "TW", "mod.mod", "hrtyp", "twstr"})
        EXPECT_EQ(lextbl_prop_registered(table, name), 1) << name;

    // The tags that lead the glosses of the installed EDICT.
    std::ifstream edict("/usr/share/edict/edict", std::ios::binary);
    ASSERT_TRUE(edict) << "EDICT is installed by scripts/deps.sh";
    std::set<std::string> used;
    for (std::string line; std::getline(edict, line);) {
        // Each gloss may begin with tag groups such as "(n,vs) (comp) ".
        for (std::size_t gloss = line.find("/("); gloss != std::string::npos;
             gloss = line.find("/(", gloss + 1)) {
            // Walks the groups at the start of one gloss. For "(n,vs) (comp) " it reads "n,vs",
            // steps over the ')' and the blank, reads "comp", and stops at the first character
            // that is not '('.
            for (std::size_t open = gloss + 1; open < line.size() && line[open] == '(';) {
                const std::size_t close = line.find(')', open);
                if (close == std::string::npos) break;
                const std::string list = line.substr(open + 1, close - open - 1);
                for (std::size_t start = 0;;) {
                    const std::size_t comma = list.find(',', start);
                    // For the last tag comma is npos, and the count is still large enough for
                    // substr to take the rest. Tags outside the set, such as n and vs, are
                    // ignored.
                    const std::string tag = list.substr(start, comma - start);
                    if (kEdictFieldTags.contains(tag)) used.insert(tag);
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
                open = close + 1;
                if (open < line.size() && line[open] == ' ') ++open;
            }
        }
    }
    // Shows that the scan really found tags in the installed file; the loop below goes through the
    // whole declared set, not just these.
    EXPECT_GT(used.size(), 30u);
    for (const auto& tag : kEdictFieldTags) {
        std::string code, key, display;
        ASSERT_EQ(field_name_to_code(table, tag.c_str(), code), 1) << tag;
        ASSERT_EQ(field_code_to_names(table, code.c_str(), key, display), 1) << tag;
        // The way back must end at the same row. If a tag were also another row's display name,
        // that row would win the lookup and give a different key here.
        EXPECT_EQ(key, tag);
        std::string again;
        EXPECT_EQ(field_name_to_code(table, display.c_str(), again), 1) << display;
        EXPECT_EQ(again, code);
    }
}

// Each case breaks one rule: a number past the arc limit, a number given twice, an 11-byte name
// where 7 fit, two parts instead of three, a '+' in a code, an action kind of 2 where only 0 and 1
// exist, and a stem that names no table. Only the type of the exception is checked.
TEST(LextblSources, BadLinesNameTheirFile) {
    win32::testing::TempDir dir;
    struct Case {
        const char* file;
        const char* text;
    } cases[] = {
        {"arcs.txt", "0 root\n600 far\n"},
        {"arcs.txt", "0 root\n0 again\n"},
        {"condition-properties.txt", "0 toolongname\n"},
        {"technical-fields.txt", "a;b\n"},
        {"technical-fields.txt", "a;b;c+d\n"},
        {"actions.txt", "2 0 x\n"},
        {"unknown.txt", "x\n"},
    };
    for (const auto& c : cases) {
        const auto path = dir / c.file;
        std::ofstream(path) << c.text;
        EXPECT_THROW(lextbl_compiler::ParseLextblSources({path}),
                     lextbl_compiler::LextblSourceError)
            << c.file << ": " << c.text;
    }
    // These sources are built directly because the parser accepts them: gaps and repeated field
    // texts are found only when writing.
    LextblSource gaps;
    gaps.arcs = {{0, "a"}, {2, "b"}};
    EXPECT_THROW(lextbl_compiler::WriteLextbl(gaps), lextbl_compiler::LextblSourceError);
    LextblSource twice;
    // Keys and display names differ, so the first two orders succeed and the shared code "1" is
    // refused by the third.
    twice.fields = {{"a", "A", "1"}, {"b", "B", "1"}};
    EXPECT_THROW(lextbl_compiler::WriteLextbl(twice), lextbl_compiler::LextblSourceError);
}
