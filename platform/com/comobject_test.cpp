/*
 * Checks the interface lookup and lifetime of ComObject and the ownership rules of ComPtr, by
 * watching the reference count and a flag that the destructor sets. The first test reaches one
 * object through several interfaces and then drops them one by one. The second follows one object
 * through copies, moves and raw pointers, so each expected count depends on the steps before it.
 */
#include "platform/com/comobject.h"

#include <gtest/gtest.h>

#include "platform/com/test_objects.h"

namespace {

// {0F6A3C11-1D52-4B7A-8E31-6C0D5B9A7E21}
constexpr IID IID_IBase{
    0x0F6A3C11, 0x1D52, 0x4B7A, {0x8E, 0x31, 0x6C, 0x0D, 0x5B, 0x9A, 0x7E, 0x21}};
// {0F6A3C12-1D52-4B7A-8E31-6C0D5B9A7E21}
constexpr IID IID_IDerived{
    0x0F6A3C12, 0x1D52, 0x4B7A, {0x8E, 0x31, 0x6C, 0x0D, 0x5B, 0x9A, 0x7E, 0x21}};
// {0F6A3C13-1D52-4B7A-8E31-6C0D5B9A7E21}
constexpr IID IID_IOther{
    0x0F6A3C13, 0x1D52, 0x4B7A, {0x8E, 0x31, 0x6C, 0x0D, 0x5B, 0x9A, 0x7E, 0x21}};

struct IBase : IUnknown {
    static constexpr const IID& iid = IID_IBase;
    virtual int Base() = 0;
};
// Both lists IDerived but not IBase; the base_interface alias is what lets QueryInterface answer
// IID_IBase too.
struct IDerived : IBase {
    using base_interface = IBase;
    static constexpr const IID& iid = IID_IDerived;
    virtual int Derived() = 0;
};
struct IOther : IUnknown {
    static constexpr const IID& iid = IID_IOther;
    virtual int Other() = 0;
};

class Both : public ComObject<IDerived, IOther> {
  public:
    explicit Both(bool* destroyed) : destroyed_(destroyed) {}
    ~Both() override { *destroyed_ = true; }
    int Base() override { return 1; }
    int Derived() override { return 2; }
    int Other() override { return 3; }

  private:
    bool* destroyed_;
};

TEST(ComObject, AnswersListedAndBaseInterfacesWithOneIdentity) {
    bool destroyed = false;
    ComPtr<Both> object = make_com<Both>(&destroyed);
    // Both contains two IUnknown bases, so a direct conversion to IUnknown would be ambiguous; the
    // cast picks one.
    EXPECT_EQ(ref_count(static_cast<IOther*>(object.get())), 1u);

    ComPtr<IOther> other = object.As<IOther>();
    ComPtr<IBase> base = object.As<IBase>();
    ComPtr<IDerived> derived = other.As<IDerived>();
    ASSERT_TRUE(other && base && derived);
    EXPECT_EQ(other->Other(), 3);
    EXPECT_EQ(base->Base(), 1);
    EXPECT_EQ(derived->Derived(), 2);
    // Whichever interface the query starts from, IUnknown is answered with the one inside
    // IDerived, so the pointers compare equal.
    EXPECT_EQ(other.As<IUnknown>(), base.As<IUnknown>());

    // Starts non-null, so the check below proves that a failed query clears the out parameter.
    void* none = &destroyed;
    EXPECT_EQ(object.As<IOther>()->QueryInterface(IID_ITestThing, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(object.As<ITestThing>());

    object.reset();
    other.reset();
    base.reset();
    EXPECT_FALSE(destroyed);
    derived.reset();
    EXPECT_TRUE(destroyed);
}

TEST(ComPtr, CountsReferencesThroughCopiesMovesAndOutParameters) {
    bool destroyed = false;
    ComPtr<ITestThing> first = make_com<TestThing>(&destroyed, 7);
    {
        ComPtr<ITestThing> copy = first;
        EXPECT_EQ(ref_count(first.get()), 2u);
        ComPtr<ITestThing> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(ref_count(first.get()), 2u);
        copy = moved;
        // Self-assignment must leave the count alone: first, moved and copy make 3.
        copy = copy;
        EXPECT_EQ(ref_count(first.get()), 3u);
    }
    EXPECT_EQ(ref_count(first.get()), 1u);

    ITestThing* raw = nullptr;
    ASSERT_EQ(first.copy_to(&raw), S_OK);
    ComPtr<ITestThing> adopted;
    adopted.attach(raw);
    EXPECT_EQ(ref_count(first.get()), 2u);
    ITestThing* given = adopted.detach();
    EXPECT_EQ(ref_count(first.get()), 2u);
    given->Release();

    // put() releases what the pointer held before handing out the slot.
    ComPtr<IUnknown> slot = first.As<IUnknown>();
    // The slot's own reference makes the count 2; put_void drops it to 1 and the query raises it
    // to 2 again. A leaked reference would show as 3.
    ASSERT_EQ(first->QueryInterface(IID_ITestThing, slot.put_void()), S_OK);
    EXPECT_EQ(ref_count(first.get()), 2u);
    slot = nullptr;
    EXPECT_EQ(first->Value(), 7);
    first.reset();
    EXPECT_TRUE(destroyed);
}

}  // namespace
