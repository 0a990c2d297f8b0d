// The sentence cutter and reader over the dictionaries and tables built at
// build time.
#include "je-engine/translation/sentence_cutter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "je-engine/base/engine_modes.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/translation/cutting_property.h"
#include "je-engine/translation/sentence_split.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

std::size_t Utf16Length(const std::string& utf8) { return Utf8ToUtf16(utf8).size(); }

class Cutting : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::string folder = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/";
        tables_ = new BunsetsuTables;
        ASSERT_EQ(tables_->load_bunsetsu_dic(folder), 0);
        DictionaryOptions options;
        options.setting = [](std::string_view name) -> std::optional<std::string> {
            if (name == "DICT_COMM_OPTIONAL") return "jecom2/jecom3/jecom4/jecom5/jename";
            return std::nullopt;
        };
        dictionaries_ = new TranslationDictionaries(options);
        ASSERT_EQ(dictionaries_->open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                                       std::nullopt, std::nullopt, nullptr),
                  0);
    }
    static void TearDownTestSuite() {
        delete dictionaries_;
        delete tables_;
    }
    void TearDown() override { set_control_char_code(0); }

    // A cutter over the EUC-JP bytes of `input`, with these custom settings.
    SentenceCutter& Over(std::string input, std::map<std::string, std::string> custom = {},
                         std::map<std::string, std::string> engine = {}) {
        input_ = std::move(input);
        at_ = 0;
        custom_ = std::move(custom);
        engine_ = std::move(engine);
        CutterSettings settings;
        settings.custom = [this](const char* name) -> std::optional<std::string> {
            const auto found = custom_.find(name);
            if (found == custom_.end()) return std::nullopt;
            return found->second;
        };
        settings.engine = [this](const char* name) -> const char* {
            const auto found = engine_.find(name);
            return found == engine_.end() ? nullptr : found->second.c_str();
        };
        settings.messages = &messages_;
        cutter_ = std::make_unique<SentenceCutter>(
            analyzer_, *dictionaries_, surface_,
            [this]() -> int {
                return at_ < input_.size() ? static_cast<std::uint8_t>(input_[at_++]) : kInputEnd;
            },
            std::move(settings));
        return *cutter_;
    }

    // A sentence handed out, readable: control characters as <n>.
    static std::string Shown(std::span<const std::uint16_t> sentence) {
        std::string shown;
        for (const std::uint16_t ch : sentence) {
            if (IsControlChar(ch)) {
                shown += "<" + std::to_string(ch) + ">";
            } else {
                shown +=
                    Utf8(std::string{static_cast<char>(ch >> 8), static_cast<char>(ch & 0xFF)});
            }
        }
        return shown;
    }

    // Every sentence of the input, as the sentence loop takes them: a new
    // input, then continuation calls until the input is used up. A piece is
    // shown with a "+" in front.
    std::vector<std::string> Cut(std::uint8_t flags = 0, std::uint8_t argument = 0) {
        std::vector<std::string> sentences;
        std::uint8_t first = 0x01;
        for (int calls = 0; calls < 1000; ++calls) {
            const int result =
                cutter_->bcon_next_sentence(kCutContinuation | flags | first, argument);
            first = 0;
            if (result == 1) return sentences;
            if (result != 0) {
                sentences.push_back("error " + std::to_string(result));
                return sentences;
            }
            sentences.push_back((cutter_->PieceFlag() ? "+" : "") + Shown(cutter_->Sentence()));
        }
        sentences.push_back("no end");
        return sentences;
    }

    static BunsetsuTables* tables_;
    static TranslationDictionaries* dictionaries_;
    MorphAnalyzer analyzer_{*tables_, *dictionaries_};
    LogicalSurfaceBuffer surface_;
    std::string input_;
    std::size_t at_ = 0;
    std::map<std::string, std::string> custom_;
    std::map<std::string, std::string> engine_;
    std::ostringstream messages_;
    std::unique_ptr<SentenceCutter> cutter_;
};

BunsetsuTables* Cutting::tables_ = nullptr;
TranslationDictionaries* Cutting::dictionaries_ = nullptr;

using Sentences = std::vector<std::string>;

