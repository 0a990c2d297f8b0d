/*
 * Builds a database in memory with build_target_word_db and reads it back through
 * TargetWordDatabase, which checks writer and reader against each other.
 */
#include "tools/je_dictionary_builder/target_word_db_builder.h"

#include <gtest/gtest.h>

#include "je-engine/auxdic/target_word_db.h"

namespace je {
namespace {

void AddDefaultKey(unsigned char* block, std::size_t length) {
    scramble_key_add(ScrambleKey::Default(), block, std::int32_t(length));
}

TEST(TargetWordDbBuilder, EveryWordReadsBackAcrossPages) {
    std::vector<TargetWordEntry> entries;
    // 7919 and 3000 share no factor, so word0 to word2999 each come up once, in scattered order: i
    // = 1 gives word1919.
    for (int i = 0; i < 3000; ++i)
        entries.push_back(
            {"word" + std::to_string(i * 7919 % 3000), "(n,S)(i," + std::to_string(i) + ")"});
    entries.push_back({"word5", "(v,O)"});  // the first entry of a word wins
    entries.push_back({std::string(10, 'k') + "a", "(n,X)"});
    entries.push_back(
        {std::string(10, 'k') + "b", "(n,E)"});  // same directory key as the one above
    // 1200 bytes exceed the 999 that the information may have. This is the one entry counted in
    // leftOut; the second word5 is dropped without being counted.
    entries.push_back({"huge", std::string(1200, 'x')});
    std::size_t leftOut = 0;
    const TargetWordDatabase db(build_target_word_db(entries, ScrambleKey::Default(), &leftOut),
                                AddDefaultKey);
    EXPECT_EQ(leftOut, 1u);
    for (int i = 0; i < 3000; ++i) {
        const std::string info = db.Lookup("word" + std::to_string(i * 7919 % 3000), 1000);
        EXPECT_EQ(info, "(n,S)(i," + std::to_string(i) + ")") << i;
    }
    EXPECT_EQ(db.Lookup(std::string(10, 'k') + "b", 1000), "(n,E)");
    EXPECT_EQ(db.Lookup("huge", 1000), "");
    EXPECT_EQ(db.Lookup("absent", 1000), "");
}

}  // namespace
}  // namespace je
