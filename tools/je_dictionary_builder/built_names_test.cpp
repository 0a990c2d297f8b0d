// The dictionaries as built: a name's usual spelling (ENAMDICT and
// mecab-ipadic) is its first translation, in plain English letters, and so is
// a word's preferred target word.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/morphology/morph_analyzer.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

// The default dictionaries as the build made them, seen through the
// morphological analysis.
class BuiltDictionaries : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string folder = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/";
        ASSERT_EQ(tables_.load_bunsetsu_dic(folder), 0);
        DictionaryOptions options;
        options.setting = [](std::string_view name) -> std::optional<std::string> {
            if (name == "DICT_COMM_OPTIONAL") return "jecom2/jecom3/jecom4/jecom5/jename";
            return std::nullopt;
        };
        dictionaries_.emplace(options);
        ASSERT_EQ(dictionaries_->open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                                       std::nullopt, std::nullopt, nullptr),
                  0);
        analyzer_.emplace(tables_, *dictionaries_, true, messages_);
    }

    // The target-word lines of the lattice word of that surface and category.
    std::string Targets(std::string_view sentence, std::string_view surface,
                        std::string_view category) {
        EXPECT_TRUE(analyzer_->SetSentence(Euc(sentence)));
        EXPECT_EQ(analyzer_->morph_analyze(0, 0x1F7F), 0);
        const auto& lattice = analyzer_->Lattice();
        for (int w = 1; w < lattice.count(); ++w) {
            if (lattice[w].Live() && Utf8(lattice[w].surface) == surface &&
                Utf8(lattice[w].category) == category)
                return Utf8(lattice[w].tw_text);
        }
        return "none";
    }
    // Its first translation.
    std::string translation(std::string_view sentence, std::string_view surface,
                            std::string_view category) {
        const std::string lines = Targets(sentence, surface, category);
        return lines.substr(0, lines.find('\t'));
    }

    // A property of the lattice word of that surface and category.
    std::string Property(std::string_view sentence, std::string_view surface,
                         std::string_view category, const char* name) {
        EXPECT_TRUE(analyzer_->SetSentence(Euc(sentence)));
        EXPECT_EQ(analyzer_->morph_analyze(0, 0x1F7F), 0);
        const auto& lattice = analyzer_->Lattice();
        for (int w = 1; w < lattice.count(); ++w) {
            if (!lattice[w].Live() || Utf8(lattice[w].surface) != surface ||
                Utf8(lattice[w].category) != category)
                continue;
            std::string value;
            if (lattice[w].props < 0 ||
                prop_get(analyzer_->Properties(), lattice[w].props, name, value) != 0)
                return "none";
            return Utf8(value);
        }
        return "no word";
    }

    BunsetsuTables tables_;
    std::optional<TranslationDictionaries> dictionaries_;
    std::ostringstream messages_;
    std::optional<MorphAnalyzer> analyzer_;
};

TEST_F(BuiltDictionaries, UsualSpellingOfEachName) {
    struct Case {
        const char* sentence;
        const char* surface;
        const char* category;
        const char* translation;
    };
    // 山田 is a surname and a place read seven ways, 中島 four; 太郎 is
    // written Tarō.
    const Case cases[] = {
        {"山田太郎さん", "山田", "姓固", "Yamada"},
        {"山田太郎さん", "太郎", "名固", "Taro"},
        {"中島太郎さん", "中島", "姓固", "Nakajima"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translation(c.sentence, c.surface, c.category), c.translation) << c.surface;
    }
}

// A person's name spelled like a common word is no name of the built
// dictionaries: a single kanji EDICT knows, a spelling with hiragana, a
// verb's stem; a name of two kanji stays, a word of EDICT or not (中島).
TEST_F(BuiltDictionaries, NoNamesSpelledLikeWords) {
    const struct {
        const char* sentence;
        const char* surface;
        const char* category;
    } cases[] = {
        {"ファイルを開く", "開", "名固"},        // Hiraku
        {"ファイルを開く", "開", "姓固"},        // Hiraku
        {"これらの設定", "らの", "名固"},        // Rano
        {"することもできる", "ことも", "名固"},  // Kotomo
        {"見出しを設定", "見出", "姓固"},        // Mide
    };
    for (const auto& c : cases)
        EXPECT_EQ(Targets(c.sentence, c.surface, c.category), "none") << c.surface;
    EXPECT_EQ(translation("中島さん", "中島", "姓固"), "Nakajima");
}

