/*
 * Drives a pair store through its files on disk and checks both what it answers and which bytes it
 * leaves. The fixture names one base path, and the store keeps three more files at that path with
 * "2", "3" and "4" appended. A test usually makes the store with Create or tm2_create_file,
 * changes it through the class or the status functions, then reads it back through a second
 * object, a dump or raw bytes. Damage is written straight into the files before they are opened
 * again. The last test breaks off each change at each of its writes and compares the dump with the
 * states around the change.
 */
#include "je-engine/tm/tm2_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/tm/tm_status.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

using testing::EngineHome;
using testing::overwrite_at;

// Page 51932 is EUC-JP, where kana and the kanji used here take two bytes each. The byte counts
// and offsets in the tests rest on that.
std::string euc(const char16_t* text) { return WideToMultiByte(51932, text, InvalidText::Strict); }

// Shares no base with TmFailure, so the handler around EndLock in UnderLock does not swallow it,
// and the test can tell its own stop from a failure of the store.
struct Killed {};

class Tm2MemoryTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name = "memo.tmd") const {
        return (home_.Path() / name).string();
    }

    // ASSERT needs a function returning void, and a failure leaves only this helper, not the test
    // that called it.
    void Create(Tm2Memory& memory) { ASSERT_EQ(tm2_open(memory, Path(), 1, 0), 0); }
    void Reopen(Tm2Memory& memory) { ASSERT_EQ(tm2_open(memory, Path(), 0, 0), 0); }

    // Gives the listing as one string, so two states of a memory can be compared with ==. The
    // buffer and its size are final only after fclose, and the buffer must then be freed by the
    // caller.
    static std::string DumpOf(Tm2Memory& memory, bool csv = true) {
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        int count = 0;
        memory.Dump(out, csv, false, count);
        std::fclose(out);
        std::string result(text, size);
        std::free(text);
        return result;
    }

    // A read past the end of the file leaves the rest of the string as NUL bytes, so callers may
    // ask for more than the file holds.
    std::string BytesAt(const std::string& file, std::uint64_t offset, std::size_t size) const {
        std::ifstream stream(file, std::ios::binary);
        stream.seekg(static_cast<std::streamoff>(offset));
        std::string bytes(size, '\0');
        stream.read(bytes.data(), static_cast<std::streamsize>(size));
        return bytes;
    }

    EngineHome home_;
};

TEST_F(Tm2MemoryTest, NewMemoryHasItsFourFilesWithEmptyHashTables) {
    ASSERT_EQ(tm2_create_file(Path()), 0);
    EXPECT_EQ(std::filesystem::file_size(Path()), 24u);
    // 256 header bytes plus 8009 hash heads of 4 bytes: 256 + 32036 = 32292. Rows and keyword
    // records begin at that offset.
    EXPECT_EQ(std::filesystem::file_size(Path() + "2"), 32292u);
    EXPECT_EQ(std::filesystem::file_size(Path() + "3"), 256u);
    EXPECT_EQ(std::filesystem::file_size(Path() + "4"), 32292u);
    // A head of all FF bytes is -1, an empty chain. Zeros would instead point at entry 0.
    EXPECT_EQ(BytesAt(Path() + "2", 256, 4 * 8009), std::string(4 * 8009, '\xFF'));
    EXPECT_EQ(BytesAt(Path() + "4", 256, 4 * 8009), std::string(4 * 8009, '\xFF'));
    // Four big-endian numbers: flags 4, end of records 24 (0x18, the size of the empty record
    // file), entry count 0 and free head -1.
    EXPECT_EQ(BytesAt(Path() + "2", 32, 16),
              std::string("\0\0\0\x04\0\0\0\x18\0\0\0\0\xFF\xFF\xFF\xFF", 16));
    Tm2Memory memory;
    Reopen(memory);
    EXPECT_EQ(memory.entryCount(), 0);
    EXPECT_EQ(DumpOf(memory), "");
}

