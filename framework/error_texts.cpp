/*
 * Holds the message, field label and HRESULT name tables, and the functions that search them and
 * turn their texts into narrow strings. A caller maps the UI language number with TextLanguageOf,
 * finds a row or form, converts its text with TableTextToNarrow and then inserts the arguments
 * with FormatErrorText. That order matters: table texts are UTF-8, while the arguments are already
 * in a narrow code page and must not be converted again. The tables are constant and the lookups
 * return pointers into static data, so callers free nothing and may keep the pointers.
 */
#include "framework/error_texts.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"

namespace {

// clang-format off
constexpr EngineErrorText kErrorTexts[] = {
    {EngineErrorCode::DictionaryNotFound, ErrorArgKind::Arg, "Cannot find the dictionary '%s'",
     "辞書 '%s' が見つかりません。",
     "No se puede encontrar el diccionario '%s'"},
    {EngineErrorCode::CannotOpenDictionary, ErrorArgKind::Arg, "Cannot open the dictionary '%s'",
     "辞書 '%s' を開くことができません。",
     "No se puede abrir el diccionario '%s'"},
    {EngineErrorCode::CannotOpenDictionaryForWrite, ErrorArgKind::Arg, "Cannot open the dictionary '%s' for write",
     "書き出し辞書'%s'を開くことができません。",
     "No se puede abrir el diccionario '%s' para escribir"},
    {EngineErrorCode::DictionaryFormatTooOld, ErrorArgKind::Arg, "The dictionary '%s' is too old a format (not supported).",
     "辞書 '%s' のフォーマットは認識できません。互換性のない旧バージョンです。",
     "El formato del diccionario '%s' es demasiado antiguo (no aceptado)."},
    {EngineErrorCode::DictionaryFormatTooNew, ErrorArgKind::Arg, "The dictionary '%s' is too new a format (not supported).",
     "辞書 '%s' のフォーマットは認識できません。",
     "El formato del diccionario '%s' es demasiado nuevo (no aceptado)."},
    {EngineErrorCode::CorruptDictionary, ErrorArgKind::Arg, "The dictionary '%s' is in an unrecognized format (wrong type?).",
     "辞書 '%s' のフォーマットは認識できません。",
     "El diccionario '%s' es de un formato no reconocido (¿clase equivocada?)."},
    {EngineErrorCode::UserCanceled, ErrorArgKind::None, "Translation canceled (by user).",
     "翻訳は中断されました。",
     "Traducción cancelada (por usuario)."},
    {EngineErrorCode::NoReadLock, ErrorArgKind::Arg, "Unable to get a read lock on dictionary '%s'. Perhaps it is being updated?",
     "辞書 '%s' を読み込みロックすることはできません。使用中であるかをご確認ください。",
     "Unable to get a read lock on dictionary '%s'. Perhaps it is being updated?"},  // no Spanish text yet: the English one
    {EngineErrorCode::NoWriteLock, ErrorArgKind::Arg, "Unable to get a write lock on dictionary '%s'. Perhaps it is being updated?",
     "辞書 '%s' を書き出しロックすることはできません。使用中であるかをご確認ください。",
     "Unable to get a write lock on dictionary '%s'. Perhaps it is being updated?"},  // no Spanish text yet: the English one
    {EngineErrorCode::NoSystemDictionary, ErrorArgKind::None, "No System Dictionary specified.",
     "システム辞書が指定されていません。",
     "No se ha especificado Diccionario del sistema."},
    {EngineErrorCode::TooManySystemDictionaries, ErrorArgKind::None, "More than one System Dictionary specified.",
     "複数のシステム辞書が指定されています。",
     "Se ha especificado más de un Diccionario del sistema."},
    {EngineErrorCode::UnknownHResult, ErrorArgKind::HResult, "Unknown error message (HRESULT = %s).",
     "原因不明のエラーです (HRESULT = %s).",
     "Mensaje desconocido de error (HRESULT = %s)."},
    {EngineErrorCode::OutOfMemory, ErrorArgKind::None, "Out of memory (or some similar non-specific error).",
     "メモリ不足です。",
     "Out of memory (or some similar non-specific error)."},  // no Spanish text yet: the English one
    {EngineErrorCode::LearningDisabled, ErrorArgKind::None, "The defined Learning directory doesn't exist, or isn't accessible. Learning will be disabled.",
     "指定された学習情報フォルダは、存在しないか、あるいはアクセスできません。学習情報は使われません。",
     "The defined Learning directory doesn't exist, or isn't accessible. Learning will be disabled."},  // no Spanish text yet: the English one
    {EngineErrorCode::LearningDirectoryUnavailable, ErrorArgKind::None, "The defined Learning directory doesn't exist, or isn't accessible.",
     "指定された学習情報フォルダは、存在しないか、あるいはアクセスできません。",
     "El directorio de Aprendizaje definido no existe o no es accessible."},
    {EngineErrorCode::DuplicateTechnicalDictionary, ErrorArgKind::None, "More than one Technical Dictionary for a particular field specified (duplicate ID).",
     "同じ専門辞書が複数指定されています。",
     "Se ha especificado más de un Diccionario técnico para un área particular (ID duplicado)."},
    {EngineErrorCode::HtmlAlternativesUnsupported, ErrorArgKind::None, "HTML feature not supported with alternate translation.",
     "別解釈機能では、HTML ファイルの翻訳はサポートされていません。",
     "La traducción alterna no acepta HTML."},
    {EngineErrorCode::SgmlAlternativesUnsupported, ErrorArgKind::None, "SGML feature not supported with alternate translation.",
     "別解釈機能では、SGML ファイルの翻訳はサポートされていません。",
     "La traducción alterna no acepta SGML."},
    {EngineErrorCode::RequiredSystemDictionaryMissing, ErrorArgKind::None, "Cannot find a required system dictionary.",
     "必須のシステム辞書が見つかりません。",
     "No se puede encontrar un diccionario de sistema requerido."},
    {EngineErrorCode::RequiredLibraryMissing, ErrorArgKind::None, "Cannot find a required DLL.",
     "必要な DLL が見つかりません。",
     "No se puede encontrar una biblioteca DLL requerida."},
    {EngineErrorCode::InternalEngineError, ErrorArgKind::Arg, "Internal Translation Engine error - [%s].",
     "翻訳エンジンの内部エラーです - [%s].",
     "Error interno de Máquina de Traducción - [%s]."},
    {EngineErrorCode::LearningDirectoryNotFullPath, ErrorArgKind::Arg, "The Learning Directory '%s' must be a full path name.",
     "学習情報のあるフォルダ '%s' には、フル・パス名が必要です。",
     "El directorio de Aprendizaje '%s' debe ser un nombre completo de la ruta de acceso."},
    {EngineErrorCode::MarkupSchemeNotFound, ErrorArgKind::Arg, "Cannot find the markup scheme file '%s'",
     "マークアップ・スキームファイル '%s' が見つかりません。",
     "No se puede encontrar el archivo de esquema de marcas '%s'"},
    {EngineErrorCode::MarkupSchemeInputIgnored, ErrorArgKind::Arg, "Ignoring unrecognized input in markup scheme file: '%s'",
     "マークアップ・スキームファイル '%s' の中の認識不能なデータを無視します。",
     "Se ignora salida no reconocida en archivo de esquema de marcas: '%s'"},
    {EngineErrorCode::MarkupSchemeUnreadable, ErrorArgKind::Arg, "Could not read all of markup scheme file '%s'",
     "マークアップ・スキームファイル '%s' を読むことができませんでした。",
     "No se pudo leer todo el archivo de esquema de marcas '%s'"},
    {EngineErrorCode::MarkupSchemeAttributeIgnored, ErrorArgKind::Arg, "Ignoring unrecognized attribute in markup scheme file: '%s'",
     "マークアップ・スキームファイル '%s' の中の認識不能な属性を無視します。",
     "Se ignora atributo no reconocido en archivo de esquema de marcas: '%s'"},
    {EngineErrorCode::AtomicEmptyAttributeIgnored, ErrorArgKind::Arg, "Ignoring EMPTY attribute because '%s' is also marked as atomic (TREATASEMPTY).",
     "'%s' は、基本 (TREATASEMPTY) としてマークされていますので、EMPTY 属性を無視します。",
     "Ignoring EMPTY attribute because '%s' is also marked as atomic (TREATASEMPTY)."},  // no Spanish text yet: the English one
    {EngineErrorCode::PreferencesUseNewerDictionary, ErrorArgKind::None, "Preference has been modified to use a newer dictionary.",
     "新しい辞書を使うように翻訳設定が変更されています。",
     "Se ha modificado la preferencia para utilizar un diccionario más nuevo"},
    {EngineErrorCode::MissingCodePage, ErrorArgKind::Arg, "Missing required code page: '%s'",
     "必要なコード変換がありません： '%s'",
     "Página de código faltante: '%s'"},
    {EngineErrorCode::TooManyUserDictionaries, ErrorArgKind::None, "More than one User Dictionary specified.",
     "複数のユーザ辞書が指定されています。",
     "Se ha especificado más de un Diccionario de usuario."},
    {EngineErrorCode::EngineInitializationFailed, ErrorArgKind::None, "Initialization of internal translation engine is failed. Try re-installing it.",
     "内部エンジンの初期設定に失敗しました。インストールし直してください。",
     "Initialization of internal translation engine is failed. Try re-installing it."},
    {EngineErrorCode::CharactersNotInCodePage, ErrorArgKind::Arg, "%s characters could not be converted to code page 932 and became '?'.",
     "%s 文字をコードページ 932 に変換できず、'?' に置き換えました。",
     "No se pudieron convertir %s caracteres a la página de códigos 932; se reemplazaron por '?'."},
    {EngineErrorCode::AdjectiveNeedsPreposition, ErrorArgKind::FieldUnshown, "This adjective type requires a preposition",
     "このタイプの形容詞には、前置詞が必要です。",
     "Este tipo de adjetivo requiere una preposición"},
    {EngineErrorCode::ParticleDiffersFromBaseForm, ErrorArgKind::FieldUnshown, "Particle or preposition does not match that of base form",
     "副詞的小詞または前置詞が、原形と一致しません。",
     "Particle or preposition does not match that of base form"},  // no Spanish text yet: the English one
    {EngineErrorCode::VerbNeedsParticle, ErrorArgKind::FieldUnshown, "Particle and/or preposition required for this type of verb.",
     "このタイプの動詞には、副詞的小詞／前置詞が必要です。",
     "Particle and/or preposition required for this type of verb."},  // no Spanish text yet: the English one
    {EngineErrorCode::TooManySemanticAtoms, ErrorArgKind::FieldUnshown, "More semantic atoms than translation engine can use.",
     "意味素性が多過ぎます。８個以下にしてください。",
     "More semantic atoms than translation engine can use."},  // no Spanish text yet: the English one
    {EngineErrorCode::InvalidCharacters, ErrorArgKind::Field, "Invalid characters in field. %s",
     "フィールド中に不正な文字列が見つかりました。 %s",
     "Caracteres inválidos en el área. %s"},
    {EngineErrorCode::SourceInflectionWordTooLong, ErrorArgKind::FieldUnshown, "Word too long in source inflection.",
     "原語の活用形が長過ぎます。",
     "Palabra demasiado larga en flexión de origen."},
    {EngineErrorCode::TooManySourceInflectionWords, ErrorArgKind::FieldUnshown, "Too many words in source inflection.",
     "原語の活用形の語数が多過ぎます。",
     "Demasiadas palabras en flexión de origen."},
    {EngineErrorCode::NoSourceInflection, ErrorArgKind::FieldUnshown, "At least one source inflection field must be non-empty.",
     "原語、または少なくとも原語の活用形（単数形、不定詞形など）を１つ入力する必要があります。",
     "At least one source inflection field must be non-empty."},  // no Spanish text yet: the English one
    {EngineErrorCode::EmptyTranslation, ErrorArgKind::FieldUnshown, "Translation field cannot be empty.",
     "訳語フィールドには、必ず入力が必要です。",
     "Translation field cannot be empty."},  // no Spanish text yet: the English one
    {EngineErrorCode::StringTooLong, ErrorArgKind::Field, "String too long. %s",
     "文字列が長過ぎます。 %s",
     "Cadena muy larga. %s"},
    {EngineErrorCode::BadTranslationEnding, ErrorArgKind::FieldUnshown, "Bad ending for translation and POS.",
     "訳語の語尾が不正です。",
     "Mala terminación para la traducción y CG."},
    {EngineErrorCode::ValueOutOfRange, ErrorArgKind::Field, "Value for field out of range. %s",
     "フィールドの内容が許容範囲を超えています。 %s",
     "Valor para el área fuera de rango. %s"},
    {EngineErrorCode::PostpositionRequired, ErrorArgKind::FieldUnshown, "This part of speech requires a postposition.",
     "この品詞には助詞を指定する必要があります。",
     "This part of speech requires a postposition."},  // no Spanish text yet: the English one
    {EngineErrorCode::InvalidPostposition, ErrorArgKind::FieldUnshown, "Postposition invalid.",
     "助詞が不正です。",
     "Posposición inválida."},
    {EngineErrorCode::UnexpectedPostposition, ErrorArgKind::FieldUnshown, "Postposition unexpected for this POS.",
     "この品詞は助詞を伴いません。",
     "Posposición inesperada para esta CG."},
    {EngineErrorCode::VerbSubtypeOnNonVerb, ErrorArgKind::FieldUnshown, "Verb subtype invalid for non-verb.",
     "動詞以外の品詞には動詞タイプは指定できません。",
     "Subtipo de verbo inválido para no verbo."},
    {EngineErrorCode::PrepositionSubtypeOnNonPreposition, ErrorArgKind::FieldUnshown, "Preposition subtype invalid for non-preposition.",
     "前置詞以外の品詞には前置詞タイプは指定できません。",
     "Subtipo de preposición inválido para no preposición."},
    {EngineErrorCode::AdjectiveSubtypeOnNonAdjective, ErrorArgKind::FieldUnshown, "Adjective subtype invalid for non-adjective.",
     "形容詞以外の品詞には形容詞タイプは指定できません。",
     "Subtipo de adjetivo inválido para no adjetivo."},
    {EngineErrorCode::InflectionNotValid, ErrorArgKind::Field, "Inflection not valid for this part of speech. %s",
     "この品詞に対して、活用形を指定することはできません。 %s",
     "Inflection not valid for this part of speech. %s"},  // no Spanish text yet: the English one
    {EngineErrorCode::SemanticsNotExpected, ErrorArgKind::Field, "Semantics not expected in this slot for this part of speech. %s",
     "この品詞のこのスロットには意味素性を記入することはできません。 %s",
     "Semantics not expected in this slot for this part of speech. %s"},  // no Spanish text yet: the English one
    {EngineErrorCode::InvalidSemanticString, ErrorArgKind::Field, "One or more semantic strings in this slot is invalid. %s",
     "このスロットの中に不正な意味素性があります。 %s",
     "Una o más cadenas semánticas en esta lista es inválida. %s"},
    {EngineErrorCode::InflectedTranslationNotExpected, ErrorArgKind::Field, "There should not be an inflected translation for this part of speech. %s",
     "活用した形の訳語は、この品詞に関しては受け付けられません。 %s",
     "There should not be an inflected translation for this part of speech. %s"},  // no Spanish text yet: the English one
    {EngineErrorCode::InvalidInflectedTranslation, ErrorArgKind::FieldUnshown, "The inflected translation is invalid.",
     "活用した形の訳語が不正です。",
     "La traducción flexional es inválida."},
    {EngineErrorCode::InvalidVerbSubtype, ErrorArgKind::FieldUnshown, "Invalid verb subtype.",
     "動詞の文型が不正です。",
     "Subtipo de verbo inválido."},
    {EngineErrorCode::GenderRequired, ErrorArgKind::None, "Gender must be specified for this POS.",
     "この品詞は性別を指定する必要があります。",
     "Se debe especificar el género de esta CG."},
    {EngineErrorCode::SingleByteCharacters, ErrorArgKind::Field, "Single byte characters cannot be used in %s",
     "%sには半角文字は使用できません。",
     "No se pueden utilizar caracteres de byte simple en %s"},
    {EngineErrorCode::DoubleByteCharacters, ErrorArgKind::Field, "Double byte characters cannot be used in %s",
     "%sには全角文字は使用できません。",
     "No se pueden utilizar caracteres de doble byte en %s"},
    {EngineErrorCode::MissingRequiredField, ErrorArgKind::Field, "Missing required field. %s",
     "入力されていない必須フィールドがあります。 %s",
     "Falta campo requerido. %s"},
    {EngineErrorCode::WrongFieldEnding, ErrorArgKind::EndingOf, "The end of %s must be '%s'",
     "%sの語尾が '%s' になっていません。",
     "El final de %s debe ser '%s'"},
    {EngineErrorCode::PostpositionSupplied, ErrorArgKind::FieldUnshown, "This part of speech requires a postposition that was not specified. A valid postposition has been set.",
     "この品詞には助詞を指定する必要があります。１つの助詞が自動的に指定されました。",
     "This part of speech requires a postposition that was not specified. A valid postposition has been set."},  // no Spanish text yet: the English one
    {EngineErrorCode::EntryAlreadyExists, ErrorArgKind::None, "Entry already exists within the dictionary.",
     "辞書の中にすでに同じエントリが登録されています。",
     "Entrada ya existe en el diccionario."},
    {EngineErrorCode::EntrySaveFailed, ErrorArgKind::None, "Unknown error while attempting to save entry.",
     "エントリ保存中に不明エラーが発生しました。",
     "Error desconocido mientras se intentaba guardar entrada."},
    {EngineErrorCode::POSNotInUserDictionaries, ErrorArgKind::None, "This part of speech is not allowed in user dictionaries.",
     "この品詞はユーザ辞書では使うことができません。",
     "This part of speech is not allowed in user dictionaries."},  // no Spanish text yet: the English one
    {EngineErrorCode::UnknownEngineError, ErrorArgKind::None, "Unknown translation engine error.",
     "不明な翻訳エンジンエラーが発生しました。",
     "Error de máquina de traducción desconocido."},
};
// clang-format on

struct FieldLabel {
    // The code a details object reports for an entry field, and the key EntryFieldLabel searches
    // by. Rows are found by this value and not by position, so their order in the table does not
    // matter.
    LONG field;
    // In() reads members called english, japanese and spanish from whatever row type it gets, so
    // the three names must stay the same here, in EngineErrorText and in the local form structs
    // below. TableTextToNarrow copies English without conversion, so this text has to stay within
    // ASCII.
    const char* english;
    // UTF-8 in the table, converted to code page 932 before use, so a new label should use
    // characters that this code page has.
    const char* japanese;
    // UTF-8 as well, converted to code page 1252. A label without a translation still needs some
    // text here, because the pointer is turned into a string view without a null check.
    const char* spanish;
};

// Labels go into messages exactly as written, trailing punctuation included. The English and
// Spanish labels of fields 1 to 6 end in a full stop and a space, so text that follows is set
// apart: "Gross POS. " and then "Inflection = 'past'. ". Those of 7 to 13 have no ending, which
// lets a label stand inside a sentence, as in "The end of Source must be 'ing'". Changing an
// ending changes each message that shows the label.
constexpr FieldLabel kFieldLabels[] = {
    {1, "Gross POS. ", "品詞", "CG general. "},
    {2, "Verb subtype. ", "動詞文型", "Subtipo de verbo. "},
    {3, "Preposition subtype. ", "前置詞タイプ", "Subtipo de preposición. "},
    {4, "Adjective subtype. ", "形容詞文型", "Subtipo de adjetivo. "},
    {5, "Always-use. ", "優先使用", "Siempre usar. "},
    {6, "Learning counts. ", "学習用カウント", "Conteo de aprendizaje. "},
    {7, "Flags", "フラグ", "Indicadores"},
    {8, "Inflections", "活用形", "Flexiones"},
    {9, "Semantics", "意味素性", "Semántica"},
    {10, "Translation", "訳語", "Traducción"},
    {11, "Inflected Translation", "活用した形の訳語", "Traducción flexional"},
    {12, "Postposition", "前置詞", "Posposición"},
    {13, "Source", "原語", "Original"},
};

// Pairs an HRESULT with the text shown for it. HResultToName takes the first row that matches, so
// a code should be listed once.
struct HResultName {
    // HRESULT is a signed 32-bit type, and a literal such as 0x80004005 is too large for it.
    // Written bare in a braced row it would be a narrowing error, hence the hresult() call around
    // the codes in the table.
    HRESULT hr;
    // The whole text lands in the message, not just the symbol: some rows add an explanation after
    // a dash, such as "RPC_E_SERVERFAULT - The server threw an exception".
    const char* name;
};

// clang-format off
constexpr HResultName kHResultNames[] = {
    {hresult(0x8000000A), "E_PENDING"},
    {hresult(0x80004001), "E_NOTIMPL"},
    {hresult(0x80004002), "E_NOINTERFACE"},
    {hresult(0x80004003), "E_POINTER"},
    {hresult(0x80004004), "E_ABORT"},
    {hresult(0x80004005), "E_FAIL"},
    {hresult(0x80004018), "CO_E_CREATEPROCESS_FAILURE"},
    {hresult(0x80010001), "RPC_E_CALL_REJECTED"},
    {hresult(0x80010007), "RPC_E_SERVER_DIED"},
    {hresult(0x80010008), "RPC_E_CLIENT_DIED"},
    {hresult(0x80010101), "RPC_E_OUT_OF_RESOURCES"},
    {hresult(0x80010102), "RPC_E_ATTEMPTED_MULTITHREAD"},
    {hresult(0x80010103), "RPC_E_NOT_REGISTERED"},
    {hresult(0x80010104), "RPC_E_FAULT - RPC could not call the server or could not return the results of calling the server"},
    {hresult(0x80010105), "RPC_E_SERVERFAULT - The server threw an exception"},
    {hresult(0x80010107), "RPC_E_INVALIDMETHOD"},
    {hresult(0x80010108), "RPC_E_DISCONNECTED - The object invoked has disconnected from its clients"},
    {hresult(0x80010109), "RPC_E_RETRY - The object invoked chose not to process the call now; Try again later"},
    {hresult(0x8001010A), "RPC_E_SERVERCALL_RETRYLATER - The message filter indicated that the application is busy"},
    {hresult(0x8001010B), "RPC_E_SERVERCALL_REJECTED - The message filter rejected the call"},
    {hresult(0x8001010D), "RPC_E_CANTCALLOUT_ININPUTSYNCCALL - An outgoing call cannot be made since the application is dispatching an input-synchronous call"},
    {hresult(0x8001010E), "RPC_E_WRONG_THREAD"},
    {hresult(0x8002000B), "DISP_E_BADINDEX"},
    {hresult(0x80030002), "STG_E_FILENOTFOUND"},
    {hresult(0x80030021), "STG_E_LOCKVIOLATION - A lock violation has occurred"},
    {hresult(0x80030050), "STG_E_FILEALREADYEXISTS"},
    {hresult(0x800401C4), "CONVERT10_E_STG_FMT"},
    {hresult(0x80070005), "E_ACCESSDENIED"},
    {hresult(0x80070006), "E_HANDLE"},
    {hresult(0x8007000E), "E_OUTOFMEMORY"},
    {hresult(0x80070057), "E_INVALIDARG"},
};
// clang-format on

template <class Row>
const char* In(const Row& row, TextLanguage language) {
    // Works for each row type that has the three language members, which spares the tables and the
    // local forms a selector of their own. The result is the row's own pointer, still UTF-8 and
    // still with its placeholders.
    switch (language) {
        case TextLanguage::English:
            return row.english;
        case TextLanguage::Japanese:
            return row.japanese;
        case TextLanguage::Spanish:
            // Leaves the switch instead of returning, so that the return after it serves Spanish
            // and every path through the function ends in a return.
            break;
    }
    // A language value outside the three enumerators would end up here too, which agrees with
    // TextLanguageOf, where Spanish is the fallback.
    return row.spanish;
}

}  // namespace