TEST_F(Cutting, SentencesEndAtTheFullStop) {
    Over(Euc("私は学校へ行きます。本を読む。") + "\r\n" + Euc("手紙を書く"));
    EXPECT_EQ(Cut(), (Sentences{"私は学校へ行きます。", "本を読む。", "手紙を書く"}));
}

TEST_F(Cutting, TheCommaFlagEndsSentencesAtTheComma) {
    const std::string text = Euc("今日は、晴れです。");
    Over(text);
    EXPECT_EQ(Cut(kReadCommaEnds), (Sentences{"今日は、", "晴れです。"}));
    Over(text);
    EXPECT_EQ(Cut(), (Sentences{"今日は、晴れです。"}));
}

TEST_F(Cutting, DelimiterNames) {
    struct Case {
        const char* value;
        const char* text;
        Sentences sentences;
        int read;
    };
    const Case cases[] = {
        {"maru", "本●手紙。", {"本●", "手紙。"}, 0},
        {"shitasan", "本▼手紙。", {"本▼", "手紙。"}, 0},
        {"uesan", "本▲手紙。", {"本▲", "手紙。"}, 0},
        {"hishi", "本◆手紙。", {"本◆", "手紙。"}, 0},
        {"eqal", "本〓手紙。", {"本〓", "手紙。"}, 0},
        {"shikaku", "本■手紙。", {"本■", "手紙。"}, 0},
        {"Null", "本●手紙。", {"本●手紙。"}, 0},
        {"", "本●手紙。", {"本●手紙。"}, 0},
        {"circle", "本●手紙。", {"本●手紙。"}, 1},
        {"maru", "♯本●♪手紙。", {"<1>本●<2>手紙。"}, 0},  // not inside a span
    };
    for (const Case& c : cases) {
        SentenceCutter& cutter = Over(Euc(c.text), {{"BCON_DELIM", c.value}});
        EXPECT_EQ(cutter.read_bcon_delim(), c.read) << c.value;
        EXPECT_EQ(Cut(), c.sentences) << c.value;
    }
}

TEST_F(Cutting, ALongDelimiterSettingKeepsThePreviousDelimiter) {
    SentenceCutter& cutter = Over(Euc("本●手紙。"), {{"BCON_DELIM", "maru"}});
    ASSERT_EQ(cutter.read_bcon_delim(), 0);
    custom_["BCON_DELIM"] = "maru-maru-maru";
    EXPECT_EQ(cutter.read_bcon_delim(), -1);
    EXPECT_EQ(Cut(), (Sentences{"本●", "手紙。"}));
}

TEST_F(Cutting, APatentHeadingIsASentenceOfItsOwn) {
    const std::string text = Euc("【発明の名称】自動車の装置。");
    Over(text, {{"DOCU_KIND", "patent"}});
    EXPECT_EQ(Cut(), (Sentences{"【発明の名称】", "自動車の装置。"}));
    Over(text, {{"DOCU_KIND", "manual"}});
    EXPECT_EQ(Cut(), (Sentences{"【発明の名称】自動車の装置。"}));
}

TEST_F(Cutting, AnUntranslatedSpanIsMarked) {
    Over(Euc("†ＡＢＣ‡を読む。"));
    ASSERT_EQ(cutter_->bcon_next_sentence(kCutContinuation | 0x01, 0), 0);
    EXPECT_EQ(Shown(cutter_->Sentence()), "<5>ＡＢＣ<6>を読む。");
    const BconText& text = cutter_->State().text;
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(text.attrs[static_cast<std::size_t>(i)] & kAttrUntranslated);
    EXPECT_FALSE(text.attrs[5] & kAttrUntranslated);
    // The analysis reads the attributes with the sentence.
    EXPECT_TRUE(analyzer_.Sentence().Flags(2) & kCharExcluded);
}

TEST_F(Cutting, OpenMarkersKeepTheSentenceOpen) {
    Over(Euc("♯本。です。") + "\r" + Euc("∝本。∵です。"));
    EXPECT_EQ(Cut(), (Sentences{"<1>本。です。", "<3>本。<4>です。"}));
}

TEST_F(Cutting, TheSecondCodeSetHasItsOwnMarkers) {
    set_control_char_code(1);
    Over("\xA2\xB4" + Euc("本") + "\xA2\xB5" + Euc("です。") + "\xA2\xB6" + Euc("次"));
    // The line marker of the code set ends the sentence and is dropped.
    EXPECT_EQ(Cut(), (Sentences{"<5>本<6>です。", "次"}));
}

