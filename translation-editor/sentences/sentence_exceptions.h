// Failures of the translation editor's document that the failure table knows by kind.
#pragma once

#include <stdexcept>

class CannotChangeCuzSentenceLocked : public std::runtime_error {
  public:
    CannotChangeCuzSentenceLocked() : std::runtime_error("sentence is locked") {}
};

// The edit was not made: the sentences changed so that the caller can repeat it.
class SentencesChangedException : public std::runtime_error {
  public:
    SentencesChangedException() : std::runtime_error("sentences changed; repeat the edit") {}
};

// As above; the caller first moves its insertion point past the new separator.
class InsertAtEndMovedToStartException : public std::runtime_error {
  public:
    InsertAtEndMovedToStartException()
        : std::runtime_error("insertion moved into a new sentence; repeat the edit") {}
};

// A question about a change is open: other changes wait until it is answered.
class SentenceDatabaseBusy : public std::runtime_error {
  public:
    SentenceDatabaseBusy() : std::runtime_error("a question about an edit is open") {}
};

class FeatureNotSupportedBySelectedEngine : public std::runtime_error {
  public:
    FeatureNotSupportedBySelectedEngine()
        : std::runtime_error("feature not supported by the selected engine") {}
};

class NoAcceptableSelectionForThatOperation : public std::runtime_error {
  public:
    NoAcceptableSelectionForThatOperation()
        : std::runtime_error("no acceptable selection for that operation") {}
};

class WorkspaceFileCorrupted : public std::runtime_error {
  public:
    WorkspaceFileCorrupted() : std::runtime_error("workspace file corrupted") {}

  protected:
    explicit WorkspaceFileCorrupted(const char* what) : std::runtime_error(what) {}
};

class WorkspaceFileCorrupted_NoSubStreamFound : public WorkspaceFileCorrupted {
  public:
    WorkspaceFileCorrupted_NoSubStreamFound()
        : WorkspaceFileCorrupted("workspace file corrupted: a section is missing") {}
};
