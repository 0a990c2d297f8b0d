// The engines' error vocabulary: the message table shared by every engine and
// program, the entry-field labels of user-dictionary validation reports and the
// symbolic HRESULT names. Texts are kept as UTF-8 here and converted to the
// code page of the user-interface language when a message is made.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/engine_error_codes.h"
#include "platform/win32/types.h"

// How a message text receives its argument.
enum class ErrorArgKind {
    None,          // the text stands as it is
    Arg,           // "%s" receives the text of arg1
    HResult,       // "%s" receives arg1 as an HRESULT name
    Field,         // "%s" receives the description of the faulty entry field
    FieldUnshown,  // the description is made, but the text has no place for it
    EndingOf,      // two "%s": the field label and the expected ending
};

struct EngineErrorText {
    EngineErrorCode code;
    ErrorArgKind kind;
    const char* english;
    const char* japanese;
    const char* spanish;
};

// User-interface languages: 0 English, 1 Japanese, any other value Spanish.
enum class TextLanguage { English, Japanese, Spanish };
TextLanguage TextLanguageOf(int uiLanguage);

// The row of an error code, or null for codes without one (including 199).
const EngineErrorText* FindEngineErrorText(LONG code);
const char* EngineErrorTextIn(const EngineErrorText& row, TextLanguage language);

// printf-style form for codes without a row: code, four arguments, summary.
const char* UnknownErrorFormat(TextLanguage language);
// "Inflection = '%s'. " and its translations.
const char* InflectionFormat(TextLanguage language);
// Label of a user-dictionary entry field 1 to 13; empty for any other number.
const char* EntryFieldLabel(LONG field, TextLanguage language);

// Converts a UTF-8 text of the tables to the code page the language's
// interface texts use: Shift-JIS for Japanese, Windows-1252 otherwise.
std::string TableTextToNarrow(std::string_view utf8, TextLanguage language);

// Buffer sizes the messages are built in; a longer result is cut to size - 1.
constexpr std::size_t kMessageBufferSize = 1024;
constexpr std::size_t kLongMessageBufferSize = 4096;

// Substitutes "%s" and "%d" of a format, in order, by the given texts and cuts
// the result to bufferSize - 1 bytes. "%%" gives "%".
std::string FormatErrorText(std::string_view format, std::initializer_list<std::string_view> args,
                            std::size_t bufferSize);

// Symbolic name of an HRESULT, else the value as "0x%lx".
std::string HResultToName(HRESULT hr);
