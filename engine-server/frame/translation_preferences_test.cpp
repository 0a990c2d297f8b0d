/*
 * Exercises the preference object through its COM surface: direct interface calls, late-bound
 * IDispatch calls, and saving to streams and compound files. The fixture gives each test a fresh
 * object, which the tests fill with Put and read back as values, ordered tag lists and a change
 * count. The change count and the dirty state act as witnesses in several tests, because they show
 * whether a refused or redundant call altered anything. Saved data is loaded into a second object
 * and also read by a Python script, so the stored byte layout is pinned as well as the round trip.
 */
#include "engine-server/frame/translation_preferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine-server/frame/memory_stream_test_support.h"
#include "platform/com/dispatch_test_support.h"
#include "platform/com/safearray.h"
#include "platform/com/storage.h"
#include "platform/win32/codepage.h"

// POSIX leaves it to the program to declare this variable. RunPython hands it to posix_spawn so
// that the child inherits the test's environment.
extern char** environ;

namespace {

class TranslationPreferencesTest : public ::testing::Test {
  protected:
    ComPtr<TranslationPreferences> prefs = make_com<TranslationPreferences>();

    // Returns void because the fatal gtest assertions need a void function. A failure here ends
    // this helper but not the calling test, which goes on with the value not set.
    void Put(std::u16string_view name, std::u16string_view value) {
        ASSERT_EQ(prefs->put_Preference(BStr(name).get(), BStr(value).get()), S_OK);
    }
    // The text is assigned even when the call fails, so a caller that has to tell an unset
    // preference from one set to empty text must look at the returned code and not at the value.
    HRESULT Get(TranslationPreferences& object, std::u16string_view name, std::u16string& value) {
        BStr text;
        HRESULT hr = object.get_Preference(BStr(name).get(), text.put());
        value = text.Str();
        return hr;
    }
    UINT Changes(TranslationPreferences& object) {
        UINT count = 0;
        EXPECT_EQ(object.get_ChangeCount(&count), S_OK);
        return count;
    }
    std::vector<std::u16string> Tags(ITranslationPreferences2& object) {
        Variant tags;
        EXPECT_EQ(object.get_PreferenceTags(&tags), S_OK);
        EXPECT_EQ(tags.vt, VT_ARRAY | VT_BSTR);
        // The bounds start out crossed, so if neither bounds call fills them in, the loop below
        // runs zero times. An empty array gives 0 and -1 and likewise yields an empty list.
        LONG lower = 1, upper = 0;
        SafeArrayGetLBound(tags.parray, 1, &lower);
        SafeArrayGetUBound(tags.parray, 1, &upper);
        EXPECT_EQ(lower, 0);
        std::vector<std::u16string> names;
        for (LONG i = lower; i <= upper; ++i) {
            BStr name;
            SafeArrayGetElement(tags.parray, &i, name.put());
            names.push_back(name.Str());
        }
        return names;
    }
};

// An automation object that is no preference object.
class PlainDispatch final : public DispatchObject<PlainDispatch, IDispatch> {
  public:
    static const DispatchTable<PlainDispatch>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<PlainDispatch>();
    }
};

using com_testing::CallByDispId;
using com_testing::CallByName;
using com_testing::DispatchCallResult;

std::filesystem::path TempDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and not a literal. The returned pointer refers to that local buffer and is copied into the
    // path before the buffer goes away. The caller removes the directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "ztprefsXXXXXX").string();
    return mkdtemp(pattern.data());
}

