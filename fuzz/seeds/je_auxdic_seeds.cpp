// The auxiliary dictionaries of the Japanese-to-English engine, written by
// their test writers: iydb.dic and the target-word database.
#include <map>
#include <string>

#include "fuzz/seeds/seed_writers.h"
#include "je-engine/auxdic/iydb_test_writer.h"
#include "je-engine/auxdic/target_word_db_test_writer.h"

void WriteIydbSeeds(const SeedFolder& seeds) {
    seeds.Write("small", je::testing::write_iydb({{"key1", "value of 1"}, {"a", "b"}}));
    std::map<std::string, std::string> many;
    for (int i = 0; i < 200; ++i) many["key" + std::to_string(i)] = "value of " + std::to_string(i);
    seeds.Write("blocks-big-endian", je::testing::write_iydb(many, true, 50));
}

void WriteTwdbSeeds(const SeedFolder& seeds) {
    seeds.Write(
        "one-page",
        je::testing::write_twdb(
            {{{"apple", "(n apple\n"}, {"kiwi", "(n kiwi\n(v kiwi\n"}, {"zebra", "(n zebra\n"}}}));
    // Words whose keys share their first 10 bytes, either side of a page.
    seeds.Write(
        "two-pages",
        je::testing::write_twdb({
            {{"apple", "(n apple\n"}, {"banana", "(n banana\n"}, {"internationalA", "(a A\n"}},
            {{"internationalB", "(a B\n"}, {"kiwi", "(n kiwi\n"}},
        }));
}
