// Failures of dictionary files that travel as exceptions inside the engine.
#pragma once

#include <string>

#include "framework/file_helpers.h"

class DictionaryFileError {
  public:
    explicit DictionaryFileError(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& FileName() const { return fileName_; }

  private:
    std::string fileName_;
};

// Not a dictionary of a format we know.
class CorruptDictionary : public DictionaryFileError {
    using DictionaryFileError::DictionaryFileError;
};

// A dictionary of a format too old to be read.
class OldUnsupportedFormatDictionary : public DictionaryFileError {
    using DictionaryFileError::DictionaryFileError;
};

// The user dictionary's header or one of its records breaks the format.
class CorruptUDFile {};
class WrongFileVersion {};
class WrongLanguagePair {};

// A user-dictionary record or header text ends before its terminator.
class UDEntryBadFormatException : public FileException {
  public:
    UDEntryBadFormatException() : FileException(nullptr, 0) {}
};

// An entry refused by the entry rules, or one whose content is already stored.
class InvalidEntry {};
class NonUniqueEntry {};
