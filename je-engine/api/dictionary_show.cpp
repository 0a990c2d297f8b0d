#include "je-engine/api/dictionary_show.h"

#include <algorithm>
#include <vector>

#include "je-engine/api/engine_data.h"
#include "je-engine/auxdic/iydb.h"
#include "je-engine/auxdic/keyed_set.h"
#include "je-engine/auxdic/template_dic.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/entries/entry_vocabulary.h"
#include "je-engine/entries/learned_entries.h"
#include "je-engine/entries/lookup_text.h"
#include "je-engine/lookup/cooccurrence_rule_text.h"
#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/field_bytes.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/rules/reading_code.h"

namespace je {
namespace {

constexpr std::uint16_t kAllKinds = 0x3F7F;
constexpr std::size_t kMaxWordBytes = 132;

std::vector<std::string> TargetLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The lattice word's entries, its own and those the analysis merged into it
// (translation takes the lines of the one read first), a user's first, each
// with its own target lines: a lookup shows every entry under its own
// dictionary, a user's word as the user's and not as a built one's.
std::vector<std::pair<std::uint32_t, std::vector<std::string>>> EntriesOfWord(
    const TranslationDictionaries& dictionaries, const SourceWord& source,
    const SourceWordConnection& connection) {
    const auto own = static_cast<std::uint32_t>(source.entry_ref);
    std::vector<std::pair<std::uint32_t, std::vector<std::string>>> entries;
    std::vector<std::uint32_t> addresses{own};
    for (const std::int32_t address : connection.merged)
        if (address != 0 && static_cast<std::uint32_t>(address) != own)
            addresses.push_back(static_cast<std::uint32_t>(address));
    // A word of one entry shows the lines the analysis gave it.
    if (addresses.size() == 1) {
        entries.emplace_back(own, TargetLines(source.tw_text));
        return entries;
    }
    std::stable_partition(addresses.begin(), addresses.end(), [](std::uint32_t address) {
        return AddressKind(address) == kUserDictionary;
    });
    for (const std::uint32_t address : addresses) {
        const std::optional<DictionaryEntry> entry = ReadDictionaryEntry(dictionaries, address);
        if (!entry || !entry->fields[tdic_format::kTargetWordField]) continue;
        // Past the field's length prefix; a user's lines carry the user's mark.
        const std::string& field = *entry->fields[tdic_format::kTargetWordField];
        std::vector<std::string> lines =
            TargetLines(std::string_view(field).substr(std::min<std::size_t>(2, field.size())));
        if (AddressKind(address) == kUserDictionary)
            for (std::string& line : lines)
                if (line.find('\x02') == std::string::npos)
                    (line += '\x02') += DictionaryLabel(address);
        if (!lines.empty()) entries.emplace_back(address, std::move(lines));
    }
    if (entries.empty()) entries.emplace_back(own, TargetLines(source.tw_text));
    return entries;
}

// A lattice word as a record of the lookup text.
ShowWordRecord ShowRecordOf(const SourceWord& source, const TranslationDictionaries& dictionaries) {
    ShowWordRecord record;
    record.keyText = FieldText(source.surface);
    // The headword as stored: the surface without the ending the analysis
    // took in.
    const std::size_t ending = 2u * source.ending_length;
    if (ending < record.keyText.size()) record.keyText.resize(record.keyText.size() - ending);
    record.storedKey = record.keyText;
    record.posCode = FieldText(source.pos);
    record.conjugationForm = FieldText(source.conj);
    record.entryNumber = static_cast<std::uint32_t>(source.entry_ref);
    record.hasEntry = source.entry_ref != 0;
    record.dictionaryTexts = TargetLines(source.tw_text);
    if (record.hasEntry)
        record.storedText =
            stored_reading(dictionaries, static_cast<std::uint32_t>(source.entry_ref));
    return record;
}

std::optional<std::string> ReadingOfKey(const std::string& key) {
    std::string value;
    if (iydb_lookup(key.c_str(), value) != 1) return std::nullopt;
    return value;
}

// The headwords analysis finds for the word alone, as records of the lookup
// text; none when the dictionaries are not open or the analysis fails.
std::vector<ShowWordRecord> WordRecords(const std::string& word) {
    std::vector<ShowWordRecord> records;
    if (word.empty() || word.size() >= kMaxWordBytes) return records;
    EngineData& data = SessionData();
    if (!data.dictionaries.IsOpen()) return records;
    data.dictionaries.tdic_reload_user_dics();
    // One analyser a call: the lattice is the analyser's own, and a lookup
    // is rare beside sentence translation.
    MorphAnalyzer analyzer(data.tables, data.dictionaries);
    if (!analyzer.SetSentence(word) || analyzer.morph_analyze(1, kAllKinds) != 0) return records;
    const SourceWordLattice& lattice = analyzer.Lattice();
    for (int w = 1; w < lattice.count(); ++w) {
        const SourceWord& source = lattice[w];
        if (w == lattice.end() || !source.Live() || source.start != 1) continue;
        const ShowWordRecord word = ShowRecordOf(source, data.dictionaries);
        for (auto& [address, lines] :
             EntriesOfWord(data.dictionaries, source, lattice.Connection(w))) {
            ShowWordRecord record = word;
            record.entryNumber = address;
            record.dictionaryTexts = std::move(lines);
            // The lattice may reach one headword by two paths (an entry of two
            // dictionaries, or two readings of its ending): what would show the
            // same is shown once.
            const auto same = [&](const ShowWordRecord& r) {
                return r.keyText == record.keyText && r.storedKey == record.storedKey &&
                       r.posCode == record.posCode && r.analysisCode == record.analysisCode &&
                       r.storedText == record.storedText &&
                       r.dictionaryTexts == record.dictionaryTexts;
            };
            if (std::any_of(records.begin(), records.end(), same)) continue;
            records.push_back(std::move(record));
        }
    }
    return records;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DictionaryHeadwords(const std::string& word) {
    constexpr std::size_t kMaxHeadwords = 16;
    std::vector<std::pair<std::string, std::string>> headwords;
    for (const ShowWordRecord& record : WordRecords(word)) {
        if (record.storedKey.empty() || !record.hasEntry) continue;
        std::pair<std::string, std::string> headword{record.storedKey, record.posCode};
        if (std::find(headwords.begin(), headwords.end(), headword) != headwords.end()) continue;
        if (headwords.size() == kMaxHeadwords) break;
        headwords.push_back(std::move(headword));
    }
    return headwords;
}

std::vector<std::string> DictionaryTargetLines(const std::string& word, const std::string& pos) {
    std::vector<std::string> lines;
    for (const ShowWordRecord& record : WordRecords(word)) {
        // The headword of the whole word, less the ending analysis took in.
        if (!record.hasEntry || !word.starts_with(record.storedKey) || record.posCode != pos)
            continue;
        for (const std::string& line : record.dictionaryTexts)
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
    return lines;
}

std::vector<LearnRecord> DictionaryLearnRecords(const std::string& word) {
    std::vector<LearnRecord> records;
    // One record a target line: each line is a candidate of its own, and
    // lines of one entry share its number and code.
    for (const ShowWordRecord& record : WordRecords(word)) {
        if (!record.hasEntry) continue;
        for (const std::string& line : record.dictionaryTexts)
            records.push_back({record.entryNumber, record.posCode, line, {}});
    }
    return records;
}

TechnicalFieldSelection select_technical_fields() {
    static bool fieldOnly = false;
    LexicalTable& table = SessionData().lexicalRules;
    std::string fields;
    const bool registered = custom_env_get("TECH_FIELD", fields) == 1;
    const bool on = !registered || fields != "Unknown";
    if (on) {
        rule_path_lookup(table, registered ? fields.c_str() : "");
        std::string priority;
        fieldOnly = custom_env_get("TECH_FIELD_PRIORITY", priority) == 1 && priority == "Only";
    }
    return {on, fieldOnly};
}

namespace {

void SelectTechnicalFields(ShowSources& sources) {
    LexicalTable& table = SessionData().lexicalRules;
    sources.fieldOnly = select_technical_fields().fieldOnly;
    sources.fieldCode = [&table](std::string_view name) -> std::optional<std::string> {
        std::string code;
        if (field_name_to_code(table, std::string(name).c_str(), code) == 0) return std::nullopt;
        return code;
    };
    sources.fieldPriority = [&table](const std::string& code) {
        return field_path_rank(table, code.c_str());
    };
}

}  // namespace

std::string DictionaryShowText(const std::string& word) {
    const std::vector<ShowWordRecord> records = WordRecords(word);
    ShowSources sources;
    SelectTechnicalFields(sources);
    sources.prioritised = [](const ShowWordRecord& r) {
        return pri_dic_op(3, r.storedKey.c_str(), r.posCode.c_str()) == 1;
    };
    sources.masked = [](const ShowWordRecord& r) {
        return mask_dic_op(r.storedKey.c_str(), r.posCode.c_str(), r.analysisCode.c_str(), 5) == 1;
    };
    sources.templateTexts = [](const ShowWordRecord& r, char kind) {
        constexpr std::size_t kMaxTexts = 100;
        return kind == 'g'
                   ? tem_list_visible_tagged(r.storedKey.c_str(), r.posCode.c_str(), kMaxTexts)
                   : tem_list_registered_tagged(r.storedKey.c_str(), r.posCode.c_str(), kMaxTexts);
    };
    sources.reading = ReadingOfKey;
    if (CooccurrenceAccess* dictionary = cooccurrence_dic())
        sources.cooccurrence = [dictionary](const ShowWordRecord& r, const std::string& form) {
            std::vector<std::string> targets;
            kyoki_target_list(*dictionary, form, r.posCode, targets);
            return targets;
        };
    return dic_show_collect(records, sources);
}

std::string SourceWordReading(const SourceWord& word) {
    EngineData& data = SessionData();
    if (!data.dictionaries.IsOpen() || word.entry_ref == 0) return {};
    const ShowWordRecord record = ShowRecordOf(word, data.dictionaries);
    std::string name;
    std::string form = record.keyText;
    dict_form_ending_append(form, pos_display_name(record.posCode, name), record.posCode);
    ShowSources sources;
    sources.reading = ReadingOfKey;
    return word_reading(record, form, sources);
}

}  // namespace je
