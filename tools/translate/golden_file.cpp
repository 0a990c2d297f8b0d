#include "tools/translate/golden_file.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace ej::goldens {

namespace tl = transfer_layout;

namespace {

class Parser {
  public:
    explicit Parser(std::string name) : name_(std::move(name)) {}

    GoldenFile Parse(const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            ++line_;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const bool afterCase = afterCase_;
            afterCase_ = false;
            if (line.empty() || line[0] == '#') continue;
            if (line[0] == '[') {
                Header(line);
            } else if (line.starts_with("@ ")) {
                if (!afterCase) Fail("an alignment record follows its case or another record");
                Alignment(line.substr(2));
            } else {
                CaseLine(line);
            }
        }
        return std::move(file_);
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw GoldenFileError(name_ + ":" + std::to_string(line_) + ": " + what);
    }

    void Header(const std::string& line) {
        if (line.back() != ']') Fail("a section header ends in ']'");
        std::istringstream words(line.substr(1, line.size() - 2));
        std::string word;
        Section section;
        if (!(words >> word)) Fail("a section header names its grammar");
        if (word == "english") {
            section.grammar = Grammar::kEnglish;
        } else if (word == "test") {
            section.grammar = Grammar::kTest;
        } else {
            Fail("unknown grammar '" + word + "'");
        }
        while (words >> word) Setting(section, word);
        if (section.contains && !section.whole) Fail("'contains' goes with 'whole'");
        file_.sections.push_back(section);
    }

    void Setting(Section& section, const std::string& word) {
        if (word == "whole") {
            section.whole = true;
            return;
        }
        if (word == "contains") {
            section.contains = true;
            return;
        }
        const std::size_t equals = word.find('=');
        const std::string key = word.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        if (key == "polite" && (value == "da" || value == "desu" || value == "dearu")) {
            section.options.politeness = value == "da"     ? kPolitenessDa
                                         : value == "desu" ? kPolitenessDesu
                                                           : kPolitenessDearu;
        } else if (key == "you" && (value == "include" || value == "remove")) {
            section.options.you = value == "remove" ? 1 : 0;
        } else if (key == "they" && TheyCode(value) != 0) {
            section.theyCode = TheyCode(value);
        } else if (const auto name = std::find(tl::kAuxiliaryOptionNames.begin(),
                                               tl::kAuxiliaryOptionNames.end(), key);
                   name != tl::kAuxiliaryOptionNames.end()) {
            unsigned choice = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), choice);
            if (error != std::errc() || end != value.data() + value.size() || choice < 1 ||
                choice > 7)
                Fail("'" + word + "': a choice is 1 to 7");
            section.options.auxiliary[name - tl::kAuxiliaryOptionNames.begin()] = choice;
        } else {
            Fail("unknown setting '" + word + "'");
        }
    }

    static std::uint32_t TheyCode(const std::string& value) {
        static const std::string kNames[] = {"any", "human", "nonhuman", "combined"};
        for (std::uint32_t i = 0; i < std::size(kNames); ++i)
            if (value == kNames[i]) return 41 + i;
        return 0;
    }

    void CaseLine(const std::string& line) {
        if (file_.sections.empty()) Fail("a case before the first section header");
        Case c;
        c.line = line_;
        c.section = file_.sections.size() - 1;
        const std::size_t tab = line.find('\t');
        c.english = line.substr(0, tab);
        if (tab != std::string::npos) {
            c.japanese = line.substr(tab + 1);
        } else if (!file_.sections.back().whole || file_.sections.back().contains) {
            Fail("a case is English, a tab and its Japanese");
        }
        if (c.english.empty()) Fail("a case without English");
        file_.cases.push_back(std::move(c));
        afterCase_ = true;
    }

    void Alignment(const std::string& record) {
        afterCase_ = true;
        const std::size_t tab = record.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == record.size())
            Fail("an alignment record is '@ ', the Japanese, a tab and the English words");
        file_.cases.back().aligned.push_back({record.substr(0, tab), record.substr(tab + 1)});
    }

    std::string name_;
    int line_ = 0;
    bool afterCase_ = false;  // the line before was a case or an alignment record
    GoldenFile file_;
};

}  // namespace

GoldenFile ParseGoldenFile(const std::string& text, const std::string& name) {
    return Parser(name).Parse(text);
}

}  // namespace ej::goldens
