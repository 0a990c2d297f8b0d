// Failures the desktop programs throw up to their message loop, which turns
// each into its alert (the loop's table). Derived kinds are caught before
// their bases; what() is for logs, the alert texts are the loop's.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The code that threw has told the user already.
class SilentErrorException : public std::runtime_error {
  public:
    SilentErrorException() : std::runtime_error("failure already reported") {}
};

// An application error code, shown with its text by the program's information object
// (code 81: the user has been told already).
class ApplicationErrorException : public std::runtime_error {
  public:
    // Takes 16 bits, the part of a code that ErrorCodeReportFor looks at. A wider value is
    // narrowed on the way in: 0x10005 arrives as 5.
    explicit ApplicationErrorException(std::uint16_t code)
        : std::runtime_error("application error code " + std::to_string(code)), code(code) {}
    std::uint16_t code;
};

class TranslationEngineCreationError : public std::runtime_error {
  public:
    TranslationEngineCreationError() : std::runtime_error("translation engine cannot be created") {}

  protected:
    // Lets a derived kind give its own wording, while code outside the hierarchy can create the
    // base only with the fixed text.
    explicit TranslationEngineCreationError(const std::string& what) : std::runtime_error(what) {}
};

class TranslationEngineCreationError_CannotBeStarted : public TranslationEngineCreationError {
  public:
    // In these initializers the name code means the parameter, which matters because the base is
    // built before the member is set. A code of 7 gives "translation engine cannot be started
    // (code 7)"; -1 leaves the number out, so -1 cannot itself be reported as a code.
    explicit TranslationEngineCreationError_CannotBeStarted(int32_t code = -1)
        : TranslationEngineCreationError(code == -1
                                             ? std::string("translation engine cannot be started")
                                             : "translation engine cannot be started (code " +
                                                   std::to_string(code) + ")"),
          code(code) {}
    int32_t code;  // -1 when no code is known
};

// Derives straight from std::runtime_error, so a handler for TranslationEngineCreationError does
// not catch it.
class TranslationEngineLocatorCreationError : public std::runtime_error {
  public:
    TranslationEngineLocatorCreationError()
        : std::runtime_error("translation engine locator cannot be created") {}
};

// Can be thrown itself for a failed creation, and is also the base of the three kinds below, so a
// handler for it catches those as well.
class TranslationPreferencesCreationError : public std::runtime_error {
  public:
    TranslationPreferencesCreationError()
        : std::runtime_error("translation options cannot be created") {}

  protected:
    explicit TranslationPreferencesCreationError(const char* what) : std::runtime_error(what) {}
};
class TranslationPreferencesCreationError_CannotBeFound
    : public TranslationPreferencesCreationError {
  public:
    TranslationPreferencesCreationError_CannotBeFound()
        : TranslationPreferencesCreationError("translation options cannot be found") {}
};
class TranslationPreferencesCreationError_NotSupported
    : public TranslationPreferencesCreationError {
  public:
    TranslationPreferencesCreationError_NotSupported()
        : TranslationPreferencesCreationError("translation options are not supported") {}
};
class TranslationPreferencesCreationError_CannotBeStarted
    : public TranslationPreferencesCreationError {
  public:
    TranslationPreferencesCreationError_CannotBeStarted()
        : TranslationPreferencesCreationError("translation options cannot be started") {}
};

class AppletCreationError : public std::runtime_error {
  public:
    explicit AppletCreationError(std::string shortName = {})
        : AppletCreationError("cannot be created", std::move(shortName)) {}
    std::string shortName;  // narrow; may be empty

  protected:
    // Builds "applet Foo cannot be found" from the name Foo, or "applet cannot be found" when the
    // name is empty. The base is initialized before shortName, so the name is read for the message
    // before it is moved away.
    AppletCreationError(const char* failure, std::string name)
        : std::runtime_error("applet " + (name.empty() ? std::string() : name + " ") + failure),
          shortName(std::move(name)) {}
};
class AppletCreationError_CannotBeFound : public AppletCreationError {
  public:
    explicit AppletCreationError_CannotBeFound(std::string shortName = {})
        : AppletCreationError("cannot be found", std::move(shortName)) {}
};
class AppletCreationError_CannotBeStarted : public AppletCreationError {
  public:
    explicit AppletCreationError_CannotBeStarted(std::string shortName = {})
        : AppletCreationError("cannot be started", std::move(shortName)) {}
};

// The message does not include the character, so a handler has to read it from the member.
class InvalidCharacterEnteredException : public std::runtime_error {
  public:
    explicit InvalidCharacterEnteredException(char16_t character)
        : std::runtime_error("invalid character entered"), character(character) {}
    // One UTF-16 code unit, so a character that needs a surrogate pair does not fit whole.
    char16_t character;
};
