#include "framework/app_template_command_line.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 4> kKnownSwitches = {"RegServer", "UnregServer", "Embedding",
                                                            "Automation"};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? a[i] - ('a' - 'A') : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? b[i] - ('a' - 'A') : b[i];
        if (x != y) return false;
    }
    return true;
}

}  // namespace

AppTemplateCommandLine::AppTemplateCommandLine(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        bool isSwitch = false;
        if (argument.size() > 1 && (argument[0] == '-' || argument[0] == '/')) {
            std::string_view name = std::string_view(argument).substr(1);
            for (std::string_view known : kKnownSwitches)
                isSwitch = isSwitch || EqualIgnoringCase(name, known);
        }
        if (isSwitch)
            switches_.push_back(argument.substr(1));
        else
            fileNames_.push_back(argument);
    }
}

bool AppTemplateCommandLine::HasSwitch(std::string_view name) const {
    for (const std::string& found : switches_)
        if (EqualIgnoringCase(found, name)) return true;
    return false;
}
