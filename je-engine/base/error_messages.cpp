/*
 * Turns an error code into the message text handed to the caller. A table pairs each code with a
 * Japanese and an English wording, and a code without a row gets a general text that contains its
 * number. get_err_msg picks the language from a setting, limits the length, converts the text to
 * the caller's character code and keeps it in the shared state record, so that the returned
 * pointer outlives the call. Up to that last conversion, the Japanese text is in Shift-JIS.
 */
#include "je-engine/base/error_messages.h"

#include <cstdio>
#include <vector>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/settings.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

// One message in both languages. The search takes the first row with a matching code, so a second
// row with the same code would never be reached; apart from that, a row may stand anywhere in the
// table.
struct MessageRow {
    std::int32_t code;
    const char* japanese;  // UTF-8 here; handed out in Shift-JIS
    const char* english;
};

// Searched from the first row; not sorted (322 stands between 316 and 317).
constexpr MessageRow kMessages[] = {
    {100, "この機能はまだ実現されていません。", "Not implemented"},
    {101, "メモリーが足りないため実行できません。", "Out of Memory"},
    {102, "その他のエラー", "System Error"},
    {103, "初期化されていません。", "Initialzation not completed"},
    {104, "他のプロセスが辞書を使用中です。", "Dictionary is locked"},
    {105, "レジストリの情報が不十分です。", "Registry Information not sufficient"},
    {106, "作業用ファイルが作成できません。", "Fail to create a work file"},
    {200, "指定された文字コードには対応していません。", "Character code error"},
    {201, "辞書ディレクトリが不明です。", "Directory path not available"},
    {210, "翻訳環境の初期化に失敗しました。", "Fail to initialize translation parameters"},
    {211, "辞書がオープンできません。(custom.dic)", "Fail to open custom.dic"},
    {212, "辞書がオープンできません。(翻訳辞書)", "Fail to open a translation dictionary"},
    {213, "翻訳辞書の読み出し中にエラーが発生しました",
     "Error in reading a translation dictionary"},
    {214, "辞書がオープンできません。(ユーザ用不規則変化辞書)",
     "Fail to open a user-defined irregular dictionary"},
    {220, "辞書がオープンできません。(EJ形態素解析辞書)",
     "Fail to open files for EJ morphological analysis"},
    {230, "辞書がオープンできません。(学習辞書)", "Fail to open a dictionary (temdic)"},
    {231, "辞書がオープンできません。(優先度辞書)", "Fail to open a preference dictionary"},
    {240, "辞書がオープンできません。(EJ形態素生成辞書)",
     "Fail to open files for EJ morphological generation"},
    {250, "辞書がオープンできません。(JE形態素解析辞書)",
     "Fail to open files for JE morphological analysis"},
    {260, "辞書がオープンできません。(JE形態素生成辞書)",
     "Fail to open files for JE morphological generation"},
    {270, "辞書がオープンできません。(オーダリング辞書)", "Fail to open files for ordering"},
    {280, "辞書がオープンできません。(構文解析文法)", "Fail to open fiels for parsing"},
    {290, "辞書がオープンできません。(トランスファ辞書)", "Fail to open files for transfer"},
    {300, "辞書がオープンできません。(生成文法)", "Fail to open files for generation"},
    {310, "辞書がオープンできません。(lextbl)", "Fail to open a file (lextbl)"},
    {311, "辞書がオープンできません。(メモリ辞書)", "Fail to open a translation memory"},
    {312, "辞書がオープンできません。(マスク辞書)", "Fail to open a mask dictionary"},
    {315, "訳語モード用の辞書がオープンできません。",
     "Fail to open files word-by-word translation"},
    {316, "パターン辞書がオープンできません。",
     "Fail to open a pattern(translation-template) dictionary"},
    {322, "訳し分け辞書がオープンできません。", "Fail to open a user-defined transfer dictionary"},
    {317, "辞書がオープンできません。(JPDB)", "Fail to open a database (JPDB)"},
    {319, "初期化に必要な翻訳辞書がそろっていません。", "Initailization Failed (Not enough files)"},
    {350, "辞書の出力に失敗しました。(学習辞書)", "Fail to output a file (temdic)"},
    {351, "辞書の出力に失敗しました。(優先度辞書)", "Fail to output a preference dictionary"},
    {400, "データに誤りがあります。", "Error detected in a dictioanry datum"},
    {401, "見出しが指定されていません。", "No source word"},
    {402, "原文／見出しにASCII以外の文字を含んでいます。",
     "Source word contains non-ASCII characters"},
    {403, "見出しが長すぎます。", "Source word too long"},
    {404, "見出しが不適切です。", "Source word not appropriate"},
    {405, "優先度変更に失敗しました。", "Fail to change the priority"},
    {406, "訳語が指定されていません。", "Target word not specified"},
    {407, "訳語が長すぎます。", "Target word too long"},
    {408, "訳語が不適切です。", "Target word not appropriate"},
    {409, "辞書の出力に失敗しました。(不規則変化辞書）",
     "Fail to output a user-defined irregular dictionary"},
    {410, "辞書登録に失敗しました。", "Fail to add to a user dictionary"},
    {411, "辞書削除に失敗しました。（データチェックエラー）",
     "Fail to delete froma a user dictionary (Data check error)"},
    {412, "辞書削除に失敗しました。", "Fail to delete froma a user dictionary"},
    {413, "マスク変更に失敗しました。", "Fail to change a mask status"},
    {414, "見出し語に使用できない文字が含まれています。", "Source word contains a bad character"},
    {415, "この見出しに対しては、これ以上訳語は追加できません。", "Target word area overflow"},
    {500, "訳語学習に失敗しました。", "Fail to memorize the selected target word"},
    {501, "訳語登録に失敗しました。", "Fail to add the new target word"},
    {600, "簡易置換の候補生成に失敗しました。", "Processing failed (Spelling alternatives)"},
    {700, "辞書名が不適切です。", "Bad dictionary name"},
    {701, "同じ名前の辞書がすでにあります。 ", "Specified dictionary already exists"},
    {702, "新しい辞書の作成に失敗しました。", "Fail to create a new dictionary"},
    {703, "新しい辞書を作るためのマスター辞書が見つかりません。",
     "Fail to create a new dictionary (Master not found)"},
    {800, "出力ファイルがオープンできません。", "Fail to open an output file"},
    {801, "出力中にエラーが発生しました。", "Error in output process"},
    {802, "翻訳方向が違う辞書が指定されました。", "Output error (Wrong translation direction)"},
    {803, "表示できない辞書が指定されました。", "Output error (System dictionary specified)"},
    {804, "作業用ファイルの読み込みでエラーが発生しました。", "Error in reading from a work file"},
    {900, "翻訳メモリとしてデータが不適切です。", "Datum not appropriate for a translation memory"},
    {901, "翻訳メモリへの登録に失敗しました。", "Fail to add to a translation memory"},
    {902, "翻訳メモリからの削除に失敗しました。", "Fail to delete from a translation momory"},
    {903, "メモリ辞書が作成できません。", "Fail to crate a new translation memory"},
    {904, "メモリ辞書の検索中にエラーが発生しました。", "Error in searching a translation memory"},
    {905, "メモリ辞書のバージョンが違っています。", "Version error (translation memory)"},
    {906, "メモリ辞書へのアクセス中にエラーが発生しました。",
     "Error in accessing a translation memory"},
    {907, "メモリ辞書のデータに誤りがあります。", "Translation memory not healthy"},
    {908, "削除(置き換え)すべきデータが見つからりません。", "Data to delete not found"},
    {909, "システム辞書には、データの追加／削除はできません。",
     "Cannot modify a system translation memory"},
    {910, "対訳ファイルをオープンできません。", "Fail to open a bilingual text"},
    {911, "原文が長過ぎます。", "Source sentence too long"},
    {912, "訳文が長過ぎます。", "Target sentence too long"},
    {913, "英文データが長過ぎます。", "English sentence too long"},
    {914, "和文データが長過ぎます。", "Japanese sentence too long"},
    {915, "対訳ファイルの形式が間違っています。", "Bilingual text in bad format"},
    {916, "AFWファイルからのデータの読み込みでエラーが発生しました。",
     "Fail to read a bilingual text from the AFW file"},
    {917, "指定されたAFWファイルの形式には対応していません。", "Specified AFW file not supported"},
    {918, "指定されたAFWファイルにはデータが入っていません。",
     "Specified AFW file contains no data"},
    {919, "ログファイルをオープンできません。", "Fail to open a log file"},
    {920, "ダンプ用出力ファイルをオープンできません。", "Fail to open an output file"},
    {923, "辞書サイズの上限に達しました。", "Cannot register beyond upper limit"},
    {930, "その他のエラー（翻訳メモリ）", "Unexpected eror (Translation memory)"},
    {1000, "テキストが長すぎます。", "Source text too long"},
    {1013, "検索文字列が指定されていません。", "Search string not specified"},
    {1014, "検索文字列に制御コードが含まれています。", "Search string contains a control code"},
    {1100, "一括辞書登録／削除用入力ファイルをオープンできません。", "Fail to open an input file"},
    {1101, "一括辞書登録／削除用エラーログファイルをオープンできません。",
     "Fail to open a log file"},
    {1102, "一括辞書登録／削除結果出力ファイルをオープンできません。",
     "Fail to open a result file"},
    {1200, "訳し分け辞書が作成できません。",
     "Fail to create a new user-defined transfer dictionary"},
    {1201, "訳し分け辞書がオープンできません。", "Fail to open a user-defied transfer dictionary"},
    {1202, "同じ規則がすでに登録されています。", "Same rule exists"},
    {1203, "削除すべき規則が見つかりません。", "Rule to delete not found"},
    {1204, "正しくないデータが含まれています。", "Contains a bad datum"},
    {1400, "原文ファイルがオープンできません。", "Fail to open a source file"},
    {1401, "原文変換の結果出力ファイルがオープンできません。", "Fail to open an output file"},
    {1402, "原文ファイルからのデータの読み込み時にエラーが発生しました。",
     "Fail to read from a source file"},
    {1403, "結果出力ファイルへのデータの書き込み時にエラーが発生しました。",
     "Fail to output the result"},
    {1500, "コーパスDBがオープンできません。", "Fail to open corpus database"},
    {1501, "コーパスDBの作成に失敗しました。", "Fail to create corpus database"},
    {1502, "コーパスDB更新時にエラーが発生しました。", "Fail to renew corpus database"},
    {1503, "コーパスDBのクローズ時にエラーが発生しました。", "Fail to close corpus database"},
    {1504, "訳語学習不要単語の設定・解除でエラーが発生しました。", "Fail to utilize no-learn word"},
    {1505, "訳語学習不要単語のダンプに失敗", "Fail to dump no-learn word"},
    {1506, "コーパスDB名が長すぎます。", "Too long name of corpus database"},
    {1507, "コーパスDB名が取得できませんでした。", "Fail to get corpus database name"},
    {1508, "作成するコーパスDB名が指定されていません。",
     "Corpus database name to create not found"},
    {1509, "コーパスDB作成用翻訳環境名の取得に失敗",
     "Fail to get custom name for making corpus DB"},
    {1510, "単言語コーパス訳語学習の未サポート機能です。",
     "Not implemented in corpus-learn function"},
    {1511,
     "コーパス翻訳データベースの最大登録サイズに達しました。このデータベースにはこれ以上登録できま"
     "せん。",
     "Corpus Database is full"},
    {1512, "コーパスDBのバージョンが一致しません。", "Corpus DB version error"},
};

