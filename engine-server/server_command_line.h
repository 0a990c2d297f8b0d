// The switches of a server program's command line. A switch is a whole
// argument: "-" or "/" and a known switch name, in any letter case; every
// other argument is a file name (an absolute path starts with "/" too).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ServerCommandLine {
  public:
    // The arguments after the program name.
    explicit ServerCommandLine(const std::vector<std::string>& arguments);

    bool HasSwitch(std::string_view name) const;
    const std::vector<std::string>& Switches() const { return switches_; }
    const std::vector<std::string>& FileNames() const { return fileNames_; }

    bool UnregisterServer() const { return HasSwitch("UnregServer"); }
    bool RegisterServer() const { return HasSwitch("RegServer"); }
    // Started by COM to serve its clients.
    bool StartedByCOM() const { return HasSwitch("Embedding") || HasSwitch("Automation"); }

  private:
    std::vector<std::string> switches_;
    std::vector<std::string> fileNames_;
};
