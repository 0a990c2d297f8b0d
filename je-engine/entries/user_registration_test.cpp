/*
 * Tests registration and deletion on real dictionary files in temporary folders. Most checks open
 * the file again and compare its contents with what was expected, so they cover what reached the
 * disk and not just the object in memory. Fixed cases pin the result codes, a long random run is
 * compared with a plain map after each step, and injected file faults stop a save at each of its
 * calls in turn. The last tests cover the limit on one-character keys and the property text
 * parser.
 */
#include "je-engine/entries/user_registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/lookup/translation_dictionaries.h"
#include "platform/win32/file_fault_for_tests.h"

namespace je {
namespace {

using testing::Euc;
using testing::TemporaryFolder;

const std::string kNoun = "\xCC\xBE";             // 名
const std::string kGodanKa = "\xB8\xDE\xA4\xAB";  // 五か
const std::string kClassNoun = "M";

std::string Master() { return std::string(ZT_BINARY_DIR) + "/share/ztpro/je/jeuser.master"; }

// The raw bytes show whether a call rewrote the file at all, which comparing the words could not
// tell.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Model = std::map<std::pair<std::string, std::string>, std::string>;

// Turns the word list into a map from word and part of speech to target lines, so that two
// dictionaries compare without regard to record order. A failed emplace means that a key occurred
// twice.
Model ModelOf(const UserDictionary& dictionary) {
    Model model;
    for (const auto& word : dictionary.Words()) {
        EXPECT_TRUE(model.emplace(std::pair{word.key, word.sourcePos}, word.targetWords).second)
            << "one record per word and part of speech";
    }
    return model;
}

class UserRegistration : public ::testing::Test {
  protected:
    // Each test works on its own copy of the master, so its changes reach neither the master nor
    // another test.
    void SetUp() override {
        path_ = folder_ / "mine.jud";
        std::filesystem::copy_file(Master(), path_);
    }
    UserDictionary Open() { return UserDictionary::Open(path_); }

