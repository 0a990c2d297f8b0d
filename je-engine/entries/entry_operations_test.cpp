/*
 * Checks registration, deletion and candidate listing on real user dictionary files, reading them
 * back to compare the stored bytes. The fixture copies the master dictionary to a file of its own
 * and opens the user dictionary set on it; Add then registers through dic_add_entry with storing
 * on. Most tests work in one process, while the last forks a child that registers a word and lets
 * the parent look it up. Words and names are compared as EUC-JP bytes, and converted to UTF-8 for
 * messages.
 */
#include "je-engine/entries/entry_operations.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/dictionary/user_dictionary.h"
#include "je-engine/entries/word_listing.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/lookup/translation_dictionaries.h"

namespace je {
namespace {

using testing::Euc;

const std::string kNounName = "\xCC\xBE\xBB\xEC";                                   // 名詞
const std::string kGodanName = "\xB8\xDE\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC";  // 五段活用動詞
const std::string kIchidanName =
    "\xB0\xEC\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC";  // 一段活用動詞

class EntryOperations : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = home_.Path() / "user.jud";
        std::filesystem::copy_file(std::string(ZT_BINARY_DIR) + "/share/ztpro/je/jeuser.master",
                                   path_);
        // The copy has to exist before the set is opened on it. A fatal failure here skips the
        // test body, but TearDown still runs.
        ASSERT_EQ(user_dic_set_open(path_.string()), 0);
    }
    void TearDown() override { user_dic_set_free(); }

    // The empty argument is targetPos, whose value dic_add_entry does not use. The registration
    // text is dropped, since the tests look at the file instead.
    int Add(const std::string& word, const std::string& pos, const std::string& english,
            const std::string& properties = "") {
        std::string text;
        return dic_add_entry(path_, true, word, pos, english, "", properties, text);
    }

    // Must stay above runtime_, whose initializer asks it for a folder: members are built in the
    // order of declaration and destroyed in reverse.
    testing::EngineHome home_;
    testing::ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
    std::filesystem::path path_;
};

TEST_F(EntryOperations, RegistrationStoresStemLabelAndCodes) {
    ASSERT_EQ(Add(Euc("本"), kNounName, "book"), 0);
    ASSERT_EQ(Add(Euc("書く"), kGodanName, "write"), 0);
    ASSERT_EQ(Add(Euc("食べる"), kIchidanName, "eat"), 0);
    // The same registration again is no error and changes nothing.
    const auto before = std::filesystem::last_write_time(path_);
    ASSERT_EQ(Add(Euc("本"), kNounName, "book"), 0);
    EXPECT_EQ(std::filesystem::last_write_time(path_), before);

    const UserDictionary dictionary = UserDictionary::Open(path_);
    struct Stored {
        std::string key;
        std::string pos;
        std::string label;
        std::string targets;
    };
    // The noun is stored whole, while the verbs lose their ending to the label: 書く becomes 書 with
    // 五か, and 食べる becomes 食べ with 下ば, although the short code of its row is 一. Each stored target
    // line ends in a newline that the registration text does not have.
    const Stored expected[] = {
        {Euc("本"), Euc("名"), "M", "book\tnCQS\n"},
        {Euc("書"), Euc("五か"), "D", "write\tvCSWD\x01\x01\x01\x01\n"},
        {Euc("食べ"), Euc("下ば"), "D", "eat\tvVSIE\x01\x01\x01\x01\n"},
    };
    for (const auto& e : expected) {
        const std::size_t at = dictionary.Find(e.key, e.pos);
        // Has to be fatal, because npos would index far outside the words below.
        ASSERT_NE(at, UserDictionary::npos) << testing::Utf8(e.key);
        EXPECT_EQ(dictionary.Words()[at].label, e.label);
        EXPECT_EQ(dictionary.Words()[at].targetWords, e.targets);
    }
}

TEST_F(EntryOperations, BadArgumentsTouchNoFile) {
    // The write time also reveals a save that leaves the same contents, which the word check at
    // the end would not.
    const auto before = std::filesystem::last_write_time(path_);
    struct Case {
        std::string word;
        std::string pos;
        std::string english;
        std::string properties;
    };
    // The cases follow the order of the checks in dic_add_entry: English word, row, conjugation,
    // property codes. "noun" fails because registration looks rows up by their full Japanese name
    // and, unlike genkei_list, does not try the English one.
    const Case cases[] = {
        {Euc("本"), kNounName, "b\xA4\xA2k", ""},                    // a Japanese character
        {Euc("本"), kNounName, "", ""},                              // no English word
        {Euc("本"), "noun", "book", ""},                             // no such row
        {Euc("本"), kGodanName, "book", ""},                         // no verb ending
        {Euc("本"), kNounName, "book", "\xCA\xA3\xBF\xF4\xB7\xC1"},  // odd property parts
    };
    for (const auto& c : cases) {
        engine_error_reset();
        EXPECT_EQ(Add(c.word, c.pos, c.english, c.properties), -1) << c.english;
    }
    EXPECT_EQ(std::filesystem::last_write_time(path_), before);
    EXPECT_TRUE(UserDictionary::Open(path_).Words().empty());
}

