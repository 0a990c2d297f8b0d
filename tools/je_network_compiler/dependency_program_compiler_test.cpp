/*
 * Checks the dependency program compiler by round trips, error texts and hand-made code bytes. The
 * round trip goes from source through WriteDependencyPrograms and the engine's own parser to a
 * listing, which is then compiled again and compared byte for byte. One test reads the jkkr.dic of
 * the build tree, so that file must exist before the tests run.
 */
#include "tools/je_network_compiler/dependency_program_compiler.h"

#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/rules/euc_text.h"
#include "tools/je_network_compiler/network_compiler.h"

namespace je_network_compiler {
namespace {

// The file name given here is the prefix expected in the error texts below.
std::vector<CompiledProgram> Compile(const std::string& source) {
    return CompileDependencyPrograms({{"test.kkr", source}});
}

// Gives the message of the thrown error, or "" when the source compiles. This function hides the
// exception type of the same name, so the catch clause has to qualify it.
std::string CompileError(const std::string& source) {
    try {
        Compile(source);
    } catch (const je_network_compiler::CompileError& e) {
        return e.what();
    }
    return "";
}

TEST(DependencyProgramCompiler, ProgramsListBackAsTheStatementsTheyCompileFrom) {
    const std::string source =
        "# two programs\n"
        "program kaku\n"
        "  if (init & (@.pos=\"五*\" | @_aux.)) then sva(kaku);\n"
        "  else_if (@.pos=\"形\") then {sva(kaku); svs(-5);}\n"
        "  else skip;\n"
        "end\n"
        "program rentai\n"
        "  setv(n,1); if (*~rel. | n>0) then sva(rel);\n"
        "end\n";
    const auto programs = Compile(source);
    ASSERT_EQ(programs.size(), 2u);
    const auto file = je::DependencyPrograms::Parse(WriteDependencyPrograms(programs));
    ASSERT_EQ(file.Size(), 2u);
    const auto kaku = file.Find("kaku");
    ASSERT_TRUE(kaku.has_value());
    EXPECT_EQ(ListDependencyProgram(*kaku),
              EucText("if (init & (@.pos=\"五*\" | @_aux.)) then sva(kaku); else_if "
                      "(@.pos=\"形\") then {sva(kaku); svs(-5);} else skip;"));
    // The outermost "|" has no parentheses in the listing, while the nested one in kaku keeps
    // them.
    EXPECT_EQ(ListDependencyProgram(*file.Find("rentai")),
              "setv(n,1); if (*~rel. | n>0) then sva(rel);");
    // The listing compiles to the same code.
    const std::string listed = ListDependencyPrograms(file);
    const auto again = Compile(listed);
    ASSERT_EQ(again.size(), programs.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].name, programs[i].name);
        EXPECT_EQ(again[i].code, programs[i].code) << listed;
    }
}

TEST(DependencyProgramCompiler, BadSourcesNameTheirLine) {
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"sva(k);\n", "test.kkr:1: a statement outside a program"},
        {"program\n", "test.kkr:1: a program name takes 1 to 11 bytes"},
        {"program twelve_bytes\nend\n", "test.kkr:1: a program name takes 1 to 11 bytes"},
        {"program a\nsva(k);\n", "test.kkr:1: program a has no end"},
        {"program a\nprogram b\n", "test.kkr:2: program a has no end"},
        {"program a\nsva(k);\nend\nprogram a\nend\n", "test.kkr:4: program a is named twice"},
    };
    for (const auto& c : cases) EXPECT_EQ(CompileError(c.source), c.error) << c.source;
    EXPECT_NE(CompileError("program a\n  if (x) sva(k);\nend\n").find("test.kkr:1: program a: "),
              std::string::npos);
    // p0 to p255 are 256 programs, one above the limit.
    std::string many;
    for (int i = 0; i < 256; ++i) many += "program p" + std::to_string(i) + "\nsva(k);\nend\n";
    EXPECT_EQ(CompileError(many), "more than 255 dependency programs");
}

TEST(DependencyProgramCompiler, ListsATestNodeAndDamagedCode) {
    // Node 2 (a test that clears the bindings): its condition at 5, its action at 10.
    const std::string listed =
        ListDependencyProgram(std::string("\x02\x00\x05\x00\x0A\x05\x03*_a\x06\x04skip", 16));
    EXPECT_EQ(listed, "if (*_a) then skip;");
    EXPECT_EQ(ListDependencyProgram(std::string("\x09", 1)), "?;");
    // A sequence whose offsets are 5 and 64 in a code of 5 bytes: both lie outside, so each side
    // is listed as "?;" and the walk still ends.
    EXPECT_EQ(ListDependencyProgram(std::string("\x07\x00\x05\x00\x40", 5)), "?; ?;");
}

TEST(DependencyProgramCompiler, NoProgramsMakeAnEmptyTable) {
    const auto file = je::DependencyPrograms::Parse(WriteDependencyPrograms({}));
    EXPECT_EQ(file.Size(), 0u);
}

TEST(DependencyProgramCompiler, TheBuiltProgramsAreTheSourcesOfTheData) {
    std::ifstream in(ZT_BINARY_DIR "/share/ztpro/je/jkkr.dic", std::ios::binary);
    ASSERT_TRUE(in);
    const auto file = je::DependencyPrograms::Parse(
        std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {}));
    EXPECT_TRUE(file.Find("kaku").has_value());
    EXPECT_TRUE(file.Find("rentai").has_value());
}

}  // namespace
}  // namespace je_network_compiler
