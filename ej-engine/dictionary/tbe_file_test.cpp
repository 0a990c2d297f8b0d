/*
 * Tests the TBE archive through its public calls and through the raw bytes it leaves on disk.
 * Small readers pull big-endian words out of the file, while Walk steps through the records in key
 * order, so that most checks compare either offsets or a list of contents. One group pins the
 * layout: a 48-byte header, 20-byte trie nodes, then the record blocks. Another checks edits
 * against a std::map, and the rest stop, fail or damage an archive and look at what the next open
 * makes of it. Tests share no state, since the fixture gives each one its own temporary directory.
 */
#include "ej-engine/dictionary/tbe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "platform/win32/byte_order.h"
#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace ej {

namespace {

using win32::testing::FailEachStepInTurn;
using win32::testing::ReadText;
using win32::testing::ScopedFileFault;
using win32::testing::TempDir;
using win32::testing::WriteText;

const std::string kYaku = "\x96\xF3";  // a Japanese target text

// Fills only the source and the first target, so the other targets stay empty. In a block they
// still take a terminator each, which is why a record made here needs 28 bytes plus its two text
// lengths.
TBERecord Rec(const std::string& source, const std::string& target = kYaku) {
    TBERecord record;
    record.source = source;
    record.targets[0] = target;
    return record;
}

// Reads a 32-bit word at a byte offset of the file image. Nothing checks the range, so the image
// must hold at least four bytes from that offset on.
std::uint32_t Big32(const std::string& bytes, std::size_t at) {
    return byte_order::LoadBig32(bytes.data() + at);
}
std::uint16_t Big16(const std::string& bytes, std::size_t at) {
    return byte_order::LoadBig16(bytes.data() + at);
}

// Gives the form in which keys are compared, using the same NormalizeKey as the archive. It works
// on its own copy, so the caller's text keeps its case and spacing.
std::string Upper(std::string text) {
    NormalizeKey(text, true);
    return text;
}

// Answers yes and rebuilds, as the engine's helper does.
struct RecoveringHelper : TBEFile_Helper {
    // Logs what the rebuild reports and agrees to go on. Tests read the log in two ways: an empty
    // one means that no loss was reported, and an entry such as "5:3/5" reads as message 5, 3
    // records recovered, 5 expected.
    int Confirm(int message, const char* recovered, const char* expected, const void*,
                const void*) override {
        confirmations.push_back(std::to_string(message) + ":" + recovered + "/" + expected);
        return 1;
    }
    // The result says whether the archive still needs recovery, hence the negation: a Recover that
    // succeeds returns true here as false, and Open then returns false as it does for a sound
    // archive.
    bool OnNeedsRecovery(TBE_File& file, const std::string&, int) override {
        ++recoveries;
        return !file.Recover(1);
    }
    std::vector<std::string> confirmations;
    int recoveries = 0;
};

// Every record in key order, through the neighbour steps.
std::vector<TBERecord> Walk(TBE_File& file) {
    // The lookup need not succeed. It serves to land on some record near the probe, from which the
    // first loop steps back to the start of the key order. In an empty archive the record keeps
    // forwardNode 0 and the walk is empty.
    std::vector<TBERecord> records;
    TBERecord record;
    std::string probe = "\x01";
    file.FindExact(probe, record, true);
    if (record.forwardNode == 0) return records;
    while (file.StepToPreviousRecord(record)) {
    }
    // A damaged order may loop: no more steps than records.
    const std::size_t limit = file.GetRecordCount() + 2;
    // With 3 records the limit is 5, and the loop ends after at most 6 entries. A looping order
    // therefore shows up as a wrong size in the caller's comparison and not as a test that hangs.
    do {
        records.push_back(record);
    } while (records.size() <= limit && file.StepToNextRecord(record));
    return records;
}

// The source and first target as the archive should hold them, with spacing already normalized but
// case kept. The map key beside it is the uppercase form, so two spellings of one sentence share
// an entry, as they share a record.
struct Stored {
    std::string source;
    std::string target;
};
using Model = std::map<std::string, Stored>;

// Relies on both sides having the same order: std::string compares bytes as unsigned values, which
// agrees with tries that branch on the highest differing bit first. The sizes are compared first,
// so the iterator cannot run past the end of the model. Being fatal, the assertions return from
// this function alone; a caller that loops must ask HasFatalFailure.
void ExpectMatchesModel(TBE_File& file, const Model& model, const std::string& context) {
    const auto records = Walk(file);
    ASSERT_EQ(records.size(), model.size()) << context;
    ASSERT_EQ(file.GetRecordCount(), model.size()) << context;
    auto it = model.begin();
    for (const auto& record : records) {
        ASSERT_EQ(Upper(record.source), it->first) << context;
        ASSERT_EQ(record.source, it->second.source) << context;
        ASSERT_EQ(record.targets[0], it->second.target) << context;
        ++it;
    }
}

class TBEFileTest : public ::testing::Test {
  protected:
    std::string Path(const char* name = "examples.tma") const { return (dir_ / name).string(); }
    // Writes an empty file, not an archive. The header and nodes appear when it is first opened
    // for writing, and a read-only open of it throws.
    void NewArchive(const char* name = "examples.tma") const { WriteText(Path(name), ""); }
    // GoogleTest builds a new fixture for every test, so the directory and its files last for one
    // test.
    TempDir dir_;
};

TEST_F(TBEFileTest, NewArchiveLayout) {
    NewArchive();
    {
        TBE_File file;
        EXPECT_FALSE(file.Open(Path(), true));
        EXPECT_EQ(file.GetRecordCount(), 0u);
        TBERecord record;
        std::string key = "anything";
        EXPECT_FALSE(file.FindExact(key, record, true));
    }
    const std::string bytes = ReadText(Path());
    // 48 bytes of header and 2000 nodes of 20 bytes make 40048. A record takes two nodes, one for
    // each trie, so this first node area has room for 1000 records.
    ASSERT_EQ(bytes.size(), 40048u);
    EXPECT_EQ(bytes.substr(0, 4), "0.4 ");
    EXPECT_EQ(Big16(bytes, 4), 4);
    EXPECT_EQ(Big16(bytes, 6), 2);
    EXPECT_EQ(Big16(bytes, 8), 0);
    EXPECT_EQ(Big32(bytes, 12), 48u);
    EXPECT_EQ(Big32(bytes, 16), 40048u);
    EXPECT_EQ(Big32(bytes, 20), 0u);
    EXPECT_EQ(Big32(bytes, 24), 0u);
    // The unused nodes form a list that starts at the word at 32. It begins with the node at 48,
    // whose second word leads to the next one at 68, and ends at the last node, 40028, with a zero
    // link.
    EXPECT_EQ(Big32(bytes, 32), 48u);
    EXPECT_EQ(Big32(bytes, 40), 40048u);
    EXPECT_EQ(Big32(bytes, 44), 0u);
    EXPECT_EQ(Big32(bytes, 48 + 4), 68u);
    EXPECT_EQ(Big32(bytes, 40028 + 4), 0u);
}

TEST_F(TBEFileTest, KeyForm) {
    // Texts are split into several literals because a hex escape takes in all hex digits that
    // follow it: "\x40" directly before "abc" would be read as one longer escape.
    const struct {
        std::string text;
        std::string lower;
        std::string upper;
    } cases[] = {
        {"  Hello \t world  ", "Hello world", "HELLO WORLD"},
        {"\x81\x40"
         "abc\x81\x40\x81\x40"
         "def\x81\x40",
         "abc def", "ABC DEF"},
        {"a\x82\x61"
         "b",
         "a\x82\x61"
         "b",
         "A\x82\x61"
         "B"},  // trail bytes keep their case
        {"\x81\x40 \n", "", ""},
        {"ab\x81", "ab\x81", "AB\x81"},
    };
    // Passing false still trims the ends and folds runs of blanks, the double-byte space 81 40
    // included, into one space, but it keeps the case. Passing true also uppercases single-byte
    // letters. A lead byte at the very end, with no trail byte, must come through unchanged.
    for (const auto& c : cases) {
        std::string lower = c.text;
        std::string upper = c.text;
        NormalizeKey(lower, false);
        NormalizeKey(upper, true);
        EXPECT_EQ(lower, c.lower) << c.text;
        EXPECT_EQ(upper, c.upper) << c.text;
    }
    // TrimWhitespace works on the ends only: the double-byte space inside the target stays,
    // whereas NormalizeKey would have folded it into a plain space.
    std::string target = " \x81\x40訳 of\x81\x40 it \x81\x40";
    TrimWhitespace(target);
    EXPECT_EQ(target, "訳 of\x81\x40 it");
}

TEST_F(TBEFileTest, FirstRecordsShapeTheTries) {
    NewArchive();
    TBE_File file;
    file.Open(Path(), true);
    TBERecord first = Rec("ABC");
    std::string key = first.source;
    ASSERT_TRUE(file.AddRecord(key, first));
    std::string bytes = ReadText(Path());
    const std::uint32_t root = Big32(bytes, 20);
    EXPECT_EQ(root, first.forwardNode);
    // With a single record there is no bit to branch on, and the node holds 0xFFFF in place of a
    // bit number.
    EXPECT_EQ(Big32(bytes, root + 16), 0xFFFFu);
    // 'A' is 0x41: its first bit is 0, so the self link is on the left.
    EXPECT_EQ(Big32(bytes, root + 8), root);
    EXPECT_EQ(Big32(bytes, root + 12), 0u);
    // 'B' (0x42) and 'C' (0x43) differ first at bit 6.
    TBERecord second = Rec("C");
    key = second.source;
    ASSERT_TRUE(file.AddRecord(key, second));
    bytes = ReadText(Path());
    // In the forward trie 'A' (0x41) meets 'C' (0x43). They differ in 0x02, which is bit 6 when
    // the highest bit counts as 0. The new node goes above the old one, so the header's root moves
    // to it and the old root's parent link at +4 points to it.
    EXPECT_EQ(Big32(bytes, 20), second.forwardNode);
    EXPECT_EQ(Big32(bytes, second.forwardNode + 16), 6u);
    EXPECT_EQ(Big32(bytes, root + 4), second.forwardNode);
    // The block: size, in-use word, nodes, text offsets, texts.
    const std::uint32_t block = Big32(bytes, second.forwardNode);
    // 24 bytes of fixed fields and four terminators make 28, then one byte for "C" and two for the
    // target: 31. The first text starts right after the fixed fields at 24, and the second at 24 +
    // 1 + 1 = 26.
    EXPECT_EQ(Big16(bytes, block), 28 + 1 + 2);
    EXPECT_EQ(Big16(bytes, block + 2), 1);
    EXPECT_EQ(Big32(bytes, block + 4), second.forwardNode);
    EXPECT_EQ(Big32(bytes, block + 8), second.backwardNode);
    EXPECT_EQ(Big16(bytes, block + 16), 24);
    EXPECT_EQ(Big16(bytes, block + 18), 26);
    EXPECT_EQ(bytes.substr(block + 24, 7), std::string("C\0\x96\xF3\0\0\0", 7));
}

TEST_F(TBEFileTest, AddReplaceAndDelete) {
    NewArchive();
    TBE_File file;
    file.Open(Path(), true);
    TBERecord record = Rec("  The cat   sat. ");
    std::string key = record.source;
    // AddRecord changes both arguments: the key becomes the uppercase search form, and the
    // record's source becomes the normalized text that is stored. It also fills in the record's
    // node positions, which later calls use.
    ASSERT_TRUE(file.AddRecord(key, record));
    EXPECT_EQ(key, "THE CAT SAT.");
    EXPECT_EQ(record.source, "The cat sat.");

    // The same key in other case and spacing replaces it.
    TBERecord again = Rec("the CAT sat.", "x");
    key = again.source;
    ASSERT_TRUE(file.AddRecord(key, again));
    EXPECT_EQ(file.GetRecordCount(), 1u);
    EXPECT_EQ(again.forwardNode, record.forwardNode);
    EXPECT_EQ(again.targets[0], "x");

    // A source or a first target that is blank after trimming is refused, and a double-byte space
    // counts as blank.
    for (TBERecord refused : {Rec(" \x81\x40 "), Rec("Fine.", " \x81\x40")}) {
        key = refused.source;
        EXPECT_FALSE(file.AddRecord(key, refused));
    }
    // The size of a block is a 16-bit word, and the target alone already fills its range of 65535
    // before the fixed fields and the source are added.
    TBERecord tooLong = Rec("Long.", std::string(65535, 'x'));
    key = tooLong.source;
    EXPECT_FALSE(file.AddRecord(key, tooLong));
    EXPECT_EQ(file.GetRecordCount(), 1u);

    // A new source means new nodes.
    TBERecord changed = again;
    changed.source = "A dog sat.";
    ASSERT_TRUE(file.ReplaceRecord(changed));
    EXPECT_NE(changed.forwardNode, again.forwardNode);
    std::string old = "the cat sat.";
    TBERecord found;
    EXPECT_FALSE(file.FindExact(old, found, true));
    std::string dog = "a DOG  sat.";
    // The last argument picks the trie: true searches from the front of the key, false from its
    // end. The renamed record must have left the first and be present in the second.
    ASSERT_TRUE(file.FindExact(dog, found, false));
    EXPECT_EQ(found.source, "A dog sat.");
    EXPECT_EQ(file.GetRecordCount(), 1u);

    file.DeleteRecord(found);
    EXPECT_EQ(found.forwardNode, 0u);
    EXPECT_EQ(file.GetRecordCount(), 0u);
    file.Close();
    const std::string bytes = ReadText(Path());
    // Deleting the last record empties both tries, so the two root words go back to 0.
    EXPECT_EQ(Big32(bytes, 20), 0u);
    EXPECT_EQ(Big32(bytes, 24), 0u);
}

TEST_F(TBEFileTest, FreeBlocksAreKeptBySizeAndReused) {
    NewArchive();
    TBE_File file;
    file.Open(Path(), true);
    // Block sizes: 28 + the text lengths.
    std::vector<TBERecord> records = {Rec("forty one", "abc"), Rec("t", "x"),
                                      Rec("forty two", "abc")};
    std::vector<std::uint32_t> blocks;
    for (auto& record : records) {
        std::string key = record.source;
        ASSERT_TRUE(file.AddRecord(key, record));
        // Sizes are 28 + 9 + 3 = 40, 28 + 1 + 1 = 30 and 40 again, and new blocks follow one
        // another without gaps. They start 0, 40 and 70 bytes after the node area and end at 110.
        blocks.push_back(40048 + static_cast<std::uint32_t>(blocks.size() == 0   ? 0
                                                            : blocks.size() == 1 ? 40
                                                                                 : 70));
    }
    for (auto& record : records) file.DeleteRecord(record);
    std::string bytes = ReadText(Path());
    // The free list starts at the word at 36 and runs from small to large: first the 30-byte
    // block, then the two of 40. Among equal sizes the one freed last comes first, so blocks[2]
    // stands before blocks[0].
    EXPECT_EQ(Big32(bytes, 36), blocks[1]);
    EXPECT_EQ(Big32(bytes, blocks[1] + 4), blocks[2]);
    EXPECT_EQ(Big32(bytes, blocks[2] + 4), blocks[0]);
    EXPECT_EQ(Big32(bytes, blocks[0] + 4), 0u);

    // A record too big for its block moves; its old block is freed.
    TBERecord small = Rec("s", "x");
    std::string key = small.source;
    file.AddRecord(key, small);  // best fit: the 30-byte block
    EXPECT_EQ(ReadText(Path()).size(), 40048u + 110u);
    TBERecord grown = small;
    // The record now needs 28 + 1 + 30 = 59 bytes. Neither free block of 40 can take it, so it
    // goes to the end of the file, and its old 30-byte block returns to the head of the free list.
    grown.targets[0] = std::string(30, 'y');
    ASSERT_TRUE(file.ReplaceRecord(grown));
    EXPECT_EQ(file.GetRecordCount(), 1u);
    bytes = ReadText(Path());
    EXPECT_EQ(Big32(bytes, 36), blocks[1]);
    EXPECT_EQ(bytes.size(), 40048u + 110u + 59u);
}

// Random adds, replacements and deletions agree with a map after every step;
// enough records to grow the node area twice.
TEST_F(TBEFileTest, RandomEditsAgreeWithAModel) {
    NewArchive();
    TBE_File file;
    file.Open(Path(), true);
    Model model;
    // A fixed seed makes each run perform the same edits, so a failing step number can be
    // reproduced. Adding or reordering calls to random() changes all later steps.
    std::mt19937 random(11);
    const char* prefixes[] = {"the cat ", "The dog ", "a bird ", ""};
    const char* suffixes[] = {" sat.", " ran away", "", " \x82\xA0"};
    // One n gives one key, while its case and leading blanks vary from call to call. Multiplying
    // by 7919, which shares no factor with 3000, keeps the numbers distinct for n below 3000. For
    // n = 5 the number is 39595 % 3000 = 595 and the text "The dog 595 ran away".
    const auto sentence = [&](unsigned n) {
        std::string text = prefixes[n % 4];
        text += std::to_string(n * 7919 % 3000);
        text += suffixes[n / 4 % 4];
        if (random() % 3 == 0) text = "  " + text;
        if (random() % 2 == 0) {
            for (char& c : text)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        }
        return text;
    };
    const auto lookup = [&](const std::string& key, TBERecord& record) {
        std::string probe = key;
        return file.FindExact(probe, record, true);
    };
    const auto step = [&](int i, unsigned range, bool checkWalk) {
        const unsigned n = random() % range;
        std::string text = sentence(n);
        const std::string key = Upper(text);
        // Two draws in five add or overwrite, one deletes, one changes the target and one changes
        // the source as well. The last three do nothing when the model lacks the key.
        const int op = static_cast<int>(random() % 5);
        TBERecord record;
        if (op <= 1) {
            record = Rec(text, std::string(random() % 40 + 1, 'a' + i % 26));
            std::string k = text;
            ASSERT_TRUE(file.AddRecord(k, record));
            std::string stored = text;
            NormalizeKey(stored, false);
            model[key] = {stored, record.targets[0]};
        } else if (op == 2 && model.count(key)) {
            ASSERT_TRUE(lookup(key, record));
            file.DeleteRecord(record);
            model.erase(key);
        } else if (op >= 3 && model.count(key)) {
            ASSERT_TRUE(lookup(key, record));
            std::string newText = op == 4 ? sentence(random() % range) : record.source;
            record.source = newText;
            record.targets[0] = std::string(random() % 60 + 1, 'A' + i % 26);
            ASSERT_TRUE(file.ReplaceRecord(record));
            NormalizeKey(newText, false);
            // The erase must come before the insert, because the new source may have the same key
            // as the old one. It may also be the key of another record, which the assignment then
            // overwrites: the archive has to end up with one record there too.
            model.erase(key);
            model[Upper(newText)] = {newText, record.targets[0]};
        }
        if (checkWalk) ExpectMatchesModel(file, model, "step " + std::to_string(i));
    };
    for (int i = 0; i < 700; ++i) {
        step(i, 150, true);
        // A fatal assertion inside the lambda leaves just the lambda, so the loop has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
    for (int i = 0; i < 6000; ++i) {
        // Walking the whole archive is left to every 500th step here; the edits in between are
        // covered by the next walk, which would show any disagreement they left.
        step(i, 3000, i % 500 == 0);
        if (HasFatalFailure()) return;
    }
    ExpectMatchesModel(file, model, "end");
    // One growth takes the node area from 40048 to 80048, so a larger value means that it grew
    // more than once.
    EXPECT_GT(Big32(ReadText(Path()), 16), 80048u);  // the node area grew
    for (const auto& [key, stored] : model) {
        TBERecord record;
        ASSERT_TRUE(lookup(key, record)) << key;
        std::string backward = key;
        ASSERT_TRUE(file.FindExact(backward, record, false)) << key;
    }
    file.Close();
    TBE_File reopened;
    EXPECT_FALSE(reopened.Open(Path(), true));
    ExpectMatchesModel(reopened, model, "reopened");
}

TEST_F(TBEFileTest, GrowingTakesOverAFreeBlockAfterTheNodes) {
    NewArchive();
    TBE_File file;
    file.Open(Path(), true);
    TBERecord first = Rec("first of all");
    std::string key = first.source;
    file.AddRecord(key, first);
    // With the first record these make 1000, which uses up all 2000 nodes. Deleting the first one
    // then frees two nodes and the block at 40048, directly behind the node area.
    for (int i = 0; i < 999; ++i) {
        TBERecord record = Rec("sentence " + std::to_string(i));
        key = record.source;
        ASSERT_TRUE(file.AddRecord(key, record));
    }
    file.DeleteRecord(first);
    EXPECT_EQ(Big32(ReadText(Path()), 36), 40048u);
    // A record too long for the free block takes the two free nodes; the
    // next one needs the node area to grow.
    for (int i = 0; i < 2; ++i) {
        TBERecord more = Rec("one more with a longer text than the first " + std::to_string(i));
        key = more.source;
        ASSERT_TRUE(file.AddRecord(key, more));
        const std::uint32_t nodeEnd = Big32(ReadText(Path()), 16);
        if (i == 0) {
            EXPECT_EQ(nodeEnd, 40048u);
        } else {
            // Growing adds at least 40000 bytes to the node area, starting where the free block
            // lies. That block must leave the free list, or its bytes would be handed out both as
            // nodes and as a record.
            EXPECT_GE(nodeEnd, 80048u);
        }
    }
    EXPECT_EQ(Big32(ReadText(Path()), 36), 0u);  // the free block went into the node area
    // 1000 records less the deleted one, plus two.
    EXPECT_EQ(file.GetRecordCount(), 1001u);
    EXPECT_EQ(Walk(file).size(), 1001u);
}

// Lists the records as "source=target" in key order. This is not the order of the strings
// themselves: "example 1=t1" comes before "example 10=t10" by key but after it as a string, since
// '=' sorts above '0'.
std::vector<std::string> Contents(TBE_File& file) {
    std::vector<std::string> out;
    for (const auto& record : Walk(file)) out.push_back(record.source + "=" + record.targets[0]);
    return out;
}

void AddExamples(const std::string& path, int count) {
    TBE_File file;
    file.Open(path, true);
    for (int i = 0; i < count; ++i) {
        TBERecord record = Rec("example " + std::to_string(i), "t" + std::to_string(i));
        std::string key = record.source;
        file.AddRecord(key, record);
    }
}

// Stops the writer before every `sample`-th write of an edit: each state on
// disk opens (rebuilt when the write flag is set) and holds the records from
// before or after the edit, or what `alsoGood` accepts.
void CheckStoppedEdit(
    const std::string& path, const std::string& copyPath, std::size_t sample,
    const std::function<void(TBE_File&)>& edit,
    const std::function<bool(const std::vector<std::string>&, const std::vector<std::string>&,
                             const std::vector<std::string>&)>& alsoGood = nullptr) {
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::string> snapshots;
    {
        TBE_File file;
        file.Open(path, true);
        before = Contents(file);
        std::size_t writes = 0;
        // The observer runs before a write takes place, so the first snapshot is the untouched
        // archive. With a sample of 97 it copies the file before writes 0, 97, 194 and so on.
        file.SetWriteObserver([&] {
            if (writes++ % sample == 0) snapshots.push_back(ReadText(path));
        });
        edit(file);
        // The observer refers to locals declared after `file`, which are destroyed before it.
        // Removing it here keeps a later write from reaching them.
        file.SetWriteObserver(nullptr);
        after = Contents(file);
    }
    ASSERT_FALSE(snapshots.empty());
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        WriteText(copyPath, snapshots[i]);
        RecoveringHelper helper;
        TBE_File copy(nullptr, &helper);
        // False covers two cases: the snapshot was sound, or the helper rebuilt it during Open.
        ASSERT_FALSE(copy.Open(copyPath, true)) << "snapshot " << i;
        const auto seen = Contents(copy);
        EXPECT_TRUE(seen == before || seen == after || (alsoGood && alsoGood(seen, before, after)))
            << "snapshot " << i << " of " << snapshots.size();
        // A rebuild asks for confirmation when it recovers fewer records than expected, so an
        // empty log means that the interrupted edit lost none.
        EXPECT_TRUE(helper.confirmations.empty()) << "snapshot " << i;
    }
}

// The check is not fatal because GoogleTest's ASSERT macros need a function that returns void.
// After a miss the caller still gets a record, whose contents mean nothing.
TBERecord Find(TBE_File& file, const std::string& source) {
    TBERecord record;
    std::string key = source;
    EXPECT_TRUE(file.FindExact(key, record, true)) << source;
    return record;
}

TEST_F(TBEFileTest, StoppedEditsLeaveAnArchiveThatOpens) {
    NewArchive();
    AddExamples(Path(), 20);
    const std::string copy = Path("copy.tma");
    // The edits stay in the archive, so each check starts from the result of the one before and
    // uses an example that the earlier ones left alone.
    CheckStoppedEdit(Path(), copy, 1, [](TBE_File& file) {
        TBERecord added = Rec("added one", "new");
        std::string key = added.source;
        file.AddRecord(key, added);
    });
    CheckStoppedEdit(Path(), copy, 1, [](TBE_File& file) {
        TBERecord record = Find(file, "example 5");
        file.DeleteRecord(record);
    });
    CheckStoppedEdit(Path(), copy, 1, [](TBE_File& file) {
        TBERecord record = Find(file, "example 6");
        record.targets[0] = "moved to a bigger block";
        file.ReplaceRecord(record);
    });
    // A new source goes in before the old one goes out: both may be seen.
    CheckStoppedEdit(
        Path(), copy, 1,
        [](TBE_File& file) {
            TBERecord record = Find(file, "example 7");
            record.source = "example renamed";
            file.ReplaceRecord(record);
        },
        [](auto seen, auto, auto after) {
            // Builds the state between the two steps: the final contents plus the old record. Both
            // lists are sorted because the extra entry is appended at the end and not at its place
            // in key order.
            after.push_back("example 7=t7");
            std::sort(after.begin(), after.end());
            std::sort(seen.begin(), seen.end());
            return seen == after;
        });
}

// Whichever write of an edit fails, the edit throws FileNoSpaceError and
// closes the archive with its write flag set; the next open rebuilds it from
// its record blocks, with the records from before the edit or after it.
TEST_F(TBEFileTest, FailedWritesLeaveTheRecordsFromBeforeOrAfter) {
    NewArchive();
    AddExamples(Path(), 20);
    // The expected contents are made by appending and erasing, so both sides are sorted as strings
    // before they are compared.
    const auto sorted = [](std::vector<std::string> contents) {
        std::sort(contents.begin(), contents.end());
        return contents;
    };
    const auto sourceOf = [](const std::string& record) {
        return record.substr(0, record.find('='));
    };
    struct Case {
        const char* what;
        // The edit numbered n of an archive with these contents, and what it
        // makes of them.
        std::function<void(TBE_File&, int, const std::vector<std::string>&)> edit;
        std::function<void(std::vector<std::string>&, int)> expected;
    };
    const std::string bigger = " with a target long enough to move it to a bigger block";
    const Case cases[] = {
        {"add",
         [](TBE_File& file, int n, const auto&) {
             TBERecord added = Rec("added " + std::to_string(n), "new");
             std::string key = added.source;
             file.AddRecord(key, added);
         },
         [](auto& contents, int n) { contents.push_back("added " + std::to_string(n) + "=new"); }},
        {"delete",
         [&](TBE_File& file, int, const auto& contents) {
             TBERecord record = Find(file, sourceOf(contents.front()));
             file.DeleteRecord(record);
         },
         [](auto& contents, int) { contents.erase(contents.begin()); }},
        {"replace",
         [&](TBE_File& file, int n, const auto&) {
             TBERecord record = Find(file, "example 5");
             record.targets[0] = std::to_string(n) + bigger;
             file.ReplaceRecord(record);
         },
         [&](auto& contents, int n) {
             const auto found = std::find_if(contents.begin(), contents.end(), [&](const auto& r) {
                 return sourceOf(r) == "example 5";
             });
             *found = "example 5=" + std::to_string(n) + bigger;
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailEachStepInTurn(ENOSPC, [&](ScopedFileFault& fault) {
            RecoveringHelper helper;
            TBE_File file(nullptr, &helper);
            ASSERT_FALSE(file.Open(Path(), true));
            const auto before = sorted(Contents(file));
            auto after = before;
            // A new number for every pass keeps the edits distinct: an added source is new to the
            // archive and a replaced target differs from the last one, so the states before and
            // after can be told apart.
            c.expected(after, ++n);
            after = sorted(after);
            bool failed = false;
            try {
                c.edit(file, n, before);
            } catch (const FileNoSpaceError&) {
                failed = true;
                EXPECT_FALSE(file.IsOpen());
            }
            // The exception must appear exactly when the fault fired. An edit that swallowed a
            // failed write would break this, as would one that threw without cause.
            EXPECT_EQ(failed, fault.Fired());
            // The reopen below may have to rebuild and write, so the fault is switched off first.
            fault.Disarm();
            file.Close();
            TBE_File reopened(nullptr, &helper);
            ASSERT_FALSE(reopened.Open(Path(), true));
            const auto seen = sorted(Contents(reopened));
            if (failed) {
                EXPECT_TRUE(seen == before || seen == after);
            } else {
                EXPECT_EQ(seen, after);
            }
            EXPECT_TRUE(helper.confirmations.empty());
        });
    }
}

TEST_F(TBEFileTest, StoppedGrowthKeepsEveryRecord) {
    NewArchive();
    // A thousand records fill the first node area exactly, so the next add has to enlarge it while
    // every record stays readable.
    AddExamples(Path(), 1000);
    CheckStoppedEdit(Path(), Path("copy.tma"), 97, [](TBE_File& file) {
        TBERecord added = Rec("added one", "new");
        std::string key = added.source;
        file.AddRecord(key, added);
    });
}

TEST_F(TBEFileTest, TwoProcessesAddAtOnce) {
    NewArchive();
    {
        TBE_File file;
        file.Open(Path(), true);
    }
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            int status = 0;
            try {
                // Attempts never wait: a process that finds the other one at
                // work tries again.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                const auto retrying = [&](const auto& operation) {
                    for (;;) {
                        try {
                            return operation();
                        } catch (const LockAttemptFailed&) {
                            if (std::chrono::steady_clock::now() > deadline) throw;
                            std::this_thread::sleep_for(std::chrono::microseconds(100));
                        }
                    }
                };
                TBE_File file;
                retrying([&] { return file.Open(Path(), true); });
                for (int i = 0; i < 300 && status == 0; ++i) {
                    TBERecord record =
                        Rec("child " + std::to_string(child) + " adds " + std::to_string(i));
                    std::string key = record.source;
                    if (!retrying([&] { return file.AddRecord(key, record); })) status = 2;
                }
            } catch (const TBE_File::TBEFileErrorException&) {
                status = 3;
            } catch (const FileException& e) {
                status = 4;
            } catch (...) {
                // The child ends through _exit below, which runs no destructors or exit handlers:
                // the fixture's temporary directory is left to the parent, and GoogleTest does not
                // report twice.
                status = 1;
            }
            ::_exit(status);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
    }
    TBE_File file;
    EXPECT_FALSE(file.Open(Path(), false));
    EXPECT_EQ(file.GetRecordCount(), 600u);
    EXPECT_EQ(Walk(file).size(), 600u);
}

TEST_F(TBEFileTest, HeaderChecksAtOpen) {
    NewArchive();
    {
        TBE_File file;
        file.Open(Path(), true);
        TBERecord record = Rec("one");
        std::string key = record.source;
        file.AddRecord(key, record);
    }
    const std::string good = ReadText(Path());
    const auto with = [&](std::size_t at, std::string bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        WriteText(Path("copy.tma"), copy);
    };
    enum Outcome { Sound, NeedsRecovery, Bad, WrongCharacterSet };
    // Each row overwrites a few bytes of a sound one-record archive. The byte strings are given
    // with a length because a plain literal would end at its first zero byte. A record count of 2
    // does not match the single record, and root 0x31 is 49, one byte past the first node; both
    // still allow a rebuild.
    const struct {
        std::size_t at;
        std::string bytes;
        Outcome outcome;
    } cases[] = {
        {4, std::string("\0\5", 2), Bad},
        {4, std::string("\0\3", 2), NeedsRecovery},
        {0, "0.5 ", Bad},
        {6, std::string("\0\1", 2), WrongCharacterSet},
        {8, std::string("\0\1", 2), NeedsRecovery},
        {28, std::string("\0\0\0\1", 4), NeedsRecovery},
        {40, std::string("\0\0\0\1", 4), Bad},
        {12, std::string("\0\0\0\x10", 4), Bad},
        {16, std::string("\xFF\0\0\0", 4), Bad},
        {44, std::string("\0\0\0\2", 4), NeedsRecovery},
        {20, std::string("\0\0\0\x31", 4), NeedsRecovery},
    };
    for (const auto& c : cases) {
        with(c.at, c.bytes);
        Outcome outcome = Sound;
        try {
            TBE_File file;
            // Opened read-only and with the default helper, so true is only a report and the file
            // stays as it is.
            outcome = file.Open(Path("copy.tma"), false) ? NeedsRecovery : Sound;
        } catch (const TBE_File::TBEWrongCharacterSetErrorException&) {
            outcome = WrongCharacterSet;
        } catch (const TBE_File::TBEBadFileErrorException&) {
            outcome = Bad;
        }
        EXPECT_EQ(outcome, c.outcome) << c.at;
    }
    // A version-4 archive with its write flag set is rebuilt on request.
    with(8, std::string("\0\1", 2));
    TBE_File file;
    ASSERT_TRUE(file.Open(Path("copy.tma"), true));
    TBERecord record = Rec("two");
    std::string key = record.source;
    // An archive that awaits recovery refuses edits but stays open, so Recover can follow on the
    // same object and the same add then succeeds.
    EXPECT_THROW(file.AddRecord(key, record), TBE_File::TBEBadFileErrorException);
    ASSERT_TRUE(file.Recover(1));
    EXPECT_TRUE(file.AddRecord(key, record));
    EXPECT_EQ(Walk(file).size(), 2u);
}

// A rebuild replaces the file; other opens follow it at their next use.
TEST_F(TBEFileTest, OtherOpensFollowARebuiltArchive) {
    NewArchive();
    AddExamples(Path(), 3);
    TBE_File other;
    other.Open(Path(), true);
    {
        TBE_File rebuilding;
        rebuilding.Open(Path(), true);
        // `other` still has the replaced file open at this point. Its add has to reach the new
        // file under the same path, or the reader below would count 3 records and not 4.
        ASSERT_TRUE(rebuilding.Rebuild());
    }
    TBERecord record = Rec("added after the rebuild");
    std::string key = record.source;
    ASSERT_TRUE(other.AddRecord(key, record));
    TBE_File reader;
    EXPECT_FALSE(reader.Open(Path(), false));
    EXPECT_EQ(Contents(reader).size(), 4u);
}

TEST_F(TBEFileTest, ReadOnlyArchivesRefuseChanges) {
    WriteText(Path(), "");
    TBE_File file;
    EXPECT_THROW(file.Open(Path(), false), TBE_File::TBEBadFileErrorException);
    // The same empty file is accepted when opened for writing, which turns it into an archive that
    // the read-only open below can read.
    file.Open(Path(), true);
    file.Close();
    ASSERT_FALSE(file.Open(Path(), false));
    TBERecord record = Rec("one");
    std::string key = record.source;
    EXPECT_THROW(file.AddRecord(key, record), FileAccessDenied);
    // The refused change also closes the archive, so the next call fails as it would on an object
    // that was never opened.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_THROW(file.GetRecordCount(), TBE_File::TBEFileNotOpenErrorException);
}

TEST_F(TBEFileTest, RebuildDropsADamagedTailWhenConfirmed) {
    NewArchive();
    {
        TBE_File file;
        file.Open(Path(), true);
        for (int i = 0; i < 5; ++i) {
            TBERecord record = Rec("record " + std::to_string(i));
            std::string key = record.source;
            file.AddRecord(key, record);
        }
    }
    std::string bytes = ReadText(Path());
    // The write flag is a big-endian word at 8, so its low byte is at 9. With it set, the next
    // open treats the archive as interrupted.
    bytes[8 + 1] = 1;                   // interrupted
    bytes[40048 + 3 * 37 + 2 + 1] = 7;  // the fourth block's in-use word
    WriteText(Path(), bytes);
    WriteText(Path("copy.tma"), bytes);
    {
        TBE_File file;  // the default helper leaves it to the owner
        ASSERT_TRUE(file.Open(Path("copy.tma"), true));
        EXPECT_FALSE(file.Recover(1));  // the default helper says no
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(ReadText(Path("copy.tma")), bytes);  // a failed rebuild changes nothing
    RecoveringHelper helper;
    TBE_File file(nullptr, &helper);
    ASSERT_FALSE(file.Open(Path(), true));
    // The damage lies in the fourth block, so the rebuild keeps the three records before it. The
    // helper is asked once, with 3 recovered of 5 expected, and its yes lets the shorter archive
    // replace the old one.
    EXPECT_EQ(helper.confirmations, std::vector<std::string>{"5:3/5"});
    EXPECT_EQ(Walk(file).size(), 3u);
    TBERecord record = Rec("record 4");
    std::string key = record.source;
    EXPECT_TRUE(file.AddRecord(key, record));
    // The rebuilt archive replaced the old one; nothing else is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name == "examples.tma" || name == "copy.tma") << name;
    }
}

// The previous format: u16 size and in-use word, two ignored words, the
// positions of the four texts on a common base, text 1 at offset 20.
std::string OldBlock(const std::vector<std::string>& texts, bool inUse = true) {
    std::string body;
    std::vector<std::uint16_t> positions;
    for (const auto& text : texts) {
        positions.push_back(static_cast<std::uint16_t>(100 + body.size()));
        body += text + '\0';
    }
    std::string block(20, '\0');
    const auto put16 = [&](std::size_t at, std::size_t value) {
        byte_order::StoreBig16(block.data() + at, static_cast<std::uint16_t>(value));
    };
    put16(0, 20 + body.size());
    put16(2, inUse ? 1 : 0);
    for (int k = 0; k < 4; ++k) put16(12 + 2 * k, positions[k]);
    return block + body;
}

TEST_F(TBEFileTest, OlderArchivesAreConverted) {
    std::string old(64, '\0');
    old.replace(0, 4, "0.3 ");
    old[5] = 3;
    old[19] = 64;  // the first block
    old += OldBlock({"Good morning.", "\x82\xA8\x82\xCD", "", ""});
    // A block that is not in use sits between two live ones: the conversion must step over it by
    // its size and leave its text out.
    old += OldBlock({"Gone.", "x", "", ""}, false);
    old += OldBlock({"Good night.", "", "\x82\xA8", "y"});
    WriteText(Path(), old);
    {
        TBE_File file;
        ASSERT_TRUE(file.Open(Path(), true));
        // Recover(1), which is enough for an interrupted version-4 archive, refuses the older
        // format and leaves it unconverted, so Recover(3) can still do the work.
        EXPECT_THROW(file.Recover(1), TBE_File::TBEOldArchiveFormatErrorException);
        ASSERT_TRUE(file.Recover(3));
        EXPECT_TRUE(file.IsOpen());
        const auto records = Walk(file);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].source, "Good morning.");
        EXPECT_EQ(records[0].targets[0], "\x82\xA8\x82\xCD");
        // The first target of this record is empty, and the others must keep their places and not
        // move up.
        EXPECT_EQ(records[1].targets[1], "\x82\xA8");
        EXPECT_EQ(records[1].targets[2], "y");
    }
    // The old archive is kept byte for byte under a name with "35" added, while the converted one
    // takes over the original path.
    EXPECT_EQ(ReadText(Path("examples35.tma")), old);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name == "examples.tma" || name == "examples35.tma") << name;
    }
}

