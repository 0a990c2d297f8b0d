#include "tools/je_dictionary_builder/edict_converter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/rules/reading_code.h"
#include "tools/je_dictionary_builder/english_spelling.h"
#include "tools/je_dictionary_builder/source_lines.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

TEST(EdictConverter, HeadwordsPartsOfSpeechAndTranslations) {
    struct Case {
        const char* line;
        const char* key;
        const char* pos;
        const char* translations;
        bool functionWord;
    };
    const Case cases[] = {
        {"食べる [たべる] /(v1,vt) (1) to eat/(2) to live on/(P)/", "食べ", "下一",
         "to eat\tv\nto live on\tv\n", false},
        {"見る [みる] /(v1,vt) to see/(P)/", "見", "上一", "to see\tv\n", false},
        {"書く [かく] /(v5k,vt) to write/(P)/", "書", "五か", "to write\tv\n", false},
        {"来る [くる] /(vk,vi) to come/(P)/", "来", "上一", "to come\tv\n", false},
        {"戻って来る [もどってくる] /(exp,vk) to come back/(P)/", "もどってき", "上一",
         "to come back\tv\n", false},
        {"高い [たかい] /(adj-i) high/tall/(P)/", "高", "形", "high\tadj\ntall\tadj\n", false},
        {"学校 [がっこう] /(n) school/(P)/", "学校", "名", "school\tn\n", false},
        {"勉強 [べんきょう] /(n,vs) study (noun (e.g. math))/(P)/", "勉強", "名", "study\tn\n",
         false},
        {"に就いて [について] /(exp) (uk) concerning/regarding/(P)/", "について", "機能",
         "concerning\tpre\nregarding\tpre\n", true},
    };
    for (const auto& c : cases) {
        const auto words = ConvertEdictLine(Euc(c.line));
        const auto found = std::find_if(words.begin(), words.end(), [&](const EdictWord& w) {
            return Utf8(w.word.key) == c.key && Utf8(w.word.sourcePos) == c.pos;
        });
        ASSERT_NE(found, words.end()) << c.line;
        EXPECT_EQ(found->word.targetWords, c.translations) << c.line;
        const bool functionWord = std::count(found->targets.begin(), found->targets.end(),
                                             EdictTarget::FunctionWords) > 0;
        EXPECT_EQ(functionWord, c.functionWord) << c.line;
        EXPECT_TRUE(found->priority);
    }
    // A noun usable with する is also registered as a sahen noun.
    const auto study = ConvertEdictLine(Euc("勉強 [べんきょう] /(n,vs) study/(P)/"));
    EXPECT_TRUE(std::any_of(study.begin(), study.end(),
                            [](const EdictWord& w) { return Utf8(w.word.sourcePos) == "両名"; }));
    // A kanji noun with an expression sense is no function word; a kana
    // expression is.
    for (const auto& [line, function] : {
             std::pair{"最後 [さいご] /(n) (1) end/(adj-no) (2) last/(exp) (3) no sooner than/(P)/",
                       false},
             std::pair{"ことに /(exp,n) especially/(P)/", true},
         }) {
        const auto words = ConvertEdictLine(Euc(line));
        EXPECT_EQ(std::any_of(words.begin(), words.end(),
                              [](const EdictWord& w) { return Utf8(w.word.sourcePos) == "機能"; }),
                  function)
            << line;
    }
    // A usually-kana word gets its reading as a key, except a noun of one
    // kana (で is a particle); a spelling EDICT marks irregular gets none.
    const auto keys = [](const char* line) {
        std::vector<std::string> out;
        for (const auto& w : ConvertEdictLine(Euc(line))) out.push_back(Utf8(w.word.key));
        return out;
    };
    EXPECT_EQ(keys("出 [で] /(n,n-suf) (1) coming out/(n) (2) (uk) origins/(P)/"),
              (std::vector<std::string>{"出"}));
    // 来る keeps its whole spelling, and its kana stem き alone is no key.
    EXPECT_EQ(keys("来る [くる] /(vk,vi) to come/(P)/"), (std::vector<std::string>{"来", "来る"}));
    EXPECT_EQ(keys("御 [ご] /(pref) (hon) (uk) honorific prefix/(P)/"),
              (std::vector<std::string>{"御", "ご"}));
    EXPECT_EQ(keys("斑 [まだら] /(n) (uk) spots/"), (std::vector<std::string>{"斑", "まだら"}));
    EXPECT_TRUE(keys("置いて [おいて] /(iK) (conj) (uk) at/in/on/").empty());
    // Senses of games and sports give no translations, the glosses after
    // the first of such a sense included.
    EXPECT_TRUE(keys("降り [おり] /(n) (mahj) (uk) giving up on winning/").empty());
    const auto bamboo = ConvertEdictLine(
        Euc("竹刀 [しない] /(n) (MA) bamboo sword/bamboo stick/(n) (2) a cane/(P)/"));
    ASSERT_EQ(bamboo.size(), 1u);
    EXPECT_EQ(bamboo[0].word.targetWords, "a cane\tn\n");
    // Technical field tags choose the technical dictionaries.
    const auto compiler = ConvertEdictLine(Euc("コンパイラ /(n) (comp) compiler/"));
    ASSERT_EQ(compiler.size(), 1u);
    EXPECT_EQ(compiler[0].targets,
              (std::vector<EdictTarget>{EdictTarget::Common, EdictTarget::Computing}));
    EXPECT_FALSE(compiler[0].priority);
}

