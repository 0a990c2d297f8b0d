/*
 * Checks user dictionaries through their COM interfaces, with real files in a temporary directory.
 * The fixture opens files by way of the shared table, so object identity and failure codes are
 * tested as clients meet them. Entries added through AddEntry are read back through iterators,
 * also while another thread is adding. The entry group tests at the end need no file and build
 * their groups in memory.
 */
#include "engine-server/frame/user_dictionary_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/frame/ud_entry_group.h"
#include "engine-server/frame/ud_entry_test_support.h"
#include "engine-server/frame/user_dictionary_table.h"
#include "platform/com/hresult_error.h"
#include "platform/com/taskmem.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

// Each byte becomes one UTF-16 unit, which holds for ASCII only, so the temporary directory's path
// must be ASCII too.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string Headword(IUDEntryGroup* group) {
    BStr text;
    EXPECT_EQ(group->get_Headword(text.put()), S_OK);
    return std::u16string(text.View());
}

class UserDictionaryTest : public ::testing::Test {
  protected:
    std::u16string PathOf(const char* name) const { return Wide((dir_ / name).string()); }
    ComPtr<IUDFile> Open(const std::u16string& path, int kind = kOpenExistingUserDictionary) {
        return OpenUserDictionaryFile(path, kind).As<IUDFile>();
    }
    // An open that succeeds unexpectedly answers S_OK, and its object is released at once because
    // the result is not kept.
    HRESULT OpenFailure(const std::u16string& path, int kind) {
        try {
            OpenUserDictionaryFile(path, kind);
            return S_OK;
        } catch (const HResultError& e) {
            return e.Hr();
        }
    }
    static std::vector<std::u16string> Headwords(IUDFile* file) {
        std::vector<std::u16string> words;
        ComPtr<IUDEntryBidirectionalIterator> it;
        EXPECT_EQ(file->Begin(it.put()), S_OK);
        for (LONG atEnd = 0; SUCCEEDED(it->get_AtEnd(&atEnd)) && !atEnd; it->Next()) {
            ComPtr<IUDEntryGroup> group;
            EXPECT_EQ(it->get_Current(group.put()), S_OK);
            words.push_back(Headword(group.get()));
        }
        return words;
    }

    win32::testing::TempDir dir_;
};

TEST_F(UserDictionaryTest, TwoOpensOfOneFileGiveOneObjectUntilTheLastIsReleased) {
    const std::u16string path = PathOf("Words.ZPUEJ");
    ComPtr<IUDFile> created = Open(path, kCreateNewUserDictionary);
    ASSERT_TRUE(created);
    ASSERT_EQ(created->AddEntry(Adverb(u"fast").get(), nullptr), S_OK);
    // Another spelling of the same file, and the create kind, which is looked
    // at only when the file is not open yet.
    ComPtr<IUDFile> again = Open(Wide((dir_ / "." / "Words.ZPUEJ").string()));
    ComPtr<IUDFile> third = Open(path, kCreateNewUserDictionary);
    EXPECT_EQ(again.get(), created.get());
    EXPECT_EQ(third.get(), created.get());
    // All three references have to go. While one is left, the open below would return the living
    // object and prove nothing about the file on disk.
    created.reset();
    again.reset();
    third.reset();

    // Released by all: the next open reads the file afresh, with the entry.
    ComPtr<IUDFile> reopened = Open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(Headwords(reopened.get()), std::vector<std::u16string>{u"fast"});
}

TEST_F(UserDictionaryTest, FailedOpensAnswerTheirCodeAndLeaveNothingRegistered) {
    const std::u16string path = PathOf("Words.ZPUEJ");
    EXPECT_EQ(OpenFailure(path, kOpenExistingUserDictionary), STG_E_FILENOTFOUND);
    // The file is created and released at once, so it exists but is not open. Were it still open,
    // the create kind on the next line would be ignored and the open would succeed.
    Open(path, kCreateNewUserDictionary).reset();
    EXPECT_EQ(OpenFailure(path, kCreateNewUserDictionary), STG_E_FILEALREADYEXISTS);
    EXPECT_TRUE(Open(path));

    // This object is made without the table and its load fails, so it has no file and later calls
    // must answer E_FAIL.
    ComPtr<UDFile> unloaded = make_com<UDFile>();
    EXPECT_EQ(unloaded->Load(PathOf("Missing.ZPUEJ").c_str(), 0), STG_E_FILENOTFOUND);
    LPOLESTR name = nullptr;
    EXPECT_EQ(unloaded->GetCurFile(&name), E_FAIL);
    ComPtr<IUDEntryBidirectionalIterator> it;
    EXPECT_EQ(unloaded->Begin(it.put()), E_FAIL);
}

