#include "je-engine/sentence/translation_buffer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/sentence/file_map.h"
#include "platform/win32/temp_dir_for_tests.h"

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

TEST(FileMap, MapsAWholeFileAndRefusesMissingOrEmptyOnes) {
    win32::testing::TempDir dir;
    std::ofstream(dir / "data.dic", std::ios::binary) << "contents";
    std::ofstream(dir / "empty.dic", std::ios::binary);
    file_map record;
    const std::uint8_t* view = file_map_readonly(record, (dir / "data.dic").c_str());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(record.size, 8u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), 8), "contents");
    for (const char* name : {"missing.dic", "empty.dic"}) {
        EXPECT_EQ(file_map_readonly(record, (dir / name).c_str()), nullptr) << name;
        EXPECT_EQ(record.view, nullptr);
        EXPECT_EQ(record.size, 0u);
        EXPECT_EQ(record.file, nullptr);
        EXPECT_EQ(record.mapping, nullptr);
    }
    file_unmap(record);
}
