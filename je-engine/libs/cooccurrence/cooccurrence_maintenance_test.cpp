/*
 * Runs the maintenance calls on real dictionary files in a folder made for each test. What was
 * saved is read back through a CooccurrenceDictionary opened afresh, so the checks see the file
 * and not the state of the object that wrote it. Some tests fork a child that registers rules
 * through its own object, to show that another process sees the change or that a killed writer
 * leaves whole rules. The last test reads the dictionary the build made.
 */
#include "je-engine/libs/cooccurrence/cooccurrence_maintenance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/lookup/cooccurrence_words.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "platform/win32/file_fault_for_tests.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

// Only the headword is converted to EUC-JP; the rule text goes in as given. The number is 0
// because registration assigns it.
KyokiRule Verb(std::string_view entry, std::string rule) {
    return KyokiRule{Euc(entry), "v", 0, 5, "verb", std::move(rule)};
}

// Every rule of the file, "entry number rule" per line, in headword order.
std::string RulesOf(const std::string& path) {
    const CooccurrenceDictionary dictionary(path);
    std::string rules;
    for (const auto& entry : dictionary.Index(CooccurrenceDictionary::IndexKind::Rule))
        ForEachRuleRecord(dictionary.PageOf(CooccurrenceDictionary::IndexKind::Rule, entry),
                          [&](const KyokiRule& rule, std::size_t, std::size_t) {
                              rules += Utf8(rule.entry) + " " + std::to_string(rule.number) + " " +
                                       Utf8(rule.rule) + "\n";
                              return true;
                          });
    return rules;
}

class Maintenance : public ::testing::Test {
  protected:
    // Must stay first: folder_ and runtime_ are initialised from it, and path_ from folder_, in
    // order of declaration.
    testing::EngineHome home_;
    std::string folder_ = home_.Dir("user");
    std::string path_ = folder_ + "/kyoki.jkd";
    testing::ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
    std::ostringstream log_;
};

TEST_F(Maintenance, RegistersSearchesDeletesAndDumps) {
    CooccurrenceMaintenance dictionary(2, log_);
    ASSERT_EQ(dictionary.kyklib_dic_open(path_), 0);
    EXPECT_EQ(std::filesystem::file_size(path_), 124804u);
    int number = 0;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(
            dictionary.kyklib_register_locked(Verb("書く", "write" + std::to_string(i)), number),
            0);
        EXPECT_EQ(number, i);
    }
    // The same text as rule 2 under the same headword and type. The number is set to 0, not left
    // at 3.
    EXPECT_EQ(dictionary.kyklib_register_locked(Verb("書く", "write2"), number),
              CooccurrenceMaintenance::kDuplicate);
    EXPECT_EQ(number, 0);
    const KyokiRule connective{Euc("ために"),
                               "c",
                               0,
                               0,
                               "bun_setsuzoku",
                               Euc("ために = for(TOINF); {する(s)=(TOINF);勉強} ; 行く(5)")};
    EXPECT_EQ(dictionary.kyklib_register_locked(connective, number), 0);
    EXPECT_EQ(number, 1);
    std::vector<KyokiRule> rules;
    EXPECT_EQ(dictionary.kyoki_rule_lookup(Euc("書く"), rules), 0);
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[2].rule, "write3");
    EXPECT_EQ(rules[2].value, 5);
    // An unknown headword is no error: the result is 0, and the three rules found before are
    // cleared from the vector.
    EXPECT_EQ(dictionary.kyoki_rule_lookup(Euc("読む"), rules), 0);
    EXPECT_TRUE(rules.empty());

    // The pair record the engine reads.
    const CooccurrenceDictionary file(path_);
    const auto pairs = file.kyoki_pair_search(Euc("ために行く"), 50);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].mark, Euc("共接"));
    // The form is the place of the name among the known ones, counted from 1: IMP, INF, TOINF
    // gives 3.
    EXPECT_EQ(pairs[0].form, 3);
    // する(s) is the bare verb, so it keeps its whole text and gets class ss. In 行く(5) below, the
    // last kana く picks row k and is cut off, which leaves 行, a TAB and 5k.
    EXPECT_EQ(pairs[0].nearBefore, Euc("する\tss"));
    EXPECT_EQ(pairs[0].before[0], Euc("勉強"));
    EXPECT_EQ(pairs[0].nearAfter, Euc("行\t5k"));

    std::ostringstream dump;
    int count = 0;
    EXPECT_EQ(dictionary.kyklib_dump_locked(dump, count), 0);
    EXPECT_EQ(count, 4);
    // Headword order is byte order in EUC-JP: hiragana start with A4 and come before the kanji 書,
    // though ために was registered last.
    EXPECT_EQ(Utf8(dump.str()),
              "bun_setsuzoku: ために = for(TOINF); {する(s)=(TOINF);勉強} ; 行く(5)\r\n"
              "verb: write1\r\nverb: write2\r\nverb: write3\r\n");

    EXPECT_EQ(dictionary.kyklib_delete_locked(Euc("書く"), "v", "verb", 4),
              CooccurrenceMaintenance::kNoSuchRule);
    // Taking out rule 2 does not renumber the others: the file then holds 1 and 3.
    EXPECT_EQ(dictionary.kyklib_delete_locked(Euc("書く"), "v", "verb", 2), 0);
    EXPECT_EQ(dictionary.kyklib_delete_locked(Euc("ために"), "c", "bun_setsuzoku", 1), 0);
    EXPECT_TRUE(CooccurrenceDictionary(path_).kyoki_pair_search(Euc("ために"), 50).empty());
    EXPECT_EQ(RulesOf(path_), "書く 1 write1\n書く 3 write3\n");
    // A dictionary begun again reads what was saved.
    CooccurrenceMaintenance again(2, log_);
    ASSERT_EQ(again.kyklib_dic_open(path_), 0);
    EXPECT_EQ(again.kyoki_rule_lookup(Euc("書く"), rules), 0);
    EXPECT_EQ(rules.size(), 2u);
}

