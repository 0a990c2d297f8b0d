// The auxiliary dictionaries of the Japanese-to-English engine, written by
// their test writers: iydb.dic, the target-word database and the template
// dictionaries.
#include <map>
#include <string>

#include "fuzz/seeds/seed_writers.h"
#include "je-engine/auxdic/iydb_writer.h"
#include "je-engine/auxdic/record_count.h"
#include "je-engine/auxdic/target_word_db_test_writer.h"
#include "je-engine/auxdic/template_records.h"

void WriteIydbSeeds(const SeedFolder& seeds) {
    seeds.Write("small", je::write_iydb({{"key1", "value of 1"}, {"a", "b"}}));
    std::map<std::string, std::string> many;
    for (int i = 0; i < 200; ++i) many["key" + std::to_string(i)] = "value of " + std::to_string(i);
    seeds.Write("blocks-big-endian", je::write_iydb(many, true, 50));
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

void WriteTemplateListingSeeds(const SeedFolder& seeds) {
    // Fields W, P, T, C and X; the Japanese ones in EUC-JP.
    auto record = [](std::initializer_list<std::string> fields) {
        je::TemplateRecord r;
        int i = 0;
        for (const std::string& field : fields) {
            r.text += field;
            if (i < 4) r.ends[i++] = static_cast<std::uint8_t>(r.text.size());
        }
        return r;
    };
    std::string je;
    je::AppendTemplateRecord(je, record({"\xBF\xA9\xA4\xD9", "\xB2\xBC", "eat", "", "eat\tvVSIE"}));
    je::AppendTemplateRecord(
        je, record({"go", "\xB8\xDE\xA4\xAB", "go", "", "go\tvCSI\x01went\x01gone\x01\x01"}));
    je::AppendRecordCount(je, 2);
    seeds.Write("japanese-to-english", je);
    std::string ej;
    je::AppendTemplateRecord(ej, record({"pen", "n", "", "", "\xA5\xDA\xA5\xF3*\xCB\xDC"}));
    je::AppendTemplateRecord(ej, record({"write", "vt", "", "", "\xBD\xF1/vk.+\xA4\xF2+r0vxxjo"}));
    je::AppendRecordCount(ej, 2);
    seeds.Write("english-to-japanese", ej);
}
