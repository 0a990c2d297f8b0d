// The morphological analysis over the dictionaries and tables built from
// EDICT, ENAMDICT and mecab-ipadic at build time.
#include "je-engine/morphology/morph_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "je-engine/lookup/cooccurrence_editor.h"
#include "je-engine/lookup/cooccurrence_test_writer.h"
#include "je-engine/lookup/cooccurrence_words.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

constexpr std::uint16_t kKindMask = 0x1F7F;

class MorphAnalysis : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::string folder = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/";
        tables_ = new BunsetsuTables;
        ASSERT_EQ(tables_->load_bunsetsu_dic(folder), 0);
        dictionaries_ = new TranslationDictionaries(Options());
        ASSERT_EQ(OpenDictionaries(*dictionaries_), 0);
    }
    static DictionaryOptions Options() {
        DictionaryOptions options;
        options.setting = [](std::string_view name) -> std::optional<std::string> {
            if (name == "DICT_COMM_OPTIONAL") return "jecom2/jecom3/jecom4/jecom5/jename";
            return std::nullopt;
        };
        return options;
    }
    static int OpenDictionaries(TranslationDictionaries& dictionaries) {
        const std::string folder = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/";
        return dictionaries.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                                  std::nullopt, std::nullopt, nullptr);
    }
    static void TearDownTestSuite() {
        delete dictionaries_;
        delete tables_;
    }

    // The best segmentation, words joined by "|", or the analysis result.
    std::string Segment(std::string_view utf8) {
        if (!analyzer_.SetSentence(Euc(utf8))) return "rejected";
        if (const int result = analyzer_.morph_analyze(0, kKindMask); result != 0)
            return "result " + std::to_string(result);
        std::string words;
        for (const int w : analyzer_.BestSegmentation()) {
            if (!words.empty()) words += '|';
            words += Utf8(Span(w));
        }
        return words;
    }
    // The target texts of the live words of a surface, for messages.
    std::string Texts(std::string_view surface) const {
        std::string texts;
        for (int w = 1; w < analyzer_.Lattice().count(); ++w)
            if (analyzer_.Lattice()[w].Live() && Utf8(analyzer_.Lattice()[w].surface) == surface)
                texts += "[" + std::string(analyzer_.Lattice()[w].tw_text) + "]";
        return texts;
    }
    std::string Span(int w) const {
        const SourceWord& word = analyzer_.Lattice()[w];
        return analyzer_.Registration().long_surface_get(w).size() >= kSurfaceBytes
                   ? analyzer_.Registration().long_surface_get(w)
                   : std::string(word.surface);
    }
    // Category of the word of the best segmentation that starts at `start`.
    std::string CategoryAt(int start) {
        for (const int w : analyzer_.BestSegmentation()) {
            if (analyzer_.Lattice()[w].start == start) return Utf8(analyzer_.Lattice()[w].category);
        }
        return "none";
    }
    // The record of a dictionary word the analysis of `text` made with that
    // surface; -1 for none.
    int DictionaryWord(std::string_view text) {
        Segment(text);
        const SourceWordLattice& analyzed = analyzer_.Lattice();
        int found = -1;
        for (int w = 1; w < analyzed.count(); ++w)
            if (analyzed[w].Live() && analyzed[w].entry_ref != 0 &&
                Utf8(analyzed[w].surface) == text)
                found = w;
        return found;
    }
    // A copy of the analysis's record `w` and its connection appended to
    // `lattice`, without links or properties and written as `surface`.
    int AppendCopy(SourceWordLattice& lattice, int w, const char* surface) const {
        const SourceWordLattice& analyzed = analyzer_.Lattice();
        const int copy = lattice.Append();
        static_cast<SourceWordFields&>(lattice[copy]) = analyzed[w];
        lattice.Connection(copy) = analyzed.Connection(w);
        lattice.ClearLinks(copy);
        lattice[copy].props = -1;
        std::snprintf(lattice[copy].surface, sizeof lattice[copy].surface, "%s",
                      Euc(surface).c_str());
        return copy;
    }

    static BunsetsuTables* tables_;
    static TranslationDictionaries* dictionaries_;
    std::ostringstream out_;
    MorphAnalyzer analyzer_{*tables_, *dictionaries_, true, out_};
};

// The expansion and the word forms over a lattice of their own, with their
// property area, as the analyzer wires them.
struct ExpansionPasses {
    ExpansionPasses(const TranslationDictionaries& dictionaries, const BunsetsuTables& tables)
        : expansion(dictionaries, tables, lattice), forms(lattice, sentence, *area) {
        prop_area_reset(*area);
        lattice.Reset();
        expansion.SetPropertySets(&sets);
        forms.SetPropertySets(&sets);
        forms.SetExpansion(&expansion);
    }
    std::unique_ptr<PropArea> area = std::make_unique<PropArea>();
    SharedPropertySets sets{*area};
    SourceWordLattice lattice;
    SentenceBuffer sentence;
    DefinitionExpansion expansion;
    WordFormRules forms;
};

BunsetsuTables* MorphAnalysis::tables_ = nullptr;
TranslationDictionaries* MorphAnalysis::dictionaries_ = nullptr;

// Rules that join numbers and explain katakana, seen through the whole analysis.
TEST_F(MorphAnalysis, NumbersAndKatakanaWithTheirEnglish) {
    struct Case {
        const char* sentence;
        const char* surface;  // a word of the lattice
        const char* text;     // its target text begins so
    };
    const Case cases[] = {
        {"３〜５万円", "３", "30,000\tdig\n"},
        // number words the lookup makes
        {"三百二十五人", "三百二十五", "325\tdig\n"},
        {"３０００円", "３０００", "3000\tdig\n"},
        {"’９８年に", "’９８", "'98\tdig\n"},
        {"コンピュータ（ｃｏｍｐｕｔｅｒ）を使う", "（ｃｏｍｐｕｔｅｒ）", "(computer)\tnud\n"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(Segment(c.sentence).substr(0, 6), "result") << c.sentence;
        bool found = false;
        for (int w = 1; w < analyzer_.Lattice().count() && !found; ++w) {
            const SourceWord& word = analyzer_.Lattice()[w];
            found =
                word.Live() && Utf8(word.surface) == c.surface && word.tw_text.starts_with(c.text);
        }
        EXPECT_TRUE(found) << c.sentence << " " << Texts(c.surface);
    }
}

// Letters explained by katakana in parentheses: the letters learn where the
// katakana is, the katakana learns the English word.
TEST_F(MorphAnalysis, LettersExplainedByKatakana) {
    ASSERT_NE(Segment("ｃｏｍｐｕｔｅｒ（コンピュータ）を使う").substr(0, 6), "result");
    const SourceWordLattice& lattice = analyzer_.Lattice();
    const auto prop = [&](const char* surface, const char* name) {
        for (int w = 1; w < lattice.count(); ++w) {
            std::string value;
            if (lattice[w].Live() && Utf8(lattice[w].surface) == surface &&
                prop_get(analyzer_.Properties(), lattice[w].props, name, value) == 0)
                return value;
        }
        return std::string("none");
    };
    EXPECT_EQ(prop("ｃｏｍｐｕｔｅｒ", "estkata"), "10 6");
    EXPECT_EQ(prop("（", "estk"), "l");
    EXPECT_EQ(prop("）", "estk"), "r");
    EXPECT_EQ(prop("コンピュータ", "esttw"), "computer");
}

// The forms mecab-ipadic gives a verb (EUC-JP), by its conjugation form:
// 連用形, 未然形, ...; the potential verb under "可能".
std::map<std::string, std::string> IpadicForms(const std::string& verb) {
    std::ifstream in("/usr/share/mecab/dic/ipadic/Verb.csv", std::ios::binary);
    std::map<std::string, std::string> forms;
    const std::string base = Euc(verb);
    const std::string potential = base.substr(0, base.size() - 2);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
        if (fields.size() < 11) continue;
        const std::string form = Utf8(fields[9]);
        if (fields[10] == base && !forms.contains(form)) forms[form] = Utf8(fields[0]);
        // The potential verb: the ending's e-row kana and る, a one-step verb.
        if (fields[10].size() == base.size() + 2 && fields[10].starts_with(potential) &&
            fields[10].ends_with(Euc("る")) && Utf8(fields[8]) == "一段" && form == "基本形")
            forms["可能"] = Utf8(fields[0]);
    }
    return forms;
}

