#include "je-engine/api/sentence_output.h"

#include <algorithm>

#include "je-engine/api/dictionary_show.h"
#include "je-engine/api/engine_data.h"
#include "je-engine/auxdic/template_dic.h"
#include "je-engine/lookup/field_bytes.h"
#include "je-engine/rules/lexical_table.h"
#include "je-engine/translation/word_by_word.h"

namespace je {
namespace {

constexpr std::uint32_t kEntryMask = 0x7FFFFFF;
constexpr std::size_t kMaxTemplateTexts = 100;

// The word as the dictionaries' learning keys it: its surface.
std::string HeadwordOf(const SourceWord& word) { return std::string(FieldText(word.surface)); }

// The characters from..to of a buffer as EUC-JP.
std::string BufferText(const SentenceCharBuffer& buffer, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        const bool twoByte = (buffer.attribute[i] & 0x03) != 0;
        text += static_cast<char>(twoByte ? buffer.characters[i] | 0x80 : buffer.characters[i]);
    }
    return text;
}

// Runs of one group number; the end mark and the overflow mark are none.
template <typename F>
void ForEachGroup(const SentenceCharBuffer& buffer, F&& f) {
    std::size_t at = 0;
    const std::size_t count = buffer.characters.size();
    while (at < count) {
        const std::int16_t group = buffer.alignment[at];
        std::size_t end = at + 1;
        while (end < count && buffer.alignment[end] == group) ++end;
        if (group != kAlignmentEnd && group != kOverflowAlignment) f(group, at, end);
        at = end;
    }
}

}  // namespace

std::vector<SourceWordItem> source_walk(const SentenceCharBuffer& source) {
    std::vector<SourceWordItem> items;
    ForEachGroup(source, [&](std::int16_t group, std::size_t from, std::size_t to) {
        items.push_back({group, BufferText(source, from, to)});
    });
    return items;
}

std::vector<TargetGroupItem> target_walk(const SentenceCharBuffer& target,
                                         const std::vector<int>& nodeOf, bool capital) {
    std::vector<TargetGroupItem> items;
    ForEachGroup(target, [&](std::int16_t group, std::size_t from, std::size_t to) {
        std::string text = BufferText(target, from, to);
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);
        if (text.empty()) return;
        if (capital && items.empty() && text[0] >= 'a' && text[0] <= 'z')
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
        const int number = group - 2;
        const int node =
            group >= 0 && number >= 0 && static_cast<std::size_t>(number) < nodeOf.size()
                ? nodeOf[static_cast<std::size_t>(number)]
                : -1;
        items.push_back({group, static_cast<std::int16_t>(node), std::move(text)});
    });
    return items;
}

