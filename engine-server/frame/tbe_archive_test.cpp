/*
 * Tests opening, numbering and lookup registration of translation-memory archives on real files in
 * a temporary directory. StoredArchive makes a valid archive with one record, and several tests
 * overwrite single header bytes of it to get an archive with exactly one thing wrong. The sentence
 * lookup is shared by the whole process, so the fixture empties it after each test.
 */
#include "engine-server/frame/tbe_archive.h"

#include <gtest/gtest.h>

#include "ej-engine/dictionary/tma_search.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

using win32::testing::ReadText;
using win32::testing::TempDir;
using win32::testing::WriteText;

class TBEArchiveTest : public ::testing::Test {
  protected:
    // Runs before dir_ is destroyed and even after a failed assertion, so no registration is
    // carried into the next test.
    ~TBEArchiveTest() override { RegisterArchivesForLookup({}); }
    std::string Path(const char* name = "Phrases.ZPMEJ") const { return (dir_ / name).string(); }
    // An archive holding one example; its bytes.
    std::string StoredArchive(const char* name = "Phrases.ZPMEJ") const {
        // An empty file is enough to start from, because opening it for writing makes it a new
        // archive.
        WriteText(Path(name), "");
        ej::TBE_File file;
        file.Open(Path(name), true);
        ej::TBERecord record;
        record.source = "Good morning.";
        record.targets[0] = "\x82\xA8\x82\xCD";
        std::string key = record.source;
        file.AddRecord(key, record);
        // Closed before reading back, so that the bytes returned are those of a finished archive.
        file.Close();
        return ReadText(Path(name));
    }
    TempDir dir_;
};

TEST_F(TBEArchiveTest, AnEmptyFileOpensAsANewWritableArchive) {
    WriteText(Path(), "");
    TBEArchiveHandle archive = MakeTBEArchive(Path(), 1003);
    ASSERT_NE(archive.rep(), nullptr);
    // One handle must mean a count of one: taking the pointer over from the unique_ptr adds no
    // second owner.
    EXPECT_EQ(archive.rep()->ShareCount(), 1);
    EXPECT_EQ(archive.rep()->Number(), 1003);
    ASSERT_TRUE(archive.rep()->File().IsOpen());
    EXPECT_TRUE(archive.rep()->File().IsWritable());
    EXPECT_EQ(archive.rep()->File().GetRecordCount(), 0u);
    archive.rep()->Flush();
    // The file had no bytes before, so the flush must have written the whole of a new, empty
    // archive.
    EXPECT_EQ(ReadText(Path()).size(), ej::TBE_File::kNewArchiveSize);
}

// The lookup never keeps an archive that went away.
TEST_F(TBEArchiveTest, TheLastReleaseLeavesTheLookup) {
    StoredArchive("A.ZPMEJ");
    StoredArchive("B.ZPMEJ");
    TBEArchiveList archives{MakeTBEArchive(Path("A.ZPMEJ"), 1000),
                            MakeTBEArchive(Path("B.ZPMEJ"), 1001)};
    RegisterArchivesForLookup(archives);
    // Compares addresses: the lookup must hold these very objects and not copies.
    const std::vector<ej::TBEDictionary*> both{archives[0].rep(), archives[1].rep()};
    EXPECT_EQ(ej::TMASearch::Instance().Archives(), both);
    // Registering the same list again changes nothing; another order is taken as given.
    RegisterArchivesForLookup(archives);
    EXPECT_EQ(ej::TMASearch::Instance().Archives(), both);
    // The temporary list is gone after this statement, but the archives stay open because archives
    // still holds handles to them.
    RegisterArchivesForLookup({archives[1], archives[0]});
    EXPECT_EQ(ej::TMASearch::Instance().Archives(),
              (std::vector<ej::TBEDictionary*>{archives[1].rep(), archives[0].rep()}));

    // Gives B a second owner. Clearing the list then ends only A, which must drop out of the
    // lookup by itself, while B stays registered with a count of one.
    TBEArchiveHandle kept = archives[1];
    archives.clear();
    EXPECT_EQ(ej::TMASearch::Instance().Archives(), std::vector<ej::TBEDictionary*>{kept.rep()});
    EXPECT_EQ(kept.rep()->ShareCount(), 1);
}