// Every row of the five-step verbs in every form, the endings as
// mecab-ipadic writes them: a five-step word of that row covers the form.
TEST_F(MorphAnalysis, FiveStepVerbsInEveryForm) {
    const std::pair<const char*, const char*> verbs[] = {
        {"書く", "五か"}, {"泳ぐ", "五が"}, {"話す", "五さ"}, {"待つ", "五た"}, {"死ぬ", "五な"},
        {"遊ぶ", "五ば"}, {"読む", "五ま"}, {"取る", "五ら"}, {"買う", "五わ"}};
    struct Use {
        const char* form;  // the conjugation form of mecab-ipadic
        const char* after;
    };
    const Use uses[] = {
        {"基本形", ""},     {"連用形", "ます"},   {"連用形", "ません"}, {"連用形", "ました"},
        {"連用形", "たい"}, {"連用形", "ながら"}, {"未然形", "ない"},   {"未然形", "れる"},
        {"未然形", "せる"}, {"未然ウ接続", "う"}, {"命令ｅ", ""},       {"仮定形", "ば"},
        {"可能", ""},
    };
    for (const auto& [verb, pos] : verbs) {
        const auto forms = IpadicForms(verb);
        for (const Use& use : uses) {
            const auto form = forms.find(use.form);
            ASSERT_NE(form, forms.end()) << verb << " " << use.form;
            const std::string text = form->second + use.after;
            Segment(text);
            bool found = false;
            for (int w = 1; w < analyzer_.Lattice().count() && !found; ++w) {
                const SourceWord& word = analyzer_.Lattice()[w];
                found = word.Live() && word.start == 1 && Utf8(word.pos) == pos &&
                        Utf8(Span(w)).starts_with(form->second);
            }
            EXPECT_TRUE(found) << text;
        }
    }
}

TEST_F(MorphAnalysis, GoldenSegmentations) {
    struct Case {
        const char* sentence;
        const char* words;
    };
    const Case cases[] = {
        // conjugated verbs and adjectives
        {"食べさせられなかった", "食べ|さ|せられ|なかった"},
        {"書かれていた", "書か|れ|ていた"},
        {"美しくなかった", "美しく|なかった"},
        {"静かな部屋", "静かな|部屋"},
        {"“静か”な部屋", "“静か”な|部屋"},  // the quotes join the word
        // five-step verbs
        {"本を読みました", "本|を|読み|まし|た"},
        {"手紙を書きません", "手紙|を|書き|ません"},
        {"書こう", "書こう"},
        {"読めば", "読めば"},
        // particles and auxiliaries
        {"私は学校へ行きます。", "私|は|学校|へ|行き|ます|。"},
        {"猫が好きだ", "猫|が|好きだ"},
        // numbers in kanji and digits
        {"二千二十六年", "二千二十六|年"},
        {"３，０００円", "３，０００|円"},
        {"１，２３４個", "１，２３４|個"},
        {"１２，３４", "１２|，|３４"},
        {"３〜５万円", "３|〜|５万|円"},
        // places and addresses
        {"東京都千代田区丸の内", "東京都千代田区丸の内"},
        {"神奈川県横浜市に住む", "神奈川県横浜市|に|住む"},
        {"千代田区丸の内１丁目２番３号に住む", "千代田区丸の内１丁目２番３号|に|住む"},
        {"横浜市中区に住む", "横浜市中区|に|住む"},
        {"札幌市中央区に住む", "札幌市中央区|に|住む"},
        // katakana loanwords, alphabetic words, undefined words
        {"コンピュータを使う", "コンピュータ|を|使う"},
        {"ＰＣでメールを送る", "ＰＣ|で|メール|を|送る"},
        {"ヴョヌペラ", "ヴョヌペラ"},
        // katakana runs that no dictionary word spans: the best chain of
        // dictionary words, unknown words where it leaves gaps
        {"プリンタドライバアップデート", "プリンタドライバ|アップデート"},
        {"ゲームコントローラデザイン", "ゲーム|コントローラ|デザイン"},
        {"スーパーマーケットチェーン", "スーパーマーケット|チェーン"},
        {"ズガドンテレビを見る", "ズガドン|テレビ|を|見る"},
        {"テレビズガドン", "テレビ|ズガドン"},
        // a chain jumps an unknown stretch of three or more characters; the
        // one covering the most characters wins over longer words
        {"テレビズガドンラジオ", "テレ|ビズガ|ドン|ラジオ"},
        {"〓〓〓", "〓〓〓"},
        // list markers and bullets
        {"（１）概要", "（|１|）|概要"},
        {"●注意", "●|注意"},
        {"待ってください．．．", "待って|ください|．．．"},
        // rules a sentence's characters call for: "・" between katakana,
        // letters in brackets
        {"オーストラリア・ドル", "オーストラリア|・|ドル"},
        // no number before "・": no decimal point before a kanji numeral
        {"単項・二項", "単項|・|二項"},
        // kana lookalikes: hiragana べ inside katakana, the particle へ typed
        // in katakana after a katakana word
        {"データべース", "データベース"},
        {"ページヘ", "ページ|へ"},
        {"ページヘッダー", "ページ|ヘッダー"},
        {"イースター・サンデー（Ｅａｓｔｅｒ　Ｓｕｎｄａｙ）",
         "イースター|・|サンデー|（Ｅａｓｔｅｒ　Ｓｕｎｄａｙ）"},
    };
    for (const auto& c : cases) EXPECT_EQ(Segment(c.sentence), c.words) << c.sentence;
}

// Names of persons through the whole analysis: the surname and given name of
// the name dictionary carry (subcats wkjm), a person-name suffix (subcats jmbi).
TEST_F(MorphAnalysis, NamesOfPersons) {
    auto find = [&](int start, const char* surface, const char* category) -> int {
        const auto& lattice = analyzer_.Lattice();
        for (int w = 1; w < lattice.count(); ++w) {
            if (lattice[w].Live() && lattice[w].start == start &&
                Utf8(lattice[w].surface) == surface && Utf8(lattice[w].category) == category)
                return w;
        }
        return -1;
    };
    auto has = [&](int w, const char* value) {
        return prop_match(analyzer_.Properties(), analyzer_.Lattice()[w].props, "subcats", value) ==
               0;
    };

    ASSERT_EQ(Segment("山田太郎さんが来た"), "山田|太郎|さん|が|来た");
    const int surname = find(1, "山田", "姓固");
    const int given = find(3, "太郎", "名固");
    ASSERT_GT(surname, 0);
    ASSERT_GT(given, 0);
    EXPECT_TRUE(has(surname, "wkjm"));
    EXPECT_TRUE(has(given, "wkjm"));
    // A surname written the Japanese way keeps its links like a given name.
    EXPECT_EQ(analyzer_.Lattice().Connection(surname).conn_kind, '0');
    EXPECT_EQ(analyzer_.Lattice().Connection(given).conn_kind, '0');
    const int suffix = find(5, "さん", "名");
    ASSERT_GT(suffix, 0);
    EXPECT_TRUE(has(suffix, "jmbi"));

    // Two kanji no dictionary knows between a surname and a kanji suffix
    // become one word.
    ASSERT_NE(Segment("山田鴎蛙氏が来た").substr(0, 6), "result");
    EXPECT_GT(find(3, "鴎蛙", "両未"), 0);
    ASSERT_NE(Segment("山田鴎蛙が来た").substr(0, 6), "result");
    EXPECT_EQ(find(3, "鴎蛙", "両未"), -1);

    // A surname right after 「 is no name; after kanji it stays.
    ASSERT_NE(Segment("「田中」を読む").substr(0, 6), "result");
    EXPECT_EQ(find(2, "田中", "姓固"), -1);
    ASSERT_NE(Segment("故田中氏").substr(0, 6), "result");
    EXPECT_GT(find(2, "田中", "姓固"), 0);
}

// The gaps a katakana chain leaves are unknown words of their own, and a run
// longer than the chain walks' depth limit still leaves the lattice whole.
TEST_F(MorphAnalysis, KatakanaRunsSplitIntoChains) {
    EXPECT_EQ(Segment("ズガドンテレビ"), "ズガドン|テレビ");
    EXPECT_EQ(CategoryAt(1), "両未");
    EXPECT_NE(CategoryAt(5), "両未");
    const std::string words =
        Segment("テレビラジオゲームコントローラデザインビールグラスメーカーショップ");
    EXPECT_EQ(words.substr(0, std::string("テレビ|ラジオ|ゲーム|コントローラ|デザイン|").size()),
              "テレビ|ラジオ|ゲーム|コントローラ|デザイン|")
        << words;
    // A word of an earlier position that ends inside a run leads on to the
    // run's inner words, even when a dictionary word spans the whole run.
    Segment("文字コードセットを指定します");
    bool leadsOn = false;
    const SourceWordLattice& lattice = analyzer_.Lattice();
    for (int w = 1; w < lattice.count(); ++w) {
        if (!lattice[w].Live() || Utf8(lattice[w].surface) != "文字コード") continue;
        for (int k = 0; k < lattice[w].succ.size(); ++k)
            leadsOn = leadsOn || Utf8(lattice[lattice[w].succ[k]].surface) == "セット";
    }
    EXPECT_TRUE(leadsOn);
    // Candidates that would overflow the word table are taken back.
    std::string longRun;
    for (int i = 0; i < 20; ++i) longRun += "テレビ";
    EXPECT_NE(Segment(longRun).substr(0, 6), "result");
}

