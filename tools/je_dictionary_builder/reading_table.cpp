/*
 * Collects kana readings for converted EDICT words and turns them into file bytes with write_iydb.
 * Add cuts the headword and reading fields out of the raw line, finds the headword that begins
 * with each word's stored key, and takes the ending the key lacks off the reading as well. Line
 * and keys are compared byte by byte, so both must be in the same encoding, EUC-JP.
 */
#include "tools/je_dictionary_builder/reading_table.h"

#include "je-engine/auxdic/iydb_writer.h"

namespace je {
namespace {

// An entry and its key stay far below a block of the file.
constexpr std::size_t kMaxEntryBytes = 200;

// The alternatives of an EDICT field ("A(P);B"), their markers dropped.
std::vector<std::string> Alternatives(std::string_view field) {
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
    // Both bytes of a two-byte EUC-JP character are above 0x7F, so none of them can pass for a
    // bracket or semicolon.
    for (char c : field) {
        if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
        else if (c == ';' && depth == 0) {
            if (!item.empty()) items.push_back(std::move(item));
            item.clear();
        } else if (depth == 0) {
            item += c;
        }
    }
    if (!item.empty()) items.push_back(std::move(item));
    return items;
}

bool HasKanji(std::string_view text) {
    // Looks at the lead byte of each two-byte character: kana have 0xA4 or 0xA5, kanji start at
    // 0xB0.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        if (static_cast<unsigned char>(text[i]) >= 0xB0) return true;
    return false;
}

}  // namespace

void ReadingTable::Add(std::string_view line, const std::vector<EdictWord>& words) {
    const std::size_t space = line.find(' ');
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']');
    if (space == std::string_view::npos || open == std::string_view::npos ||
        close == std::string_view::npos || close < open || open < space)
        return;
    const std::vector<std::string> headwords = Alternatives(line.substr(0, space));
    const std::vector<std::string> readings = Alternatives(line.substr(open + 1, close - open - 1));
    if (readings.empty()) return;
    for (const auto& converted : words) {
        const TranslationDictionaryWord& word = converted.word;
        if (!HasKanji(word.key)) continue;
        for (const std::string& headword : headwords) {
            if (!headword.starts_with(word.key)) continue;
            // The ending the stem left out goes from the reading too.
            const std::string ending = headword.substr(word.key.size());
            const std::string& reading = readings.front();
            // For 食べる with the key 食べ the ending is る, and たべる becomes たべ. A reading without that
            // ending, or with nothing before it, gives no row.
            if (!reading.ends_with(ending) || reading.size() == ending.size()) break;
            const std::string key = word.key + '\t' + word.sourcePos;
            const std::string value = reading.substr(0, reading.size() - ending.size());
            // The tab counts as part of the key: 199 bytes in all are kept, 200 are left out
            // silently.
            if (key.size() + value.size() < kMaxEntryBytes) entries_.emplace(key, value);
            break;
        }
    }
}

std::string ReadingTable::Bytes() const { return write_iydb(entries_); }

}  // namespace je
