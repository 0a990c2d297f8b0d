// Compiles the engine's setting list (data/je/custom: "name<TAB>display
// kind<TAB>class<TAB>hidden<TAB>default<TAB>allowed values" lines, '#'
// comments, "-" for an empty field) into the setting dictionary
// "jecustom.dic".
// Usage: compile_jecustom OUTPUT SOURCE
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "je-engine/base/jecustom_format.h"
#include "tools/table_compiler_main.h"

namespace {

// Turns one TAB-separated setting list into the bytes of the setting dictionary: the callback in
// main reads the list through ReadSettings and encodes it with write_jecustom. Faults are reported
// by throwing, with file and line where a line is to blame. Split keeps empty fields for a TAB
// separator alone, and getline yields nothing after a final separator, so a line ending in a TAB
// comes out one field short; "-" is how an empty last field is written.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, separator))
        if (separator == '\t' || !field.empty()) fields.push_back(field);
    return fields;
}

// Accepts one to four digits, so the result lies in 0 to 9999 and stoi cannot overflow. Signs and
// blanks are refused.
int Number(const std::string& field, const std::string& where) {
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos ||
        field.size() > 4)
        throw std::runtime_error(where + ": '" + field + "' is not a small number");
    return std::stoi(field);
}

je::JecustomContent ReadSettings(const std::filesystem::path& source) {
    std::ifstream in(source);
    if (!in) throw std::runtime_error("cannot read " + source.string());
    je::JecustomContent content;
    std::string line;
    // Skipped blank and comment lines are counted too, so the number in a message is the line an
    // editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = source.string() + ":" + std::to_string(number);
        const std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() != 6 || fields[0].empty())
            throw std::runtime_error(where + ": expected six fields separated by TABs");
        const auto text = [](const std::string& field) { return field == "-" ? "" : field; };
        je::CustomSettingSpec setting;
        setting.name = fields[0];
        setting.displayKind = Number(fields[1], where);
        setting.settingClass = Number(fields[2], where);
        setting.hidden = Number(fields[3], where) != 0;
        setting.defaultValue = text(fields[4]);
        // Runs of blanks give no empty choice: "0  1" becomes two choices. "-" leaves the list
        // empty.
        if (!text(fields[5]).empty()) setting.choices = Split(fields[5], ' ');
        content.settings.push_back(std::move(setting));
    }
    return content;
}

}  // namespace

int main(int argc, char** argv) {
    return RunTableCompiler(
        "compile_jecustom", argc, argv, [](const std::vector<std::filesystem::path>& sources) {
            if (sources.size() != 1) throw std::runtime_error("one setting list expected");
            const std::string bytes = je::write_jecustom(ReadSettings(sources.front()));
            return std::vector<unsigned char>(bytes.begin(), bytes.end());
        });
}
