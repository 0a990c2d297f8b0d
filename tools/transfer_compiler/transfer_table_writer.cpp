// Writes the transfer tables in the layout of transfer_table_layout.h. The
// symbol tries and each rule's vocabulary codes are derived from the rules'
// conditions: an exact name needs its whole-string code, "name*" the prefix
// code of name, "*ending" the prefix code of the reversed ending in the
// backward trie; only slots that must match count.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "ej-engine/dictionary/semantic_categories.h"
#include "tools/transfer_compiler/transfer_source.h"

namespace ej::transfer_compiler {

namespace tl = transfer_layout;
using Which = tl::SymbolDictionary;

namespace {

// A node of a symbol trie under construction. The path of bytes from the root spells the key, so
// the node itself stores no text.
struct TrieBuildNode {
    // Sorted by unsigned byte in descending order, and Flatten writes siblings in this order. With
    // children 'b' and 'c', 'c' comes first.
    std::map<unsigned char, std::unique_ptr<TrieBuildNode>, std::greater<>> children;
    // Both codes stay 0 until someone asks for them. One node can hold both, since "name" and
    // "name*" end at the same node but are different conditions.
    std::uint16_t wholeCode = 0;
    std::uint16_t prefixCode = 0;
};

// One trie being built: codes are numbered from 1 as keys are asked for.
class TrieBuilder {
  public:
    // Walks the key from the root, creating missing nodes, and numbers the final node on the first
    // request only. On a new builder, Code("ab", true) gives 1, Code("ab", false) gives 2, and
    // Code("ab", true) again gives 1. Nodes merely passed through keep code 0. Whole and prefix
    // codes share one counter, so no two requests for different conditions get the same number.
    std::uint16_t Code(const std::string& key, bool whole) {
        TrieBuildNode* node = &root_;
        // The cast to unsigned char keeps bytes from 0x80 up positive, so they sort above ASCII
        // whether or not plain char is signed.
        for (const char c : key) {
            auto& child = node->children[static_cast<unsigned char>(c)];
            if (!child) child = std::make_unique<TrieBuildNode>();
            node = child.get();
        }
        std::uint16_t& code = whole ? node->wholeCode : node->prefixCode;
        if (code == 0) code = ++codes_;
        return code;
    }
    std::uint16_t CodeCount() const { return codes_; }

    // The root and the other nodes, each node's children consecutive.
    std::vector<unsigned char> Flatten(unsigned char* rootRecord) const {
        std::vector<const TrieBuildNode*> order;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> childRuns;  // per node in order
        std::vector<unsigned char> characters;
        // Appends all children of one node in one go, which is what makes them consecutive, and
        // returns the index of the first and their number. The order and characters vectors grow
        // together and stay parallel.
        auto runOf = [&](const TrieBuildNode& node) {
            const auto first = static_cast<std::uint16_t>(order.size());
            for (const auto& [c, child] : node.children) {
                order.push_back(child.get());
                characters.push_back(c);
            }
            return std::pair(first, static_cast<std::uint16_t>(node.children.size()));
        };
        const auto rootRun = runOf(root_);
        // The loop feeds itself: runOf lengthens order while it is being walked, so size() must be
        // read again on each pass. Passing *order[i] is fine during that growth, because it refers
        // to the tree node and not to the vector's element.
        for (std::size_t i = 0; i < order.size(); ++i) childRuns.push_back(runOf(*order[i]));
        // Child indexes are stored in 16 bits. Up to 65535 nodes they all fit, including the empty
        // run of a leaf, which may start one past the last node. The throw comes before anything
        // is written.
        if (order.size() > 0xFFFF) throw TransferSourceError("a symbol trie has too many nodes");
        WriteNode(rootRecord, 0, root_, rootRun);
        std::vector<unsigned char> bytes(order.size() * tl::trie::kSize);
        for (std::size_t i = 0; i < order.size(); ++i) {
            WriteNode(&bytes[i * tl::trie::kSize], characters[i], *order[i], childRuns[i]);
        }
        return bytes;
    }