TEST_F(Maintenance, ManyRulesSplitPagesAndDumpInHeadwordOrder) {
    CooccurrenceMaintenance dictionary(2, log_);
    ASSERT_EQ(dictionary.kyklib_dic_open(path_), 0);
    int number = 0;
    for (int i = 0; i < 200; ++i) {
        // 7 and 200 share no factor, so each number from 0 to 199 comes once but out of order:
        // h1000, h1007, h1014, with h1003 only at i = 29. Rules therefore also go between stored
        // ones.
        const std::string head = "h" + std::to_string(1000 + (i * 7) % 200);
        ASSERT_EQ(dictionary.kyklib_register_locked(
                      KyokiRule{head, "v", 0, 0, "verb", head + std::string(30, '=')}, number),
                  0);
    }
    EXPECT_GT(CooccurrenceDictionary(path_).RulePageCount(), 2);
    std::ostringstream dump;
    int count = 0;
    EXPECT_EQ(dictionary.kyklib_dump_locked(dump, count), 0);
    EXPECT_EQ(count, 200);
    std::istringstream lines(dump.str());
    std::string line;
    // The first 11 characters are "verb: " (6), h and four digits; the CR that getline leaves at
    // the end of the line is not compared.
    for (int i = 0; std::getline(lines, line); ++i)
        EXPECT_EQ(line.substr(0, 11), "verb: h" + std::to_string(1000 + i));
}

TEST_F(Maintenance, RefusedRulesLeaveTheFileAsItWas) {
    CooccurrenceMaintenance dictionary(2, log_);
    ASSERT_EQ(dictionary.kyklib_dic_open(path_), 0);
    int number = 0;
    ASSERT_EQ(dictionary.kyklib_register_locked(Verb("書く", "write"), number), 0);
    const std::string before = testing::read_all(path_);
    const std::string longCondition(80, 'c');
    // The fifth and sixth have a single part after the English side, which kyoki_rule_split
    // rejects with an exception. The last two split without one, so their refusal comes from a
    // check made outside it.
    const KyokiRule refused[] = {
        KyokiRule{std::string(100, 'h'), "v", 0, 0, "verb", "r"},
        Verb("書く", std::string(2040, 'r')),
        Verb("書く", "say \"hello\""),
        KyokiRule{Euc("ために"), "c", 0, 0, "bun_setsuzoku", "no equals; a(5); b(5)"},
        KyokiRule{Euc("ために"), "c", 0, 0, "bun_setsuzoku", "x = for; 書く"},
        KyokiRule{Euc("ために"), "c", 0, 0, "bun_setsuzoku", "x = for; 書く(5)"},
        KyokiRule{Euc("ために"), "c", 0, 0, "bun_setsuzoku",
                  "x = for; {書く(5);" + longCondition + "}; b(d)"},
        KyokiRule{std::string(40, 'k'), "c", 0, 0, "meishi_kinou_yogen", "x = for; a=; b(d)"},
    };
    for (const KyokiRule& rule : refused) {
        EXPECT_EQ(dictionary.kyklib_register_locked(rule, number),
                  CooccurrenceMaintenance::kRefused)
            << rule.rule;
        EXPECT_EQ(testing::read_all(path_), before);
    }
}