// Maps the numeric UI language to a text language: 0 is English, 1 is Japanese, and everything
// else, negative numbers included, is Spanish. No number is rejected, so 2, 5 and 7 give the same
// texts.
TextLanguage TextLanguageOf(int uiLanguage) {
    if (uiLanguage == 0) return TextLanguage::English;
    if (uiLanguage == 1) return TextLanguage::Japanese;
    return TextLanguage::Spanish;
}

// Returns null for a code without a row. FormatErrorReport then uses the unknown-code form, so a
// missing row leads to a less helpful message and not to an error.
const EngineErrorText* FindEngineErrorText(LONG code) {
    // A search from the first row to the last by numeric code. The rows need no sorting and the
    // codes may have gaps, but if two rows had the same code, the later one would never be found.
    auto it = std::find_if(
        std::begin(kErrorTexts), std::end(kErrorTexts),
        [code](const EngineErrorText& row) { return ErrorCodeNumber(row.code) == code; });
    // The pointer refers to the static table and stays valid for the life of the program.
    return it == std::end(kErrorTexts) ? nullptr : &*it;
}

// The text comes back raw. It has to pass through TableTextToNarrow before arguments are inserted:
// for the Spanish "No se puede abrir el diccionario '%s'" the placeholder is still in place after
// that step.
const char* EngineErrorTextIn(const EngineErrorText& row, TextLanguage language) {
    return In(row, language);
}

