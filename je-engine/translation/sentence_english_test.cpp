/*
 * Checks the English composition on hand-built sentence paths, so no dictionary or analyser has to
 * run first. Small builders make the path words, a simple rule supplies the word forms, and the
 * composed words are joined with blanks so that a whole message is compared as one string. Only
 * the text is compared: the source indexes of the result are not checked.
 */
#include "je-engine/translation/sentence_english.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using Kind = PathWord::Kind;
using testing::Euc;

// A word of a case: its kind, its surface (UTF-8) and its English.
PathWord Word(Kind kind, const char* surface, const char* english = "",
              const char* verbEnglish = "") {
    PathWord word;
    word.kind = kind;
    // Japanese surfaces are written in UTF-8 here and must become EUC-JP, the encoding PathWord
    // holds. Literals and marks are taken as written.
    word.surface = kind == Kind::Literal || kind == Kind::Mark ? surface : Euc(surface);
    word.english = english;
    word.verbEnglish = verbEnglish;
    return word;
}
PathWord F(const char* surface) { return Word(Kind::Function, surface); }
// The kind stays Noun even when a verb reading is given, so the composition has to find the
// predicate from that reading and the words after it: 保存 is "saving" as a noun, yet the message
// needs "save".
PathWord N(const char* surface, const char* english, const char* verb = "") {
    return Word(Kind::Noun, surface, english, verb);
}
PathWord V(const char* surface, const char* english, const char* conj = "stem") {
    PathWord word = Word(Kind::Verb, surface, english);
    word.conj = conj;
    return word;
}

// Regular forms are enough for the cases.
std::vector<std::string> Forms(const std::string& word, bool noun) {
    // A noun has one form, its plural; a verb has four, in the order WordForms lays down.
    if (noun) return {word + "s"};
    if (word.ends_with("y")) {
        // "apply" gives applies, applied, applied, applying: only the -ing form keeps the y.
        const std::string stem = word.substr(0, word.size() - 1);
        return {stem + "ies", stem + "ied", stem + "ied", word + "ing"};
    }
    // A final e goes before -ed and -ing but stays before -s: "save" gives saves, saved, saved,
    // saving.
    const std::string stem = word.ends_with("e") ? word.substr(0, word.size() - 1) : word;
    return {word + "s", stem + "ed", stem + "ed", stem + "ing"};
}

// Marks are joined like words, which is why the expected texts have a blank before "?" and ":".
std::string Text(const std::vector<EnglishWord>& words) {
    std::string text;
    for (const EnglishWord& word : words) text += (text.empty() ? "" : " ") + word.text;
    return text;
}

TEST(SentenceEnglish, MessageFormsByTheEnding) {
    struct Case {
        std::vector<PathWord> words;
        const char* english;
    };
    const Case cases[] = {
        // ファイルを開けませんでした
        {{N("ファイル", "file"), F("を"), V("開け", "open"), F("ませんでした")},
         "could not open the file"},
        // 変更を保存しますか ?
        {{N("変更", "change"), F("を"), N("保存", "saving", "save"), F("し"), F("ます"), F("か"),
          Word(Kind::Mark, "?", "?")},
         "do you want to save the change ?"},
        // 変更を適用しています
        {{N("変更", "change"), F("を"), N("適用", "apply"), F("し"), F("て"), F("い"), F("ます")},
         "applying the change"},
        // ファイル名が指定されていません
        {{N("ファイル名", "file name"), F("が"), N("指定", "designation", "specify"), F("され"),
          F("て"), F("い"), F("ませ"), F("ん")},
         "the file name is not specified"},
        // オブジェクトを整列: a heading with an object is a command.
        {{N("オブジェクト", "object"), F("を"), N("整列", "alignment", "align")},
         "align the object"},
        // すべてのファイルを削除しないでください
        {{N("すべて", "all"), F("の"), N("ファイル", "file"), F("を"),
          N("削除", "deletion", "delete"), F("し"), F("ない"), F("で"), F("ください")},
         "do not delete all files"},
        // パッケージのインストールに失敗しました
        {{N("パッケージ", "package"), F("の"), N("インストール", "install"), F("に"),
          N("失敗", "failure", "fail"), F("し"), F("まし"), F("た")},
         "failed to install the package"},
    };
    const SentenceEnglish english(Forms);
    // Each case is copied because the table is const and the source indexes are filled in below,
    // counted from 1.
    for (Case c : cases) {
        for (std::size_t i = 0; i < c.words.size(); ++i)
            c.words[i].sourceIndex = static_cast<int>(i + 1);
        EXPECT_EQ(Text(english.Compose(c.words)), c.english);
    }
}

TEST(SentenceEnglish, NounPhrasesKeepTheirOrderAndMarks) {
    const SentenceEnglish english(Forms);
    // ファイルの名前 : 16 ビット
    const std::vector<PathWord> words = {N("ファイル", "file"),
                                         F("の"),
                                         N("名前", "name"),
                                         Word(Kind::Mark, ":", ":"),
                                         Word(Kind::Literal, "16", "16"),
                                         N("ビット", "bit")};
    // A number counts the noun after it.
    EXPECT_EQ(Text(english.Compose(words)), "file name : 16 bits");
    // An empty path must give an empty result, not a word with empty text.
    EXPECT_TRUE(english.Compose({}).empty());
    // Endings alone and words without English give nothing to read.
    EXPECT_EQ(Text(english.Compose({F("ます"), N("何か", ""), F("を")})), "");
}

}  // namespace
}  // namespace je