TEST_F(Tm2MemoryTest, HeaderChecksOnOpening) {
    // Each case damages one field and expects its own status. The bytes at offset 40 of file "2"
    // make the entry count 0x00100000, so 1048576 rows are announced in a file that ends before
    // the first. The head of 5 at offset 256 is refused because the entry count is 0.
    const struct {
        const char* file;
        std::uint64_t offset;
        std::string bytes;
        int status;
    } cases[] = {
        {"", 0, "X", kTmNotMemoryFile},
        {"", 16, std::string("\x02\x01\0\0", 4), kTmOtherPlatform},
        {"", 20, std::string("\0\0\x01\x02", 4), kTmWrongVersion},
        {"2", 23, "\x09", kTmCorrupt},
        {"3", 0, "k", kTmCorrupt},
        {"4", 12, "x", kTmCorrupt},
        {"2", 40, std::string("\0\x10\0\0", 4), kTmReadFailed},  // rows beyond the file
        {"2", 256, std::string("\0\0\0\x05", 4), kTmCorrupt},    // a head beyond the entries
    };
    for (const auto& c : cases) {
        // Each case starts from newly made files, so the damage of one cannot decide the status of
        // the next.
        std::filesystem::remove(Path());
        ASSERT_EQ(tm2_create_file(Path()), 0);
        overwrite_at(Path() + c.file, c.offset, c.bytes);
        Tm2Memory memory;
        EXPECT_EQ(tm2_open(memory, Path(), 0, 0), c.status) << c.file << " " << c.offset;
        EXPECT_FALSE(memory.IsOpen());
    }
}

TEST_F(Tm2MemoryTest, PairsAddLookUpReplaceAndDelete) {
    Tm2Memory memory;
    Create(memory);
    const std::string a = euc(u"東京へ行く"), b = euc(u"大阪へ行く");
    memory.Add({a, "go to Tokyo"});
    memory.Add({a, "visit Tokyo"});
    memory.Add({b, "go to Osaka"});
    EXPECT_EQ(memory.Lookup(a, nullptr)->target, "visit Tokyo");  // the chain's newest first
    const std::string first = "go to Tokyo";
    EXPECT_EQ(memory.Lookup(a, &first)->target, first);
    // A null target matches on the source alone; a given target must match as well.
    EXPECT_FALSE(memory.Lookup(euc(u"京都"), nullptr));

    // Another translation of a stored source is not the pair.
    EXPECT_FALSE(memory.Remove({b, "go to Kyoto"}));
    EXPECT_TRUE(memory.Replace(a, "visit Tokyo", "head for Tokyo"));
    // The first replacement took the old target out of the store, so the same old target is no
    // longer found.
    EXPECT_FALSE(memory.Replace(a, "visit Tokyo", "x"));
    EXPECT_TRUE(memory.Remove({b, "go to Osaka"}));
    EXPECT_FALSE(memory.Lookup(b, nullptr));

    Tm2Memory again;
    Reopen(again);
    EXPECT_EQ(DumpOf(again), a + ",go to Tokyo\n" + a + ",head for Tokyo\n");
    std::string source, target;
    int found = 0;
    // The size counts a terminating byte. The source is 10 bytes long, so a size of 10 leaves room
    // for 9 and fails, while 11 is just enough.
    EXPECT_EQ(tm2_lookup(again, a, nullptr, found, source, a.size(), target, 100),
              kTmBufferTooSmall);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(tm2_lookup(again, a, nullptr, found, source, a.size() + 1, target, 100), 0);
    EXPECT_EQ(found, 1);
}

