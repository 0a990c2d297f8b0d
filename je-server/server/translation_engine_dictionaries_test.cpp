/*
 * Drives the dictionary calls of je::TranslationEngine: checking and mangling names, making,
 * listing and deleting dictionaries, and the ITMAEditing calls on the same object. Two results are
 * kept apart throughout: the HRESULT says whether the call could be carried out, while a refusal
 * usually comes back in the code argument beside S_OK. Condition files (type 8) are checked
 * against the disk, and types 2 and 4 against named engine functions that can be told to fail.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "je-server/server/server_test_support.h"
#include "je-server/server/translation_engine.h"
#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"

namespace {

using server_testing::ServerTest;

class JEDictionaryInformationTest : public ServerTest {
  protected:
    // Members are built before this body runs, so both engine_ and log_ already exist although
    // they are declared further down.
    JEDictionaryInformationTest() { engine_->put_ErrorInterface(log_.get()); }

    // Copies the strings out, so the caller may clear the VARIANT straight afterwards. The array
    // is read as one-dimensional, with its elements taken to be BSTRs.
    std::vector<std::u16string> Strings(const VARIANT& list) {
        std::vector<std::u16string> out;
        EXPECT_EQ(list.vt, VT_ARRAY | VT_VARIANT);
        // EXPECT_EQ does not leave the function, so this return keeps a VARIANT of another type
        // from being read through parray.
        if (list.vt != (VT_ARRAY | VT_VARIANT)) return out;
        VARIANT* items = nullptr;
        SafeArrayAccessData(list.parray, reinterpret_cast<void**>(&items));
        for (ULONG i = 0; i < list.parray->rgsabound[0].cElements; ++i)
            out.emplace_back(bstr_view(items[i].bstrVal));
        SafeArrayUnaccessData(list.parray);
        return out;
    }
    std::u16string Mangled(LONG type, const char16_t* name) {
        BStr out;
        EXPECT_EQ(engine_->GetDictionaryMangledName(type, BStr(name).get(), out.put()), S_OK);
        return std::u16string(bstr_view(out.get()));
    }

    ComPtr<je::TranslationEngine> engine_ = make_com<je::TranslationEngine>();
    ComPtr<RecordingErrorLog> log_ = make_com<RecordingErrorLog>();
};

// For types 2, 4 and 128 the cases show two refusals: 0x20000000 for characters such as lower case
// or a hyphen, 0x20000001 for an underscore at either end. An empty name passes with 0, and type 8
// accepts blanks and lower case.
TEST_F(JEDictionaryInformationTest, NewNamesAreCheckedAndTheRefusalExplained) {
    const struct {
        LONG type;
        const char16_t* name;
        int code;
    } cases[] = {
        {2, u"MY_WORDS2", 0},         {2, u"my", 0x20000000},     {4, u"A-B", 0x20000000},
        {128, u"_WORDS", 0x20000001}, {2, u"WORDS_", 0x20000001}, {2, u"", 0},
        {8, u"any name at all", 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a call that leaves the code unwritten cannot pass for the 0 of an
        // accepted name.
        int code = -1;
        ASSERT_EQ(engine_->IsValidNewFileName(c.type, BStr(c.name).get(), &code), S_OK);
        EXPECT_EQ(code, c.code) << Utf16ToUtf8(c.name);
    }
    int code = 0;
    // The refusal leaves an explanation behind that the next GetErrorMessage call fetches, so
    // check and fetch must stay paired in this order.
    engine_->IsValidNewFileName(2, BStr(u"bad").get(), &code);
    BStr message;
    ASSERT_EQ(engine_->GetErrorMessage(code, BStr(u"English").get(), message.put()), S_OK);
    EXPECT_EQ(bstr_view(message.get()), u"Invalid Dictionary Name");
    engine_->IsValidNewFileName(2, BStr(u"_A").get(), &code);
    ASSERT_EQ(engine_->GetErrorMessage(code, BStr(u"Japanese").get(), message.put()), S_OK);
    EXPECT_EQ(bstr_view(message.get()),
              u"アンダーバー（_）は、名前の最初または最後には使用できません。");
    // Used up: the same code now goes to the engine's table.
    ASSERT_EQ(engine_->GetErrorMessage(code, BStr(u"English").get(), message.put()), S_OK);
    EXPECT_NE(bstr_view(message.get()), u"Invalid Dictionary Name");

    // -1 stands for no limit given, also for the unknown type 3. Type 128 allows 14 where type 2
    // allows 15: its mangled name gains an underscore, and 14 + 1 is 15 again.
    int limit = 0;
    for (const auto& [type, expected] : std::vector<std::pair<LONG, int>>{
             {1, -1}, {2, 15}, {4, 15}, {8, 32}, {64, -1}, {128, 14}, {3, -1}}) {
        ASSERT_EQ(engine_->LimitNewFileName(type, &limit), S_OK);
        EXPECT_EQ(limit, expected) << type;
    }
}

TEST_F(JEDictionaryInformationTest, MangledNamesByKind) {
    EXPECT_EQ(Mangled(128, u"WORDS"), u"file:///WORDS_.ZPUJE");
    EXPECT_EQ(Mangled(128, u"WORDS_"), u"file:///WORDS_.ZPUJE");
    EXPECT_EQ(Mangled(1, u"Main"), u"builtin://Main.SDJE");
    EXPECT_EQ(Mangled(2, u"C:\\dics\\Mine.ZPUJE"), u"file:///Mine.ZPUJE");
    EXPECT_EQ(Mangled(8, u"Ends"), u"file:///Ends.SEFJE");
    EXPECT_EQ(Mangled(99, u"x"), u"file:///x");
}

TEST_F(JEDictionaryInformationTest, ConditionFilesAreMadeListedAndRemovedInTheirFolder) {
    int code = -1;
    VARIANT list;
    VariantInit(&list);
    ASSERT_EQ(engine_->GetAvailableDictionaries(8, &list, &code), S_OK);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Strings(list).empty());
    // Frees the returned array before the same VARIANT is handed to the next listing.
    VariantClear(&list);

    ASSERT_EQ(engine_->CreateDictionary(8, BStr(u"Ends").get(), &code), S_OK);
    EXPECT_EQ(code, 0);
    // A second creation under the same name must report the existing file in code while the
    // HRESULT stays S_OK.
    ASSERT_EQ(engine_->CreateDictionary(8, BStr(u"Ends").get(), &code), S_OK);
    EXPECT_EQ(code, static_cast<int>(ERROR_FILE_EXISTS));
    BStr path;
    ASSERT_EQ(engine_->GetDictionaryFilePath(8, BStr(u"Ends").get(), path.put()), S_OK);
    EXPECT_TRUE(std::filesystem::exists(Utf16ToUtf8(bstr_view(path.get()))));
    EXPECT_NE(Utf16ToUtf8(bstr_view(path.get())).find("JETranslation/SEF/Ends.SEFJE"),
              std::string::npos);
    ASSERT_EQ(engine_->GetAvailableDictionaries(8, &list, &code), S_OK);
    EXPECT_EQ(Strings(list), std::vector<std::u16string>{u"file:///Ends.SEFJE"});
    VariantClear(&list);

    // Names that would leave the folder are refused, not reduced.
    for (const char16_t* name : {u"../Ends", u"sub/Ends", u"..", u""}) {
        ASSERT_EQ(engine_->DeleteDictionary(8, BStr(name).get(), &code), S_OK);
        EXPECT_EQ(code, static_cast<int>(ERROR_INVALID_NAME)) << Utf16ToUtf8(name);
    }
    EXPECT_EQ(engine_->CreateSEFFile(nullptr, &code), E_FAIL);
    ASSERT_EQ(engine_->DeleteDictionary(8, BStr(u"Ends").get(), &code), S_OK);
    EXPECT_EQ(code, 0);
    // path still holds the string fetched before the deletion, so this looks at the very file that
    // was seen to exist above.
    EXPECT_FALSE(std::filesystem::exists(Utf16ToUtf8(bstr_view(path.get()))));

    // Unlike a bad name, an operation that the type does not offer fails the call itself: creating
    // types 64 and 1, and renaming type 8.
    EXPECT_EQ(engine_->CreateDictionary(64, BStr(u"Tech").get(), &code), E_FAIL);
    EXPECT_EQ(engine_->CreateDictionary(1, BStr(u"Sys").get(), &code), E_FAIL);
    EXPECT_EQ(engine_->RenameDictionary(8, BStr(u"A").get(), BStr(u"B").get(), &code), E_FAIL);
}

TEST_F(JEDictionaryInformationTest, EngineDictionariesGoThroughTheEngineAndItsRefusalsToErrCode) {
    int code = -1;
    ASSERT_EQ(engine_->CreateDictionary(2, BStr(u"MINE").get(), &code), S_OK);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(count_("mt_dic_create_new_transdic"), 1);
    ASSERT_EQ(engine_->CreateDictionary(4, BStr(u"MEMO").get(), &code), S_OK);
    EXPECT_EQ(code, 0);
    // An engine refusal comes back as its code, with S_OK.
    set_("fail", "mt_tm_create_new_dic");
    ASSERT_EQ(engine_->CreateDictionary(4, BStr(u"MEMO").get(), &code), S_OK);
    EXPECT_EQ(code, 701);

    VARIANT list;
    VariantInit(&list);
    ASSERT_EQ(engine_->GetAvailableDictionaries(4, &list, &code), S_OK);
    EXPECT_EQ(code, 0);
    // A copy of the names, needed after the clear for comparison with the list from ITMAEditing.
    const std::vector<std::u16string> memories = Strings(list);
    VariantClear(&list);
    ASSERT_FALSE(memories.empty());
    EXPECT_EQ(memories[0], u"file:///MEMO.ZPMJE");

    // A plain pointer to another interface of the same object; engine_ holds the reference that
    // keeps it valid.
    ITMAEditing* editing = engine_.get();
    ASSERT_EQ(editing->GetDictionariesList(&list, &code), S_OK);
    EXPECT_EQ(Strings(list), memories);
    VariantClear(&list);
    set_("fail", "mt_tm_add");
    ASSERT_EQ(editing->AddEntry(BStr(u"MEMO").get(), BStr(u"猫").get(), BStr(u"cat").get(), &code),
              S_OK);
    EXPECT_EQ(code, 555);
    BStr made;
    // Succeeds although the failure set for mt_tm_add is still in place, so that setting touches
    // just the function it names.
    ASSERT_EQ(editing->MakeTargetBySim(BStr(u"a").get(), BStr(u"b").get(), BStr(u"c").get(),
                                       made.put(), &code),
              S_OK);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(bstr_view(made.get()), u"made");
    EXPECT_EQ(editing->GetFullPath(BStr(u"x").get(), made.put(), &code), E_NOTIMPL);
}

}  // namespace