TEST(EdictConverter, ReadingsInTheCompactCode) {
    auto reading = [](const char* line) {
        const auto words = ConvertEdictLine(Euc(line));
        EXPECT_FALSE(words.empty()) << line;
        const std::string& coded = words.front().word.codedWord;
        std::string text;
        EXPECT_EQ(
            tw_decode_text(text, reinterpret_cast<const std::uint8_t*>(coded.data()), coded.size()),
            0);
        return std::make_pair(coded.size(), Utf8(text));
    };
    // One byte a kana, katakana kept as hiragana; the whole word's reading
    // stays with the stem.
    EXPECT_EQ(reading("食べる [たべる] /(v1,vt) to eat/(P)/"),
              std::make_pair(std::size_t{3}, std::string("たべる")));
    EXPECT_EQ(reading("コンピュータ /(n) computer/(P)/"),
              std::make_pair(std::size_t{6}, std::string("こんぴゅーた")));
    // A character without a code leaves the reading out.
    EXPECT_EQ(reading("〒 [ゆうびん。] /(n) postal mark/"),
              std::make_pair(std::size_t{0}, std::string()));
}

TEST(EdictConverter, LinesTheDictionariesCannotHold) {
    for (const char* line :
         {"　？？？ /EDICT, EDICT_SUB(P)/", "ＣＤ-ROM /(n) CD-ROM/", "no slash here", ""}) {
        EXPECT_TRUE(ConvertEdictLine(Euc(line)).empty()) << line;
    }
}

