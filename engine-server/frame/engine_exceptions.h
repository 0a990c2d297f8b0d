// Failures that travel as exceptions inside the engine and that its COM
// methods report to the client's error callback before returning a result.
#pragma once

#include <string>

#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/multi_stream_file.h"
#include "framework/file_helpers.h"
#include "platform/win32/errors.h"

// A failure already reported to the client's error callback; not reported again.
inline constexpr HRESULT ReportedFailure = hresult(0x80040265);

// The running translation was cancelled.
class UserCanceledException {};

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
