/*
 * Tests how CooccurrenceAccess opens, locks and searches a co-occurrence dictionary. The fixture
 * plays the host: a map holds the settings, a temporary folder is the user directory and a string
 * stream collects the errors, and Open passes the settings and the folder in as three callbacks. A
 * typical test writes a .jkd file, opens it and searches it under the lock. Where a file changes
 * after opening, the test takes the writer's lock, rewrites the file and releases the lock, in
 * that order, before it searches again.
 */
#include "je-engine/lookup/cooccurrence_access.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/lookup/cooccurrence_editor.h"
#include "je-engine/lookup/cooccurrence_test_writer.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::KyokiPairOf;

class CooccurrenceAccessFixture : public ::testing::Test {
  protected:
    // Opens with DICT_KYOKI = `name` (none when empty), the files of the
    // temporary folder being the user directory.
    int Open(CooccurrenceAccess& access, const std::string& name) {
        // An empty name leaves the setting as it stands, so a second Open in the same test reads
        // what the first one wrote back.
        if (!name.empty()) settings_["DICT_KYOKI"] = name;
        return access.kyoki_dic_open(
            [this](std::string_view setting) -> std::optional<std::string> {
                const auto found = settings_.find(std::string(setting));
                if (found == settings_.end()) return std::nullopt;
                return found->second;
            },
            [this](std::string_view setting, std::string_view value) {
                // Goes into the map the getter reads, so a test can see a setting that opening has
                // replaced.
                settings_[std::string(setting)] = std::string(value);
            },
            [this](const std::string& fileName) -> std::optional<std::string> {
                if (!std::filesystem::exists(folder_ / fileName)) return std::nullopt;
                return folder_ / fileName;
            });
    }
    // The keys found for the text, under the lock with the update check.
    std::size_t Found(CooccurrenceAccess& access, const char* text) {
        // The third argument asks for the update check; a first argument of true, as below,
        // releases the lock.
        EXPECT_EQ(access.kyoki_lock(false, false, true), 0);
        const std::size_t found = access.Dictionary()->kyoki_pair_search(Euc(text), 50).size();
        EXPECT_EQ(access.kyoki_lock(true, false, false), 0);
        return found;
    }
    std::string Warning(const std::string& name) const {
        return euc_text_to_sjis(Euc("指定した共起辞書 ")) + name +
               euc_text_to_sjis(Euc(" がありません。共起辞書を使用しないで翻訳します。")) + "\n";
    }

    testing::TemporaryFolder folder_;
    std::map<std::string, std::string> settings_;
    std::ostringstream errors_;
};

TEST_F(CooccurrenceAccessFixture, NoDictionaryNamedOpensNothing) {
    // On the first pass the setting is absent and the getter returns nullopt; on the second it
    // holds "_Null_". Both must open without an error and leave lookups working with no results.
    for (const char* name : {"", "_Null_"}) {
        CooccurrenceAccess access(2, errors_);
        EXPECT_EQ(Open(access, name), 0);
        EXPECT_EQ(access.Dictionary(), nullptr);
        int count = 0;
        std::array<LookupResult, 2 * kMaxLookupResults> results{};
        EXPECT_EQ(access.kyoki_apply(Euc("について"), 0, results.data(), count), 0);
        EXPECT_EQ(count, 0);
    }
    EXPECT_TRUE(errors_.str().empty());
}

