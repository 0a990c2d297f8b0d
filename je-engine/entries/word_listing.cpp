/*
 * Collects the registrations of a source word and writes them as the deletion-candidate text.
 * dic_word_list turns the word into key and label pairs and looks them up in one dictionary;
 * del_kouho_list runs it over the dictionaries under the read lock, merges in the learned
 * registrations, drops entries without lines and caps the rest. In the text 0x14 separates
 * entries, 0x11 ends each of the four head fields, 0x13 separates lines, and 0x12 stands between a
 * stored line and its display form.
 */
#include "je-engine/entries/word_listing.h"

#include <algorithm>
#include <optional>

#include "je-engine/base/user_dic_set.h"
#include "je-engine/entries/entry_vocabulary.h"
#include "je-engine/entries/lookup_text.h"
#include "je-engine/entries/word_forms.h"

namespace je {
namespace {

constexpr std::size_t kMaxCandidateEntries = 40;
constexpr std::size_t kMaxCandidateLines = 40;
// Has to cover the label types of conjugation_label, 0 to 5.
constexpr int kConjugationRows = 6;

// Fixed labels after 名 and the conjugation rows: 副, 両名, 姓固, 名固, 地固,
// 固固, 他固, 連, 機能, 別尾, 容タ.
constexpr const char* kLaterLabels[] = {"\xC9\xFB",         "\xCE\xBE\xCC\xBE", "\xC0\xAB\xB8\xC7",
                                        "\xCC\xBE\xB8\xC7", "\xC3\xCF\xB8\xC7", "\xB8\xC7\xB8\xC7",
                                        "\xC2\xBE\xB8\xC7", "\xCF\xA2",         "\xB5\xA1\xC7\xBD",
                                        "\xCA\xCC\xC8\xF8", "\xCD\xC6\xA5\xBF"};
constexpr const char* kNounLabel = "\xCC\xBE";  // 名

// The stored line as a user reads it: up to its first TAB or line feed.
std::string LineDisplay(std::string_view line) {
    return std::string(line.substr(0, line.find_first_of("\t\n")));
}

// Whether a line of the stored text shows as `display`.
bool HasLine(std::string_view text, std::string_view display) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (LineDisplay(text.substr(0, end)) == display) return true;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

// Rows are tried as 名, the conjugation types, then the later labels, which also fixes the order of
// the result. Conjugated words are sought by stem: 食べる is looked up as 食べ under 下ば, but whole
// under 名.
std::vector<WordListEntry> dic_word_list(const UserDictionary& dictionary, std::string_view word) {
    std::vector<std::pair<std::string, std::string>> rows{{std::string(word), kNounLabel}};
    for (int type = 0; type < kConjugationRows; ++type) {
        std::string stem, label;
        if (conjugation_label(type, word, stem, label) == 0) rows.emplace_back(stem, label);
    }
    for (const char* label : kLaterLabels) rows.emplace_back(std::string(word), label);

    std::vector<WordListEntry> entries;
    std::vector<std::size_t> listed;
    for (const auto& [key, label] : rows) {
        const std::size_t at = dictionary.Find(key, label);
        if (at == UserDictionary::npos) continue;
        // Should two rows find the same stored word, it stays under the row tried first.
        if (std::find(listed.begin(), listed.end(), at) != listed.end()) continue;
        listed.push_back(at);
        entries.push_back({key, label, dictionary.Words()[at].targetWords});
    }
    return entries;
}

int del_kouho_list(std::span<const std::filesystem::path> userDictionaries, std::string_view word,
                   std::span<const LearnedRegistration> learned, std::string& text) {
    text.clear();
    std::vector<WordListEntry> entries;
    {
        // Held until the closing brace, so it spans every open and read; the merging below needs
        // only the copies in entries.
        const UserDicAccess access('R');
        if (!access.Held()) return -7;
        try {
            for (const auto& path : userDictionaries)
                for (auto& entry : dic_word_list(UserDictionary::Open(path), word))
                    entries.push_back(std::move(entry));
        } catch (const std::exception&) {
            return -1;
        }
    }
    // What learning registered shows beside the dictionary words, so that it
    // can be deleted too; a headword listed already gets only the lines it
    // lacks.
    for (const auto& registration : learned) {
        // Registrations are not compared with word here, so the caller has to pass only those that
        // belong to it.
        auto listed = std::find_if(entries.begin(), entries.end(), [&](const WordListEntry& e) {
            return e.key == registration.key && e.label == registration.code;
        });
        // The insertion may move the elements, so the iterator is taken anew from its result.
        if (listed == entries.end())
            listed = entries.insert(entries.end(), {registration.key, registration.code, {}});
        for (const auto& line : registration.texts) {
            // Lines that differ only after the TAB count as the same, also within one
            // registration.
            if (line.empty() || HasLine(listed->text, LineDisplay(line))) continue;
            listed->text += line;
            listed->text += '\n';
        }
    }
    // Runs after the merge, which can fill an empty entry, and before the cap, so that empty
    // entries use up no places.
    std::erase_if(entries, [](const WordListEntry& e) { return e.text.empty(); });
    if (entries.empty()) return -3;
    // Learned entries stand last and are cut first.
    if (entries.size() > kMaxCandidateEntries) entries.resize(kMaxCandidateEntries);
    for (const auto& entry : entries) {
        std::string name;
        const int row = pos_display_name(entry.label, name);
        // A copy, because the key itself is written as a field of its own.
        std::string form = entry.key;
        dict_form_ending_append(form, row, entry.label);
        for (const std::string& field :
             {normalize_euc_symbols(entry.key), entry.label, normalize_euc_symbols(form), name}) {
            text += field;
            text += '\x11';
        }
        std::string_view lines = entry.text;
        for (std::size_t n = 0; n < kMaxCandidateLines && !lines.empty(); ++n) {
            const std::size_t end = lines.find('\n');
            const std::string_view line = lines.substr(0, end);
            text += line;
            text += '\x12';
            text += LineDisplay(line);
            text += '\x13';
            lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        }
        if (text.back() == '\x13')
            text.back() = '\x14';
        else
            text += '\x14';
    }
    // The last entry needs no separator after it.
    text.pop_back();
    return 0;
}

}  // namespace je
