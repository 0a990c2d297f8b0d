/*
 * Exercises the set with string keys: iterators are kept across erasures, across lookups and past
 * the life of the set, and their position or attachment is checked afterwards.
 */
#include "ej-engine/dictionary/set_with_smart_iterators.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ej {

namespace {

// The nested Pred is what the set takes as its default ordering.
struct Word {
    std::string text;
    struct Pred {
        bool operator()(const Word& a, const Word& b) const { return a.text < b.text; }
    };
};
using Set = SetWithSmartIterators<Word>;

std::vector<std::string> Walk(Set& set) {
    std::vector<std::string> texts;
    for (auto it = set.Begin(); !it.AtEnd(); ++it) texts.push_back(it->text);
    return texts;
}

TEST(SetWithSmartIterators, IteratorsOnAnErasedElementMoveToItsSuccessor) {
    Set set;
    for (const char* text : {"b", "a", "d", "c"}) set.Insert({text});
    auto first = set.Find({"c"});
    // The copy must be tracked on its own, or only the first iterator would move when "c" goes.
    auto second = first;
    const auto elsewhere = set.Find({"a"});
    const auto after = set.EraseAt(first);
    EXPECT_EQ(first->text, "d");
    EXPECT_EQ(second->text, "d");
    EXPECT_EQ(after, first);
    EXPECT_EQ(elsewhere->text, "a");

    // "d" is the last key, so both iterators land at the end. Stepping back from there reaches
    // "b", which shows they are still usable.
    set.EraseKey({"d"});
    EXPECT_TRUE(first.AtEnd());
    EXPECT_TRUE(second.AtEnd());
    --first;
    EXPECT_EQ(first->text, "b");
    EXPECT_EQ(Walk(set), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(set.EraseKey({"zz"}).AtEnd());
}

TEST(SetWithSmartIterators, InsertFindAndLowerBound) {
    Set set;
    set.Insert({"RUN"});
    set.Insert({"RUNNING"});
    // Inserting a present key adds nothing and returns an iterator on the existing one.
    const auto present = set.Insert({"RUN"});
    EXPECT_EQ(set.Count(), 2u);
    EXPECT_EQ(present, set.Find({"RUN"}));
    EXPECT_TRUE(set.Find({"RU"}).AtEnd());
    // "RU" is a prefix, not a key: Find gives the end, while LowerBound gives the next key in
    // order.
    EXPECT_EQ(set.LowerBound({"RU"})->text, "RUN");
    EXPECT_EQ(set.LowerBound({"RUNN"})->text, "RUNNING");
    EXPECT_TRUE(set.Begin().AtBegin());
}

TEST(SetWithSmartIterators, DestroyedSetDetachesItsIterators) {
    auto set = std::make_unique<Set>();
    set->Insert({"a"});
    auto it = set->Begin();
    auto copy = it;
    EXPECT_TRUE(copy.IsAttached());
    // Both iterators outlive the set here, and their destructors run later without it.
    set.reset();
    EXPECT_FALSE(it.IsAttached());
    EXPECT_FALSE(copy.IsAttached());
}

}  // namespace

}  // namespace ej