// Runs /usr/bin/python3 with the arguments; its standard output.
std::string RunPython(const std::vector<std::string>& args, const std::filesystem::path& out) {
    std::vector<char*> argv;
    std::string python = "/usr/bin/python3";
    argv.push_back(python.data());
    // The argument array takes pointers to mutable characters, so the arguments are copied first.
    // The pointers refer into these copies, which must neither be resized nor destroyed before the
    // spawn call has returned.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the file as descriptor 1 in the child, so whatever the script prints lands there and
    // the parent's own output is untouched.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number directly. The marker text makes a missing interpreter
    // show up in the caller's comparison as something other than empty output.
    if (rc != 0) return "<spawn failed>";
    int status = 0;
    // The file is read after the child has ended; reading it sooner could see only part of the
    // output.
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Follows the count step by step. Names differ by case, so "UseLearning" and "uselearning" are two
// entries and give 2. Repeating a value adds nothing, a new value gives 3, and setting "Empty" to
// empty text gives 4, because an empty value still counts as set. Clearing "Empty" gives 5,
// clearing everything gives 6, and clearing an object that is already empty stays at 6.
TEST_F(TranslationPreferencesTest, ValuesAndChangeCount) {
    std::u16string value;
    EXPECT_EQ(Get(*prefs, u"UseLearning", value), E_INVALIDARG);
    Put(u"UseLearning", u"1");
    Put(u"uselearning", u"0");
    EXPECT_EQ(Changes(*prefs), 2u);
    Put(u"UseLearning", u"1");  // the same value is no change
    EXPECT_EQ(Changes(*prefs), 2u);
    Put(u"UseLearning", u"0");
    EXPECT_EQ(Changes(*prefs), 3u);
    EXPECT_EQ(Get(*prefs, u"UseLearning", value), S_OK);
    EXPECT_EQ(value, u"0");
    Put(u"Empty", u"");
    EXPECT_EQ(Get(*prefs, u"Empty", value), S_OK);
    EXPECT_EQ(value, u"");
    EXPECT_EQ(prefs->IsDirty(), S_OK);

    EXPECT_EQ(prefs->ClearPreference(BStr(u"Missing").get()), E_INVALIDARG);
    EXPECT_EQ(prefs->ClearPreference(BStr(u"Empty").get()), S_OK);
    EXPECT_EQ(Get(*prefs, u"Empty", value), E_INVALIDARG);
    EXPECT_EQ(Changes(*prefs), 5u);
    EXPECT_EQ(prefs->ClearAllPreferences(), S_OK);
    EXPECT_EQ(Changes(*prefs), 6u);
    EXPECT_EQ(prefs->ClearAllPreferences(), S_OK);
    EXPECT_EQ(Changes(*prefs), 6u);
    EXPECT_TRUE(Tags(*prefs).empty());
}

TEST_F(TranslationPreferencesTest, TagsInCodeUnitOrderAndClone) {
    // The names are put in a scrambled order, and the tags come back sorted by plain code unit:
    // the empty name first, then "B" (0x42) and "Ba", then "a" (0x61), "b" (0x62) and the
    // full-width letter U+FF21. A sort that ignores case or follows a locale would place "a"
    // before "B" and fail here.
    for (std::u16string_view name : {u"b", u"B", u"", u"Ba", u"\xFF21", u"a"}) Put(name, u"v");
    const std::vector<std::u16string> order = {u"", u"B", u"Ba", u"a", u"b", u"\xFF21"};
    EXPECT_EQ(Tags(*prefs), order);

    ComPtr<IDispatch> copyDispatch;
    ASSERT_EQ(prefs->Clone(copyDispatch.put()), S_OK);
    auto copy = copyDispatch.As<ITranslationPreferences2>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(Tags(*copy), order);
    UINT count = 0;
    copy->get_ChangeCount(&count);
    // The copy reports 6, the same as the six puts made on the source, and it counts as dirty
    // although nothing has been put into it directly.
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(copyDispatch.As<IPersistStream>()->IsDirty(), S_OK);
    EXPECT_EQ(prefs->Clone(nullptr), E_INVALIDARG);
}

TEST_F(TranslationPreferencesTest, MergeTakesTheSourcesValues) {
    Put(u"Keep", u"1");
    Put(u"Both", u"mine");
    auto source = make_com<TranslationPreferences>();
    source->put_Preference(BStr(u"Both").get(), BStr(u"theirs").get());
    // An empty value in the source is a real entry. After the merge the lookup of "New" has to
    // succeed, whereas a name that is not set gives E_INVALIDARG.
    source->put_Preference(BStr(u"New").get(), BStr(u"").get());
    ASSERT_EQ(prefs->MergeInPreferences(static_cast<ITranslationPreferences2*>(source.get())),
              S_OK);
    std::u16string value;
    Get(*prefs, u"Both", value);
    EXPECT_EQ(value, u"theirs");
    EXPECT_EQ(Get(*prefs, u"New", value), S_OK);
    EXPECT_EQ(Get(*prefs, u"Keep", value), S_OK);

    UINT before = Changes(*prefs);
    EXPECT_EQ(prefs->MergeInPreferences(nullptr), E_INVALIDARG);
    auto plain = make_com<PlainDispatch>();
    // The argument is a valid automation object, but it offers no preference interface to read
    // from. It is refused with the same code as a null pointer, and the change count stays where
    // it was.
    EXPECT_EQ(prefs->MergeInPreferences(plain.get()), E_INVALIDARG);
    EXPECT_EQ(Changes(*prefs), before);
    // Merging into itself changes nothing.
    EXPECT_EQ(prefs->MergeInPreferences(static_cast<ITranslationPreferences2*>(prefs.get())), S_OK);
    EXPECT_EQ(Changes(*prefs), before);
}

TEST_F(TranslationPreferencesTest, InterfacesAndIdentity) {
    ComPtr<IUnknown> unknown(static_cast<ITranslationPreferences2*>(prefs.get()));
    // A query for plain IPersist is refused even though both IPersistStorage and IPersistStream
    // derive from it. Callers have to ask for one of the two derived interfaces by name.
    EXPECT_FALSE(unknown.As<IPersist>());
    EXPECT_TRUE(unknown.As<IPersistStorage>());
    EXPECT_TRUE(unknown.As<IPersistStream>());
    EXPECT_TRUE(unknown.As<IDispatch>());
    EXPECT_TRUE(unknown.As<IInternalObjectIdentification>());
    // The dispatch interface handed out must be the very one beneath ITranslationPreferences2, so
    // late-bound and early-bound callers reach the same members.
    EXPECT_EQ(unknown.As<IDispatch>().get(),
              static_cast<IDispatch*>(static_cast<ITranslationPreferences2*>(prefs.get())));
    ComPtr<ISupportErrorInfo> support = unknown.As<ISupportErrorInfo>();
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITranslationPreferences2), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IPersistStream), S_FALSE);

    CLSID clsid{};
    EXPECT_EQ(prefs->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TranslationPreferences);
    int pid = 0, id = 0, otherId = 0;
    EXPECT_EQ(prefs->GetInternalObjectID(&pid, &id), S_OK);
    EXPECT_EQ(pid, getpid());
    // The temporary object exists at the same time as the fixture's one, so the two ids belong to
    // two live objects and have to differ. The process id is written again by this call but was
    // already checked above.
    make_com<TranslationPreferences>()->GetInternalObjectID(&pid, &otherId);
    EXPECT_NE(id, otherId);
}

