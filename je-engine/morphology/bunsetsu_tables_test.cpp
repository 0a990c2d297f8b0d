/*
 * Checks the place-name search and the loaded morphology tables against the dictionaries of the
 * build, and the loader's failures against resized copies. Texts are written as UTF-8 literals,
 * turned into EUC-JP for the lookups, and brought back through Utf8 for comparison. The tests
 * share no state beyond the built files, which they only read; changed copies live in temporary
 * folders.
 */
#include "je-engine/morphology/bunsetsu_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::TemporaryFolder;
using testing::Utf8;

const std::filesystem::path kBuilt = std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/je";

// A copy of the built bunsetsu.dic cut or grown to `size` bytes, without jpdb.dic.
void CopyBunsetsu(const TemporaryFolder& folder, std::size_t size) {
    std::ifstream in(kBuilt / "bunsetsu.dic", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    bytes.resize(size, '\0');
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the caller loads it.
    std::ofstream(folder / "bunsetsu.dic", std::ios::binary) << bytes;
}

TEST(PlaceNameDictionary, AddressNumeralsAreFullWidthDigitsAndOneToTen) {
    const auto numeral = [](const char* utf8) {
        const std::string euc = Euc(utf8);
        // Lead byte high, trail byte low: 三 is 0xBBB0. Without the casts to unsigned, a signed
        // char of 0xB0 would widen to a negative number and its sign bits would overwrite the lead
        // byte.
        return PlaceNameDictionary::IsAddressNumeral(static_cast<std::uint16_t>(
            static_cast<std::uint8_t>(euc[0]) << 8 | static_cast<std::uint8_t>(euc[1])));
    };
    for (const char* yes : {"０", "９", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"})
        EXPECT_TRUE(numeral(yes)) << yes;
    for (const char* no : {"百", "〇", "丁", "ａ", "あ", "−"}) EXPECT_FALSE(numeral(no)) << no;
    // Those twenty and no other code.
    int count = 0;
    // The counter is wider than the code it tests: a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would not end.
    for (std::uint32_t c = 0; c <= 0xFFFF; ++c)
        count += PlaceNameDictionary::IsAddressNumeral(static_cast<std::uint16_t>(c)) ? 1 : 0;
    // Ten full-width digits and ten kanji. The list above names only two of the digits, so the
    // total stands in for the other eight.
    EXPECT_EQ(count, 20);
}

// The prefectures and cities of many first characters, with many second
// characters: each is found whole, none turned away by what the search
// knows of the keys' second characters.
TEST(PlaceNameDictionary, PrefecturesAndCitiesAreEachFoundWhole) {
    PlaceNameDictionary places;
    ASSERT_EQ(places.jpdb_open(kBuilt / "jpdb.dic"), 0);
    for (const char* name :
         {"北海道",   "青森県",   "岩手県",   "宮城県",   "秋田県",   "山形県",   "福島県",
          "茨城県",   "栃木県",   "群馬県",   "埼玉県",   "千葉県",   "東京都",   "神奈川県",
          "新潟県",   "富山県",   "石川県",   "福井県",   "山梨県",   "長野県",   "岐阜県",
          "静岡県",   "愛知県",   "三重県",   "滋賀県",   "京都府",   "大阪府",   "兵庫県",
          "奈良県",   "和歌山県", "鳥取県",   "島根県",   "岡山県",   "広島県",   "山口県",
          "徳島県",   "香川県",   "愛媛県",   "高知県",   "福岡県",   "佐賀県",   "長崎県",
          "熊本県",   "大分県",   "宮崎県",   "鹿児島県", "沖縄県",   "札幌市",   "仙台市",
          "横浜市",   "川崎市",   "名古屋市", "神戸市",   "堺市",     "函館市",   "旭川市",
          "釧路市",   "帯広市",   "苫小牧市", "稚内市",   "弘前市",   "盛岡市",   "郡山市",
          "宇都宮市", "前橋市",   "高崎市",   "浦和市",   "船橋市",   "柏市",     "八王子市",
          "町田市",   "相模原市", "藤沢市",   "鎌倉市",   "甲府市",   "松本市",   "諏訪市",
          "浜松市",   "沼津市",   "豊橋市",   "岡崎市",   "豊田市",   "四日市市", "津市",
          "伊勢市",   "彦根市",   "舞鶴市",   "宇治市",   "枚方市",   "姫路市",   "尼崎市",
          "西宮市",   "倉敷市",   "呉市",     "尾道市",   "福山市",   "下関市",   "萩市",
          "鳴門市",   "丸亀市",   "松山市",   "今治市",   "北九州市", "久留米市", "唐津市",
          "佐世保市", "諫早市",   "別府市",   "延岡市",   "那覇市"}) {
        const std::string euc = Euc(name);
        // The hiragana puts a non-kanji right behind the name. Other matches may be reported
        // beside it, so the test asks only that one has exactly the full text.
        places.jpdb_lookup(euc + Euc("の"));
        const auto& matches = places.Matches();
        EXPECT_TRUE(std::any_of(matches.begin(), matches.end(), [&](const PlaceMatch& m) {
            return m.text == euc;
        })) << name;
    }
}

// Names past eight bytes, whose search reads the keys' text beyond their
// heads, and the same names met without their 市 before a non-kanji.
TEST(PlaceNameDictionary, LongNamesAreFoundWholeAndWithoutTheirCity) {
    PlaceNameDictionary places;
    ASSERT_EQ(places.jpdb_open(kBuilt / "jpdb.dic"), 0);
    const auto found = [&](const std::string& text, const std::string& name, int suffixKind) {
        places.jpdb_lookup(text);
        const auto& matches = places.Matches();
        return std::any_of(matches.begin(), matches.end(), [&](const PlaceMatch& m) {
            return m.text == name && m.suffixKind == suffixKind;
        });
    };
    // 1: a key that ends in 市, 2: in 町.
    const std::pair<const char*, int> names[] = {
        {"あきる野市", 1}, {"いかるが町", 2}, {"あけぼの本町", 2}, {"あけぼの西町", 2}};
    for (const auto& [name, suffixKind] : names) {
        const std::string whole = Euc(name);
        // A name met whole has suffix kind 0; kinds 1 and 2 are expected only when the ending is
        // missing from the text.
        EXPECT_TRUE(found(whole + Euc("の"), whole, 0)) << name;
        // One kanji is two bytes in EUC-JP: あきる野市 is 10 bytes long and its stem 8.
        const std::string stem = whole.substr(0, whole.size() - 2);
        EXPECT_TRUE(found(stem + Euc("の"), stem, suffixKind)) << name;
    }
}

TEST(BunsetsuTables, BuiltTablesLoadWithThePlaceNames) {
    BunsetsuTables tables;
    ASSERT_EQ(tables.load_bunsetsu_dic(kBuilt), 0);
    EXPECT_TRUE(tables.place_db_available());
    EXPECT_GT(tables.PlaceNames().jpdb_lookup(Euc("東京都港区")), 0);

    const auto rule = tables.Rule(0);
    ASSERT_TRUE(rule);
    EXPECT_EQ(Utf8(rule->pattern), "名");
    // The one-step verb rule registers the base form with its ending.
    bool found = false;
    // Rule gives nullopt at the end mark, which ends the walk. The found flag is needed because a
    // table without this pattern would otherwise pass with no check made.
    for (int r = 0; auto rule = tables.Rule(r); ++r) {
        if (Utf8(rule->pattern) != "下*") continue;
        const auto action = tables.Action(rule->firstAction);
        ASSERT_TRUE(action);
        EXPECT_EQ(Utf8(action->pos), "下一");
        EXPECT_EQ(Utf8(action->followingText), "る");
        EXPECT_EQ(action->conjugation, "base");
        EXPECT_EQ(action->control, bunsetsu_format::kActionStopAfter);
        EXPECT_GT(action->left, 0);
        found = true;
    }
    EXPECT_TRUE(found);

    // A noun may be followed by a case particle, per mecab-ipadic's costs.
    const auto noun = tables.Action(tables.Rule(0)->firstAction);
    // Zero is outside the left codes, so if no rule has the pattern, connect_ok below returns
    // false and the test fails.
    int particleLeft = 0;
    for (int r = 0; auto rule = tables.Rule(r); ++r) {
        if (Utf8(rule->pattern) == "機能") particleLeft = tables.Action(rule->firstAction)->left;
    }
    EXPECT_TRUE(tables.connect_ok(noun->right, particleLeft));
    // Right code 0 is turned down by the range check before the matrix is consulted.
    EXPECT_FALSE(tables.connect_ok(0, particleLeft));

    EXPECT_TRUE(tables.IsKanjiNumeral(0xBBB0));   // 三
    EXPECT_FALSE(tables.IsKanjiNumeral(0xB3D8));  // 学
    const auto words = tables.NumberWords();
    ASSERT_GT(words.size(), 2u);
    // Numtwo is a position in the NumberWords list, not a value.
    EXPECT_EQ(words[tables.Numtwo()].text, "hundred");
    const auto units = tables.Romanisation(1);
    ASSERT_FALSE(units.empty());
    EXPECT_EQ(Utf8(units[0].katakana), "ティ");
    EXPECT_EQ(units[0].letters, "TI");
    EXPECT_EQ(Utf8(tables.Romanisation(2)[0].katakana), "ジョン");
    EXPECT_EQ(Utf8(tables.FixedExpressions()[0].first), "Ｎｏ．");
    EXPECT_FALSE(tables.LeftModifiers().empty());
    tables.unload_bunsetsu_dic();
    EXPECT_FALSE(tables.place_db_available());
}

TEST(BunsetsuTables, ConnectionRowsAnswerAsTheStoredMatrix) {
    BunsetsuTables tables;
    // Before a load no pair connects.
    EXPECT_FALSE(tables.connect_ok(1, 1));
    EXPECT_EQ(tables.ReplacementRightCode(1), 0);
    ASSERT_EQ(tables.load_bunsetsu_dic(kBuilt), 0);
    // Each stored row: the left codes as 16-bit words, low byte first, the
    // first code in the high bit, then the replacement right code.
    const auto matrix = tables.SectionBytes(bunsetsu_format::kCondic);
    // Counted so that a matrix of all zeros or all ones, which would match its unpacked form
    // trivially, does not pass.
    int connected = 0;
    for (int right = 1; right <= bunsetsu_format::kRightCodes; ++right) {
        const std::uint8_t* row = matrix.data() + (right - 1) * bunsetsu_format::kConnectionRowSize;
        for (int left = 1; left <= bunsetsu_format::kLeftCodes; ++left) {
            const int bit = left - 1;
            // The bits are decoded here straight from the stored bytes, apart from the loader's
            // unpacked form, so a slip in byte or bit order shows up as a mismatch. Left code 9 is
            // bit 8, mask 0x0080, found in the low byte, the row's first.
            const int word = row[2 * (bit / 16)] | row[2 * (bit / 16) + 1] << 8;
            const bool stored = (word & (0x8000 >> (bit % 16))) != 0;
            // ASSERT stops at the first wrong pair; there are 61440 to compare.
            ASSERT_EQ(tables.connect_ok(right, left), stored) << right << " " << left;
            connected += stored;
        }
        EXPECT_EQ(tables.ReplacementRightCode(right),
                  static_cast<std::int16_t>(row[24] | row[25] << 8));
    }
    // The matrix is neither empty nor full.
    EXPECT_GT(connected, 0);
    EXPECT_LT(connected, bunsetsu_format::kRightCodes * bunsetsu_format::kLeftCodes);
    // Codes out of range connect nowhere.
    for (const auto& [right, left] : {std::pair{0, 1}, {321, 1}, {1, 0}, {1, 193}})
        EXPECT_FALSE(tables.connect_ok(right, left)) << right << " " << left;
}

TEST(BunsetsuTables, SizesAndMissingFiles) {
    struct Case {
        std::size_t size;
        int result;
        const char* message;
    };
    // Sections are read in order. One byte short hits the last one; one byte over is never read;
    // 1000 bytes hold the 880 of ktyptr and 120 of the 9600 of ktydic, which is then the one
    // named.
    const Case cases[] = {
        {bunsetsu_format::kFileSize - 1, -1, "***** unkatabuf2 read error"},
        {bunsetsu_format::kFileSize + 1, 0, ""},
        {1000, -1, "***** ktydic read error"},
    };
    for (const auto& c : cases) {
        // A new folder for each case receives nothing but the copy, so opening jpdb.dic there has
        // to fail.
        TemporaryFolder folder;
        CopyBunsetsu(folder, c.size);
        std::ostringstream out, errors;
        BunsetsuTables tables(true, out, errors);
        EXPECT_EQ(tables.load_bunsetsu_dic(folder.Path()), c.result) << c.size;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
        if (c.result == 0) {
            // Without jpdb.dic the engine still starts, without place names.
            EXPECT_FALSE(tables.place_db_available());
            EXPECT_EQ(errors.str(),
                      "地名ＤＢの初期化に失敗しました。\n地名ＤＢを使用せずに翻訳します。\n");
        }
    }
    TemporaryFolder empty;
    std::ostringstream out;
    // No errors stream is given: the load returns at the missing file, before the place-name step
    // that would write to it.
    BunsetsuTables tables(true, out);
    EXPECT_EQ(tables.load_bunsetsu_dic(empty.Path()), -1);
    EXPECT_NE(out.str().find("bunsetsu file"), std::string::npos);
}

}  // namespace
}  // namespace je
