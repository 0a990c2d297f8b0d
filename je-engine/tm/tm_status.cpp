/*
 * Keeps the last status code of the translation memory functions and turns codes into Japanese
 * messages. The messages are written in UTF-8 and converted to Shift-JIS each time one is asked
 * for; looking one up neither reads nor changes the stored code.
 */
#include "je-engine/tm/tm_status.h"

#include "platform/win32/codepage.h"

namespace je {

namespace {

struct StatusRow {
    int code;
    const char* text;  // UTF-8 here; printed as Shift-JIS
};

// The row with -1 ends the search, so a new message must stand before it.
const StatusRow kStatusTexts[] = {
    {1, "辞書名が長過ぎます。"},
    {2, "指定された辞書がありません。"},
    {3, "メモリが足りません。"},
    {5, "メモリファイルではありません。"},
    {6, "作成時とプラットフォームが違っています。"},
    {7, "辞書のバージョンが違っています。"},
    {8, "読み出しモードでファイルがオープンできません。"},
    {9, "書き込みモードでファイルがオープンできません。"},
    {10, "ファイルＩ／Ｏエラー。"},
    {11, "データの読み込みに失敗しました。"},
    {12, "データの出力に失敗しました。"},
    {13, "辞書データにエラーが見つかりました。"},
    {15, "辞書名に誤りがあります。"},
    {16, "削除(置き換え)すべきデータが見つからりません。"},
    {17, "システム辞書には、データの追加／削除はできません。"},
    {18, "辞書の排他制御に失敗しました。"},
    {20, "対訳ファイルをオープンできません。"},
    {21, "対訳データに誤りがあります。"},
    {22, "原文が長過ぎます。"},
    {23, "訳文が長過ぎます。"},
    {24, "英文データが長過ぎます。"},
    {25, "和文データが長過ぎます。"},
    {27, "AFWファイルからのデータの読み込みでエラーが発生しました。"},
    {28, "指定されたAFWファイルの形式には対応していません。"},
    {29, "指定されたAFWファイルにはデータが入っていません。"},
    {30, "ログファイルをオープンできません。"},
    {33, "タグで囲まれた文字列が長過ぎます（英文）。"},
    {34, "タグで囲まれた文字列が長過ぎます（和文）。"},
    {35, "文が不正な文字を含んでいます。"},
    {36, "開きタグと閉じタグの対応に誤りがあります。"},
    {37, "タグIDの桁が大き過ぎます。"},
    {38, "タグのフォーマットに誤りがあります。"},
    {39, "原文・訳文間のタグの対応に誤りがあります。"},
    {-1, nullptr},
};

// One value for the whole process, starting at 0 and not kept per thread.
int& status() {
    static int value = 0;
    return value;
}

}  // namespace

std::string tm_shift_jis(const char* utf8) {
    return WideToMultiByte(kShiftJISCodePage, Utf8ToUtf16(utf8), InvalidText::Strict);
}

// Returns the code so that a caller can record and return it in one statement.
int tm_status_set(int code) {
    status() = code;
    return code;
}

int tm_status_get() { return status(); }

std::string tm_status_text(int code) {
    for (const StatusRow* row = kStatusTexts; row->code != -1; ++row) {
        if (row->code == code) return tm_shift_jis(row->text);
    }
    // Codes without a row, such as 4, end here with the number in the text. The digits and the
    // bracket are ASCII and need no conversion.
    return tm_shift_jis("その他のエラー(") + std::to_string(code) + ")";
}

}  // namespace je