TEST(EnamdictConverter, NameKinds) {
    struct Case {
        const char* line;
        std::vector<const char*> categories;  // empty: not converted
        bool japaneseName;                    // persons carry (subcats wkjm)
    };
    const Case cases[] = {
        {"田中 [たなか] /(s) Tanaka/", {"姓固"}, true},
        {"花子 [はなこ] /(f) Hanako/", {"名固"}, true},
        {"佐々木 [ささき] /(s) Sasaki/", {"姓固"}, true},
        {"さくら [さくら] /(f) Sakura/", {"名固"}, true},
        {"マリア [マリア] /(f) Maria/", {"名固"}, false},
        {"ジョン太郎 [ジョンたろう] /(m) Jontaro/", {"名固"}, false},
        {"横浜 [よこはま] /(p) Yokohama/", {"地固"}, false},
        // A surname that is also a place is a word of each kind.
        {"山田 [やまだ] /(p,s) Yamada/", {"地固", "姓固"}, true},
        {"光 [ひかる] /(f,m) Hikaru/", {"名固"}, true},
        {"横浜ゴム [よこはまゴム] /(c) Yokohama Rubber Company/", {"固固"}, false},
        {"なにか [なにか] /(unclass) something/", {}, false},
        // An unclassified name is held when it is katakana of four or more.
        {"シュタイナー /(u) Steiner/", {"固固"}, false},
        {"ラ・トゥール /(u) La Tour/", {"固固"}, false},
        {"アウト /(u) Oud/", {}, false},
        {"山田太郎 [やまだたろう] /(u) Yamada Taro/", {}, false},
        // So is a place spelt so; a shorter one stays a place only.
        {"ユカタン /(p) Yucatan/", {"固固"}, false},
        {"ペリー /(p) Perry/", {"地固"}, false},
    };
    for (const auto& c : cases) {
        const auto names = ConvertEnamdictLine(Euc(c.line));
        ASSERT_EQ(names.size(), c.categories.size()) << c.line;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto& word = names[i].word;
            EXPECT_EQ(Utf8(word.sourcePos), c.categories[i]) << c.line;
            EXPECT_EQ(word.label, "nam");
            using Properties = std::vector<std::pair<std::string, std::string>>;
            const bool person = Utf8(word.sourcePos) == "姓固" || Utf8(word.sourcePos) == "名固";
            const Properties expected =
                c.japaneseName && person ? Properties{{"subcats", "wkjm"}} : Properties{};
            EXPECT_EQ(word.properties, expected) << c.line;
        }
    }
    EXPECT_TRUE(ConvertEnamdictLine(Euc("ユカタン /(p) Yucatan/")).front().place);
    EXPECT_FALSE(ConvertEnamdictLine(Euc("シュタイナー /(u) Steiner/")).front().place);
    // Each word keeps the reading, by which the usual one is found.
    for (const auto& name : ConvertEnamdictLine(Euc("山田 [やまだ] /(p,s) Yamada/"))) {
        EXPECT_EQ(name.reading, Euc("やまだ"));
        EXPECT_EQ(name.word.targetWords, "Yamada\tnam\n");
    }
}

// ō, ū, é and ö as the sources write them (supplementary kanji set).
constexpr std::string_view kOMacron = "\x8F\xAB\xD7";
constexpr std::string_view kUMacron = "\x8F\xAB\xE9";
constexpr std::string_view kEAcute = "\x8F\xAB\xB1";
constexpr std::string_view kCapitalOUmlaut = "\x8F\xAA\xD3";

TEST(EnglishSpelling, LettersTheEngineCannotHoldAreSpeltPlain) {
    auto cat = [](std::initializer_list<std::string_view> parts) {
        std::string text;
        for (auto part : parts) text += part;
        return text;
    };
    struct Case {
        std::string text;
        std::optional<std::string> spelling;
    };
    const Case cases[] = {
        {cat({"Tar", kOMacron}), "Taro"},
        {cat({"Y", kUMacron, "ko"}), "Yuko"},
        {cat({"T", kOMacron, "ky", kOMacron}), "Tokyo"},
        {cat({"Comit", kEAcute, " consultatif"}), "Comite consultatif"},
        {cat({kCapitalOUmlaut, "sterreich"}), "Osterreich"},
        {"\x8F\xA9\xCE", "ss"},                                      // ß
        {"\x8F\xA9\xA1on", "AEon"},                                  // Æ
        {"plain (" + Euc("山") + ")", "plain (" + Euc("山") + ")"},  // main-set kanji stay
        {"\x8F\xA2\xED", std::nullopt},                              // ©: no letter
        {"\x8F\xAB\xBC", std::nullopt},                              // an empty cell
        {"\x8E\xB1", std::nullopt},                                  // half-width kana
        {"Tar\x8F\xAB", std::nullopt},                               // cut short
        {"x\xA4", std::nullopt},                                     // half a character
    };
    for (const auto& c : cases) EXPECT_EQ(EnglishSpelling(c.text), c.spelling) << c.text;
}

