/*
 * Builds dictionary images in memory with write_iydb and checks them through IydbDictionary, then
 * writes one into a test data directory and reads it through iydb_lookup. Each damaged image is a
 * good one with a single byte changed or its tail cut off, so the exception has one cause.
 */
#include "je-engine/auxdic/iydb.h"

#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/auxdic/iydb_writer.h"
#include "je-engine/base/engine_test_support.h"

namespace je {
namespace {

std::map<std::string, std::string> many_entries() {
    std::map<std::string, std::string> entries;
    // At 40 entries per block, 300 entries need at least 8 blocks, so a lookup has to pick the
    // right block as well.
    for (int i = 0; i < 300; ++i)
        entries["key" + std::to_string(i)] = "value of " + std::to_string(i);
    return entries;
}

TEST(Iydb, FindsEveryKeyInEitherByteOrder) {
    const auto entries = many_entries();
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        const IydbDictionary dictionary(write_iydb(entries, bigEndian));
        for (const auto& [key, value] : entries) {
            const auto found = dictionary.find(key);
            ASSERT_TRUE(found.has_value()) << key;
            EXPECT_EQ(*found, value);
        }
        // Near misses: "key" sorts before the first entry, "key3000" between "key30" and "key31".
        EXPECT_FALSE(dictionary.find("key").has_value());
        EXPECT_FALSE(dictionary.find("key3000").has_value());
        EXPECT_FALSE(dictionary.find("").has_value());
    }
}

TEST(Iydb, RefusesWrongHeaders) {
    std::string bytes = write_iydb({{"a", "b"}});
    std::string noNul = bytes;
    noNul[10] = 'x';  // the name lacks its NUL
    std::string version = bytes;
    // Offset 17 holds the 1 of "V1.0".
    version[17] = '2';
    std::string index = bytes;
    index[36] = static_cast<char>(0x7F);  // far more blocks than the file holds
    for (const std::string& damaged : {noNul, version, index, bytes.substr(0, 100)})
        EXPECT_THROW(IydbDictionary{damaged}, CorruptIydb);
}

TEST(Iydb, LookupFindsTheDictionaryInTheDataDirectory) {
    testing::EngineHome home;
    testing::ScopedEnv jepath("JEPATH", home.Dir("data").c_str());
    std::string value = "stale";
    EXPECT_EQ(iydb_lookup("key1", value), 0);  // not there yet: looked for again later
    std::ofstream(home.Dir("data") + "/iydb.dic", std::ios::binary) << write_iydb(many_entries());
    EXPECT_EQ(iydb_lookup("key1", value), 1);
    EXPECT_EQ(value, "value of 1");
    // A miss also empties the output, so the text of the last hit does not linger.
    EXPECT_EQ(iydb_lookup("nokey", value), 0);
    EXPECT_EQ(value, "");
}

}  // namespace
}  // namespace je
