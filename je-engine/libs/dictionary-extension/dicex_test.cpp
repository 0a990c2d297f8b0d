// The extension library loaded by name, as the interface layer loads it.
#include "je-engine/libs/dictionary-extension/dicex.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/dictionary/user_dictionary.h"
#include "je-engine/libs/dictionary-extension/dicex_test_support.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/translation_dictionaries.h"

namespace {

using je::testing::EngineHome;
using je::testing::read_all;

using je::testing::Euc;
using je::testing::PatchHeader;
using je::testing::Sjis;

// The library's entry points as typed pointers. decltype takes each type from the declaration in
// dicex.h, so a changed signature there changes the calls here with it.
struct Library {
    decltype(&jemtdicex_initialize) initialize;
    decltype(&jemtdicex_terminate) terminate;
    decltype(&jemtdicex_register_and_out) add;
    decltype(&jemtdicex_delete_2) remove;
    decltype(&jemtdicex_udic_batch_file_init) batchInit;
    decltype(&jemtdicex_udic_batch_file_process_data) batchStep;
    decltype(&jemtdicex_udic_batch_file_close) batchClose;
    decltype(&jemtdicex_get_last_error) lastError;
    decltype(&jemtdicex_get_dll_id) id;
};

// Loads the library once per process, at the first call, and never unloads it. SetUp makes that
// first call, so a forked child inherits the library already loaded.
const Library& Dicex() {
    static const Library library = [] {
        // RTLD_LOCAL keeps the library's symbols out of the global scope: its copy of the engine
        // core stays apart from the one linked into this test.
        void* handle = dlopen(ZT_DICEX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        auto get = [&](const char* name) { return dlsym(handle, name); };
        return Library{
            reinterpret_cast<decltype(&jemtdicex_initialize)>(get("jemtdicex_initialize")),
            reinterpret_cast<decltype(&jemtdicex_terminate)>(get("jemtdicex_terminate")),
            reinterpret_cast<decltype(&jemtdicex_register_and_out)>(
                get("jemtdicex_register_and_out")),
            reinterpret_cast<decltype(&jemtdicex_delete_2)>(get("jemtdicex_delete_2")),
            reinterpret_cast<decltype(&jemtdicex_udic_batch_file_init)>(
                get("jemtdicex_udic_batch_file_init")),
            reinterpret_cast<decltype(&jemtdicex_udic_batch_file_process_data)>(
                get("jemtdicex_udic_batch_file_process_data")),
            reinterpret_cast<decltype(&jemtdicex_udic_batch_file_close)>(
                get("jemtdicex_udic_batch_file_close")),
            reinterpret_cast<decltype(&jemtdicex_get_last_error)>(get("jemtdicex_get_last_error")),
            reinterpret_cast<decltype(&jemtdicex_get_dll_id)>(get("jemtdicex_get_dll_id")),
        };
    }();
    return library;
}

// Each test works on user.jud in the fixture's data directory. The library keeps its batch and
// dictionary set between calls, so every test has to leave both closed.
class Dicex_ : public je::testing::UserDictionaryLibraryTest {
  protected:
    void SetUp() override {
        UserDictionaryLibraryTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // asked for here.
        if (HasFatalFailure()) return;
        // dlsym gives null for a name it cannot find; the test stops here rather than calling
        // through it.
        ASSERT_TRUE(Dicex().add);
    }
    void TearDown() override {
        // Closes what a test left open, also when an ASSERT ended it early. A set still open would
        // be kept by the next initialize, whatever dictionary that one names.
        Dicex().batchClose();
        Dicex().terminate();
    }
    // The text goes in as EUC whatever block_.codeMode says, so a test that switches to Shift JIS
    // must encode its own text.
    int Add(std::string_view utf8) { return Dicex().add(&block_, "user", Euc(utf8).c_str()); }
    int Delete(std::string_view utf8) { return Dicex().remove(&block_, "user", Euc(utf8).c_str()); }
    // Reads the file from disk with this program's own copy of the dictionary code, so the tests
    // see what was really stored and not what the library holds in memory.
    std::vector<je::TranslationDictionaryWord> Words() {
        return je::UserDictionary::Open(data_ + "/user.jud").Words();
    }
    // The target-word lines of the word with this key, one per kind.
    std::vector<std::string> Lines(std::string_view keyUtf8) {
        std::vector<std::string> lines;
        for (const auto& w : Words())
            if (w.key == Euc(keyUtf8)) lines.push_back(w.targetWords);
        return lines;
    }
    void Write(const char* name, const std::string& text) {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
};

// The steps build on each other: every registration and deletion works on what the ones before
// left in 子猫 and 読む.
TEST_F(Dicex_, SingleRegistrationsMergeReplaceAndDelete) {
    EXPECT_EQ(Dicex().id(), 13);
    ASSERT_EQ(Add("子猫;名詞;;kitten((英品詞 noun));"), 0) << Dicex().lastError();
    ASSERT_EQ(Add("子猫;名詞;;cat((英品詞 noun));"), 0);
    // Both translations share one entry, the later registration first.
    EXPECT_EQ(Lines("子猫"), std::vector<std::string>{"cat\tn,\nkitten\tn,\n"});
    // An equal translation ("n" and "nd") is not added twice.
    ASSERT_EQ(Add("子猫;名詞;;cat((英品詞 noun)(冠詞 THE));"), 0);
    EXPECT_EQ(Lines("子猫"), std::vector<std::string>{"cat\tnd,\nkitten\tn,\n"});
    // The leading "*" replaces instead of merging: kitten goes, and cat is back to plain "n".
    ASSERT_EQ(Add("*子猫;名詞;;cat((英品詞 noun));"), 0);
    EXPECT_EQ(Lines("子猫"), std::vector<std::string>{"cat\tn,\n"});
    // The other registration kind is an entry of its own.
    ASSERT_EQ(Add("子猫;名詞;(登録 独立);kitty((英品詞 noun));"), 0);
    EXPECT_EQ(Lines("子猫").size(), 2u);

    // Deleting one of two translations keeps the entry's properties and case frame.
    ASSERT_EQ(Add("読む;動詞;(種類 五段)(意志性 有);read((英品詞 verb))/peruse((英品詞 "
                  "verb));kaku{[を]=obj}"),
              0);
    // The deletion names the conjugation, the translation and the case frame but leaves out (意志性
    // 有), and it still finds the entry.
    ASSERT_EQ(Delete("読む;動詞;(種類 五段);read((英品詞 verb));kaku{[を]=obj}"), 0)
        << Dicex().lastError();
    bool seen = false;
    for (const auto& w : Words()) {
        // Verbs are stored under their stem, so 読む is looked up as 読.
        if (w.key != Euc("読")) continue;
        seen = true;
        EXPECT_EQ(w.targetWords, "peruse\tv,\n");
        // The property that the deletion text did not mention is still there beside the remaining
        // translation.
        EXPECT_NE(w.codedWord.find("(ishi y)"), std::string::npos);
        EXPECT_TRUE(w.ruleFields.contains(1));
    }
    EXPECT_TRUE(seen);
    // Taking the last translation away removes the word itself.
    ASSERT_EQ(Delete("読む;動詞;(種類 五段);peruse((英品詞 verb));kaku{[を]=obj}"), 0);
    EXPECT_TRUE(Lines("読").empty());

    // Nothing stored: 411, the dictionary as it was.
    const std::string before = read_all(Path("user.jud"));
    EXPECT_NE(Delete("犬;名詞;;dog;"), 0);
    EXPECT_EQ(Dicex().lastError(), 411);
    EXPECT_EQ(read_all(Path("user.jud")), before);

    // The joined form: a translation both kinds hold is refused; one kind's goes.
    ASSERT_EQ(Add("子猫;名詞;;cat((英品詞 noun));"), 0);
    // Now both kinds of 子猫 hold cat, while kitty is only in the independent one.
    ASSERT_EQ(Add("子猫;名詞;(登録 独立);cat((英品詞 noun));"), 0);
    // The joined form is headword, translation and part of speech, each after a 0x01; the leading
    // one tells jemtdicex_delete_2 which form it has. "cat" must stay a literal of its own, since
    // "\x01cat" would take "ca" into the hex escape.
    const std::string joined = "\x01" + Euc("子猫") + "\x01" + "cat" + "\x01" + Euc("名");
    EXPECT_NE(Dicex().remove(&block_, "user", joined.c_str()), 0);
    EXPECT_EQ(Dicex().lastError(), 411);
    const std::string kitty = "\x01" + Euc("子猫") + "\x01" + "kitty" + "\x01" + Euc("名");
    EXPECT_EQ(Dicex().remove(&block_, "user", kitty.c_str()), 0) << Dicex().lastError();
    // An overlong part of speech after the tab is refused as 400, unlike the 411 of a translation
    // that cannot be settled.
    const std::string longPos =
        "\x01" + Euc("子猫") + "\x01" + "cat\tnounnounnoun" + "\x01" + Euc("名");
    EXPECT_NE(Dicex().remove(&block_, "user", longPos.c_str()), 0);
    EXPECT_EQ(Dicex().lastError(), 400);
}

// Independent verbs of eleven conjugations: more source parts of speech
// than the file has word-form classes; each stays independent.
TEST_F(Dicex_, IndependentEntriesBeyondTheFlagClasses) {
    int n = 0;
    for (const char* verb : {"書く", "泳ぐ", "話す", "待つ", "死ぬ", "遊ぶ", "読む", "取る", "買う",
                             "起きる", "食べる"}) {
        // The first nine verbs are 五段, the last two, 起きる and 食べる, 一段.
        const std::string kind = n++ < 9 ? "五段" : "一段";
        ASSERT_EQ(
            Add(std::string(verb) + ";動詞;(種類 " + kind + ")(登録 独立);go((英品詞 verb));"), 0)
            << verb << " " << Dicex().lastError();
    }
    ASSERT_EQ(Add("食べる;動詞;(種類 一段);eat((英品詞 verb));"), 0);
    // The merged entry is one of its own; the independent one keeps its kind.
    EXPECT_EQ(Lines("食べ").size(), 2u);
    // This one joins the independent entry made in the loop, so there are still two. A third
    // entry, or a single one, would mean that the kind had been lost.
    ASSERT_EQ(Add("食べる;動詞;(種類 一段)(登録 独立);consume((英品詞 verb));"), 0);
    EXPECT_EQ(Lines("食べ").size(), 2u);
}

// The refusal has to come before anything is written, so the file is compared byte for byte.
TEST_F(Dicex_, AReadOnlyImageIsNotWritten) {
    PatchHeader(Path("user.jud"), 136, 0x80, 0x80);
    const std::string before = read_all(Path("user.jud"));
    EXPECT_EQ(Add("猫;名詞;;cat;"), 1);
    EXPECT_EQ(Dicex().lastError(), 212);
    EXPECT_EQ(read_all(Path("user.jud")), before);
}

TEST_F(Dicex_, OpeningChecksItsSettings) {
    jemt_param_block none{};
    // An empty parameter block is refused with 201, a code mode outside 0 and 1 with 200.
    EXPECT_EQ(Dicex().initialize(&none, "user"), 1);
    EXPECT_EQ(Dicex().lastError(), 201);
    jemt_param_block mode = block_;
    mode.codeMode = 2;
    EXPECT_EQ(Dicex().initialize(&mode, "user"), 1);
    EXPECT_EQ(Dicex().lastError(), 200);
    // A name that leads out of the data directory gets 700, different from the 212 of a dictionary
    // that does not exist.
    EXPECT_EQ(Dicex().add(&block_, "../user", Euc("猫;名詞;;cat;").c_str()), 1);
    EXPECT_EQ(Dicex().lastError(), 700);
    EXPECT_EQ(Dicex().add(&block_, "absent", Euc("猫;名詞;;cat;").c_str()), 1);
    EXPECT_EQ(Dicex().lastError(), 212);
    // A second opening keeps the first dictionary.
    std::filesystem::copy_file(Path("user.jud"), Path("other.jud"));
    EXPECT_EQ(Dicex().initialize(&block_, "user"), 0);
    // The call reports success although "other" is not opened, so 0 does not tell the caller that
    // its dictionary is the open one.
    EXPECT_EQ(Dicex().initialize(&block_, "other"), 0);
    EXPECT_EQ(Dicex().terminate(), 0);
}

// The set opens only with the function words, the rule table of the
// dictionary's lexicon version and readable template dictionaries; each
// refusal leaves the dictionary as it was.
TEST_F(Dicex_, TheSetNeedsItsRuleTableFunctionWordsAndTemplates) {
    // Kept for the lexicon version case, which patches user.jud in place and can only be repaired
    // by writing the old bytes back.
    const std::string original = read_all(Path("user.jud"));
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::function<void()> repair;
        int error;
    };
    // These files are links in the test directory: removing one drops the link alone, and the
    // saved target is enough to make it again.
    const std::string fzk = std::filesystem::read_symlink(Path("jefzk.dic"));
    const std::string lextbl = std::filesystem::read_symlink(Path("jelextbl.dic"));
    // The last case puts a directory where the template file would be, so the name exists but
    // cannot be read as a file. It has its own code, 230.
    const Case cases[] = {
        {"no function words", [&] { std::filesystem::remove(Path("jefzk.dic")); },
         [&] { std::filesystem::create_symlink(fzk, Path("jefzk.dic")); }, 212},
        {"no rule table", [&] { std::filesystem::remove(Path("jelextbl.dic")); },
         [&] { std::filesystem::create_symlink(lextbl, Path("jelextbl.dic")); }, 212},
        {"another lexicon version", [&] { PatchHeader(Path("user.jud"), 225, 0x7F); },
         [&] { std::ofstream(Path("user.jud"), std::ios::binary) << original; }, 212},
        {"templates unreadable", [&] { std::filesystem::create_directory(Path("user.tem")); },
         [&] { std::filesystem::remove(Path("user.tem")); }, 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        // Read after the damage, because the version case itself changes user.jud; the comparison
        // is about what the refused calls do.
        const std::string before = read_all(Path("user.jud"));
        // Add opens a set of its own and initialize the shared one, so both ways of opening are
        // refused.
        EXPECT_EQ(Add("猫;名詞;;cat;"), 1);
        EXPECT_EQ(Dicex().lastError(), c.error);
        EXPECT_EQ(Dicex().initialize(&block_, "user"), 1);
        EXPECT_EQ(read_all(Path("user.jud")), before);
        c.repair();
        // Opening again after the repair shows that the refused attempt left nothing behind that
        // blocks the set.
        EXPECT_EQ(Dicex().initialize(&block_, "user"), 0) << Dicex().lastError();
        // Without this the set would stay open, and the next case's initialize would return 0 in
        // spite of its damage.
        EXPECT_EQ(Dicex().terminate(), 0);
    }
    EXPECT_EQ(Add("猫;名詞;;cat;"), 0) << Dicex().lastError();
}

// The batch file of the cases that matter, its result and log exactly, in
// both code modes.
TEST_F(Dicex_, BatchRegistersAndLogsEachLine) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Each mode starts from the empty master, or the second round would merge into the words
        // of the first.
        std::filesystem::copy_file(Path("jeuser.master"), Path("user.jud"),
                                   std::filesystem::copy_options::overwrite_existing);
        block_.codeMode = static_cast<std::int16_t>(mode);
        auto code = [&](std::string_view utf8) { return mode ? Sjis(utf8) : Euc(utf8); };
        const std::string eol = mode ? "\r\n" : "\n";
        // 9 bytes, 1600 letters and the semicolon make 1610 bytes in either code, above the
        // batch's line limit of 1500.
        const std::string longLine = code("長;名詞;;") + std::string(1600, 'a') + ";";
        // Four logical lines: 猫 with its tab-led continuation, the overlong one, ab and 犬. The
        // comment and the blank line show up in neither output. Input lines end in "\n" in both
        // modes; only the outputs follow the mode.
        Write("in.txt", "/* nouns\n\n" + code("猫;名詞;;cat((英品詞 noun))") + "\n\t" +
                            code("/kitty((英品詞 noun));") + "\n" + longLine + "\n" +
                            code("ab;名詞;;x;") + "\n" + code("犬;名詞;;dog((英品詞 noun));") +
                            "\n");
        ASSERT_EQ(Dicex().batchInit(&block_, 0, 1, Path("in.txt").c_str(), Path("out.txt").c_str(),
                                    Path("log.txt").c_str(), "user"),
                  0)
            << Dicex().lastError();
        // Takes 猫 and the overlong line: a refused line counts towards the number asked for.
        EXPECT_EQ(Dicex().batchStep(2), 0);
        EXPECT_EQ(Dicex().batchStep(-1), -1);
        // A batch at its end stays there: asking again gives -1 once more, not an error.
        EXPECT_EQ(Dicex().batchStep(3), -1);
        EXPECT_EQ(Dicex().batchClose(), 0);
        // The continuation is joined without its line break and tab, and reported as the one line
        // it became.
        EXPECT_EQ(read_all(Path("out.txt")),
                  "DR:" + code("猫;名詞;;cat((英品詞 noun))/kitty((英品詞 noun));") + eol +
                      "DR:" + code("犬;名詞;;dog((英品詞 noun));") + eol);
        // The overlong line is logged cut to 1499 bytes. The blank after the second message
        // belongs to its text.
        EXPECT_EQ(read_all(Path("log.txt")),
                  longLine.substr(0, 1499) + eol + code("//エラー内容=データが長すぎます。") + eol +
                      code("ab;名詞;;x;") + eol +
                      code("//エラー内容=日本語の文字種に誤りがあります。 ") + eol);
        // The key is compared in EUC for both modes, since the library converts input before it
        // stores it.
        EXPECT_EQ(Lines("猫"), std::vector<std::string>{"cat\tn,\nkitty\tn,\n"});

        // Deleting: one stored, one not.
        Write("del.txt",
              code("猫;名詞;;cat((英品詞 noun));") + "\n" + code("馬;名詞;;horse;") + "\n");
        // Uses the same result and log files again; they are truncated on opening, so the
        // registrations above must not appear in what follows.
        ASSERT_EQ(Dicex().batchInit(&block_, 1, 1, Path("del.txt").c_str(), Path("out.txt").c_str(),
                                    Path("log.txt").c_str(), "user"),
                  0);
        EXPECT_EQ(Dicex().batchStep(-1), -1);
        EXPECT_EQ(Dicex().batchClose(), 0);
        EXPECT_EQ(read_all(Path("out.txt")), "DD:" + code("猫;名詞;;cat((英品詞 noun));") + eol);
        EXPECT_EQ(
            read_all(Path("log.txt")),
            code("馬;名詞;;horse;") + eol + code("//エラー内容=辞書に登録されていません。") + eol);
        EXPECT_EQ(Lines("猫"), std::vector<std::string>{"kitty\tn,\n"});
    }
}

// A single registration while a batch is open works in a set of its own
// and leaves the batch's set working, with what the single one stored.
TEST_F(Dicex_, SingleOperationDuringABatch) {
    // Copied before any word is registered, so other.jud must end with the one word added to it
    // below.
    std::filesystem::copy_file(Path("user.jud"), Path("other.jud"));
    Write("in.txt",
          Euc("猫;名詞;;cat((英品詞 noun));") + "\n" + Euc("犬;名詞;;dog((英品詞 noun));") + "\n");
    ASSERT_EQ(Dicex().batchInit(&block_, 0, 1, Path("in.txt").c_str(), Path("out.txt").c_str(),
                                nullptr, "user"),
              0);
    // Stops after 猫 with 犬 still unread. The step has given up the write access, so a single
    // operation can take it.
    ASSERT_EQ(Dicex().batchStep(1), 0);
    ASSERT_EQ(Add("猫;名詞;;kitty((英品詞 noun));"), 0);
    // A single operation on another dictionary must not make the rest of the batch go there.
    ASSERT_EQ(Dicex().add(&block_, "other", Euc("鳥;名詞;;bird;").c_str()), 0);
    ASSERT_EQ(Dicex().batchStep(-1), -1);
    EXPECT_EQ(Dicex().batchClose(), 0);
    // kitty was added between the steps. Had the batch gone on with the dictionary as it was
    // before, storing 犬 would have lost it.
    EXPECT_EQ(Lines("猫"), std::vector<std::string>{"kitty\tn,\ncat\tn,\n"});
    EXPECT_EQ(Lines("犬").size(), 1u);
    EXPECT_EQ(je::UserDictionary::Open(Path("other.jud")).Words().size(), 1u);
}

// With a null log path the bad first line is dropped without a trace, and the line after it is
// still stored and reported.
TEST_F(Dicex_, BatchWithoutALogGoesOn) {
    Write("in.txt", Euc("ab;名詞;;x;") + "\n" + Euc("猫;名詞;;cat((英品詞 noun));") + "\n");
    ASSERT_EQ(Dicex().batchInit(&block_, 0, 1, Path("in.txt").c_str(), Path("out.txt").c_str(),
                                nullptr, "user"),
              0);
    EXPECT_EQ(Dicex().batchStep(-1), -1);
    EXPECT_EQ(Dicex().batchClose(), 0);
    EXPECT_EQ(read_all(Path("out.txt")), "DR:" + Euc("猫;名詞;;cat((英品詞 noun));") + "\n");
}

TEST_F(Dicex_, BatchOutputsNamingItsFilesAreRefused) {
    Write("in.txt", Euc("猫;名詞;;cat;") + "\n");
    const std::string before = read_all(Path("in.txt"));
    // Result and input are one file: 1102, before the result is opened and truncated.
    EXPECT_EQ(Dicex().batchInit(&block_, 0, 1, Path("in.txt").c_str(), Path("in.txt").c_str(),
                                nullptr, "user"),
              1102);
    // Another spelling of the input's path is recognised too. The log is checked first and has its
    // own code, 1101.
    EXPECT_EQ(Dicex().batchInit(&block_, 0, 1, Path("in.txt").c_str(), Path("out.txt").c_str(),
                                Path("./in.txt").c_str(), "user"),
              1101);
    // The dictionary is protected in the same way as the input.
    EXPECT_EQ(Dicex().batchInit(&block_, 0, 1, Path("in.txt").c_str(), Path("user.jud").c_str(),
                                nullptr, "user"),
              1102);
    EXPECT_EQ(read_all(Path("in.txt")), before);
    EXPECT_EQ(Dicex().batchInit(&block_, 0, 1, Path("none.txt").c_str(), Path("out.txt").c_str(),
                                nullptr, "user"),
              1100);
    // A step without a batch.
    Dicex().batchClose();
    // The set is closed as well as the batch, so the step reports 103 and reads nothing.
    EXPECT_EQ(Dicex().batchStep(1), 103);
}

// A batch in another process, killed at random lines, leaves a dictionary
// that opens with the lines before the kill; a reader in this process
// opens the dictionary whole at every moment of the batch.
TEST_F(Dicex_, BatchKilledAtAnyLineKeepsTheLinesBefore) {
    std::string batch;
    std::vector<std::string> keys;
    for (int i = 0; i < 120; ++i) {
        std::string key = Euc("語");
        // Two EUC characters of the 0xA4 row number the key. i = 85 gives second bytes 0xA6 (85 %
        // 80 = 5) and 0xA2 (85 / 80 = 1). Staying below 80 keeps the byte at 0xF0 or less, inside
        // the hiragana.
        key += static_cast<char>(0xA4);
        key += static_cast<char>(0xA1 + i % 80);
        key += static_cast<char>(0xA4);
        key += static_cast<char>(0xA1 + i / 80);
        keys.push_back(key);
        batch += key + Euc(";名詞;;word((英品詞 noun));") + "\n";
    }
    Write("in.txt", batch);
    // A fixed seed makes the kill points the same in every run.
    std::mt19937 random(88);
    std::size_t cut = 0;  // rounds the kill stopped before the end
    for (int round = 0; round < 3; ++round) {
        std::filesystem::copy_file(Path("jeuser.master"), Path("user.jud"),
                                   std::filesystem::copy_options::overwrite_existing);
        // Lines left from the round before would count as done before the child has opened its own
        // result file.
        std::filesystem::remove(Path("out.txt"));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (Dicex().batchInit(&block_, 0, 1, Path("in.txt").c_str(), Path("out.txt").c_str(),
                                  nullptr, "user") == 0)
                Dicex().batchStep(-1);
            // _exit leaves without the exit handlers and stream buffers inherited from the test
            // program, which belong to the parent.
            _exit(0);
        }
        // Between 5 and 84 reported lines, below the 120 of the batch, so that the kill can land
        // in the middle.
        const std::size_t killAt = 5 + random() % 80;
        std::size_t lastSeen = 0;
        // The bound ends the wait if the child never gets that far: 20000 rounds of 200
        // microseconds are at least 4 seconds.
        for (int wait = 0; wait < 20000; ++wait) {
            const std::string result = read_all(Path("out.txt"));
            const std::size_t done = std::count(result.begin(), result.end(), '\n');
            // The reader's view: always a whole dictionary, never fewer words.
            const std::size_t words = je::UserDictionary::Open(Path("user.jud")).Words().size();
            EXPECT_GE(words, lastSeen);
            lastSeen = words;
            if (done >= killAt) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that the dictionary and the result read next no
        // longer change.
        waitpid(child, &status, 0);
        const auto words = je::UserDictionary::Open(Path("user.jud")).Words();
        const std::string result = read_all(Path("out.txt"));
        const std::size_t done = std::count(result.begin(), result.end(), '\n');
        // Stored lines are the first ones, each line reported once stored.
        ASSERT_GE(words.size(), done);
        // A line is stored first and reported after, so a kill between the two leaves one word
        // more than reported lines, never one less.
        ASSERT_LE(words.size(), done + 1);
        cut += words.size() < keys.size() ? 1 : 0;
        // The stored words must be the first keys of the batch without a gap; their order in the
        // dictionary does not matter.
        for (std::size_t i = 0; i < words.size(); ++i)
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const auto& w) {
                return w.key == keys[i];
            })) << i;
    }
    // If every child had finished before its kill, the rounds would have shown nothing about an
    // interrupted batch.
    EXPECT_GT(cut, 0u);
}

