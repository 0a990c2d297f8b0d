/*
 * Turns readable UTF-8 tables into SourceLine records with EUC-JP texts. ReadSourceLines sorts the
 * blank-separated pieces of a line into fields and options, and stores the file name and line
 * number that Fail later puts in front of its message.
 */
#include "tools/je_dictionary_builder/source_lines.h"

#include <fstream>
#include <sstream>

#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "platform/win32/codepage.h"

namespace je {

std::string ToEuc(const std::string& utf8) { return WideToMultiByte(20932, Utf8ToUtf16(utf8)); }

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // The last piece runs to the end of the text. For "a," the second start equals the size,
        // which substr accepts and answers with an empty piece.
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<std::string> SourceLine::Option(const std::string& name) const {
    auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
}

void SourceLine::Fail(const std::string& message) const {
    throw DictionaryBuildError(file + ":" + std::to_string(number) + ": " + message);
}

std::vector<SourceLine> ReadSourceLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw DictionaryBuildError("cannot read " + path.string());
    std::vector<SourceLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before comments and empty lines are skipped, so the number matches the line in
        // the file.
        ++number;
        if (text.empty() || text[0] == '#') continue;
        SourceLine line;
        line.file = path.filename().string();
        line.number = number;
        std::istringstream fields(text);
        std::string field;
        while (fields >> field) {
            const auto equals = field.find('=');
            // A piece that begins with "=" has no name and stays a field. An option given twice
            // keeps its last value.
            if (equals != std::string::npos && equals > 0) {
                line.options[field.substr(0, equals)] = ToEuc(field.substr(equals + 1));
            } else {
                line.fields.push_back(ToEuc(field));
            }
        }
        // A line holding only blanks or only options leaves no record.
        if (!line.fields.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace je
