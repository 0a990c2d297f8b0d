// Each durable write of the browsing service (add, replace, delete, import)
// in a process of its own, killed at a random moment of the write: the user
// dictionary then holds the state before the write or the state after it (an
// import adds its entries one by one, so it holds the entries before and the
// first ones of the document).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "ej-engine/dictionary/ud_file.h"
#include "engine-server/browsing/browsing_test_support.h"

namespace {

using namespace browsing_testing;
using namespace std::chrono_literals;

// The parent passes the operation and the dictionary name to the child through these variables;
// without both of them the child test skips itself.
constexpr const char* kOperationVariable = "ZT_KILLED_WRITE_OPERATION";
constexpr const char* kDictionaryVariable = "ZT_KILLED_WRITE_DICTIONARY";
// Eight imported entries make nine allowed states: none of them, the first one, and so on up to
// all eight.
constexpr int kImported = 8;
constexpr int kSignalFd = 3;

// The number makes the words unique: Fruit(1, ...) is the noun "fruit1" with the plural "fruit1s".
EntryFields Fruit(int n, const std::u16string& translation) {
    const std::string number = std::to_string(n);
    const std::u16string word = u"fruit" + std::u16string(number.begin(), number.end());
    return Noun(word, word + u"s", translation);
}

const EntryFields kKept = Fruit(0, u"\u679C\u7269");
// The old and new entries share their source forms and differ in the translation alone, so a
// stored state shows which of the two survived a replace.
const EntryFields kOld = Fruit(1, u"\u308A\u3093\u3054");
const EntryFields kNew = Fruit(1, u"\u6843");

std::u16string ImportDocument() {
    std::u16string document = u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"1.0\">";
    for (int i = 0; i < kImported; ++i) {
        // Numbers 10 to 17 keep the imported words apart from fruit0 and fruit1, which the other
        // entries use.
        const EntryFields fields = Fruit(10 + i, u"\u8A33");
        document += u"<Entry><Language Name=\"English\"><POS>Noun</POS><Inflections><Singular>" +
                    fields.sourceForms[0].second +
                    u"</Singular></Inflections></Language><Language Name=\"Japanese\"><POS>Noun"
                    u"</POS><Inflections><Noun-Base-Form>\u8A33</Noun-Base-Form></Inflections>"
                    u"</Language></Entry>";
    }
    return document + u"</DictEntryExportData>";
}

using State = std::set<std::pair<std::u16string, std::u16string>>;

// An entry is reduced to its first source form and its translation, the same pair Stored() reads
// from the file, so the two sets compare directly.
State StateOf(std::initializer_list<EntryFields> entries) {
    State state;
    for (const EntryFields& fields : entries)
        state.emplace(fields.sourceForms[0].second, fields.translation);
    return state;
}

ComPtr<DictionaryBrowsingManager> ManagerOf(const std::u16string& dictionary) {
    ComPtr<TranslationPreferences> style = make_com<TranslationPreferences>();
    style->put_Preference(BStr(u"Dictionary_0").get(), BStr(dictionary).get());
    style->put_Preference(BStr(u"Dictionary_1").get(), BStr(u"").get());
    return make_com<DictionaryBrowsingManager>(static_cast<ITranslationPreferences2*>(style.get()));
}

// The child, run by the tests below (skipped otherwise): says it is ready on
// descriptor 3, makes the write the parent named, then says it is done.
TEST(KilledWriteChild, Run) {
    const char* operation = std::getenv(kOperationVariable);
    const char* dictionary = std::getenv(kDictionaryVariable);
    if (!operation || !dictionary) GTEST_SKIP();
    const std::u16string wideName = Utf8ToUtf16(dictionary);
    ComPtr<DictionaryBrowsingManager> manager = ManagerOf(wideName);
    const BStr name(wideName);
    // Everything any operation needs is built before the ready byte is sent, so the span the
    // parent measures and cuts into begins at the write itself.
    ComPtr<IDispatch> oldEntry = MakeEntry(manager.get(), kOld);
    ComPtr<IDispatch> newEntry = MakeEntry(manager.get(), kNew);
    const BStr document(ImportDocument());
    const std::string op = operation;
    ASSERT_EQ(::write(kSignalFd, "r", 1), 1);
    // An operation name that matches no branch leaves E_FAIL here, so the child fails its
    // assertion and never says it is done.
    HRESULT hr = E_FAIL;
    if (op == "add") hr = manager->UpdateEntry(name.get(), nullptr, newEntry.get(), nullptr);
    if (op == "replace")
        hr = manager->UpdateEntry(name.get(), oldEntry.get(), newEntry.get(), nullptr);
    if (op == "delete") hr = manager->UpdateEntry(name.get(), oldEntry.get(), nullptr, nullptr);
    if (op == "import") hr = manager->Import(name.get(), document.get(), nullptr, nullptr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(::write(kSignalFd, "d", 1), 1);
}

class KilledWriteTest : public BrowsingTest {
  protected:
    std::filesystem::path File() const { return UserFolder() / name_; }

    // A dictionary of its own for each round, holding the entries.
    void Reset(std::initializer_list<EntryFields> entries) {
        // A fresh name per call, Mine1.ZPUEJ, Mine2.ZPUEJ and so on, so no round opens a file an
        // earlier killed child has touched. File() and RunChild use this name, so Reset must come
        // before them.
        name_ = "Mine" + std::to_string(++rounds_) + ".ZPUEJ";
        const std::u16string name = Utf8ToUtf16(name_);
        CreateUserDictionary(name);
        ComPtr<DictionaryBrowsingManager> manager = ManagerOf(name);
        for (const EntryFields& fields : entries)
            ASSERT_EQ(manager->UpdateEntry(BStr(name).get(), nullptr,
                                           MakeEntry(manager.get(), fields).get(), nullptr),
                      S_OK);
    }

    // Read straight from the file, as the next process to open it would.
    State Stored() {
        State state;
        ej::UDFile_EX_50 file(File().string(), false);
        // A kill must not leave damaged entries either, so an entry refused on opening fails the
        // test even if the remaining ones form an allowed state.
        EXPECT_EQ(file.GetRefusedEntryCount(), 0u);
        for (auto it = file.Begin(); !it->AtEnd(); it->Next()) {
            ej::UDEntryInOSS_EX entry;
            it->Current(entry);
            state.emplace(entry.SourceInflection[0], entry.TranslationBaseForm);
        }
        return state;
    }

    // Runs the write in a child and kills it the delay after it is ready (or
    // lets it finish without one); how long the write took.
    std::chrono::microseconds RunChild(const char* operation,
                                       std::optional<std::chrono::microseconds> killAfter) {
        ::setenv(kOperationVariable, operation, 1);
        ::setenv(kDictionaryVariable, name_.c_str(), 1);
        // Both ends close on exec, so the child keeps only the copy made on descriptor 3.
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kSignalFd);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The child is this same test binary, started again with a filter that selects only the
        // writing test.
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=KilledWriteChild.Run";
        char* argv[] = {program.data(), filter.data(), nullptr};
        pid_t child = 0;
        // The child inherits the two variables through environ. They are unset straight
        // afterwards, so KilledWriteChild.Run still skips when it runs in the parent process.
        EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::unsetenv(kOperationVariable);
        ::unsetenv(kDictionaryVariable);
        ::close(fds[1]);
        // The parent has closed its own write end by now, so a child that dies early gives end of
        // file at once; a silent one is given up after 30 seconds. Either way the result is a zero
        // byte, which fails the expectation.
        const auto readByte = [&] {
            char c = 0;
            pollfd wait{fds[0], POLLIN, 0};
            if (::poll(&wait, 1, 30000) != 1 || ::read(fds[0], &c, 1) != 1) return '\0';
            return c;
        };
        EXPECT_EQ(readByte(), 'r');
        // The clock starts at the ready byte, which leaves process start and the building of the
        // entries out of the measured time.
        const auto ready = std::chrono::steady_clock::now();
        if (killAfter) {
            std::this_thread::sleep_for(*killAfter);
            ::kill(child, SIGKILL);
        } else {
            EXPECT_EQ(readByte(), 'd');
        }
        const auto took = std::chrono::steady_clock::now() - ready;
        int status = 0;
        // Waits in both cases, so the child is gone before the caller opens the dictionary file.
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        ::close(fds[0]);
        // The exit status is not judged after a kill: with a delay close to the full span the
        // child may already have finished by itself.
        if (!killAfter) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        return std::chrono::duration_cast<std::chrono::microseconds>(took);
    }

    // Thirty rounds, each killed at a random moment of the write's span.
    void KillRounds(const char* operation, std::initializer_list<EntryFields> before,
                    const std::vector<State>& allowed) {
        Reset(before);
        // The first run is not killed. It measures the span for the random delays and must reach
        // the last state of the list, so callers put the state of the completed write at the end.
        const std::chrono::microseconds span = RunChild(operation, std::nullopt);
        EXPECT_EQ(Stored(), allowed.back());
        // The fixed seed repeats the same random sequence in each run, though the delays still
        // follow the measured span.
        std::mt19937 random(7);
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE(round);
            Reset(before);
            // Both ends are included: a span of 4000 microseconds gives delays from 0, right at
            // the ready byte, to 4000, about when the write is done.
            const auto delay = std::chrono::microseconds(
                std::uniform_int_distribution<long>(0, span.count())(random));
            RunChild(operation, delay);
            const State state = Stored();
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), state), allowed.end());
        }
    }

    // The dictionary of the current round, set by Reset.
    std::string name_;
    int rounds_ = 0;
};

TEST_F(KilledWriteTest, Add) {
    KillRounds("add", {kKept}, {StateOf({kKept}), StateOf({kKept, kNew})});
}

TEST_F(KilledWriteTest, Replace) {
    KillRounds("replace", {kKept, kOld}, {StateOf({kKept, kOld}), StateOf({kKept, kNew})});
}

TEST_F(KilledWriteTest, Delete) {
    KillRounds("delete", {kKept, kOld}, {StateOf({kKept, kOld}), StateOf({kKept})});
}

TEST_F(KilledWriteTest, Import) {
    std::vector<State> allowed{StateOf({kKept})};
    // Each state extends the one before by the next entry in document order, so a file holding the
    // second imported entry without the first is not allowed.
    for (int i = 0; i < kImported; ++i) {
        State next = allowed.back();
        next.emplace(Fruit(10 + i, u"").sourceForms[0].second, u"\u8A33");
        allowed.push_back(next);
    }
    KillRounds("import", {kKept}, allowed);
}

}  // namespace
