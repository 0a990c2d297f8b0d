/*
 * Checks ConjugateJapanese and the seven tables it works from. Two tests need nothing from
 * outside: one fixes the shape of the tables, the other the refusals and a single success. The
 * last test walks through the forms of the tables, builds a marked word for each from Samples(),
 * conjugates it, and hands the results to the reference analyser in one batch. Each analysis must
 * then contain the feature that the sample names, which shows that the form made is a real word of
 * the intended class.
 */
#include "ej-engine/japanese-forms/conjugation.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/japanese-forms/reference_analyser_test_support.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

// The literals here are UTF-8 while the engine works on Shift-JIS (code page 932), so text is
// converted on the way in and on the way out.
std::string Sjis(const std::string& utf8) { return WideToMultiByte(932, Utf8ToUtf16(utf8)); }
std::string Utf8(const std::string& sjis) { return Utf16ToUtf8(MultiByteToWide(932, sjis)); }

TEST(ConjugationTables, ShapeOfTheSevenTables) {
    const auto& tables = ConjugationTables();
    // The groups add up to 92 and the forms inside them to 120, the same total that
    // EveryFormIsRealJapanese expects to conjugate.
    const std::size_t groups[] = {56, 1, 1, 30, 1, 2, 1};
    std::size_t forms = 0;
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(tables[t].size(), groups[t]);
        for (const auto& group : tables[t]) forms += group.forms.size();
    }
    EXPECT_EQ(forms, 120u);
    // Keys mix Shift-JIS kanji with romanised code, so decoding changes the kanji and leaves
    // "teiru" as it is.
    EXPECT_EQ(Utf8(tables[0][1].key), "来teiru");
    EXPECT_EQ(Utf8(*tables[3][19].forms[0].pastText), "した");
}

TEST(ConjugationTables, RefusalsGiveNotFoundAndEmptyOutput) {
    std::string out = "old";
    // The output starts as "old", so this case also proves that a refusal clears what the caller
    // left there. Table -1 is out of range.
    EXPECT_EQ(ConjugateJapanese(Sjis("見}-"), -1, FindJapaneseSymbol("VV"), out), 202);
    EXPECT_EQ(out, "");
    // Without the "}" between stem and marker the word is refused, although table and class are
    // the ones that succeed below.
    EXPECT_EQ(ConjugateJapanese(Sjis("見-"), 3, FindJapaneseSymbol("VV"), out), 202);
    // The word is well formed, but the bare "-" marker does not go with class VCk in this table;
    // the same word is accepted as VV.
    EXPECT_EQ(ConjugateJapanese(Sjis("見}-"), 3, FindJapaneseSymbol("VCk"), out), 202);
    EXPECT_EQ(ConjugateJapanese(Sjis("見}-"), 3, FindJapaneseSymbol("VV"), out), 0);
    EXPECT_EQ(Utf8(out), "見る");
}

// ---------------------------------------------------------------------------
// Every form of every table, conjugated on a real stem and read back by the
// reference analyser.

struct Sample {
    const char* stem;      // the marked word is stem + "}" + marker
    const char* expected;  // a feature the analyser must report
};

