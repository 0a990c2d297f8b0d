// The engine's locks taken from many threads at once, each thread in the
// order the engine takes them: a user-dictionary file's gate after the open
// user-dictionary table's lock; the process's dictionary gate, then the file
// holds of a lock list, then the analysis lock; a preference object's cache
// lock while its parsed form is built (which opens user dictionaries).
#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine-server/frame/analysis_lock.h"
#include "engine-server/frame/cached_preferences_getter.h"
#include "engine-server/frame/dictionary_gate.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/translation_preferences.h"
#include "engine-server/frame/ud_entry_test_support.h"
#include "engine-server/frame/user_dictionary_table.h"
#include "framework/translation_preferences_ref.h"
#include "platform/win32/codepage.h"
#include "platform/win32/simple_file_lock.h"
#include "platform/win32/unique_fd.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 25;
// Only a deadlock comes near this; the threads are stuck, so the test ends the process.
constexpr std::chrono::minutes kDeadlockLimit{5};

class LockOrderTest : public ::testing::Test {
  protected:
    LockOrderTest() {
        ::setenv(kEngineDataFolderVariable, (fs::path(ZT_BINARY_DIR) / "share/ztpro/ej").c_str(),
                 1);
        const fs::path user = environment_.UserDataFolder() / "EJTranslation/USER";
        fs::create_directories(user);
        dictionary_ = WidePathOf(user / "Words.ZPUEJ");
        OpenUserDictionaryFile(dictionary_, kCreateNewUserDictionary)
            .As<IUDFile>()
            ->AddEntry(Adverb(u"quickly").get(), nullptr);
        TranslationPreferencesRef style(static_cast<ITranslationPreferences2*>(style_.get()));
        style.SetDictionaryList(
            {u"file:///Words.ZPUEJ", u"builtin://Zentrovia E to J Dictionary.sdej"});
        for (int i = 0; i < 2; ++i) {
            const fs::path path = environment_.Root() / ("shared" + std::to_string(i));
            engine_testing::WriteFile(path, "data");
            fds_.emplace_back(::open(path.c_str(), O_RDWR | O_CLOEXEC));
            fileLocks_[i].SetHandle(fds_.back().get());
        }
    }

    // A translation: the parsed style, then the gate, the file holds and the
    // analysis lock, in that order.
    void Translate(DictionaryGateHolder::Mode mode) {
        CachedTarnicPrefsGetter getter(static_cast<ITranslationPreferences2*>(style_.get()),
                                       nullptr, false);
        TranslationSettings settings = getter.GetTranslationSettings();
        DictionaryGateHolder gate(ProcessDictionaryGate(), mode);
        SimpleFileLock_* const files[] = {&fileLocks_[0], &fileLocks_[1]};
        FileLockList holds(files);
        holds.AcquireAll();
        std::lock_guard analysis(AnalysisLock());
        ASSERT_EQ(settings.dictionaries.size(), 2u);
        EXPECT_FALSE(settings.dictionaries[0].IsNull());
    }

    // A client editing the user dictionary: the table, then the file's gate.
    void Edit(int round, int editor) {
        ComPtr<IUDFile> file =
            OpenUserDictionaryFile(dictionary_, kOpenExistingUserDictionary).As<IUDFile>();
        const std::u16string word = u"w" + AnsiToWide(std::to_string(editor * 1000 + round));
        EXPECT_EQ(file->AddEntry(Adverb(word).get(), nullptr), S_OK);
        ComPtr<IUDEntryBidirectionalIterator> it;
        ASSERT_EQ(file->Begin(it.put()), S_OK);
        for (LONG atEnd = 0; it->get_AtEnd(&atEnd) == S_OK && !atEnd;) {
            HRESULT hr = it->Next();
            ASSERT_TRUE(hr == S_OK || hr == DISP_E_BADINDEX);
        }
    }

    // A client changing and checking the style: the value store, then the
    // cache lock while the changed style is parsed.
    void ChangeAndValidate(int round) {
        BStr name(u"Politeness"), value(round % 2 ? u"Da" : u"Dearu");
        EXPECT_EQ(style_->put_Preference(name.get(), value.get()), S_OK);
        EXPECT_EQ(style_->Validate(nullptr), S_OK);
    }

    engine_testing::EngineEnvironment environment_;
    std::u16string dictionary_;
    ComPtr<TranslationPreferences> style_ = make_com<TranslationPreferences>();
    std::vector<win32::UniqueFd> fds_;
    SimpleFileLock_ fileLocks_[2];
};

TEST_F(LockOrderTest, EveryPartTakesItsLocksInTheEnginesOrderFromManyThreadsAtOnce) {
    std::vector<std::function<void(int)>> parts = {
        [&](int) { Translate(DictionaryGateHolder::Mode::Shared); },
        [&](int) { Translate(DictionaryGateHolder::Mode::Shared); },
        [&](int) { Translate(DictionaryGateHolder::Mode::Exclusive); },
        [&](int round) { Edit(round, 1); },
        [&](int round) { Edit(round, 2); },
        [&](int round) { ChangeAndValidate(round); },
    };
    std::atomic<int> waiting{static_cast<int>(parts.size())};
    std::vector<std::future<void>> running;
    for (auto& part : parts) {
        running.push_back(std::async(std::launch::async, [&] {
            // Everybody starts together, so the locks really meet.
            --waiting;
            while (waiting > 0) std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round) part(round);
        }));
    }
    const auto limit = std::chrono::steady_clock::now() + kDeadlockLimit;
    for (std::future<void>& part : running) {
        if (part.wait_until(limit) != std::future_status::ready) {
            std::fputs("LockOrderTest: the threads are deadlocked\n", stderr);
            std::_Exit(EXIT_FAILURE);
        }
        part.get();
    }
    ComPtr<IUDFile> file =
        OpenUserDictionaryFile(dictionary_, kOpenExistingUserDictionary).As<IUDFile>();
    LONG count = 0;
    file->get_NumberOfEntries(&count);
    EXPECT_EQ(count, 1 + 2 * kRounds);
}

}  // namespace