TEST_F(EntryOperations, DeletionRemovesTheRegistration) {
    ASSERT_EQ(Add(Euc("本"), kNounName, "book"), 0);
    ASSERT_EQ(Add(Euc("本"), kNounName, "volume"), 0);
    EXPECT_EQ(dic_del_entry(path_, Euc("本"), Euc("名"), "book"), 0);
    // The line of volume must survive the deletion of book; at() throws, and so fails the test, if
    // no word is left.
    EXPECT_EQ(UserDictionary::Open(path_).Words().at(0).targetWords, "volume\tnCQS\n");
    EXPECT_EQ(dic_del_entry(path_, Euc("本"), Euc("名"), "book"), 0);  // not there: no error
    EXPECT_EQ(dic_del_entry(path_, "abc", Euc("名"), "book"), 3);
    EXPECT_EQ(dic_del_entry(path_, Euc("本"), Euc("名"), "volume"), 0);
    // Removing the last target removes the word as well, rather than leaving it with empty
    // targets.
    EXPECT_TRUE(UserDictionary::Open(path_).Words().empty());
}

// Deletion candidates: each dictionary's entries, then what learning
// registered; a learned line the entry already shows is not repeated.
TEST_F(EntryOperations, DeletionCandidatesOfDictionariesAndLearning) {
    const std::filesystem::path optional = home_.Path() / "extra.jud";
    // Copied before the first Add, so the second dictionary starts without the words registered in
    // the first.
    std::filesystem::copy_file(path_.parent_path() / "user.jud", optional);
    ASSERT_EQ(Add(Euc("本"), kNounName, "book"), 0);
    ASSERT_EQ(Add(Euc("食べる"), kIchidanName, "eat"), 0);
    std::string registration;
    // This is not the file the set was opened on: the path argument alone decides which dictionary
    // is changed.
    ASSERT_EQ(dic_add_entry(optional, true, Euc("本"), kNounName, "volume", "", "", registration),
              0);
    // The first item repeats book, which the dictionary holds, and adds tome, which it does not;
    // the second is a word that neither dictionary has.
    const std::vector<LearnedRegistration> learned = {
        {Euc("本"), Euc("名"), {"book	nCQS", "tome	nCQS"}},
        {Euc("猫"), Euc("名"), {"cat	nCQS"}},
    };
    // Builds one expected entry: four fields each closed by 0x11, then each line, 0x12, its
    // English word up to the tab, and 0x13. For 猫 the last part is cat, a tab, nCQS, 0x12, cat.
    auto entry = [](const std::string& key, const std::string& code, const std::string& form,
                    const std::string& name, std::vector<std::string> lines) {
        std::string text;
        for (const std::string& field : {key, code, form, name}) text += field + '\x11';
        for (const auto& line : lines)
            text += line + '\x12' + line.substr(0, line.find('\t')) + '\x13';
        // The last 0x13 turns into the 0x14 that ends an entry. At least one line is needed, or
        // this would overwrite the 0x11 after the name.
        text.back() = '\x14';
        return text;
    };
    const std::string noun = Euc("名"), nounName = Euc("名詞");
    const std::string book =
        entry(Euc("本"), noun, Euc("本"), nounName, {"book\tnCQS", "tome\tnCQS"});
    const std::string volume = entry(Euc("本"), noun, Euc("本"), nounName, {"volume\tnCQS"});
    const std::string cat = entry(Euc("猫"), noun, Euc("猫"), nounName, {"cat\tnCQS"});
    // The key is the stored stem 食べ, while the form shown has its る back.
    const std::string eat = entry(Euc("食べ"), Euc("下ば"), Euc("食べる"), Euc("下一段動詞"),
                                  {"eat\tvVSIE\x01\x01\x01\x01"});
    struct Case {
        std::string word;
        std::vector<std::filesystem::path> dictionaries;
        std::vector<LearnedRegistration> learned;
        int result;
        std::string text;  // every entry ends with 0x14 here
    };
    // Entries come in the order of the dictionaries, and the learned tome joins the entry of the
    // first one only. A word found nowhere gives -3 and an empty text, so its expected string is
    // just the 0x14 added by the loop.
    const Case cases[] = {
        {Euc("本"), {path_}, {learned[0]}, 0, book},
        {Euc("本"), {path_, optional}, {learned[0]}, 0, book + volume},  // the optional one too
        {Euc("本"),
         {path_, optional},
         {},
         0,
         entry(Euc("本"), noun, Euc("本"), nounName, {"book\tnCQS"}) + volume},
        {Euc("猫"), {path_}, {learned[1]}, 0, cat},  // learned only
        {Euc("食べる"), {path_}, {}, 0, eat},
        {Euc("犬"), {path_, optional}, {}, -3, "\x14"},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(del_kouho_list(c.dictionaries, c.word, c.learned, text), c.result)
            << testing::Utf8(c.word);
        // The result has no 0x14 after its last entry; adding one lets the expected text be
        // entries simply strung together.
        EXPECT_EQ(testing::Utf8(text + '\x14'), testing::Utf8(c.text)) << testing::Utf8(c.word);
    }
}

