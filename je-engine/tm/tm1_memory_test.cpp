/*
 * Exercises a translation memory end to end on real files: pairs are added, changed and looked up,
 * and the result is checked through dumps, header fields, file sizes and reopened memories. A
 * shared fixture supplies the paths, the creation step and an order-free view of the live pairs.
 * Several tests fix exact byte offsets and record numbers, so a change to the file layout or to
 * the reuse of free areas shows up here first. The last ones damage the files or break off a
 * writer between two writes, then check what a later open makes of the result.
 */
#include "je-engine/tm/tm1_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/tm/tm_status.h"

namespace je {
namespace {

using testing::EngineHome;
using testing::overwrite_at;

// Has no base class, so a handler for TmFailure cannot swallow it; it passes through the rethrow
// in UnderLock up to the test.
struct Killed {};

class Tm1MemoryTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name = "memo.jtm") const {
        return (home_.Path() / name).string();
    }

    // A failed ASSERT_EQ returns from this helper only; the calling test goes on with a memory
    // that is not open.
    void Create(Tm1Memory& memory, const std::string& name = "memo.jtm") {
        ASSERT_EQ(tm1_open(Path(name), 1, 0, memory), 0);
    }

    static std::string DumpOf(Tm1Memory& memory, bool csv = false) {
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        int count = 0;
        memory.Dump(out, csv, false, count);
        // open_memstream guarantees text and size only after a flush or close, so the stream is
        // closed before they are read. The buffer then belongs to the caller, hence the free.
        std::fclose(out);
        std::string result(text, size);
        std::free(text);
        return result;
    }

    // Every live pair, order aside.
    static std::multiset<std::string> PairsOf(Tm1Memory& memory) {
        // A multiset keeps duplicate pairs countable while ignoring dump order, which changes when
        // a pair lands in a reused record.
        std::multiset<std::string> pairs;
        const std::string text = DumpOf(memory, true);
        std::size_t start = 0;
        // Each CSV line ends in a newline, so the loop leaves no remainder. This works only for
        // pairs whose texts hold no newline themselves.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            pairs.insert(text.substr(start, end - start));
        return pairs;
    }

    // GoogleTest builds a new fixture object for each test, so every test gets its own EngineHome.
    EngineHome home_;
};

TEST_F(Tm1MemoryTest, NewMemoryHasMinimalFilesAndFirstBlockAt2048) {
    Tm1Memory memory;
    Create(memory);
    EXPECT_EQ(std::filesystem::file_size(Path()), 20u);
    EXPECT_EQ(std::filesystem::file_size(Path() + "x"), 256u);
    EXPECT_EQ(DumpOf(memory), "");
    memory.Add({"\xA4\xA2", "a"});
    // One record takes one 8-byte slot, a data offset and a next link of 4 bytes each, so the
    // index grows from 256 to 2048 + 8 = 2056 bytes.
    EXPECT_EQ(std::filesystem::file_size(Path() + "x"), 2048u + 8u);
    EXPECT_EQ(memory.Header().I32(tm1::kBlockCount), 1);
}

TEST_F(Tm1MemoryTest, DataFileNames) {
    const struct {
        const char* name;
        int status;
    } cases[] = {{"a.jtm", 0},  {"ab.jts", 0},        {"ab.etm", 0},
                 {"ab.ets", 0}, {".jtm", kTmBadName}, {"ab.txt", kTmBadName}};
    for (const auto& c : cases) {
        Tm1Memory memory;
        // The length rule counts the whole path, so the short ones go bare.
        EXPECT_EQ(tm1_open(c.status ? std::string(c.name) : Path(c.name), 1, 0, memory), c.status)
            << c.name;
        if (c.status) {
            EXPECT_EQ(tm_status_get(), c.status);
        }
    }
}