TEST_F(UserDictionaryTest, FileObjectAnswersItsPersistenceCalls) {
    const std::u16string path = PathOf("Words.ZPUEJ");
    ComPtr<IUDFile> file = Open(path, kCreateNewUserDictionary);
    ComPtr<IPersistFile> persist = file.As<IPersistFile>();
    ASSERT_TRUE(persist);
    EXPECT_EQ(persist->Load(path.c_str(), 0), CO_E_ALREADYINITIALIZED);
    // Saving under a name is not offered, not even under the current one; a null name means the
    // current file in IPersistFile and succeeds.
    EXPECT_EQ(persist->Save(path.c_str(), TRUE), E_NOTIMPL);
    EXPECT_EQ(persist->Save(nullptr, TRUE), S_OK);
    LPOLESTR name = nullptr;
    ASSERT_EQ(persist->GetCurFile(&name), S_OK);
    EXPECT_EQ(std::u16string(name), FileROTKey(path));
    CoTaskMemFree(name);
    ComPtr<ISupportErrorInfo> errors = file.As<ISupportErrorInfo>();
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IUDFile), S_OK);
    // The object does implement this interface, but does not announce error information for it.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IUDFileTranslation), S_FALSE);

    ComPtr<IUDEntryBidirectionalIterator> it;
    ASSERT_EQ(file->Begin(it.put()), S_OK);
    LONG atEnd = 0;
    EXPECT_EQ(it->get_AtEnd(&atEnd), S_OK);
    EXPECT_EQ(atEnd, 1);
    EXPECT_EQ(it->Next(), DISP_E_BADINDEX);
    // The position is checked before the output pointer, so a null pointer at the end gives the
    // index error and not E_POINTER.
    EXPECT_EQ(it->get_Current(nullptr), DISP_E_BADINDEX);
    EXPECT_EQ(file->AddEntry(nullptr, nullptr), E_POINTER);
}