TEST_F(TranslationPreferencesTest, LateBoundCallsByNameAndDispId) {
    namespace Id = TranslationPreferencesDispId;
    ComPtr<IDispatch> object =
        ComPtr<IUnknown>(static_cast<ITranslationPreferences2*>(prefs.get())).As<IDispatch>();
    ASSERT_TRUE(object);
    // The member name is given in lower case on purpose, as late-bound names are matched without
    // regard to case. That holds for member names and not for preference names, which keep their
    // case.
    ASSERT_EQ(CallByName(object.get(), u"preference", DISPATCH_PROPERTYPUT,
                         {Variant(u"UseLearning"), Variant(u"1")})
                  .hr,
              S_OK);
    DispatchCallResult value =
        CallByDispId(object.get(), Id::Preference, DISPATCH_PROPERTYGET, {Variant(u"UseLearning")});
    ASSERT_EQ(value.hr, S_OK);
    EXPECT_EQ(bstr_view(value.result.bstrVal), u"1");
    // Numbers are taken as text, as every preference value is.
    ASSERT_EQ(CallByDispId(object.get(), Id::Preference, DISPATCH_PROPERTYPUT,
                           {Variant(u"Count"), Variant(7)})
                  .hr,
              S_OK);
    std::u16string text;
    Get(*prefs, u"Count", text);
    EXPECT_EQ(text, u"7");

    DispatchCallResult count = CallByName(object.get(), u"ChangeCount", DISPATCH_PROPERTYGET);
    ASSERT_EQ(count.hr, S_OK);
    // Converted to VT_I4 before the comparison, so the test does not depend on the variant type
    // the count arrives in. The expected 2 comes from the two puts above, "UseLearning" and
    // "Count".
    Variant countValue;
    ASSERT_EQ(VariantChangeType(&countValue, &count.result, 0, VT_I4), S_OK);
    EXPECT_EQ(countValue.lVal, 2);
    DispatchCallResult isUser = CallByName(object.get(), u"IsUserDictionaryName", DISPATCH_METHOD,
                                           {Variant(u"Mine.ZPUEJ")});
    EXPECT_EQ(isUser.result.lVal, 1);

    DispatchCallResult copy = CallByDispId(object.get(), Id::Clone, DISPATCH_METHOD);
    ASSERT_EQ(copy.hr, S_OK);
    ASSERT_EQ(copy.result.vt, VT_DISPATCH);
    auto copied = ComPtr<IDispatch>(copy.result.pdispVal).As<ITranslationPreferences2>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(Tags(*copied), (std::vector<std::u16string>{u"Count", u"UseLearning"}));

    // Failures of the methods arrive as exceptions with the method's code.
    auto plain = make_com<PlainDispatch>();
    // One late-bound call that has to fail. The result code belongs to the Invoke protocol and the
    // scode to the exception record: when the method itself fails, the first is DISP_E_EXCEPTION
    // and the second carries the method's own code. A call turned down earlier, for a wrong
    // argument count, kind or name, leaves the scode at S_OK.
    struct Failure {
        const char16_t* name;
        WORD kind;
        std::vector<Variant> args;
        HRESULT hr;
        SCODE scode;
    };
    const Failure failures[] = {
        {u"Preference",
         DISPATCH_PROPERTYGET,
         {Variant(u"Missing")},
         DISP_E_EXCEPTION,
         E_INVALIDARG},
        {u"ClearPreference",
         DISPATCH_METHOD,
         {Variant(u"Missing")},
         DISP_E_EXCEPTION,
         E_INVALIDARG},
        {u"MergeInPreferences",
         DISPATCH_METHOD,
         {Variant(static_cast<IDispatch*>(plain.get()))},
         DISP_E_EXCEPTION,
         E_INVALIDARG},
        {u"Preference", DISPATCH_PROPERTYGET, {}, DISP_E_BADPARAMCOUNT, S_OK},
        {u"ChangeCount", DISPATCH_PROPERTYPUT, {Variant(1)}, DISP_E_MEMBERNOTFOUND, S_OK},
        {u"NoSuchMember", DISPATCH_METHOD, {}, DISP_E_UNKNOWNNAME, S_OK},
    };
    const UINT before = Changes(*prefs);
    for (const Failure& failure : failures) {
        // Builds a narrow string by converting each UTF-16 unit to a char, which is enough because
        // the member names in the table are plain ASCII.
        SCOPED_TRACE(std::string(failure.name,
                                 failure.name + std::char_traits<char16_t>::length(failure.name)));
        DispatchCallResult call =
            CallByName(object.get(), failure.name, failure.kind, failure.args);
        EXPECT_EQ(call.hr, failure.hr);
        EXPECT_EQ(call.scode, failure.scode);
        EXPECT_EQ(call.result.vt, VT_EMPTY);
    }
    EXPECT_EQ(Changes(*prefs), before);
}