TEST_F(Maintenance, AnExistingFileThatCannotBeOpenedIsLeftAlone) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the open.
    std::ofstream(path_) << "not a dictionary";
    CooccurrenceMaintenance dictionary(2, log_);
    EXPECT_EQ(dictionary.kyklib_dic_open(path_), CooccurrenceMaintenance::kFileFailed);
    EXPECT_EQ(testing::read_all(path_), "not a dictionary");
    int number = 0;
    EXPECT_EQ(dictionary.kyklib_register_locked(Verb("書く", "w"), number),
              CooccurrenceMaintenance::kFileFailed);
    EXPECT_EQ(testing::read_all(path_), "not a dictionary");
}

TEST_F(Maintenance, AFailedSaveKeepsTheRulesOfBeforeOrAfter) {
    CooccurrenceMaintenance dictionary(1, log_);
    ASSERT_EQ(dictionary.kyklib_dic_open(path_), 0);
    int attempt = 0;
    std::string expected;
    win32::testing::FailEachStepInTurn(EIO, [&](win32::testing::ScopedFileFault& fault) {
        // A new headword for each attempt means that a saved rule is number 1 and no duplicate.
        // The names rise (w100, w101), so appending to `expected` keeps headword order.
        const std::string head = "w" + std::to_string(100 + attempt++);
        int number = 0;
        const int result = dictionary.kyklib_register_locked(
            KyokiRule{head, "v", 0, 0, "verb", std::string(60, 'r')}, number);
        // Disarmed before the check, or the fault could strike the read in RulesOf.
        fault.Disarm();
        // After the rename the new file is already in place: the call reports an error, yet the
        // rule is there and has to be expected.
        if (result == 0 || fault.FailedAfterRename())
            expected += head + " 1 " + std::string(60, 'r') + "\n";
        EXPECT_EQ(RulesOf(path_), expected);
        if (result != 0) {
            EXPECT_EQ(result, CooccurrenceMaintenance::kFileFailed);
        }
    });
    // The next change starts from the file, whatever the failures left.
    int number = 0;
    ASSERT_EQ(dictionary.kyklib_register_locked(Verb("最後", "last"), number), 0);
    EXPECT_EQ(RulesOf(path_), expected + "最後 1 last\n");
}

// A child process that registers `count` rules, one at a time.
pid_t RegisterInChild(const std::string& path, int lockMode, int count) {
    // The parent gets the child's id at once. The child does not return from here: _exit skips the
    // test framework and the fixture's destructors, which are the parent's to run. Code 2 means
    // the open failed, 3 a registration.
    const pid_t child = fork();
    if (child != 0) return child;
    std::ostringstream log;
    CooccurrenceMaintenance dictionary(lockMode, log);
    if (dictionary.kyklib_dic_open(path) != 0) _exit(2);
    for (int i = 0; i < count; ++i) {
        int number = 0;
        const std::string head = "k" + std::to_string(1000 + i);
        if (dictionary.kyklib_register_locked(
                KyokiRule{head, "v", 0, 0, "verb", head + std::string(40, '.')}, number) != 0)
            _exit(3);
    }
    _exit(0);
}

