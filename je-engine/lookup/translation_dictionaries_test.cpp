/*
 * Drives TranslationDictionaries against small dictionary files that each test writes into its own
 * temporary folder. Function words and a common dictionary are opened first, with technical, user
 * and extra ones added where a test needs them. The result code is checked, then words are looked
 * up through DictionaryLookup and their entries read back by address. Other tests damage, cut,
 * rewrite or convert a file to see which code comes back or whether the new contents are served.
 * Expected failures combine a small code with the kind: code less 100 x kind, so -113 is -13 for a
 * common dictionary (kind 1).
 */
#include "je-engine/lookup/translation_dictionaries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "platform/win32/file_fault_for_tests.h"

namespace je {
namespace {

using testing::Euc;
using testing::TemporaryFolder;
using testing::Utf8;
using testing::Word;
using testing::WriteDictionary;

// GoogleTest builds a new fixture for each test, so files, settings and open dictionaries do not
// carry over from one test to the next. The helpers write files and return their paths; opening is
// left to the test.
class OpeningFixture : public ::testing::Test {
  protected:
    TranslationDictionaryLayout FunctionWordLayout(TranslationDictionaryLayout layout = {}) {
        layout.functionWordDictionary = true;
        return layout;
    }
    std::string FunctionWords(TranslationDictionaryLayout layout = {}) {
        // The file name is fixed, so a second call within a test replaces the first file, whatever
        // its layout.
        return WriteDictionary(folder_, "jefzk.dic", {Word("は", "機能", "\tpre\n")},
                               FunctionWordLayout(layout));
    }
    std::string Common(std::string_view name, TranslationDictionaryLayout layout = {}) {
        // Each common dictionary holds the single word 学校, whatever its name. Tests that look up
        // 学校 among user words therefore find it only if the user file itself has it.
        return WriteDictionary(folder_, name, {Word("学校", "名", "school\tn\n")}, layout);
    }
    // A user dictionary of one word, 学生 "student".
    std::string UserDictionary() {
        return WriteDictionary(folder_, "mine.jud", {Word("学生", "名", "student\tn\n")});
    }
    // Writes a dictionary of `writer`'s words over the file at `path`, in
    // place, as the user-dictionary writer does.
    static void Overwrite(const std::string& path, TranslationDictionaryWriter& writer) {
        const auto bytes = writer.Build();
        // Opening with both in and out keeps the existing file and its length; out alone would
        // empty it first. An image shorter than the old one leaves the old tail behind it. The
        // temporary stream is closed at the end of the statement, so the bytes are written out
        // before a reload reads them.
        std::fstream(path, std::ios::in | std::ios::out | std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // The first translation the dictionaries of `kinds` give `word`.
    std::string TranslationOf(DictionaryLookup& lookup, std::uint32_t kinds,
                              std::string_view word) {
        // Two different texts mark the failures: "(none)" when the search does not give exactly
        // one result, "(unreadable)" when the word was found but its entry or the translation
        // field could not be read. A failed comparison thus tells index trouble from data trouble.
        std::array<LookupResult, kMaxLookupResults> results;
        // The search takes the headword in EUC, while the test sources spell words in UTF-8.
        const std::string key = Euc(word);
        if (lookup.multidic_search(kinds, key.c_str(), results.data(), 1) != 1) return "(none)";
        const auto entry = ReadDictionaryEntry(dictionaries_, results[0].address);
        // The field carries two bytes ahead of the text; without them it equals the string given
        // to Word, such as "student\tn\n". A field shorter than two bytes would make substr throw.
        return entry && entry->fields[6] ? entry->fields[6]->substr(2) : "(unreadable)";
    }
    // Changes one byte of a plain file's header.
    void Patch(const std::string& path, std::size_t at, std::uint8_t value) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(at));
        file.put(static_cast<char>(value));
    }

