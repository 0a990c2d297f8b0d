/*
 * Tests the entry text of single records and the listing of whole dictionary files. Records are
 * built in memory from UTF-8 literals by Record, and File serialises them into the bytes the
 * fixture writes to a temporary dictionary. Results are converted back to UTF-8 for comparison,
 * except in Shift-JIS mode, where both sides are compared as UTF-16.
 */
#include "je-engine/auxdic/template_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "je-engine/auxdic/record_count.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_test_support.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

using testing::EngineHome;

std::string Euc(std::string_view utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}
std::string Utf8(std::string_view euc) { return Utf16ToUtf8(MultiByteToWide(20932, euc)); }

// A record of fields W, P, T, C and X (UTF-8 given, stored in EUC-JP).
TemplateRecord Record(std::string_view w, std::string_view p, std::string_view t,
                      std::string_view c, std::string_view x) {
    // Each end is the running length of the text, so ends[2] is where the third field stops. X
    // gets no end because it runs to the end of the text. The ends are stored in 8 bits, so the
    // first four fields together must stay within 255 bytes.
    TemplateRecord r;
    const std::string_view fields[] = {w, p, t, c};
    for (int i = 0; i < 4; ++i) {
        r.text += Euc(fields[i]);
        r.ends[i] = static_cast<std::uint8_t>(r.text.size());
    }
    r.text += Euc(x);
    return r;
}

// The record count goes after the last record, so cutting bytes off the end removes it first.
std::string File(const std::vector<TemplateRecord>& records) {
    std::string bytes;
    for (const TemplateRecord& r : records) AppendTemplateRecord(bytes, r);
    AppendRecordCount(bytes, records.size());
    return bytes;
}

struct FormatCase {
    const char* name;
    int direction;
    int kind;
    TemplateRecord record;
    const char* entry;  // UTF-8
};

TEST(TemplateListing, EntriesOfBothDirections) {
    // Some literals are split after an escape because a hex escape takes every hex digit that
    // follows: 0x01 followed directly by the c of children or the b of ab would be read as one
    // longer number.
    const FormatCase cases[] = {
        {"ichidan verb", 1, 1, Record("食べ", "下る", "eat", "", "eat\tvVSIE"),
         "食べる;動詞;(種類 一段);\n\teat((英品詞 verb)(発音 V)(三単現 S)(現在分 ING)(過過分 "
         "ED))\n"},
        {"godan verb, irregular", 1, 1,
         Record("行", "五か", "go", "", "go\tvCSI\x01went\x01gone\x01\x01"),
         "行く;動詞;(種類 五段);\n\tgo((英品詞 verb)(発音 C)(三単現 S)(現在分 ING)(過過分 "
         "/went/gone))\n"},
        {"noun, irregular plural", 1, 1,
         Record("子供", "名", "child", "",
                "child\tnC\x01"
                "children"),
         "子供;名詞;;\n\tchild((英品詞 noun)(発音 C)(複数形 /children))\n"},
        {"adjective", 1, 1, Record("高", "形", "tall", "", "tall\tadjCE"),
         "高い;形容詞;;\n\ttall((英品詞 adjective)(発音 C)(比較 ER))\n"},
        {"proper noun", 1, 1, Record("山田", "姓固", "Yamada", "", "Yamada\tnC"),
         "山田;固有名詞;(種類 姓);\n\tYamada((英品詞 noun)(発音 C))\n"},
        {"unknown part of speech", 1, 1, Record("と", "格", "and", "", "and\tzz"),
         "と;機能詞;;\n\tand()\n"},
        {"counter word", 0, 1, Record("pen", "n", "", "", "ペン*本"),
         "pen;n;;\n\tペン((助数詞 本));\n"},
        {"priority noun", 0, 2, Record("pen", "nc", "", "", "ペン"), "pen;n;;ペン();\n"},
        {"godan verb", 0, 1, Record("write", "vt", "", "", "書/vk.+を+"),
         "write;v;;\n\t書く((日活用 5)(目格詞 を));\n"},
        {"intransitive verb", 0, 1, Record("go", "vpi", "", "", "行/vk.+に+r0vxxjo"),
         "go;vpi;;\n\t行く((日活用 5)(連用名 y)(ている jo));\n"},
        {"progressive code cut short", 0, 1, Record("go", "vpi", "", "", "行/vk.vj"),
         "go;vpi;;\n\t行く((日活用 5)(ている jj));\n"},
        {"preposition", 0, 1, Record("in", "prep", "", "", "中kabv"),
         "in;prep;;\n\t中((修飾先 v))\n"},
        {"adverb", 0, 1, Record("fast", "adv", "", "", "速く"), "fast;adv;;\n\t速く;\n"},
        {"source word without control bytes", 0, 1,
         Record("a\x01"
                "b",
                "adv", "", "", "速"),
         "ab;adv;;\n\t速;\n"},
    };
    // The trace names the failing case, and ASSERT_TRUE stops the test before an empty optional is
    // dereferenced.
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> entry = tem_entry_format(c.direction, c.kind, c.record);
        ASSERT_TRUE(entry);
        EXPECT_EQ(Utf8(*entry), c.entry);
    }
    // Fields past their limits are refused, never cut into a wrong entry.
    EXPECT_FALSE(tem_entry_format(0, 1, Record(std::string(144, 'a'), "n", "", "", "x")));
    EXPECT_FALSE(tem_entry_format(0, 1, Record("a", std::string(16, 'n'), "", "", "x")));
    // This pair fixes the edge of the target limit: 127 bytes are refused and 126 accepted. The
    // text has no tab, so all of it is English text.
    EXPECT_FALSE(tem_entry_format(1, 1, Record("a", "名", "", "", std::string(127, 'x'))));
    EXPECT_TRUE(tem_entry_format(1, 1, Record("a", "名", "", "", std::string(126, 'x'))));
}

