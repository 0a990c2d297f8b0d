// Sentences found in the style's example archives are written from the archive, not analysed.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "engine-server/frame/tbe_archive.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/pipeline/gloss_test_core.h"
#include "engine-server/pipeline/pipeline_test_support.h"
#include "engine-server/pipeline/sjis_offsets.h"
#include "engine-server/pipeline/translation_chains.h"
#include "platform/win32/simple_file_lock.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "platform/win32/unique_fd.h"

namespace {

// Japanese texts in code page 932 and as the client reads them.
const std::string kDearu = "\x94\x4C\x82\xAA\x96\xB0\x82\xE9";  // 猫が眠る
const std::u16string kDearuText = u"\u732b\u304c\u7720\u308b";
const std::string kDa = "\x94\x4C\x82\xCD\x96\xB0\x82\xE9";  // 猫は眠る
const std::u16string kDaText = u"\u732b\u306f\u7720\u308b";
const std::string kDesu = "\x94\x4C\x82\xAA\x96\xB0\x82\xE8\x82\xDC\x82\xB7";  // 猫が眠ります
const std::u16string kDesuText = u"\u732b\u304c\u7720\u308a\u307e\u3059";

// Sentences served by the archive report exactly this number as their dictionary id, while words
// glossed by the core report the 1 of TestWordTable.
constexpr std::uint16_t kArchiveNumber = 1002;

// A test stores one example with Archive, adjusts options and then calls Run, which hands options
// to a new translator. The outcome is read from sink, and core.log tells whether a sentence went
// to the analysis instead of being served by the archive.
class ExampleMatchTest : public ::testing::Test {
  protected:
    ExampleMatchTest() {
        options.dictionaries = {TestWordTable()};
        options.core = &core;
    }

    // The archive of the style, holding one example with the given targets (Dearu, Desu, Da).
    void Archive(const std::string& source, const std::string& dearu, const std::string& desu,
                 const std::string& da) {
        // The old archive objects leave options before the file under them is emptied and
        // refilled, so one example is stored at a time.
        options.archives.clear();
        win32::testing::WriteText(Path(), "");
        {
            // The block ends the life of file before MakeTBEArchive is given the same path.
            ej::TBE_File file;
            file.Open(Path(), true);
            ej::TBERecord record;
            record.source = source;
            // The slots run opposite to options.politeness, where Da is 0 and Dearu 2: the text
            // for politeness p stands in slot 2 - p.
            record.targets[0] = dearu;
            record.targets[1] = desu;
            record.targets[2] = da;
            std::string key = record.source;
            ASSERT_TRUE(file.AddRecord(key, record));
        }
        options.archives = {MakeTBEArchive(Path(), kArchiveNumber)};
    }

    void Run(const std::u16string& text) {
        ZTEJBTranslator chain(preferences, make_com<PieceSource>(std::vector{text}).get(),
                              static_cast<ITranslationSink*>(sink.get()), nullptr, options);
        chain.RunChain();
    }

    std::string Path() const { return (dir_ / "Phrases.ZPMEJ").string(); }