  private:
    static void WriteNode(unsigned char* p, unsigned char c, const TrieBuildNode& node,
                          std::pair<std::uint16_t, std::uint16_t> run) {
        p[tl::trie::kCharacter] = c;
        p[1] = 0;
        tl::StoreU16(p + tl::trie::kWholeCode, node.wholeCode);
        tl::StoreU16(p + tl::trie::kPrefixCode, node.prefixCode);
        tl::StoreU16(p + tl::trie::kChildCount, run.second);
        tl::StoreU16(p + tl::trie::kFirstChild, run.first);
    }

    TrieBuildNode root_;
    std::uint16_t codes_ = 0;
};

struct DictionaryBuilder {
    TrieBuilder forward;
    TrieBuilder backward;
};

// The dictionary a condition kind looks names up in, if any.
std::optional<Which> DictionaryOf(std::uint8_t kind) {
    switch (kind) {
        case 1:
            return Which::kCategories;
        case 11:
            return Which::kJapaneseClasses;
        case 13:
            return Which::kJapaneseTexts;
        case 14:
            return Which::kHeadwords;
        case 15:
            return Which::kRelatedHeadwords;
        case 16:
            return Which::kFeatures;
        default:
            return std::nullopt;
    }
}

class TableWriter {
  public:
    // Keeps only a reference to the source, which must outlive the writer.
    explicit TableWriter(const TransferSource& source) : source_(source) {
        strings_.push_back(0);  // offset 0: the empty text
    }

    // The order of the steps matters. Rules come first because writing them hands out the trie
    // codes that WriteDictionaries then flattens. The strings section comes last because both
    // rules and scales add texts to it. Call this once per object: the tables pile up in members
    // and are not cleared.
    std::vector<unsigned char> Write() {
        // General rules first, then the number rules, each in source order.
        std::vector<const SourceRule*> ordered;
        for (const SourceRule& rule : source_.rules) {
            if (!rule.numberRule) ordered.push_back(&rule);
        }
        // Taken between the two loops, so it is both the number of general rules and the position
        // of the first number rule. With 3 general and 2 number rules the section holds 5 and 3.
        const auto general = static_cast<std::uint32_t>(ordered.size());
        for (const SourceRule& rule : source_.rules) {
            if (rule.numberRule) ordered.push_back(&rule);
        }
        std::vector<unsigned char> counts(8);
        tl::StoreU32(&counts[0], static_cast<std::uint32_t>(ordered.size()));
        tl::StoreU32(&counts[4], general);
        AddSection(tl::Section::kCounts, counts);
        // Rule numbers start at 1 and follow the written order, not the source order, so a number
        // rule standing first in the source is still numbered after the general ones.
        std::uint16_t number = 1;
        for (const SourceRule* rule : ordered) WriteRule(*rule, number++);
        AddSection(tl::Section::kRules, rules_);
        AddSection(tl::Section::kSlots, slots_);
        AddSection(tl::Section::kItems, items_);
        WriteDictionaries();
        WriteConversions();
        WriteScales();
        AddSection(tl::Section::kStrings, strings_);
        return Assemble();
    }

  private:
    // Returns the offset of a zero-terminated text, storing equal texts once. Offset 0 holds the
    // terminator put there by the constructor, so the first text "ab" lands at 1 and the next new
    // one at 4.
    std::uint32_t String(const std::string& text) {
        if (text.empty()) return 0;
        if (const auto found = stringOffsets_.find(text); found != stringOffsets_.end()) {
            return found->second;
        }
        const auto offset = static_cast<std::uint32_t>(strings_.size());
        strings_.insert(strings_.end(), text.begin(), text.end());
        strings_.push_back(0);
        stringOffsets_[text] = offset;
        return offset;
    }

