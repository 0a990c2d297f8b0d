#include "tools/je_dictionary_builder/reading_table.h"

#include <gtest/gtest.h>

#include "je-engine/auxdic/iydb.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

// Readings keyed by the stored headword and its part of speech: a stem's
// reading loses the ending the stem left out; kana-only words and lines
// without a reading give none.
TEST(ReadingTable, StoredHeadwordsWithTheirReadings) {
    struct Case {
        const char* line;
        const char* key;      // "headword TAB code"
        const char* reading;  // null: no row
    };
    const Case cases[] = {
        {"食べる [たべる] /(v1,vt) to eat/(P)/", "食べ\t下一", "たべ"},
        {"学校 [がっこう] /(n) school/(P)/", "学校\t名", "がっこう"},
        {"書く;描く [かく] /(v5k,vt) to write/(P)/", "書\t五か", "か"},
        {"学校 [まなびや] /(n) school house/", "学校\t名", "がっこう"},  // the first stays
        {"あそこ [あそこ] /(n) there/", "あそこ\t名", nullptr},
        {"東京 /(n) Tokyo/", "東京\t名", nullptr},
    };
    ReadingTable table;
    for (const auto& c : cases) table.Add(Euc(c.line), ConvertEdictLine(Euc(c.line)));
    const IydbDictionary file(table.Bytes());
    for (const auto& c : cases) {
        const std::optional<std::string> found = file.find(Euc(c.key));
        if (c.reading)
            EXPECT_EQ(found, Euc(c.reading)) << c.line;
        else
            EXPECT_EQ(found, std::nullopt) << c.line;
    }
}

}  // namespace
}  // namespace je
