// The command line of a program that is also a COM server. A switch is a
// whole argument: "-" or "/" and a known switch name ("RegServer",
// "UnregServer", "Embedding", "Automation"), in any letter case; every other
// argument is a file name (an absolute path starts with "/" too).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class AppTemplateCommandLine {
  public:
    // The arguments after the program name.
    explicit AppTemplateCommandLine(const std::vector<std::string>& arguments);

    bool HasSwitch(std::string_view name) const;
    const std::vector<std::string>& Switches() const { return switches_; }
    const std::vector<std::string>& FileNames() const { return fileNames_; }

    // Started by COM to serve its clients.
    bool StartedByCOM() const { return HasSwitch("Embedding") || HasSwitch("Automation"); }

  private:
    std::vector<std::string> switches_;
    std::vector<std::string> fileNames_;
};