// Longest message in bytes, without the closing zero. The Japanese text of 1511 has 49 two-byte
// characters, 98 bytes in Shift-JIS, and so passes whole. Keep a new text within the limit in both
// languages, because the cut counts bytes and not characters.
constexpr std::size_t kMessageLimit = 127;

// The Japanese texts in Shift-JIS, converted once.
const std::vector<std::string>& japanese_texts() {
    // A static local is initialised on the first call only, so the table is converted when a
    // Japanese text is first wanted and later calls reuse the result.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> converted;
        // One text is added per row, in table order. error_message_text relies on this: it uses
        // the index of the row it found in kMessages to pick the converted text.
        for (const MessageRow& row : kMessages)
            converted.push_back(
                WideToMultiByte(kShiftJISCodePage, Utf8ToUtf16(row.japanese), InvalidText::Strict));
        return converted;
    }();
    return texts;
}

}  // namespace

// Gives the full text for a code, in English or in Shift-JIS Japanese, without a length limit. It
// reads no setting and leaves the state record alone. Code 0 has no row either, so it gets the
// general text and not an empty one.
std::string error_message_text(std::int32_t code, bool english) {
    // A plain search from the first row, as the codes are not in order. Only the chosen side of
    // the conditional is evaluated, so an English request does not cause the Japanese table to be
    // converted.
    for (std::size_t i = 0; i < std::size(kMessages); ++i)
        if (kMessages[i].code == code) return english ? kMessages[i].english : japanese_texts()[i];
    // Large enough for either format: the English one takes 27 characters before the number, at
    // most 11 for the number itself (-2147483648) and one bracket, 39 in all plus the closing
    // zero.
    char fallback[64];
    // Code 321, for example, has no row and gives "Error detected (Error No = 321)".
    if (english) {
        std::snprintf(fallback, sizeof fallback, "Error detected (Error No = %d)", code);
        return fallback;
    }
    // Converted once and kept, like the table. The text is a UTF-16 literal, so it needs no step
    // from UTF-8 first.
    static const std::string prefix =
        WideToMultiByte(kShiftJISCodePage, u"その他のエラー (エラーNo = ", InvalidText::Strict);
    // Only the number and the closing bracket are formatted here. They are ASCII characters, which
    // have the same bytes in Shift-JIS, so they can follow the converted prefix as they are.
    std::snprintf(fallback, sizeof fallback, "%d)", code);
    return prefix + fallback;
}

// Returns a pointer into the state record, so the text is good only until the next call replaces
// it; a caller that wants to keep two messages has to copy the first.
const char* get_err_msg(std::int32_t code) {
    // The language comes from this setting and not from get_message_language. The pointer is used
    // up in the next statement, before any other setting is read.
    const char* lang = engine_getenv("MESSAGE_PRINT_LANG");
    // Only the exact lower-case word "english" selects English; an unset setting or any other
    // value, such as "English", gives Japanese. The null test has to come first, because a
    // string_view must not be built from a null pointer.
    std::string text =
        error_message_text(code, lang != nullptr && std::string_view(lang) == "english");
    // The cut is made before the conversion below, so the limit applies to the Shift-JIS or
    // English text and not to the EUC-JP result.
    if (text.size() > kMessageLimit) text.resize(kMessageLimit);
    // The local text ends with this function, so the result is stored in the record before its
    // address is handed out.
    std::string& buffer = engine_state().messageBuffer;
    // Code mode 0 means the caller works in EUC-JP, so the text is converted, an English one
    // included. In the other mode the caller expects Shift-JIS, which the text already is.
    buffer = engine_state().codeMode == 0 ? sjis_text_to_euc(text) : text;
    return buffer.c_str();
}

}  // namespace je
