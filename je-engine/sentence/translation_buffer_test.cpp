#include "je-engine/sentence/translation_buffer.h"

#include <gtest/gtest.h>

TEST(TranslationBuffer, AppendsAfterTheTwoReservedBytes) {
    TranslationBuffer store;
    ASSERT_EQ(trbuf_init(store), 0);
    EXPECT_EQ(store.capacity(), 30000);
    EXPECT_EQ(trbuf_append(store, "abcde", 5), 2);
    EXPECT_EQ(store.used, 7);
    EXPECT_EQ(trbuf_append(store, "x", 0), 7);
    EXPECT_EQ(store.used, 7);
    ASSERT_EQ(trbuf_init(store), 0);
    EXPECT_EQ(store.used, 2);
}

TEST(TranslationBuffer, GrowsPastCapacityAndKeepsOffsets) {
    TranslationBuffer store;
    ASSERT_EQ(trbuf_init(store), 0);
    const std::int32_t offset = trbuf_append(store, "item", 4);
    const std::int32_t capacity = store.capacity();
    EXPECT_EQ(trbuf_reserve(store, capacity), 0);
    EXPECT_EQ(store.capacity(), capacity);
    EXPECT_EQ(trbuf_reserve(store, capacity + 1), 0);
    EXPECT_EQ(store.capacity(), capacity + 1 + 10000);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(store.data() + offset), 4), "item");
    EXPECT_EQ(trbuf_ensure_room(store, 0x7FFFFFFF), 1);
    EXPECT_EQ(trbuf_append(store, "x", 0x7FFFFFFF), -1);
    EXPECT_EQ(store.used, 6);
}
