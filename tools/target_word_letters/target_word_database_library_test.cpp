// The choices library over a database the builder wrote: a small table
// round trip, and the installed database for the words the ending rules get
// wrong.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/libs/pos-choices/dic2util.h"
#include "tools/je_dictionary_builder/target_word_db_builder.h"

namespace je {
namespace {

// The library started on a data folder; the preferred choice of each property group.
class ChoicesLibrary {
  public:
    explicit ChoicesLibrary(const std::string& dataFolder) {
        EXPECT_TRUE(je::testing::set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE",
                                                   "JEPATH", dataFolder));
        handle_ = dlopen(ZT_DIC2UTIL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            ADD_FAILURE() << dlerror();
            return;
        }
        initialize_ = reinterpret_cast<decltype(&cmndll_dic2_util_initialize)>(
            dlsym(handle_, "cmndll_dic2_util_initialize"));
        terminate_ = reinterpret_cast<decltype(&cmndll_dic2_util_terminate)>(
            dlsym(handle_, "cmndll_dic2_util_terminate"));
        yProp_ = reinterpret_cast<decltype(&cmndll_dic2_util_y_prop)>(
            dlsym(handle_, "cmndll_dic2_util_y_prop"));
        mProp_ = reinterpret_cast<decltype(&cmndll_dic2_util_m_prop)>(
            dlsym(handle_, "cmndll_dic2_util_m_prop"));
        lastError_ = reinterpret_cast<decltype(&cmndll_dic2_util_get_last_error)>(
            dlsym(handle_, "cmndll_dic2_util_get_last_error"));
        jemt_param_block block{};
        block.settingsKey = "Software\\Test";
        started_ = initialize_(&block) == 0;
        EXPECT_TRUE(started_) << lastError_();
    }
    // The library stays loaded: its process-wide state (the settings store) lives until the
    // process ends, as in the engine, and unloading it would strand that memory.
    ~ChoicesLibrary() {
        if (started_) terminate_();
    }
    bool Started() const { return started_; }

    // Target side: the sound group first, then the kinds of the part of speech.
    std::vector<std::string> Target(const char* word, const char* pos) {
        char** groups = nullptr;
        EXPECT_EQ(yProp_(1, "x", word, 1, pos, &groups), 0) << lastError_();
        return Preferred(groups);
    }
    std::vector<std::string> Source(const char* word, const char* pos) {
        char** groups = nullptr;
        EXPECT_EQ(mProp_(0, word, 1, pos, &groups), 0) << lastError_();
        return Preferred(groups);
    }

  private:
    static std::vector<std::string> Preferred(char** groups) {
        std::vector<std::string> preferred;
        for (; groups && *groups; ++groups) {
            const std::string group = *groups;
            const std::size_t mark = group.find('\x13');
            preferred.push_back(mark == std::string::npos ? "" : group.substr(mark + 1));
        }
        return preferred;
    }

    void* handle_ = nullptr;
    bool started_ = false;
    decltype(&cmndll_dic2_util_initialize) initialize_ = nullptr;
    decltype(&cmndll_dic2_util_terminate) terminate_ = nullptr;
    decltype(&cmndll_dic2_util_y_prop) yProp_ = nullptr;
    decltype(&cmndll_dic2_util_m_prop) mProp_ = nullptr;
    decltype(&cmndll_dic2_util_get_last_error) lastError_ = nullptr;
};

using Groups = std::vector<std::string>;

TEST(TargetWordDatabaseLibrary, TheLibraryReadsTheBuiltEntries) {
    je::testing::EngineHome home;
    const std::string data = home.Dir("data");
    std::istringstream table(
        "# a table\n"
        "roof\t(n,S)\n"
        "fix\t(v,HIE)\n"
        "both\t(n,E)\n"
        "both\t(v,S)\n");
    const std::string bytes = build_target_word_db(target_words_from_letter_lines(table, "table"),
                                                   ScrambleKey::Default());
    std::ofstream(data + "/twdbm.dic", std::ios::binary) << bytes;
    ChoicesLibrary library(data);
    ASSERT_TRUE(library.Started());
    EXPECT_EQ(library.Target("roof", "noun"), (Groups{"C", "S", ""}));
    EXPECT_EQ(library.Source("roof", "n"), (Groups{"s"}));
    EXPECT_EQ(library.Target("fix", "verb"), (Groups{"C", "ES", "ED", "ING"}));
    // Each part of speech reads its own line of one entry.
    EXPECT_EQ(library.Target("both", "noun"), (Groups{"C", "ES", ""}));
    EXPECT_EQ(library.Target("both", "verb"), (Groups{"C", "S", "ED", "ING"}));
    // Words without an entry keep the ending rules.
    EXPECT_EQ(library.Target("chief", "noun"), (Groups{"C", "VES", ""}));
    EXPECT_EQ(library.Target("visit", "verb"), (Groups{"C", "S", "Z", "Z"}));
}

TEST(TargetWordDatabaseLibrary, TheInstalledDatabaseMendsTheEndingRules) {
    je::testing::EngineHome home;
    ChoicesLibrary library(ZT_BINARY_DIR "/share/ztpro/je");
    ASSERT_TRUE(library.Started());
    struct Case {
        const char* word;
        const char* plural;
    };
    for (const Case& c : std::initializer_list<Case>{{"roof", "S"},
                                                     {"piano", "S"},
                                                     {"photo", "S"},
                                                     {"chief", "S"},
                                                     {"hero", "ES"},
                                                     {"potato", "ES"},
                                                     {"knife", "VES"},
                                                     {"city", "IES"},
                                                     {"child", "/children"}})
        EXPECT_EQ(library.Target(c.word, "noun").at(1), c.plural) << c.word;
    EXPECT_EQ(library.Target("visit", "verb"), (Groups{"C", "S", "ED", "ING"}));
    EXPECT_EQ(library.Target("stop", "verb"), (Groups{"C", "S", "Z", "Z"}));
    // The English-to-Japanese side's short forms read the same entries.
    EXPECT_EQ(library.Source("roof", "n"), (Groups{"s"}));
    EXPECT_EQ(library.Source("knife", "n"), (Groups{"es"}));
    EXPECT_EQ(library.Source("fix", "v"), (Groups{"es", "_NO_SPECIFY_", "_NO_SPECIFY_"}));
}

}  // namespace
}  // namespace je
