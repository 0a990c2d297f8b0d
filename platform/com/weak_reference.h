// Weak references to COM objects: a table that must find an object again
// while it lives, without keeping it alive, holds a weak reference and asks
// it for a strong one at each use. Once the last strong reference is gone,
// the weak reference answers CO_E_OBJNOTCONNECTED and never reaches the
// object again.
//
//   class File : public WeaklyReferenced<ComObject<IFile, IWeakReferenceSource>> { ... };
#pragma once

#include <atomic>
#include <memory>

#include "platform/com/comobject.h"
#include "platform/win32/errors.h"

inline constexpr IID IID_IWeakReference{
    0x00000037, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IWeakReferenceSource{
    0x00000038, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IWeakReference : IUnknown {
    static constexpr const IID& iid = IID_IWeakReference;
    // A new strong reference for riid while the object lives.
    virtual HRESULT Resolve(REFIID riid, void** objectReference) = 0;

  protected:
    ~IWeakReference() = default;
};

struct IWeakReferenceSource : IUnknown {
    static constexpr const IID& iid = IID_IWeakReferenceSource;
    virtual HRESULT GetWeakReference(IWeakReference** weakReference) = 0;

  protected:
    ~IWeakReferenceSource() = default;
};

namespace com_weak_detail {

// The strong count of the object, outliving it for its weak references.
struct Anchor {
    explicit Anchor(IUnknown* target) : object(target) {}
    std::atomic<ULONG> strong{1};
    IUnknown* const object;  // valid only while strong is above zero
};

class WeakReference final : public ComObject<IWeakReference> {
  public:
    explicit WeakReference(std::shared_ptr<Anchor> anchor) : anchor_(std::move(anchor)) {}

    HRESULT Resolve(REFIID riid, void** objectReference) override {
        if (!objectReference) return E_POINTER;
        *objectReference = nullptr;
        // Only a count that is still above zero may grow: an object whose
        // last reference went is never brought back.
        ULONG count = anchor_->strong.load(std::memory_order_relaxed);
        do {
            if (count == 0) return CO_E_OBJNOTCONNECTED;
        } while (
            !anchor_->strong.compare_exchange_weak(count, count + 1, std::memory_order_acquire));
        HRESULT hr = anchor_->object->QueryInterface(riid, objectReference);
        anchor_->object->Release();
        return hr;
    }

  private:
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace com_weak_detail

// Base is the object's COM class, with IWeakReferenceSource among its
// interfaces. The strong count lives here; the base's own count stays at one
// until the last strong reference goes.
template <class Base>
class WeaklyReferenced : public Base {
  public:
    ULONG AddRef() override { return anchor_->strong.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        const ULONG left = anchor_->strong.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) Base::Release();
        return left;
    }
    HRESULT GetWeakReference(IWeakReference** weakReference) override {
        if (!weakReference) return E_POINTER;
        *weakReference = nullptr;
        try {
            *weakReference = make_com<com_weak_detail::WeakReference>(anchor_).detach();
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }

  protected:
    WeaklyReferenced()
        : anchor_(
              std::make_shared<com_weak_detail::Anchor>(static_cast<IWeakReferenceSource*>(this))) {
    }
    ~WeaklyReferenced() override = default;

  private:
    std::shared_ptr<com_weak_detail::Anchor> anchor_;
};
