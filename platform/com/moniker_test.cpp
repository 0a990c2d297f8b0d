/*
 * Tests monikers, the running object table and bind contexts inside one process, with a second
 * thread for the call from another apartment. The helpers build a new class-and-file composite at
 * nearly each use, so a lookup succeeds only if monikers compare by content rather than by
 * pointer. The table test is one long sequence over a shared table, cookie and object: register,
 * find, bind, read from another thread, revoke, then leave the apartment. Its steps depend on that
 * order, since each starts from the entries the one before left behind.
 */
#include "platform/com/moniker.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com/apartment.h"
#include "platform/com/dispatch.h"
#include "platform/com/marshal.h"
#include "platform/com/taskmem.h"
#include "platform/com/test_objects.h"
#include "platform/win32/codepage.h"
#include "platform/win32/message_queue.h"

namespace {

// {1F2E3D4C-5B6A-4978-8695-A4B3C2D1E0F9}
constexpr CLSID CLSID_Helper{
    0x1F2E3D4C, 0x5B6A, 0x4978, {0x86, 0x95, 0xA4, 0xB3, 0xC2, 0xD1, 0xE0, 0xF9}};
// {2A3B4C5D-6E7F-4081-92A3-B4C5D6E7F809}
constexpr CLSID CLSID_Other{
    0x2A3B4C5D, 0x6E7F, 0x4081, {0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0x09}};

// A failed creation is recorded by EXPECT but does not stop the test, so the returned pointer can
// be null.
ComPtr<IMoniker> MakeFileMoniker(const char16_t* path) {
    ComPtr<IMoniker> moniker;
    EXPECT_EQ(CreateFileMoniker(path, moniker.put()), S_OK);
    return moniker;
}

// The running-object name of a file opened by a helper: class on the left,
// file on the right.
ComPtr<IMoniker> ClassFileMoniker(REFCLSID clsid, const char16_t* path) {
    ComPtr<IMoniker> classPart, composite;
    EXPECT_EQ(CreateClassMoniker(clsid, classPart.put()), S_OK);
    // FALSE permits a generic composite. The temporary file moniker lives until the end of this
    // full expression, so its raw pointer is valid during the call.
    EXPECT_EQ(classPart->ComposeWith(MakeFileMoniker(path).get(), FALSE, composite.put()), S_OK);
    return composite;
}

// Copies the name into a string and frees the task memory. With name starting as null, a call that
// sets nothing gives an empty text, and CoTaskMemFree accepts null.
std::u16string DisplayName(IMoniker* moniker) {
    LPOLESTR name = nullptr;
    EXPECT_EQ(moniker->GetDisplayName(nullptr, nullptr, &name), S_OK);
    std::u16string text = name ? name : u"";
    CoTaskMemFree(name);
    return text;
}

// The object registered for a file, found by walking the table.
ComPtr<IUnknown> FindRunningObjectForFile(REFCLSID clsid, const char16_t* path) {
    ComPtr<IMoniker> wanted = ClassFileMoniker(clsid, path);
    ComPtr<IRunningObjectTable> table;
    EXPECT_EQ(GetRunningObjectTable(0, table.put()), S_OK);
    ComPtr<IEnumMoniker> running;
    if (FAILED(table->EnumRunning(running.put()))) return nullptr;
    ComPtr<IMoniker> name;
    // One moniker is asked for at a time, which is why the fetched count may be null; S_OK then
    // means that exactly one arrived.
    while (running->Next(1, name.put(), nullptr) == S_OK) {
        ComPtr<IUnknown> object;
        // Both conditions must hold: if an equal name no longer yields its object, the walk goes
        // on to the next entry.
        if (wanted->IsEqual(name.get()) == S_OK &&
            SUCCEEDED(table->GetObject(name.get(), object.put())))
            return object;
    }
    return nullptr;
}

TEST(Moniker, EqualityDisplayNamesAndComposition) {
    ComPtr<IMoniker> a = ClassFileMoniker(CLSID_Helper, u"/data/doc.txt");
    // The composite's name is its parts' names joined from left to right; the colon belongs to the
    // class part.
    EXPECT_EQ(DisplayName(a.get()), u"clsid:1F2E3D4C-5B6A-4978-8695-A4B3C2D1E0F9:/data/doc.txt");
    DWORD kind = 0;
    a->IsSystemMoniker(&kind);
    EXPECT_EQ(kind, MKSYS_GENERICCOMPOSITE);

    // S_FALSE is a success code, so an IsEqual result has to be compared with S_OK; SUCCEEDED
    // would accept the unequal rows too.
    struct Case {
        ComPtr<IMoniker> other;
        HRESULT equal;
    } cases[] = {
        {ClassFileMoniker(CLSID_Helper, u"/data/doc.txt"), S_OK},
        {ClassFileMoniker(CLSID_Helper, u"/data/DOC.txt"), S_FALSE},  // paths compare exactly
        {ClassFileMoniker(CLSID_Other, u"/data/doc.txt"), S_FALSE},
        {MakeFileMoniker(u"/data/doc.txt"), S_FALSE},
    };
    // Each pair is compared in both directions, because equality has to be symmetric even between
    // a composite and a plain file moniker.
    for (auto& c : cases) {
        EXPECT_EQ(a->IsEqual(c.other.get()), c.equal) << Utf16ToUtf8(DisplayName(c.other.get()));
        EXPECT_EQ(c.other->IsEqual(a.get()), c.equal);
    }
    DWORD h1 = 0, h2 = 0;
    a->Hash(&h1);
    cases[0].other->Hash(&h2);
    // Equal monikers must hash alike. Unequal ones are not checked, as their hashes may collide.
    EXPECT_EQ(h1, h2);

    // A composite of composites is flat: ((class, file), file) has three elements.
    ComPtr<IMoniker> longer;
    ASSERT_EQ(CreateGenericComposite(a.get(), MakeFileMoniker(u"/x").get(), longer.put()), S_OK);
    ComPtr<IEnumMoniker> elements;
    ASSERT_EQ(longer->Enum(FALSE, elements.put()), S_OK);
    // One slot more than the three elements expected: Next then gives S_FALSE with a count of 3,
    // which also shows that no fourth element follows.
    IMoniker* items[4] = {};
    ULONG fetched = 0;
    EXPECT_EQ(elements->Next(4, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 3u);
    EXPECT_EQ(DisplayName(items[0]), u"/x");  // backwards
    // The array holds raw pointers, and each one fetched carries a reference that the caller must
    // release.
    for (ULONG i = 0; i < fetched; ++i) items[i]->Release();
    EXPECT_EQ(longer->IsEqual(a.get()), S_FALSE);

    ComPtr<IMoniker> reduced, generic;
    EXPECT_EQ(a->Reduce(nullptr, MKRREDUCE_ALL, nullptr, reduced.put()), MK_S_REDUCED_TO_SELF);
    EXPECT_EQ(reduced.get(), a.get());
    // TRUE refuses a generic composite, and two absolute file paths have no other way to combine.
    EXPECT_EQ(
        MakeFileMoniker(u"/a")->ComposeWith(MakeFileMoniker(u"/b").get(), TRUE, generic.put()),
        MK_E_NEEDGENERIC);
    EXPECT_EQ(CreateGenericComposite(nullptr, a.get(), generic.put()), S_OK);
    EXPECT_EQ(generic.get(), a.get());
}

TEST(RunningObjectTable, RegisterFindRevokeByClassAndFile) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ComPtr<IRunningObjectTable> table;
    ASSERT_EQ(GetRunningObjectTable(0, table.put()), S_OK);
    auto helper = make_com<TestThing>(nullptr, 9);
    // The baseline: an entry left by another test would make the later lookups meaningless.
    EXPECT_EQ(FindRunningObjectForFile(CLSID_Helper, u"/data/doc.txt"), nullptr);

    DWORD cookie = 0, second = 0;
    ASSERT_EQ(table->Register(0, helper.get(),
                              ClassFileMoniker(CLSID_Helper, u"/data/doc.txt").get(), &cookie),
              S_OK);
    // This is a success code: the duplicate gets an entry and a cookie of its own, which must be
    // revoked separately. The first entry has to survive that.
    EXPECT_EQ(table->Register(0, helper.get(),
                              ClassFileMoniker(CLSID_Helper, u"/data/doc.txt").get(), &second),
              MK_S_MONIKERALREADYREGISTERED);
    EXPECT_EQ(table->Revoke(second), S_OK);

    ComPtr<IUnknown> found = FindRunningObjectForFile(CLSID_Helper, u"/data/doc.txt");
    EXPECT_EQ(found.get(), static_cast<IUnknown*>(helper.get()));  // same apartment: itself
    EXPECT_EQ(FindRunningObjectForFile(CLSID_Other, u"/data/doc.txt"), nullptr);
    EXPECT_EQ(table->IsRunning(ClassFileMoniker(CLSID_Helper, u"/data/doc.txt").get()), S_OK);

    // Binding the name finds it too.
    ComPtr<IBindCtx> bindContext;
    ASSERT_EQ(CreateBindCtx(0, bindContext.put()), S_OK);
    ComPtr<ITestThing> bound;
    EXPECT_EQ(ClassFileMoniker(CLSID_Helper, u"/data/doc.txt")
                  ->BindToObject(bindContext.get(), nullptr, IID_ITestThing, bound.put_void()),
              S_OK);
    EXPECT_EQ(bound->Value(), 9);

    // The two halves differ, so swapped words would show.
    FILETIME when{123, 456}, read{};
    EXPECT_EQ(table->NoteChangeTime(cookie, &when), S_OK);
    EXPECT_EQ(
        table->GetTimeOfLastChange(ClassFileMoniker(CLSID_Helper, u"/data/doc.txt").get(), &read),
        S_OK);
    EXPECT_EQ(read.dwLowDateTime, 123u);
    EXPECT_EQ(read.dwHighDateTime, 456u);

    // From another thread, the apartment's object comes as a proxy.
    std::thread([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ComPtr<IUnknown> remote = FindRunningObjectForFile(CLSID_Helper, u"/data/doc.txt");
        EXPECT_TRUE(remote);
        EXPECT_NE(remote.get(), static_cast<IUnknown*>(helper.get()));
        // The proxy is released before its thread leaves the apartment.
        remote = nullptr;
        CoUninitialize();
    }).join();
    // This thread was blocked in join, so tasks queued to it meanwhile get their turn here.
    win32::RunThreadTasks();

    EXPECT_EQ(table->Revoke(cookie), S_OK);
    // A cookie is good for one Revoke only.
    EXPECT_EQ(table->Revoke(cookie), E_INVALIDARG);
    EXPECT_EQ(FindRunningObjectForFile(CLSID_Helper, u"/data/doc.txt"), nullptr);
    ComPtr<IUnknown> none;
    EXPECT_EQ(table->GetObject(ClassFileMoniker(CLSID_Helper, u"/data/doc.txt").get(), none.put()),
              MK_E_UNAVAILABLE);
    EXPECT_EQ(ClassFileMoniker(CLSID_Helper, u"/data/doc.txt")
                  ->BindToObject(bindContext.get(), nullptr, IID_ITestThing, bound.put_void()),
              MK_E_UNAVAILABLE);

    // Entries go with the apartment that registered them.
    found = nullptr;
    ASSERT_EQ(table->Register(0, helper.get(), MakeFileMoniker(u"/data/other").get(), &cookie),
              S_OK);
    CoUninitialize();
    EXPECT_EQ(table->IsRunning(MakeFileMoniker(u"/data/other").get()), S_FALSE);
    // The one reference left is helper itself: the table, found and bound must all have let go.
    EXPECT_EQ(ref_count(helper.get()), 1u);
}

TEST(BindContext, ParametersAndOptions) {
    ComPtr<IBindCtx> context;
    ASSERT_EQ(CreateBindCtx(0, context.put()), S_OK);
    auto thing = make_com<TestThing>();
    // A string object rather than a literal, because the methods take a non-const LPOLESTR.
    std::u16string key = u"key";
    EXPECT_EQ(context->RegisterObjectParam(key.data(), thing.get()), S_OK);
    ComPtr<IUnknown> back;
    EXPECT_EQ(context->GetObjectParam(key.data(), back.put()), S_OK);
    EXPECT_EQ(back.get(), static_cast<IUnknown*>(thing.get()));
    EXPECT_EQ(context->RevokeObjectParam(key.data()), S_OK);
    EXPECT_EQ(context->GetObjectParam(key.data(), back.put()), E_FAIL);
    // The object was registered as a parameter, not as a bound object; the two registrations are
    // separate.
    EXPECT_EQ(context->RevokeObjectBound(thing.get()), MK_E_NOTBOUND);

    BIND_OPTS options{sizeof(BIND_OPTS), 0, 0, 0};
    ASSERT_EQ(context->GetBindOptions(&options), S_OK);
    EXPECT_EQ(options.grfMode, STGM_READWRITE);
    options.dwTickCountDeadline = 500;
    ASSERT_EQ(context->SetBindOptions(&options), S_OK);
    BIND_OPTS read{sizeof(BIND_OPTS), 0, 0, 0};
    context->GetBindOptions(&read);
    EXPECT_EQ(read.dwTickCountDeadline, 500u);
    // A size of 4 covers cbStruct alone, with none of the options behind it.
    BIND_OPTS tooSmall{4, 0, 0, 0};
    EXPECT_EQ(context->SetBindOptions(&tooSmall), E_INVALIDARG);
}

}  // namespace
