// Batch registration and deletion: the logical lines of an input file, each
// registered or deleted on its own, done lines to the result file ("DR:" or
// "DD:" and the line), failed ones to the error log with their messages.
// Every line is stored as it is done, so that a batch stopped at any line
// leaves the dictionary with the lines before it.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "je-engine/libs/flat-entries/logical_lines.h"

namespace je::dicex {

constexpr int kErrorInputFile = 1100;
constexpr int kErrorLogFile = 1101;
constexpr int kErrorResultFile = 1102;

class BatchRegistration {
  public:
    // Opens the files; 0 or the error code (also stored). A result or log
    // path that names the input, the dictionary or each other is refused.
    int Open(int operation, const std::string& input, const std::string& result, const char* errors,
             const std::string& dictionary);
    void Close();
    // `lines` logical lines (all when negative), under the dictionary
    // set's write access: 0, -1 at the end of the input, or the error
    // code that stopped the step.
    int Step(int lines);

  private:
    void Log(const std::string& line, const std::string& message);
    int Line(const std::string& line, bool tooLong);

    int operation_ = 0;
    std::unique_ptr<std::ifstream> input_;
    std::unique_ptr<flat::LogicalLineReader> reader_;
    std::unique_ptr<std::ofstream> result_;
    std::unique_ptr<std::ofstream> log_;
};

BatchRegistration& batch_registration();

}  // namespace je::dicex
