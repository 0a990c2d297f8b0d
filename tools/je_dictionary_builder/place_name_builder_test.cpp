/*
 * Builds dictionary images with BuildPlaceNameImage, writes them to a temporary folder and reads
 * them back through PlaceNameDictionary, so builder and reader are checked against each other. In
 * the fixture, Build or Standard has to run before Lookup, which searches a text from its start
 * and returns the matches with their suffix kind. Other tests damage the image or the saved key
 * runs by hand and check what the reader reports or still finds. The last two go through
 * ReadPlaceEntries, one with the source tables of the repository and one with small tables that
 * hold mistakes.
 */
#include "tools/je_dictionary_builder/place_name_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/lookup/place_name_dictionary.h"

namespace je {
namespace {

using testing::Euc;
using testing::TemporaryFolder;
using testing::Utf8;

PlaceEntry Place(std::string_view key, std::string_view reading, std::uint32_t code) {
    return {Euc(key), {{Euc(reading), {code}}}};
}

class PlaceNames : public ::testing::Test {
  protected:
    void Build(std::vector<PlaceEntry> entries) {
        const auto image = BuildPlaceNameImage(std::move(entries));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // jpdb_open reads it.
        std::ofstream(folder_ / "jpdb.dic", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        // jpdb_open returns 0 on success. A failed ASSERT leaves this helper but not the test that
        // called it.
        ASSERT_EQ(places_.jpdb_open(folder_ / "jpdb.dic"), 0);
    }
    // Both 横浜 and 横浜市 are keys, so one text can match a whole key and the stem of a longer one.
    // 霞ケ関 and 八ツ山 are there to be searched for in other spellings.
    void Standard() {
        std::vector<PlaceEntry> entries = {
            Place("横浜", "よこはま", place_name_format::PlaceCode(0, 1, 1)),
            Place("横浜市", "よこはまし", place_name_format::PlaceCode(14, 1, 0)),
            Place("神奈川県", "かながわけん", place_name_format::PlaceCode(14, 0, 0)),
            Place("霞ケ関", "かすみがせき", place_name_format::PlaceCode(13, 1, 1)),
            Place("八ツ山", "やつやま", place_name_format::PlaceCode(13, 2, 1)),
        };
        // The mark is given as raw bytes joined to converted text, so Place, which converts the
        // whole key, cannot make this entry.
        PlaceEntry chome{
            std::string("\xA2\xD1") + Euc("丁目"),
            {{std::string("\xA2\xD1") + Euc("ちょうめ"), {place_name_format::PlaceCode(0, 0, 1)}}}};
        entries.push_back(chome);
        Build(entries);
    }
    // A match carries the wording of the searched text, not of the key: 霞ヶ関 is expected below
    // although the key is 霞ケ関.
    std::vector<std::pair<std::string, int>> Lookup(std::string_view text) {
        places_.jpdb_lookup(Euc(text));
        std::vector<std::pair<std::string, int>> out;
        for (const auto& match : places_.Matches())
            out.emplace_back(Utf8(match.text), match.suffixKind);
        return out;
    }

    // Declared before places_ and therefore destroyed after it, so the dictionary is gone by the
    // time its folder is.
    TemporaryFolder folder_;
    PlaceNameDictionary places_;
};

TEST_F(PlaceNames, PrefixesSuffixesAndVariants) {
    Standard();
    using M = std::vector<std::pair<std::string, int>>;
    // The second match is the key 横浜市 without its 市, marked by suffix kind 1. Where 市 itself
    // follows, as in the next line, the key matches in full and its stem is not reported.
    EXPECT_EQ(Lookup("横浜に住む"), (M{{"横浜", 0}, {"横浜", 1}}));
    EXPECT_EQ(Lookup("横浜市役所"), (M{{"横浜", 0}, {"横浜市", 0}}));
    EXPECT_EQ(Lookup("霞ヶ関"), (M{{"霞ヶ関", 0}}));
    EXPECT_EQ(Lookup("八つ山"), (M{{"八つ山", 0}}));
    EXPECT_EQ(Lookup("東京"), M{});
    // Matches() shows the latest lookup, so one without results has to leave it empty.
    const auto& match = places_.Matches();
    EXPECT_TRUE(match.empty());
    Lookup("神奈川県横浜市");
    // The search is bound to the start of the text: 神奈川県 is found, the 横浜市 behind it is not. The
    // code is 14 << 13, or 114688, without municipality or district bits.
    ASSERT_EQ(places_.Matches().size(), 1u);
    EXPECT_EQ(places_.Matches()[0].readings[0].codes[0], static_cast<std::int32_t>(14 << 13));
    // A long rest of the sentence after the name changes nothing.
    EXPECT_EQ(Lookup("横浜市"), (M{{"横浜", 0}, {"横浜市", 0}}));
    EXPECT_EQ(Lookup("横浜市役所で働く人の多い町"), (M{{"横浜", 0}, {"横浜市", 0}}));
    EXPECT_EQ(Lookup("横浜に住む人の多い町の中"), (M{{"横浜", 0}, {"横浜", 1}}));
}

// A search is spared only when no key can begin the text: keys that end at
// the second character, end there before their 市 or 町, or go on past the
// third are all found.
TEST_F(PlaceNames, KeysOfEveryLengthAfterTheFirstCharacter) {
    // Three keys share the first character 川 but differ in length, so knowing that some key begins
    // with 川 does not settle a search.
    Build({Place("川崎市", "かわさきし", place_name_format::PlaceCode(14, 2, 0)),
           Place("川口", "かわぐち", place_name_format::PlaceCode(11, 3, 0)),
           Place("川越街道", "かわごえかいどう", place_name_format::PlaceCode(11, 4, 1)),
           Place("大和町", "たいわちょう", place_name_format::PlaceCode(4, 1, 0))});
    using M = std::vector<std::pair<std::string, int>>;
    // Suffix kind 1 stands for a dropped 市 and 2 for a dropped 町. 大和の gives the stem of 大和町, while
    // 大和田 gives nothing, as another kanji follows the stem.
    const std::pair<const char*, M> cases[] = {
        {"川崎に", {{"川崎", 1}}},
        {"川崎市内", {{"川崎市", 0}}},
        {"川口で", {{"川口", 0}}},
        {"川越街道を", {{"川越街道", 0}}},
        {"川越を", {}},
        {"川崎", {}},  // nothing after the stem: the key is not cut down
        {"川の", {}},
        {"大和の", {{"大和", 2}}},
        {"大和田", {}},
    };
    for (const auto& [text, matches] : cases) EXPECT_EQ(Lookup(text), matches) << text;
}

TEST_F(PlaceNames, NumbersGoThroughThePlaceholder) {
    Standard();
    // Kanji and full-width digits reach the same key, and the reading gets the number in ASCII
    // digits. The source length of 6 is three two-byte characters.
    for (const char* text : {"三丁目", "３丁目"}) {
        ASSERT_EQ(places_.jpdb_lookup(Euc(text)), 1) << text;
        const auto& match = places_.Matches()[0];
        EXPECT_EQ(Utf8(match.text), text);
        EXPECT_EQ(match.sourceLength, 6);
        EXPECT_EQ(Utf8(match.readings[0].text), "3ちょうめ");
    }
    // 三十五 is read as 3 times 10 plus 5, so three characters of the text become two digits of the
    // reading.
    ASSERT_EQ(places_.jpdb_lookup(Euc("三十五丁目")), 1);
    EXPECT_EQ(Utf8(places_.Matches()[0].readings[0].text), "35ちょうめ");
}

TEST_F(PlaceNames, OneTextFindsAtEachPositionWhatItsRestFinds) {
    Standard();
    // Matches as a comparable text: source, length, kind, readings.
    const auto described = [&] {
        std::string out;
        for (const auto& match : places_.Matches()) {
            out += Utf8(match.text) + "/" + std::to_string(match.sourceLength) + "/" +
                   std::to_string(match.suffixKind);
            for (const auto& reading : match.readings) out += ":" + Utf8(reading.text);
            out += ";";
        }
        return out;
    };
    // Starts inside numerals, つ between kanji, bytes below 0x80 further on.
    for (const char* text :
         {"三十五丁目の八つ山横浜市役所", "１２丁目二三丁目霞ヶ関", "八つ山三丁目ab"}) {
        const std::string euc = Euc(text);
        PlaceText whole(euc);
        std::size_t found = 0;
        // Steps of two bytes stay on character boundaries, also in the last text, whose ab fills
        // exactly one step.
        for (std::size_t at = 0; at < euc.size(); at += 2) {
            places_.jpdb_lookup(whole, at, true);
            const std::string fromWhole = described();
            // Readings a lookup leaves are read to the same later.
            places_.jpdb_lookup(whole, at, true, false);
            // The readings filled in here have to show in Matches(), which described() reads again
            // below.
            for (PlaceMatch& match : places_.TakeMatches()) {
                if (!match.unread) continue;
                EXPECT_TRUE(match.readings.empty());
                ASSERT_TRUE(places_.ReadReadings(*match.unread, match.readings));
            }
            EXPECT_EQ(fromWhole, described()) << text << " at " << at << ", read later";
            // The rest of the text, searched as a string of its own, is the yardstick: what is
            // found at a position must not depend on what stands before it.
            places_.jpdb_lookup(euc.substr(at));
            EXPECT_EQ(fromWhole, described()) << text << " at " << at;
            found += places_.Matches().size();
        }
        // Without this, a search that finds nothing anywhere would pass the comparisons above.
        EXPECT_GT(found, 0u) << text;
    }
}

// Without 十, up to two digits are read by position, so 二三 is 23. 一二三 has one digit too many and
// gives an empty string, as does 丁目, which begins with no numeral.
TEST(KanjiNumerals, UpToNinetyNine) {
    const std::pair<const char*, const char*> cases[] = {
        {"三十五", "35"}, {"十", "10"},   {"三十", "30"}, {"十五", "15"}, {"三十三十", ""},
        {"五", "5"},      {"二三", "23"}, {"一二三", ""}, {"丁目", ""},
    };
    for (const auto& [text, digits] : cases) {
        EXPECT_EQ(kanji_numeral_to_digits(Euc(text), nullptr), digits) << text;
    }
}

// The i-th of many two-character keys beginning with 山, enough to fill
// several blocks.
std::string KeyOfYama(int i) {
    // A row holds 94 cells from 0xA1 on, so i = 250 gives row 0xB2 and cell 0xDF, and i = 599
    // gives row 0xB6 and cell 0xC4. The keys are distinct and ascend with i.
    std::string key = Euc("山");
    key += static_cast<char>(0xB0 + i / 94);
    key += static_cast<char>(0xA1 + i % 94);
    return key;
}

std::vector<PlaceEntry> ManyKeysOfYama() {
    std::vector<PlaceEntry> entries;
    for (int i = 0; i < 600; ++i) entries.push_back({KeyOfYama(i), {{Euc("やま"), {1}}}});
    return entries;
}

TEST_F(PlaceNames, KeysOfOneCharacterAcrossBlocks) {
    // Enough keys beginning with 山 to fill several blocks.
    std::vector<PlaceEntry> entries = ManyKeysOfYama();
    // 川 and 谷 sort after the keys that begin with 山, so 谷 ends up in the last block.
    entries.push_back(Place("川", "かわ", 2));
    entries.push_back(Place("谷", "たに", 3));
    Build(entries);
    // A block takes at most 255 records, so these 602 keys need at least three. The indexes try
    // the first, a middle and the last key of 山.
    for (int i : {0, 250, 599}) {
        const std::string text = KeyOfYama(i) + Euc("に");
        EXPECT_EQ(places_.jpdb_lookup(text), 1) << i;
    }
    EXPECT_EQ(places_.jpdb_lookup(Euc("谷に")), 1);
}

TEST(PlaceNameFile, BlocksTheFileDoesNotHoldFindNothing) {
    // Keys over several blocks; then a file of the header and the directory
    // alone, the header pointing at it: the blocks after the first are gone.
    std::vector<PlaceEntry> entries = ManyKeysOfYama();
    entries.push_back(Place("谷", "たに", 3));
    const auto good = BuildPlaceNameImage(entries);
    const auto number = [&](std::size_t at) {
        // The image stores its header numbers with the low byte first.
        return static_cast<std::uint32_t>(good[at] | good[at + 1] << 8 | good[at + 2] << 16 |
                                          good[at + 3] << 24);
    };
    ASSERT_GT(number(place_name_format::kBlockCountAt), 2u);
    std::string cut(good.begin(), good.begin() + place_name_format::kUnit);
    cut.append(good.begin() + number(place_name_format::kDirectoryAt), good.end());
    // The header fills the first unit, so the third block would start at 3 * kUnit. A file shorter
    // than that cannot hold it, nor the last block, where 谷 belongs.
    ASSERT_LT(cut.size(), 3 * place_name_format::kUnit);
    // Points the header at the directory's new place, right behind the header itself.
    for (int shift = 0; shift < 32; shift += 8)
        cut[place_name_format::kDirectoryAt + shift / 8] =
            static_cast<char>(place_name_format::kUnit >> shift & 0xFF);
    TemporaryFolder folder;
    std::ofstream(folder / "jpdb.dic", std::ios::binary) << cut;
    std::ostringstream errors;
    PlaceNameDictionary places(true, errors);
    // Opening still succeeds, as header and directory are complete; the lost block is noticed by
    // the lookup that needs it.
    ASSERT_EQ(places.jpdb_open(folder / "jpdb.dic"), 0);
    EXPECT_EQ(places.jpdb_lookup(Euc("谷に")), 0);
    EXPECT_NE(errors.str().find("JPDB: load block error"), std::string::npos);
}

TEST(PlaceNameFile, DamagedHeadersAreRefused) {
    TemporaryFolder folder;
    const auto good = BuildPlaceNameImage({Place("横浜", "よこはま", 1)});
    // The byte at `at` is replaced by `value`, then the file is cut to `size`.
    struct Case {
        std::size_t at;
        char value;
        std::size_t size;
        const char* message;
    };
    // 'j' is the byte already there, so the last two cases damage the length alone. One byte less
    // cuts into the bitmap, which closes the image, and is reported as a directory error.
    const Case cases[] = {
        {0, 'X', good.size(), "JPDB: Wrong dic"},
        {17, '2', good.size(), "JPDB: Wrong version"},
        {0, 'j', 100, "JPDB: Header read error"},
        {0, 'j', good.size() - 1, "JPDB: Dir data read error"},
    };
    for (const auto& c : cases) {
        std::string bytes(good.begin(), good.end());
        bytes[c.at] = c.value;
        bytes.resize(c.size);
        std::ofstream(folder / "jpdb.dic", std::ios::binary) << bytes;
        std::ostringstream errors;
        PlaceNameDictionary places(true, errors);
        EXPECT_EQ(places.jpdb_open(folder / "jpdb.dic"), 1);
        EXPECT_EQ(errors.str(), std::string(c.message) + "\n");
        EXPECT_FALSE(places.IsOpen());
    }
    PlaceNameDictionary missing;
    EXPECT_EQ(missing.jpdb_open(folder / "none.dic"), 1);
}

// What lookups at every position of a few texts find, readings and all.
std::string EveryLookup(PlaceNameDictionary& places) {
    std::string out;
    for (const char* text :
         {"三十五丁目の八つ山横浜市役所", "横浜に住む霞ヶ関", "山谷に川崎町で"}) {
        const std::string euc = Euc(text);
        PlaceText whole(euc);
        for (std::size_t at = 0; at < euc.size(); at += 2) {
            // At every other character the readings are left unread and fetched below, so both
            // ways of getting them enter the one result.
            places.jpdb_lookup(whole, at, true, at % 4 == 0);
            for (PlaceMatch& match : places.TakeMatches()) {
                if (match.unread) {
                    EXPECT_TRUE(places.ReadReadings(*match.unread, match.readings));
                }
                out += Utf8(match.text) + "/" + std::to_string(match.suffixKind);
                for (const auto& reading : match.readings) out += ":" + Utf8(reading.text);
                out += ";";
            }
            // The bar closes a position, so a match that moves to another one changes the result.
            out += "|";
        }
    }
    return out;
}

// The keys saved beside the database serve its lookups as the blocks did;
// a file of them that does not fit the database, or is damaged, is passed
// over or read around.
TEST_F(PlaceNames, KeyRunsFromTheirFileFindWhatTheBlocksFind) {
    std::vector<PlaceEntry> entries = ManyKeysOfYama();
    for (const char* key : {"横浜", "横浜市", "八ツ山", "霞ケ関", "川崎町", "谷"})
        entries.push_back(Place(key, "な", 5));
    entries.push_back({std::string("\xA2\xD1") + Euc("丁目"), {{Euc("ちょうめ"), {1}}}});
    Build(entries);
    EXPECT_FALSE(places_.KeyRunsRead());
    const std::string gathered = EveryLookup(places_);
    // Guards the comparisons below, where two results without any matches would be equal.
    ASSERT_NE(gathered.find(Utf8(KeyOfYama(0).substr(0, 2))), std::string::npos);
    const std::filesystem::path database = folder_ / "jpdb.dic";
    const std::filesystem::path runs = PlaceNameDictionary::KeyRunsPath(database);
    const std::vector<std::uint8_t> saved = places_.SaveKeyRuns();
    const auto write = [&](const std::vector<std::uint8_t>& bytes) {
        std::ofstream(runs, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    // Opens a new dictionary each time, so nothing gathered by places_ can answer. `read` tells
    // whether the saved keys must be accepted at opening.
    const auto reopened = [&](bool read) {
        PlaceNameDictionary places;
        EXPECT_EQ(places.jpdb_open(database), 0);
        EXPECT_EQ(places.KeyRunsRead(), read);
        return EveryLookup(places);
    };
    write(saved);
    EXPECT_EQ(reopened(true), gathered);
    // Keys that point past their run's bytes: the run is gathered instead.
    std::vector<std::uint8_t> damaged = saved;
    // Overwrites 2048 bytes from the middle on. The front stays whole, so the file is still
    // accepted and the damage has to be dealt with during the lookups.
    for (std::size_t at = damaged.size() / 2; at < damaged.size() / 2 + 2048; ++at)
        damaged[at] = 0xFF;
    write(damaged);
    EXPECT_EQ(reopened(true), gathered);
    // Cut to a third, the file is still accepted and the lost runs are made up for; with 20 bytes
    // it is refused at opening.
    write({saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(saved.size() / 3)});
    EXPECT_EQ(reopened(true), gathered);
    write({saved.begin(), saved.begin() + 20});
    EXPECT_EQ(reopened(false), gathered);
    // Installed, the database keeps its write time in whole seconds: the
    // keys still fit it.
    write(saved);
    const auto written = std::filesystem::last_write_time(database);
    std::filesystem::last_write_time(database, std::chrono::floor<std::chrono::seconds>(written));
    EXPECT_EQ(reopened(true), gathered);
    // The database written again: the keys are gathered from it anew.
    std::filesystem::last_write_time(
        database, std::chrono::floor<std::chrono::seconds>(written) + std::chrono::seconds(1));
    // The contents of the database are the same as before; the later write time alone makes the
    // saved keys unfit.
    EXPECT_EQ(reopened(false), gathered);
}

TEST_F(PlaceNames, TableMunicipalitiesLieInTheirPrefecture) {
    // With an empty ENAMDICT path the entries come from the source tables alone, so ENAMDICT adds
    // no codes of its own to these names.
    Build(ReadPlaceEntries({}, std::filesystem::path(ZT_SOURCE_DIR) / "data/je/bunsetsu"));
    // The codes of the whole key found at the start of the text.
    auto codes = [&](std::string_view key) {
        std::vector<std::uint32_t> out;
        places_.jpdb_lookup(Euc(key));
        for (const auto& match : places_.Matches()) {
            // Shorter keys and stems that also match the text are left out.
            if (Utf8(match.text) != key) continue;
            for (const auto& reading : match.readings)
                out.insert(out.end(), reading.codes.begin(), reading.codes.end());
        }
        return out;
    };
    constexpr std::uint32_t kPrefectureBits = 0x7F << 13;
    constexpr std::uint32_t kMunicipalityBits = 0x7F << 6;
    const std::pair<const char*, const char*> cases[] = {
        {"東京都", "千代田区"}, {"東京都", "江戸川区"}, {"神奈川県", "横浜市"}, {"大阪府", "堺市"}};
    for (const auto& [prefecture, municipality] : cases) {
        const auto outer = codes(prefecture);
        const auto inner = codes(municipality);
        ASSERT_EQ(outer.size(), 1u) << prefecture;
        ASSERT_EQ(inner.size(), 1u) << municipality;
        // A prefecture's code has no bits beyond its prefecture number, so it can be compared
        // whole with the masked code.
        EXPECT_EQ(inner[0] & kPrefectureBits, outer[0]) << municipality;
        EXPECT_NE(inner[0] & kMunicipalityBits, 0u) << municipality;
        // No district bits: 千代田区 and 江戸川区 stand directly under 東京都 and count as municipalities,
        // not as wards of a city.
        EXPECT_EQ(inner[0] & ~(kPrefectureBits | kMunicipalityBits), 0u) << municipality;
    }
    // Municipalities of one prefecture are told apart.
    EXPECT_NE(codes("千代田区"), codes("江戸川区"));
    // A ward is a district of its city: one of its codes keeps the city's
    // bits and adds district bits of its own.
    const std::pair<const char*, const char*> wards[] = {
        {"横浜市", "中区"}, {"札幌市", "中央区"}, {"大阪市", "北区"}, {"北九州市", "小倉北区"}};
    for (const auto& [city, ward] : wards) {
        const auto outer = codes(city);
        ASSERT_EQ(outer.size(), 1u) << city;
        const auto inner = codes(ward);
        // Names like 中区 and 北区 occur in several cities and are merged under one key, so one
        // fitting code among them is enough.
        EXPECT_TRUE(std::any_of(inner.begin(), inner.end(), [&](std::uint32_t code) {
            // Clearing bits 1-5 must give back the city's code.
            return (code & ~0x3Eu) == outer[0] && (code & 0x3E) != 0;
        })) << ward;
    }
}

TEST(PlaceNameSources, MunicipalityTableLines) {
    TemporaryFolder folder;
    // The source tables are written in UTF-8 here, without a conversion to EUC-JP.
    std::ofstream(folder / "prefectures.txt") << "東京都 とうきょうと\n";
    std::ofstream(folder / "address-words.txt") << "";
    // An empty error means that the table must load. The fourth case puts a place under 千代田区,
    // which works because that line comes first; in the last, 大阪市 has no line of its own and is
    // refused.
    const std::pair<const char*, const char*> cases[] = {
        {"東京都 千代田区 ちよだく\n", ""},
        {"大阪府 堺市 さかいし\n", "unknown prefecture"},
        {"東京都 千代田区\n", "PREFECTURE NAME READING"},
        {"東京都 千代田区 ちよだく\n千代田区 丸の内 まるのうち\n", ""},
        {"大阪市 北区 きたく\n", "unknown prefecture or city"},
    };
    for (const auto& [table, error] : cases) {
        std::ofstream(folder / "municipalities.txt") << table;
        if (*error == '\0') {
            EXPECT_NO_THROW(ReadPlaceEntries({}, folder.Path())) << table;
            continue;
        }
        try {
            ReadPlaceEntries({}, folder.Path());
            // Reached when nothing was thrown, and reports the table that was wrongly accepted.
            ADD_FAILURE() << table;
        } catch (const DictionaryBuildError& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace je
