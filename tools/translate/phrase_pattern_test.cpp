// A dictionary's phrase pattern on the whole road: written into a compiled dictionary, read
// back, set on the word's node and applied by the transfer, so that the words after the word
// come out as the pattern says.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "platform/win32/unique_fd.h"
#include "tools/dictionary_compiler/compiled_dictionary_writer.h"
#include "tools/dictionary_compiler/default_dictionary_path.h"
#include "tools/dictionary_compiler/dictionary_source_parser.h"
#include "tools/dictionary_compiler/source_names.h"
#include "tools/translate/golden_translation.h"

namespace ej::goldens {
namespace {

Dictionary_EX OpenCompiled(const std::filesystem::path& path) {
    win32::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(fd) << path;
    return CreateCompiled50(std::move(fd), path.string());
}

// The night of "at night" takes に for its particle, where the preposition alone gives で.
Dictionary_EX NightDictionary(const win32::testing::TempDir& dir, bool withPattern) {
    std::istringstream source(std::string("dictionary\tnumber=2\nentry\tnight\npos\tN\ntr\t夜\t"
                                          "class=N") +
                              (withPattern ? "\tpattern=(at:#<に>)" : "") + "\n");
    const std::vector<std::uint8_t> bytes = WriteCompiledDictionary(
        ParseDictionarySource(source, "night", DefaultSourceNames()), CompiledDictVersion::V50);
    const std::filesystem::path path = dir / (withPattern ? "pattern.sdej" : "plain.sdej");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return OpenCompiled(path);
}

TEST(PhrasePatternGolden, ADictionarysPatternRewritesTheWordsAfterItsWord) {
    const win32::testing::TempDir dir;
    const std::filesystem::path data = DefaultDictionaryPathInBuild().parent_path();
    const GrammarTables grammar = GrammarTables::Load(data / "english.zgr");
    const TransferTables transfer = TransferTables::Load(data / "Zentrovia E to J Transfer.ztr");
    const struct {
        bool withPattern;
        const char* english;
        const char* japanese;
    } cases[] = {
        {true, "I work at night.", "夜に働きます。"},
        {false, "I work at night.", "夜で働きます。"},
        // Another word's preposition is not the pattern's.
        {true, "I work at the office.", "オフィスで働きます。"},
    };
    for (const auto& c : cases) {
        LexicalChartDriver driver(std::vector<Dictionary_EX>{
            NightDictionary(dir, c.withPattern), OpenCompiled(DefaultDictionaryPathInBuild())});
        const LineTranslation got =
            TranslateLine(driver, c.english, grammar, transfer, {}, TheyTranslation());
        EXPECT_EQ(got.japanese, c.japanese) << c.english << (c.withPattern ? " (pattern)" : "");
        EXPECT_TRUE(got.misaligned.empty()) << c.english;
    }
}

}  // namespace
}  // namespace ej::goldens