    // Members are destroyed from last to first, so the directory outlives the archives in options,
    // and core outlives options, which holds its address.
    win32::testing::TempDir dir_;
    GlossCore core;
    EJTranslationOptions options;
    ChainPreferences preferences;
    ComPtr<FancySink> sink = make_com<FancySink>();
};

TEST_F(ExampleMatchTest, AnExactMatchIsWrittenFromTheArchive) {
    Archive("The dog runs.", kDearu, kDesu, kDa);
    // Three blanks before "dog" stand against one in the archive, and the match still counts as
    // exact. The lengths below count the text as typed: 1 leading blank and 15 characters make 16
    // consumed.
    Run(u"The cat sleeps. The   dog runs.");
    ASSERT_EQ(sink->sentences.size(), 2u);
    // Only the first sentence reached the analysis.
    EXPECT_EQ(core.log.loadedTexts, std::vector<std::u16string>{u"The cat sleeps."});

    const WrittenSentence& found = sink->sentences[1];
    EXPECT_EQ(found.output, u" " + kDaText);  // "Da" politeness, after the leading blank
    EXPECT_EQ(found.consumed, 16);
    EXPECT_EQ(found.dictionaryIds, std::vector<std::int32_t>{kArchiveNumber});
    ASSERT_EQ(found.source.size(), 1u);
    EXPECT_EQ(found.source[0].start, 1);  // the whole sentence but its leading blank
    EXPECT_EQ(found.source[0].length, 15);
    EXPECT_EQ(found.source[0].partOfSpeech, 65001);
    ASSERT_EQ(found.target.size(), 1u);
    EXPECT_EQ(found.target[0].start, 1);
    // This is 4, counted in UTF-16 units and not in the 8 code page bytes that the archive stores.
    EXPECT_EQ(found.target[0].length, static_cast<std::int32_t>(kDaText.size()));
}

// An example that differs only in a number, a clock time, a month or a weekday name serves the
// sentence, with those rewritten in its translation.
TEST_F(ExampleMatchTest, AnExampleDifferingInNumbersOrNamesIsRewritten) {
    // New numbers come out full-width even where the stored translation has them half-width: 10:00
    // becomes ３：４５, and the 9 of September becomes ５ for May.
    const struct {
        const char* stored;
        std::u16string storedTarget;
        std::u16string sentence;
        std::u16string written;
    } cases[] = {
        {"I paid 120 dollars.", u"１２０ドル払った", u"I paid 300 dollars.", u"３００ドル払った"},
        {"We meet at 10:00 today.", u"今日10:00に会う", u"We meet at 3:45 today.",
         u"今日３：４５に会う"},
        {"We meet on Friday.", u"金曜日に会う", u"We meet on Monday.", u"月曜日に会う"},
        {"It opens in September.", u"9月に開く", u"It opens in May.", u"５月に開く"},
    };
    options.useFuzzy = true;  // the pattern search goes with the relaxed ones
    for (const auto& c : cases) {
        const std::string target = ToSjis(c.storedTarget);
        Archive(c.stored, target, target, target);
        // The sink serves all the cases, so it is emptied to make sentences[0] the one of this
        // case. core.log is left to grow, because the check after the loop covers every case at
        // once.
        sink->sentences.clear();
        Run(c.sentence);
        ASSERT_EQ(sink->sentences.size(), 1u) << c.stored;
        EXPECT_EQ(sink->sentences[0].output, c.written) << c.stored;
    }
    EXPECT_TRUE(core.log.loadedTexts.empty());
}

// Politeness kinds tried, and the match code the client gets for them.
TEST_F(ExampleMatchTest, OtherPolitenessKindsOnlyWhenAnyFormalityIsAllowed) {
    // An empty string among the targets means that the example has no translation of that kind.
    // The last two rows set one flag each: neither useFuzzy nor anyFormality is enough alone.
    const struct {
        int politeness;  // Da 0, Desu 1, Dearu 2
        bool useFuzzy, anyFormality;
        std::string dearu, desu, da;
        std::u16string output;  // empty: analysed
        std::int32_t code;
    } cases[] = {
        {1, false, false, kDearu, kDesu, kDa, kDesuText, 65001},
        {2, false, false, kDearu, kDesu, kDa, kDearuText, 65001},
        // Desu tries Dearu before Da.
        {1, true, true, kDearu, "", kDa, kDearuText, 65103},
        {2, true, true, "", "", kDa, kDaText, 65103},
        {1, true, false, kDearu, "", kDa, u"", 0},
        {1, false, true, kDearu, "", kDa, u"", 0},
    };
    for (const auto& c : cases) {
        // The trace number shows the case by its digits: politeness 1 with both flags set gives
        // 111.
        SCOPED_TRACE(c.politeness * 100 + c.useFuzzy * 10 + c.anyFormality);
        sink = make_com<FancySink>();
        Archive("The cat sleeps.", c.dearu, c.desu, c.da);
        options.politeness = c.politeness;
        options.useFuzzy = c.useFuzzy;
        options.anyFormality = c.anyFormality;
        Run(u"The cat sleeps.");
        ASSERT_EQ(sink->sentences.size(), 1u);
        const WrittenSentence& s = sink->sentences[0];
        if (c.output.empty()) {
            // "The", "cat" and "sleeps" each come from dictionary 1. The period leaves no
            // generation record, so there are three ids and not four.
            EXPECT_EQ(s.dictionaryIds, (std::vector<std::int32_t>{1, 1, 1}));
            continue;
        }
        EXPECT_EQ(s.output, c.output);
        ASSERT_EQ(s.source.size(), 1u);
        EXPECT_EQ(s.source[0].partOfSpeech, c.code);
    }
}

TEST_F(ExampleMatchTest, ASimilarSentenceNeedsUseFuzzyAndASingleByteSentence) {
    // The first two texts differ from the stored sentence in one word, "dog" for "cat", and only
    // the flag decides between them. The third differs in the same place but holds a double-byte
    // character.
    const struct {
        std::u16string text;
        bool useFuzzy;
        bool found;
    } cases[] = {
        {u"The dog sleeps soundly.", true, true},
        {u"The dog sleeps soundly.", false, false},
        {u"The \u72ac sleeps soundly.", true, false},
        {u"Nothing alike here.", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Printable(c.text));
        sink = make_com<FancySink>();
        // Cleared for each case, since loadedTexts has to be empty exactly when the archive served
        // this sentence.
        core.log = {};
        Archive("The cat sleeps soundly.", kDearu, kDesu, kDa);
        options.useFuzzy = c.useFuzzy;
        options.fuzzyStrength = 50;
        Run(c.text);
        ASSERT_EQ(sink->sentences.size(), 1u);
        const WrittenSentence& s = sink->sentences[0];
        EXPECT_EQ(s.output == kDaText, c.found) << Printable(s.output);
        EXPECT_EQ(core.log.loadedTexts.empty(), c.found);
        if (!c.found) continue;
        EXPECT_EQ(s.dictionaryIds, std::vector<std::int32_t>{kArchiveNumber});
        ASSERT_EQ(s.source.size(), 1u);
        EXPECT_GE(s.source[0].partOfSpeech, 65103);
        EXPECT_LE(s.source[0].partOfSpeech, 65106);
    }
}

// An archive that another process is changing stops the translation: the caller decides.
TEST_F(ExampleMatchTest, AnArchiveLockedByAWriterStopsTheTranslation) {
    Archive("The dog runs.", kDearu, kDesu, kDa);
    win32::UniqueFd writerFile(::open(Path().c_str(), O_RDWR | O_CLOEXEC));
    SimpleFileLock_ writer;
    writer.SetHandle(writerFile.get());
    writer.Acquire();
    writer.AcquireExclusive();
    // The first sentence is not in the archive, yet the run ends before even that one is analysed
    // or written.
    EXPECT_THROW(Run(u"The cat sleeps. The dog runs."), LockAttemptFailed);
    EXPECT_TRUE(sink->sentences.empty());
    EXPECT_TRUE(core.log.loadedTexts.empty());

    writer.ReleaseExclusive();
    writer.Release();
    // The archive object is the one from the failed run: once the lock is released it can be used
    // again without being made anew.
    Run(u"The cat sleeps. The dog runs.");
    ASSERT_EQ(sink->sentences.size(), 2u);
    EXPECT_EQ(sink->sentences[1].output, u" " + kDaText);
}

}  // namespace
