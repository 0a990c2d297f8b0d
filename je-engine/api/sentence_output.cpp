/*
 * Turns a finished translation into the records, nodes and groups through which a caller looks at
 * it word by word. sentence_output_build numbers the words of the translated path, makes a node
 * for each source word that has English, and then walks the source and target character buffers to
 * tie each run of characters to a node. Where the structured translation produced exactly the
 * words shown, its tree supplies nodes, heads and order; otherwise the nodes come flat from the
 * shown words. phrase_sentence_of then reshapes that result for phrase grouping, telling the two
 * cases apart by sourceNodes. engine_candidate_sources separately supplies the callbacks that look
 * up template texts and technical fields.
 */
#include "je-engine/api/sentence_output.h"

#include <algorithm>

#include "je-engine/api/dictionary_show.h"
#include "je-engine/api/engine_data.h"
#include "je-engine/api/sequence_stages.h"
#include "je-engine/auxdic/template_dic.h"
#include "je-engine/lookup/field_bytes.h"
#include "je-engine/rules/lexical_table.h"
#include "je-engine/translation/word_by_word.h"

namespace je {
namespace {

// Keeps the low 27 bits of an entry reference as the entry number.
constexpr std::uint32_t kEntryMask = 0x7FFFFFF;
constexpr std::size_t kMaxTemplateTexts = 100;

// The word as the dictionaries' learning keys it: its surface.
std::string HeadwordOf(const SourceWord& word) { return std::string(FieldText(word.surface)); }

// The characters from..to of a buffer as EUC-JP.
std::string BufferText(const SentenceCharBuffer& buffer, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        // Either of the two low attribute bits marks a byte of a two-byte character, whose high
        // bit is put back here: 0x24 0x22 becomes 0xA4 0xA2. Other bytes are copied as they are.
        const bool twoByte = (buffer.attribute[i] & 0x03) != 0;
        text += static_cast<char>(twoByte ? buffer.characters[i] | 0x80 : buffer.characters[i]);
    }
    return text;
}

// Runs of one group number; the end mark and the overflow mark are none.
template <typename F>
void ForEachGroup(const SentenceCharBuffer& buffer, F&& f) {
    // Runs are cut by position, so a group number that returns after another group is passed to f
    // a second time. Starting end at at + 1 makes each turn move forward.
    std::size_t at = 0;
    const std::size_t count = buffer.characters.size();
    while (at < count) {
        const std::int16_t group = buffer.alignment[at];
        std::size_t end = at + 1;
        while (end < count && buffer.alignment[end] == group) ++end;
        // Marked runs are skipped but still stepped over, so the groups behind them are reached.
        if (group != kAlignmentEnd && group != kOverflowAlignment) f(group, at, end);
        at = end;
    }
}

// The record text with its line `n` (from 0) moved first.
std::string LineFirst(std::string_view text, std::ptrdiff_t n) {
    // Moves one line and keeps the order of the rest: "a\nb\nc" with n = 2 gives "c\na\nb".
    std::vector<std::string_view> lines;
    // The bound includes text.size() so that a closing newline yields a last empty line. "a\nb\n"
    // with n = 1 thus becomes "b\na\n", its closing newline kept.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (n <= 0 || static_cast<std::size_t>(n) >= lines.size()) return std::string(text);
    std::rotate(lines.begin(), lines.begin() + n, lines.begin() + n + 1);
    std::string out;
    for (const std::string_view line : lines) (out += line) += '\n';
    out.pop_back();
    return out;
}

// Length, texts and source indices must all agree, because the road's wordNodes are read by
// position alongside its English.
bool RoadWordsAre(const std::vector<EnglishWord>& road, const std::vector<EnglishWord>& words) {
    return std::equal(road.begin(), road.end(), words.begin(), words.end(),
                      [](const EnglishWord& a, const EnglishWord& b) {
                          return a.text == b.text && a.sourceIndex == b.sourceIndex;
                      });
}

}  // namespace

// The items leave here without a node position; sentence_output_build fills it in once the nodes
// are known.
std::vector<SourceWordItem> source_walk(const SentenceCharBuffer& source) {
    std::vector<SourceWordItem> items;
    ForEachGroup(source, [&](std::int16_t group, std::size_t from, std::size_t to) {
        items.push_back({group, BufferText(source, from, to)});
    });
    return items;
}