TEST_F(Cutting, BlanksAndLineMarkersTheReaderDrops) {
    Over(Euc("　　何？　はい。") + "\r" + Euc("¶本です¶次"));
    EXPECT_EQ(Cut(), (Sentences{"何？", "はい。", "本です", "次"}));
}

TEST_F(Cutting, EscapesAndBrokenCharactersLoseNothingAfterThem) {
    // An unknown escape is passed over and the text read on; JIS after
    // ESC $ is read as two-byte text; a lead byte without its second byte
    // becomes a blank.
    Over("A\x1b%B" + Euc("です。") + "\x1b$\x34\x41\x1b+" + Euc("。") + "\xB4" + "C" + Euc("。"));
    EXPECT_EQ(Cut(), (Sentences{"ＡＢです。", "漢。", "　Ｃ。"}));
}

TEST_F(Cutting, AnInputErrorIsAnError) {
    std::size_t calls = 0;
    CutterSettings settings;
    cutter_ = std::make_unique<SentenceCutter>(
        analyzer_, *dictionaries_, surface_, [&]() { return ++calls < 3 ? 0xA4 : -5; }, settings);
    EXPECT_EQ(cutter_->bcon_next_sentence(kCutContinuation | 0x01, 0), -1);
}

// Character counts of the sentences handed out, a piece with "+".
Sentences Lengths(const Sentences& sentences) {
    Sentences lengths;
    for (const std::string& s : sentences) {
        const bool piece = !s.empty() && s[0] == '+';
        lengths.push_back((piece ? "+" : "") +
                          std::to_string(Utf16Length(piece ? s.substr(1) : s)));
    }
    return lengths;
}

TEST_F(Cutting, ALongSentenceIsSplitAtAConjunction) {
    // 250 characters with no ending, comma or mark: the reader's limit
    // ends the first 249; the split comes before "及び".
    std::string text;
    for (int i = 0; i < 60; ++i) text += Euc("ア");
    text += Euc("及び");
    for (int i = 0; i < 188; ++i) text += Euc("イ");
    Over(text);
    const Sentences sentences = Cut();
    ASSERT_FALSE(sentences.empty());
    EXPECT_EQ(Lengths(sentences), (Sentences{"+60", "+94", "+95", "1"}));
    EXPECT_EQ(sentences[1].substr(0, 7), "+及び");
}

TEST_F(Cutting, ALongSentenceWithoutACandidateIsSplitInTheMiddle) {
    std::string text;
    for (int i = 0; i < 250; ++i) text += Euc("ア");
    Over(text);
    EXPECT_EQ(Lengths(Cut()), (Sentences{"+124", "+62", "+63", "1"}));
}

TEST_F(Cutting, ALatticeOfMoreThanAHundredWordEndsIsSplitBeforeItsCutPoint) {
    std::string text;
    for (int i = 0; i < 55; ++i) text += Euc("ア・");
    ASSERT_TRUE(analyzer_.SetSentence(text));
    analyzer_.morph_analyze(0, 0x1F7F);
    // Its hundredth distinct word end.
    ASSERT_EQ(lattice_cut_point(analyzer_.Lattice()), 99);
    Over(text);
    // No candidate: the first symbol past half the cut point, rather than
    // the middle of the sentence (55).
    EXPECT_EQ(Lengths(Cut()), (Sentences{"+51", "+59"}));
}

TEST_F(Cutting, LeadingLabelsAndHeadingsAreMarked) {
    struct Case {
        const char* text;
        std::vector<std::uint16_t> attrs;  // of the first characters
    };
    const Case cases[] = {
        {"１．　はじめに本を読む。", {kAttrLabel, kAttrLabel, kAttrLabel | kAttrUntranslated, 0}},
        {"ア）はじめに本を読む。", {kAttrLabel, kAttrLabel, 0}},
        {"ア）手紙を書く。", {kAttrLabel, kAttrLabel, 0}},
        {"ＡＢＣ　１２３", std::vector<std::uint16_t>(7, kAttrLabel | kAttrUntranslated)},
        {"本．手紙を書く。", {0, 0, 0}},  // no label
        {"１２３４５．手紙", {0, 0, 0}},  // too long for one
    };
    for (const Case& c : cases) {
        Over(Euc(c.text));
        ASSERT_EQ(cutter_->bcon_next_sentence(kCutContinuation | 0x01, 0), 0) << c.text;
        const BconText& text = cutter_->State().text;
        for (std::size_t i = 0; i < c.attrs.size(); ++i)
            EXPECT_EQ(text.attrs[i], c.attrs[i]) << c.text << " character " << i;
    }
}

