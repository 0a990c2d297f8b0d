// Failures of dictionary files that travel as exceptions inside the engine.
#pragma once

#include <stdexcept>
#include <string>

#include "framework/file_helpers.h"

namespace ej {

// A dictionary file that cannot be used; carries its name.
class DictionaryFileError : public std::runtime_error {
  public:
    const std::string& FileName() const { return fileName_; }

  protected:
    DictionaryFileError(const char* failure, std::string fileName)
        : std::runtime_error(failure + (" '" + fileName + "'")), fileName_(std::move(fileName)) {}

  private:
    std::string fileName_;
};

// Not a dictionary of a format we know.
class CorruptDictionary : public DictionaryFileError {
  public:
    explicit CorruptDictionary(std::string fileName)
        : DictionaryFileError("corrupt dictionary", std::move(fileName)) {}
};

// A dictionary of a format too old to be read.
class OldUnsupportedFormatDictionary : public DictionaryFileError {
  public:
    explicit OldUnsupportedFormatDictionary(std::string fileName)
        : DictionaryFileError("dictionary format too old", std::move(fileName)) {}
};

// The user dictionary's header or one of its records breaks the format.
class CorruptUDFile : public std::runtime_error {
  public:
    CorruptUDFile() : std::runtime_error("corrupt user dictionary") {}
};

class WrongFileVersion : public std::runtime_error {
  public:
    WrongFileVersion() : std::runtime_error("user dictionary of another file version") {}
};

class WrongLanguagePair : public std::runtime_error {
  public:
    WrongLanguagePair() : std::runtime_error("user dictionary of another language pair") {}
};

// A user-dictionary record or header text ends before its terminator.
class UDEntryBadFormatException : public FileException {
  public:
    UDEntryBadFormatException() : FileException(nullptr, 0, "user dictionary text ends early") {}
};

// An entry refused by the entry rules, or one whose content is already stored.
class InvalidEntry : public std::runtime_error {
  public:
    InvalidEntry() : std::runtime_error("user dictionary entry breaks the entry rules") {}
};

class NonUniqueEntry : public std::runtime_error {
  public:
    NonUniqueEntry() : std::runtime_error("user dictionary entry is already stored") {}
};

}  // namespace ej
