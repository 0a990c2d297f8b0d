/*
 * Tests the class-and-file moniker and the table search within one process. The first test
 * compares the moniker with one composed by hand and with near misses. The second fills the
 * running object table through scoped Registration objects, so that entries appear and vanish at
 * known points, and checks what the search returns at each stage.
 */
#include "framework/running_objects.h"

#include <gtest/gtest.h>

#include "platform/com/hresult_error.h"
#include "platform/com/memstream.h"
#include "platform/com/no_dispatch_object.h"

namespace {

// {5B0D8E21-3C47-4A9F-8E12-6D4B2A7C9F30}
constexpr CLSID kHelperClass{
    0x5B0D8E21, 0x3C47, 0x4A9F, {0x8E, 0x12, 0x6D, 0x4B, 0x2A, 0x7C, 0x9F, 0x30}};
// {5B0D8E22-3C47-4A9F-8E12-6D4B2A7C9F30}
constexpr CLSID kOtherClass{
    0x5B0D8E22, 0x3C47, 0x4A9F, {0x8E, 0x12, 0x6D, 0x4B, 0x2A, 0x7C, 0x9F, 0x30}};

// Only its identity matters here: the test compares pointers and calls nothing on it.
class HelperDocument final : public NoDispatchObject<IDispatch> {};

// Registers an object in the running object table for the test's duration.
class Registration {
  public:
    // Uses the same moniker builder as the search, so an entry matches when both class and path
    // agree. The cookie that Register returns is the only handle for removing the entry.
    Registration(IUnknown* object, REFCLSID clsid, const WCHAR* path) {
        EXPECT_EQ(GetRunningObjectTable(0, table_.put()), S_OK);
        EXPECT_EQ(table_->Register(0, object, CreateClassFileMoniker(clsid, path).get(), &cookie_),
                  S_OK);
    }
    ~Registration() { table_->Revoke(cookie_); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

  private:
    // Kept from construction on, because the cookie has meaning only to the table that issued it.
    ComPtr<IRunningObjectTable> table_;
    DWORD cookie_ = 0;
};

TEST(RunningObjects, MonikerIsTheClassComposedWithTheFile) {
    ComPtr<IMoniker> moniker = CreateClassFileMoniker(kHelperClass, u"/data/a.ztej");
    DWORD kind = 0;
    ASSERT_EQ(moniker->IsSystemMoniker(&kind), S_OK);
    EXPECT_EQ(kind, MKSYS_GENERICCOMPOSITE);
    ComPtr<IMoniker> cls, file, expected;
    CreateClassMoniker(kHelperClass, cls.put());
    CreateFileMoniker(u"/data/a.ztej", file.put());
    // Built class first, file second; the other order would give a different moniker.
    CreateGenericComposite(cls.get(), file.get(), expected.put());
    EXPECT_EQ(moniker->IsEqual(expected.get()), S_OK);
    EXPECT_EQ(moniker->IsEqual(CreateClassFileMoniker(kOtherClass, u"/data/a.ztej").get()),
              S_FALSE);
    // Paths are compared with case: a.ztej and A.ztej are two files.
    EXPECT_EQ(moniker->IsEqual(CreateClassFileMoniker(kHelperClass, u"/data/A.ztej").get()),
              S_FALSE);

    // A null path fails while the moniker is built, so the search throws as well instead of
    // answering null.
    EXPECT_THROW(CreateClassFileMoniker(kHelperClass, nullptr), HResultError);
    EXPECT_THROW(FindRunningObjectForFile(kHelperClass, nullptr), HResultError);
}

TEST(RunningObjects, FindsTheObjectThatHasTheFileOpen) {
    EXPECT_EQ(FindRunningObjectForFile(kHelperClass, u"/data/open.ztej"), nullptr);

    auto document = make_com<HelperDocument>();
    auto otherClass = make_com<HelperDocument>();
    // A stream serves as an object without IDispatch. The objects are declared outside the inner
    // block and so outlive their table entries.
    ComPtr<IStream> noDispatch;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, noDispatch.put()), S_OK);
    {
        // Each of these two entries shares one half of the moniker with the one searched for: the
        // right file under another class, then the right class with another file. Neither may
        // match.
        Registration other(static_cast<IDispatch*>(otherClass.get()), kOtherClass,
                           u"/data/open.ztej");
        Registration elsewhere(noDispatch.get(), kHelperClass, u"/data/elsewhere.ztej");
        EXPECT_EQ(FindRunningObjectForFile(kHelperClass, u"/data/open.ztej"), nullptr);
        Registration open(static_cast<IDispatch*>(document.get()), kHelperClass,
                          u"/data/open.ztej");
        // The search must pass over both near misses, which were registered earlier and are still
        // in the table.
        ComPtr<IDispatch> found = FindRunningObjectForFile(kHelperClass, u"/data/open.ztej");
        EXPECT_EQ(found.get(), static_cast<IDispatch*>(document.get()));
        // An object without IDispatch is found and gives nothing.
        EXPECT_EQ(FindRunningObjectForFile(kHelperClass, u"/data/elsewhere.ztej"), nullptr);
    }
    // The registrations ended with the block, so the file is unknown again although the document
    // still exists.
    EXPECT_EQ(FindRunningObjectForFile(kHelperClass, u"/data/open.ztej"), nullptr);
}

}  // namespace
