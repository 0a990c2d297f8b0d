// The option parser of the engine's command-line drivers, in the manner of
// getopt: single-letter options, "x:" for an option with an argument, "--"
// ends the options. Messages name the program (the first argument).
#pragma once

#include <iostream>
#include <string>

namespace je {

class OptionParser {
  public:
    explicit OptionParser(std::ostream& messages = std::cerr) : messages_(&messages) {}

    // The next option letter; '?' for one the options text lacks; -1 when
    // the options end (an argument not starting with '-', "--", or none
    // left). An option that takes an argument gets the rest of its word or
    // the next word; with neither it is still returned, with a message.
    int next_option(int count, char* const* arguments, const char* options);

    // Index of the next argument (the first one that is not an option once
    // next_option gave -1).
    int Index() const { return index_; }
    // The argument of the last option that takes one (empty when none).
    const std::string& Argument() const { return argument_; }
    void SetMessages(bool on) { messagesOn_ = on; }

  private:
    int index_ = 1;
    int position_ = 1;
    std::string argument_;
    bool messagesOn_ = true;
    std::ostream* messages_;
};

}  // namespace je