TEST_F(CooccurrenceAccessFixture, ADictionaryThatCannotBeReadIsReportedAndDropped) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Open looks at it.
    std::ofstream(folder_ / "short.jkd") << "too short";
    // The first name has no file, the second a file of nine bytes, the third a well-formed file
    // under a name that is refused. Opening still returns 0 in these cases; the failure shows in
    // the null dictionary, the replaced setting and the warning.
    for (const std::string name : {"missing", "short", "abcdefghijklmnopqrst"}) {
        if (name == "abcdefghijklmnopqrst")  // twenty bytes: past the name's limit
            testing::WriteCooccurrenceFile(folder_ / (name + ".jkd"), {KyokiPairOf("に", 1)});
        errors_.str("");
        CooccurrenceAccess access(2, errors_);
        EXPECT_EQ(Open(access, name), 0);
        EXPECT_EQ(access.Dictionary(), nullptr) << name;
        EXPECT_EQ(settings_["DICT_KYOKI"], "_Null_");
        // Compares the end alone, so other text may come before the warning.
        EXPECT_TRUE(errors_.str().ends_with(Warning(name))) << name;
        // The setting now names no dictionary: the next opening is silent.
        errors_.str("");
        EXPECT_EQ(Open(access, ""), 0);
        EXPECT_TRUE(errors_.str().empty());
    }
}