TEST_F(TBEArchiveTest, OpeningFailuresReachTheCaller) {
    WriteText(Path("Text.ZPMEJ"), "not an archive at all, but long enough to have a header");
    std::string wrongCharacterSet = StoredArchive();
    // Changes two header bytes and keeps the length, so the character set alone can cause the
    // failure. The length 2 is given because the text starts with a zero byte and would otherwise
    // be taken as empty.
    wrongCharacterSet.replace(6, 2, std::string("\0\1", 2));
    WriteText(Path("Other.ZPMEJ"), wrongCharacterSet);

    EXPECT_THROW(MakeTBEArchive(Path("Missing.ZPMEJ"), 1000), FileException);
    EXPECT_THROW(MakeTBEArchive(Path("Text.ZPMEJ"), 1000), ej::TBE_File::TBEBadFileErrorException);
    EXPECT_THROW(MakeTBEArchive(Path("Other.ZPMEJ"), 1000),
                 ej::TBE_File::TBEWrongCharacterSetErrorException);
    // Opening never registers an archive, whether it succeeds or fails.
    EXPECT_TRUE(ej::TMASearch::Instance().Archives().empty());
}

// Nobody is asked, and nothing is rebuilt or converted behind the user's back.
TEST_F(TBEArchiveTest, ArchivesThatWantARebuildOpenAsTheyAre) {
    const std::string good = StoredArchive();
    const struct {
        // Offset of the two bytes that each case overwrites in a good archive.
        std::size_t at;
        std::string bytes;
    } cases[] = {
        {4, std::string("\0\3", 2)},  // an older format
        {8, std::string("\0\1", 2)},  // a writer stopped halfway
    };
    for (const auto& c : cases) {
        std::string marked = good;
        marked.replace(c.at, c.bytes.size(), c.bytes);
        WriteText(Path(), marked);
        {
            // The inner scope releases the archive before the file is compared. Equal bytes then
            // show that neither opening nor closing wrote to it.
            TBEArchiveHandle archive = MakeTBEArchive(Path(), 1000);
            EXPECT_TRUE(archive.rep()->File().IsOpen()) << c.at;
        }
        EXPECT_EQ(ReadText(Path()), marked) << c.at;
    }
    EXPECT_EQ(ZarerurTBEFile_Helper::Instance().Confirm(ej::TBEFile_Helper::kDamagedArchiveMessage,
                                                        "1", "2", nullptr, nullptr),
              1);
    // The format check refuses the older archive.
    WriteText(Path(), std::string(good).replace(4, 2, std::string("\0\3", 2)));
    // A plain archive file, opened without trouble as in the loop above, so that the refusal can
    // come only from the direct call of CheckFormat.
    ej::TBE_File old(&ZarerurTBE_BusyIndicator::Instance(), &ZarerurTBEFile_Helper::Instance());
    old.Open(Path(), true);
    EXPECT_THROW(ZarerurTBEFile_Helper::Instance().CheckFormat(old, Path()),
                 ej::TBE_File::TBEOldArchiveFormatErrorException);
}

TEST_F(TBEArchiveTest, ListedArchivesAreNumberedByTheirPlaceInTheList) {
    StoredArchive("First.ZPMEJ");
    // The lower-case ending shows that the suffix is matched without regard to case.
    StoredArchive("Second.zpmej");
    // System.SDEJ and Mine.ZPUEJ do not exist as files: they are passed over by suffix and never
    // opened. They still use up positions 0 and 2, so the archives get 1000 + 1 and 1000 + 3.
    const TBEArchiveList archives = OpenListedArchives(
        {Path("System.SDEJ"), Path("First.ZPMEJ"), Path("Mine.ZPUEJ"), Path("Second.zpmej")});
    ASSERT_EQ(archives.size(), 2u);
    EXPECT_EQ(archives[0].rep()->Number(), 1001);
    EXPECT_EQ(archives[1].rep()->Number(), 1003);
    // A listed archive that cannot be opened is an error, not an entry to skip.
    EXPECT_THROW(OpenListedArchives({Path("Missing.ZPMEJ")}), FileException);
}

}  // namespace