TEST_F(MorphAnalysis, WordsCarryTheirRuleAndCategory) {
    ASSERT_EQ(Segment("食べなかった"), "食べ|なかった");
    const SourceWord& verb = analyzer_.Lattice()[analyzer_.BestSegmentation()[0]];
    EXPECT_EQ(Utf8(verb.pos), "下一");
    EXPECT_STREQ(verb.conj, "stem");
    EXPECT_NE(verb.entry_ref, 0);

    struct Case {
        const char* sentence;
        int start;
        const char* category;
    };
    const Case cases[] = {
        {"３，０００円", 1, "数字"},
        {"ヴョヌペラ", 1, "両未"},
        {"〓〓", 1, "記未"},
        {"ＸＹＺＷで", 1, "英未"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(Segment(c.sentence).substr(0, 6), "result") << c.sentence;
        EXPECT_EQ(CategoryAt(c.start), c.category) << c.sentence;
    }
}

TEST_F(MorphAnalysis, WordsOfOneEntryShareTheirTranslation) {
    ASSERT_EQ(Segment("学校と学校"), "学校|と|学校");
    const auto path = analyzer_.BestSegmentation();
    const SourceWord& first = analyzer_.Lattice()[path[0]];
    EXPECT_EQ(first.tw_text.substr(0, first.tw_text.find('\t')), "school");
    EXPECT_EQ(analyzer_.Lattice()[path[2]].tw_text, first.tw_text);
    EXPECT_GE(first.tw_count, 1);
}

// The words of entries with property texts share a set built for each text;
// once the property area starts afresh the sets are built anew, and the
// words get the same properties as before.
TEST_F(MorphAnalysis, EntryPropertiesOutliveAFreshPropertyArea) {
    const std::string sentence = "学校で新しい本を読んでいる学生と先生";
    const auto properties = [&] {
        std::map<std::string, std::string> out;
        const SourceWordLattice& lattice = analyzer_.Lattice();
        for (const int w : analyzer_.BestSegmentation()) {
            std::string value;
            if (prop_get(analyzer_.Properties(), lattice[w].props, "", value) == 0)
                out[Utf8(lattice[w].surface)] = value;
        }
        return out;
    };
    ASSERT_NE(Segment(sentence).substr(0, 6), "result");
    const auto before = properties();
    ASSERT_FALSE(before.empty());
    // The area starts afresh at a sentence once cells left behind fill half
    // of it: sets no word gives up are built until they do.
    PropArea& area = analyzer_.Properties();
    while (area.cellCount <= kPropCells / 2) {
        std::int16_t left = -1;
        ASSERT_EQ(prop_update(area, &left, "", "(sem ts)", kPropReplace), 0);
    }
    const int cells = area.cellCount;
    ASSERT_NE(Segment("私は東京の大学で日本語を勉強します").substr(0, 6), "result");
    ASSERT_LT(area.cellCount, cells);
    for (int again = 0; again < 2; ++again) {
        ASSERT_NE(Segment(sentence).substr(0, 6), "result");
        EXPECT_EQ(properties(), before) << again;
    }
}

TEST_F(MorphAnalysis, ExpansionNotesServeOnlyTheRecordsTheyWereMadeFor) {
    // A dictionary word's record and connection, as the analysis made them.
    const int found = DictionaryWord("漢字");
    ASSERT_GE(found, 0);
    ExpansionPasses passes(*dictionaries_, *tables_);
    auto& [area, sets, lattice, sentence, expansion, forms] = passes;
    const auto add = [&](const char* surface) { return AppendCopy(lattice, found, surface); };
    const auto form = [&](int w) {
        std::string value;
        return prop_get(*area, lattice[w].props, "swfrm", value) == 0 ? value : "none";
    };
    const int kept = add("漢字");
    const int replaced = add("漢字");
    expansion.expand_word_definitions(kKindMask);
    const std::int16_t given = lattice[replaced].props;
    ASSERT_GE(given, 0);
    // The second record is taken back and one written in katakana takes its
    // place, with the same properties: the note of the old one is not its own.
    lattice.TruncateTo(replaced);
    ASSERT_EQ(add("カンジ"), replaced);
    ASSERT_EQ(prop_handle_copy(*area, &lattice[replaced].props, &given), 0);
    forms.set_word_form_properties(1);
    EXPECT_EQ(form(kept), "kanji");
    EXPECT_EQ(form(replaced), "kata");
}

TEST_F(MorphAnalysis, KeptMergesAreToldApartByTheirWholeKey) {
    // A dictionary word's record and connection, as the analysis made them,
    // expanded sentence after sentence by one expansion, which keeps its
    // merges: a word whose surface differs only past its first eight bytes,
    // or whose connection names a further entry, must not take the merge of
    // another.
    const int found = DictionaryWord("漢字");
    ASSERT_GE(found, 0);
    ExpansionPasses passes(*dictionaries_, *tables_);
    auto& [area, sets, lattice, sentence, expansion, forms] = passes;
    // The word's target words and written form, alone in a sentence, with
    // a further entry (0 for none) after those its connection names.
    const auto expand = [&](const char* surface, std::int32_t further) {
        lattice.Reset();
        const int w = AppendCopy(lattice, found, surface);
        auto& merged = lattice.Connection(w).merged;
        const auto free = std::find(merged.begin(), merged.end(), 0);
        EXPECT_NE(free, merged.end());
        if (free != merged.end()) *free = further;
        expansion.expand_word_definitions(kKindMask, 1, true);
        forms.set_word_form_properties(1);
        std::string form;
        if (prop_get(*area, lattice[w].props, "swfrm", form) != 0) form = "none";
        return std::make_pair(std::string(lattice[w].tw_text), form);
    };
    const std::int32_t itself = analyzer_.Lattice()[found].entry_ref;
    const std::int32_t unreadable = 3 << 22 | 1;  // no user dictionary is open
    const auto kanji = expand("漢字漢字漢字", 0);
    EXPECT_FALSE(kanji.first.empty());
    EXPECT_EQ(kanji.second, "kanji");
    EXPECT_EQ(expand("漢字漢字漢カ", 0), std::make_pair(kanji.first, std::string("other")));
    EXPECT_EQ(expand("漢字漢字漢字", itself).second, "kanji");
    EXPECT_EQ(expand("漢字漢字漢カ", itself).second, "other");
    // A further entry that cannot be read fails the merge: no target words.
    EXPECT_EQ(expand("漢字漢字漢字", unreadable).first, "");
    EXPECT_EQ(expand("漢字漢字漢字", 0), kanji);
    EXPECT_EQ(expand("漢字漢字漢カ", itself).second, "other");
    // Surfaces of sixteen bytes or more, kept apart from the merge's head,
    // told apart past that: with and without a further entry.
    EXPECT_EQ(expand("漢字漢字漢字漢字漢字", 0).second, "kanji");
    EXPECT_EQ(expand("漢字漢字漢字漢字漢カ", 0), std::make_pair(kanji.first, std::string("other")));
    EXPECT_EQ(expand("漢字漢字漢字漢字漢字", itself).second, "kanji");
    EXPECT_EQ(expand("漢字漢字漢字漢字漢カ", itself).second, "other");
    EXPECT_EQ(expand("漢字漢字漢字漢字漢字", 0).second, "kanji");
}

// The words of a sentence keep their English when the merges they took it
// from go (the dictionaries reopened) before the sentence's later words are
// expanded.
TEST_F(MorphAnalysis, TargetTextsOutlastTheMergesTheyWereTakenFrom) {
    TranslationDictionaries dictionaries(Options());
    ASSERT_EQ(OpenDictionaries(dictionaries), 0);
    ExpansionPasses passes(dictionaries, *tables_);
    auto& [area, sets, lattice, sentence, expansion, forms] = passes;
    const auto english = [&](int w) { return std::string(lattice[w].tw_text); };
    const int kanji = DictionaryWord("漢字");
    ASSERT_GE(kanji, 0);
    const int first = AppendCopy(lattice, kanji, "漢字");
    expansion.expand_word_definitions(kKindMask);
    const std::string kanjiEnglish = english(first);
    ASSERT_NE(kanjiEnglish.find("kanji"), std::string::npos) << kanjiEnglish;
    dictionaries.close_translation_dics();
    ASSERT_EQ(OpenDictionaries(dictionaries), 0);
    const int school = DictionaryWord("学校");
    ASSERT_GE(school, 0);
    const int second = AppendCopy(lattice, school, "学校");
    expansion.expand_word_definitions(kKindMask, second);
    EXPECT_NE(english(second).find("school"), std::string::npos) << english(second);
    EXPECT_EQ(english(first), kanjiEnglish);
}

TEST_F(MorphAnalysis, WordsGivenTheirFormWithTheirEntryEndAsTheFormPassLeavesThem) {
    // Kana, kanji and a clock time, as the analysis registered them, and a
    // dictionary word's record written as a clock time; expanded and given
    // their forms twice: with the forms at the expansion and without.
    Segment("花子と太郎は１２：３０に東京の大学でテストを受けた");
    const SourceWordLattice& analyzed = analyzer_.Lattice();
    int entered = -1;
    for (int w = 1; w < analyzed.count() && entered < 0; ++w)
        if (analyzed[w].Live() && analyzed[w].entry_ref != 0) entered = w;
    ASSERT_GE(entered, 0);
    struct Pass {
        std::unique_ptr<PropArea> area = std::make_unique<PropArea>();
        SharedPropertySets sets{*area};
        SourceWordLattice lattice;
        SentenceBuffer sentence;
        std::unique_ptr<DefinitionExpansion> expansion;
        std::unique_ptr<WordFormRules> forms;
    };
    const auto run = [&](Pass& pass, bool formsFollow) {
        prop_area_reset(*pass.area);
        pass.lattice.Reset();
        pass.expansion =
            std::make_unique<DefinitionExpansion>(*dictionaries_, *tables_, pass.lattice);
        pass.expansion->SetPropertySets(&pass.sets);
        pass.forms = std::make_unique<WordFormRules>(pass.lattice, pass.sentence, *pass.area);
        pass.forms->SetPropertySets(&pass.sets);
        pass.forms->SetExpansion(pass.expansion.get());
        for (int w = 1; w < analyzed.count(); ++w) {
            if (!analyzed[w].Live() || w == analyzed.end()) continue;
            const int copy = pass.lattice.Append();
            static_cast<SourceWordFields&>(pass.lattice[copy]) = analyzed[w];
            pass.lattice.Connection(copy) = analyzed.Connection(w);
            pass.lattice.ClearLinks(copy);
            pass.lattice[copy].props = -1;
            pass.lattice[copy].gender = 0;
        }
        const int time = pass.lattice.Append();
        static_cast<SourceWordFields&>(pass.lattice[time]) = analyzed[entered];
        pass.lattice.Connection(time) = analyzed.Connection(entered);
        pass.lattice.ClearLinks(time);
        pass.lattice[time].props = -1;
        std::snprintf(pass.lattice[time].surface, sizeof pass.lattice[time].surface, "%s",
                      Euc("１２：３０").c_str());
        pass.expansion->expand_word_definitions(kKindMask, 1, formsFollow);
        pass.forms->set_word_form_properties(1);
    };
    Pass early;
    Pass late;
    run(early, true);
    run(late, false);
    ASSERT_EQ(early.lattice.count(), late.lattice.count());
    int times = 0;
    for (int w = 1; w < early.lattice.count(); ++w) {
        std::string mine;
        std::string theirs;
        ASSERT_EQ(prop_get(*early.area, early.lattice[w].props, "", mine), 0);
        ASSERT_EQ(prop_get(*late.area, late.lattice[w].props, "", theirs), 0);
        EXPECT_EQ(mine, theirs) << Utf8(early.lattice[w].surface);
        EXPECT_EQ(early.lattice[w].gender, late.lattice[w].gender);
        times += mine.find("(digstr time)") != std::string::npos;
    }
    EXPECT_GT(times, 1);
}

TEST_F(MorphAnalysis, KatakanaRomanisation) {
    SourceWordLattice lattice;
    DefinitionExpansion expansion(*dictionaries_, *tables_, lattice);
    struct Case {
        const char* katakana;
        bool unitByUnit;
        const char* letters;
    };
    const Case cases[] = {
        {"ジョン", false, "John"},      // a chunk of the name table
        {"ヴョヌペラ", false, ""},      // no chunk, KATA_ROMAN off
        {"カップ", true, "KAPPU"},      // small ッ doubles the next consonant
        {"シンブン", true, "SHIMBUN"},  // N before B
        {"ラーメン", true, "RAMEN"},    // long vowel after letters
        {"カッ", true, "KATSU"},        // a final small ッ
        {"ツィター", true, "TSITA"},    // the small vowels of loanwords
        {"フュージョン", true, "FYUJON"}, {"ドゥ", true, "DU"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expansion.RomanizedText(Euc(c.katakana), c.unitByUnit), c.letters) << c.katakana;
    // A name's words each take a capital, hiragana read as katakana.
    EXPECT_EQ(analyzer_.ReadingLetters(Euc("ヤマモト・ケンジ")), "Yamamoto Kenji");
    EXPECT_EQ(analyzer_.ReadingLetters(Euc("さくらだ")), "Sakurada");
}

TEST_F(MorphAnalysis, AddressesBecomeOneWord) {
    ASSERT_EQ(Segment("千代田区丸の内１−２−３に住む"), "千代田区丸の内１−２−３|に|住む");
    const SourceWord& address = analyzer_.Lattice()[analyzer_.BestSegmentation()[0]];
    EXPECT_EQ(Utf8(address.category), "地固");
    EXPECT_STREQ(address.pos, "MKY");
    EXPECT_TRUE(address.word_flags & kCharAddress);
    EXPECT_EQ(address.tw_text.substr(0, address.tw_text.find('\t')),
              "1-2-3, Marunouchi, Chiyodaku");
    ASSERT_EQ(analyzer_.Addresses().size(), 1u);
    EXPECT_EQ(analyzer_.Addresses()[0].length, 12);
    EXPECT_TRUE(analyzer_.Sentence().Flags(11) & kCharAddress);
    EXPECT_FALSE(analyzer_.Sentence().Flags(12) & kCharAddress);  // に
}

// Block numbers in 丁目, 番 and 号, and the wards of a designated city, join
// their address; the English names the units from the smallest.
TEST_F(MorphAnalysis, AddressEnglish) {
    const std::pair<const char*, const char*> cases[] = {
        {"千代田区丸の内１丁目２番３号に住む", "1-2-3, Marunouchi, Chiyodaku"},
        {"東京都千代田区丸の内二丁目に住む", "2-chome, Marunouchi, Chiyodaku, Toukyouto"},
        {"横浜市中区に住む", "Nakaku, Yokohamashi"},
        {"札幌市中央区に住む", "Chuuouku, Sapporoshi"},
    };
    for (const auto& [sentence, english] : cases) {
        Segment(sentence);
        const SourceWord& address = analyzer_.Lattice()[analyzer_.BestSegmentation()[0]];
        EXPECT_EQ(Utf8(address.category), "地固") << sentence;
        EXPECT_EQ(address.tw_text.substr(0, address.tw_text.find('\t')), english) << sentence;
    }
}

// A place name before an excluded character is looked up in its own
// stretch of text, and the address after it stays whole.
TEST_F(MorphAnalysis, AnAddressAfterAnExcludedCharacterBecomesOneWord) {
    ASSERT_TRUE(analyzer_.SetSentence(Euc("港、千代田区丸の内１−２−３に住む")));
    analyzer_.Sentence().sentence_char_flags[1] |= kCharExcluded;
    ASSERT_EQ(analyzer_.morph_analyze(0, kKindMask), 0);
    ASSERT_EQ(analyzer_.Addresses().size(), 1u);
    EXPECT_EQ(analyzer_.Addresses()[0].start, 3);
    EXPECT_EQ(analyzer_.Addresses()[0].length, 12);
    EXPECT_EQ(analyzer_.Addresses()[0].english, "1-2-3, Marunouchi, Chiyodaku");
}

// The names of an address are listed for the sentences after it: each
// place of a listed name gets a word with the listed English, the names of
// one place in the reverse of their listing (the name without its 区
// after the name).
TEST_F(MorphAnalysis, ListedAddressNamesBecomeWordsLater) {
    Segment("千代田区丸の内１−２−３に住む");
    Segment("丸の内から千代田区へ行く、丸の内");
    const SourceWordLattice& lattice = analyzer_.Lattice();
    std::vector<std::pair<int, std::string>> listed;  // start, English
    for (int w = 1; w < lattice.count(); ++w) {
        const SourceWord& word = lattice[w];
        if (w == lattice.end() || !word.Live() || Utf8(word.category) != "地固") continue;
        listed.emplace_back(word.start, word.tw_text.substr(0, word.tw_text.find('\t')));
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "Marunouchi"}, {6, "Chiyoda"}, {6, "Chiyodaku"}, {14, "Marunouchi"}};
    EXPECT_EQ(listed, expected);
}

TEST_F(MorphAnalysis, APostalCodeBeforeAnAddressJoinsIt) {
    struct Case {
        const char* sentence;
        const char* address;  // the first word
        const char* english;
    };
    const Case cases[] = {
        {"〒１００−０００１　千代田区丸の内１−２−３に住む",
         "〒１００−０００１　千代田区丸の内１−２−３", "1-2-3, Marunouchi, Chiyodaku, 100-0001"},
        {"郵便番号１０００００５千代田区丸の内に住む", "郵便番号１０００００５千代田区丸の内",
         "Marunouchi, Chiyodaku, 1000005"},
        {"１００−０１　千代田区丸の内に住む", "１００−０１　千代田区丸の内",
         "Marunouchi, Chiyodaku, 100-01"},
        // Five digits are no postal code.
        {"１２３４５　千代田区丸の内に住む", "千代田区丸の内", "Marunouchi, Chiyodaku"},
    };
    for (const auto& c : cases) {
        Segment(c.sentence);
        ASSERT_FALSE(analyzer_.Addresses().empty()) << c.sentence;
        const AddressBlock& block = analyzer_.Addresses()[0];
        EXPECT_EQ(Utf8(analyzer_.Sentence().sentence_chars.substr(2 * (block.start - 1),
                                                                  2 * block.length)),
                  c.address)
            << c.sentence;
        EXPECT_EQ(block.english, c.english) << c.sentence;
    }
}

TEST_F(MorphAnalysis, SingleWordKeepsTheWordsOfItsFirstPosition) {
    ASSERT_TRUE(analyzer_.SetSentence(Euc("学校へ")));
    ASSERT_EQ(analyzer_.morph_analyze(1, 0x3F7F), 0);
    const SourceWordLattice& lattice = analyzer_.Lattice();
    bool school = false;
    for (int w = 1; w < lattice.count(); ++w) {
        if (w == lattice.end() || !lattice[w].Live()) continue;
        EXPECT_EQ(lattice[w].start, 1) << Utf8(lattice[w].surface);
        school = school || Utf8(lattice[w].surface) == "学校";
    }
    EXPECT_TRUE(school);
}

TEST_F(MorphAnalysis, KanaLookalikesAreReadAsKatakana) {
    EXPECT_EQ(Segment("アり"), Utf8(Euc("アリ")));
    EXPECT_EQ(Utf8(analyzer_.Sentence().sentence_chars), "アリ");
    // The sentence as the analysis reads it: a lookalike beside katakana and
    // a box dash between digits are changed, their neighbours in the
    // character table (な, a hiragana whose trail byte shares their bits)
    // and other places are not.
    const struct {
        const char* text;
        const char* read;
    } cases[] = {
        {"アりア", "アリア"},
        {"ぺア", "ペア"},
        {"３─４", "３−４"},
        {"アなア", "アなア"},
        {"か─か", "か─か"},
        {"ありがとう", "ありがとう"},
        // Characters are looked for eight at a time: a lookalike first in a
        // block, one last in a block and a dash in a short last block.
        {"あいうえおかきアりア", "あいうえおかきアリア"},
        {"あいうえおか漢ぺアけ", "あいうえおか漢ペアけ"},
        {"あいうえおかきくけこさしすせそ３─４", "あいうえおかきくけこさしすせそ３−４"},
    };
    for (const auto& c : cases) {
        Segment(c.text);
        EXPECT_EQ(Utf8(analyzer_.Sentence().sentence_chars), c.read) << c.text;
    }
}

// Links are made once and kept in both lists: no list names a word twice,
// and each link stands in the lists of both its words, through a walk that
// takes words back, backs up and compacts a full table.
TEST_F(MorphAnalysis, EveryLinkStandsOnceInBothLists) {
    std::string full;
    for (int i = 0; i < 40; ++i) full += "行";
    for (const std::string& sentence :
         {std::string("猫が好きだ"), std::string("東京都港区の山田さんに「新しい」本を送った"),
          std::string("ファイルを開けませんでした。"), full}) {
        Segment(sentence);
        const SourceWordLattice& lattice = analyzer_.Lattice();
        for (int w = 0; w < lattice.count(); ++w) {
            if (!lattice[w].Live() && w != lattice.end()) continue;
            for (const auto& [list, other] :
                 {std::pair{&lattice[w].succ, &SourceWordFields::pred},
                  std::pair{&lattice[w].pred, &SourceWordFields::succ}}) {
                for (int k = 0; k < list->size(); ++k) {
                    const int x = (*list)[k];
                    for (int j = k + 1; j < list->size(); ++j)
                        EXPECT_NE((*list)[j], x) << sentence << " word " << w;
                    ASSERT_LT(x, lattice.count()) << sentence;
                    EXPECT_TRUE((lattice[x].*other).contains(static_cast<std::uint8_t>(w)))
                        << sentence << " link " << w << " " << x;
                }
            }
        }
    }
}

TEST_F(MorphAnalysis, BadInputAndOverflow) {
    EXPECT_FALSE(analyzer_.SetSentence("abc"));                     // not two-byte characters
    EXPECT_FALSE(analyzer_.SetSentence(std::string(500, '\xA4')));  // beyond 249 characters
    // Every 「行」 has several dictionary words: the table of 200 runs over.
    std::string many;
    for (int i = 0; i < 120; ++i) many += "行";
    EXPECT_EQ(Segment(many), "result -1");
    EXPECT_NE(out_.str().find("***** swlist overflow"), std::string::npos);
    // The analysis starts afresh for the next sentence.
    EXPECT_EQ(Segment("猫が好きだ"), "猫|が|好きだ");
}

// An analyzer over dictionaries written for the test.
class OwnDictionaries {
  public:
    explicit OwnDictionaries(const std::vector<TranslationDictionaryWord>& common) {
        TranslationDictionaryLayout functionWords;
        functionWords.functionWordDictionary = true;
        const std::string fw = testing::WriteDictionary(
            folder_, "jefzk.dic", {testing::Word("に", "機能", "in\tpre\n")}, functionWords);
        opened_ = dictionaries_.open_translation_dics(
                      fw, testing::WriteDictionary(folder_, "jecom.dic", common), std::nullopt,
                      std::nullopt, nullptr) == 0 &&
                  tables_.load_bunsetsu_dic(std::string(ZT_BINARY_DIR) + "/share/ztpro/je") == 0;
    }
    MorphAnalyzer& Analyzer() { return analyzer_; }
    // Words of the best segmentation with their categories.
    std::string Segment(std::string_view sentence) {
        if (!opened_) return "not opened";
        if (!analyzer_.SetSentence(Euc(sentence))) return "rejected";
        if (const int result = analyzer_.morph_analyze(0, kKindMask); result != 0)
            return "result " + std::to_string(result);
        std::string words;
        for (const int w : analyzer_.BestSegmentation()) {
            const SourceWord& word = analyzer_.Lattice()[w];
            if (!words.empty()) words += '|';
            words += Utf8(word.surface) + "/" + Utf8(word.category);
        }
        return words;
    }

  private:
    testing::TemporaryFolder folder_;
    TranslationDictionaries dictionaries_;
    BunsetsuTables tables_;
    bool opened_ = false;
    MorphAnalyzer analyzer_{tables_, dictionaries_};
};

std::string SegmentOver(const std::vector<TranslationDictionaryWord>& common,
                        std::string_view sentence) {
    return OwnDictionaries(common).Segment(sentence);
}

TEST(MorphAnalysisOwnDictionaries, AListedPlaceNameGivesItsEnglishOnlyToATown) {
    OwnDictionaries own({testing::Word("港町", "地固", "Minatomachi old\tn\n"),
                         testing::Word("横浜", "地固", "Yokohama old\tn\n")});
    ASSERT_EQ(own.Segment("港町"), "港町/地固");  // opens the list
    for (const char* name : {"港町", "横浜"}) {
        ProperNoun noun;
        noun.surface = Euc(name);
        noun.length = 2;
        noun.pos = noun.category = Euc("地固");
        noun.text = "listed\tnam,X\x02t\n";
        own.Analyzer().ProperNouns().Add(noun);
    }
    const auto english = [&](const char* sentence) {
        own.Segment(sentence);
        std::string text;
        const SourceWordLattice& lattice = own.Analyzer().Lattice();
        for (int w = 1; w < lattice.count(); ++w) {
            if (lattice[w].start == 1 && Utf8(lattice[w].pos) == "地固") text += lattice[w].tw_text;
        }
        return text;
    };
    EXPECT_EQ(english("港町に"), "listed\tnam,X\x02t\nMinatomachi old\tn\n");
    EXPECT_EQ(english("横浜に"), "Yokohama old\tn\n");
}

TEST(MorphAnalysisOwnDictionaries, ACaseWordBeforeADeadEndMakesTheWalkBackUp) {
    // 田 is found only as a case word, which no registration rule takes:
    // the walk is stuck after it.
    const auto words = [](const char* caseCategory) {
        return std::vector{testing::Word("山", "名", "mountain\tn\n"),
                           testing::Word("田", caseCategory, "field\tn\n"),
                           testing::Word("格", "名", "case\tn\n")};
    };
    EXPECT_EQ(SegmentOver(words("助"), "山田格"), "山/名|田/両未|格/名");
    // A case word: the walk backs up and reads again before it.
    EXPECT_EQ(SegmentOver(words("格助"), "山田格"), "山田/両未|格/名");
    // Not after an opening bracket, nor before hiragana.
    for (const char* sentence : {"「田格", "山田に"})
        EXPECT_EQ(SegmentOver(words("格助"), sentence), SegmentOver(words("助"), sentence))
            << sentence;
}

// A word found in a common and a user dictionary merges their trailing
// texts too only when both dictionaries carry their flag and the engine's
// option byte lets it through.
TEST(MorphAnalysisOwnDictionaries, FlaggedDictionariesAskForTrailingTexts) {
    struct Case {
        bool commonFlag;
        bool userFlag;
        std::uint8_t option;
        bool trailing;
    };
    const Case cases[] = {{true, true, 1, true},
                          {true, false, 1, false},
                          {false, true, 1, false},
                          {true, true, 0, false}};
    BunsetsuTables tables;
    for (const Case& c : cases) {
        testing::TemporaryFolder folder;
        TranslationDictionaryLayout functionWords;
        functionWords.functionWordDictionary = true;
        const std::string fw = testing::WriteDictionary(
            folder, "jefzk.dic", {testing::Word("に", "機能", "in\tpre\n")}, functionWords);
        TranslationDictionaryLayout common;
        common.perDictionaryOption = c.commonFlag;
        TranslationDictionaryLayout user;
        user.perDictionaryOption = c.userFlag;
        const auto word = testing::Word("語", "名", "word\tn\n");
        TranslationDictionaries dictionaries;
        ASSERT_EQ(
            dictionaries.open_translation_dics(
                fw, testing::WriteDictionary(folder, "jecom.dic", {word}, common), std::nullopt,
                testing::WriteDictionary(folder, "mine.jud", {word}, user), nullptr),
            0);
        SourceWordLattice lattice;
        lattice.Reset();
        DefinitionExpansion expansion(dictionaries, tables, lattice);
        expansion.SetOptionByte(c.option);
        const int w = lattice.Append();
        lattice[w].entry_ref = 1 << 22;                 // the common dictionary's first entry
        lattice.Connection(w).merged[0] = 3 << 22 | 1;  // and the user dictionary's
        EXPECT_EQ((expansion.WordKindMask(w, kKindMask) & kRequestTrailingText) != 0, c.trailing)
            << c.commonFlag << c.userFlag << int(c.option);
        EXPECT_EQ(expansion.WordKindMask(w, kKindMask) & ~kRequestTrailingText, kKindMask);
    }
}

TEST(MorphAnalysisOwnDictionaries, LongTranslationsKeepWholeLinesWithinTheField) {
    testing::TemporaryFolder folder;
    TranslationDictionaryLayout functionWords;
    functionWords.functionWordDictionary = true;
    const std::string fw = testing::WriteDictionary(
        folder, "jefzk.dic", {testing::Word("に", "機能", "in\tpre\n")}, functionWords);
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "translation number " + std::to_string(i) + "\tn\n";
    const std::string common =
        testing::WriteDictionary(folder, "jecom.dic", {testing::Word("長語", "名", lines)});
    TranslationDictionaries dictionaries;
    ASSERT_EQ(dictionaries.open_translation_dics(fw, common, std::nullopt, std::nullopt, nullptr),
              0);
    BunsetsuTables tables;
    ASSERT_EQ(tables.load_bunsetsu_dic(std::string(ZT_BINARY_DIR) + "/share/ztpro/je"), 0);
    std::ostringstream out;
    MorphAnalyzer analyzer(tables, dictionaries, true, out);
    ASSERT_TRUE(analyzer.SetSentence(Euc("長語")));
    ASSERT_EQ(analyzer.morph_analyze(0, kKindMask), 0);
    const auto path = analyzer.BestSegmentation();
    ASSERT_EQ(path.size(), 1u);
    const std::string_view text = analyzer.Lattice()[path[0]].tw_text;
    EXPECT_LT(text.size(), 600u);
    EXPECT_GT(text.size(), 500u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.substr(0, text.find('\t')), "translation number 0");
    EXPECT_NE(out.str().find("*** ddefexpand trbuf overfolw"), std::string::npos);
}

}  // namespace
}  // namespace je

