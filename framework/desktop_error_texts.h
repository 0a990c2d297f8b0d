// Texts of the errors the desktop programs' message loop and application
// information report, in the three user-interface languages. Each comes in
// the code page of that language's interface texts (TableTextToNarrow).
#pragma once

#include <optional>
#include <string>

#include "framework/error_texts.h"

// Texts of alert 304 for the failures the message loop catches.
enum class LoopErrorText {
    EngineNotStarted,          // A
    EngineNotStartedWithCode,  // B: "%d"
    OptionsNotFound,           // C
    OptionsNotSupported,       // D
    OptionsNotOpened,          // E
    LocatorNotCreated,         // F
    OptionsNotCreated,         // G
    AppletNotFound,            // H
    NamedAppletNotFound,       // I: "%s"
    AppletNotStarted,          // J
    NamedAppletNotStarted,     // K: "%s"
    AppletNotOpened,           // L
    NamedAppletNotOpened,      // M: "%s"
    CodePageNotInstalled,      // N: "%s"
    InvalidCharacter,          // O: "0x%x"
};

std::string LoopErrorTextIn(LoopErrorText text, TextLanguage language);

// What ApplicationInfo::ReportErrorCode shows for an application error code
// (low 16 bits used).
struct ErrorCodeReport {
    enum class Kind { Text, Nothing, UnknownException };
    Kind kind;
    std::string text;  // for Kind::Text
};
ErrorCodeReport ErrorCodeReportFor(unsigned long code, TextLanguage language);

// The question of alert 310 when a file extension belongs to another program:
// "%s" for the document description, then "%s" for the program name.
std::string FileAssociationQuestion(TextLanguage language);
