// Failures of the exchange formats inside the process.
#pragma once

#include <stdexcept>
#include <string>

class ExchangeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A language pair that a TMX file cannot name.
class TMXUnknownLanguage_Exception : public ExchangeError {
  public:
    using ExchangeError::ExchangeError;
};

// The TMX import's failures.
class TMX_Exception : public ExchangeError {
  public:
    using ExchangeError::ExchangeError;
};
class TMXIsNotWellFormed_Exception : public TMX_Exception {
  public:
    using TMX_Exception::TMX_Exception;
};
class TMXNoSourceLanguage_Exception : public TMX_Exception {
  public:
    using TMX_Exception::TMX_Exception;
};
class TMXNoEngineAvailable_Exception : public TMX_Exception {
  public:
    using TMX_Exception::TMX_Exception;
};
class TMXUserCancel_Exception : public TMX_Exception {
  public:
    using TMX_Exception::TMX_Exception;
};

// An older workspace that is none, or that its reader refuses; Code() is the
// reader's code (6: not an older workspace).
class WorkspaceError : public ExchangeError {
  public:
    explicit WorkspaceError(int code)
        : ExchangeError("older workspace refused (reader code " + std::to_string(code) + ")"),
          code_(code) {}
    int Code() const { return code_; }

  private:
    int code_;
};
class WorkspaceReaderException : public WorkspaceError {
  public:
    using WorkspaceError::WorkspaceError;
};