TEST_F(Maintenance, TheEngineFindsARuleAnotherProcessRegistered) {
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove(path_);
        {
            CooccurrenceMaintenance creator(mode, log_);
            ASSERT_EQ(creator.kyklib_dic_open(path_), 0);
        }
        // Opened before the rule exists and used again after the child has run, so it must notice
        // the change without being reopened.
        CooccurrenceAccess engine(mode, log_);
        ASSERT_EQ(
            engine.kyoki_dic_open_file(
                "kyoki", [&](const std::string&) -> std::optional<std::string> { return path_; }),
            0);
        std::string text;
        EXPECT_EQ(engine.kyoki_rules_text("k1000", text), 0);
        // A file time of the same tick would hide the change in mode 1.
        std::filesystem::last_write_time(
            path_, std::filesystem::last_write_time(path_) - std::chrono::seconds(2));
        int status = 0;
        // A status of 0 means a normal end with code 0; a signal or the codes 2 and 3 make it
        // nonzero.
        ASSERT_EQ(waitpid(RegisterInChild(path_, mode, 1), &status, 0) > 0 && status == 0, true);
        EXPECT_EQ(engine.kyoki_rules_text("k1000", text), 1);
        EXPECT_EQ(text, "verb:k1000" + std::string(40, '.'));
    }
}

TEST_F(Maintenance, AWriterKilledAtAnyMomentLeavesWholeRules) {
    constexpr int kRules = 400;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::filesystem::remove(path_);
        const pid_t child = RegisterInChild(path_, 2, kRules);
        // From 2 ms in the first round to 35 ms in the last (2000 + 11 * 3000 microseconds), so
        // the kill falls at different points of the work.
        usleep(static_cast<useconds_t>(2000 + round * 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!std::filesystem::exists(path_)) continue;  // killed before it made the file
        // The rules there are the first ones registered, each whole.
        std::string expected;
        const std::string found = RulesOf(path_);
        std::vector<std::string> heads;
        // Collects heads up to the first one missing. A rule stored beyond such a gap is in
        // `found` but not in `expected`, so the comparison fails. The blank matches the head
        // column, since dots follow the head in the rule text.
        for (int i = 0; i < kRules; ++i) {
            const std::string head = "k" + std::to_string(1000 + i);
            if (found.find(head + " ") == std::string::npos) break;
            heads.push_back(head);
        }
        std::sort(heads.begin(), heads.end());
        for (const std::string& head : heads)
            expected += head + " 1 " + head + std::string(40, '.') + "\n";
        EXPECT_EQ(found, expected);
    }
}

// The default rules the build writes: every rule kept, and the expressions
// found in sentences where their conditions hold.
TEST(DefaultRules, BuiltIntoTheDefaultDictionary) {
    const std::string path = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/jekyoki.jkd";
    const CooccurrenceDictionary dictionary(path);
    struct Case {
        const char* sentence;
        const char* expression;
        bool found;
    };
    const Case cases[] = {
        {"日本について話す", "について", true},
        {"日本について", "について", false},  // no verb after it
        {"ユーザーによって異なる", "によって", true},
        {"名前として使う", "として", true},
        {"勉強するために行く", "ために", true},
        {"本を読みながら歩く", "ながら", true},
    };
    for (const Case& c : cases) {
        const std::string sentence = Euc(c.sentence);
        const std::size_t at = sentence.find(Euc(c.expression));
        ASSERT_NE(at, std::string::npos) << c.sentence;
        bool found = false;
        // The search gives candidates for the text from the expression on; the check gets the
        // whole sentence, because conditions can also concern the words before it. One pair that
        // holds is enough.
        for (const KyokiPair& pair : dictionary.kyoki_pair_search(sentence.substr(at), 50))
            found = found || kyoki_pair_check(at, sentence, pair);
        EXPECT_EQ(found, c.found) << c.sentence;
    }
    testing::EngineHome home;
    testing::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Dir("run").c_str()};
    std::ostringstream log;
    CooccurrenceMaintenance maintenance(2, log);
    // The built file exists already, so the open creates nothing, and only a lookup follows.
    ASSERT_EQ(maintenance.kyklib_dic_open(path), 0);
    std::vector<KyokiRule> rules;
    EXPECT_EQ(maintenance.kyoki_rule_lookup(Euc("かける"), rules), 0);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(Utf8(rules[1].rule), "かける(1)=put on;眼鏡|めがね(を)=(O)");
}

}  // namespace
}  // namespace je