    // The bit-set index of the code a condition needs, or 0.
    std::uint16_t VocabularyCode(const SourceItem& item) {
        const auto which = DictionaryOf(item.kind);
        // An empty text or a lone "*" names nothing that could be required, so it asks for no
        // code.
        if (!which || item.text.empty() || item.text == "*") return 0;
        const auto d = static_cast<std::size_t>(*which);
        std::string key = item.text;
        if (*which == Which::kFeatures) {
            // This test must precede the Code call, or texts that are not plain features would get
            // trie nodes and use up codes.
            if (FindSemanticFeature(key) == 0) return 0;  // negated or a case frame
            return Index(d, true, dictionaries_[d].forward.Code(key, true));
        }
        if (key.starts_with('*')) {
            if (!tl::kHasBackwardTrie[d]) return 0;
            // Only the part after the star is reversed: "*ing" becomes "*gni", and substr(1) gives
            // the key "gni".
            std::reverse(key.begin() + 1, key.end());
            return Index(d, false, dictionaries_[d].backward.Code(key.substr(1), false));
        }
        const std::size_t star = key.find('*');
        if (star == 0) return 0;
        // Only the text before the first star counts. For "ab*cd" the code is that of the prefix
        // "ab", which is a necessary condition but not the whole one; the item keeps the full
        // text.
        if (star != std::string::npos) {
            return Index(d, true, dictionaries_[d].forward.Code(key.substr(0, star), false));
        }
        return Index(d, true, dictionaries_[d].forward.Code(key, true));
    }

    // Turns a trie's own code into a position in the bit set shared by all tries. Bases count
    // 32-bit words, so base 2 and code 5 give 2 * 32 + 5 = 69. Codes start at 1, so even with base
    // 0 the result is never 0, which leaves 0 free to mean "no code".
    static std::uint16_t Index(std::size_t d, bool forward, std::uint16_t code) {
        const std::uint32_t base = forward ? tl::kForwardBaseWords[d] : tl::kBackwardBaseWords[d];
        const std::uint32_t index = base * 32 + code;
        if (index >= tl::kVocabularyWords * 32) {
            throw TransferSourceError("too many vocabulary codes for the symbol tries");
        }
        return static_cast<std::uint16_t>(index);
    }

    void WriteRule(const SourceRule& rule, std::uint16_t number) {
        unsigned char record[tl::rule::kSize] = {};
        // Must be read before WriteSlot runs, while slots_ still ends where this rule's slots will
        // begin. The value is a slot index, not a byte offset.
        tl::StoreU32(record + tl::rule::kFirstSlot,
                     static_cast<std::uint32_t>(slots_.size() / tl::slot::kSize));
        tl::StoreU16(record + tl::rule::kNumber, number);
        record[tl::rule::kSlotCount] = static_cast<unsigned char>(rule.slots.size());
        record[tl::rule::kFlags] = rule.flags;
        for (std::size_t g = 0; g < tl::rule::kGateWords; ++g) {
            tl::StoreU16(record + tl::rule::kGates + 2 * g, rule.gates[g]);
        }
        tl::StoreU32(record + tl::rule::kTechnical, rule.technical);
        std::vector<std::uint16_t> vocabulary;
        for (const SourceSlot& slot : rule.slots) {
            if (slot.skipMode != tl::slot::kOptional) {
                for (const SourceItem& item : slot.items) {
                    // Actions are not conditions on the input, so they must not narrow the
                    // vocabulary of the rule.
                    if (item.action) continue;
                    const std::uint16_t code = VocabularyCode(item);
                    // Duplicates are stored once, and codes beyond the record's capacity are left
                    // out. The rule then lists fewer required codes, while its items still carry
                    // every condition. The code was already numbered in its trie by the call
                    // above, whether or not it is kept here.
                    if (code != 0 && vocabulary.size() < tl::rule::kVocabularyCodes &&
                        std::find(vocabulary.begin(), vocabulary.end(), code) == vocabulary.end()) {
                        vocabulary.push_back(code);
                    }
                }
            }
            WriteSlot(slot);
        }
        // Unused entries keep the zero of the cleared record, the same 0 that VocabularyCode uses
        // for no code.
        for (std::size_t v = 0; v < vocabulary.size(); ++v) {
            tl::StoreU16(record + tl::rule::kVocabulary + 2 * v, vocabulary[v]);
        }
        rules_.insert(rules_.end(), record, record + tl::rule::kSize);
    }