// By form name and marker.
const std::map<std::pair<std::string, std::string>, Sample>& Samples() {
    // The key needs both parts. ADJTAtevv takes 起 with "ki-", 考 with "e-" and 見 with "-", because
    // the marker spells the kana that follow the kanji. Were a key listed twice, the map would
    // keep the first sample and drop the other silently.
    static const std::map<std::pair<std::string, std::string>, Sample> samples = {
        {{"ADJ", "-"}, {"高", "形容詞・アウオ段"}},
        {{"ADJTAteku", "-"}, {"来", "カ変・来ル"}},
        {{"ADJTAteku", "ki-"}, {"やって", "カ変・クル"}},
        {{"ADJTAtesu", "si-"}, {"勉強", "サ変・スル"}},
        {{"ADJTAtecs", "s-"}, {"話", "五段・サ行"}},
        {{"ADJTAteck", "i-"}, {"書", "五段・カ行イ音便"}},
        {{"ADJTAtevv", "ki-"}, {"起", "一段"}},
        {{"ADJTAtevv", "e-"}, {"考", "一段"}},
        {{"ADJTAtevv", "-"}, {"見", "一段"}},
        {{"ADJDAdecg", "i-"}, {"泳", "五段・ガ行"}},
        {{"ADJDAdecm", "N-"}, {"読", "五段・マ行"}},
        {{"ADJDAdecb", "N-"}, {"遊", "五段・バ行"}},
        {{"ADJDAdecn", "N-"}, {"死", "五段・ナ行"}},
        {{"ADJTAtecr", "Q-"}, {"走", "五段・ラ行"}},
        {{"ADJTAtect", "Q-"}, {"待", "五段・タ行"}},
        {{"ADJTAtecik", "Q-"}, {"行", "五段・カ行促音便"}},
        {{"ADJTAtecw", "Q-"}, {"買", "五段・ワ行促音便"}},
        // The base form of a ww verb reads as the other ワ-row class.
        {{"VCww", "w-"}, {"問", "動詞,自立,*,*,五段・ワ行"}},
        {{"ADJTAku", "-"}, {"来", "カ変・来ル"}},
        {{"ADJTAku", "ki-"}, {"やって", "カ変・クル"}},
        {{"ADJTAsu", "si-"}, {"勉強", "サ変・スル"}},
        {{"ADJTAcs", "s-"}, {"話", "五段・サ行"}},
        {{"ADJTAck", "i-"}, {"書", "五段・カ行イ音便"}},
        {{"ADJTAvv", "ki-"}, {"起", "一段"}},
        {{"ADJTAvv", "e-"}, {"考", "一段"}},
        {{"ADJTAvv", "-"}, {"見", "一段"}},
        {{"ADJDAcg", "i-"}, {"泳", "五段・ガ行"}},
        {{"ADJDAcm", "N-"}, {"読", "五段・マ行"}},
        {{"ADJDAcb", "N-"}, {"遊", "五段・バ行"}},
        {{"ADJDAcn", "N-"}, {"死", "五段・ナ行"}},
        {{"ADJTAcr", "Q-"}, {"走", "五段・ラ行"}},
        {{"ADJTAct", "Q-"}, {"待", "五段・タ行"}},
        {{"ADJTAcik", "Q-"}, {"行", "五段・カ行促音便"}},
        {{"ADJTAcw", "Q-"}, {"買", "五段・ワ行促音便"}},
        {{"VADJcr", " ar-"}, {"書いて", "五段・ラ行"}},
        {{"VADJcr", "r-"}, {"走", "五段・ラ行"}},
        {{"VADJvv", "-"}, {"見", "一段"}},
        {{"VADJku", "-"}, {"来", "カ変・来ル"}},
        {{"VADJku", "ku-"}, {"やって", "カ変・クル"}},
        {{"VADJcik", "k-"}, {"行", "五段・カ行促音便"}},
        {{"VADJzu", "zu-"}, {"感", "サ変・−ズル"}},
        {{"VADJsu", "su-"}, {"勉強", "サ変・スル"}},
        {{"VADJck", "k-"}, {"書", "五段・カ行イ音便"}},
        {{"VADJcb", "b-"}, {"遊", "五段・バ行"}},
        {{"VADJcg", "g-"}, {"泳", "五段・ガ行"}},
        {{"VADJcm", "m-"}, {"読", "五段・マ行"}},
        {{"VADJcn", "n-"}, {"死", "五段・ナ行"}},
        {{"VADJcs", "s-"}, {"話", "五段・サ行"}},
        {{"VADJct", "t-"}, {"待", "五段・タ行"}},
        {{"VADJcw", "w-"}, {"買", "五段・ワ行促音便"}},
        {{"NAna", ""}, {"静か", "特殊・ダ,体言接続"}},
        {{"NAno", ""}, {"日本", "助詞,連体化"}},
        {{"NAno", "-"}, {"日本", "助詞,連体化"}},
        {{"NAbeki", "-beki"}, {"行く", "文語・ベシ"}},
        {{"ADV", ""}, {"ゆっくり", "副詞"}},
        {{"N", ""}, {"本", "名詞"}},
        {{"VV", "-"}, {"見", "一段"}},
        {{"Vku", "-"}, {"来", "カ変・来ル"}},
        {{"Vku", "ku-"}, {"やって", "カ変・クル"}},
        {{"VCik", "k-"}, {"行", "五段・カ行促音便"}},
        {{"VCr", "r-"}, {"走", "五段・ラ行"}},
        {{"VCr", "zur-"}, {"ゆ", "五段・ラ行"}},
        {{"Vsu", "su-"}, {"勉強", "サ変・スル"}},
        {{"Vzu", "zu-"}, {"感", "サ変・−ズル"}},
        {{"VCk", "k-"}, {"書", "五段・カ行イ音便"}},
        {{"VCb", "b-"}, {"遊", "五段・バ行"}},
        {{"VCg", "g-"}, {"泳", "五段・ガ行"}},
        {{"VCm", "m-"}, {"読", "五段・マ行"}},
        {{"VCn", "n-"}, {"死", "五段・ナ行"}},
        {{"VCs", "s-"}, {"話", "五段・サ行"}},
        {{"VCt", "t-"}, {"待", "五段・タ行"}},
        {{"VCw", "w-"}, {"買", "五段・ワ行促音便"}},
        {{"DET", ""}, {"この", "連体詞"}},
        {{"CONJ", ""}, {"しかし", "接続詞"}},
    };
    return samples;
}

