// Generated forms of every class agree with the reference analyser: it reads
// each as a form of the word it was made from.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "ej-engine/japanese-forms/japanese_code.h"
#include "ej-engine/japanese-forms/japanese_inflection.h"
#include "ej-engine/japanese-forms/reference_analyser_test_support.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

std::string Sjis(const std::string& utf8) {
    return WideToMultiByte(kShiftJISCodePage, Utf8ToUtf16(utf8));
}
std::string Utf8(const std::string& sjis) {
    return Utf16ToUtf8(MultiByteToWide(kShiftJISCodePage, sjis));
}

// A word of each inflection pattern, and how the analyser names it: one of the
// base forms, with a conjugation type that starts with the given text. The
// words are chosen so that no noun or lexicalised form hides the verb.
struct Sample {
    const char* stem;
    std::vector<std::string> bases;
    const char* conjugationType;
};

const std::map<std::string, Sample>& Samples() {
    static const std::map<std::string, Sample> samples = {
        {"vv", {"見", {"見る"}, "一段"}},
        {"ku", {"やってk", {"やってくる", "くる"}, "カ変"}},
        {"su", {"勉強", {"する"}, "サ変・スル"}},
        {"sus", {"課", {"課する", "課す"}, ""}},
        {"zu", {"感", {"感ずる", "感じる"}, ""}},
        {"ck", {"書", {"書く"}, "五段・カ行イ音便"}},
        {"cik", {"行", {"行く"}, "五段・カ行促音便"}},
        {"cg", {"急", {"急ぐ"}, "五段・ガ行"}},
        {"cs", {"話", {"話す"}, "五段・サ行"}},
        {"ct", {"待", {"待つ"}, "五段・タ行"}},
        {"cr", {"走", {"走る"}, "五段・ラ行"}},
        {"cw", {"買", {"買う"}, "五段・ワ行"}},
        {"ww", {"問", {"問う"}, "五段・ワ行"}},
        {"cb", {"呼", {"呼ぶ"}, "五段・バ行"}},
        {"cm", {"読", {"読む"}, "五段・マ行"}},
        {"cn", {"死", {"死ぬ"}, "五段・ナ行"}},
        {"ADJ", {"高", {"高い"}, "形容詞"}},
        {"NA", {"静か", {"静か"}, ""}},
    };
    return samples;
}

// The pattern of a class name: its verb suffix, or ADJ, or NA.
std::string PatternOf(std::string name) {
    if (name == "ADJ") return name;
    if (name.starts_with("NA")) return "NA";
    if (name.ends_with("2")) name.pop_back();
    if (name == "VV") return "vv";
    if (name == "VCww") return "ww";
    if (name == "Vsuse") return "su";
    for (const char* prefix :
         {"ADJRUTA", "ADJDAde", "ADJDA", "ADJTAte", "ADJTA", "VADJ", "VC", "V"}) {
        if (name.starts_with(prefix)) {
            name.erase(0, std::string_view(prefix).size());
            break;
        }
    }
    // The godan patterns are named by their consonant: VCk and VADJck alike.
    if (name.size() <= 3 && name != "vv" && name != "ku" && name != "su" && name != "sus" &&
        name != "zu" && !name.starts_with("c"))
        name.insert(0, "c");
    return name;
}

// What makes a form that waits for more text a word of its own.
std::string Completion(const std::string& pattern, std::string_view form, std::string_view ending) {
    const bool verbBased = pattern != "ADJ" && pattern != "NA";
    // Alone, an imperative reads as a potential verb (書け).
    if (form.ends_with("Imper-IP")) return "と言った";
    if (form == "LetCauseoi") return "て";
    if (form == "LetCauseok") return "く";
    if (form.starts_with("Perfect") && ending.ends_with("t")) return "た";
    if (form == "Imper-Neg" || ending.ends_with("haike")) return "ない";
    if (ending.ends_with("ma")) return "す";
    if (ending.ends_with("nasa")) return "い";
    if (ending.ends_with("na") && form.find("Neg") != std::string_view::npos &&
        !form.ends_with("Neg-IP"))
        return "い";
    if (ending.ends_with("na") && (form == "Neg-IP" || form == "Cohort-Neg-IP")) return "い";
    if (verbBased && (form == "Passive" || form == "Cause") && ending.ends_with("e")) return "る";
    if (verbBased && form.find("Gerund") != std::string_view::npos && form != "LookGerund")
        return "ながら";
    return "";
}

TEST(JapaneseInflection, GeneratedFormsAgreeWithTheReferenceAnalyser) {
    const auto analyser = FindReferenceAnalyser();
    if (!analyser) GTEST_SKIP() << "mecab is not installed";

    struct Case {
        std::string label, text;
        const Sample* sample;
        // Before は the analyser may read a verb's continuative as nouns
        // (書きはしない, 死にはしない); the Gerund case checks it as a verb.
        std::string continuative;
    };
    std::vector<Case> cases;
    for (const int tableNumber : {kVerbTable, kAdjectivalTable}) {
        const ConjugationTable& table = *ConjugationTableOf(tableNumber);
        for (int row = 0; row < table.ClassCount(); ++row) {
            const std::string name(table.ClassName(row));
            const std::string pattern = PatternOf(name);
            const auto sample = Samples().find(pattern);
            ASSERT_NE(sample, Samples().end()) << name << " " << pattern;
            const std::string translation =
                SjisToCode(Sjis(sample->second.stem), true) + table.Entry(row, 0).stemEnd;
            const auto generate = [&](int form) {
                CopulaMemory copula;
                return Utf8(SynthesizeInflectedWord(translation, table, row, form, "",
                                                    static_cast<int>(table.ClassCode(row)), copula)
                                .text);
            };
            const std::string continuative = generate(table.FormNumber("Gerund"));
            for (int form = 0; form < table.FormCount(); ++form) {
                const ConjugationEntry& entry = table.Entry(row, form);
                if (!entry.ending) continue;
                const std::string formName(table.FormName(form));
                cases.push_back({name + " " + formName,
                                 generate(form) + Completion(pattern, formName, *entry.ending),
                                 &sample->second,
                                 formName.starts_with("Negha") ? continuative : ""});
            }
        }
    }
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(c.text);
    const std::vector<std::string> analyses = AnalyseWithReference(*analyser, lines);
    ASSERT_EQ(analyses.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        bool found = false;
        std::string beforeTopic;  // the surfaces before the first は
        bool topicSeen = false;
        std::istringstream morphemes(analyses[i]);
        for (std::string morpheme; std::getline(morphemes, morpheme);) {
            // Known words carry nine features; unknown ones fewer.
            EXPECT_EQ(std::count(morpheme.begin(), morpheme.end(), ','), 8)
                << c.label << ": " << c.text << "\n"
                << analyses[i];
            std::vector<std::string> features;
            std::istringstream fields(morpheme.substr(morpheme.find('\t') + 1));
            for (std::string field; std::getline(fields, field, ',');) features.push_back(field);
            if (features.size() < 7) continue;
            const std::string surface = morpheme.substr(0, morpheme.find('\t'));
            if (surface == "は" && !topicSeen) {
                topicSeen = true;
                if (!c.continuative.empty() && beforeTopic == c.continuative) found = true;
            }
            if (!topicSeen) beforeTopic += surface;
            for (const std::string& base : c.sample->bases) {
                if (features[6] == base && features[4].starts_with(c.sample->conjugationType))
                    found = true;
            }
        }
        EXPECT_TRUE(found) << c.label << ": " << c.text << "\n" << analyses[i];
    }
}

}  // namespace

}  // namespace ej