    void WriteSlot(const SourceSlot& slot) {
        // The item count is a single byte: 255 items fit, while 256 would be stored as 0.
        if (slot.items.size() > 0xFF) throw TransferSourceError("more than 255 items in a slot");
        unsigned char record[tl::slot::kSize] = {};
        // As with a rule's first slot, this index has to be taken before the slot's own items are
        // appended below.
        tl::StoreU32(record + tl::slot::kFirstItem,
                     static_cast<std::uint32_t>(items_.size() / tl::item::kSize));
        record[tl::slot::kItemCount] = static_cast<unsigned char>(slot.items.size());
        record[tl::slot::kFlags] =
            static_cast<unsigned char>(slot.skipMode | slot.anchorMode << tl::slot::kAnchorShift);
        slots_.insert(slots_.end(), record, record + tl::slot::kSize);
        for (const SourceItem& item : slot.items) {
            unsigned char bytes[tl::item::kSize] = {};
            tl::StoreU32(bytes + tl::item::kText, String(item.text));
            // The operand field has two meanings, a string offset or a plain number. Action flag
            // and kind decide which, so a reader has to apply the same OperandIsText test.
            tl::StoreU32(bytes + tl::item::kOperand, tl::item::OperandIsText(item.action, item.kind)
                                                         ? String(item.secondText)
                                                         : item.operand);
            // The insert value is merged without a shift, so it must already sit at its final bit
            // position. The kind is widened to 32 bits before it is shifted.
            std::uint32_t flags = (item.action ? tl::item::kAction : 0) | item.insert |
                                  std::uint32_t{item.kind} << tl::item::kKindShift;
            if (item.span) flags |= tl::item::kSpanNavigation << tl::item::kNavigationShift;
            tl::StoreU32(bytes + tl::item::kFlags, flags);
            items_.insert(items_.end(), bytes, bytes + tl::item::kSize);
        }
    }

    // Writes one fixed-size record per dictionary, with both root nodes inside it, and one node
    // section shared by all tries. A trie that received no keys still gets its root, with size 0
    // and no children.
    void WriteDictionaries() {
        std::vector<unsigned char> records(tl::dictionary::kSize * tl::dictionary::kCount);
        std::vector<unsigned char> nodes;
        for (std::size_t d = 0; d < tl::dictionary::kCount; ++d) {
            unsigned char* record = &records[d * tl::dictionary::kSize];
            namespace td = tl::dictionary;
            auto write = [&](const TrieBuilder& trie, std::size_t nodesAt, std::size_t rootAt,
                             std::size_t sizeAt, std::size_t baseAt, std::size_t codesAt,
                             std::uint16_t base) {
                const auto bytes = trie.Flatten(record + rootAt);
                // The start index is taken before this trie's nodes are appended. If the first
                // trie has 3 nodes, the second starts at 3, and a child index inside it has to be
                // added to that 3.
                tl::StoreU32(record + nodesAt,
                             static_cast<std::uint32_t>(nodes.size() / tl::trie::kSize));
                // Fits in 16 bits because Flatten rejects tries with more than 65535 nodes.
                tl::StoreU16(record + sizeAt,
                             static_cast<std::uint16_t>(bytes.size() / tl::trie::kSize));
                tl::StoreU16(record + baseAt, base);
                tl::StoreU16(record + codesAt, trie.CodeCount());
                nodes.insert(nodes.end(), bytes.begin(), bytes.end());
            };
            write(dictionaries_[d].forward, td::kForwardNodes, td::kForwardRoot, td::kForwardSize,
                  td::kForwardBase, td::kForwardCodes, tl::kForwardBaseWords[d]);
            write(dictionaries_[d].backward, td::kBackwardNodes, td::kBackwardRoot,
                  td::kBackwardSize, td::kBackwardBase, td::kBackwardCodes,
                  tl::kBackwardBaseWords[d]);
        }
        AddSection(tl::Section::kSymbolDictionaries, records);
        AddSection(tl::Section::kTrieNodes, nodes);
    }

