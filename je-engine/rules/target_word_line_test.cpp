/*
 * Runs the line helpers on small hand-made lines: first the markers and fields, then the attribute
 * codes and the mask, then splitting and line counting. Output strings often start with other
 * content, so a helper that forgets to clear its result fails. Warnings go to a memory stream and
 * properties to a map or a fresh PropArea, so nothing is shared between the tests.
 */
#include "je-engine/rules/target_word_line.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "je-engine/rules/euc_text.h"

TEST(TargetWordLine, MarkersAndFields) {
    // The literal is split because "\x02c" would be read as one hex escape.
    std::string line =
        "-hum-+ni+book\tn,3\x01*2\x01plural\x01tfld=comp\x02"
        "c\n";
    std::string plain = line;
    const std::size_t end = tsimpletw(plain);
    // The returned position is that of the LF, the last character here.
    EXPECT_EQ(end, plain.size() - 1);
    EXPECT_TRUE(plain.starts_with("book\t"));
    std::string starred = "*ab/vbdwent\tv\n";
    tsimpletw(starred);
    EXPECT_EQ(starred, "/vbdwent\tv\n");

    char printed[300] = {};
    std::FILE* out = fmemopen(printed, sizeof printed - 1, "w");
    RuleDiagnostics diagnostics{1, false, out, out};
    std::string broken = "-hum book\tn\n";
    tsimpletw(broken, &diagnostics);
    EXPECT_EQ(broken, "\tn\n");
    std::fflush(out);
    // The first LF comes from the line itself and the second from the format.
    EXPECT_STREQ(printed,
                 "<tsimpletw> '-' terminating sementic marker is missing: -hum book\tn\n\n");
    std::fclose(out);

    struct Case {
        const char* name;
        const char* value;
    } features[] = {
        {"cou", "2"}, {"plural", "Yes"}, {"tfld", "comp"}, {"sem", ""}, {"missing", ""}};
    for (const auto& c : features) {
        std::string value = "x";
        tw_feature(line, c.name, value);
        EXPECT_EQ(value, c.value) << c.name;
    }
    std::string value;
    EXPECT_EQ(tw_split_pos(line, value), 1u);
    EXPECT_EQ(value, "n");
    EXPECT_EQ(tw_tagged_field(line, 'p', value), 1);
    EXPECT_EQ(value, "lural");
    EXPECT_EQ(tw_tagged_field(line, 'z', value), 0);
    tw_line_body(line, value);
    EXPECT_EQ(value, "c");
    tw_first_field(line, value);
    EXPECT_EQ(value, "3");
    tw_inflection("+wo+/vbdwent\tv\n", value);
    EXPECT_EQ(value, "vbd");
    tw_char_type("-x-/abc" + EucText("カタ") + "'\tn\n", value);
    EXPECT_EQ(value, "kat");
}

TEST(TargetWordLine, AttributeCodesAndMask) {
    // Only byte 1 is filled, the one for the letter t, so "vt" finds names and "vb", which reads
    // byte 0, finds none.
    const std::uint8_t attributes[4] = {0, 0x05, 0, 0};
    std::string names;
    EXPECT_EQ(tw_attr_names(attributes, "vt", names), 1);
    EXPECT_EQ(names, "(n;to)");
    EXPECT_EQ(tw_attr_names(attributes, "vb", names), 0);
    EXPECT_EQ(names, "");
    EXPECT_EQ(tw_attr_names(attributes, "xx", names), 0);
    const std::uint8_t adjective[4] = {0, 0, 0x01, 0};
    EXPECT_EQ(tw_attr_names(adjective, "adjf", names), 1);
    EXPECT_EQ(names, "(la)");

    struct Valid {
        const char* pos;
        const char* code;
        int valid;
    } codes[] = {{"v", "vt", 1}, {"vi", "vs", 1},    {"v", "vx", 0},
                 {"n", "nn", 1}, {"adv", "adva", 1}, {"x", "xa", 0}};
    for (const auto& c : codes) EXPECT_EQ(tw_attr_code_valid(c.pos, c.code), c.valid) << c.code;

    // Starts nonzero to show that the failing call clears the mask.
    std::uint32_t mask = 7;
    EXPECT_EQ(code_bit30("a*b", mask), -1);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(code_bit30("abc", mask), 0);
    EXPECT_EQ(mask, 1u << ((99 + (97 % 30) * 13) % 30));
}

TEST(TargetWordLine, SplittingAndCounting) {
    std::map<std::string, std::string> set;
    const WordPropertySetter setter = [&](int, const char* name, const char* value) {
        set[name] = value;
    };
    TargetWordLineParts parts;
    tw_line_split(
        "running\tnv,N1x\x01#tfld=comp\x02"
        "k\n",
        parts, 3, true, setter);
    EXPECT_EQ(parts.word, "running");
    EXPECT_EQ(parts.pos, "nv");
    EXPECT_EQ(parts.features, ",N1x");
    EXPECT_EQ(parts.rest, "k");
    EXPECT_EQ(set, (std::map<std::string, std::string>{{"twstr", "ing"}, {"kt", "N1"}}));
    set.clear();
    // The digit joins the code because it follows "nx". The Q would set "kt", but the word number
    // -1 prevents it.
    tw_line_split("car\tnx2,Q\n", parts, -1, true, setter);
    EXPECT_EQ(parts.pos, "nx2");
    EXPECT_TRUE(set.empty());

    struct Count {
        const char* text;
        int lines;
    } counts[] = {{"", 0}, {"a\n", 1}, {"a\nb\n", 2}, {"a\nb", 2}};
    for (const auto& c : counts) EXPECT_EQ(count_lines(c.text), c.lines) << c.text;
    // The LF inside the brackets and the one behind the backslash must not count, so two lines end
    // behind "[x\ny]\n".
    std::string text = "a\n[x\ny]\nb\\\nc\nd\n";
    std::size_t pos = 0;
    EXPECT_EQ(skip_lines(text, pos, 2), 0);
    EXPECT_EQ(text.substr(pos), "b\\\nc\nd\n");
    // Only two countable lines are left, fewer than the five asked for.
    EXPECT_EQ(skip_lines(text, pos, 5), 1);

    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    std::vector<std::int16_t> words(3, -1);
    for (auto& word : words) prop_update(*area, &word, "kt", "N1", kPropReplace);
    // "kt" is the only property of each word, so deleting it leaves the handle at -1; the end 10
    // exceeds the three words.
    clear_kt_props(*area, words, 1, 10);
    EXPECT_NE(words[0], -1);
    EXPECT_EQ(words[1], -1);
    EXPECT_EQ(words[2], -1);
}
