#include "je-engine/rules/target_word_record.h"

#include <gtest/gtest.h>

#include <memory>

#include "je-engine/rules/euc_text.h"

TEST(TargetWordRecord, CurrentLineAndLines) {
    std::string line, word, code;
    EXPECT_EQ(tw_select_line("book\tn\nvolume\tn\x02"
                             "c\n",
                             line),
              0);
    EXPECT_EQ(tw_parse_line("book\tn\x02\ntome\tnx\x02"
                            "c\n",
                            word, code),
              1);
    EXPECT_EQ(word + "/" + code, "tome/nx");
    EXPECT_EQ(tw_select_line("", line), -1);
    word = "kept";
    EXPECT_EQ(tw_parse_line("", word, code), -1);
    EXPECT_EQ(word, "kept");

    const std::string list = "take off\tv,a\x01+x\x02\nremove\tv\x02t\n";
    EXPECT_EQ(tw_get_by_index(list, 1, line), 1);
    EXPECT_EQ(line, "remove\tv\x02t\n");
    EXPECT_EQ(tw_get_by_index(list, 2, line), -1);
    EXPECT_EQ(tw_get_by_index(list, -1, line), -1);
    EXPECT_EQ(tw_find_line(list, "remove\tv\n", line), 1);
    EXPECT_EQ(tw_find_line(list, "remove\tn\n", line), -1);
    std::int16_t pos = 0;
    tgettwbody(list, pos, word, code);
    EXPECT_EQ(word + "/" + code, "take off/v");
    tgettwbody(list, pos, word, code);
    EXPECT_EQ(word + "/" + code, "remove/v");
    std::string flags;
    EXPECT_EQ(tw_line_flags("remove\tv\x02ku3\n", flags), 1);
    EXPECT_EQ(flags, "ku3");
    EXPECT_EQ(tw_line_flags("remove\tv\n", flags), 0);
    EXPECT_EQ(flags, "c");
}

TEST(TargetWordRecord, PickingTheTargetWord) {
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    SourceWordTargets word{EucText("本"), -1, "book\tn\x02\nvolume\tn\x02\n"};
    ASSERT_EQ(prop_update(*area, &word.properties, "ktpos", "noun", kPropReplace), 0);
    struct Case {
        const char* targets;
        int templateResult;
        TemplateAnswer answer;
        int learned;
        std::string text;
        int index, state;
    } cases[] = {
        {"book\tn\x02\nvolume\tn\x02\n", 1, {"volume\tn\n", false, 0}, -1, "volume\tn\x02\n", 1, 2},
        {"book\tn\x02\nvolume\tn\x02\n", 1, {"a free text", true, 0}, -1, "a free text", -1, 3},
        {"book\tn\x02u0\nvolume\tn\x02\n",
         1,
         {"volume\tn\n", false, 1},
         1,
         "volume\tn\x02\n",
         1,
         2},
        {"book\tn\x02u0\nvolume\tn\x02\n",
         1,
         {"volume\tn\n", false, 1},
         -1,
         "book\tn\x02u0\n",
         0,
         1},
        {"book\tn\x02k\nvolume\tn\x02\n", 1, {"volume\tn\n", false, 0}, -1, "book\tn\x02k\n", 0, 1},
        {"book\tn\x02\nvolume\tn\x02\n", 0, {}, 7, "book\tn\x02\n", 0, 1},
        {"book\tn\x02\nvolume\tn\x02\n", 9, {}, -1, "", -2, 0},
        {"", 1, {}, -1, "", -2, 0},
    };
    for (const auto& c : cases) {
        word.targets = c.targets;
        std::string seenKtpos;
        TargetWordChoice choice;
        choice.templateLookup = [&](const std::string&, const std::string& ktpos,
                                    const std::string&, const std::string&,
                                    TemplateAnswer& answer) {
            seenKtpos = ktpos;
            answer = c.answer;
            return c.templateResult;
        };
        choice.learnedIndex = [&] { return c.learned; };
        std::string text;
        int index = 99, state = 99;
        tw_pick_for_word(*area, word, choice, text, index, state);
        EXPECT_EQ(text, c.text) << c.targets;
        EXPECT_EQ(index, c.index) << c.targets;
        EXPECT_EQ(state, c.state) << c.targets;
        if (c.templateResult != 0 && c.state == 2 && c.learned < 0) {
            EXPECT_EQ(seenKtpos, "noun");
        }
    }
}

TEST(TargetWordRecord, DatabaseFeaturesAndListForms) {
    const TwdbmLookup lookup = [](const std::string& word, std::string& entry) {
        if (word == "run")
            entry = "(vt,vi/vt)\n(n,c)";
        else if (word == "huge")
            entry = std::string(1000, 'x');
        else
            entry.clear();
        return static_cast<int>(entry.size());
    };
    std::string value;
    EXPECT_EQ(tgettwdbinf(lookup, "run", "v", value), 1);
    EXPECT_EQ(value, "vi");
    EXPECT_EQ(tgettwdbinf(lookup, "run", "n", value), 1);
    EXPECT_EQ(value, "c");
    EXPECT_EQ(tgettwdbinf(lookup, "walk", "v", value), 0);
    EXPECT_EQ(tw_db_info_get(lookup, "run away", "v", value), 1);
    EXPECT_EQ(value, "1vi");
    char printed[200] = {};
    std::FILE* err = fmemopen(printed, sizeof printed - 1, "w");
    RuleDiagnostics diagnostics{0, false, err, err};
    EXPECT_EQ(tgettwdbinf(lookup, "huge", "v", value, &diagnostics), 0);
    std::fflush(err);
    EXPECT_STREQ(printed, "*** twdbm info of \"huge\" over (1000 bytes) ***\n");
    std::fclose(err);

    std::string text = "a b c";
    tlistfmt(text);
    EXPECT_EQ(text, "(a;b;c)");
    tflatfmt(text);
    EXPECT_EQ(text, "a b c");
    std::string big(598, 'a');
    tlistfmt(big);
    EXPECT_EQ(big.size(), 598u);

    const WildcardMatch exact = [](const char* t, const char* p) {
        return std::string(t) == p ? 0 : 1;
    };
    EXPECT_EQ(tw_match_any(exact, "cat", "dog|cat"), 0);
    EXPECT_EQ(tw_match_any(exact, "cow", "dog|cat"), 1);
}

TEST(TargetWordRecord, CharacterTypeCodes) {
    struct Case {
        const char* word;
        const char* code;
    } cases[] = {{"本", "KN1"},
                 {"本棚", "KNJ"},
                 {"読む", "KN_h"},
                 {"カタカナー", "kat"},
                 {"１２ＡＢ", "nu_a"},
                 {"・本", ""},
                 {"読むカナ", "KN-"},
                 {"Ａ本", "al_K"},
                 {"かな", "hir"},
                 {"ばスケ", "hi_k"},
                 {"", ""}};
    for (const auto& c : cases) {
        std::string code = "x";
        word_char_type_code(EucText(c.word), code);
        EXPECT_EQ(code, c.code) << c.word;
    }
}