    // Members are destroyed in reverse order, so dictionaries_ goes first, while the settings its
    // reader refers to and the folder holding its files still exist. Keep this order.
    TemporaryFolder folder_;
    std::map<std::string, std::string> settings_;
    // The reader looks in settings_ at each call, so a test may set or erase a setting after
    // construction and before the open. A name not in the map gives no value, as for an
    // unregistered setting. The scramble key and verbose keep their defaults.
    TranslationDictionaries dictionaries_{
        DictionaryOptions{[this](std::string_view name) -> std::optional<std::string> {
            auto found = settings_.find(std::string(name));
            if (found == settings_.end()) return std::nullopt;
            return found->second;
        }}};
};

TEST_F(OpeningFixture, RequestListsAreCheckedBeforeAnyFileIsTouched) {
    // No file has this name, so an open attempt would give a file failure instead of the expected
    // -402.
    const std::string missing = folder_ / "missing.dic";
    using R = DictionaryRequest;
    // In turn: two function-word dictionaries, no function-word one, no common one, a kind outside
    // 0 to 3, and nine technical ones where kMaxDictionariesPerKind is 8. A second function-word
    // dictionary would have no place either: DictionarySlot(0, 1) is 1 - 0 + 24 = 25, one past the
    // last slot.
    const std::vector<std::vector<R>> bad = {
        {{0, 0, missing}, {0, 0, missing}, {1, 0, missing}},
        {{1, 0, missing}},
        {{0, 0, missing}},
        {{0, 0, missing}, {1, 0, missing}, {4, 0, missing}},
        {{0, 0, missing},
         {1, 0, missing},
         {2, 0, missing},
         {2, 0, missing},
         {2, 0, missing},
         {2, 0, missing},
         {2, 0, missing},
         {2, 0, missing},
         {2, 0, missing},
         {2, 0, missing},
         {2, 0, missing}},
    };
    for (const auto& requests : bad) {
        EXPECT_EQ(dictionaries_.tdic_open_all(requests, nullptr, 1), -402);
    }
}

TEST_F(OpeningFixture, FailureCodesNameTheKind) {
    const std::string fw = FunctionWords();
    const std::string com = Common("jecom.dic");
    const std::string missing = folder_ / "missing";
    // Kind 0 subtracts nothing, so the same failure reads -1 here, -101 for common, -201 for
    // technical and -301 for user.
    EXPECT_EQ(
        dictionaries_.open_translation_dics(missing, com, std::nullopt, std::nullopt, nullptr), -1);
    EXPECT_EQ(dictionaries_.open_translation_dics(fw, missing, std::nullopt, std::nullopt, nullptr),
              -101);
    EXPECT_EQ(dictionaries_.open_translation_dics(fw, com, missing, std::nullopt, nullptr), -201);
    EXPECT_EQ(dictionaries_.open_translation_dics(fw, com, std::nullopt, missing, nullptr), -301);
    // The function-word dictionary where a common one belongs: wrong kind byte.
    EXPECT_EQ(dictionaries_.open_translation_dics(fw, fw, std::nullopt, std::nullopt, nullptr),
              -114);
    // A failed open must also let go of the dictionaries opened before the failing one; otherwise
    // the next attempt would be refused with -401 as already open.
    EXPECT_FALSE(dictionaries_.IsOpen());
    // A user dictionary that cannot be opened for writing.
    const std::string user = Common("mine.jud");
    // Set after all the files are written, so the open call below is what runs under it. The
    // result -328 is -28 less 300, which places the failure at the user dictionary.
    win32::testing::ScopedFileFault readOnly(win32::FileOperation::open, 1, EACCES);
    EXPECT_EQ(dictionaries_.open_translation_dics(fw, com, std::nullopt, user, nullptr), -328);
    EXPECT_TRUE(readOnly.Fired());
}

TEST_F(OpeningFixture, HeaderChecks) {
    TranslationDictionaryLayout plain;
    // Both files are written plain, so a patched value reaches the header check as it stands. The
    // two must also agree in form, which the last case breaks on purpose.
    plain.scrambled = false;
    const std::string fw = FunctionWords(plain);
    struct Case {
        std::size_t at;
        std::uint8_t value;
        int expected;
    };
    const Case cases[] = {
        {tdic_format::kClassAt, 0x02, -105},
        {tdic_format::kClassAt, 0x11, -106},
        {tdic_format::kClassAt, 0x81, -107},
        {tdic_format::kClassAt, 0x41, -108},
        {0, 'X', -104},  // no longer plain: a scrambled file after a plain one
    };
    for (const auto& c : cases) {
        // Written afresh for each case, so that one patch does not remain when the next is tried.
        const std::string com = Common("jecom.dic", plain);
        Patch(com, c.at, c.value);
        EXPECT_EQ(dictionaries_.open_translation_dics(fw, com, std::nullopt, std::nullopt, nullptr),
                  c.expected)
            << c.at << " " << int(c.value);
    }
}

TEST_F(OpeningFixture, FailedPathsGoToTheInitialisationLog) {
    // This must be set before the open, which reports the failing path while it runs.
    settings_["INIT_LOG_FILE"] = folder_ / "init.log";
    const std::string missing = folder_ / "gone.dic";
    EXPECT_EQ(dictionaries_.open_translation_dics(FunctionWords(), missing, std::nullopt,
                                                  std::nullopt, nullptr),
              -101);
    std::ifstream log(folder_ / "init.log");
    std::string line;
    std::getline(log, line);
    // The path is the first line of the log, so the function-word dictionary, which opened before
    // it, left no line of its own.
    EXPECT_EQ(line, missing);
}

TEST_F(OpeningFixture, UserDictionaryIsReloadedAfterAnEdit) {
    const std::string user = UserDictionary();
    ASSERT_EQ(dictionaries_.open_translation_dics(FunctionWords(), Common("jecom.dic"),
                                                  std::nullopt, user, nullptr),
              0);
    DictionaryLookup lookup(dictionaries_);
    std::array<LookupResult, kMaxLookupResults> results;
    const std::string key = Euc("学校");
    // The common dictionary does hold 学校, so a count of 0 shows that the search keeps to the kinds
    // it is asked for.
    EXPECT_EQ(lookup.multidic_search(DictionaryLookup::kUser, key.c_str(), results.data(), 1), 0);
    // The user-dictionary writer changes the file in place.
    TranslationDictionaryWriter writer(TranslationDictionaryLayout{});
    writer.Add(Word("学校", "名", "school\tn\n"));
    Overwrite(user, writer);
    // The same lookup object is used before and after the reload; it need not be built again.
    ASSERT_EQ(dictionaries_.tdic_reload_user_dics(), 0);
    EXPECT_EQ(lookup.multidic_search(DictionaryLookup::kUser, key.c_str(), results.data(), 1), 1);
}

// The index areas lie one after another in one room: a reload that grows a
// user dictionary's index reads it elsewhere, and the index after it (an
// extra common dictionary's) stays whole.
TEST_F(OpeningFixture, AReloadThatGrowsAnIndexLeavesTheNextIndexWhole) {
    const std::string user = UserDictionary();
    // The extra common dictionary is found by name in the folder of jecom.dic and takes slot 18.
    settings_["DICT_COMM_OPTIONAL"] = "extra";
    WriteDictionary(folder_, "extra.dic", {Word("学会", "名", "society\tn\n")});
    ASSERT_EQ(dictionaries_.open_translation_dics(FunctionWords(), Common("jecom.dic"),
                                                  std::nullopt, user, nullptr),
              0);
    const std::size_t indexBefore = dictionaries_.Slot(kUserDictionary).index.size();
    const auto& extra = dictionaries_.Slot(DictionarySlot(kCommonDictionary, 1));
    ASSERT_TRUE(extra.Open());
    // The slot's index is only a span over memory the slots own, so the bytes are copied here to
    // have something independent to compare with after the reload.
    const std::vector<std::uint8_t> extraIndex(extra.index.begin(), extra.index.end());
    // Hundreds of kana words: an index many times the size of the first.
    TranslationDictionaryWriter writer(TranslationDictionaryLayout{});
    const std::string kana = "かきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも";
    // Each kana takes 3 bytes in UTF-8: 90 bytes make 30 kana, and pairing each with each gives
    // 900 words.
    for (std::size_t first = 0; first < kana.size(); first += 3) {
        for (std::size_t second = 0; second < kana.size(); second += 3) {
            writer.Add(Word(kana.substr(first, 3) + kana.substr(second, 3), "名", "kana\tn\n"));
        }
    }
    writer.Add(Word("学生", "名", "pupil\tn\n"));
    Overwrite(user, writer);
    ASSERT_EQ(dictionaries_.tdic_reload_user_dics(), 0);
    // Guards the premise: if the new index were not much larger it could fit where the old one
    // lay, and the checks below would prove nothing.
    ASSERT_GT(dictionaries_.Slot(kUserDictionary).index.size(), 4 * indexBefore);
    DictionaryLookup lookup(dictionaries_);
    const auto translation = [&](std::uint32_t kinds, std::string_view word) {
        return TranslationOf(lookup, kinds, word);
    };
    EXPECT_TRUE(
        std::equal(extra.index.begin(), extra.index.end(), extraIndex.begin(), extraIndex.end()));
    EXPECT_EQ(translation(DictionaryLookup::kCommon, "学校"), "school\tn\n");
    EXPECT_EQ(translation(DictionaryLookup::kUser, "学生"), "pupil\tn\n");
    // もも is the last pair the loops add, so finding it shows that the grown index was taken in
    // beyond its first words.
    EXPECT_EQ(translation(DictionaryLookup::kUser, "もも"), "kana\tn\n");
}

TEST_F(OpeningFixture, EntriesReadBeforeAUserDictionaryReloadAreNotServedAfterIt) {
    const std::string user = UserDictionary();
    ASSERT_EQ(dictionaries_.open_translation_dics(FunctionWords(), Common("jecom.dic"),
                                                  std::nullopt, user, nullptr),
              0);
    DictionaryLookup lookup(dictionaries_);
    const auto translation = [&] { return TranslationOf(lookup, DictionaryLookup::kUser, "学生"); };
    // The old entry has to be read before the reload, so that a stale copy could exist and be
    // caught afterwards.
    ASSERT_EQ(translation(), "student\tn\n");
    // The same word at the same place with a new translation.
    TranslationDictionaryWriter writer(TranslationDictionaryLayout{});
    writer.Add(Word("学生", "名", "pupil\tn\n"));
    Overwrite(user, writer);
    ASSERT_EQ(dictionaries_.tdic_reload_user_dics(), 0);
    EXPECT_EQ(translation(), "pupil\tn\n");
}

// Entries are read from a mapping (common, technical) or from the file
// (user), through one buffer: entries read from one, then another, then the
// first again, each give their own text.
TEST_F(OpeningFixture, EntriesOfEachDictionaryKeepTheirOwnBytes) {
    const std::string user = UserDictionary();
    const std::string technical =
        WriteDictionary(folder_, "tech.jtd", {Word("学会", "名", "society\tn\n")});
    ASSERT_EQ(dictionaries_.open_translation_dics(FunctionWords(), Common("jecom.dic"), technical,
                                                  user, nullptr),
              0);
    DictionaryLookup lookup(dictionaries_);
    const auto translation = [&](std::uint32_t kinds, std::string_view word) {
        return TranslationOf(lookup, kinds, word);
    };
    // The second round reads the user entry again after the technical one was the last in the
    // shared buffer, so leftover bytes would show up as the wrong translation.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(translation(DictionaryLookup::kUser, "学生"), "student\tn\n") << round;
        EXPECT_EQ(translation(DictionaryLookup::kCommon, "学校"), "school\tn\n") << round;
        EXPECT_EQ(translation(DictionaryLookup::kTechnical, "学会"), "society\tn\n") << round;
    }
}

TEST_F(OpeningFixture, CutFilesGiveTheirReadCodes) {
    const std::string fw = FunctionWords();
    const std::string whole = Common("whole.dic");
    const auto size = std::filesystem::file_size(whole);
    // The file holds header, code table, first-character area, index, data, free extents.
    const std::uint32_t indexAt = 256 + 12288 + 29952;
    struct Case {
        std::uintmax_t size;
        int expected;
    };
    // 100 bytes end inside the 256-byte header. 5000 end inside the code table, which runs from
    // 256 to 12544. 42506 leave 10 bytes of the index. The last cut spares everything read at
    // open, so opening succeeds.
    const Case cases[] = {{100, -103}, {5000, -113}, {indexAt + 10, -127}, {size - 300, 0}};
    for (const auto& c : cases) {
        const std::string cut = folder_ / "cut.dic";
        // Each cut starts from the whole file. The sizes rise from case to case, and resizing an
        // already cut file upwards would fill it with zeros instead of the real bytes.
        std::filesystem::copy_file(whole, cut, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file(cut, c.size);
        EXPECT_EQ(dictionaries_.open_translation_dics(fw, cut, std::nullopt, std::nullopt, nullptr),
                  c.expected)
            << c.size;
        if (c.expected != 0) continue;
        // The data pages are read on demand: the entry of a cut data area cannot be read.
        DictionaryLookup lookup(dictionaries_);
        std::array<LookupResult, kMaxLookupResults> results;
        const std::string key = Euc("学校");
        // The index is intact, so the word is still found; the loss appears only when its entry is
        // fetched.
        ASSERT_EQ(lookup.multidic_search(DictionaryLookup::kCommon, key.c_str(), results.data(), 1),
                  1);
        TranslationRecord record;
        std::string buffer;
        EXPECT_EQ(trbuf_merge_entries(dictionaries_, results[0].address, results[0].merged, 0x40,
                                      record, buffer),
                  -1);
        dictionaries_.close_translation_dics();
    }
}

TEST_F(OpeningFixture, LexiconVersionsMustAgree) {
    TranslationDictionaryLayout v1;
    v1.lexiconVersion = 1;
    TranslationDictionaryLayout v2;
    v2.lexiconVersion = 2;
    const std::string fw = FunctionWords(v1);
    // A start value different from the expected 1 shows that the open wrote the version.
    std::int16_t version = -5;
    ASSERT_EQ(dictionaries_.open_translation_dics(fw, Common("a.dic"), std::nullopt, std::nullopt,
                                                  &version),
              0);
    EXPECT_EQ(version, 1);
    dictionaries_.close_translation_dics();
    // Closing twice is allowed: the second call finds nothing open, and the open that follows
    // still gets as far as comparing versions.
    dictionaries_.close_translation_dics();
    EXPECT_EQ(dictionaries_.open_translation_dics(fw, Common("b.dic", v2), std::nullopt,
                                                  std::nullopt, nullptr),
              -110);
}

TEST_F(OpeningFixture, OpenTwiceIsRefusedAndStateTellsWhatIsMissing) {
    const std::string fw = FunctionWords();
    const std::string com = Common("jecom.dic");
    ASSERT_EQ(dictionaries_.open_translation_dics(fw, com, std::nullopt, std::nullopt, nullptr), 0);
    // The value is 0x01 | 0x08 = 0x09. IsOpen tests the 0x60 bits, which are clear here but set in
    // kStateClosed (0xFF).
    EXPECT_EQ(dictionaries_.State(),
              TranslationDictionaries::kStateNoTechnical | TranslationDictionaries::kStateNoUser);
    EXPECT_EQ(dictionaries_.open_translation_dics(fw, com, std::nullopt, std::nullopt, nullptr),
              -401);
}

TEST_F(OpeningFixture, ExtraNamesFromSettings) {
    const std::string base = folder_ / "tech.jtd";
    struct Case {
        std::optional<std::string> value;
        int result;
        std::vector<std::string> names;
    };
    // A missing, empty or "_Null_" setting means no extras and is not an error. Names get the
    // folder and extension of the base path, so "a" becomes a.jtd. Eight names are one too many,
    // since a kind has eight places and the main dictionary takes one. ".." is refused as a name.
    const Case cases[] = {
        {std::nullopt, 0, {}},       {"", 0, {}},
        {"_Null_", 0, {}},           {"a/b", 0, {"a.jtd", "b.jtd"}},
        {"1/2/3/4/5/6/7/8", -1, {}}, {"..", -1, {}},
    };
    for (const auto& c : cases) {
        if (c.value)
            settings_["DICT_TECH_OPTIONAL"] = *c.value;
        else
            settings_.erase("DICT_TECH_OPTIONAL");
        std::vector<DictionaryRequest> requests;
        EXPECT_EQ(dictionaries_.tdic_optional_names(kTechnicalDictionary, base, requests),
                  c.result);
        if (c.result != 0) continue;
        ASSERT_EQ(requests.size(), c.names.size());
        for (std::size_t i = 0; i < requests.size(); ++i) {
            EXPECT_EQ(*requests[i].path, folder_ / c.names[i]);
            EXPECT_EQ(requests[i].kind, kTechnicalDictionary);
        }
    }
    std::vector<DictionaryRequest> requests;
    // The name itself is usable, so the -1 comes from the base path, which has no folder to look
    // in.
    settings_["DICT_TECH_OPTIONAL"] = "a";
    EXPECT_EQ(dictionaries_.tdic_optional_names(kTechnicalDictionary, "nofolder.jtd", requests),
              -1);
}

TEST_F(OpeningFixture, ExtraDictionariesTakeTheirSlots) {
    const std::string fw = FunctionWords();
    Common("second.dic");
    Common("third.dic");
    settings_["DICT_COMM_OPTIONAL"] = "second/third";
    ASSERT_EQ(dictionaries_.open_translation_dics(fw, Common("jecom.dic"), std::nullopt,
                                                  std::nullopt, nullptr),
              0);
    // DictionarySlot(1, 1) is 1 - 7 + 24 = 18 and the next extra takes 19. Extra slots run 4 to 10
    // for user, 11 to 17 for technical and 18 to 24 for common dictionaries.
    EXPECT_TRUE(dictionaries_.Slot(18).Open());
    EXPECT_TRUE(dictionaries_.Slot(19).Open());
    EXPECT_FALSE(dictionaries_.Slot(20).Open());
    EXPECT_EQ(DictionarySlot(kUserDictionary, 1), 4);
    EXPECT_EQ(DictionarySlot(kTechnicalDictionary, 7), 17);
}

TEST_F(OpeningFixture, OldDetailModeUserDictionaryIsConvertedOnFirstOpening) {
    TranslationDictionaryLayout detail;
    detail.detailMode = true;
    const std::string fw = FunctionWords(detail);
    const std::string com = Common("jecom.dic", detail);
    const std::string user = WriteDictionary(
        folder_, "old.jud",
        {Word("学生", "名", "student\tn\n"), Word("学校", "名", "my school\tn\n")}, detail);
    // Back to the old form, in 2-byte units; then the common kind cannot take it.
    ASSERT_EQ(tdic_convert_file(user, 1, ScrambleKey::Default()), 0);
    // A file already in the old form is refused, so its addresses cannot be scaled twice; -11
    // below is the same refusal in the other direction.
    ASSERT_EQ(tdic_convert_file(user, 1, ScrambleKey::Default()), -12);
    EXPECT_EQ(dictionaries_.open_translation_dics(fw, user, std::nullopt, std::nullopt, nullptr),
              -109);

    ASSERT_EQ(dictionaries_.open_translation_dics(fw, com, std::nullopt, user, nullptr), 0);
    // Being refused as already current shows that the open converted the file on disk, not just
    // its copy in memory.
    EXPECT_EQ(tdic_convert_file(user, 0, ScrambleKey::Default()), -11);
    DictionaryLookup lookup(dictionaries_);
    std::array<LookupResult, kMaxLookupResults> results;
    const std::string key = Euc("学校");
    ASSERT_EQ(lookup.multidic_search(DictionaryLookup::kUser, key.c_str(), results.data(), 1), 1);
    // Finding the word tests the index alone; reading its text follows the converted address into
    // the data area.
    const auto entry = ReadDictionaryEntry(dictionaries_, results[0].address);
    ASSERT_TRUE(entry && entry->fields[6]);
    EXPECT_EQ(entry->fields[6]->substr(2), "my school\tn\n");
}

}  // namespace
}  // namespace je
