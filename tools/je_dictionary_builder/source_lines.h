// Lines of the readable table sources: UTF-8, "#" starts a comment line,
// fields separated by blanks, "name=value" options; texts come out EUC-JP.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace je {

struct SourceLine {
    std::string file;
    int number = 0;
    std::vector<std::string> fields;             // EUC-JP
    std::map<std::string, std::string> options;  // EUC-JP values

    std::optional<std::string> Option(const std::string& name) const;
    // Throws DictionaryBuildError naming the file and line.
    [[noreturn]] void Fail(const std::string& message) const;
};

// Throws DictionaryBuildError when the file cannot be read.
std::vector<SourceLine> ReadSourceLines(const std::filesystem::path& path);

std::string ToEuc(const std::string& utf8);

// The pieces of a text between separators, empty ones included ("a," gives "a" and "").
std::vector<std::string_view> Split(std::string_view text, char separator);

}  // namespace je