TEST_F(Tm2MemoryTest, FreedSlotsAreReusedByFit) {
    Tm2Memory memory;
    Create(memory);
    const std::string source = euc(u"あ");  // no keywords: a record is 26 bytes + the target
    const auto target = [](int length, char c = 'e') {
        return std::string(static_cast<std::size_t>(length), c);
    };
    memory.Add({source, target(10)});   // slot of 36 bytes
    memory.Add({source, target(100)});  // 126
    memory.Add({source, target(101)});  // 127
    for (int length : {10, 100, 101}) EXPECT_TRUE(memory.Remove({source, target(length)}));
    // The free chain runs 2 (127), 1 (126), 0 (36). A record of 77 bytes
    // passes slot 2 (50 bytes too long) and takes slot 1 (49) at once.
    memory.Add({source, target(51)});
    memory.Add({source, target(10)});       // exact fit: slot 0
    memory.Add({source, target(200)});      // fits nothing: a new entry
    memory.Add({source, target(51, 'f')});  // 50 too long, but the only one left
    EXPECT_EQ(memory.entryCount(), 4);
    // The dump follows entry numbers, not the order of adding: entries 0, 1 and 2 are the reused
    // slots, and the 200-byte target in entry 3 comes last although it was added before the 'f'
    // one.
    EXPECT_EQ(DumpOf(memory), source + "," + target(10) + "\n" + source + "," + target(51) + "\n" +
                                  source + "," + target(51, 'f') + "\n" + source + "," +
                                  target(200) + "\n");
    EXPECT_TRUE(memory.Remove({source, target(10)}));
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    memory.ListFreeChain(out);
    EXPECT_EQ(memory.ListPostings(out, 256, 1), 1);  // no postings: beyond the file
    std::fclose(out);
    // Only slot 0 is free at this point. 0x24 is its 36 bytes and 0x18 the offset 24, where the
    // first record begins.
    EXPECT_STREQ(text, "=== del chain ===\n[0] size=0x24, position=0x18\n\t Read error\n");
    std::free(text);
    memory.Add({source, target(10)});
    // A pair deleted and added again takes the same entry and slot.
    EXPECT_TRUE(memory.Remove({source, target(51)}));
    memory.Add({source, target(51)});
    EXPECT_EQ(memory.entryCount(), 4);
    EXPECT_EQ(memory.ReadRecord(1).pair.target, target(51));
    // The slot keeps its full 126 bytes although the record needs only 77, so the spare room is
    // not lost when the slot is freed again.
    EXPECT_EQ(memory.ReadRecord(1).slotLength, 126);
}

TEST_F(Tm2MemoryTest, KeywordPostingsGrowAndMoveTheBlockBehind) {
    Tm2Memory memory;
    Create(memory);
    const std::string tokyo = euc(u"東"), osaka = euc(u"阪");
    // The two sources alternate so that each keyword's list has to grow while the other's block is
    // already in the file.
    memory.Add({tokyo, "e0"});  // block of 東 at 256
    memory.Add({osaka, "e1"});  // block of 阪 behind it
    memory.Add({tokyo, "e2"});  // 東 is full: 阪's block goes to the end
    memory.Add({osaka, "e3"});
    std::vector<std::int32_t> entries;
    ASSERT_TRUE(memory.Postings(tokyo, entries));
    EXPECT_EQ(entries, (std::vector<std::int32_t>{0, 2}));
    ASSERT_TRUE(memory.Postings(osaka, entries));
    EXPECT_EQ(entries, (std::vector<std::int32_t>{1, 3}));
    EXPECT_FALSE(memory.Postings(euc(u"京"), entries));
    EXPECT_EQ(std::filesystem::file_size(Path() + "3"), 256u + 16u + 8u + 4u);
    EXPECT_TRUE(memory.Remove({tokyo, "e0"}));
    ASSERT_TRUE(memory.Postings(tokyo, entries));
    EXPECT_EQ(entries, (std::vector<std::int32_t>{2}));

    // Keywords are stored scrambled, katakana cut into three-character pieces.
    const std::string katakana = euc(u"コンピュータ");
    memory.Add({katakana, "computer"});
    // Removing a pair shortens a posting list but leaves the keyword record, so the first two
    // still count. The six katakana give overlapping pieces: 6 - 3 + 1 = 4.
    EXPECT_EQ(memory.KeywordCount(), 2 + 4);
    const std::string keywords = BytesAt(Path() + "4", 32292, 200);
    EXPECT_EQ(keywords.find(euc(u"コンピ")), std::string::npos);
    // Finding the scrambled form shows that the keyword really lies in the bytes read; without
    // this, the check for the plain form would also pass on an empty range.
    EXPECT_NE(keywords.find(tm2_scramble_keyword(euc(u"コンピ"), 1)), std::string::npos);
}

TEST_F(Tm2MemoryTest, SimilarSearchAndIncrementalScanOverTheStore) {
    Tm2Memory memory;
    Create(memory);
    memory.Add({euc(u"価格は１００円です。"), "The price is 100 yen."});
    memory.Add({euc(u"在庫はありません。"), "Out of stock."});
    const std::vector<TmSimilarResult> hits = memory.Similar(euc(u"価格は２００円です。"), {});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].score, 99);
    EXPECT_EQ(hits[0].pair.target, "The price is 100 yen.");
    // Hiragana alone yields no keywords, so the search has no postings to draw candidates from.
    EXPECT_TRUE(memory.Similar(euc(u"あいう"), {}).empty());

    // The busy mark belongs to no memory object, so it is cleared right after the scan, before the
    // results are checked.
    ASSERT_EQ(tm2_find_busy_set(), 0);
    const TmScanResult scanned = memory.Scan(euc(u"在庫"), 80, 0);
    tm2_find_busy_clear();
    EXPECT_TRUE(scanned.found);
    EXPECT_EQ(scanned.position, 1);
}