    void WriteConversions() {
        namespace tc = tl::conversion;
        std::vector<unsigned char> codes;
        for (const SourceConversionCode& code : source_.codes) {
            unsigned char record[tc::kSize] = {};
            tl::StoreU16(record + tc::kCode, code.code);
            tl::StoreU16(record + tc::kTermCount, code.termCount);
            record[tc::kExtraAllowed] = code.extraAllowed;
            record[tc::kWrap] = code.wrap;
            tl::StoreU16(record + tc::kInside, static_cast<std::uint16_t>(code.inside));
            tl::StoreU16(record + tc::kFirstLevel, code.firstLevel);
            std::copy(code.name.begin(), code.name.end(), record + tc::kName);
            // References are packed two bytes apart; entries past the last one stay zero.
            for (std::size_t r = 0; r < code.references.size(); ++r) {
                tl::StoreU16(record + tc::kReferences + 2 * r, code.references[r]);
            }
            codes.insert(codes.end(), record, record + tc::kSize);
        }
        AddSection(tl::Section::kConversionCodes, codes);

        namespace ta = tl::annotation;
        std::uint16_t last = 0;
        for (const SourceAnnotation& a : source_.annotations) last = std::max(last, a.grammarRule);
        // Annotations are addressed by grammar rule number, not by source position, so the table
        // reaches up to the highest number. Rules 2 and 5 give 6 records, of which 0, 1, 3 and 4
        // stay all zero. The test for an empty source is needed because last would be 0 there and
        // still produce one record.
        std::vector<unsigned char> annotations(
            source_.annotations.empty() ? 0 : (last + 1u) * ta::kSize);
        std::vector<unsigned char> pairs;
        for (const SourceAnnotation& a : source_.annotations) {
            // The pointer stays valid for the whole pass, since annotations has its full size
            // before the loop and is not resized in it.
            unsigned char* record = &annotations[a.grammarRule * ta::kSize];
            // Counted in pairs of 4 bytes, not in bytes: after 12 bytes the next list starts at 3.
            // The check below keeps both the start and the count within 16 bits.
            const std::size_t first = pairs.size() / 4;
            if (first + a.conversions.size() > 0xFFFF) {
                throw TransferSourceError("too many conversion list entries");
            }
            tl::StoreU16(record + ta::kGrammarLine, a.grammarLine);
            tl::StoreU16(record + ta::kConversionCount,
                         static_cast<std::uint16_t>(a.conversions.size()));
            tl::StoreU16(record + ta::kConversionFirst, static_cast<std::uint16_t>(first));
            WriteGrammarItems(a.items, record);
            for (const auto& [code, target] : a.conversions) {
                unsigned char pair[4];
                tl::StoreU16(pair, code);
                tl::StoreU16(pair + 2, target);
                pairs.insert(pairs.end(), pair, pair + 4);
            }
        }
        AddSection(tl::Section::kRuleAnnotations, annotations);
        AddSection(tl::Section::kConversionLists, pairs);
        // Grammar items and templates collect in members over all annotations, so their sections
        // can only be added once the loop is done.
        AddSection(tl::Section::kGrammarItems, grammarItems_);
        AddSection(tl::Section::kTemplates, templates_);
    }

    // Appends one annotation's items and their templates and notes the item range in the
    // annotation record. The items of one rule are consecutive, and so are the templates of one
    // item.
    void WriteGrammarItems(const std::vector<SourceGrammarItem>& items, unsigned char* record) {
        namespace gi = tl::grammar_item;
        namespace gt = tl::grammar_template;
        if (items.size() > 0xFFFF) throw TransferSourceError("too many items of a grammar rule");
        tl::StoreU16(record + tl::annotation::kItemCount, static_cast<std::uint16_t>(items.size()));
        tl::StoreU32(record + tl::annotation::kFirstItem,
                     static_cast<std::uint32_t>(grammarItems_.size() / gi::kSize));
        for (const SourceGrammarItem& item : items) {
            const std::size_t firstTemplate = templates_.size() / gt::kSize;
            // Template positions are 16-bit, unlike the 32-bit index of the first item. With 65530
            // templates present, 5 more are accepted and 6 more throw.
            if (firstTemplate + item.templates.size() > 0xFFFF) {
                throw TransferSourceError("too many transfer templates");
            }
            unsigned char bytes[gi::kSize] = {};
            tl::StoreU16(bytes + gi::kCategory, item.category);
            bytes[gi::kKind] = item.kind;
            bytes[gi::kTemplateCount] = static_cast<unsigned char>(item.templates.size());
            tl::StoreU16(bytes + gi::kFirstTemplate, static_cast<std::uint16_t>(firstTemplate));
            grammarItems_.insert(grammarItems_.end(), bytes, bytes + gi::kSize);
            for (const SourceTemplate& added : item.templates) {
                unsigned char tb[gt::kSize] = {};
                tl::StoreU16(tb + gt::kCategory, added.category);
                tb[gt::kKind] = added.kind;
                tb[gt::kChildCount] = added.childCount;
                templates_.insert(templates_.end(), tb, tb + gt::kSize);
            }
        }
    }

