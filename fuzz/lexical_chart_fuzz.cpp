// Arbitrary text through the lexical classifier and the lexical chart over a
// small dictionary made here: no crash, no hang, offsets in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/lexical/domain_state.h"
#include "ej-engine/lexical/lexical_chart.h"
#include "tools/lexical_chart/lexical_chart_driver.h"

namespace {

struct ReadingSpec {
    const char* headword;
    std::uint16_t category;
    int priorityClass;
    const char* translation;
};

ej::Dictionary_EX MakeDictionary(std::uint16_t number,
                                 std::initializer_list<ReadingSpec> readings) {
    ej::Dictionary_EX dictionary;
    dictionary.CreateTemporary();
    dictionary.rep()->SetNumber(number);
    for (const ReadingSpec& spec : readings) {
        const ej::FinePOS_EX reading = GetOrAddEntry(dictionary, spec.headword).AddFinePOS();
        reading.rep().SetPOSCode(reading.key(), spec.category);
        reading.rep().SetFinePOSSmallCode(reading.key(), spec.priorityClass);
        reading.rep().SetPairs(reading.key(), {{5, 2}});
        const ej::Paraphrase_EX translation = reading.AddParaphrase();
        translation.rep().SetParaphraseText(translation.key(), spec.translation);
    }
    return dictionary;
}

// A system dictionary with readings of every priority class that prunes and
// the two in-text setting markers, and a user dictionary of one domain.
LexicalChartDriver& Driver() {
    static LexicalChartDriver driver([] {
        const ej::Dictionary_EX system = MakeDictionary(1, {{"dog", 22, 0, "inu"},
                                                            {"New York", 22, 0, "nyuyoku"},
                                                            {"Mr.", 22, 0, "san"},
                                                            {"a b", 22, 5, "ab"},
                                                            {"b c", 30, 4, "bc"},
                                                            {"c d", 22, 2, "cd"},
                                                            {"zzs", 55, 0, ""},
                                                            {"zze", 56, 0, ""}});
        ej::Dictionary_EX user =
            MakeDictionary(10001, {{"dog", 22, 0, "inu"}, {"cat", 22, 0, "neko"}});
        ej::CategorySet domains;
        ej::AddDomain(domains, 5);
        user.rep()->SetCategorySet(domains);
        return std::vector<ej::Dictionary_EX>{system, user};
    }());
    return driver;
}

// Bytes below 0x80 are themselves; 0xFF and two bytes after it are one
// UTF-16 unit; other high bytes pick a full-width or Japanese character.
std::u16string Text(const std::uint8_t* data, std::size_t size) {
    static constexpr char16_t kWide[] = {u'\uFF1F', u'\u3002', u'\u3042', u'\u3000',
                                         u'\uFF0E', u'\u201D', u'\u00E9', u'\uFF01'};
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0x80) {
            text += static_cast<char16_t>(data[i]);
        } else if (data[i] == 0xFF && i + 2 < size) {
            text += static_cast<char16_t>(data[i + 1] | (data[i + 2] << 8));
            i += 2;
        } else {
            text += kWide[data[i] & 7];
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LexicalChartDriver& driver = Driver();
    for (const std::vector<Token>& sentence : driver.Sentences(Text(data, size))) {
        try {
            const LexicalChartResult result = driver.BuildChart(sentence);
            const ej::EJAnalysisSession& session = *result.session;
            std::uint32_t end = 0;
            for (const ej::WordLookupResult& record : session.tokenRecords) {
                if (record.start > record.end || record.start < end) std::abort();
                end = record.end;
            }
            PrintLexicalChart(session);
            MeasureReadingCoverage(session);
        } catch (const ej::LexicalChartTooLarge&) {
            // A sentence past the chart's limit is refused as a whole.
        }
    }
    return 0;
}
