// Failures that travel as exceptions inside the engine and that its COM
// methods report to the client's error callback before returning a result.
#pragma once

#include <string>

#include "framework/file_helpers.h"
#include "platform/win32/errors.h"

// A failure already reported to the client's error callback; not reported again.
inline constexpr HRESULT ReportedFailure = hresult(0x80040265);

// The running translation was cancelled.
class UserCanceledException {};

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

struct MultiStreamFile {
    // The dictionary file does not exist.
    class FileNotFoundException : public FileException {
      public:
        explicit FileNotFoundException(const char* name) : FileException(name, 2) {}
    };
};

// Problems of a style's dictionary set and learning settings.
class NoSystemDictionarySpecified {};
class TooManySystemDictionariesSpecified {};
class MoreThanOneTDWithSameIDSpecified {};
class UseLearningButNoLearningDirectorySpecified {};

class LearningDirectoryNotFullPath {
  public:
    explicit LearningDirectoryNotFullPath(std::string directory)
        : directory_(std::move(directory)) {}
    const std::string& Directory() const { return directory_; }

  private:
    std::string directory_;
};
