// Small COM objects for the tests of this library.
#pragma once

#include "platform/com/comobject.h"

// {6A1E0B52-2C3F-4C1B-9E0A-5F4D7C2B8A01}
inline constexpr IID IID_ITestThing{
    0x6A1E0B52, 0x2C3F, 0x4C1B, {0x9E, 0x0A, 0x5F, 0x4D, 0x7C, 0x2B, 0x8A, 0x01}};

struct ITestThing : IUnknown {
    static constexpr const IID& iid = IID_ITestThing;
    virtual int Value() = 0;

  protected:
    ~ITestThing() = default;
};

// Reports its own destruction through a flag the test owns.
class TestThing : public ComObject<ITestThing> {
  public:
    explicit TestThing(bool* destroyed = nullptr, int value = 0)
        : destroyed_(destroyed), value_(value) {}
    ~TestThing() override {
        if (destroyed_) *destroyed_ = true;
    }
    int Value() override { return value_; }

  private:
    bool* destroyed_;
    int value_;
};

// The reference count of an object, read through AddRef/Release.
inline ULONG ref_count(IUnknown* object) {
    object->AddRef();
    return object->Release();
}