// Authored words in EDICT's form: a kana spelling of a word EDICT lists
// under kanji, a loanword EDICT lacks.
TEST_F(BuiltDictionaries, AuthoredEntries) {
    EXPECT_EQ(translation("色および形", "および", "機能"), "and");
    EXPECT_EQ(translation("ガンマを調整", "ガンマ", "名"), "gamma");
    // The words of left-out.txt are none.
    EXPECT_EQ(Targets("ボタンを押して", "押して", "副"), "none");
    EXPECT_EQ(Targets("選択した行", "た行", "名"), "none");
    EXPECT_EQ(translation("選択した行", "行", "名"), "row");
    EXPECT_EQ(Targets("下矢印", "下矢", "姓固"), "none");
    EXPECT_EQ(translation("償却費", "費", "名"), "cost");
    EXPECT_EQ(translation("未設定", "未", "名"), "not yet");
    // Kana nouns spelt like a word's ending and a particle.
    EXPECT_EQ(Targets("関連付けが", "けが", "名"), "none");
    EXPECT_EQ(Targets("貼り付けはすでに", "はす", "名"), "none");
    EXPECT_EQ(Targets("行ったりする", "りす", "名"), "none");
}

// A katakana name ENAMDICT gives no kind is a proper noun; one spelt like an
// EDICT word is not.
TEST_F(BuiltDictionaries, UnclassifiedKatakanaNames) {
    EXPECT_EQ(translation("シュタイナー楕円", "シュタイナー", "固固"), "Steiner");
    EXPECT_EQ(Targets("アイドル状態", "アイドル", "固固"), "none");
}

// So is a katakana place, unless it is spelt like the end of an EDICT word,
// which it would cut when the word before overlaps it (スナップイン|ジケーター).
TEST_F(BuiltDictionaries, KatakanaPlaces) {
    EXPECT_EQ(translation("ユカタン半島", "ユカタン", "固固"), "Yucatan");
    EXPECT_EQ(Targets("スナップインジケーター", "ジケーター", "固固"), "none");
}

// Digits with a counter are no headword, so the number and its counter stay
// apart; other digit words stay.
TEST_F(BuiltDictionaries, NumbersWithCountersAreNoWords) {
    EXPECT_EQ(Targets("３つのファイル", "３つ", "名"), "none");
    EXPECT_EQ(Targets("５件の警告", "５件", "名"), "none");
    EXPECT_EQ(translation("１０進数", "１０進数", "名"), "decimal");
}

// An adjective's continuative links to a katakana noun as to any noun
// (ではなくテキスト "not ... but text"), not leaving く unknown.
TEST_F(BuiltDictionaries, ContinuativeBeforeAKatakanaNoun) {
    EXPECT_NE(Targets("ではなくテキスト", "なく", "形"), "none");
    EXPECT_NE(Targets("問題なく動作", "なく", "形"), "none");
}

// The preferred target words of data/je/target-words come first; a verbal
// noun's verb reading is a line of class v.
TEST_F(BuiltDictionaries, PreferredTargetWordsFirst) {
    EXPECT_EQ(translation("設定を保存", "設定", "両名"), "settings");
    EXPECT_EQ(translation("右端に揃える", "右端", "名"), "right edge");
    EXPECT_NE(Targets("設定を保存", "保存", "両名").find("\nsave\tv\n"), std::string::npos)
        << Targets("設定を保存", "保存", "両名");
}

// A noun that is a verb's continuative (渡し, 行い) carries the verb's
// reading after its own, for the segmentation that reads it as a noun
// before た; a noun that is no continuative carries none.
TEST_F(BuiltDictionaries, ContinuativeNounsCarryTheirVerb) {
    EXPECT_NE(Targets("本を渡した", "渡し", "名").find("\tv\n"), std::string::npos)
        << Targets("本を渡した", "渡し", "名");
    EXPECT_EQ(Targets("本を読む", "本", "名").find("\tv\n"), std::string::npos)
        << Targets("本を読む", "本", "名");
}

// The case patterns and semantic atoms the dependency analysis reads.
TEST_F(BuiltDictionaries, PredicatesCarryCasePatternsAndNounsSemanticAtoms) {
    const struct {
        const char* sentence;
        const char* surface;
        const char* category;
        const char* name;
        const char* value;
    } cases[] = {
        {"ファイルを開く", "開く", "五か", "cp", "[が]/[を]"},     // EDICT vi and vt
        {"ファイルを削除", "削除", "両名", "cp", "[が]/[を]"},     // WordNet: deletion
        {"ファイルを削除", "削除", "名", "cp", "[が]/[を]"},       // its plain noun too
        {"エラーが発生", "発生", "両名", "cp", "none"},            // nothing says
        {"サーバーに依存", "依存", "両名", "cp", "[が]/[に]=on"},  // the authored table
        {"ファイルを開く", "ファイル", "名", "sem", "oo"},         // JUMAN: 人工物
        {"先生が来る", "先生", "名", "sem", "oh"},                 // JUMAN: 人
        {"ファイルを開く", "を", "機能", "sem", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Property(c.sentence, c.surface, c.category, c.name), c.value) << c.sentence;
}

}  // namespace
}  // namespace je
