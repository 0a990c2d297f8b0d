/*
 * Reads the verb and adjectival conjugation tables from line-based text and answers lookups by
 * form name and class code. Parse takes one keyword line at a time and relies on their order:
 * forms, then flags, then rows, with an alternate after the row it belongs to. A line that breaks
 * the layout throws MalformedConjugationTable with its line number. The built-in tables are parsed
 * once, on first use, and handed out as pointers to static objects.
 */
#include "ej-engine/japanese-forms/conjugation_table.h"

#include <algorithm>
#include <charconv>
#include <sstream>

// Both texts must end in a null character, because Parse receives them as string views whose
// length is found by scanning for it.
extern const char JapaneseVerbTableText[];
extern const char JapaneseAdjectivalTableText[];

namespace ej {

namespace {

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// The whole text has to be digits of the base: an empty text, a sign, a "0x" prefix, trailing
// characters or a value beyond 32 bits throws.
std::uint32_t ParseNumber(const std::string& text, int base, int lineNumber) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        throw MalformedConjugationTable("line " + std::to_string(lineNumber) + ": '" + text +
                                        "' is no number");
    return value;
}

// "stemEnd+ending[/flags]", or "." for no entry.
ConjugationEntry ParseEntry(const std::string& text, std::uint16_t defaultFlags, int lineNumber) {
    // This leaves the ending without a value, meaning the class lacks the form. An entry such as
    // "k+" differs: it has an ending, which is empty.
    if (text == ".") return {};
    const std::size_t plus = text.find('+');
    if (plus == std::string::npos)
        throw MalformedConjugationTable("line " + std::to_string(lineNumber) + ": entry '" + text +
                                        "' has no '+'");
    const std::size_t slash = text.find('/', plus);
    ConjugationEntry entry;
    entry.stemEnd = text.substr(0, plus);
    // In "k+u/2" the plus is at 1 and the slash at 3, so one character, "u", is taken from
    // position 2. Without a slash the rest of the text is the ending.
    entry.ending = text.substr(plus + 1, slash == std::string::npos ? slash : slash - plus - 1);
    // Flags given in the entry replace the form's default flags; they are not added to them.
    entry.flags =
        slash == std::string::npos
            ? defaultFlags
            : static_cast<std::uint16_t>(ParseNumber(text.substr(slash + 1), 16, lineNumber));
    return entry;
}

}  // namespace

ConjugationTable ConjugationTable::Parse(std::string_view source) {
    ConjugationTable table;
    std::vector<std::uint16_t> defaultFlags;
    std::istringstream lines{std::string(source)};
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank and comment lines are skipped, so the numbers in messages agree
        // with the source text.
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const auto fail = [&](const std::string& what) {
            throw MalformedConjugationTable("line " + std::to_string(lineNumber) + ": " + what);
        };
        const std::string& keyword = words[0];
        if (keyword == "forms") {
            table.formNames_.assign(words.begin() + 1, words.end());
        } else if (keyword == "flags") {
            // The keyword itself accounts for the extra word: two forms need three words here, and
            // five in a row line, which also carries the class name and code.
            if (words.size() != table.formNames_.size() + 1) fail("one flag value per form");
            for (std::size_t i = 1; i < words.size(); ++i)
                defaultFlags.push_back(
                    static_cast<std::uint16_t>(ParseNumber(words[i], 16, lineNumber)));
        } else if (keyword == "row") {
            // The flags are indexed by form below, so they must have been read before the first
            // row.
            if (defaultFlags.empty()) fail("a row before the forms and their flags");
            if (words.size() != table.formNames_.size() + 3) fail("one entry per form");
            Row row{words[1], ParseNumber(words[2], 10, lineNumber), {}, {}};
            for (std::size_t form = 0; form < table.formNames_.size(); ++form)
                row.entries.push_back(ParseEntry(words[form + 3], defaultFlags[form], lineNumber));
            // Gives every form an alternate without an ending, so AlternateEntry works for forms
            // that no alternate line mentions.
            row.alternates.resize(table.formNames_.size());
            table.rows_.push_back(std::move(row));
        } else if (keyword == "alternate") {
            if (words.size() != 4) fail("an alternate is a class, a form and an entry");
            // The row is found by class name among those read so far, and the first of that name
            // is used. A second alternate for the same row and form replaces the earlier one.
            const auto row = std::find_if(table.rows_.begin(), table.rows_.end(),
                                          [&](const Row& r) { return r.name == words[1]; });
            const int form = table.FormNumber(words[2]);
            // Must come before the assignment: fail throws, so neither the end iterator nor the
            // index -1 is ever used.
            if (row == table.rows_.end() || form < 0) fail("no row or form for the alternate");
            row->alternates[form] = ParseEntry(words[3], defaultFlags[form], lineNumber);
        } else {
            fail("unknown keyword '" + keyword + "'");
        }
    }
    if (table.rows_.empty()) throw MalformedConjugationTable("the table has no rows");
    return table;
}

int ConjugationTable::FormNumber(std::string_view name) const {
    for (std::size_t form = 0; form < formNames_.size(); ++form) {
        if (formNames_[form] == name) return static_cast<int>(form);
    }
    return -1;
}

std::optional<int> ConjugationTable::RowOfClass(std::uint32_t classCode) const {
    // Code 0 stands for no class, so a row that carried it could not be reached through this
    // lookup.
    if (classCode == 0) return std::nullopt;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].code == classCode) return static_cast<int>(row);
    }
    return std::nullopt;
}

const ConjugationTable* ConjugationTableOf(int tableNumber) {
    // The first call parses both tables, whatever number it asks for. If parsing throws, the
    // exception reaches the caller and the next call tries again, because the static was not
    // initialised.
    static const ConjugationTable verbs = ConjugationTable::Parse(JapaneseVerbTableText);
    static const ConjugationTable adjectivals =
        ConjugationTable::Parse(JapaneseAdjectivalTableText);
    switch (tableNumber) {
        case kVerbTable:
            return &verbs;
        case kAdjectivalTable:
            return &adjectivals;
        default:
            return nullptr;
    }
}

// Class kinds and table numbers are different scales: kind 2 leads to table 0 and kind 3 to table
// 1. Passing a table number here gives null.
const ConjugationTable* ConjugationTableOfKind(int classKind) {
    switch (classKind) {
        case 2:
            return ConjugationTableOf(kVerbTable);
        case 3:
            return ConjugationTableOf(kAdjectivalTable);
        default:
            return nullptr;
    }
}

}  // namespace ej
