/*
 * Reads a table of TAB-separated lines, a key with one or two forms, and answers lookups by key.
 * Load takes in the whole file and passes it to Parse, which throws at the first bad line with its
 * source and number, so no partly read table gets out. Parse leaves the rows sorted by key, and
 * the binary search in Find, on which First and Second rest, depends on that order.
 */
#include "je-engine/generation/irregular_forms.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace {

[[noreturn]] void Fail(std::string_view source, std::size_t line, const std::string& what) {
    throw IrregularFormsError(std::string(source) + ":" + std::to_string(line) + ": " + what);
}

void CheckField(std::string_view source, std::size_t line, std::string_view field,
                const char* name) {
    if (field.size() > IrregularForms::kFieldLimit)
        Fail(source, line, std::string(name) + " longer than 99 bytes");
    // Taken as unsigned, so bytes from 0x80 up, as in UTF-8 text, pass; as signed values they
    // would be negative and count as control characters.
    for (unsigned char c : field)
        if (c < 0x20 || c == 0x7F)
            Fail(source, line, std::string(name) + " with a control character");
}

}  // namespace

IrregularForms IrregularForms::Parse(std::string_view text, std::string_view source) {
    IrregularForms table;
    // Remembers where each key was first seen, so that a duplicate can be reported with both line
    // numbers.
    std::map<std::string, std::size_t, std::less<>> lineOfKey;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before comments and blank lines are skipped, so that messages give the line as
        // an editor shows it.
        ++lineNumber;
        // Accepts CRLF files: without this the CR would end up in the last field and be refused as
        // a control character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string_view> fields;
        // Runs once more after the last TAB, so a trailing one yields an empty field: "a", TAB,
        // "b", TAB has three fields and fails as an empty second form.
        for (std::size_t at = 0;;) {
            const std::size_t tab = line.find('\t', at);
            fields.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        if (fields.size() < 2 || fields.size() > 3)
            Fail(source, lineNumber, "expected key, first form and optional second form");
        if (fields[0].empty()) Fail(source, lineNumber, "empty key");
        if (fields[1].empty()) Fail(source, lineNumber, "empty first form");
        CheckField(source, lineNumber, fields[0], "key");
        CheckField(source, lineNumber, fields[1], "first form");
        // emplace leaves an existing entry alone, so `seen` then points to the earlier line.
        const auto [seen, added] = lineOfKey.emplace(std::string(fields[0]), lineNumber);
        if (!added)
            Fail(source, lineNumber,
                 "key \"" + seen->first + "\" already on line " + std::to_string(seen->second));
        IrregularRow row{std::string(fields[0]), std::string(fields[1]), ""};
        if (fields.size() == 3) {
            if (fields[2].empty()) Fail(source, lineNumber, "empty second form");
            CheckField(source, lineNumber, fields[2], "second form");
            row.second = fields[2];
        }
        table.rows_.push_back(std::move(row));
    }
    // Must use the same byte order as the comparison in Find, or the search would miss keys.
    std::stable_sort(table.rows_.begin(), table.rows_.end(),
                     [](const IrregularRow& a, const IrregularRow& b) { return a.key < b.key; });
    return table;
}

IrregularForms IrregularForms::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw IrregularFormsError(path + ": cannot open");
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file sets a failure only on `text`, not on `file`, and so gives an empty table
    // instead of an error.
    if (file.bad()) throw IrregularFormsError(path + ": read error");
    return Parse(text.str(), path);
}

// The pointer refers to a row inside the table and must not outlive it.
const IrregularRow* IrregularForms::Find(std::string_view key) const {
    const auto at = std::lower_bound(
        rows_.begin(), rows_.end(), key,
        [](const IrregularRow& row, std::string_view wanted) { return row.key < wanted; });
    // lower_bound gives the first key not less than the wanted one, which may be a different key,
    // hence the comparison.
    return at != rows_.end() && at->key == key ? &*at : nullptr;
}

std::string IrregularForms::First(std::string_view key) const {
    const IrregularRow* row = Find(key);
    return row ? row->first : std::string();
}

// Empty for an unknown key and also for a key with one form; use Find to tell the two apart.
std::string IrregularForms::Second(std::string_view key) const {
    const IrregularRow* row = Find(key);
    return row ? row->second : std::string();
}