TEST_F(Cutting, TheNumberedTextHoldsTheMarkersInTheCallersForm) {
    Over(Euc("♯本♪"));
    ASSERT_EQ(cutter_->bcon_next_sentence(kCutContinuation | 0x01, 0), 0);
    EXPECT_EQ(cutter_->Reader().NumberedText(),
              "\x01" + Euc("♯") + "\x02" + Euc("本") + "\x03" + Euc("♪") + "\xFF");
}

TEST_F(Cutting, SurfaceChangesKeepTheOffsetsOfTheCharactersLeft) {
    Over(Euc("東　京　都") + "\r" + Euc("コ−ヒ−。"), {},
         {{"BCON_BUNRITANGO_CHANGE", "on"}, {"BCON_CHOUON_CHANGE", "ON"}});
    ASSERT_EQ(cutter_->bcon_next_sentence(kCutContinuation | 0x01, 0), 0);
    EXPECT_EQ(Shown(cutter_->Sentence()), "東京都");
    const BconText& text = cutter_->State().text;
    EXPECT_EQ(text.offsets[1], 4);
    EXPECT_EQ(text.offsets[2], 8);
    ASSERT_EQ(cutter_->bcon_next_sentence(kCutContinuation, 0), 0);
    EXPECT_EQ(Shown(cutter_->Sentence()), "コーヒー。");
    // The surface positions of a character count from the sentence's start
    // (after the CR that ended the line before).
    EXPECT_EQ(surface_.ElementAt(1).start, 2);
    EXPECT_EQ(surface_.ElementAt(1).end, 3);
    EXPECT_EQ(cutter_->bcon_next_sentence(kCutContinuation, 0), 1);
}

// Inputs made of the pieces that stress the reader: sentence ends, tag
// markers of both code sets, line markers, blanks, escapes, NUL, line ends,
// ASCII and broken two-byte characters.
// With `longSentences` without what ends a sentence: they reach the
// reader's limit and are split.
std::string RandomInput(std::mt19937& random, bool longSentences) {
    static const std::string kPieces[] = {
        Euc("本"),   Euc("を"),
        Euc("読む"), Euc("ア"),
        Euc("及び"), Euc("。"),
        Euc("、"),   Euc("？"),
        Euc("　"),   Euc("】"),
        Euc("【"),   Euc("●"),
        Euc("♯"),    Euc("♪"),
        Euc("∝"),    Euc("∵"),
        Euc("†"),    Euc("‡"),
        Euc("¶"),    "\xAD\xA3",
        "\xA2\xB4",  "\xA2\xB5",
        "\xA2\xB6",  "\r",
        "\n",        std::string(1, '\0'),
        "\x1b$",     "\x1b+",
        "\x1b(B",    "\x1b[1234",
        "\x1bW",     "\x1b",
        "\xB4",      "\xFF",
        "\x8E\xB1",  "A",
        "1.",        " ",
        "\x7F",
    };
    // The first seven pieces hold no sentence end but "。" and "、" at the end.
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<std::size_t> word(0, 4);
    std::uniform_int_distribution<int> length(0, 400);
    std::string input;
    for (int n = length(random); n > 0; --n)
        input += longSentences ? kPieces[word(random)] : kPieces[piece(random)];
    return input;
}

TEST_F(Cutting, EveryCharacterReachesExactlyOneSentence) {
    std::mt19937 random(74);
    for (int round = 0; round < 300; ++round) {
        const std::string input = RandomInput(random, round % 4 == 3);
        const int codeSet = round % 2;
        set_control_char_code(codeSet);
        const std::uint8_t flags = round % 3 == 0 ? kReadCommaEnds : 0;
        const std::uint8_t argument = round % 5 == 0 ? 1 : 0;
        EXPECT_EQ(cutting_property::Check(analyzer_, *dictionaries_, input, flags, argument), "")
            << "round " << round;
    }
}

}  // namespace
}  // namespace je