namespace je {
namespace {

void WriteUserDictionary(const std::string& path, const TranslationDictionaryWord& word) {
    TranslationDictionaryWriter writer(TranslationDictionaryLayout{});
    writer.Add(word);
    const auto bytes = writer.Build();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST_F(MorphAnalysis, TranslationsFollowAUserDictionaryReload) {
    const std::string folder = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/";
    testing::TemporaryFolder temporary;
    auto writeUser = [&](std::string_view translation) {
        WriteUserDictionary(temporary / "mine.jud", testing::Word("ズィッパラ", "名", translation));
    };
    writeUser("zipper\tn\n");
    TranslationDictionaries dictionaries;
    ASSERT_EQ(dictionaries.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                                 std::nullopt, temporary / "mine.jud", nullptr),
              0);
    MorphAnalyzer analyzer(*tables_, dictionaries);
    auto translation = [&]() -> std::string {
        if (!analyzer.SetSentence(Euc("ズィッパラを使う。")) ||
            analyzer.morph_analyze(0, kKindMask) != 0)
            return "failed";
        for (const int w : analyzer.BestSegmentation()) {
            if (Utf8(analyzer.Lattice()[w].surface) == "ズィッパラ")
                return std::string(analyzer.Lattice()[w].tw_text);
        }
        return "none";
    };
    EXPECT_EQ(translation(), "zipper\tn\n");
    EXPECT_EQ(translation(), "zipper\tn\n");
    writeUser("fastener\tn\n");
    ASSERT_EQ(dictionaries.tdic_reload_user_dics(), 0);
    EXPECT_EQ(translation(), "fastener\tn\n");
}

}  // namespace
}  // namespace je