// The form for codes without a table row, and for a self-describing error that brings no message
// of its own. UnknownCodeMessage fills it.
const char* UnknownErrorFormat(TextLanguage language) {
    // The unnamed struct exists to give In() the three member names it reads. What is returned
    // points to a string literal, which outlives the call.
    static constexpr struct {
        const char* english;
        const char* japanese;
        const char* spanish;
    } kForm{"Unknown error message (#%d,%s,%s,%s,%s)- [%s]",
            "原因不明のエラーです (#%d,%s,%s,%s,%s)- [%s]",
            "Mensaje de error desconocido (#%d,%s,%s,%s,%s)- [%s]"};
    // Each language has six placeholders: the code, the four arguments and the summary.
    // FormatErrorText fills them by position, so a translation cannot reorder them without mixing
    // up the values. The code goes in through %d but is handed over as text, like the rest.
    return In(kForm, language);
}

// One placeholder, for the inflection name. The closing full stop and space are part of the form,
// because DescribeErrorFieldArg appends the detail text straight after it.
const char* InflectionFormat(TextLanguage language) {
    static constexpr struct {
        const char* english;
        const char* japanese;
        const char* spanish;
    } kForm{"Inflection = '%s'. ", "活用形 = '%s'. ", "Flexión = '%s'. "};
    // In code page 1252 the accented letter of the Spanish form takes one byte, 0xF3, instead of
    // the two it has in UTF-8, so the length of the converted form differs from the literal's.
    return In(kForm, language);
}

