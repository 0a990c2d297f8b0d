#include "engine-server/frame/chain_dictionaries.h"

#include <gtest/gtest.h>

namespace {

DictionaryList OneTemporaryDictionary() {
    ej::Dictionary_EX dictionary;
    dictionary.CreateTemporary();
    return {dictionary};
}

class CompositeDictionaryPoolTest : public ::testing::Test {
  protected:
    DictionaryList list_ = OneTemporaryDictionary();
    std::shared_ptr<CompositeDictionaryPool> pool_ =
        std::make_shared<CompositeDictionaryPool>(list_);
};

TEST_F(CompositeDictionaryPoolTest, AReturnedCompositeServesTheNextLeaseButNeverTwoAtOnce) {
    const ej::DictionaryRep_EX* first = nullptr;
    {
        auto a = CompositeDictionaryPool::Lease(pool_, list_);
        auto b = CompositeDictionaryPool::Lease(pool_, list_);
        ASSERT_FALSE(a.get().IsNull());
        EXPECT_NE(a.get().rep(), b.get().rep());
        first = a.get().rep();
    }
    auto again = CompositeDictionaryPool::Lease(pool_, list_);
    auto other = CompositeDictionaryPool::Lease(pool_, list_);
    EXPECT_TRUE(again.get().rep() == first || other.get().rep() == first);
}

TEST_F(CompositeDictionaryPoolTest, ACompositeIsRemadeAfterItsUses) {
    // Held, so that its successor cannot be made at the same address.
    const ej::Dictionary_EX held = CompositeDictionaryPool::Lease(pool_, list_).get();
    const ej::DictionaryRep_EX* first = held.rep();
    for (std::size_t use = 1; use + 1 < CompositeDictionaryPool::kUsesPerComposite; ++use)
        EXPECT_EQ(CompositeDictionaryPool::Lease(pool_, list_).get().rep(), first);
    // The last use keeps it from the pool.
    EXPECT_EQ(CompositeDictionaryPool::Lease(pool_, list_).get().rep(), first);
    EXPECT_NE(CompositeDictionaryPool::Lease(pool_, list_).get().rep(), first);
}

TEST_F(CompositeDictionaryPoolTest, OtherListsAndNoPoolGetCompositesOfTheirOwn) {
    const DictionaryList otherList = OneTemporaryDictionary();
    const ej::DictionaryRep_EX* pooled = CompositeDictionaryPool::Lease(pool_, list_).get().rep();
    for (const auto& [pool, list] :
         {std::pair{pool_, otherList},
          std::pair{std::shared_ptr<CompositeDictionaryPool>(), list_}}) {
        auto lease = CompositeDictionaryPool::Lease(pool, list);
        ASSERT_FALSE(lease.get().IsNull());
        EXPECT_NE(lease.get().rep(), pooled);
    }
    EXPECT_EQ(CompositeDictionaryPool::Lease(pool_, list_).get().rep(), pooled);
}

}  // namespace