TEST_F(Tm2MemoryTest, TextFindStartsOnCharacterBoundariesAndSkipsDeletedPairs) {
    Tm2Memory memory;
    Create(memory);
    memory.Add({euc(u"あい"), "one"});  // A4 A2 A4 A4
    memory.Add({euc(u"いい"), "two"});
    memory.Add({euc(u"いう"), "three"});
    memory.Remove({euc(u"いい"), "two"});
    std::int32_t cursor = 0;
    EXPECT_FALSE(memory.find(false, "\xA2\xA4", cursor));  // spans two characters
    // The cursor stops at the entry count, and the deleted pair still counts as an entry.
    EXPECT_EQ(cursor, 3);
    cursor = 0;
    EXPECT_EQ(memory.find(false, euc(u"い"), cursor)->target, "one");
    // The search begins at the cursor itself, so without this step it would return the same hit
    // again. From 1 it passes the deleted entry and stops at 2.
    ++cursor;
    EXPECT_EQ(memory.find(false, euc(u"い"), cursor)->target, "three");
    EXPECT_EQ(cursor, 2);
    cursor = 0;
    EXPECT_EQ(memory.find(true, "thr", cursor)->source, euc(u"いう"));
}

TEST_F(Tm2MemoryTest, SystemMemoryTextsAreScrambledAndReadOnlyOpeningRefusesWrites) {
    ASSERT_EQ(tm2_create_file(Path()), 0);
    // Sets the big-endian system flag to 1 while the store is still empty, so that no text has
    // been written unscrambled.
    overwrite_at(Path() + "2", 24, std::string("\0\0\0\x01", 4));
    const std::string source = euc(u"秘密の文");
    {
        Tm2Memory memory;
        Reopen(memory);
        EXPECT_TRUE(memory.SystemFlag());
        memory.Add({source, "secret sentence"});
    }
    const std::string records = BytesAt(Path(), 0, 200);
    EXPECT_EQ(records.find("secret"), std::string::npos);
    EXPECT_EQ(records.find(source), std::string::npos);
    Tm2Memory readOnly;
    ASSERT_EQ(tm2_open(readOnly, Path(), 0, 1), 0);
    EXPECT_EQ(readOnly.Lookup(source, nullptr)->target, "secret sentence");
    // The flag alone does not refuse writes, since the Add above went through on a writable
    // opening. Here the memory is open read-only.
    EXPECT_EQ(tm2_add(readOnly, {"a", "b"}), kTmSystemMemory);
}

TEST_F(Tm2MemoryTest, KeywordsOfAnOutsideTaggingRunAreRefused) {
    ASSERT_EQ(tm2_create_file(Path()), 0);
    // Offset 35 is the low byte of the flags. Going from 4 to 5 sets bit 0 and leaves
    // KeywordMode() at 2, so bit 0 alone causes the refusal.
    overwrite_at(Path() + "2", 35, "\x05");
    Tm2Memory memory;
    Reopen(memory);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(tm2_add(memory, {euc(u"東京"), "Tokyo"}), 1);
    EXPECT_THROW(memory.Similar(euc(u"東京"), {}), TmFailure);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("\n"), std::string::npos);
    // The refusal comes before the pair is stored, so a failed add leaves no entry without
    // keywords.
    EXPECT_EQ(memory.entryCount(), 0);
}

TEST_F(Tm2MemoryTest, AnotherStoreSeesWritesAtItsNextOperation) {
    Tm2Memory writer, reader;
    Create(writer);
    Reopen(reader);
    writer.Add({euc(u"新しい文"), "new"});
    EXPECT_EQ(reader.Lookup(euc(u"新しい文"), nullptr)->target, "new");
    EXPECT_EQ(reader.Similar(euc(u"新しい文"), {}).size(), 1u);
    // The reader must take over the writer's entry count before it adds, or its pair would land on
    // the entry already used.
    EXPECT_EQ(tm2_add(reader, {euc(u"別の文"), "other"}), 0);
    EXPECT_EQ(writer.Lookup(euc(u"別の文"), nullptr)->target, "other");
}