namespace je {
namespace {

// Words found through a digit placeholder or a loose kana match.
TEST_F(MorphAnalysis, NumbersFillTemplatesAndLooseMatchesAreMarked) {
    testing::TemporaryFolder folder;
    TranslationDictionaryLayout functionWords;
    functionWords.functionWordDictionary = true;
    const std::string fw = testing::WriteDictionary(
        folder, "jefzk.dic", {testing::Word("に", "機能", "in\tpre\n")}, functionWords);
    auto perPack = testing::Word("個入り", "名", "pack of <1>\tn\n");
    perPack.key = "\xA3\xAF" + perPack.key;  // the digit placeholder
    const std::string common = testing::WriteDictionary(
        folder, "jecom.dic", {perPack, testing::Word("ジャンボリ", "名", "jamboree\tn\n")});
    DictionaryOptions options;
    options.setting = [](std::string_view name) -> std::optional<std::string> {
        if (name == "SOKUON_MODE") return "1";
        return std::nullopt;
    };
    TranslationDictionaries dictionaries(options);
    ASSERT_EQ(dictionaries.open_translation_dics(fw, common, std::nullopt, std::nullopt, nullptr),
              0);
    MorphAnalyzer analyzer(*tables_, dictionaries);
    // The one word of the best segmentation.
    auto analyse = [&](std::string_view utf8) -> const SourceWord* {
        if (!analyzer.SetSentence(Euc(utf8)) || analyzer.morph_analyze(0, kKindMask) != 0)
            return nullptr;
        const auto path = analyzer.BestSegmentation();
        return path.size() == 1 ? &analyzer.Lattice()[path[0]] : nullptr;
    };
    auto subcats = [&](const SourceWord& word) {
        std::string value;
        return prop_get(analyzer.Properties(), word.props, "subcats", value) == 0 ? value : "none";
    };
    const std::pair<const char*, const char*> numbers[] = {{"１２", "12"}, {"３", "3"}};
    for (const auto& [number, digits] : numbers) {
        const SourceWord* pack = analyse(std::string(number) + "個入り");
        ASSERT_NE(pack, nullptr) << digits;
        EXPECT_GE(pack->hit_index, 0);
        EXPECT_EQ(pack->tw_text, "pack of " + std::string(digits) + "\tn\n");
        EXPECT_EQ(subcats(*pack), "none");  // the number is no difference
    }
    const SourceWord* loose = analyse("ジヤンボリ");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(Utf8(loose->surface), "ジャンボリ");
    EXPECT_EQ(loose->hit_index, -1);
    EXPECT_EQ(subcats(*loose), "fm1");
}

}  // namespace
}  // namespace je

