/*
 * Checks learning files mostly by whole round trips: weights are set through a share, the share is
 * released so that the file is saved, and a new attach shows what reached the disk. Where the
 * scope of a share ends therefore matters in these tests, since attaching again while one is alive
 * would return the same object without reading anything. Failed saves are provoked with injected
 * file faults, damaged files are written by hand, and the parser and the key order are tested
 * directly.
 */
#include "ej-engine/dictionary/learning_stats_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "framework/file_helpers.h"
#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace ej {

namespace {

using win32::testing::ExpectSaved;
using win32::testing::FailEachStepInTurn;
using win32::testing::FolderContents;
using win32::testing::ScopedFileFault;
using win32::testing::TempDir;

// Builds the stored form by hand, low byte first after the byte-order mark: u'A' becomes 41 00.
std::string Utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

LearningWeights Sample() {
    // Two keys share their source text and differ in features, and the third holds characters XML
    // must escape. The weights are exact in binary and in six decimals, so they can be compared
    // for equality after a round trip.
    return {{{u"go", RaiseSourceFeatures(u"VI01/S_1"), u"1001"}, 0.5f},
            {{u"R&D<x>", RaiseSourceFeatures(u"N/\"'"), u"-5"}, -1.0f},
            {{u"go", RaiseSourceFeatures(u"VT01/"), u"7"}, 0.125f}};
}

TEST(LearningStatsFile, WeightsWrittenAndReadBackAreEqual) {
    TempDir dir;
    const auto path = dir / "Dict- Weights.xml";
    {
        // The share ends with this block, which saves the file before its bytes are read below.
        LearningFileShare share = LearningFileShare::Attach(path);
        for (const auto& [key, weight] : Sample()) share->SetWeight(key, weight);
    }
    const std::string bytes = win32::testing::ReadText(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::u16string text = FormatLearningData(Sample());
    EXPECT_NE(text.find(u"\t\t<LearningWeight>0.500000</LearningWeight>\r\n"),
              std::u16string::npos);
    EXPECT_NE(text.find(u"<SourceText>R&amp;D&lt;x&gt;</SourceText>"), std::u16string::npos);

    // No share is left by now, so this attach has to parse the file from disk.
    LearningFileShare again = LearningFileShare::Attach(path);
    EXPECT_FALSE(again->ReadFailed());
    EXPECT_EQ(again->Weights(), Sample());
}

TEST(LearningStatsFile, OnePathInAnyCaseSharesOneFileSavedAtTheLastRelease) {
    TempDir dir;
    LearningFileShare first = LearningFileShare::Attach(dir / "W.xml");
    LearningFileShare second = LearningFileShare::Attach(dir / "w.XML");
    EXPECT_EQ(first.get(), second.get());
    first->SetWeight({u"a", u"b", u"1"}, 0.25f);
    first.Release();
    // Nothing may be written yet, because the second share still holds the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "W.xml"));
    second.Release();
    LearningFileShare reopened = LearningFileShare::Attach(dir / "W.xml");
    float weight = 0;
    EXPECT_TRUE(reopened->GetWeight({u"a", u"b", u"1"}, weight));
    EXPECT_EQ(weight, 0.25f);
}

// The last holder of a dictionary may let it go while the process exits (a
// lookup thread that outlives main): its weights are saved then, not lost.
TEST(LearningStatsFileDeathTest, ShareReleasedDuringStaticDestructionIsSaved) {
    // A fresh child process, whose list of open files is made after the holder
    // below and so destroyed before it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this body again; it writes where the parent reads.
    constexpr const char* kFolder = "ZT_LATE_RELEASE_FOLDER";
    std::optional<TempDir> dir;
    // Only the parent finds the variable unset and makes a folder; the child inherits the variable
    // and leaves the folder's removal to the parent.
    if (!std::getenv(kFolder)) {
        dir.emplace();
        ::setenv(kFolder, dir->Path().c_str(), 1);
    }
    const std::filesystem::path path = std::filesystem::path(std::getenv(kFolder)) / "W.xml";
    EXPECT_EXIT(
        {
            static LearningFileShare late;
            late = LearningFileShare::Attach(path);
            late->SetWeight({u"a", u"b", u"1"}, 0.25f);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv(kFolder);
    // The child's lock went with its process, so the parent can attach the path and read what the
    // child saved on exit.
    LearningFileShare reopened = LearningFileShare::Attach(path);
    float weight = 0;
    EXPECT_TRUE(reopened->GetWeight({u"a", u"b", u"1"}, weight));
    EXPECT_EQ(weight, 0.25f);
}

// Whichever step of a save fails, Save throws and the file keeps what was
// saved before, with nothing left beside it; the weights stay for the next
// save. (A failed flush of the folder comes after the rename: the new
// weights are then in the file.)
TEST(LearningStatsFile, FailedSaveKeepsWhatWasSavedBefore) {
    TempDir dir;
    LearningFileShare share = LearningFileShare::Attach(dir / "W.xml");
    // A first save puts a file in place, so that the failures below have something to preserve.
    share->Save();
    int saves = 0;
    FailEachStepInTurn(ENOSPC, [&](const ScopedFileFault& fault) {
        const auto before = FolderContents(dir.Path());
        // The weight changes every round (1, 0.5, 0.333...), so the new contents can be told from
        // those saved before.
        share->SetWeight({u"a", u"b", std::u16string(1, u'a' + saves % 26)}, 1.0f / ++saves);
        try {
            share->Save();
            // A save that returns normally must have met no fault, and one that throws must have
            // met one; any other exception type fails the test.
            EXPECT_FALSE(fault.Fired());
        } catch (const FileNoSpaceError&) {
            EXPECT_TRUE(fault.Fired());
        }
        // The expected bytes come from the weights in memory, which a failed save must leave
        // unchanged.
        ExpectSaved(dir.Path(), before, fault, "W.xml", EncodeLearningFile(share->Weights()));
    });
}

TEST(LearningStatsFile, DamagedFileIsMovedAsideAndAFreshOneStarted) {
    TempDir dir;
    const auto path = dir / "bad.xml";
    // The damage differs each time: a document that breaks off inside an entry, a root element
    // without a version, and bytes that do not start with a byte-order mark.
    const std::string damagedFiles[] = {
        Utf16File(u"<DictionaryUserWeightsData version=\"3.0\"><Entry>"),
        Utf16File(u"<DictionaryUserWeightsData><Entry/></DictionaryUserWeightsData>"),
        std::string("not UTF-16 at all")};
    // Files moved aside in earlier rounds stay in the folder, so the number goes up each round.
    const char* asideNames[] = {"bad.xml.unreadable", "bad.xml.unreadable-2",
                                "bad.xml.unreadable-3"};
    for (int i = 0; i < 3; ++i) {
        win32::testing::WriteText(path, damagedFiles[i]);
        {
            LearningFileShare share = LearningFileShare::Attach(path);
            // ReadFailed is for a file that could not be moved; here the move succeeds, so saving
            // stays allowed.
            EXPECT_FALSE(share->ReadFailed());
            EXPECT_TRUE(share->Weights().empty());
            EXPECT_EQ(share->TakeSetAsideFile(), dir / asideNames[i]);
            EXPECT_TRUE(share->TakeSetAsideFile().empty());  // told once
            share->SetWeight({u"a", u"b", u"1"}, 1.0f);
        }
        // Nothing the user had is lost, and what was learned since is kept.
        EXPECT_EQ(win32::testing::ReadText(dir / asideNames[i]), damagedFiles[i]);
        // This share ends with the round, before the next damaged file is written, so the next
        // attach reads that file.
        LearningFileShare fresh = LearningFileShare::Attach(path);
        float weight = 0;
        EXPECT_TRUE(fresh->GetWeight({u"a", u"b", u"1"}, weight));
    }
}

TEST(LearningData, ReaderRules) {
    const std::string file = Utf16File(
        u"<?xml version=\"1.0\"?>\r\n"
        u"<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
        u"<DictionaryUserWeightsData version=\"2.0\">"
        u"<Entry><SourceText>go</SourceText><SourceFeatures>x</SourceFeatures>"
        u"<TranslationKey>1</TranslationKey><LearningWeight>0.25</LearningWeight></Entry>"
        u"<Entry><SourceText>go</SourceText><SourceFeatures>x</SourceFeatures>"
        u"<TranslationKey>1</TranslationKey><LearningWeight>0.75</LearningWeight></Entry>"
        u"<Entry><SourceText>up</SourceText><SourceFeatures>y</SourceFeatures>"
        u"<TranslationKey>2</TranslationKey><LearningWeight>bad</LearningWeight></Entry>"
        u"<Entry><SourceText>&e;</SourceText><SourceFeatures>z</SourceFeatures>"
        u"<TranslationKey>3</TranslationKey></Entry>"
        u"<Other/></DictionaryUserWeightsData>");
    LearningWeights weights;
    int converted = 0;
    ParseLearningFile(file, weights, [&](LearningKey& key) {
        ++converted;
        // Both "go" entries get the same new key, so the later 0.75 replaces 0.25, while "up"
        // keeps its features.
        if (key.TranslationKey == u"1") key.SourceFeatures = u"new";
    });
    // Later entries win, a bad weight is 0, an entity is never expanded.
    EXPECT_EQ(weights,
              (LearningWeights{{{u"go", u"new", u"1"}, 0.75f}, {{u"up", u"y", u"2"}, 0.0f}}));
    // Of the four entries, the one with the entity reaches neither the converter nor the map.
    EXPECT_EQ(converted, 3);

    LearningWeights current;
    // FormatLearningData gives text without a byte-order mark, so Utf16File adds it.
    ParseLearningFile(Utf16File(FormatLearningData({{{u"a", u"b", u"c"}, 1.0f}})), current,
                      [](LearningKey&) { FAIL() << "a 3.0 file is not converted"; });
    EXPECT_EQ(current.size(), 1u);
}

TEST(LearningKey, OrderIsThatOfTheJoinedTexts) {
    // Joined, these are "a/b/c" and "a/bc/c"; they first differ where "/" (2F) meets "c" (63).
    EXPECT_LT((LearningKey{u"a", u"b", u"c"}), (LearningKey{u"a", u"bc", u"c"}));
    // Units compare as unsigned 16-bit values: 0062 comes before FF00.
    EXPECT_LT((LearningKey{u"ab", u"", u""}), (LearningKey{u"a\xFF00", u"", u""}));
    // Both keys join to "a/b/c/d", so neither comes before the other.
    EXPECT_FALSE((LearningKey{u"a/b", u"c", u"d"}) < (LearningKey{u"a", u"b/c", u"d"}));
}

}  // namespace

}  // namespace ej