// The suffix is compared without regard to case and its dot is required: "words.zpuej" is accepted
// and "ZPUEJ" is not. Nothing needs to stand before the dot, as ".PSTEJ" shows. A null name is
// answered with 0.
TEST_F(TranslationPreferencesTest, DictionaryKindsAndSuffixes) {
    LONG valid = -1;
    EXPECT_EQ(prefs->IsUserDictionaryName(BStr(u"words.zpuej").get(), &valid), S_OK);
    EXPECT_EQ(valid, 1);
    prefs->IsUserDictionaryName(BStr(u"ZPUEJ").get(), &valid);
    EXPECT_EQ(valid, 0);
    prefs->IsSystemDictionaryName(nullptr, &valid);
    EXPECT_EQ(valid, 0);
    prefs->IsPostEditDictionaryName(BStr(u".PSTEJ").get(), &valid);
    EXPECT_EQ(valid, 1);

    Variant suffixes;
    ASSERT_EQ(prefs->get_DictionarySuffixes(&suffixes), S_OK);
    LONG upper = 0;
    SafeArrayGetUBound(suffixes.parray, 1, &upper);
    // The upper bound is inclusive, so 9 means ten suffixes. Entries 0 and 3 are both ".SDEJ",
    // which means the position carries the meaning and the list must not be stripped of
    // duplicates.
    EXPECT_EQ(upper, 9);
    for (LONG i : {0, 3}) {
        BStr suffix;
        SafeArrayGetElement(suffixes.parray, &i, suffix.put());
        EXPECT_EQ(suffix.View(), u".SDEJ");
    }
}

