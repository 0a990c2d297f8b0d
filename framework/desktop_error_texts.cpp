/*
 * Supplies the wording of error messages and one question in English, Japanese or Spanish. The
 * three public functions share one path: each picks a row of texts, by enum position, by searching
 * for a numeric code or from a single constant, and passes it to In, which selects the language
 * and converts the two UTF-8 columns to that language's narrow code page. Placeholders such as %d
 * and %s come back unfilled, so whoever shows the text still has to format it. The tables are
 * constant, so calls may come in any order.
 */
#include "framework/desktop_error_texts.h"

#include <array>

namespace {

// One message in three languages. The pointers refer to string literals, so a row owns nothing and
// can be copied freely. The tables fill the fields by position, so reordering them here would swap
// languages without a compile error.
struct Texts {
    // Returned byte for byte with no conversion, unlike the other two columns, so it must stay
    // plain ASCII to read the same in whichever code page it is shown.
    const char* english;
    const char* japanese;  // UTF-8
    const char* spanish;   // UTF-8
};

// Copies the chosen text into a string the caller owns. The Japanese and Spanish columns pass
// through TableTextToNarrow with the same language value, so the result is in that language's code
// page and must not be handled as UTF-8.
std::string In(const Texts& texts, TextLanguage language) {
    switch (language) {
        case TextLanguage::English:
            return texts.english;
        case TextLanguage::Japanese:
            return TableTextToNarrow(texts.japanese, language);
        // Leaves the switch for the final return, which gives the function a value on every path;
        // a language value outside the three enumerators would end there too.
        case TextLanguage::Spanish:
            break;
    }
    return TableTextToNarrow(texts.spanish, language);
}

// In the order of LoopErrorText.
constexpr std::array<Texts, 15> kLoopTexts{{
    {"An error occurred finding or starting the translation engine: a required component is "
     "missing or damaged. Please re-install the translation software.",
     "翻訳エンジンを検索／起動中にエラーが起きました。必要なコンポーネントが見つからないか、または"
     "壊"
     "れています。翻訳ソフトウェアを再インストールしてください。",
     "Ocurrió un error al encontrar o iniciar la máquina de traducción: un componente requerido "
     "falta o está dañado. Reinstale el software de traducción."},
    {"An error occurred finding or starting the translation engine: a required component is "
     "missing or damaged (Error code %d). Please re-install the translation software.",
     "翻訳エンジンを検索／起動中にエラーが起きました。必要なコンポーネントが見つからないか、または"
     "壊"
     "れています（エラーコード = %d）。翻訳ソフトウェアを再インストールしてください。",
     "Ocurrió un error al encontrar o iniciar la máquina de traducción: un componente requerido "
     "falta o está dañado. (Código de error %d). Reinstale el software de traducción."},
    {"An error occurred finding the translation options in the translation engine: a required "
     "component is missing or damaged. Please re-install the translation software.",
     "翻訳エンジンに対する環境設定ファイルを検索中にエラーが起きました。必要なコンポーネントが見つ"
     "から"
     "ないか、または壊れています。翻訳ソフトウェアを再インストールしてください。",
     "Ocurrió un error al encontrar las opciones de traducción en la máquina de traducción: un "
     "componente requerido falta o está dañado. Reinstale el software de traducción."},
    {"This translation engine does not support translation options.",
     "この翻訳エンジンでは翻訳スタイルを編集することができません。",
     "Esta máquina de traducción no acepta opciones de traducción."},
    {"An error occurred opening the translation options in the translation engine: a required "
     "component is missing or damaged. Please re-install the translation software.",
     "翻訳エンジンに対する環境設定ファイルをロード中にエラーが起きました。必要なコンポーネントが見"
     "つ"
     "からないか、または壊れています。翻訳ソフトウェアを再インストールしてください。",
     "Ocurrió un error al abrir las opciones de traducción en la máquina de traducción: un "
     "componente requerido falta o está dañado. Reinstale el software de traducción."},
    {"An error occurred creating or opening the translation engine locator: a required component "
     "is missing or damaged. Please re-install the translation software.",
     "翻訳エンジンロケーターを作成／起動中にエラーが起きました。必要なコンポーネントが見つからない"
     "か、または壊れています。翻訳ソフトウェアを再インストールしてください。",
     "Ocurrió un error al crear o abrir el localizador de la máquina de traducción: un componente "
     "requerido falta o está dañado. Reinstale el software de traducción."},
    {"An error occurred creating the translation options in the translation engine: a required "
     "component is missing or damaged. Please re-install the translation software.",
     "翻訳エンジンに対する環境設定ファイルを作成中にエラーが起きました。必要なコンポーネントが見つ"
     "から"
     "ないか、または壊れています。翻訳ソフトウェアを再インストールしてください。",
     "Ocurrió un error al crear las opciones de traducción en la máquina de traducción: un "
     "componente requerido falta o está dañado. Reinstale el software de traducción."},
    {"An error occurred finding an applet: a required component is missing or damaged. Please "
     "re-install the translation software.",
     "アプレットを検索中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れてい"
     "ま"
     "す。翻訳ソフトウェアを再インストールしてください。",
     "Ocurrió un error al encontrar un applet: un componente requerido falta o está dañado. "
     "Reinstale el software de traducción."},
    {"An error occurred finding %s: a required component is missing or damaged. Please "
     "re-install the translation software.",
     "%s "
     "を検索中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています。翻訳"
     "ソフトウェアを再インストールしてください。",
     "Ocurrió un error al encontrar %s: un componente requerido falta o está dañado. Reinstale "
     "el software de traducción."},
    {"An error occurred starting an applet: a required component is missing or damaged. Please "
     "re-install the translation software.",
     "アプレットを起動中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れてい"
     "ま"
     "す。翻訳ソフトウェアを再インストールしてください。",
     "Ocurrió un error al iniciar un applet: un componente requerido falta o está dañado. "
     "Reinstale el software de traducción."},
    {"An error occurred starting %s: a required component is missing or damaged. Please "
     "re-install the translation software.",
     "%s "
     "を起動中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています。翻訳"
     "ソフトウェアを再インストールしてください。",
     "Ocurrió un error al iniciar %s: un componente requerido falta o está dañado. Reinstale el "
     "software de traducción."},
    {"An error occurred creating or opening an applet: a required component is missing or "
     "damaged. Please re-install the translation software.",
     "アプレットを作成／ロード中にエラーが起きました。必要なコンポーネントが見つからないか、または"
     "壊"
     "れています。翻訳ソフトウェアを再インストールしてください。",
     "Ocurrió un error al crear o abrir un applet: un componente requerido falta o está dañado. "
     "Reinstale el software de traducción."},
    {"An error occurred creating or opening %s: a required component is missing or damaged. "
     "Please re-install the translation software.",
     "%s "
     "を作成／ロード中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れていま"
     "す。翻訳ソフトウェアを再インストールしてください。",
     "Ocurrió un error al crear o abrir %s: un componente requerido falta o está dañado. "
     "Reinstale el software de traducción."},
    {"The required codepage, %s, is not installed.",
     "必要なコードページ %s がインストールされていません。",
     "La página de código requerida, %s, no está instalada."},
    {"Invalid character: '0x%x' cannot be entered here.",
     "不正な文字（0x%x）が含まれています。入力できません。",
     "Carácter inválido: No se puede ingresar '0x%x' aquí."},
}};

// Ties a message to the numeric code that selects it. The codes are sparse, running from 5 to 311
// with wide gaps, so rows are found by comparing this number and not by position.
struct CodeTexts {
    // Compared with the low 16 bits of a reported code, so a row with a number above 0xFFFF could
    // never match.
    unsigned code;
    Texts texts;
};

// Searched from the top, and the first match wins, so a second row with the same code would never
// be reached; otherwise the order of rows has no effect. A row for code 81 would have no effect
// either, because that code is answered before the search starts.
const CodeTexts kCodeTexts[] = {
    {5,
     {"This file was created by an incompatible Zentrovia product, such as a much older version.",
      "ファイルを作成したプログラムのバージョンが違います。",
      "Este archivo fue creado por un producto incompatible de Zentrovia, como una versión mucho "
      "más antigua."}},
    {19,
     {"There is no space left on the disk where the file is being written.  Delete other files "
      "to create more space, and try again.",
      "ディスクにファイルを保存する空きスペースがありません。他のファイルを削除して空きスペースを作"
      "り、"
      "もう一度試みてください。",
      "No queda espacio libre en el disco donde el archivo está siendo escrito.  Elimine otros "
      "archivos para crear más espacio y vuelva a intentar."}},
    {202,
     {"The file has been damaged. Please restore the file from a backup.",
      "ユーザ辞書のファイルが壊れています。バックアップファイルを使って、復旧してください。",
      "El archivo ha sido dañado. Restaure el archivo desde una copia de seguridad."}},
    {203,
     {"An English word contains more than 80 characters. Shorten the word to less than 80 "
      "characters or delete it.",
      "ユーザ辞書に長すぎる見出し語があります。各単語は 80 "
      "文字以内にしてください。単語を短くするか削除"
      "するかしてください。",
      "Una palabra en inglés contiene más de 80 caracteres. Acorte la palabra a menos de 80 "
      "caracteres o elimínela."}},
    {204,
     {"The entry duplicates an existing. Change the entry and try again.",
      "すでに同じユーザ辞書エントリがあります。エントリを変更してもう一度試してください。",
      "La entrada duplica una entrada existente. Cambie la entrada y vuelva a intentar."}},
    {206,
     {"The information entered in this field is not valid. Change it and try again.",
      "設定した値が不正です。 値を変更してもう一度試してください。",
      "La información ingresada en esta área no es válida. Cámbiela y vuelva a intentar."}},
    {301,
     {"The Japanese translation has an invalid ending. Change the Japanese text and try again.",
      "日本語の語尾が不正です。日本語を変更してからもう一度試してください。",
      "La traducción al japonés tiene una terminación inválida. Cambie el texto en japonés y "
      "vuelva a intentar."}},
    {311,
     {"Invalid ASCII in english words.", "英語単語には不正なコードが含まれています。",
      "ASCII inválido en palabras en inglés."}},
};

// Code 81 is a failure the user has been told of already.
constexpr unsigned kSilentErrorCode = 81;

// All three languages keep the two %s in the same order. Such placeholders are filled by position,
// so a translation that swapped them would show the program name where the document description
// belongs.
constexpr Texts kFileAssociationQuestion{
    "'%s' files are already registered to another application. Would you like to launch '%s' "
    "when these files are opened?",
    "'%s' ファイルはすでに別アプリケーションに登録されています。これらのファイルを開くとき、同時に "
    "'%s' も起動しますか？",
    "'%s' archivos ya están registrados en otra aplicación. ¿Le gustaría iniciar '%s' cuando "
    "estos archivos sean abiertos?"};

}  // namespace