TEST_F(Tm1MemoryTest, LookupAddDeleteReplaceAcrossReopen) {
    {
        Tm1Memory memory;
        Create(memory);
        memory.Add({"src", "first"});
        memory.Add({"src", "second"});  // stored twice, newest found first
        memory.Add({"other", "x"});
    }
    // The first memory was closed by its destructor at the end of the block, so everything below
    // works on what was read back from disk.
    Tm1Memory memory;
    ASSERT_EQ(tm1_open(Path(), 0, 0, memory), 0);
    EXPECT_EQ(memory.Lookup("src", nullptr)->target, "second");
    const std::string first = "first";
    EXPECT_EQ(memory.Lookup("src", &first)->target, "first");
    EXPECT_FALSE(memory.Lookup("missing", nullptr));

    EXPECT_TRUE(memory.Remove({"src", "second"}));
    // A second removal of the same pair reports false rather than throwing.
    EXPECT_FALSE(memory.Remove({"src", "second"}));
    EXPECT_EQ(memory.Lookup("src", nullptr)->target, "first");
    EXPECT_TRUE(memory.Replace("src", "first", "third"));
    EXPECT_FALSE(memory.Replace("src", "nothing", "x"));
    EXPECT_EQ(PairsOf(memory), (std::multiset<std::string>{"src,third", "other,x"}));

    // Starts at 1 so that the check for 0 proves the failing call resets it.
    int found = 1;
    std::string source, target;
    // A size must exceed the text length by one: "src" needs 4 and "third" needs 6, so 5 fails and
    // 6 succeeds.
    EXPECT_EQ(tm1_lookup(memory, "src", nullptr, found, source, target, 4, 5), kTmBufferTooSmall);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(tm1_lookup(memory, "src", nullptr, found, source, target, 4, 6), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(target, "third");
}

TEST_F(Tm1MemoryTest, DeletedAreasAreReusedBestFit) {
    Tm1Memory memory;
    Create(memory);
    // The area is both text lengths plus 2, here 1 + 5 + 2 = 8. The sizes 8, 6 and 7 are
    // deliberately out of order, so that taking the first fitting area would give a different
    // result from taking the smallest.
    memory.Add({"a", "12345"});  // area 8, record 0
    memory.Add({"b", "123"});    // area 6, record 1
    memory.Add({"c", "1234"});   // area 7, record 2
    memory.Remove({"a", "12345"});
    memory.Remove({"b", "123"});
    memory.Remove({"c", "1234"});
    const std::int32_t dataEnd = memory.Header().I32(tm1::kDataEnd);

    memory.Add({"d", "12"});    // needs 5: smallest larger area is record 1's
    memory.Add({"e", "123"});   // needs 6: record 2's 7 (record 1 is taken)
    memory.Add({"f", "1234"});  // needs 7: record 0's 8
    // An unchanged data end proves that all three adds went into freed areas and nothing was
    // appended.
    EXPECT_EQ(memory.Header().I32(tm1::kDataEnd), dataEnd);
    EXPECT_EQ(memory.Header().I32(tm1::kRecordCount), 3);
    // Dump order would not show which record was reused, but the cursor does: the scan passes
    // record 0, now "f", and stops at 1.
    std::int32_t cursor = 0;
    EXPECT_EQ(memory.find(false, "d", cursor)->target, "12");
    EXPECT_EQ(cursor, 1);
    memory.Add({"g", "1"});  // no free area left
    EXPECT_EQ(memory.Header().I32(tm1::kRecordCount), 4);
    EXPECT_EQ(PairsOf(memory), (std::multiset<std::string>{"d,12", "e,123", "f,1234", "g,1"}));
}

TEST_F(Tm1MemoryTest, ExactSizeFreeAreaWinsOverEarlierLarger) {
    Tm1Memory memory;
    Create(memory);
    // Needs 7 bytes as record 0, while the next pair needs 5 as record 1. The later "c" pair needs
    // 5 too, so it must skip the larger area and land in record 1.
    memory.Add({"a", "1234"});
    memory.Add({"b", "12"});
    memory.Remove({"a", "1234"});
    memory.Remove({"b", "12"});
    memory.Add({"c", "34"});
    std::int32_t cursor = 0;
    ASSERT_TRUE(memory.find(false, "c", cursor));
    EXPECT_EQ(cursor, 1);
}

TEST_F(Tm1MemoryTest, FindScansFromCursorAtCharacterBoundaries) {
    Tm1Memory memory;
    Create(memory);
    // "\xA2\xA4" occurs in "\xA4\xA2\xA4\xA4" only across a character boundary.
    memory.Add({"\xA4\xA2\xA4\xA4", "one"});
    memory.Add({"\xA2\xA4x", "two"});
    memory.Add({"y\xA2\xA4", "one more"});
    std::int32_t cursor = 0;
    EXPECT_EQ(memory.find(false, "\xA2\xA4", cursor)->target, "two");
    EXPECT_EQ(cursor, 1);
    // The cursor stays on the hit, so without this step the next call would return the same pair
    // again.
    ++cursor;
    EXPECT_EQ(memory.find(false, "\xA2\xA4", cursor)->target, "one more");
    ++cursor;
    EXPECT_FALSE(memory.find(false, "\xA2\xA4", cursor));
    // A miss leaves the cursor at the record count, which is 3 here.
    EXPECT_EQ(cursor, 3);
    cursor = 0;
    EXPECT_EQ(memory.find(true, "more", cursor)->source, "y\xA2\xA4");
    memory.Remove({"y\xA2\xA4", "one more"});
    cursor = 0;
    EXPECT_FALSE(memory.find(true, "more", cursor));
}

TEST_F(Tm1MemoryTest, DumpFormsAndQuotes) {
    Tm1Memory memory;
    Create(memory);
    memory.Add({"a,b", "say \"hi\""});
    EXPECT_EQ(DumpOf(memory), "J: a,b\nE: say \"hi\"\n-----\n");
    EXPECT_EQ(DumpOf(memory, true), "\"a,b\",\"say \"\"hi\"\"\"\n");
}

// Keys hashing to distinct slots, so that each fills one more slot.
std::vector<std::string> distinct_slot_keys(int count) {
    std::vector<std::string> keys;
    std::set<std::uint32_t> slots;
    // Keys are tried in the order k0, k1, k2 and so on, and one whose hash was already taken is
    // skipped; the list therefore starts with k0, but its numbers may have gaps.
    for (int i = 0; static_cast<int>(keys.size()) < count; ++i) {
        std::string key = "k" + std::to_string(i);
        if (slots.insert(tm1_hash(key)).second) keys.push_back(key);
    }
    return keys;
}

// The pair counts sit on both sides of the switch: 4003 filled slots are still stored in form 1,
// and the 4004th turns the table to form 0. In form 1 each filled slot takes 8 bytes after the
// 256-byte header, so 4003 of them reach 256 + 32024 = 32280, far beyond 2048 where the first
// record block starts. The blocks have to move, and the lookups at the end prove that no chain was
// lost on the way.
TEST_F(Tm1MemoryTest, HashFormSwitchesAtHalfTheSlotsAndBlocksMoveOutOfTheWay) {
    const std::vector<std::string> keys = distinct_slot_keys(4004);
    Tm1Memory memory;
    Create(memory);
    // AddPair does no locking of its own, so the whole batch runs under one lock and is committed
    // once.
    memory.UnderLock(true, [&] {
        for (int i = 0; i < 4003; ++i) memory.AddPair({keys[i], "t" + keys[i]});
    });
    {
        Tm1Memory reader;
        ASSERT_EQ(tm1_open(Path(), 0, 0, reader), 0);
        // The header is read straight from the file, so the checks see what was committed and not
        // a copy held by an open memory.
        std::ifstream index(Path() + "x", std::ios::binary);
        Tm1Header header;
        index.read(reinterpret_cast<char*>(header.bytes.data()), 256);
        EXPECT_EQ(header.I32(tm1::kHashForm), 1);
        EXPECT_EQ(header.I32(tm1::kSparsePairs), 4003);
    }
    memory.Add({keys[4003], "last"});
    memory.Close();

    Tm1Memory reader;
    ASSERT_EQ(tm1_open(Path(), 0, 0, reader), 0);
    std::ifstream index(Path() + "x", std::ios::binary);
    Tm1Header header;
    index.read(reinterpret_cast<char*>(header.bytes.data()), 256);
    EXPECT_EQ(header.I32(tm1::kHashForm), 0);
    for (int i = 0; i < 4003; ++i)
        ASSERT_EQ(reader.Lookup(keys[i], nullptr)->target, "t" + keys[i]) << i;
    EXPECT_EQ(reader.Lookup(keys[4003], nullptr)->target, "last");
}

TEST_F(Tm1MemoryTest, DamagedFilesGiveTheirStatus) {
    // The byte strings carry an explicit length because a literal with zero bytes would otherwise
    // end at the first one. With a single pair stored, the index holds its slot number at 256 and
    // its record number at 260, so record 9 does not exist.
    const struct {
        const char* what;
        bool index;
        std::uint64_t offset;
        std::string bytes;
        int status;
    } cases[] = {
        {"signature", false, 0, "X", kTmNotMemoryFile},
        {"byte order", false, 16, std::string("\x01\x03", 2), kTmOtherPlatform},
        {"version", false, 18, std::string("\x01\x02", 2), kTmWrongVersion},
        {"headers differ", true, 15, std::string("\x01", 1), kTmCorrupt},
        {"slot out of range", true, 256, std::string("\xFF\xFF\x00\x00", 4), kTmCorrupt},
        {"record out of range", true, 260, std::string("\x09\x00\x00\x00", 4), kTmCorrupt},
        {"block count", true, 36, std::string("\x00\x00\x01\x00", 4), kTmCorrupt},
    };
    // All cases share one path, so Create has to succeed on top of the files that the previous
    // case damaged.
    for (const auto& c : cases) {
        {
            Tm1Memory memory;
            Create(memory);
            memory.Add({"a", "b"});
        }
        overwrite_at(c.index ? Path() + "x" : Path(), c.offset, c.bytes);
        Tm1Memory memory;
        EXPECT_EQ(tm1_open(Path(), 0, 0, memory), c.status) << c.what;
        EXPECT_FALSE(memory.IsOpen());
    }
    // 100 bytes are less than the 256-byte index header, so the open fails on reading, before any
    // field can be judged.
    std::filesystem::resize_file(Path() + "x", 100);
    Tm1Memory memory;
    EXPECT_EQ(tm1_open(Path(), 0, 0, memory), kTmReadFailed);
}

TEST_F(Tm1MemoryTest, DumpReportsALoopingChainWithWhatItWrote) {
    {
        Tm1Memory memory;
        Create(memory);
        memory.Add({"a", "1"});
        memory.Add({"a", "2"});  // record 1 -> record 0
    }
    // Record 0's next points back to record 1.
    overwrite_at(Path() + "x", 2048 + 4, std::string("\x01\x00\x00\x00", 4));
    std::FILE* out = std::tmpfile();
    int count = 0;
    EXPECT_EQ(tm1_dump_file(Path(), out, 0, 0, count), kTmCorrupt);
    // The chain now runs 1, 0, 1 and so on. Both pairs are written once before the repeat is
    // noticed, and count keeps them although the call fails.
    EXPECT_EQ(count, 2);
    std::fclose(out);
    Tm1Memory memory;
    // Opening does not follow the chains, so the loop goes unnoticed here, and the lookup succeeds
    // because its hit is the chain's head.
    ASSERT_EQ(tm1_open(Path(), 0, 0, memory), 0);
    EXPECT_EQ(memory.Lookup("a", nullptr)->target, "2");
}

// Stops the writer before its k-th write, as a killed process would, and
// checks that the memory opens with the state before or after the change.
TEST_F(Tm1MemoryTest, WriterKilledAtEveryStepLeavesBeforeOrAfter) {
    const std::vector<std::string> keys = distinct_slot_keys(300);
    // The changes call the throwing methods directly, not the status-code functions, so that
    // Killed reaches the handler below.
    const struct {
        const char* what;
        std::function<void(Tm1Memory&)> change;
    } cases[] = {
        {"add",
         [](Tm1Memory& m) {
             m.Add({"new", "pair"});
         }},
        {"delete head",
         [](Tm1Memory& m) {
             m.Remove({"k0", "v1"});
         }},
        {"delete inside chain",
         [](Tm1Memory& m) {
             m.Remove({"k0", "v0"});
         }},
        {"replace", [](Tm1Memory& m) { m.Replace("k1", "v1", "v9"); }},
        {"reuse freed area",
         [](Tm1Memory& m) {
             m.Add({"re", "v"});
         }},
        {"many adds moving blocks",
         [&keys](Tm1Memory& m) {
             // The suffix keeps these sources apart from k0 and k1. Between the header and 2048
             // there is room for (2048 - 256) / 8 = 224 table entries, which a batch of 300 keys
             // is meant to exceed.
             m.UnderLock(true, [&] {
                 for (const std::string& key : keys) m.AddPair({key + "z", "w"});
             });
         }},
    };
    for (const auto& c : cases) {
        // Lays out what the cases need: k0 has a chain with v1 as head and v0 behind it, and the
        // removed pair leaves a free area of 4 + 1 + 2 = 7 bytes. The pair "re" needs 5 and fits
        // there; "new" with "pair" needs 9 and must be appended.
        const auto build = [&] {
            std::filesystem::remove(Path());
            Tm1Memory memory;
            Create(memory);
            memory.Add({"k0", "v0"});
            memory.Add({"k0", "v1"});
            memory.Add({"k1", "v1"});
            memory.Add({"gone", "v"});
            memory.Remove({"gone", "v"});
        };
        build();
        std::multiset<std::string> before, after;
        {
            Tm1Memory memory;
            ASSERT_EQ(tm1_open(Path(), 0, 0, memory), 0);
            before = PairsOf(memory);
            c.change(memory);
            after = PairsOf(memory);
        }
        // Here stop is the number of writes let through: 0 breaks off before the first one. The
        // loop has no fixed bound and ends with the first round in which the change finishes
        // without being stopped.
        for (int stop = 0;; ++stop) {
            build();
            bool killed = false;
            {
                Tm1Memory memory;
                ASSERT_EQ(tm1_open(Path(), 0, 0, memory), 0);
                int writes = 0;
                memory.SetWriteObserver([&] {
                    if (writes++ >= stop) throw Killed{};
                });
                try {
                    c.change(memory);
                } catch (const Killed&) {
                    killed = true;
                }
            }
            Tm1Memory reopened;
            ASSERT_EQ(tm1_open(Path(), 0, 0, reopened), 0) << c.what << " stop " << stop;
            // Comparing whole sets rules out a mixed state, such as a replace that has dropped the
            // old pair but not yet stored the new one.
            const std::multiset<std::string> now = PairsOf(reopened);
            EXPECT_TRUE(now == before || now == after) << c.what << " stop " << stop;
            if (!killed) {
                EXPECT_EQ(now, after) << c.what;
                break;
            }
            // Once the change is in, the memory takes further changes.
            reopened.Add({"later", "x"});
            EXPECT_EQ(reopened.Lookup("later", nullptr)->target, "x");
        }
    }
}

}  // namespace
}  // namespace je