    TemporaryFolder folder_;
    std::string path_;
};

TEST_F(UserRegistration, AddsMergesRefusesAndDeletes) {
    UserDictionary dictionary = Open();
    const std::string school = Euc("学校");
    EXPECT_EQ(udic_add(dictionary, school, "school\tnCQS", kNoun, 15, kClassNoun, "",
                       kRegistrationOptions),
              0);
    // The same target again changes nothing.
    const auto before = Bytes(path_);
    EXPECT_EQ(udic_add(dictionary, school, "school\tnCQS", kNoun, 15, kClassNoun, "",
                       kRegistrationOptions),
              kAlreadyRegistered);
    EXPECT_EQ(Bytes(path_), before);
    // A second target goes first; a line feed already there is not doubled.
    EXPECT_EQ(udic_add(dictionary, school, "academy\tnVQS\n", kNoun, 15, kClassNoun, "",
                       kRegistrationOptions),
              0);
    // Open() reads the file again, while `dictionary` goes on holding its own state; the newer
    // target must be in front on disk too.
    EXPECT_EQ(Open().Words().at(0).targetWords, "academy\tnVQS\nschool\tnCQS\n");
    EXPECT_EQ(Open().Words().at(0).label, kClassNoun);

    struct Refusal {
        std::string word;
        std::string target;
        std::string pos;
        std::string targetPos;
        std::uint32_t level;
        int result;
    };
    // Each row is meant to reach one check. The 80 bytes of \xB0 are valid pairs, so just the
    // length refuses them. The 480 letters become 481 with the line feed, and with the 25 bytes
    // already stored they pass the limit of 500.
    const Refusal refusals[] = {
        {"", "x", kNoun, kClassNoun, 15, 3},
        {"abc", "x", kNoun, kClassNoun, 15, 3},
        {std::string(80, '\xB0'), "x", kNoun, kClassNoun, 15, 3},
        {school, "", kNoun, kClassNoun, 15, 4},
        {school, "bad\x80", kNoun, kClassNoun, 15, 4},
        {school, "x", "\xB5\xA1", kClassNoun, 15, 5},  // a name the table lacks
        {school, "x", kNoun, "Q", 15, 8},
        {school, "x", kNoun, kClassNoun, 16, 7},
        {school, std::string(480, 'a'), kNoun, kClassNoun, 15, 6},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(udic_add(dictionary, r.word, r.target, r.pos, r.level, r.targetPos, "",
                           kRegistrationOptions),
                  r.result)
            << r.result;
    }
    // The item has the right shape, but its name is not one of the table's groups.
    EXPECT_EQ(udic_add(dictionary, school, "x", kNoun, 15, kClassNoun, "(nothing here)",
                       kRegistrationOptions),
              9);

    EXPECT_EQ(udic_delete(dictionary, school, "nothing", kNoun), 2);
    // The part of speech is one the table knows, so the result is 2 for a missing registration and
    // not 5.
    EXPECT_EQ(udic_delete(dictionary, school, "school", kGodanKa), 2);
    // The bare word is enough to delete "academy\tnVQS", because lines are compared up to the TAB.
    EXPECT_EQ(udic_delete(dictionary, school, "academy", kNoun), 0);
    EXPECT_EQ(Open().Words().at(0).targetWords, "school\tnCQS\n");
    // The last line's deletion removes the record.
    EXPECT_EQ(udic_delete(dictionary, school, "school", kNoun), 0);
    EXPECT_TRUE(Open().Words().empty());
}

// Random registrations and deletions against a model: long entries over
// several pages, one-character keys, a first character with enough words for
// a sub-index, and growth of every area.
TEST_F(UserRegistration, RandomChangesMatchAModel) {
    // A fixed seed, with plain remainders instead of library distributions, gives the same
    // sequence under every standard library, so a failing step number can be reproduced.
    std::mt19937 random(7);
    std::vector<std::string> keys = {Euc("学"), Euc("本"), Euc("食べ"),
                                     Euc("国際連合安全保障理事会")};
    // The second byte runs from 0xA1 to 0xDC, which stays within the range accepted for source
    // words.
    for (int i = 0; i < 60; ++i) {
        std::string key = Euc("学");
        key += static_cast<char>(0xA4);
        key += static_cast<char>(0xA1 + i);
        keys.push_back(key);
    }
    const std::vector<std::string> poses = {kNoun, kGodanKa};
    std::vector<std::string> targets;
    for (int i = 0; i < 12; ++i) targets.push_back("word" + std::to_string(i) + "\tnCQS");
    // With their line feeds the two long targets take 306 and 206 bytes, 512 together, so one
    // entry cannot hold both. All twelve short ones come to 134 and fit beside either, so result 6
    // arises only when the two long ones meet.
    targets.push_back(std::string(300, 'l') + "\tnCQS");
    targets.push_back(std::string(200, 'm') + "\tnCQS");

    UserDictionary dictionary = Open();
    Model model;
    for (int step = 0; step < 400; ++step) {
        const std::string& key = keys[random() % keys.size()];
        const std::string& pos = poses[random() % poses.size()];
        const std::string& target = targets[random() % targets.size()];
        const std::string word = target.substr(0, target.find('\t'));
        // Indexing creates an empty entry for a new key. It has to be erased again at the end of
        // the step if nothing was added, or the model would hold a record the dictionary lacks.
        auto& lines = model[{key, pos}];
        // A target counts as present only as a whole line, at the start of the text or right after
        // a line feed.
        const bool present =
            lines.find(target + "\n") == 0 || lines.find("\n" + target + "\n") != std::string::npos;
        // About two steps in three register and the rest delete, so the entries grow over the run.
        if (random() % 3 != 0) {
            // Presence is tested before size, in the order udic_add uses: a target already there
            // gives 192 even when the entry is nearly full. The added 1 is the line feed.
            const int expected = present                                   ? kAlreadyRegistered
                                 : lines.size() + target.size() + 1 >= 500 ? 6
                                                                           : 0;
            ASSERT_EQ(
                udic_add(dictionary, key, target, pos, 15, kClassNoun, "", kRegistrationOptions),
                expected)
                << step;
            if (expected == 0) lines = target + "\n" + lines;
        } else {
            ASSERT_EQ(udic_delete(dictionary, key, word, pos), present ? 0 : 2) << step;
            if (present) {
                // The search for a later line begins at the line feed before it, so 1 is added to
                // reach the line itself.
                const std::size_t at =
                    lines.find(target + "\n") == 0 ? 0 : lines.find("\n" + target + "\n") + 1;
                lines.erase(at, target.size() + 1);
            }
        }
        if (lines.empty()) model.erase({key, pos});
        // The whole file is read back at each step, so damage to an unrelated record shows at the
        // step that caused it.
        ASSERT_EQ(ModelOf(Open()), model) << step;
    }
    // The run reached a bucket large enough for the writer's sub-index.
    const std::string gaku = Euc("学");
    // There are 61 keys with this first character and two parts of speech, so up to 122 records
    // can share it.
    ASSERT_GT(std::count_if(model.begin(), model.end(),
                            [&](const auto& entry) { return entry.first.first.starts_with(gaku); }),
              48);

    // The engine's reader opens the result and finds every word in it.
    TemporaryFolder others;
    // The function-word and common dictionaries hold one word each; they are there so that the set
    // can be opened together with the user dictionary under test.
    const std::string fw =
        testing::WriteDictionary(others, "jefzk.dic", {testing::Word("の", "格助", "of\tp\n")}, [] {
            TranslationDictionaryLayout layout;
            layout.functionWordDictionary = true;
            return layout;
        }());
    const std::string com =
        testing::WriteDictionary(others, "jecom.dic", {testing::Word("犬", "名", "dog\tn\n")});
    TranslationDictionaries dictionaries;
    ASSERT_EQ(dictionaries.open_translation_dics(fw, com, std::nullopt, path_, nullptr), 0);
    DictionaryLookup lookup(dictionaries);
    std::array<LookupResult, kMaxLookupResults> results;
    for (const auto& [word, lines] : model) {
        const int found =
            lookup.multidic_search(DictionaryLookup::kUser, word.first.c_str(), results.data(), 1);
        ASSERT_GT(found, 0) << testing::Utf8(word.first);
        // The result length counts two-byte characters, hence the doubling. The first result must
        // cover the whole key, although a shorter key with the same beginning may also be
        // registered.
        EXPECT_EQ(results[0].length * 2u, word.first.size());
    }
}

// A save stopped at any of its file calls leaves the dictionary as it was,
// in memory and on disk, for a registration, a deletion, a growth and a
// batch flush.
TEST_F(UserRegistration, ChangesStoppedAtAnyWriteLeaveTheOldDictionary) {
    UserDictionary dictionary = Open();
    const std::string school = Euc("学校");
    ASSERT_EQ(udic_add(dictionary, school, "school\tnCQS", kNoun, 15, kClassNoun, "",
                       kRegistrationOptions),
              0);
    // With its line feed this is 451 bytes, still under the entry limit of 500, so the
    // registration itself must succeed.
    const std::string big(450, 'g');
    // A change is a function so that it can be run again on a fresh dictionary for each fault
    // position.
    struct Change {
        const char* name;
        std::function<int(UserDictionary&)> run;
        int result;
    };
    const Change changes[] = {
        {"registration",
         [&](UserDictionary& d) {
             return udic_add(d, Euc("本"), "book\tnCQS", kNoun, 15, kClassNoun, "",
                             kRegistrationOptions);
         },
         0},
        {"deletion", [&](UserDictionary& d) { return udic_delete(d, school, "school", kNoun); }, 0},
        {"growth",
         [&](UserDictionary& d) {
             return udic_add(d, Euc("辞書"), big, kNoun, 15, kClassNoun, "", kRegistrationOptions);
         },
         0},
        {"batch step",
         [&](UserDictionary& d) {
             d.SetBatchMode(true);
             udic_add(d, Euc("犬"), "dog\tnCQS", kNoun, 15, kClassNoun, "", kRegistrationOptions);
             udic_add(d, Euc("猫"), "cat\tnCQS", kNoun, 15, kClassNoun, "", kRegistrationOptions);
             try {
                 // A failed flush is reported by an exception, which is turned into -1 here to
                 // match the other changes. Batch mode is switched off on both paths.
                 d.FlushPending();
             } catch (const std::exception&) {
                 d.SetBatchMode(false);
                 return -1;
             }
             d.SetBatchMode(false);
             return 0;
         },
         0},
    };
    using win32::FileOperation;
    const auto start = Bytes(path_);
    auto restore = [&] {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(start.data()),
                   static_cast<std::streamsize>(start.size()));
    };
    for (const auto& change : changes) {
        restore();
        const Model old = ModelOf(Open());
        // One run without a fault gives the state that a completed change must leave.
        UserDictionary done = Open();
        ASSERT_EQ(change.run(done), change.result) << change.name;
        const Model changed = ModelOf(Open());
        // If the change did nothing, old and new would be equal and the comparisons below would
        // prove nothing.
        ASSERT_NE(changed, old) << change.name;
        for (FileOperation operation : {FileOperation::create, FileOperation::write,
                                        FileOperation::fsync, FileOperation::rename}) {
            // The loop has no fixed end: it moves the fault to the next call of this kind until a
            // run finishes without reaching it.
            for (int nth = 1;; ++nth) {
                // The file is restored and opened before the fault is set, so the calls counted
                // are those of the change itself.
                restore();
                UserDictionary copy = Open();
                win32::testing::ScopedFileFault fault(operation, nth, EIO);
                const int result = change.run(copy);
                const bool fired = fault.Fired();
                // The fault must be off before the file is read back for the checks, and its state
                // is read first.
                fault.Disarm();
                if (!fired) break;
                // Stopped before the rename: the old dictionary; after it (the
                // folder's flush): the new one. Memory follows the disk.
                const Model now = ModelOf(Open());
                EXPECT_TRUE(now == old || now == changed) << change.name << " " << nth;
                EXPECT_EQ(ModelOf(copy), now) << change.name << " memory " << nth;
                // A failure code is required only where the old state survived; when the new one
                // is already on disk, the result is left open.
                if (now == old) {
                    EXPECT_EQ(result, -1) << change.name << " " << nth;
                }
            }
        }
    }
}

// A bucket's tail holds at most 511 bytes of one-character records (85 of 6 bytes).
TEST(UserRegistrationLimits, OneCharacterKeysBeyondTheBucketTailAreRefused) {
    TemporaryFolder folder;
    TranslationDictionaryLayout layout;
    layout.codeTable = CodeTableContents{};
    // One key can have many records only under different parts of speech, so the table gets 90 of
    // them.
    for (int i = 0; i < 90; ++i) layout.codeTable->sourceNames.push_back("P" + std::to_string(i));
    layout.codeTable->targetNames = {kClassNoun};
    const std::string path = testing::WriteDictionary(folder, "many.jud", {}, layout);
    UserDictionary dictionary = UserDictionary::Open(path);
    dictionary.SetBatchMode(true);
    const std::string one = Euc("本");
    for (int i = 0; i < 85; ++i) {
        ASSERT_EQ(udic_add(dictionary, one, "book\tnCQS", "P" + std::to_string(i), 15, kClassNoun,
                           "", kRegistrationOptions),
                  0)
            << i;
    }
    // The 85 records before take 510 bytes, and this one would make 516. The next call uses P85
    // with a longer key and succeeds, so the name is not what was refused.
    EXPECT_EQ(
        udic_add(dictionary, one, "book\tnCQS", "P85", 15, kClassNoun, "", kRegistrationOptions),
        3);
    // Longer keys of the same first character are not in the tail.
    EXPECT_EQ(udic_add(dictionary, one + Euc("棚"), "shelf\tnCQS", "P85", 15, kClassNoun, "",
                       kRegistrationOptions),
              0);
    EXPECT_NO_THROW(dictionary.FlushPending());
    // The 85 one-character records and the one longer key.
    EXPECT_EQ(UserDictionary::Open(path).Words().size(), 86u);
}

TEST(PropertyText, GroupsGiveBitsAndTheirMask) {
    CodeTableContents codes;
    codes.propertyGroups = {{"subcats", {"wkjm", "jmbi"}, 0, 0}, {"kind", {"a", "b", "c"}, 0, 0}};
    // The groups are listed with mask and shift 0; this call has to assign them before the parser
    // can place any value.
    AssignPropertyBits(codes.propertyGroups);
    std::uint32_t bits = 0;
    // Starting from 0 shows that the parser sets the mask itself.
    std::uint32_t keep = 0;
    ASSERT_EQ(prop_text_parse(codes, "(kind c)(subcats jmbi)", bits, keep), 0);
    EXPECT_EQ(bits, PropertyBits(codes.propertyGroups, "kind", "c") |
                        PropertyBits(codes.propertyGroups, "subcats", "jmbi"));
    EXPECT_EQ(keep, ~(codes.propertyGroups[0].mask | codes.propertyGroups[1].mask));
    // In turn: no opening parenthesis, an unknown value, no closing parenthesis, an unknown group,
    // and text left over after a good item.
    for (const char* bad : {"kind c", "(kind d)", "(kind c", "(other x)", "(kind c)x"})
        EXPECT_EQ(prop_text_parse(codes, bad, bits, keep), 9) << bad;
}

}  // namespace
}  // namespace je