void sentence_output_build(const SentenceTranslator& translator, const MorphAnalyzer& analyzer,
                           const SentenceBuffers& buffers, bool wordByWord, SentenceOutput& out) {
    out = SentenceOutput{};
    out.wordByWord = wordByWord;
    const SourceWordLattice& lattice = analyzer.Lattice();
    const SentenceResult& result = translator.Result();
    const std::vector<int> numberOf = translator.PathNumbers();
    CandidateSentence& sentence = out.sentence;
    sentence.records.emplace_back();
    // The buffers number the path's words from 1.
    std::vector<int> recordOf(numberOf.size() + 1, -1);
    for (const int w : result.path) {
        if (w < 0 || static_cast<std::size_t>(w) >= numberOf.size() || numberOf[w] < 0) continue;
        const SourceWord& word = lattice[w];
        LineSourceRecord record;
        record.hasEntry = word.entry_ref != 0;
        record.displayText = record.storedKey = HeadwordOf(word);
        record.hasKey = !record.storedKey.empty();
        record.entryNumber = static_cast<std::uint32_t>(word.entry_ref) & kEntryMask;
        record.posCode = FieldText(word.pos);
        if (wordByWord) {
            // Word by word the source lines show the words' readings.
            std::string reading = SourceWordReading(word);
            if (!reading.empty()) record.reading = std::move(reading);
        }
        recordOf[static_cast<std::size_t>(numberOf[w]) + 1] =
            static_cast<int>(sentence.records.size());
        sentence.records.push_back(std::move(record));
    }
    // One node a translated source word, in the order the English shows
    // them.
    std::vector<EnglishWord> shown;
    if (wordByWord) {
        std::vector<WordByWordWord> words;
        translator.WordByWordWords(words);
        for (WordByWordWord& word : words)
            if (!word.target.empty()) shown.push_back({std::move(word.target), word.sourceIndex});
    } else {
        shown = result.words;
    }
    std::vector<int> nodeOf(numberOf.size() + 1, -1);
    for (const EnglishWord& english : shown) {
        const int w = english.sourceIndex;
        if (w < 0 || static_cast<std::size_t>(w) >= numberOf.size() || numberOf[w] < 0) continue;
        const std::size_t number = static_cast<std::size_t>(numberOf[w]) + 1;
        if (nodeOf[number] >= 0) continue;
        const SourceWord& word = lattice[w];
        TargetNode node;
        node.sourceWord = static_cast<int>(number);
        node.word = english.text;
        node.keyText = HeadwordOf(word);
        node.recordText = std::string(word.tw_text);
        node.entryNumber = static_cast<std::uint32_t>(word.entry_ref) & kEntryMask;
        const std::vector<TargetLine> lines = TargetLines(word.tw_text);
        for (const TargetLine& line : lines) node.candidates.push_back(line.word);
        // A word the user taught stands first, as the translation shows it.
        if (!lines.empty()) {
            if (std::optional<std::string> taught =
                    TaughtTarget(word, lines.front().word, lines.front().code)) {
                auto at = std::find(node.candidates.begin(), node.candidates.end(), *taught);
                if (at != node.candidates.end())
                    node.currentIndex = static_cast<int>(at - node.candidates.begin());
            }
        }
        node.properties["ktpos"] = FieldText(word.pos);
        node.properties["swlidx"] = std::to_string(recordOf[number]);
        nodeOf[number] = static_cast<int>(sentence.nodes.size());
        sentence.nodeOrder.push_back(static_cast<int>(sentence.nodes.size()));
        sentence.nodes.push_back(std::move(node));
    }
    out.sources = source_walk(buffers.source);
    for (SourceWordItem& item : out.sources) {
        const int number = item.number - 2;
        if (item.number >= 0 && number >= 0 && static_cast<std::size_t>(number) < nodeOf.size())
            item.nodePosition = nodeOf[static_cast<std::size_t>(number)];
    }
    out.targets = target_walk(buffers.target, nodeOf, !wordByWord);
}

PhraseSentence phrase_sentence_of(const SentenceOutput& output) {
    const CandidateSentence& sentence = output.sentence;
    PhraseSentence phrases;
    phrases.nodes = sentence.nodes;
    phrases.sourceNodes = static_cast<int>(sentence.nodes.size());
    // No dependency tree was made: every node is a head of its own.
    phrases.dependencies.assign(sentence.nodes.size(), DependencyEntry{});
    for (const TargetGroupItem& group : output.targets)
        phrases.outputNodes.push_back(
            group.nodePosition < 0
                ? -1
                : sentence.nodeOrder[static_cast<std::size_t>(group.nodePosition)]);
    return phrases;
}

CandidateSources engine_candidate_sources() {
    CandidateSources sources;
    sources.templateTexts = [](const TargetNode& node, const std::string& pos, char kind) {
        if (tem_open_count() == 0) return std::vector<std::string>{};
        return kind == 'g'
                   ? tem_list_visible_tagged(node.keyText.c_str(), pos.c_str(), kMaxTemplateTexts)
                   : tem_list_registered_tagged(node.keyText.c_str(), pos.c_str(),
                                                kMaxTemplateTexts);
    };
    sources.fields = technical_fields_of(SessionData().lexicalRules, select_technical_fields());
    return sources;
}

TechnicalFields technical_fields_of(const LexicalTable& table,
                                    const TechnicalFieldSelection& selection) {
    TechnicalFields fields;
    fields.on = selection.on;
    fields.fieldOnly = selection.fieldOnly;
    // A field's code is its row of the table.
    fields.code = [&table](std::string_view name) {
        std::string code;
        if (field_name_to_code(table, std::string(name).c_str(), code) == 0) return -1;
        return static_cast<int>(field_code_row(table, code.c_str()));
    };
    fields.name = [&table](int row) {
        std::string key, display;
        field_row_names(table, row, key, display);
        return key;
    };
    fields.priority = [&table](const std::vector<int>& rows) {
        int best = 0;
        for (int row : rows) best = std::max(best, field_row_rank(table, row));
        return best;
    };
    return fields;
}

}  // namespace je
