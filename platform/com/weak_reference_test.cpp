/*
 * Checks weak references from outside, through a small COM object that counts its living
 * instances. One test takes the references away in a fixed order and looks at the count after it;
 * the other lets a release on one thread race with resolves on a second.
 */
#include "platform/com/weak_reference.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class Counted final : public WeaklyReferenced<ComObject<IWeakReferenceSource>> {
  public:
    explicit Counted(std::atomic<int>& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }

  private:
    // Atomic because the last reference, and with it the destructor, may go on the resolver
    // thread.
    std::atomic<int>& alive_;
};

ComPtr<IWeakReference> WeakOf(IWeakReferenceSource* source) {
    ComPtr<IWeakReference> weak;
    EXPECT_EQ(source->GetWeakReference(weak.put()), S_OK);
    return weak;
}

TEST(WeakReference, ResolvesWhileTheObjectLivesAndNeverAfter) {
    std::atomic<int> alive{0};
    ComPtr<Counted> object = make_com<Counted>(alive);
    ComPtr<IWeakReference> weak = WeakOf(object.get());
    {
        ComPtr<IUnknown> strong;
        ASSERT_EQ(weak->Resolve(IID_IUnknown, reinterpret_cast<void**>(strong.put())), S_OK);
        EXPECT_EQ(strong.get(),
                  static_cast<IUnknown*>(static_cast<IWeakReferenceSource*>(object.get())));
        // Dropped while strong is still held, so only the resolved reference can account for the
        // count of one.
        object.reset();
        EXPECT_EQ(alive, 1);  // the resolved reference keeps it
    }
    EXPECT_EQ(alive, 0);
    // Starts non-null so that the check below proves Resolve cleared it.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(weak->Resolve(IID_IUnknown, &none), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(none, nullptr);
}

TEST(WeakReference, ALastReleaseRacingAResolveNeverBringsTheObjectBack) {
    std::atomic<int> alive{0};
    for (int round = 0; round < 200; ++round) {
        ComPtr<Counted> object = make_com<Counted>(alive);
        ComPtr<IWeakReference> weak = WeakOf(object.get());
        std::thread resolver([&] {
            for (int i = 0; i < 20; ++i) {
                ComPtr<IUnknown> strong;
                if (FAILED(weak->Resolve(IID_IUnknown, reinterpret_cast<void**>(strong.put()))))
                    break;
            }
        });
        object.reset();
        // The resolver may hold the last strong reference, so the count is settled only after the
        // join.
        resolver.join();
        EXPECT_EQ(alive, 0);
    }
}

}  // namespace