// Looks the label up by field code, 1 to 13 at present. Code 10 in Japanese, for example, gives
// the third text of the "Translation" row.
const char* EntryFieldLabel(LONG field, TextLanguage language) {
    for (const FieldLabel& row : kFieldLabels)
        if (row.field == field) return In(row, language);
    // An unknown field, 99 for instance, gives an empty text and not a null pointer.
    // DescribeEntryField passes the result on as a std::string_view, and building one from null is
    // undefined behaviour.
    return "";
}

// Converts a table text to the code page of its language: UTF-8 to UTF-16, then to 932 for
// Japanese or 1252 for Spanish. The code page follows the text language and not the system
// setting. Call it on table texts alone, since arguments are narrow already and reading their
// bytes as UTF-8 would garble them.
std::string TableTextToNarrow(std::string_view utf8, TextLanguage language) {
    if (language == TextLanguage::English) return std::string(utf8);  // ASCII
    return WideToMultiByte(language == TextLanguage::Japanese ? 932u : 1252u, Utf8ToUtf16(utf8));
}

// Fills %s and %d from the arguments in order and turns %% into a single %. The arguments are text
// already, so both placeholders do the same: "The end of %s must be '%s'" with "Source" and "ing"
// gives "The end of Source must be 'ing'". Arguments left over are ignored. They are views, so
// their strings must live until the call returns; the result is a copy of its own.
std::string FormatErrorText(std::string_view format, std::initializer_list<std::string_view> args,
                            std::size_t bufferSize) {
    std::string out;
    // Moves on when a placeholder takes an argument; %% and ordinary characters leave it where it
    // is.
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The scan goes by bytes, which also works for Japanese: in code page 932 the second byte
        // of a double-byte character is 0x40 or higher, so it cannot be mistaken for '%', which is
        // 0x25.
        char c = format[i];
        // Without the bounds check, a % at the very end would make the next read go past the
        // format. Such a % falls through and is copied as it is.
        if (c == '%' && i + 1 < format.size()) {
            char spec = format[i + 1];
            // Tested before the placeholders and takes no argument, so "100%% of %s" with "x"
            // gives "100% of x".
            if (spec == '%') {
                out += '%';
                // Steps over the second character of the pair; the loop's own increment steps over
                // the first. Without it the second % would be read again and could start a
                // placeholder.
                ++i;
                continue;
            }
            if (spec == 's' || spec == 'd') {
                // With no arguments left the placeholder vanishes and nothing takes its place, so
                // the list is not read past its end. The inserted text goes straight to the output
                // and is not scanned, so a %s inside an argument stays as it is.
                if (next != args.end()) out += *next++;
                ++i;
                continue;
            }
        }
        // Ordinary characters end up here, and so does a % before a letter that is not handled:
        // "%x" comes out as "%x", the x being copied on the next round.
        out += c;
    }
    // A size of 0 means no limit. Otherwise one byte is held back, as for a terminator, so a size
    // of 8 leaves at most 7 bytes. Testing for 0 first also keeps bufferSize - 1 from wrapping
    // round. The cut comes last and so counts the inserted arguments too.
    if (bufferSize > 0 && out.size() > bufferSize - 1) out.resize(bufferSize - 1);
    return out;
}

// Gives the listed name of a code, or its hex form if it has none: 0x80070057 becomes
// "E_INVALIDARG", 0x1234 stays "0x1234". Success codes are not listed, so 0 reads "0x0".
std::string HResultToName(HRESULT hr) {
    for (const HResultName& row : kHResultNames)
        if (row.hr == hr) return row.name;
    // The longest result is "0x" with eight digits and the terminator, 11 characters, so 16 are
    // enough.
    std::array<char, 16> buffer{};
    // Going through ULONG first keeps the value at its 32 bits, so a negative HRESULT prints as
    // eight digits with no sign. The second cast gives %lx the unsigned long it expects.
    // VariantToText prints numbers in the same form, which keeps unnamed codes alike in both kinds
    // of message.
    std::snprintf(buffer.data(), buffer.size(), "0x%lx",
                  static_cast<unsigned long>(static_cast<ULONG>(hr)));
    return buffer.data();
}