namespace je {
namespace {

// The longest-match reduction: an address word takes the place of the
// shorter place names and suffixes under it.
TEST_F(MorphAnalysis, NoShorterChainStaysUnderAnAddress) {
    ASSERT_EQ(Segment("神奈川県横浜市に住む"), "神奈川県横浜市|に|住む");
    const SourceWordLattice& lattice = analyzer_.Lattice();
    for (int w = 1; w < lattice.count(); ++w) {
        if (w != lattice.end() && lattice[w].Live() && lattice[w].start <= 7) {
            EXPECT_EQ(Utf8(lattice[w].surface), "神奈川県横浜市");
        }
    }
}

}  // namespace
}  // namespace je

namespace je {
namespace {

// Nodes as "surface:translation up to its tab", the comma as ",".
std::string NodeTexts(const std::vector<AddressNode>& nodes) {
    std::string texts;
    for (const AddressNode& node : nodes) {
        if (!texts.empty()) texts += ' ';
        texts += node.lineBreakComma ? std::string(",")
                                     : Utf8(node.surface) + ":" +
                                           node.translation.substr(0, node.translation.find('\t'));
    }
    return texts;
}

TEST_F(MorphAnalysis, AddressNodesAreHandedOverBeforeTheirWord) {
    struct Case {
        const char* sentence;
        const char* nodes;
    };
    const Case cases[] = {
        {"千代田区丸の内１−２−３に住む", "１−２−３:1-2-3 , 丸の内:Marunouchi , 千代田区:Chiyodaku"},
        {"〒１００−０００１　千代田区丸の内に住む",
         "丸の内:Marunouchi , 千代田区:Chiyodaku , 〒１００−０００１　:100-0001"},
        // a name between 字 (大字) and the numbers: a node of its own, then 字
        {"神奈川県横浜市字山田１２３番地に住む",
         "１２３番地:123 , 山田:Yamata 字: , 横浜市:Yokohamashi , 神奈川県:Kanagawaken"},
        {"神奈川県横浜市大字山田１２３番地に住む",
         "１２３番地:123 , 山田:Yamata 大字: , 横浜市:Yokohamashi , 神奈川県:Kanagawaken"},
    };
    for (const auto& c : cases) {
        Segment(c.sentence);
        ASSERT_EQ(analyzer_.Addresses().size(), 1u) << c.sentence;
        EXPECT_EQ(NodeTexts(analyzer_.Addresses()[0].nodes), c.nodes) << c.sentence;
    }
    // The sentence's words with the address nodes before the address word.
    ASSERT_EQ(Segment("千代田区丸の内１−２−３に住む"), "千代田区丸の内１−２−３|に|住む");
    TwLink links;
    for (const int w : analyzer_.BestSegmentation()) {
        const SourceWord& word = analyzer_.Lattice()[w];
        links.order.push_back(static_cast<int>(links.nodes.size()));
        links.nodes.push_back(
            {word.start, word.word_flags, word.surface, std::string(word.tw_text)});
    }
    ASSERT_EQ(analyzer_.twlink_build(links), 0);
    std::string order;
    for (const int n : links.order)
        order += links.nodes[n].translation.substr(0, links.nodes[n].translation.find('\t')) + "|";
    EXPECT_EQ(order, "1-2-3|,|Marunouchi|,|Chiyodaku|1-2-3, Marunouchi, Chiyodaku|at|to live|");
    EXPECT_TRUE(analyzer_.Addresses().empty());
}

TEST(AddressBlocks, APrefectureAloneLosesKen) {
    const auto block = [](std::size_t nodes, const char* numberPos) {
        AddressBlock b;
        b.nodes.resize(nodes);
        b.nodes.front().pos = numberPos;
        b.nodes.back().surface = Euc("奈良県");
        b.nodes.back().translation = "Nara-ken\tnam,X\x02t\n";
        ken_suffix_fix(b);
        return b.nodes.back().translation;
    };
    EXPECT_EQ(block(3, "MKY"), "Nara\tnam,X\x02t\n");
    EXPECT_EQ(block(5, "MKY"), "Nara-ken\tnam,X\x02t\n");  // a long address keeps it
    EXPECT_EQ(block(3, "ZKK"), "Nara-ken\tnam,X\x02t\n");  // so does one with numbers
}

}  // namespace
}  // namespace je

