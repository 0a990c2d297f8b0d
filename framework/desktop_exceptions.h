// Failures the desktop programs throw up to their message loop, which turns
// each into its alert (the loop's table). Derived kinds are caught before
// their bases.
#pragma once

#include <cstdint>
#include <string>

// The code that threw has told the user already.
class SilentErrorException {};

class TranslationEngineCreationError {
  public:
    virtual ~TranslationEngineCreationError() = default;
};

class TranslationEngineCreationError_CannotBeStarted : public TranslationEngineCreationError {
  public:
    explicit TranslationEngineCreationError_CannotBeStarted(int32_t code = -1) : code(code) {}
    int32_t code;  // -1 when no code is known
};

class TranslationEngineLocatorCreationError {};

class TranslationPreferencesCreationError {
  public:
    virtual ~TranslationPreferencesCreationError() = default;
};
class TranslationPreferencesCreationError_CannotBeFound
    : public TranslationPreferencesCreationError {};
class TranslationPreferencesCreationError_NotSupported
    : public TranslationPreferencesCreationError {};
class TranslationPreferencesCreationError_CannotBeStarted
    : public TranslationPreferencesCreationError {};

class AppletCreationError {
  public:
    explicit AppletCreationError(std::string shortName = {}) : shortName(std::move(shortName)) {}
    virtual ~AppletCreationError() = default;
    std::string shortName;  // narrow; may be empty
};
class AppletCreationError_CannotBeFound : public AppletCreationError {
  public:
    using AppletCreationError::AppletCreationError;
};
class AppletCreationError_CannotBeStarted : public AppletCreationError {
  public:
    using AppletCreationError::AppletCreationError;
};

class InvalidCharacterEnteredException {
  public:
    explicit InvalidCharacterEnteredException(char16_t character) : character(character) {}
    char16_t character;
};