TEST_F(TranslationPreferencesTest, StreamLoadReplacesOnlyOnSuccess) {
    Put(u"A", u"1");
    Put(u"B", u"");
    ComPtr<IStream> stream = MemoryStreamWith();
    ASSERT_EQ(prefs->Save(stream.get(), FALSE), S_OK);
    std::vector<BYTE> saved = StreamBytes(stream.get());
    // Two leading 4-byte numbers take 8 bytes. Each string is a 4-byte length and then 2 bytes per
    // code unit, so "A" with "1" takes 6 + 6 and "B" with empty text takes 6 + 4, giving 8 + 12 +
    // 10 = 30. Passing FALSE to Save leaves the object dirty.
    EXPECT_EQ(saved.size(), 30u);
    EXPECT_EQ(prefs->IsDirty(), S_OK);

    auto other = make_com<TranslationPreferences>();
    other->put_Preference(BStr(u"Old").get(), BStr(u"x").get());
    UINT before = Changes(*other);
    ASSERT_EQ(other->Load(MemoryStreamWith(saved).get()), S_OK);
    EXPECT_EQ(Tags(*other), (std::vector<std::u16string>{u"A", u"B"}));
    // The load drops "Old" and brings in two entries, yet it counts as a single change. The object
    // is dirty afterwards, so a load is not treated as a saved state.
    EXPECT_EQ(Changes(*other), before + 1);
    EXPECT_EQ(other->IsDirty(), S_OK);

    // Cuts the last byte of the length that belongs to the empty value of "B". Everything before
    // it still reads well, so this proves that entries are not applied to the object until the
    // whole stream has been read.
    saved.pop_back();
    before = Changes(*other);
    EXPECT_EQ(other->Load(MemoryStreamWith(saved).get()), STG_E_READFAULT);
    EXPECT_EQ(other->Load(static_cast<IStream*>(nullptr)), STG_E_INVALIDPOINTER);
    EXPECT_EQ(Tags(*other), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(Changes(*other), before);

    ULARGE_INTEGER size{};
    EXPECT_EQ(prefs->GetSizeMax(&size), S_OK);
    // This is an upper bound for callers that reserve space, far above the 30 bytes written for
    // the same contents.
    EXPECT_EQ(size.QuadPart, 10240u);
    EXPECT_EQ(prefs->GetSizeMax(nullptr), STG_E_INVALIDPOINTER);

    ASSERT_EQ(prefs->Save(MemoryStreamWith().get(), TRUE), S_OK);
    EXPECT_EQ(prefs->IsDirty(), S_FALSE);
}

TEST_F(TranslationPreferencesTest, StyleFileOpensInOtherCompoundFileReaders) {
    Put(u"A", u"1");
    Put(u"B", u"");
    std::filesystem::path dir = TempDir();
    std::filesystem::path file = dir / "Style.zppej";
    std::u16string widePath = Utf8ToUtf16(file.string());
    {
        // The inner block matters: the storage is opened for exclusive use, and leaving the block
        // releases it before the script and the second open need the file.
        ComPtr<IStorage> storage;
        ASSERT_EQ(
            StgCreateDocfile(widePath.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                             0, storage.put()),
            S_OK);
        ASSERT_EQ(prefs->Save(storage.get(), TRUE), S_OK);
        EXPECT_EQ(prefs->IsDirty(), S_FALSE);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    std::string script =
        "import olefile,sys\n"
        "f=olefile.OleFileIO(sys.argv[1])\n"
        "print(f.listdir())\n"
        "print(f.openstream('CONTENTS').read().hex())\n";
    std::string output = RunPython({"-c", script, file.string()}, dir / "out.txt");
    // The bytes are little-endian. After the two leading numbers come length 1 and 4100 for "A",
    // length 1 and 3100 for "1", length 1 and 4200 for "B", and a zero length for its empty value.
    // Files already stored depend on this layout, so a change here is a change of format.
    EXPECT_EQ(output,
              "[['CONTENTS']]\n"
              "020000000200000001000000410001000000310001000000420000000000\n");

    auto loaded = make_com<TranslationPreferences>();
    {
        ComPtr<IStorage> storage;
        ASSERT_EQ(StgOpenStorage(widePath.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                 nullptr, 0, storage.put()),
                  S_OK);
        ASSERT_EQ(loaded->Load(storage.get()), S_OK);
        EXPECT_EQ(loaded->IsDirty(), S_OK);
        EXPECT_EQ(loaded->Load(static_cast<IStorage*>(nullptr)), STG_E_INVALIDPOINTER);
    }
    std::u16string value;
    EXPECT_EQ(Get(*loaded, u"A", value), S_OK);
    EXPECT_EQ(value, u"1");
    EXPECT_EQ(Get(*loaded, u"B", value), S_OK);
    EXPECT_EQ(value, u"");

    // A storage without the stream is refused and nothing changes.
    {
        ComPtr<IStorage> empty;
        std::u16string emptyPath = widePath + u"2";
        ASSERT_EQ(
            StgCreateDocfile(emptyPath.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                             0, empty.put()),
            S_OK);
        // This has to come before InitNew, which adds the stream to the same storage and would
        // make the load succeed.
        EXPECT_NE(loaded->Load(empty.get()), S_OK);
        EXPECT_EQ(Tags(*loaded), (std::vector<std::u16string>{u"A", u"B"}));
        // A new style file has an empty "CONTENTS", which loads as an empty style.
        ASSERT_EQ(loaded->InitNew(empty.get()), S_OK);
        EXPECT_EQ(loaded->IsDirty(), S_FALSE);
        ASSERT_EQ(loaded->Load(empty.get()), S_OK);
        EXPECT_TRUE(Tags(*loaded).empty());
    }
    std::filesystem::remove_all(dir);
}