TEST(ConjugationTables, EveryFormIsRealJapanese) {
    const auto mecab = FindReferenceAnalyser();
    // Without the analyser there is nothing to compare with, so the test is skipped, not failed,
    // and the conjugations below are not run either.
    if (!mecab) GTEST_SKIP() << "mecab is not installed";

    struct Case {
        std::string label, conjugated, expected;
    };
    // The words are gathered first, so that one analyser call serves them all; the label keeps
    // table, key and form name for the failure message.
    std::vector<Case> cases;
    const auto& tables = ConjugationTables();
    for (int t = 0; t < 7; ++t) {
        for (const auto& group : tables[t]) {
            for (const auto& form : group.forms) {
                const std::string name(ConjugationFormName(form.formNumber));
                // A form added to the tables needs a sample under its name and marker, or the test
                // stops here and prints both.
                const auto sample = Samples().find({name, form.marker});
                ASSERT_NE(sample, Samples().end()) << name << " " << form.marker;
                // For VCk with marker "k-" this gives 書}k-. The stem alone is converted, since the
                // markers are plain ASCII.
                const std::string word = Sjis(sample->second.stem) + "}" + form.marker;
                std::string out;
                ASSERT_EQ(ConjugateJapanese(word, t, FindJapaneseSymbol(name), out), 0)
                    << "table " << t << " " << name << " " << form.marker;
                cases.push_back(
                    {"table " + std::to_string(t) + " key " + Utf8(group.key) + " " + name,
                     Utf8(out), sample->second.expected});
            }
        }
    }
    ASSERT_EQ(cases.size(), 120u);
    std::vector<std::string> lines;
    for (const auto& c : cases) lines.push_back(c.conjugated);
    const auto analyses = AnalyseWithReference(*mecab, lines);
    // Analyses are matched to cases by position, so a missing or extra one would shift the
    // comparisons that follow.
    ASSERT_EQ(analyses.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& analysis = analyses[i];
        // One analysis holds a line for each morpheme, and the expected feature may stand in any
        // of them.
        EXPECT_NE(analysis.find(cases[i].expected), std::string::npos)
            << cases[i].label << ": " << cases[i].conjugated << "\n"
            << analysis;
        // Known words carry nine features; unknown ones fewer.
        std::istringstream morphemes(analysis);
        for (std::string morpheme; std::getline(morphemes, morpheme);) {
            // Eight commas separate nine features. The check goes over each line, so an unknown
            // word is caught even when the expected feature was found elsewhere in the analysis.
            EXPECT_EQ(std::count(morpheme.begin(), morpheme.end(), ','), 8)
                << cases[i].label << ": " << morpheme;
        }
    }
}

}  // namespace

}  // namespace ej