namespace je {
namespace {

TEST_F(MorphAnalysis, AUserPlaceNameTakesOverTheAddressNodesItCovers) {
    const std::string folder = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/";
    testing::TemporaryFolder temporary;
    WriteUserDictionary(temporary / "mine.jud",
                        testing::Word("丸の内", "地固", "Maru-no-uchi\tn\n"));
    TranslationDictionaries dictionaries;
    ASSERT_EQ(dictionaries.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                                 std::nullopt, temporary / "mine.jud", nullptr),
              0);
    MorphAnalyzer analyzer(*tables_, dictionaries);
    ASSERT_TRUE(analyzer.SetSentence(Euc("千代田区丸の内１−２−３に住む")));
    ASSERT_EQ(analyzer.morph_analyze(0, kKindMask), 0);
    ASSERT_EQ(analyzer.Addresses().size(), 1u);
    const AddressBlock& block = analyzer.Addresses()[0];
    EXPECT_EQ(NodeTexts(block.nodes), "１−２−３:1-2-3 , 丸の内:Maru-no-uchi , 千代田区:Chiyodaku");
    EXPECT_EQ(block.english, "1-2-3, Maru-no-uchi, Chiyodaku");
    EXPECT_EQ(block.start, 1);
    EXPECT_EQ(block.length, 12);
}

}  // namespace
}  // namespace je

