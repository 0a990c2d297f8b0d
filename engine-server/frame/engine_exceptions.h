// Failures that travel as exceptions inside the engine and that its COM
// methods report to the client's error callback before returning a result.
#pragma once

#include <stdexcept>
#include <string>

#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/multi_stream_file.h"
#include "framework/file_helpers.h"
#include "platform/win32/errors.h"

// A failure already reported to the client's error callback; not reported again.
inline constexpr HRESULT ReportedFailure = hresult(0x80040265);

// The running translation was cancelled.
class UserCanceledException : public std::runtime_error {
  public:
    UserCanceledException() : std::runtime_error("translation canceled") {}
};

// Problems of a style's dictionary set and learning settings.
class NoSystemDictionarySpecified : public std::runtime_error {
  public:
    NoSystemDictionarySpecified() : std::runtime_error("no system dictionary specified") {}
};

class TooManySystemDictionariesSpecified : public std::runtime_error {
  public:
    TooManySystemDictionariesSpecified()
        : std::runtime_error("more than one system dictionary specified") {}
};

class MoreThanOneTDWithSameIDSpecified : public std::runtime_error {
  public:
    MoreThanOneTDWithSameIDSpecified()
        : std::runtime_error("more than one technical dictionary with the same ID specified") {}
};

class UseLearningButNoLearningDirectorySpecified : public std::runtime_error {
  public:
    UseLearningButNoLearningDirectorySpecified()
        : std::runtime_error("learning is on but no learning directory is specified") {}
};

class LearningDirectoryNotFullPath : public std::runtime_error {
  public:
    explicit LearningDirectoryNotFullPath(std::string directory)
        : std::runtime_error("learning directory '" + directory + "' is not a full path"),
          directory_(std::move(directory)) {}
    const std::string& Directory() const { return directory_; }

  private:
    std::string directory_;
};
