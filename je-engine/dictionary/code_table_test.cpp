/*
 * Checks the code table and the dictionary writer from both sides: contents are encoded and
 * decoded again, single fields are read at their byte offsets, and damaged input must be refused
 * with a CodeTableError. The table tests start from one shared sample whose property bits are
 * already assigned, since encoding takes the masks as given. The writer test goes the whole way,
 * from added words through the built file to the table, entries and index records found through
 * the file's areas.
 */
#include "je-engine/dictionary/code_table.h"

#include <gtest/gtest.h>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "platform/win32/byte_order.h"

namespace je {
namespace {

using namespace tdic_format;

// The names are EUC-JP bytes, as a dictionary stores them. The second class has an empty name at
// flag 1, so the round trip also covers a flag the class does not allow, between two it does.
CodeTableContents Sample() {
    CodeTableContents contents;
    contents.targetNames = {"nam", "n"};
    contents.sourceNames = {"\xC0\xAB\xB8\xC7", "\xCC\xBE\xB8\xC7"};  // 姓固, 名固
    contents.propertyGroups = {
        {"subcats", {"wkjm", "jmbi", "title"}}, {"gender", {"m", "f"}}, {"noadj", {"y"}}};
    AssignPropertyBits(contents.propertyGroups);
    contents.sourceClasses = {0, 1};
    contents.formFlagNames = {{}, {"I", "", "wk-"}};
    return contents;
}

TEST(CodeTable, GroupsGetDisjointBitsAndRoundTripThroughTheTable) {
    const CodeTableContents contents = Sample();
    const auto& groups = contents.propertyGroups;
    EXPECT_EQ(groups[0].mask, 0x3u);  // three values need two bits
    // Two values need two bits as well, because 0 is kept for unset: gender uses codes 0 to 2 in
    // bits 2 and 3, which leaves bit 4 for noadj.
    EXPECT_EQ(groups[1].mask, 0xCu);
    EXPECT_EQ(groups[1].shift, 2);
    EXPECT_EQ(groups[2].mask, 0x10u);

    const std::vector<std::uint8_t> table = EncodeCodeTable(contents);
    ASSERT_EQ(table.size(), kCodeTableSize);
    EXPECT_EQ(DecodeCodeTable(table), contents);
    // The layout the engine's readers walk: group 2's values follow group
    // 1's run and its closing 0.
    EXPECT_EQ(byte_order::LoadLittle16(table, kPropertyGroupsAt + kPropertyGroupSize + 2), 4);
    // The three subcats values fill slots 0 to 2, so slot 3 holds the closing 0 and gender's run
    // begins at slot 4.
    EXPECT_EQ(byte_order::LoadLittle16(table, kValueNamesAt + 2 * 3), 0);
    // Three groups are in use, so the fourth 12-byte group record must begin with the 0 that ends
    // the list.
    EXPECT_EQ(
        static_cast<std::int16_t>(byte_order::LoadLittle16(table, kPropertyGroupsAt + 3 * 12)), 0);

    // Here jmbi is value 2 at shift 0 and f is value 2 at shift 2, so bits is 0x2 | 0x8 = 0xA.
    const std::uint32_t bits =
        PropertyBits(groups, "subcats", "jmbi") | PropertyBits(groups, "gender", "f");
    EXPECT_EQ(PropertyText(groups, bits), "(subcats jmbi)(gender f)");
    EXPECT_EQ(PropertyText(groups, 0), "");
}

TEST(CodeTable, RefusesWhatItCannotName) {
    const auto groups = Sample().propertyGroups;
    EXPECT_THROW(PropertyBits(groups, "subcats", "other"), CodeTableError);
    EXPECT_THROW(PropertyBits(groups, "sem", "hum"), CodeTableError);
    EXPECT_THROW(PropertyText(groups, 0x20), CodeTableError);  // outside every group
    EXPECT_THROW(PropertyText(groups, 0xC), CodeTableError);   // gender value 3

    std::vector<PropertyGroup> wide;
    // 100 values plus the unset 0 make 101 codes, which take 7 bits per group, so five groups ask
    // for more than the 32 there are.
    for (int g = 0; g < 5; ++g)
        wide.push_back({"g" + std::to_string(g), std::vector<std::string>(100, "v")});
    EXPECT_THROW(AssignPropertyBits(wide), CodeTableError);  // 35 bits

    CodeTableContents overlapping = Sample();
    // 0x6 takes bit 1, which the subcats mask 0x3 already holds.
    overlapping.propertyGroups[1].mask = 0x6;
    EXPECT_THROW(EncodeCodeTable(overlapping), CodeTableError);
}

TEST(CodeTable, CorruptTablesGetAClearError) {
    const std::vector<std::uint8_t> good = EncodeCodeTable(Sample());
    // The lambdas capture nothing, so they convert to this plain function pointer. The message is
    // only a fragment the error text must contain.
    struct Case {
        const char* what;
        void (*corrupt)(std::vector<std::uint8_t>&);
        const char* message;
    };
    const Case cases[] = {
        {"short table", [](auto& t) { t.resize(kCodeTableSize - 1); }, "12287 bytes"},
        {"name past the table",
         [](auto& t) {
             // Name offsets count from kNamesAt, so this value names the first byte after the
             // table.
             byte_order::StoreLittle16(t, kSourcePosNamesAt + 2, kCodeTableSize - kNamesAt);
         },
         "points past the table"},
        {"name without its NUL",
         [](auto& t) {
             // With the last eight bytes all 'x', a name that starts there meets no NUL before the
             // table ends.
             std::fill(t.end() - 8, t.end(), 'x');
             byte_order::StoreLittle16(t, 2, kCodeTableSize - kNamesAt - 8);
         },
         "runs to the end"},
        {"value run without its 0",
         [](auto& t) {
             // The first group's run is moved to the last 16-bit slot before byte 4024, and the
             // next line makes that slot nonzero, so no closing 0 is left inside the list.
             byte_order::StoreLittle16(t, kPropertyGroupsAt + 2, (4024 - kValueNamesAt) / 2 - 1);
             byte_order::StoreLittle16(t, 4022, 1);
         },
         "run past the value-name list"},
        {"groups without an end",
         [](auto& t) {
             // A record beginning with 0 ends the groups, so a nonzero start in every record
             // removes the end.
             for (std::size_t at = kPropertyGroupsAt; at < kValueNamesAt; at += kPropertyGroupSize)
                 byte_order::StoreLittle16(t, at, 1);
         },
         "do not end"},
        {"class beyond the rows", [](auto& t) { t[kPosClassAt + 2] = 10; },
         "beyond the table's rows"},
        {"overlapping masks",
         [](auto& t) { byte_order::StoreLittle32(t, kPropertyGroupsAt + 12 + 4, 0x3); },
         "shares bits"},
    };
    // Each case damages a fresh copy, so an error can come only from its own change.
    for (const auto& c : cases) {
        std::vector<std::uint8_t> table = good;
        c.corrupt(table);
        try {
            DecodeCodeTable(table);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const CodeTableError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

TEST(CodeTable, WriterCodesEachWordsPropertiesIntoItsEntry) {
    auto word = [](std::string key, std::vector<std::pair<std::string, std::string>> properties) {
        TranslationDictionaryWord w;
        w.key = std::move(key);
        w.sourcePos = "\xC0\xAB\xB8\xC7";
        w.label = "nam";
        w.targetWords = "Yamada\tnam\n";
        w.properties = std::move(properties);
        return w;
    };
    TranslationDictionaryLayout layout;
    // Left unscrambled so that the bytes of the built file can be read directly below.
    layout.scrambled = false;
    TranslationDictionaryWriter writer(layout);
    writer.Add(word("\xBB\xB3\xC5\xC4", {{"subcats", "wkjm"}}));                   // 山田
    writer.Add(word("\xC5\xC4\xC3\xE6", {{"gender", "f"}, {"subcats", "jmbi"}}));  // 田中
    writer.Add(word("\xC3\xE6\xC5\xC4", {}));                                      // 中田
    const std::vector<std::uint8_t> file = writer.Build();
    const Area area = GetArea(file, kCodeTableAreaAt);
    const CodeTableContents contents =
        DecodeCodeTable(std::span(file).subspan(area.Offset(), kCodeTableSize));
    // The groups come from the words themselves: subcats first and wkjm before jmbi, matching the
    // order in which the words brought them in.
    ASSERT_EQ(contents.propertyGroups.size(), 2u);
    EXPECT_EQ(contents.propertyGroups[0].values, (std::vector<std::string>{"wkjm", "jmbi"}));
    EXPECT_EQ(contents.sourceNames, std::vector<std::string>{"\xC0\xAB\xB8\xC7"});
    EXPECT_EQ(contents.targetNames, std::vector<std::string>{"nam"});

    // The entries lie in the order added at the start of the data pages.
    const Area data = GetArea(file, kDataAreaAt);
    const auto entry = std::span(file).subspan(data.Offset());
    // An entry keeps its property bits in bytes 2 to 5, highest byte first, unlike the
    // little-endian fields of the code table.
    auto bitsAt = [&](std::size_t at) {
        return static_cast<std::uint32_t>(entry[at + 2] << 24 | entry[at + 3] << 16 |
                                          entry[at + 4] << 8 | entry[at + 5]);
    };
    EXPECT_EQ(PropertyText(contents.propertyGroups, bitsAt(0)), "(subcats wkjm)");

    TranslationDictionaryWriter flagged(layout);
    TranslationDictionaryWord independent = word("\xBB\xB3\xC5\xC4", {});
    // Flags are numbered in the order given here, so "wk-" becomes flag 0 and "I" flag 1.
    independent.formFlags = {"wk-", "I"};
    flagged.Add(independent);
    TranslationDictionaryWord noun = word("\xC5\xC4\xC3\xE6", {});
    noun.sourcePos = "\xCC\xBE";  // 名
    flagged.Add(noun);
    const std::vector<std::uint8_t> flaggedFile = flagged.Build();
    const CodeTableContents flags = DecodeCodeTable(
        std::span(flaggedFile)
            .subspan(GetArea(flaggedFile, kCodeTableAreaAt).Offset(), kCodeTableSize));
    EXPECT_EQ(flags.sourceClasses, std::vector<std::uint8_t>{1});
    EXPECT_EQ(flags.formFlagNames, (std::vector<std::vector<std::string>>{{}, {"wk-", "I"}}));
    // Index records vary in length and may have filler bytes before them, so the walk skips
    // filler, then steps by the size of the record it stands on.
    const auto index = std::span(flaggedFile).subspan(GetArea(flaggedFile, kIndexAreaAt).Offset());
    std::size_t at = 0;
    while (index[at] == kIndexFiller) ++at;
    // 田中 sorts first: no flags; then 山田 with flags 0 and 1.
    EXPECT_EQ(index[at + 1], 0);
    at += IndexRecordSize(index.subspan(at));
    while (index[at] == kIndexFiller) ++at;
    EXPECT_EQ(index[at] & (kIndexHasConnection | kIndexFlagBitsMask), 0);
    // Flags 0 and 1 give (1 << 0) | (1 << 1) = 0x3 in the second byte, while the first byte shows
    // neither a connection nor flag bits of its own.
    EXPECT_EQ(index[at + 1], 0x3);

    TranslationDictionaryWord both = word("\xBB\xB3\xC5\xC4", {});
    both.formFlags = {"I"};
    // A word may carry form flags or a connection but not both, and Add itself refuses the mix.
    both.rightConnection = 5;
    EXPECT_THROW(flagged.Add(both), DictionaryBuildError);

    TranslationDictionaryWriter twice(layout);
    // One word giving the same group two values is accepted by Add and refused only by Build.
    twice.Add(word("\xBB\xB3\xC5\xC4", {{"subcats", "wkjm"}, {"subcats", "jmbi"}}));
    EXPECT_THROW(twice.Build(), DictionaryBuildError);
}

}  // namespace
}  // namespace je