// Gives each test its own home directory and output path, and lists through real files.
class ListingFile : public ::testing::Test {
  protected:
    // The code mode outlives a single test, so it is reset before and after; otherwise the
    // Shift-JIS part of one test would change the expected bytes of the next.
    void SetUp() override { set_io_code_mode(0); }
    void TearDown() override { set_io_code_mode(0); }
    std::string Write(const std::string& bytes) {
        const std::string path = (home_.Path() / "user.tem").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::int32_t Result(int direction, int kind, const std::string& input, std::string& out) {
        // Clears the recorded error first, so that engine_error_get afterwards reflects this call
        // alone.
        engine_error_reset();
        const std::int32_t code = tem_dic_listing(direction, kind, input, 0, nullptr, output_);
        out = testing::read_all(output_);
        return code;
    }
    EngineHome home_;
    // Initialised from home_, so it must be declared after it; members are initialised in
    // declaration order.
    std::string output_ = (home_.Path() / "listing.txt").string();
};

TEST_F(ListingFile, ListsEveryRecordInOrder) {
    const std::string path =
        Write(File({Record("pen", "n", "", "", "ペン*本"), Record("fast", "adv", "", "", "速く")}));
    std::string out;
    EXPECT_EQ(Result(0, 1, path, out), 0);
    EXPECT_EQ(Utf8(out), "pen;n;;\n\tペン((助数詞 本));\nfast;adv;;\n\t速く;\n");
    // Into memory the same text; in Shift-JIS mode with CR LF.
    std::string memory;
    // Repeats the listing with destination 1, which ignores the output path, so the file from the
    // call above stays as it was.
    EXPECT_EQ(tem_dic_listing(0, 1, path, 1, &memory, ""), 0);
    EXPECT_EQ(memory, out);
    ASSERT_EQ(set_io_code_mode(1), 0);
    EXPECT_EQ(Result(0, 1, path, out), 0);
    // The output is now Shift-JIS, code page 932, which the Utf8 helper cannot read.
    EXPECT_EQ(MultiByteToWide(932, out),
              Utf8ToUtf16("pen;n;;\r\n\tペン((助数詞 本));\r\nfast;adv;;\r\n\t速く;\r\n"));
}

TEST_F(ListingFile, ReportsWhatItCannotList) {
    const std::string good =
        File({Record("pen", "n", "", "", "ペン"), Record("fast", "adv", "", "", "速く")});
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t result;
        const char* listed;
    };
    // Eight bytes reach past the trailing count into the second record, so the first is still
    // listed and the result is 400.
    std::string cut = good.substr(0, good.size() - 8);
    std::string ended = good;
    // The index skips the 8 bytes before the record's text and the 3 bytes of pen, and lands on
    // its one-byte code n.
    ended[8 + 3] = '\xFF';  // in the first record's code
    // 150 bytes exceed the word limit of 143 but still fit the 8-bit field ends. The second record
    // shows that listing continues after a refusal.
    const std::string longWord = File(
        {Record(std::string(150, 'a'), "n", "", "", "x"), Record("fast", "adv", "", "", "速く")});
    const Case cases[] = {
        {"empty file", "", 0, ""},
        {"record cut short", cut, 400, "pen;n;;\n\tペン();\n"},
        {"0xFF in a code ends the listing", ended, 0, ""},
        {"field past its limit", longWord, 400, "fast;adv;;\n\t速く;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(Result(0, 1, Write(c.bytes), out), c.result);
        // The recorded error must agree with the returned code, including 0 when nothing went
        // wrong.
        EXPECT_EQ(engine_error_get(), c.result);
        EXPECT_EQ(Utf8(out), c.listed);
    }
    std::string out;
    const std::string missing = (home_.Path() / "none.tem").string();
    EXPECT_EQ(Result(1, 1, missing, out), 230);
    // The output is opened before the dictionary is looked for, so the file exists although
    // nothing was listed.
    EXPECT_TRUE(std::filesystem::exists(output_));
    EXPECT_EQ(Result(0, 2, missing, out), 231);
    // The direction and kind alone cause this refusal; the contents of the file are never read.
    EXPECT_EQ(Result(1, 2, Write(good), out), 100);
    // The directory does not exist, so opening the output fails before the valid dictionary is
    // read.
    EXPECT_EQ(tem_dic_listing(0, 1, Write(good), 0, nullptr, "/nonexistent/out.txt"), 800);
}

}  // namespace
}  // namespace je