    // Must run before the strings section is added, since each category text goes through String.
    void WriteScales() {
        namespace ts = tl::scale;
        std::vector<unsigned char> scales;
        for (const SourceScale& scale : source_.scales) {
            unsigned char record[ts::kSize] = {};
            tl::StoreU32(record + ts::kCategory, String(scale.category));
            tl::StoreU16(record + ts::kShift, scale.shift);
            tl::StoreU16(record + ts::kUnitCount, static_cast<std::uint16_t>(scale.units.size()));
            for (std::size_t u = 0; u < scale.units.size(); ++u) {
                // Each unit takes 4 bytes, the number first and its text from the third byte on.
                // Unit 1 therefore has its number at kUnits + 4 and its text at kUnits + 6.
                tl::StoreU16(record + ts::kUnits + 4 * u, scale.units[u].first);
                std::copy(scale.units[u].second.begin(), scale.units[u].second.end(),
                          record + ts::kUnits + 4 * u + 2);
            }
            scales.insert(scales.end(), record, record + ts::kSize);
        }
        AddSection(tl::Section::kNumberScales, scales);
    }

    // Takes the bytes by value, so a member passed here is copied as it stands at that moment and
    // later additions to it don't reach the section.
    void AddSection(tl::Section id, std::vector<unsigned char> bytes) {
        sections_.emplace_back(static_cast<std::uint32_t>(id), std::move(bytes));
    }

    // Reserves header and directory first, then appends the sections without padding in the order
    // they were added. The counts section is first and 8 bytes long, so the rules section starts 8
    // bytes after it.
    std::vector<unsigned char> Assemble() const {
        std::vector<unsigned char> file(tl::kHeaderSize +
                                        sections_.size() * tl::kDirectoryEntrySize);
        std::copy(tl::kMagic.begin(), tl::kMagic.end(), file.begin());
        tl::StoreU32(&file[8], tl::kVersion);
        tl::StoreU32(&file[12], static_cast<std::uint32_t>(sections_.size()));
        for (std::size_t s = 0; s < sections_.size(); ++s) {
            // Has to be fetched anew for each section, because the insert at the end of the loop
            // may move the buffer.
            unsigned char* entry = &file[tl::kHeaderSize + s * tl::kDirectoryEntrySize];
            tl::StoreU32(entry, sections_[s].first);
            // The current file size is the offset at which this section is about to be appended,
            // so the entry must be filled in before the insert.
            tl::StoreU32(entry + 4, static_cast<std::uint32_t>(file.size()));
            tl::StoreU32(entry + 8, static_cast<std::uint32_t>(sections_[s].second.size()));
            file.insert(file.end(), sections_[s].second.begin(), sections_[s].second.end());
        }
        return file;
    }

    const TransferSource& source_;
    std::array<DictionaryBuilder, tl::dictionary::kCount> dictionaries_;
    std::vector<unsigned char> rules_, slots_, items_, strings_, grammarItems_, templates_;
    // Offsets of the texts already in strings_; the empty text is answered by String without an
    // entry here.
    std::map<std::string, std::uint32_t> stringOffsets_;
    std::vector<std::pair<std::uint32_t, std::vector<unsigned char>>> sections_;
};

}  // namespace

// Uses a fresh writer for each call, so codes, strings and sections start from nothing. A
// TransferSourceError raised while writing passes to the caller and no partial table is returned.
std::vector<unsigned char> WriteTransferTables(const TransferSource& source) {
    return TableWriter(source).Write();
}

}  // namespace ej::transfer_compiler