TEST(GenkeiList, CandidatesOfTheRowsEnglishPartOfSpeech) {
    std::string out;
    // An empty part of speech counts as noun. The word itself comes first, then the shorter
    // candidates.
    EXPECT_EQ(genkei_list("boxes", "", out), 0);
    EXPECT_EQ(out,
              "boxes\x11"
              "boxe\x11"
              "box\x11");
    EXPECT_EQ(genkei_list("running", "\xB8\xDE\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC", out), 0);
    EXPECT_EQ(out, "running\x11runn\x11runne\x11run\x11");
    // The first row with "v" is the very 五段 row named in full above, so both calls give the same
    // list.
    EXPECT_EQ(genkei_list("running", "v", out), 0);
    EXPECT_EQ(out, "running\x11runn\x11runne\x11run\x11");
    EXPECT_EQ(genkei_list("running", "pre", out), -1);
}

// One process registers; the other's next lookup under the read lock sees it.
TEST_F(EntryOperations, AnotherProcessSeesARegistration) {
    testing::TemporaryFolder others;
    TranslationDictionaryLayout functionWords;
    functionWords.functionWordDictionary = true;
    const std::string fw = testing::WriteDictionary(
        others, "jefzk.dic", {testing::Word("の", "格助", "of\tp\n")}, functionWords);
    const std::string com =
        testing::WriteDictionary(others, "jecom.dic", {testing::Word("犬", "名", "dog\tn\n")});
    // The reload callback captures nothing, so it reaches the local object through this static
    // pointer.
    static TranslationDictionaries* dictionaries = nullptr;
    TranslationDictionaries open;
    dictionaries = &open;
    ASSERT_EQ(open.open_translation_dics(fw, com, std::nullopt, path_.string(), nullptr), 0);
    user_dic_set_reload([] { return dictionaries->tdic_reload_user_dics(); });
    ASSERT_EQ(user_dic_access_begin('R'), 0);
    ASSERT_EQ(user_dic_access_end('R'), 0);

    const std::string word = Euc("蜜柑箱");
    DictionaryLookup lookup(open);
    std::array<LookupResult, kMaxLookupResults> results;
    // Searches under the read lock. The length counts two-byte characters: 蜜柑箱 has 6 bytes and
    // needs length 3, so a match on a shorter beginning does not count.
    auto found = [&] {
        EXPECT_EQ(user_dic_access_begin('R'), 0);
        const int count =
            lookup.multidic_search(DictionaryLookup::kUser, word.c_str(), results.data(), 1);
        EXPECT_EQ(user_dic_access_end('R'), 0);
        return count > 0 && results[0].length * 2u == word.size();
    };
    // Shows that the word is unknown beforehand; otherwise the later success would prove nothing.
    EXPECT_FALSE(found());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running destructors or exit handlers, so the copied fixture
    // does not clean up files the parent still uses. The exit status carries the result back.
    if (child == 0) _exit(Add(word, kNounName, "orangebox") == 0 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The parent does not reload by hand; the read access inside found() has to bring the new word
    // in.
    EXPECT_TRUE(found());
    // Cleared before the local dictionaries go out of scope, so that no later access calls back
    // into a destroyed object.
    user_dic_set_reload(nullptr);
    dictionaries = nullptr;
}

}  // namespace
}  // namespace je