TEST_F(CooccurrenceAccessFixture, AChangeByAnotherWriterIsReadUnderTheLock) {
    const std::string path = folder_ / "kyoki.jkd";
    testing::WriteCooccurrenceFile(path, {KyokiPairOf("について", 1)});
    // Lock mode 2 notices the writer's release, mode 1 the file's time and
    // mode 0 never looks.
    for (const int mode : {2, 1, 0}) {
        // The pass before left two records in the file; it must hold one again before the next
        // mode opens it.
        testing::WriteCooccurrenceFile(path, {KyokiPairOf("について", 1)});
        CooccurrenceAccess access(mode, errors_);
        ASSERT_EQ(Open(access, "kyoki"), 0);
        ASSERT_NE(access.Dictionary(), nullptr);
        EXPECT_EQ(access.Path(), path);
        EXPECT_EQ(Found(access, "にもかかわらず"), 0u);

        std::unique_ptr<XprocLockRecord> writer;
        ASSERT_EQ(xproc_temp_lock(kLockCooccurrenceDic, path, 1, writer), 0);
        testing::WriteCooccurrenceFile(path, {KyokiPairOf("について", 1), KyokiPairOf("にも", 2)});
        // Moves the time well past the old one. Two writes in quick succession could otherwise
        // carry the same time, and mode 1 would see no change.
        std::filesystem::last_write_time(
            path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
        ASSERT_EQ(xproc_temp_unlock(writer, 1), 0);
        // にも begins this text and について does not, so a fresh read finds one key. Mode 0 still
        // answers from the bytes read at opening and finds none.
        EXPECT_EQ(Found(access, "にもかかわらず"), mode == 0 ? 0u : 1u) << mode;
    }
    EXPECT_TRUE(errors_.str().empty());
}

TEST_F(CooccurrenceAccessFixture, TheLockIsTakenOnceAndReleasedOnce) {
    testing::WriteCooccurrenceFile(folder_ / "kyoki.jkd", {KyokiPairOf("に", 1)});
    CooccurrenceAccess access(2, errors_);
    ASSERT_EQ(Open(access, "kyoki"), 0);
    EXPECT_EQ(access.kyoki_lock(false, false, false), 0);
    // The refused second take must not drop the first: the release after it still succeeds, and
    // the one after that has nothing left to release.
    EXPECT_EQ(access.kyoki_lock(false, false, false), CooccurrenceAccess::kLockFailed);
    EXPECT_EQ(access.LockStatus(), CooccurrenceAccess::kLockFailed);
    EXPECT_EQ(access.kyoki_lock(true, false, false), 0);
    EXPECT_EQ(access.kyoki_lock(true, false, false), CooccurrenceAccess::kLockFailed);
}

// A sentence's lookup reads under one lock held from start to end; the
// change a writer makes meanwhile waits for it and is read by the next.
TEST_F(CooccurrenceAccessFixture, ASentenceHoldsTheLockOnceAndTheNextSeesAChange) {
    const std::string path = folder_ / "kyoki.jkd";
    testing::WriteCooccurrenceFile(path, {KyokiPairOf("について", 1)});
    CooccurrenceAccess access(2, errors_);
    ASSERT_EQ(Open(access, "kyoki"), 0);
    // The count and the results start afresh in each call, so the number returned belongs to this
    // text alone.
    const auto added = [&](const char* text) {
        int count = 0;
        std::array<LookupResult, 2 * kMaxLookupResults> results{};
        EXPECT_EQ(access.kyoki_apply(Euc(text), 0, results.data(), count), 0);
        return count;
    };
    {
        // The closing brace ends the hold. The plain lock taken after the block succeeds only if
        // the hold has released its own.
        const CooccurrenceAccess::SentenceHold hold(&access);
        EXPECT_EQ(added("について"), 1);
        EXPECT_EQ(added("にもかかわらず"), 0);
        std::vector<KyokiRule> rules;
        EXPECT_EQ(access.kyoki_rule_search(Euc("について"), rules), 0);
        // Held: no second lock is taken.
        EXPECT_EQ(access.kyoki_lock(false, false, false), CooccurrenceAccess::kLockFailed);
    }
    EXPECT_EQ(access.kyoki_lock(false, false, false), 0);
    EXPECT_EQ(access.kyoki_lock(true, false, false), 0);

    std::unique_ptr<XprocLockRecord> writer;
    ASSERT_EQ(xproc_temp_lock(kLockCooccurrenceDic, path, 1, writer), 0);
    testing::WriteCooccurrenceFile(path, {KyokiPairOf("について", 1), KyokiPairOf("にも", 2)});
    ASSERT_EQ(xproc_temp_unlock(writer, 1), 0);
    // Takes the lock anew, which must bring in the writer's change. It is declared after the
    // access object and so is destroyed before it.
    const CooccurrenceAccess::SentenceHold next(&access);
    EXPECT_EQ(added("にもかかわらず"), 1);
}

TEST_F(CooccurrenceAccessFixture, RuleTextsForTransfer) {
    CooccurrenceEditor editor(
        CooccurrenceDictionary::FromBytes(CooccurrenceEditor::kyoki_file_create()));
    // Both rules come in with number 0; the editor numbers them 1 and 2, which the lookups by
    // number below rely on.
    editor.kyoki_rule_insert(KyokiRule{Euc("書く"), "v", 0, 0, "verb", "a=b"});
    editor.kyoki_rule_insert(KyokiRule{Euc("書く"), "v", 0, 0, "verb", "c=d"});
    const std::string bytes = editor.Dictionary().Bytes();
    std::ofstream(folder_ / "kyoki.jkd", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CooccurrenceAccess access(2, errors_);
    // The old content shows that the text is cleared even when no rule is found.
    std::string text = "old";
    // No dictionary open: no rules.
    EXPECT_EQ(access.kyoki_rules_text(Euc("書く"), text), 0);
    EXPECT_EQ(text, "");
    ASSERT_EQ(Open(access, "kyoki"), 0);
    // The result is the number of rules. Their texts are joined by line feeds, with none after the
    // last.
    EXPECT_EQ(access.kyoki_rules_text(Euc("書く"), text), 2);
    EXPECT_EQ(text, "verb:a=b\nverb:c=d");
    EXPECT_EQ(access.kyoki_rules_text(Euc("読む"), text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(access.kyoki_rule_text_by_number(Euc("書く"), 2, text), 0);
    EXPECT_EQ(text, "verb:c=d");
    // The headword has two rules, so number 3 gives 1, where a rule that is found gives 0.
    EXPECT_EQ(access.kyoki_rule_text_by_number(Euc("書く"), 3, text), 1);
    // A lock this engine holds already fails the search, which finds nothing.
    ASSERT_EQ(access.kyoki_lock(false, false, false), 0);
    EXPECT_EQ(access.kyoki_rules_text(Euc("書く"), text), 0);
    EXPECT_EQ(access.kyoki_lock(true, false, false), 0);
}

}  // namespace
}  // namespace je