namespace je {
namespace {

TEST_F(MorphAnalysis, AHeadingOfLettersDigitsAndSpacesIsOneWord) {
    const auto heading = [&](const char* utf8, bool flagged) {
        if (!analyzer_.SetSentence(Euc(utf8))) return std::string("rejected");
        if (flagged) {
            for (auto& flags : analyzer_.Sentence().sentence_char_flags) flags |= kCharLeadingAlnum;
        }
        if (analyzer_.morph_analyze(0, kKindMask) != 0) return std::string("failed");
        std::string words;
        for (const int w : analyzer_.BestSegmentation()) {
            const SourceWord& word = analyzer_.Lattice()[w];
            words += Utf8(word.surface) + "=" +
                     std::string(word.tw_text.substr(0, word.tw_text.find('\t'))) + "|";
        }
        return words;
    };
    EXPECT_EQ(heading("ＡＢＣ　１２３", true), "ＡＢＣ　１２３=ABC 123|");
    // Without the driver's flags, without an inner space or with other
    // characters it is analysed as usual.
    for (const auto& [text, flagged] :
         {std::pair{"ＡＢＣ　１２３", false}, std::pair{"ＡＢＣ１２３　", true},
          std::pair{"ＡＢＣ　本", true}}) {
        const std::string words = heading(text, flagged);
        EXPECT_GT(std::count(words.begin(), words.end(), '|'), 1) << words;
    }
}

std::string English(const SourceWord& word) {
    return std::string(word.tw_text.substr(0, word.tw_text.find('\t')));
}

TEST_F(MorphAnalysis, PlaceNamesOfAnAddressAreFoundInLaterSentences) {
    ASSERT_EQ(Segment("神奈川県横浜市に住む"), "神奈川県横浜市|に|住む");
    std::string listed;
    for (const ProperNoun& noun : analyzer_.ProperNouns().Items())
        listed += Utf8(noun.surface) + "=" + noun.text.substr(0, noun.text.find('\t')) + " ";
    EXPECT_EQ(listed, "横浜市=Yokohamashi 横浜=Yokohama 神奈川県=Kanagawaken 神奈川=Kanagawa ");

    struct Case {
        const char* sentence;
        const char* words;
        const char* english;  // of the first word
    };
    const Case cases[] = {
        {"横浜市で働く", "横浜市|で|働く", "Yokohamashi"},
        {"横浜で働く", "横浜|で|働く", "Yokohama"},
        {"神奈川の海", "神奈川|の|海", "Kanagawa"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Segment(c.sentence), c.words) << c.sentence;
        const std::string first = Span(analyzer_.BestSegmentation()[0]);
        const SourceWordLattice& lattice = analyzer_.Lattice();
        int names = 0;
        for (int w = 1; w < lattice.count(); ++w) {
            const SourceWord& word = lattice[w];
            if (word.start != 1 || word.surface != first || Utf8(word.category) != "地固") continue;
            ++names;
            EXPECT_STREQ(word.pos, "MKY");
            EXPECT_EQ(English(word), c.english);
            EXPECT_FALSE(word.succ.size() == 0);
        }
        EXPECT_EQ(names, 1) << c.sentence;
    }
}

class MaskingEverything : public MaskDictionary {
  public:
    bool Holds(std::string_view, std::string_view, const std::string_view*) const override {
        return true;
    }
};

TEST_F(MorphAnalysis, ListedNamesAndTheWordsAlreadyThere) {
    Segment("本");  // opens the list with the dictionaries
    const auto listed = [](const char* surface, const char* pos, const char* category) {
        ProperNoun noun;
        noun.surface = Euc(surface);
        noun.length = static_cast<std::uint8_t>(noun.surface.size() / 2);
        noun.pos = Euc(pos);
        noun.category = Euc(category);
        noun.text = "Yokohama\tnam,X\x02t\n";
        return noun;
    };
    // A word of the same kind and length takes the listed English first and
    // keeps its own after it; the links into it are marked.
    analyzer_.ProperNouns().Add(listed("横浜", "姓固", "姓固"));
    ASSERT_EQ(Segment("横浜で働く"), "横浜|で|働く");
    const SourceWordLattice& lattice = analyzer_.Lattice();
    int surnames = 0;
    for (int w = 1; w < lattice.count(); ++w) {
        const SourceWord& word = lattice[w];
        if (word.start != 1 || word.length != 2 || Utf8(word.pos) != "姓固") continue;
        ++surnames;
        EXPECT_EQ(English(word), "Yokohama");
        EXPECT_NE(word.tw_text.find("\nKoyohama\t"), std::string::npos) << word.tw_text;
        ASSERT_EQ(word.pred.size(), 1);
        const SourceWord& top = lattice[word.pred[0]];
        for (int k = 0; k < top.succ.size(); ++k) {
            if (top.succ[k] == w) {
                EXPECT_TRUE(top.succ.Attr(k) & kLinkListedName);
            }
        }
    }
    EXPECT_EQ(surnames, 1);  // no second word was added

    // A masked name is never added.
    analyzer_.ProperNouns().Add(listed("浜で", "MKY", "地固"));
    const MaskingEverything mask;
    analyzer_.SetMaskSwitch(true, &mask);
    Segment("横浜で働く");
    for (int w = 1; w < lattice.count(); ++w) EXPECT_NE(Utf8(lattice[w].surface), "浜で");
    analyzer_.SetMaskSwitch(false);
    Segment("横浜で働く");
    bool added = false;
    for (int w = 1; w < lattice.count(); ++w) added |= Utf8(lattice[w].surface) == "浜で";
    EXPECT_TRUE(added);
}

// Without the optional dictionaries, so that the lattice of the sentence
// below is full, deleted words included, when a listed name comes in: the
// registration compacts the table and renumbers the words.
class FullLattice : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string folder = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/";
        ASSERT_EQ(tables_.load_bunsetsu_dic(folder), 0);
        ASSERT_EQ(dictionaries_.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                                      std::nullopt, std::nullopt, nullptr),
                  0);
        ASSERT_EQ(Analyze("東京都に住む"), 0);  // opens the list
        ProperNoun noun;
        noun.surface = Euc("東");
        noun.length = 1;
        noun.pos = "MKY";
        noun.category = Euc("地固");
        noun.text = "Azuma\tnam,X\x02t\n";
        analyzer_.ProperNouns().Add(noun);
        ASSERT_EQ(
            Analyze("二年二十ででででででででででででで二ででででででででで百年０，千アアアアアア"
                    "アアアアアアアアアア００東アアアでアをはア"),
            0)
            << out_.str();
    }
    int Analyze(std::string_view utf8) {
        EXPECT_TRUE(analyzer_.SetSentence(Euc(utf8)));
        return analyzer_.morph_analyze(0, kKindMask);
    }
    // The live words that start at character 51 (the listed name's place).
    std::vector<const SourceWord*> NamesAt51() const {
        std::vector<const SourceWord*> names;
        const SourceWordLattice& lattice = analyzer_.Lattice();
        for (int w = 1; w < lattice.count(); ++w) {
            const SourceWord& word = lattice[w];
            if (word.Live() && word.start == 51 && std::string_view(word.pos) == "MKY")
                names.push_back(&word);
        }
        return names;
    }

    BunsetsuTables tables_;
    TranslationDictionaries dictionaries_;
    std::ostringstream out_;
    MorphAnalyzer analyzer_{tables_, dictionaries_, true, out_};
};

TEST_F(FullLattice, AListedNameFitsIntoAFullLattice) {
    ASSERT_LE(analyzer_.Lattice().count(), kMaxSourceWords);
    const auto names = NamesAt51();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(English(*names[0]), "Azuma");
    EXPECT_EQ(names[0]->length, 1);
}

TEST_F(FullLattice, ANameRegisteredIntoAFullTableTakesTheLastSteps) {
    // The listed name came in after the words were counted for the last
    // steps and was renumbered below that count: it gets its written form
    // all the same.
    const auto names = NamesAt51();
    ASSERT_EQ(names.size(), 1u);
    std::string form;
    EXPECT_EQ(prop_get(analyzer_.Properties(), names[0]->props, "swfrm", form), 0);
    EXPECT_EQ(form, "kanji");
}

TEST_F(MorphAnalysis, ANameBetweenAzaAndTheNumbersIsANodeOfItsOwn) {
    const auto nodes = [&](const char* sentence) {
        Segment(sentence);
        std::string out;
        if (analyzer_.Addresses().empty()) return out;
        for (const AddressNode& node : analyzer_.Addresses()[0].nodes) {
            out += "[" + Utf8(node.surface) + " " + Utf8(node.pos) + " " +
                   Utf8(node.translation.substr(0, node.translation.find('\t'))) + "]";
        }
        return out;
    };
    // A surname of the dictionary gives the name its English.
    EXPECT_EQ(nodes("千代田区丸の内字横浜１２３に住む"),
              "[１２３ ZKK 123][ ZKK ,][横浜 姓固 Koyohama][字 MKY ][ ZKK ,]"
              "[丸の内 MKY Marunouchi][ ZKK ,][千代田区 MKY Chiyodaku]");
    EXPECT_NE(analyzer_.Addresses()[0].nodes[2].entry_ref, 0);
    EXPECT_EQ(English(analyzer_.Lattice()[analyzer_.BestSegmentation()[0]]),
              "123, Koyohama, Marunouchi, Chiyodaku");
    // Another name stands for itself.
    EXPECT_EQ(nodes("千代田区丸の内大字ヤマダ１２３に住む"),
              "[１２３ ZKK 123][ ZKK ,][ヤマダ MKY ヤマダ][大字 MKY ][ ZKK ,]"
              "[丸の内 MKY Marunouchi][ ZKK ,][千代田区 MKY Chiyodaku]");
    // Without numbers after it the name is no part of the address.
    EXPECT_EQ(nodes("千代田区丸の内字ヤマダに住む"),
              "[丸の内 MKY Marunouchi][ ZKK ,][千代田区 MKY Chiyodaku]");
}

TEST_F(MorphAnalysis, CooccurrenceWordsJoinTheLattice) {
    testing::TemporaryFolder folder;
    // Rule 1 of the headword, with the pair that finds it.
    KyokiPair pair = testing::KyokiPairOf("について", 1);
    pair.after[0] = Euc("話す");
    CooccurrenceEditor editor(
        CooccurrenceDictionary::FromBytes(CooccurrenceEditor::kyoki_file_create()));
    editor.kyoki_rule_insert(KyokiRule{Euc("について"), "p", 0, 0, "meishi_kinou_yogen",
                                       Euc("について = about (P); *=; {話す(5)}")});
    editor.kyoki_pair_register(pair);
    const std::string bytes = editor.Dictionary().Bytes();
    std::ofstream(folder / "test.jkd", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CooccurrenceAccess dictionary(2);
    dictionary.kyoki_dic_open(
        [](std::string_view) { return std::optional<std::string>("test"); },
        [](std::string_view, std::string_view) {},
        [&](const std::string& name) { return std::optional<std::string>(folder / name); });
    ASSERT_NE(dictionary.Dictionary(), nullptr);
    const auto found = [&](const char* sentence) {
        Segment(sentence);
        const SourceWordLattice& lattice = analyzer_.Lattice();
        for (int w = 1; w < lattice.count(); ++w) {
            const SourceWord& word = lattice[w];
            if (Utf8(word.pos) != "共機") continue;
            EXPECT_EQ(Utf8(word.surface), "について");
            EXPECT_EQ(static_cast<std::uint32_t>(word.entry_ref), kCooccurrenceWord | 1);
            // Its rule's English is its target word.
            EXPECT_EQ(word.tw_text, "about\tprep\x02k");
            EXPECT_GT(word.pred.size(), 0);
            EXPECT_GT(word.succ.size(), 0);
            return true;
        }
        return false;
    };
    analyzer_.SetCooccurrenceDictionary(&dictionary);
    EXPECT_TRUE(found("日本について話す"));
    EXPECT_FALSE(found("日本について書く"));  // the condition after it fails
    analyzer_.SetCooccurrenceDictionary(nullptr);
    EXPECT_FALSE(found("日本について話す"));
}

}  // namespace
}  // namespace je