// The four texts of a record as one byte string, so that records compare byte
// by byte.
std::string TextBytes(const TBERecord& record) {
    std::string bytes = record.source;
    for (const auto& target : record.targets) (bytes += '\0') += target;
    return bytes;
}

std::vector<std::string> TextsInKeyOrder(TBE_File& file) {
    std::vector<std::string> texts;
    for (const auto& record : Walk(file)) texts.push_back(TextBytes(record));
    return texts;
}

// What a damaged copy that opens may read. The header and the nodes are
// checked against the file, and a copy that fails the consistency check is
// rebuilt from its record blocks, so damage there reads back as written. A
// record block has no checksum: a flipped bit inside a text that leaves the
// text offsets and terminators whole, and whose key still leads the tries to
// the record's own nodes, reads back as that text with the bit flipped. So
// `seen` must equal `written` but for at most one byte xor'd by `flippedBit`
// (0 when the damage lies outside the record area).
bool ReadsAsWritten(const std::vector<std::string>& seen, const std::vector<std::string>& written,
                    unsigned char flippedBit) {
    if (seen.size() != written.size()) return false;
    int flips = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].size() != written[i].size()) return false;
        for (std::size_t k = 0; k < seen[i].size(); ++k) {
            const auto difference = static_cast<unsigned char>(seen[i][k] ^ written[i][k]);
            // With a flippedBit of 0 any difference fails at once, because a nonzero difference
            // can never equal it. Otherwise a single byte may differ, and by exactly that bit.
            if (difference != 0 && (difference != flippedBit || ++flips > 1)) return false;
        }
    }
    return true;
}

