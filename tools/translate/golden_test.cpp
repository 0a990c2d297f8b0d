// The translation goldens of ej-engine/generation/goldens, each file one test:
// every case through the default dictionary, its section's grammar and
// settings and the Japanese transfer rules. A failing case is reported at its
// file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "tools/dictionary_compiler/default_dictionary_path.h"
#include "tools/translate/golden_file.h"
#include "tools/translate/golden_translation.h"

namespace ej::goldens {
namespace {

std::filesystem::path GoldenFolder() {
    return std::filesystem::path(ZT_SOURCE_DIR) / "ej-engine/generation/goldens";
}

std::vector<std::string> GoldenFileNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(GoldenFolder()))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Listed(const std::vector<AlignedWords>& records) {
    std::string list;
    for (const AlignedWords& r : records) list += "\n  @ " + r.japanese + "\t" + r.english;
    return list;
}

class Goldens : public ::testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() {
        const std::filesystem::path data = DefaultDictionaryPathInBuild().parent_path();
        driver_ = std::make_unique<LexicalChartDriver>(DefaultDictionaryPathInBuild());
        english_ = std::make_unique<GrammarTables>(GrammarTables::Load(data / "english.zgr"));
        test_ = std::make_unique<GrammarTables>(
            GrammarTables::Load(std::filesystem::path(ZT_BINARY_DIR) / "data/test-grammar.zgr"));
        transfer_ = std::make_unique<TransferTables>(
            TransferTables::Load(data / "Zentrovia E to J Transfer.ztr"));
    }
    static void TearDownTestSuite() {
        transfer_.reset();
        test_.reset();
        english_.reset();
        driver_.reset();
    }

    static void Check(const std::string& path, const Section& section, const Case& c) {
        const LineTranslation got = TranslateLine(
            *driver_, c.english, section.grammar == Grammar::kTest ? *test_ : *english_, *transfer_,
            section.options, TheyTranslation::FromCode(section.theyCode));
        const std::string english = Quoted(c.english);
        if (section.whole && !got.whole)
            ADD_FAILURE_AT(path.c_str(), c.line) << english << " does not parse whole";
        if (c.japanese && !section.contains && got.japanese != *c.japanese)
            ADD_FAILURE_AT(path.c_str(), c.line)
                << english << "\n  expected " << Quoted(*c.japanese) << "\n  got      "
                << Quoted(got.japanese);
        if (c.japanese && section.contains && got.japanese.find(*c.japanese) == std::string::npos)
            ADD_FAILURE_AT(path.c_str(), c.line)
                << english << "\n  expected a part " << Quoted(*c.japanese) << "\n  got "
                << Quoted(got.japanese);
        if (!c.aligned.empty() && got.aligned != c.aligned)
            ADD_FAILURE_AT(path.c_str(), c.line)
                << english << "\n  expected records" << Listed(c.aligned) << "\n  got records"
                << Listed(got.aligned);
        for (const std::string& record : got.misaligned)
            ADD_FAILURE_AT(path.c_str(), c.line) << english << ": a record at " << record;
    }

    static std::unique_ptr<LexicalChartDriver> driver_;
    static std::unique_ptr<GrammarTables> english_;
    static std::unique_ptr<GrammarTables> test_;
    static std::unique_ptr<TransferTables> transfer_;
};
std::unique_ptr<LexicalChartDriver> Goldens::driver_;
std::unique_ptr<GrammarTables> Goldens::english_;
std::unique_ptr<GrammarTables> Goldens::test_;
std::unique_ptr<TransferTables> Goldens::transfer_;

TEST_P(Goldens, TranslateAsWritten) {
    const std::string path = (GoldenFolder() / (GetParam() + ".txt")).string();
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    const GoldenFile file = ParseGoldenFile(text.str(), path);
    for (const Case& c : file.cases) Check(path, file.sections[c.section], c);
}

INSTANTIATE_TEST_SUITE_P(Files, Goldens, ::testing::ValuesIn(GoldenFileNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace ej::goldens