// The engine's dictionary lookup in this process follows a batch in another
// one: after each reload every line the batch reported done is found.
TEST_F(Dicex_, EngineLookupFollowsABatchInAnotherProcess) {
    std::string batch;
    std::vector<std::string> keys;
    for (int i = 0; i < 60; ++i) {
        std::string key = Euc("語");
        key += static_cast<char>(0xA4);
        // 60 keys reach second byte 0xDC at most, so one numbering character is enough here.
        key += static_cast<char>(0xA1 + i);
        keys.push_back(key);
        batch += key + Euc(";名詞;;word((英品詞 noun));") + "\n";
    }
    Write("in.txt", batch);
    je::TranslationDictionaries dictionaries;
    // Opened before the fork, while user.jud has none of the keys; what the lookup finds later can
    // only come from a reload.
    ASSERT_EQ(dictionaries.open_translation_dics(Path("jefzk.dic"), Path("jecom.dic"), std::nullopt,
                                                 Path("user.jud"), nullptr),
              0);
    je::DictionaryLookup lookup(dictionaries);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 1;
        // The child passes its outcome on as its exit code: 0 only when the batch opened and ran
        // to the end of the input.
        if (Dicex().batchInit(&block_, 0, 1, Path("in.txt").c_str(), Path("out.txt").c_str(),
                              nullptr, "user") == 0)
            code = Dicex().batchStep(-1) == -1 ? 0 : 1;
        Dicex().batchClose();
        _exit(code);
    }
    std::array<je::LookupResult, je::kMaxLookupResults> results;
    int status = 0;
    bool running = true;
    while (running) {
        // Asked before the result is read, so the round that finds the child gone still does one
        // last reload, on the finished dictionary.
        running = waitpid(child, &status, WNOHANG) == 0;
        const std::string result = read_all(Path("out.txt"));
        // Counted before the reload. A reported line is already stored, so the dictionary loaded
        // afterwards must have at least these; the other way round, a line finished in between
        // would be missed.
        const std::size_t done = std::count(result.begin(), result.end(), '\n');
        ASSERT_EQ(dictionaries.tdic_reload_user_dics(), 0);
        for (std::size_t i = 0; i < done; ++i)
            ASSERT_EQ(lookup.multidic_search(je::DictionaryLookup::kUser, keys[i].c_str(),
                                             results.data(), 1),
                      1)
                << i;
    }
    // Guards against a child that failed early: with few or no reported lines the loop above would
    // have had little to check.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The last reload came after the child's end, so all 60 keys must be found, not only those
    // seen while it ran.
    for (const auto& key : keys)
        EXPECT_EQ(
            lookup.multidic_search(je::DictionaryLookup::kUser, key.c_str(), results.data(), 1), 1);
}

}  // namespace
