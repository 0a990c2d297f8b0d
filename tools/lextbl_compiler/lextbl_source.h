// Readable sources of "jelextbl.dic", one table a file, and the writer of the
// compiled file. A file's name says which table it holds:
//   condition-properties.txt  "KIND NAME"        the property each condition kind tests
//   arcs.txt                  "NUMBER NAME"      arc names
//   properties.txt            "CODE NAME"        property codes 0-126
//   actions.txt               "KIND NUMBER NAME" action names, kinds 0 and 1
//   functions.txt             "CODE NAME"        function codes 0-126
//   registered-properties.txt "NAME"             registered property names
//   technical-fields.txt      "KEY;DISPLAY;CODE" technical fields
// '#' starts a comment; blank lines are skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lextbl_compiler {

class LextblSourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TechnicalField {
    std::string key;
    std::string display;
    std::string code;
};

struct LextblSource {
    std::int16_t ruleVersion = 1;
    std::map<int, std::string> conditionProperties;
    std::map<int, std::string> arcs;
    std::map<int, std::string> properties;
    std::map<int, std::string> actions;  // kind * 16 + number
    std::map<int, std::string> functions;
    std::vector<std::string> registered;
    std::vector<TechnicalField> fields;
};

// Throws LextblSourceError naming the file and line.
LextblSource ParseLextblSources(const std::vector<std::filesystem::path>& files);
// Throws LextblSourceError when a table does not fit the file's layout.
std::vector<unsigned char> WriteLextbl(const LextblSource& source);

}  // namespace lextbl_compiler