TEST(EnglishSpelling, ConvertedTranslationsHoldNoSupplementaryCharacters) {
    const auto taro =
        ConvertEnamdictLine(Euc("太郎 [たろう] /(m) Tar") + std::string(kOMacron) + "/");
    ASSERT_EQ(taro.size(), 1u);
    EXPECT_EQ(taro[0].word.targetWords, "Taro\tnam\n");
    const auto judo = ConvertEdictLine(Euc("柔道 [じゅうどう] /(n) j") + std::string(kUMacron) +
                                       "d" + std::string(kOMacron) + "/judo/(P)/");
    ASSERT_FALSE(judo.empty());
    EXPECT_EQ(judo[0].word.targetWords, "judo\tn\n");
    // A translation with a character English has no letter for is left out.
    const auto mark = ConvertEdictLine(Euc("著作権記号 /(n) ") + "\x8F\xA2\xED/copyright sign/");
    ASSERT_FALSE(mark.empty());
    EXPECT_EQ(mark[0].word.targetWords, "copyright sign\tn\n");
}

TEST(AmericanSpelling, BritishSpellingsOfGlossesTakeTheAmericanForm) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"colour model", "color model"},   {"decolourise", "decolorise"},
        {"neighbourhood", "neighborhood"}, {"kilometre", "kilometer"},
        {"localisation", "localization"},  {"grey", "gray"},
        {"greyed out", "grayed out"},      {"dark grey background", "dark gray background"},
        {"greyhound", "greyhound"},        {"contour", "contour"},
        {"centred", "centered"},
    };
    for (const auto& [british, american] : cases)
        EXPECT_EQ(AmericanSpelling(std::string(british)), american) << british;
    // The converter writes what it gives: one line for two spellings.
    const auto paint = ConvertEdictLine(Euc("色 [いろ] /(n) colour/color/(P)/"));
    ASSERT_FALSE(paint.empty());
    EXPECT_EQ(paint[0].word.targetWords, "color\tn\n");
}

// Authored lines in EDICT's form come out EUC-JP, comments left out; a
// line no word comes from names its line; a missing file gives none.
TEST(EdictConverter, AuthoredLinesInEdictForm) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zt-edict-form-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "good.txt")
        << "# loanwords\nガンマ /(n) gamma/\nおよび /(conj) and/(P)/\n";
    std::ofstream(folder / "bad.txt") << "# loanwords\nガンマ /(n) gamma/\nガンマ gamma\n";
    const auto lines = ReadEdictFormLines(folder / "good.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Utf8(lines[1]), "および /(conj) and/(P)/");
    ASSERT_FALSE(ConvertEdictLine(lines[0]).empty());
    try {
        ReadEdictFormLines(folder / "bad.txt");
        ADD_FAILURE() << "a line without a gloss was taken";
    } catch (const DictionaryBuildError& error) {
        EXPECT_NE(std::string(error.what()).find("bad.txt:3"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(ReadEdictFormLines(folder / "none.txt").empty());
    std::filesystem::remove_all(folder);
}

// A misspelling takes the glosses of the first line of the word it stands
// for; a line without both words, or a word no line has, names its line.
TEST(EdictConverter, MisspeltLoanwordsTakeTheirWordsGlosses) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zt-misspelt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::vector<std::string> edict = {
        Euc("クリック /(n,vs) (comp) click/(P)/"), Euc("クリック /(n) clique/"),
        Euc("データ /(n) data/datum/(P)/"), Euc("画像 [がぞう] /(n) image/(P)/")};
    std::ofstream(folder / "good.txt") << "# typos\nクリク クリック\nテータ データ\n";
    std::ofstream(folder / "short.txt") << "クリク\n";
    std::ofstream(folder / "unknown.txt") << "クリク クリック\nガゾウ 画像\n";
    const auto lines = MisspellingLines(folder / "good.txt", edict);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Utf8(lines[0]), "クリク /(n,vs) (comp) click/(P)/");
    EXPECT_EQ(Utf8(lines[1]), "テータ /(n) data/datum/(P)/");
    for (const auto& [file, place] :
         {std::pair{"short.txt", "short.txt:1"}, std::pair{"unknown.txt", "unknown.txt:2"}}) {
        try {
            MisspellingLines(folder / file, edict);
            ADD_FAILURE() << file << " was taken";
        } catch (const DictionaryBuildError& error) {
            EXPECT_NE(std::string(error.what()).find(place), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(MisspellingLines(folder / "none.txt", edict).empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace je