TEST_F(Tm2MemoryTest, DamagedChainsAreReportedNotFollowed) {
    {
        Tm2Memory memory;
        Create(memory);
        memory.Add({"a", "1"});
        memory.Add({"a", "2"});
    }
    // Row 0's next points back to row 1: the chain 1 -> 0 -> 1 loops.
    overwrite_at(Path() + "2", 32292 + 8, std::string("\0\0\0\x01", 4));
    Tm2Memory memory;
    Reopen(memory);
    // Both rows hold the source "a", so a target that neither has forces the walk past them and
    // into the loop. A null target would stop at the first row. Opening succeeds because 1 is a
    // valid entry number.
    const std::string missing = "3";
    EXPECT_THROW(memory.Lookup("a", &missing), TmFailure);
}

// Stops the writer before its k-th write, as a killed process would, and
// checks that the memory opens with the state before or after the change.
TEST_F(Tm2MemoryTest, WriterKilledAtEveryStepLeavesBeforeOrAfter) {
    const std::string kanji = euc(u"東京大阪");
    const struct {
        const char* what;
        std::function<void(Tm2Memory&)> change;
    } cases[] = {
        {"add moving a block",
         [&](Tm2Memory& m) {
             m.Add({euc(u"東京"), "new"});
         }},
        {"add into a freed slot",
         [&](Tm2Memory& m) {
             m.Add({euc(u"京都"), "v"});
         }},
        {"delete",
         [&](Tm2Memory& m) {
             m.Remove({kanji, "v0"});
         }},
        {"replace", [&](Tm2Memory& m) { m.Replace(kanji, "v1", "v9"); }},
        {"many adds",
         [&](Tm2Memory& m) {
             // One lock around 40 calls of the unlocked core makes them a single commit. With 40
             // separate Adds, a stop in between would leave a state that is neither before nor
             // after.
             m.UnderLock(true, [&] {
                 for (int i = 0; i < 40; ++i) m.AddPair({kanji + std::to_string(i), "w"});
             });
         }},
    };
    // Every run must start from the same state, or its dump could not be compared with the two
    // taken first. The last removal leaves a free slot for the case that reuses one.
    const auto build = [&] {
        std::filesystem::remove(Path());
        Tm2Memory memory;
        Create(memory);
        memory.Add({kanji, "v0"});
        memory.Add({kanji, "v1"});
        memory.Add({euc(u"大阪"), "x"});
        memory.Add({euc(u"京都"), "v"});
        memory.Remove({euc(u"京都"), "v"});
    };
    for (const auto& c : cases) {
        build();
        std::string before, after;
        {
            Tm2Memory memory;
            Reopen(memory);
            before = DumpOf(memory);
            c.change(memory);
            after = DumpOf(memory);
        }
        // If the change altered nothing, the comparison below would hold whatever a stopped writer
        // left behind.
        ASSERT_NE(before, after) << c.what;
        // Has no upper bound: the loop ends with the first run in which the change completes, so
        // each write has been a stopping point by then.
        for (int stop = 0;; ++stop) {
            build();
            bool killed = false;
            {
                Tm2Memory memory;
                Reopen(memory);
                int writes = 0;
                memory.SetWriteObserver([&] {
                    // With stop 2, writes 0 and 1 pass and the third throws. The count keeps
                    // rising, so any write attempted during the unwinding throws too.
                    if (writes++ >= stop) throw Killed{};
                });
                try {
                    c.change(memory);
                } catch (const Killed&) {
                    killed = true;
                }
            }
            // Opened only after the stopped writer is destroyed, so this object sees just what
            // reached the files.
            Tm2Memory reopened;
            ASSERT_EQ(tm2_open(reopened, Path(), 0, 0), 0) << c.what << " stop " << stop;
            const std::string now = DumpOf(reopened);
            EXPECT_TRUE(now == before || now == after) << c.what << " stop " << stop;
            if (!killed) {
                EXPECT_EQ(now, after) << c.what;
                break;
            }
            // The memory takes further changes, and its keywords still work.
            reopened.Add({euc(u"大阪へ"), "later"});
            // at(0) throws on an empty result, so lost postings fail the test instead of reading
            // past the vector.
            EXPECT_EQ(reopened.Similar(euc(u"大阪へ"), {}).at(0).pair.target, "later");
        }
    }
}

}  // namespace
}  // namespace je
