/*
 * Builds a tiny grammar in memory, writes it out and reads it back, then damages single spots of
 * the good bytes and expects BadGrammarFile for each. The positions it touches rest on the 80-byte
 * header, three 4-byte counts and 24-byte records, so a change of layout must be made here too.
 * Further tests cover the search for the block behind "$?" and the loading of the two files from a
 * folder.
 */
#include "je-engine/generation/grammar/grammar_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "je-engine/generation/grammar/english_generation.h"

namespace je {
namespace {

// The name goes into g's text area, so the returned step has a meaning only inside that same
// grammar.
GenerationStep Header(Grammar& g, const char* name, std::int32_t link = -1) {
    GenerationStep s;
    s.kind = kBlockFirst;
    s.operand = g.AddText(name);
    s.link = link;
    return s;
}

// flags stays 0, which GenerationStep::End() needs beside the kind 0x80.
GenerationStep End() {
    GenerationStep s;
    s.kind = kBlockEnds;
    return s;
}

// Steps 0 to 2 are header, word and end record; rules 0 to 2 are pattern, action and end. The
// damage cases below address records by these positions.
Grammar Small() {
    Grammar g;
    g.steps.push_back(Header(g, "sentence"));
    GenerationStep word;
    word.kind = kInsertWord;
    // The literal has 16 bits and 0xFFFF means none, so the cast holds only while the text area is
    // short, as here.
    word.literal = std::uint16_t(g.AddText("hello"));
    word.condition = g.AddText("pos:=\"v\"");
    word.properties = g.AddText("(x y)");
    g.steps.push_back(word);
    g.steps.push_back(End());
    SequenceElement e;
    e.flags = kSeqPatternLast;
    e.pattern = g.AddText("the");
    g.rules.push_back(e);
    SequenceElement a;
    a.flags = kSeqAction;
    a.source = 0;
    g.rules.push_back(a);
    SequenceElement last;
    last.flags = kSeqEnd;
    g.rules.push_back(last);
    return g;
}

// Reads little-endian from the highest byte down; the cast to uint8_t keeps a byte above 0x7F from
// being sign-extended.
std::int32_t At32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return std::int32_t(v);
}

// Shifts the value as unsigned, so -7 is stored as F9 FF FF FF.
void Set32(std::string& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((std::uint32_t(value) >> (8 * i)) & 0xFF);
}

TEST(GrammarFile, RoundTripKeepsEveryField) {
    const Grammar g = Small();
    const std::string bytes = write_grammar(g);
    // 80 + 12 + 144 = 236 bytes come before the text.
    EXPECT_EQ(bytes.size(), kGrammarHeaderSize + 12 + 24 * 6 + g.text.size());
    EXPECT_EQ(At32(bytes, kGrammarHeaderSize), 3);
    EXPECT_EQ(At32(bytes, kGrammarHeaderSize + 4), 3);
    // The end record's 16-bit word at offset 0 is 0x8000.
    const std::size_t end = kGrammarHeaderSize + 12 + 2 * 24;
    EXPECT_EQ(std::uint8_t(bytes[end]), 0x00);
    EXPECT_EQ(std::uint8_t(bytes[end + 1]), 0x80);
    const Grammar back = read_grammar(bytes);
    ASSERT_EQ(back.steps.size(), 3u);
    EXPECT_EQ(back.Text(back.steps[1].literal), "hello");
    EXPECT_EQ(back.Text(back.steps[1].condition), "pos:=\"v\"");
    EXPECT_EQ(back.Text(back.steps[1].properties), "(x y)");
    EXPECT_EQ(back.rules[1].source, 0);
    // Comparing the rewritten bytes also covers the fields not compared one by one above.
    EXPECT_EQ(write_grammar(back), bytes);
}

TEST(GrammarFile, RefusesWhatItCannotTrust) {
    const std::string good = write_grammar(Small());
    // The first step is at byte 92. Three steps precede the rules, so steps + 4 * 24 is the action
    // element.
    const std::size_t steps = kGrammarHeaderSize + 12;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // In a step the operand is at byte 4, the literal at 8, the link at 12 and the condition at
    // 16. Link 3 is one past the last step, and the literal bytes F0 7F make 0x7FF0, far outside
    // the text yet not the value for none.
    const std::vector<Case> cases = {
        {"truncated", [](std::string& b) { b.resize(b.size() - 1); }},
        {"header only", [](std::string& b) { b.resize(kGrammarHeaderSize); }},
        {"negative count", [](std::string& b) { Set32(b, kGrammarHeaderSize, -1); }},
        {"huge count", [](std::string& b) { Set32(b, kGrammarHeaderSize + 4, 0x7FFFFFFF); }},
        {"text size past the end", [](std::string& b) { Set32(b, kGrammarHeaderSize + 8, 1000); }},
        {"operand outside the text", [&](std::string& b) { Set32(b, steps + 24 + 4, 5000); }},
        {"condition outside the text", [&](std::string& b) { Set32(b, steps + 24 + 16, -7); }},
        {"link past the steps", [&](std::string& b) { Set32(b, steps + 24 + 12, 3); }},
        {"link to a step inside a block", [&](std::string& b) { Set32(b, steps + 12, 1); }},
        {"literal outside the text",
         [&](std::string& b) { b[steps + 24 + 8] = char(0xF0), b[steps + 24 + 9] = 0x7F; }},
        {"no end record", [&](std::string& b) { b[steps + 2 * 24 + 1] = 0; }},
        {"action source below -1", [&](std::string& b) { Set32(b, steps + 4 * 24 + 12, -2); }},
        {"unterminated text", [](std::string& b) { b.back() = 'x'; }},
    };
    // A fresh copy for each case keeps the faults from adding up.
    for (const Case& c : cases) {
        std::string bad = good;
        c.damage(bad);
        EXPECT_THROW(read_grammar(bad), BadGrammarFile) << c.what;
    }
}

TEST(GrammarFile, PerWordBlockFollowsTheMarker) {
    {
        Grammar g;
        g.steps.push_back(End());
        EXPECT_EQ(find_per_word_block(g), -1);  // the table starts with its end
    }
    {
        Grammar g;
        g.steps.push_back(Header(g, "sentence"));
        g.steps.push_back(Header(g, "$?"));
        g.steps.push_back(End());
        EXPECT_EQ(find_per_word_block(g), -1);  // the end record follows "$?"
    }
    {
        Grammar g;
        g.steps.push_back(Header(g, "sentence"));
        g.steps.push_back(Header(g, "$?"));
        GenerationStep property;
        property.properties = g.AddText("(a b)");
        g.steps.push_back(property);
        g.steps.push_back(End());
        EXPECT_EQ(find_per_word_block(g), 2);
    }
}

TEST(GrammarFile, LoadingBothFilesFailsOnlyWithoutEither) {
    const std::string folder = ::testing::TempDir() + "grammar-files";
    std::filesystem::create_directories(folder);
    // Files left by an earlier run would make the first load succeed; removing a missing file is
    // no error.
    std::filesystem::remove(folder + "/egrule.dic");
    std::filesystem::remove(folder + "/jgrule.dic");
    GrammarFiles files;
    EXPECT_EQ(files.load_grammar_files(folder), 1);
    {
        // The scope closes the stream, so the bytes are on disk before the load.
        std::ofstream out(folder + "/jgrule.dic", std::ios::binary);
        out << write_grammar(Small());
    }
    EXPECT_EQ(files.load_grammar_files(folder), 0);
    EXPECT_TRUE(files.second.has_value());
    EXPECT_FALSE(files.english.has_value());
    files.free_grammar_files();
    EXPECT_FALSE(files.second.has_value());
}

}  // namespace
}  // namespace je