TEST_F(TBEFileTest, DamagedCopiesOpenWithAnErrorOrReadCorrectly) {
    NewArchive();
    {
        TBE_File file;
        file.Open(Path(), true);
        for (const char* text : {"The cat sat.", "The cat ran.", "A dog", "Dogs bark."}) {
            TBERecord record = Rec(text);
            std::string key = record.source;
            file.AddRecord(key, record);
        }
        TBERecord record;
        std::string key = "A dog";
        file.FindExact(key, record, true);
        // The deletion leaves a free block and two free nodes, so the damage below also hits the
        // free lists and not just live records.
        file.DeleteRecord(record);
    }
    std::vector<std::string> written;
    {
        TBE_File file;
        file.Open(Path(), false);
        written = TextsInKeyOrder(file);
    }
    ASSERT_EQ(written.size(), 3u);
    const std::string good = ReadText(Path());
    // An error from the archive or the file, at the open or at any later call, is a good result.
    // What fails the test is wrong contents read without an error, or an exception of another
    // type.
    const auto tryOpen = [&](const std::string& bytes, bool writable, unsigned char mask,
                             const std::string& context) {
        WriteText(Path("damaged.tma"), bytes);
        try {
            RecoveringHelper helper;
            TBE_File file(nullptr, &helper);
            file.Open(Path("damaged.tma"), writable);
            const auto records = Walk(file);
            std::vector<std::string> seen;
            // Takes a copy because FindExact writes into the record. The result of this search in
            // the backward trie is ignored; it has to come back or throw one of the accepted
            // exceptions.
            for (auto record : records) {
                seen.push_back(TextBytes(record));
                std::string key = record.source;
                file.FindExact(key, record, false);
            }
            EXPECT_TRUE(ReadsAsWritten(seen, written, mask)) << context;
            if (writable) {
                TBERecord record = Rec("New one.");
                std::string key = record.source;
                file.AddRecord(key, record);
                if (!records.empty()) {
                    TBERecord first = records.front();
                    file.DeleteRecord(first);
                }
                // Expects what was read, less its first record, plus the new one. It starts from
                // `seen` and not from `written`, because a flipped text bit that was accepted
                // above remains in the archive.
                std::vector<std::string> expected(seen.begin() + (seen.empty() ? 0 : 1),
                                                  seen.end());
                expected.push_back(TextBytes(Rec("New one.")));
                std::sort(expected.begin(), expected.end());
                auto after = TextsInKeyOrder(file);
                std::sort(after.begin(), after.end());
                EXPECT_EQ(after, expected) << context << " after changes";
            }
        } catch (const FileException&) {
        } catch (const TBE_File::TBEFileErrorException&) {
        }
    };
    // An empty file would be a new archive: the cuts start at one byte.
    for (std::size_t length = 1; length < good.size(); length += 997) {
        tryOpen(good.substr(0, length), true, 0, "cut at " + std::to_string(length));
    }
    // These cuts fall around the end of the node area and inside the record blocks. The archive is
    // opened read-only here, so no rebuild can write to it.
    for (std::size_t length = 40000; length < good.size(); length += 7) {
        tryOpen(good.substr(0, length), false, 0, "cut at " + std::to_string(length));
    }
    // The header, the nodes in use and the blocks.
    std::vector<std::size_t> ranges[] = {{0, 48}, {48, 48 + 8 * 20}, {40048, good.size()}};
    for (const auto& range : ranges) {
        // A step of 3 reaches all eight bit positions within three bytes: 0, 3, 6, then 1, 4, 7,
        // then 2, 5. As the step is odd, writable and read-only opens alternate.
        for (std::size_t bit = range[0] * 8; bit < range[1] * 8; bit += 3) {
            std::string bytes = good;
            const auto mask = static_cast<unsigned char>(1 << bit % 8);
            bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ mask);
            // The mask is passed on for the record area alone. A flip in the header or the nodes
            // must lead to an error or to the exact texts.
            tryOpen(bytes, bit % 2 == 0, range[0] == 40048 ? mask : 0,
                    "bit " + std::to_string(bit % 8) + " of byte " + std::to_string(bit / 8));
        }
    }
}

}  // namespace

}  // namespace ej