TEST_F(UserDictionaryTest, IteratorsMoveAndCompareByPosition) {
    ComPtr<IUDFile> file = Open(PathOf("Words.ZPUEJ"), kCreateNewUserDictionary);
    for (const char16_t* word : {u"able", u"bold", u"calm"})
        ASSERT_EQ(file->AddEntry(Adverb(word).get(), nullptr), S_OK);
    ComPtr<IUDEntryBidirectionalIterator> first, second;
    ASSERT_EQ(file->Begin(first.put()), S_OK);
    // able, bold and calm stand at positions 0, 1 and 2. The lower bound of b is the first
    // headword not below it, which is bold at 1.
    ASSERT_EQ(file->LowerBound(u"b", second.put()), S_OK);
    // A refused step leaves the position at 0; otherwise the single Next below would not land on
    // bold.
    EXPECT_EQ(first->Previous(), DISP_E_BADINDEX);
    EXPECT_EQ(first->IsSame(second.get()), S_FALSE);
    EXPECT_EQ(first->Next(), S_OK);
    EXPECT_EQ(first->IsSame(second.get()), S_OK);
    EXPECT_EQ(first->IsSame(first.get()), S_OK);

    LONG count = 0;
    ASSERT_EQ(first->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
    // The count itself is a valid position, the end: 3 is accepted here and 4 is refused.
    EXPECT_EQ(first->put_Position(count), S_OK);
    LONG atEnd = 0;
    first->get_AtEnd(&atEnd);
    EXPECT_EQ(atEnd, 1);
    EXPECT_EQ(first->put_Position(count + 1), DISP_E_BADINDEX);

    ComPtr<IUDFileTranslation> lookup = file.As<IUDFileTranslation>();
    ComPtr<IUDEntryIterator> matches;
    ASSERT_EQ(lookup->FindInitialSubstring(u"bold", matches.put(), nullptr), S_OK);
    EXPECT_EQ(matches->get_Count(&count), E_NOTIMPL);
    ComPtr<IUDEntryIterator> array1, array2;
    ASSERT_EQ(lookup->GetEntriesForInflectedForm(u"calm", array1.put()), S_OK);
    ASSERT_EQ(lookup->GetEntriesForInflectedForm(u"calm", array2.put()), S_OK);
    ASSERT_EQ(array1->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(array1->IsSame(array1.get()), S_OK);
    EXPECT_EQ(array1->IsSame(array2.get()), S_FALSE);
}

TEST_F(UserDictionaryTest, IteratorsStayValidWhileAnotherThreadAddsEntries) {
    ComPtr<IUDFile> file = Open(PathOf("Words.ZPUEJ"), kCreateNewUserDictionary);
    ASSERT_EQ(file->AddEntry(Adverb(u"aaa").get(), nullptr), S_OK);
    constexpr int kAdded = 60;
    std::atomic<bool> adding{true};
    std::thread writer([&] {
        for (int i = 0; i < kAdded; ++i) {
            // Counting from 1000 keeps the words equally long, so w1000 to w1059 sort in the order
            // they are added and after aaa. New entries therefore land behind the positions a
            // reader has passed, and its headwords must rise strictly.
            const std::u16string word = u"w" + Wide(std::to_string(1000 + i));
            EXPECT_EQ(file->AddEntry(Adverb(word).get(), nullptr), S_OK);
        }
        adding = false;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            // The body runs before the flag is tested, so each reader starts at least one pass
            // even when the writer has finished early.
            do {
                ComPtr<IUDEntryBidirectionalIterator> it;
                ASSERT_EQ(file->Begin(it.put()), S_OK);
                std::u16string previous;
                for (LONG atEnd = 0; it->get_AtEnd(&atEnd) == S_OK && !atEnd;) {
                    ComPtr<IUDEntryGroup> group;
                    // The position may have reached the end since the test.
                    HRESULT hr = it->get_Current(group.put());
                    ASSERT_TRUE(hr == S_OK || hr == DISP_E_BADINDEX);
                    if (hr == S_OK) {
                        const std::u16string word = Headword(group.get());
                        EXPECT_LT(previous, word);
                        previous = word;
                    }
                    hr = it->Next();
                    ASSERT_TRUE(hr == S_OK || hr == DISP_E_BADINDEX);
                }
            } while (adding);
        });
    }
    // The writer clears the flag that lets the readers stop. All threads are joined before the
    // locals they capture by reference go away.
    writer.join();
    for (std::thread& reader : readers) reader.join();
    LONG count = 0;
    file->get_NumberOfEntries(&count);
    EXPECT_EQ(count, kAdded + 1);
}

TEST(UDEntryGroup, SettersCheckTheirRangeAndHeadwordFollowsTheForms) {
    ComPtr<COM_UDEntryGroup_EJ> group = make_com<COM_UDEntryGroup_EJ>(ej::UDEntryInOSS_EX{});
    EXPECT_EQ(group->put_PartOfSpeech(4), S_OK);
    // Refused values must leave the old one in place: after 0 and 8 the getter still answers 4.
    EXPECT_EQ(group->put_PartOfSpeech(0), E_FAIL);
    EXPECT_EQ(group->put_PartOfSpeech(8), E_FAIL);
    LONG value = 0;
    group->get_PartOfSpeech(&value);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(group->put_SubPartOfSpeech(9), S_OK);
    EXPECT_EQ(group->put_SubPartOfSpeech(10), E_FAIL);
    // The index is checked first: 5 fails as a bad index even with a null pointer, and only a good
    // index gets as far as E_POINTER.
    EXPECT_EQ(group->get_SourceForm(5, nullptr), E_FAIL);
    EXPECT_EQ(group->get_SourceForm(0, nullptr), E_POINTER);

    group->get_HeadwordIndex(&value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Headword(group.get()), u"");
    // Form 2 is the first one filled, so the headword moves to it from index 0, where an empty
    // group starts.
    group->put_SourceForm(2, u"taking");
    group->get_HeadwordIndex(&value);
    EXPECT_EQ(value, 2);

    const std::pair<LONG, LONG> counts[] = {{4, 5}, {3, 2}, {2, 1}, {7, 1}};
    for (auto [pos, expected] : counts) {
        ASSERT_EQ(group->GetSourceFormCountForPOS(pos, &value), S_OK);
        EXPECT_EQ(value, expected) << pos;
    }
    EXPECT_EQ(group->GetSourceFormCountForPOS(0, &value), E_FAIL);
    BStr kind;
    group->get_UnusedKind1(kind.put());
    EXPECT_EQ(kind.View(), u"Unknown");
}

TEST(UDEntryGroup, EqualityComparesLearningByWeight) {
    ComPtr<IUDEntryGroup> group = Adverb(u"fast");
    ComPtr<IUDEntryGroup> copy;
    ASSERT_EQ(group->Clone(copy.put()), S_OK);
    EXPECT_EQ(group->IsEqual(copy.get()), S_OK);
    // Only the copy is changed. If Clone shared its data, both would change together and still
    // compare equal.
    copy->put_Postposition(1, u"ni");
    EXPECT_EQ(group->IsEqual(copy.get()), S_FALSE);

    // A count of 3 against the same weight stored in 1/2048 steps.
    ComPtr<IUDEntryGroup> counted = Adverb(u"fast"), weighted = Adverb(u"fast");
    counted->put_LearningValue(0, 3);
    const float weight = UDLearningWeight(3, 0);
    // The cast drops the fraction: a weight of 0.3 would give 614.4 and be stored as 614, which
    // reads back slightly smaller.
    weighted->put_LearningValue(0, static_cast<LONG>(weight * 2048.0f));
    weighted->put_LearningFlags(0, 0x1);
    // Because of that rounding, equality of the groups is compared with equality of the two
    // weights and not simply expected.
    EXPECT_EQ(UDLearningWeight(static_cast<LONG>(weight * 2048.0f), 0x1) == weight,
              counted->IsEqual(weighted.get()) == S_OK);
    EXPECT_EQ(counted->IsEqual(Adverb(u"fast").get()), S_FALSE);
}

TEST(UDEntryGroup, EntryErrorsBecomeEngineReports) {
    // Each row is entry error, severity and engine code. 40 and 0 have no code of their own and
    // come out as 9999.
    const std::tuple<int, LONG, LONG> cases[] = {
        {1, 3, 101},  {4, 3, 105},  {21, 3, 104}, {23, 3, 123},  {24, 2, 151},
        {25, 2, 152}, {26, 3, 154}, {27, 3, 153}, {40, 3, 9999}, {0, 3, 9999},
    };
    for (auto [entryError, severity, code] : cases) {
        ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
        ReportUDEntryError(static_cast<ITranslationError*>(log.get()), nullptr, 2, entryError,
                           "detail");
        // ASSERT stops here when nothing was reported, before reports[0] would read from an empty
        // list. The log is new for each row, so the count is that row's alone.
        ASSERT_EQ(log->reports.size(), 1u) << entryError;
        EXPECT_EQ(log->reports[0].severity, severity) << entryError;
        EXPECT_EQ(log->reports[0].code, code) << entryError;
    }
    // An invalid group reports through the client and answers S_FALSE.
    ComPtr<IUDEntryGroup> empty = make_com<COM_UDEntryGroup_EJ>(ej::UDEntryInOSS_EX{});
    ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
    empty->put_PartOfSpeech(2);
    // The group has a part of speech but no source form. S_FALSE passes SUCCEEDED, so a caller
    // must compare with S_OK to notice an invalid group.
    EXPECT_EQ(empty->Validate(static_cast<ITranslationError*>(log.get()), empty.get()), S_FALSE);
    EXPECT_FALSE(log->reports.empty());
}

}  // namespace