// nodeOf is indexed by group number less 2, so group 3 reads slot 1, which belongs to the first
// numbered word. A group outside the table gets -1.
std::vector<TargetGroupItem> target_walk(const SentenceCharBuffer& target,
                                         const std::vector<int>& nodeOf, bool capital) {
    std::vector<TargetGroupItem> items;
    ForEachGroup(target, [&](std::int16_t group, std::size_t from, std::size_t to) {
        std::string text = BufferText(target, from, to);
        // One leading blank is the separator from the word before; a group that held nothing else
        // is dropped and does not count as the first one.
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);
        if (text.empty()) return;
        // items is still empty until the first group with text is kept, so the capital goes to the
        // sentence's first visible word, and just when it starts with an ASCII small letter.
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
                           const SentenceBuffers& buffers, bool wordByWord, SentenceOutput& out,
                           const StructuredTarget* road) {
    out = SentenceOutput{};
    out.wordByWord = wordByWord;
    const SourceWordLattice& lattice = analyzer.Lattice();
    const SentenceResult& result = translator.Result();
    const std::vector<int> numberOf = translator.PathNumbers();
    CandidateSentence& sentence = out.sentence;
    // Record 0 is an empty placeholder, so the path's words start at index 1.
    sentence.records.emplace_back();
    // The buffers number the path's words from 1.
    std::vector<int> recordOf(numberOf.size() + 1, -1);
    for (const int w : result.path) {
        if (w < 0 || static_cast<std::size_t>(w) >= numberOf.size() || numberOf[w] < 0) continue;
        const SourceWord& word = lattice[w];
        LineSourceRecord record;
        // This tests the whole reference, not the masked number: a reference with just bits above
        // the mask set has an entry although its number is 0.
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
        // Taken before the push, the size is the index the new record is about to get. The nodes
        // later hand it out as "swlidx".
        recordOf[static_cast<std::size_t>(numberOf[w]) + 1] =
            static_cast<int>(sentence.records.size());
        sentence.records.push_back(std::move(record));
    }
    // One node a translated source word, in the order the English shows
    // them.
    std::vector<EnglishWord> shown;
    // Words without a target are left out here, so they get a source record but no node.
    if (wordByWord) {
        std::vector<WordByWordWord> words;
        translator.WordByWordWords(words);
        for (WordByWordWord& word : words)
            if (!word.target.empty()) shown.push_back({std::move(word.target), word.sourceIndex});
    } else {
        shown = result.words;
    }
    // Holds positions in nodeOrder, not indices into nodes; the two differ when the road's tree is
    // used. Slot 0 stays -1 because words are entered at their number plus 1.
    std::vector<int> nodeOf(numberOf.size() + 1, -1);
    const auto numberOfWord = [&numberOf](int w) {
        return w >= 0 && static_cast<std::size_t>(w) < numberOf.size() ? numberOf[w] : -1;
    };
    // Indexes numberOf and the lattice unchecked, so callers must first see numberOfWord(w) give 0
    // or more. The target lines are returned for the tree branch, which may put another line
    // first.
    const auto sourceNode = [&](int w, TargetNode& node) {
        const std::size_t number = static_cast<std::size_t>(numberOf[w]) + 1;
        const SourceWord& word = lattice[w];
        node.sourceWord = static_cast<int>(number);
        node.keyText = HeadwordOf(word);
        node.recordText = std::string(word.tw_text);
        node.entryNumber = static_cast<std::uint32_t>(word.entry_ref) & kEntryMask;
        const std::vector<TargetLine> lines = TargetLines(word.tw_text);
        for (const TargetLine& line : lines) node.candidates.push_back(line.word);
        // A word the user taught stands first, as the translation shows it.
        if (!lines.empty()) {
            if (std::optional<std::string> taught =
                    TaughtTarget(word, lines.front().word, lines.front().code)) {
                // A taught word that is not among the record's lines leaves currentIndex as it
                // was.
                auto at = std::find(node.candidates.begin(), node.candidates.end(), *taught);
                if (at != node.candidates.end())
                    node.currentIndex = static_cast<int>(at - node.candidates.begin());
            }
        }
        node.properties["ktpos"] = FieldText(word.pos);
        node.properties["swlidx"] = std::to_string(recordOf[number]);
        return lines;
    };
    // The tree's nodes may be used only if its English is what the translation finally shows;
    // after a pattern translation or a differing word the flat nodes below are built instead.
    const bool roadTree = road != nullptr && !wordByWord && !result.byPattern &&
                          !road->english.empty() && RoadWordsAre(road->english, result.words);
    if (roadTree) {
        // One node is pushed for each road node, in the same order, because wordNodes and the
        // heads refer to nodes by index.
        for (const StructuredNode& from : road->nodes) {
            TargetNode node;
            if (numberOfWord(from.latticeIndex) >= 0) {
                const std::vector<TargetLine> lines = sourceNode(from.latticeIndex, node);
                // Where the tree took another target word than the first (a
                // verbal noun's verb), its line leads the node's record, as
                // the word the translation chose; a word the user taught
                // stays current.
                const auto chosen =
                    std::find_if(lines.begin(), lines.end(), [&](const TargetLine& line) {
                        return generation_gloss(line.word) == from.gloss;
                    });
                // The position among the target lines serves as the line number in the record
                // text, so both must count lines alike. The candidates are then read again from
                // the reordered text, which puts the chosen word at index 0.
                if (node.currentIndex == 0 && chosen != lines.end() && chosen != lines.begin()) {
                    node.recordText = LineFirst(node.recordText, chosen - lines.begin());
                    node.candidates.clear();
                    for (const TargetLine& line : TargetLines(node.recordText))
                        node.candidates.push_back(line.word);
                }
            } else {
                // A node without a numbered source word takes its properties from the tree; if it
                // stands for a path word, "NUMtr" names that word, counted from 1.
                node.properties = {from.properties.begin(), from.properties.end()};
                if (const int number = numberOfWord(from.standsFor); number >= 0)
                    node.properties["NUMtr"] = std::to_string(number + 1);
            }
            node.word = from.word;
            sentence.nodes.push_back(std::move(node));
        }
        out.sourceNodes = road->sourceNodes;
        // The road's first sourceNodes nodes are the ones that take part in the dependency tree,
        // so just these get an entry, and any negative head becomes kNoHead.
        for (int n = 0; n < road->sourceNodes; ++n) {
            const int head = road->nodes[static_cast<std::size_t>(n)].head;
            out.dependencies.push_back({false, head < 0 ? DependencyEntry::kNoHead : head});
        }
        // The node order: the shown nodes as the English shows them.
        std::vector<bool> ordered(sentence.nodes.size(), false);
        // A node shown by several words enters the order once, at its first word: wordNodes of 2,
        // -1, 0, 2 give the order 2, 0.
        for (std::size_t i = 0; i < road->wordNodes.size(); ++i) {
            const int n = road->wordNodes[i];
            if (n < 0 || ordered[static_cast<std::size_t>(n)]) continue;
            ordered[static_cast<std::size_t>(n)] = true;
            const int number = numberOfWord(road->english[i].sourceIndex);
            // The source word is tied to its own node, not to a made node whose English carries
            // the same source index. The position is read before the push below, so it is the one
            // this node receives.
            if (number >= 0 && nodeOf[static_cast<std::size_t>(number) + 1] < 0 &&
                sentence.nodes[static_cast<std::size_t>(n)].sourceWord == number + 1)
                nodeOf[static_cast<std::size_t>(number) + 1] =
                    static_cast<int>(sentence.nodeOrder.size());
            sentence.nodeOrder.push_back(n);
        }
    }
    // Runs over nothing when the tree has supplied the nodes. Otherwise the first English word of
    // a source word makes its node, and later words of the same source word are passed over.
    for (const EnglishWord& english : roadTree ? std::vector<EnglishWord>{} : shown) {
        const int w = english.sourceIndex;
        if (numberOfWord(w) < 0) continue;
        const std::size_t number = static_cast<std::size_t>(numberOf[w]) + 1;
        if (nodeOf[number] >= 0) continue;
        TargetNode node;
        sourceNode(w, node);
        node.word = english.text;
        nodeOf[number] = static_cast<int>(sentence.nodes.size());
        sentence.nodeOrder.push_back(static_cast<int>(sentence.nodes.size()));
        sentence.nodes.push_back(std::move(node));
    }
    // Must follow the filling of nodeOf, from which both walks take their node positions.
    out.sources = source_walk(buffers.source);
    for (SourceWordItem& item : out.sources) {
        const int number = item.number - 2;
        if (item.number >= 0 && number >= 0 && static_cast<std::size_t>(number) < nodeOf.size())
            item.nodePosition = nodeOf[static_cast<std::size_t>(number)];
    }
    out.targets = target_walk(buffers.target, nodeOf, !wordByWord);
    if (roadTree) {
        // The layout gives each run of words of one source word a group,
        // and each word of none a group of its own.
        int previous = 0;
        // Counts words without a source word, giving them -2, -3 and so on, so that two in a row
        // do not merge. Path numbers 0, 0, none, none, 1 become 2, 2, -2, -3, 3, which makes four
        // groups. The values serve just for comparison with the group before.
        int unlinked = 0;
        for (std::size_t i = 0; i < road->english.size(); ++i) {
            const int number = numberOfWord(road->english[i].sourceIndex);
            const int group = number >= 0 ? number + 2 : -(++unlinked) - 1;
            if (i > 0 && group == previous && number >= 0) continue;
            previous = group;
            out.groupNodes.push_back(road->wordNodes[i]);
        }
        // A layout this does not foresee keeps the groups apart from the tree.
        if (out.groupNodes.size() != out.targets.size())
            out.groupNodes.assign(out.targets.size(), -1);
    }
}

PhraseSentence phrase_sentence_of(const SentenceOutput& output) {
    const CandidateSentence& sentence = output.sentence;
    PhraseSentence phrases;
    phrases.nodes = sentence.nodes;
    // A sourceNodes of 0 or more says the tree was used, so its dependencies and group nodes are
    // passed on as they stand.
    if (output.sourceNodes >= 0) {
        phrases.sourceNodes = output.sourceNodes;
        phrases.dependencies = output.dependencies;
        phrases.outputNodes = output.groupNodes;
        return phrases;
    }
    phrases.sourceNodes = static_cast<int>(sentence.nodes.size());
    // No dependency tree was made: every node is a head of its own.
    phrases.dependencies.assign(sentence.nodes.size(), DependencyEntry{});
    // A group holds a position in nodeOrder, which is turned into a node index here. Groups
    // without a node still add -1, keeping outputNodes in step with the targets.
    for (const TargetGroupItem& group : output.targets)
        phrases.outputNodes.push_back(
            group.nodePosition < 0
                ? -1
                : sentence.nodeOrder[static_cast<std::size_t>(group.nodePosition)]);
    return phrases;
}

CandidateSources engine_candidate_sources() {
    CandidateSources sources;
    // Kind 'g' asks for the visible templates and any other kind for the registered ones, up to
    // kMaxTemplateTexts each; with no template dictionary open the list is empty.
    sources.templateTexts = [](const TargetNode& node, const std::string& pos, char kind) {
        if (tem_open_count() == 0) return std::vector<std::string>{};
        return kind == 'g'
                   ? tem_list_visible_tagged(node.keyText.c_str(), pos.c_str(), kMaxTemplateTexts)
                   : tem_list_registered_tagged(node.keyText.c_str(), pos.c_str(),
                                                kMaxTemplateTexts);
    };
    // The field selection is read now, so a later change of it needs a new CandidateSources.
    sources.fields = technical_fields_of(SessionData().lexicalRules, select_technical_fields());
    return sources;
}

// The callbacks keep a reference to the table, which must outlive the returned object; the two
// selection flags are copied.
TechnicalFields technical_fields_of(const LexicalTable& table,
                                    const TechnicalFieldSelection& selection) {
    TechnicalFields fields;
    fields.on = selection.on;
    fields.fieldOnly = selection.fieldOnly;
    // A field's code is its row of the table.
    fields.code = [&table](std::string_view name) {
        std::string code;
        // A result of 0 means the name was not found, which callers see as row -1.
        if (field_name_to_code(table, std::string(name).c_str(), code) == 0) return -1;
        return static_cast<int>(field_code_row(table, code.c_str()));
    };
    fields.name = [&table](int row) {
        std::string key, display;
        field_row_names(table, row, key, display);
        return key;
    };
    fields.priority = [&table](const std::vector<int>& rows) {
        // The highest rank among the rows wins; an empty list gives 0.
        int best = 0;
        for (int row : rows) best = std::max(best, field_row_rank(table, row));
        return best;
    };
    return fields;
}

}  // namespace je