// Uses the enumerator's value as the row index: InvalidCharacter, the fifteenth enumerator, has
// value 14 and reads the last row. The index is not range-checked, so an enumerator and its row
// must be added at the same position and the array size raised with them. With the size fixed at
// 15, a surplus row fails to compile, while a forgotten one leaves null pointers in the last row.
std::string LoopErrorTextIn(LoopErrorText text, TextLanguage language) {
    return In(kLoopTexts[static_cast<std::size_t>(text)], language);
}

// Decides in a fixed order: the silent code, then the table, then unknown. Nothing and
// UnknownException both carry an empty text, so a caller has to branch on the kind and not on
// whether there is text.
ErrorCodeReport ErrorCodeReportFor(unsigned long code, TextLanguage language) {
    // Drops the upper bits, so a code with extra information there still finds its row: 0x00010005
    // becomes 5, and 0x20051 becomes 0x51, which is 81.
    const unsigned low = code & 0xFFFFu;
    if (low == kSilentErrorCode) return {ErrorCodeReport::Kind::Nothing, {}};
    // Codes inside a gap get no nearest match: 205 lies between the rows for 204 and 206, matches
    // neither, and falls through to UnknownException.
    for (const auto& row : kCodeTexts)
        if (row.code == low) return {ErrorCodeReport::Kind::Text, In(row.texts, language)};
    return {ErrorCodeReport::Kind::UnknownException, {}};
}

// Returns the template with both %s still in place and already in the language's code page, so the
// values put into it should be narrow text in that same code page.
std::string FileAssociationQuestion(TextLanguage language) {
    return In(kFileAssociationQuestion, language);
}
