/*
 * Merges two row files into one map keyed by headword and class, which For then searches. Load
 * reads the files through ReadSourceLines, checks each row and hands it to Set, where a later row
 * overwrites an earlier one, so the file order decides which wins. A bad row ends the load with an
 * exception, and no partly filled table comes back.
 */
#include "tools/je_dictionary_builder/preferred_targets.h"

#include <algorithm>

#include "tools/je_dictionary_builder/source_lines.h"

namespace je {

PreferredTargets PreferredTargets::Load(const std::filesystem::path& folder) {
    PreferredTargets table;
    for (const char* name : {"derived.txt", "authored.txt"}) {
        const std::filesystem::path path = folder / name;
        if (!std::filesystem::exists(path)) continue;
        for (const SourceLine& line : ReadSourceLines(path)) {
            // An English word with "=" after its first character lands in options, so such a row
            // is refused here too.
            if (line.fields.size() < 3 || !line.options.empty())
                line.Fail("expected a headword, a class and the English");
            std::string wordClass = line.fields[1];
            if (wordClass != "n" && wordClass != "v" && wordClass != "adj" && wordClass != "adv" &&
                wordClass != "conj")
                line.Fail("the class must be n, v, adj, adv or conj, not " + wordClass);
            // The dictionaries label a conjunction's lines by its sentence use.
            if (wordClass == "conj") wordClass = "cjs";
            std::string english = line.fields[2];
            // The line was split at blanks, so a phrase is joined again with single spaces:
            // "bottom" and "edge" become "bottom edge".
            for (std::size_t i = 3; i < line.fields.size(); ++i) english += " " + line.fields[i];
            if (std::any_of(english.begin(), english.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                line.Fail("the English holds a character that is not ASCII");
            table.Set(line.fields[0], std::move(wordClass), std::move(english));
        }
    }
    return table;
}

void PreferredTargets::Set(std::string headword, std::string wordClass, std::string english) {
    rows_[{std::move(headword), std::move(wordClass)}] = std::move(english);
}

std::optional<std::string> PreferredTargets::For(std::string_view headword,
                                                 std::string_view wordClass) const {
    const auto found = rows_.find(std::pair{std::string(headword), std::string(wordClass)});
    if (found == rows_.end()) return std::nullopt;
    return found->second;
}

}  // namespace je
