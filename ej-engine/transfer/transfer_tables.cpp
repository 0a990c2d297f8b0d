/*
 * Turns the bytes of a compiled transfer table file into the records the transfer works with, or
 * throws CorruptTransferTables. A reader first maps section ids to byte ranges and copies the
 * string pool, then decodes one section after another, checking counts, indexes and codes as it
 * goes, so that later users can follow them without checks. Rules, slots and items are read as
 * nested consecutive runs, and the start fields and the rule index are derived from them
 * afterwards. The finished tables refer to nothing in the input bytes, and two small lookups serve
 * the conversion codes and the grammar rule annotations.
 */
#include "ej-engine/transfer/transfer_tables.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <unordered_map>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/base/table_file.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/semantic_classes.h"
#include "ej-engine/transfer/tree_rule_matcher.h"

namespace ej {

namespace tl = transfer_layout;

namespace {

// The kinds ReadItem accepts for a condition. Conditions and actions share one numbering, but not
// each number is valid for both: 19 is an action only, 29 a condition only.
constexpr std::uint8_t kConditionKinds[] = {1,  2,  11, 12, 13, 14, 15, 16, 17, 18, 20, 21,
                                            22, 23, 24, 25, 26, 27, 28, 29, 50, 51, 52, 53};
constexpr std::uint8_t kActionKinds[] = {1,  2,  11, 12, 13, 19, 27, 21, 53,
                                         14, 15, 17, 18, 24, 25, 26, 28};

bool Contains(std::span<const std::uint8_t> kinds, std::uint8_t kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

// Reads the sections into the native records, refusing anything out of range.
class TransferTableReader {
  public:
    // Keeps a view, not a copy: the bytes must outlive the reader, and the section map points into
    // them too.
    explicit TransferTableReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    // The order is fixed at the start: sections are found through the directory, texts through the
    // string pool, and ReadRules compares its records with the counts. The rule index is built
    // only once the start categories have their numbers. A reader serves for one call, since a
    // second would meet the same section ids again and fail.
    TransferTables Read() {
        ReadDirectory();
        ReadStrings();
        ReadCounts();
        ReadRules();
        NumberStartCategories();
        tables_.ruleIndex_ = TreeRuleIndex(tables_.rules_);
        ReadDictionaries();
        ReadConversionCodes();
        ReadAnnotations();
        ReadScales();
        // A plain return of a member would ask for a copy, whose rules would still have vocabulary
        // spans pointing into this reader's own list.
        return std::move(tables_);
    }

  private:
    // Throwing leaves Read before anything is returned, so a caller does not get partly read
    // tables.
    [[noreturn]] static void Fail(const std::string& what) { throw CorruptTransferTables(what); }

    std::span<const unsigned char> Section(tl::Section id, std::size_t recordSize) const {
        const auto found = sections_.find(static_cast<std::uint32_t>(id));
        if (found == sections_.end()) Fail("missing section " + std::to_string(int(id)));
        const std::span<const unsigned char> section = found->second;
        // A record size of 0 skips this test, for the sections that are not arrays of equal
        // records. With the test passed, the readers can divide the size by the record size and
        // lose nothing.
        if (recordSize != 0 && section.size() % recordSize != 0) {
            Fail("section " + std::to_string(int(id)) + " is not a whole number of records");
        }
        return section;
    }

    // Sections later compilers added: tables written before them have none.
    std::span<const unsigned char> OptionalSection(tl::Section id, std::size_t recordSize) const {
        if (!sections_.contains(static_cast<std::uint32_t>(id))) return {};
        return Section(id, recordSize);
    }

    void ReadDirectory() {
        // The size is tested first, because the magic, the version at byte 8 and the count at byte
        // 12 are read without further checks.
        if (bytes_.size() < tl::kHeaderSize ||
            !std::equal(tl::kMagic.begin(), tl::kMagic.end(), bytes_.begin())) {
            Fail("not a transfer table file");
        }
        if (tl::LoadU32(&bytes_[8]) != tl::kVersion) Fail("unknown version");
        const std::uint32_t count = tl::LoadU32(&bytes_[12]);
        // Dividing the room that is left, rather than multiplying the count, keeps a huge count
        // from wrapping. A file of 100 bytes has room for (100 - 16) / 12 = 7 entries.
        if (count > (bytes_.size() - tl::kHeaderSize) / tl::kDirectoryEntrySize) {
            Fail("section directory beyond the file");
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const unsigned char* entry = &bytes_[tl::kHeaderSize + i * tl::kDirectoryEntrySize];
            const std::uint32_t id = tl::LoadU32(entry);
            // Widened to 64 bits so that the sum below cannot wrap: 0xFFFFFFF0 + 0x20 would be
            // 0x10 in 32 bits and pass.
            const std::uint64_t offset = tl::LoadU32(entry + 4);
            const std::uint64_t length = tl::LoadU32(entry + 8);
            if (offset + length > bytes_.size()) Fail("section beyond the file");
            if (!sections_.emplace(id, bytes_.subspan(offset, length)).second) {
                Fail("section given twice");
            }
        }
    }

    void ReadStrings() {
        strings_ = Section(tl::Section::kStrings, 0);
        // The closing NUL is what lets String hand out a text from a start offset alone: whatever
        // the offset, a NUL follows inside the pool.
        if (strings_.empty() || strings_.back() != 0) Fail("string pool not ended");
        tables_.texts_.assign(strings_.begin(), strings_.end());
    }

    // In the tables' copy of the pool.
    std::string_view String(std::uint32_t offset) const {
        // Needs ReadStrings to have run. The returned view points into texts_, so that pool must
        // not be changed once texts have been handed out.
        if (offset >= strings_.size()) Fail("string offset out of range");
        return tables_.texts_.data() + offset;  // the pool ends with a NUL
    }

    void ReadCounts() {
        const auto counts = Section(tl::Section::kCounts, 0);
        if (counts.size() != 8) Fail("bad counts");
        ruleCount_ = tl::LoadU32(&counts[0]);
        tables_.generalRuleCount_ = tl::LoadU32(&counts[4]);
        // Keeps the general-rule count usable as a bound within the rule list.
        if (tables_.generalRuleCount_ > ruleCount_) Fail("more general rules than rules");
    }

    void ReadRules() {
        const auto rules = Section(tl::Section::kRules, tl::rule::kSize);
        const auto slots = Section(tl::Section::kSlots, tl::slot::kSize);
        const auto items = Section(tl::Section::kItems, tl::item::kSize);
        // Checked before the reserve below, so the memory asked for is bounded by the records that
        // are really in the file and not by a number in the counts section.
        if (rules.size() / tl::rule::kSize != ruleCount_) Fail("rule count differs");
        const std::size_t slotCount = slots.size() / tl::slot::kSize;
        const std::size_t itemCount = items.size() / tl::item::kSize;
        tables_.rules_.reserve(ruleCount_);
        // Sized once, so that the rules' views into it stay where they are.
        std::size_t allCodes = 0;
        // A first pass only counts. It uses the same function as the reading pass, so the pushes
        // below cannot exceed the reserved size and move the list under the spans already taken.
        for (std::size_t r = 0; r < ruleCount_; ++r)
            allCodes += VocabularyCodeCount(&rules[r * tl::rule::kSize]);
        std::vector<std::uint16_t>& codeList = tables_.vocabularyCodes_;
        codeList.reserve(allCodes);
        for (std::size_t r = 0; r < ruleCount_; ++r) {
            const unsigned char* record = &rules[r * tl::rule::kSize];
            // Each record is read into its place: the records hold many texts and vectors.
            TreeRule& rule = tables_.rules_.emplace_back();
            rule.number = tl::LoadU16(record + tl::rule::kNumber);
            rule.flags = record[tl::rule::kFlags];
            if (rule.flags & ~tl::rule::kKnownFlags) Fail("unknown rule flags");
            for (std::size_t g = 0; g < tl::rule::kGateWords; ++g) {
                rule.gates[g] = tl::LoadU16(record + tl::rule::kGates + 2 * g);
            }
            rule.technical = tl::LoadU32(record + tl::rule::kTechnical);
            // Only the low 20 bits stand for technical fields; a bit from 20 up refuses the table.
            if (rule.technical >> tl::kTechnicalFieldCount) Fail("unknown technical field");
            const std::size_t codes = VocabularyCodeCount(record);
            const std::size_t firstCode = codeList.size();
            for (std::size_t v = 0; v < codes; ++v) {
                const std::uint16_t code = tl::LoadU16(record + tl::rule::kVocabulary + 2 * v);
                // Codes are bit numbers in a set of 512 words of 32 bits, so 16383 is the highest
                // one: word 511, bit 31.
                if (code >= tl::kVocabularyWords * 32) Fail("vocabulary code out of range");
                codeList.push_back(code);
            }
            rule.vocabulary = std::span(codeList).subspan(firstCode, codes);
            // Held in 64 bits so that adding the slot count cannot wrap past the range test.
            const std::uint64_t firstSlot = tl::LoadU32(record + tl::rule::kFirstSlot);
            const std::uint8_t count = record[tl::rule::kSlotCount];
            // Rules own consecutive runs of slots, and slots of items, so what is
            // read stays in proportion to the file.
            if (count == 0 || count > tl::rule::kMaxSlots || firstSlot != nextSlot_ ||
                firstSlot + count > slotCount) {
                Fail("bad slots of rule " + std::to_string(r));
            }
            // The next rule has to start exactly here. If rule 0 has 3 slots from index 0, rule 1
            // must give 3 as its first slot; a gap, an overlap or a slot shared by two rules is
            // refused.
            nextSlot_ += count;
            rule.slots.reserve(count);
            for (std::size_t s = 0; s < count; ++s) {
                ReadSlot(&slots[(firstSlot + s) * tl::slot::kSize], items, itemCount, s,
                         rule.slots.emplace_back());
            }
            // The first category condition without a star names the category a match must start
            // with. Its hash is kept beside it, so that names can be compared by hash before their
            // text.
            for (const TreeRuleItem& item : rule.slots.front().items) {
                if (!item.action && item.kind == 1 && item.text.find('*') == std::string::npos) {
                    rule.startCategory = item.text;
                    rule.startCategoryHash = std::hash<std::string_view>{}(item.text);
                    break;
                }
            }
            // With no exact name, the first category condition is kept as a pattern instead. At
            // most one of startCategory and startPattern is therefore set.
            if (rule.startCategory.empty()) {
                for (const TreeRuleItem& item : rule.slots.front().items) {
                    if (!item.action && item.kind == 1) {
                        rule.startPattern = item.text;
                        break;
                    }
                }
            }
            // Further hints from the first slot, the first of each kind winning. Texts with a star
            // are passed over because they match more than one word. Only the word of kind 28 is
            // lowered to ASCII lower case; headword and text stay as written.
            for (const TreeRuleItem& item : rule.slots.front().items) {
                if (item.action || item.text.find('*') != std::string::npos) continue;
                if (item.kind == 28 && !rule.startWord) rule.startWord = LowerAscii(item.text);
                if (item.kind == 14 && !rule.startHeadword) rule.startHeadword = item.text;
                if (item.kind == 13 && !rule.startText) rule.startText = item.text;
            }
            // True when no politeness, "you", technical or gate condition is set, so that the
            // translation options cannot rule this rule out.
            rule.optionFree = rule.flags == 0 && rule.technical == 0 &&
                              std::all_of(rule.gates.begin(), rule.gates.end(),
                                          [](std::uint16_t gate) { return gate == 0; });
        }
    }

    // Counts the codes before the first 0. A full record has no closing 0, so the bound of ten
    // must be tested before the load.
    static std::size_t VocabularyCodeCount(const unsigned char* record) {
        std::size_t codes = 0;
        while (codes < tl::rule::kVocabularyCodes &&
               tl::LoadU16(record + tl::rule::kVocabulary + 2 * codes) != 0)
            ++codes;
        return codes;
    }

    void NumberStartCategories() {
        // A name that two categories have keeps no number.
        constexpr std::uint32_t kTwice = TreeRule::kNoStartCode;
        std::unordered_map<std::string_view, std::uint32_t> numbers;
        numbers.reserve(grammar_layout::kFirstInternalCategory);
        for (std::uint32_t c = 0; c < grammar_layout::kFirstInternalCategory; ++c) {
            const std::string_view name = CategoryName(c);
            if (name.empty()) continue;
            // The first category with a name enters its number; a second one with the same name
            // overwrites it with the marker, which a third leaves as it is.
            const auto [known, fresh] = numbers.try_emplace(name, c);
            if (!fresh) known->second = kTwice;
        }
        for (TreeRule& rule : tables_.rules_) {
            if (rule.startCategory.empty()) continue;
            const auto found = numbers.find(rule.startCategory);
            // For an ambiguous name the rule keeps the code it was created with, so the number
            // alone does not settle which category is meant.
            if (found != numbers.end() && found->second == kTwice) continue;
            // A name no category has starts no match: no number is ever that one.
            rule.startCategoryCode =
                found != numbers.end() ? found->second : TreeRule::kNoStartCode - 1;
        }
    }

    void ReadSlot(const unsigned char* record, std::span<const unsigned char> items,
                  std::size_t itemCount, std::size_t index, TreeRuleSlot& slot) {
        const std::uint64_t first = tl::LoadU32(record + tl::slot::kFirstItem);
        const std::uint8_t count = record[tl::slot::kItemCount];
        const std::uint8_t flags = record[tl::slot::kFlags];
        // The same run rule as for slots: items must follow on from the previous slot's last one.
        // A slot may have no items at all, which passes with a count of 0.
        if (first != nextItem_ || first + count > itemCount) Fail("slot items out of range");
        nextItem_ += count;
        if (flags >> 4) Fail("unknown slot flags");
        // The low two bits are the skip mode and the next two the anchoring mode. Flags of 0x06
        // give skip mode 2, the same clause, and anchoring mode 1.
        slot.skipMode = flags & tl::slot::kSkipMask;
        slot.anchorMode = (flags >> tl::slot::kAnchorShift) & tl::slot::kAnchorMask;
        if (slot.anchorMode == 3) Fail("unknown anchoring mode");
        slot.items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            ReadItem(&items[(first + i) * tl::item::kSize], index, slot.items.emplace_back());
            // An optional slot may match nothing, and an action in it would then have no node to
            // work on.
            if (slot.skipMode == tl::slot::kOptional && slot.items.back().action) {
                Fail("an action in an optional slot");
            }
        }
    }

    // `slot` is the index of the item's slot in its rule.
    void ReadItem(const unsigned char* record, std::size_t slot, TreeRuleItem& item) {
        // The word packs the item flags in the low byte, the kind in the next one and the
        // navigation from bit 16. 0x00040C01 is an action of kind 12 with span navigation, whose
        // operand is a second text.
        const std::uint32_t flags = tl::LoadU32(record + tl::item::kFlags);
        item.itemFlags = static_cast<std::uint8_t>(flags);
        item.action = flags & tl::item::kAction;
        item.kind = static_cast<std::uint8_t>(flags >> tl::item::kKindShift);
        item.navigation = (flags >> tl::item::kNavigationShift) & tl::item::kNavigationMask;
        if ((flags >> 24) != 0 || (item.itemFlags & ~0x07u) != 0) Fail("unknown item flags");
        if (!Contains(item.action ? std::span<const std::uint8_t>(kActionKinds)
                                  : std::span<const std::uint8_t>(kConditionKinds),
                      item.kind)) {
            Fail("unknown item kind " + std::to_string(item.kind));
        }
        if (item.navigation != 0 && item.navigation != tl::item::kSpanNavigation) {
            Fail("unsupported navigation");
        }
        // Inserting is part of an action; a condition only tests the node it is given.
        if (!item.action && (item.InsertsAfter() || item.InsertsBefore())) {
            Fail("a condition that inserts");
        }
        const std::uint32_t text = tl::LoadU32(record + tl::item::kText);
        if (text != tl::kNoText) item.text = String(text);
        // Runs after the text is set, because the test is compiled from the item. The offset is
        // passed along as well, as the key of the shared results.
        CompileCategoryTests(item, text);
        item.operand = tl::LoadU32(record + tl::item::kOperand);
        // For these kinds the operand is an offset into the string pool and is checked by String;
        // for the others it stays a plain number.
        if (tl::item::OperandIsText(item.action, item.kind)) {
            item.secondText = String(item.operand);
        }
        if (item.kind == 2 && item.operand != 1 && item.operand != 2) Fail("bad slot text number");
        // The operand counts slots from 1 while the slot index counts from 0, so the third slot,
        // index 2, may name 1 or 2. In the first slot no value is valid.
        if (!item.action && item.kind == 29 && (item.operand == 0 || item.operand > slot)) {
            Fail("a same-word test that names no earlier slot");
        }
        // Names are resolved while loading, so an action naming an unknown category or class
        // refuses the whole table rather than failing in the middle of a sentence. GONE is taken
        // as it is and not looked up.
        if (item.action && item.kind == 1 && item.text != "GONE") {
            item.resolved = Resolve(FindCategory(item.text), "category");
        } else if (item.action && item.kind == 11) {
            item.resolved = Resolve(FindJapaneseClass(item.text), "Japanese class");
        } else if (!item.action && item.kind >= 50 && item.kind <= 52) {
            // Rules test few distinct class lists, each read once.
            const auto [known, fresh] = slotClassesAt_.try_emplace(text);
            if (fresh) {
                // Place 0 gets an empty list first, so a list that was read has a place of 1 or
                // more and 0 does not name one.
                if (tables_.slotClasses_.empty()) tables_.slotClasses_.emplace_back();
                known->second = static_cast<std::uint32_t>(tables_.slotClasses_.size());
                tables_.slotClasses_.push_back(ReadSlotClasses(item.text));
            }
            item.classes = known->second;
        }
    }

    // The category sets of a category or chain test. Most tests name what many other rules
    // name: each kind and text is compiled once.
    void CompileCategoryTests(TreeRuleItem& item, std::uint32_t text) {
        if (item.action || (item.kind != 1 && item.kind != 12 && item.kind != 18)) return;
        // The key joins kind and offset: kind 12 with the text at 0x40 gives 0xC00000040. The kind
        // has to be part of it, since the same text can mean different tests for different kinds.
        const auto [known, fresh] =
            compiledTests_.try_emplace(std::uint64_t{item.kind} << 32 | text);
        if (fresh) {
            // The ej:: is needed: inside the class the plain name finds this member function,
            // which hides the free one.
            ej::CompileCategoryTests(item, tables_.categorySets_);
            known->second = item.nameSets;
        } else {
            item.nameSets = known->second;
        }
    }

    std::uint32_t Resolve(std::optional<std::uint32_t> index, const char* what) const {
        if (!index) Fail(std::string("an action names an unknown ") + what);
        return *index;
    }

    static TrieNode Node(const unsigned char* record) {
        // The character takes one byte and the byte after it must be 0, which also catches node
        // records read from a wrong position.
        if (record[1] != 0) Fail("bad trie node");
        return {record[tl::trie::kCharacter], tl::LoadU16(record + tl::trie::kWholeCode),
                tl::LoadU16(record + tl::trie::kPrefixCode),
                tl::LoadU16(record + tl::trie::kChildCount),
                tl::LoadU16(record + tl::trie::kFirstChild)};
    }

    // A code counts from its trie's base word, and 0 means the node has none. With base word 76
    // the codes start after bit 76 * 32 = 2432, so 13951 is the highest that stays below 16384.
    static void CheckCodes(const TrieNode& node, std::uint16_t baseWord) {
        for (const std::uint32_t code : {node.wholeCode, node.prefixCode}) {
            if (code != 0 && baseWord * 32u + code >= tl::kVocabularyWords * 32) {
                Fail("trie code beyond the vocabulary set");
            }
        }
    }

    // Reads the forward or the backward trie of a dictionary record, depending on the field
    // offsets passed in. The root lies in the record itself; the other nodes are a range of the
    // shared node section, copied out.
    SymbolTrie ReadTrie(const unsigned char* record, std::size_t nodesAt, std::size_t rootAt,
                        std::size_t sizeAt, std::size_t baseAt,
                        std::span<const unsigned char> nodes) const {
        SymbolTrie trie;
        const std::uint64_t first = tl::LoadU32(record + nodesAt);
        const std::uint16_t size = tl::LoadU16(record + sizeAt);
        trie.baseWord = tl::LoadU16(record + baseAt);
        if (first + size > nodes.size() / tl::trie::kSize) Fail("trie nodes out of range");
        if (trie.baseWord >= tl::kVocabularyWords) Fail("trie base word out of range");
        trie.root = Node(record + rootAt);
        for (std::size_t n = 0; n < size; ++n) {
            trie.nodes.push_back(Node(&nodes[(first + n) * tl::trie::kSize]));
        }
        for (const TrieNode& node : trie.nodes) CheckCodes(node, trie.baseWord);
        CheckCodes(trie.root, trie.baseWord);
        // Child indexes count within this trie's own nodes, so they can be checked only now that
        // all of them are read. A walk down the trie can then index the children without a bounds
        // test.
        auto checkChildren = [&](const TrieNode& node) {
            if (std::size_t(node.firstChild) + node.childCount > trie.nodes.size()) {
                Fail("trie children out of range");
            }
        };
        checkChildren(trie.root);
        for (const TrieNode& node : trie.nodes) checkChildren(node);
        return trie;
    }

    void ReadDictionaries() {
        const auto records = Section(tl::Section::kSymbolDictionaries, tl::dictionary::kSize);
        const auto nodes = Section(tl::Section::kTrieNodes, tl::trie::kSize);
        // An exact size is required because the loop below fills a fixed set of dictionaries,
        // whose position in the section tells which one it is.
        if (records.size() != tl::dictionary::kSize * tl::dictionary::kCount) {
            Fail("not six symbol dictionaries");
        }
        for (std::size_t d = 0; d < tl::dictionary::kCount; ++d) {
            const unsigned char* record = &records[d * tl::dictionary::kSize];
            namespace td = tl::dictionary;
            tables_.dictionaries_[d].forward = ReadTrie(record, td::kForwardNodes, td::kForwardRoot,
                                                        td::kForwardSize, td::kForwardBase, nodes);
            tables_.dictionaries_[d].backward =
                ReadTrie(record, td::kBackwardNodes, td::kBackwardRoot, td::kBackwardSize,
                         td::kBackwardBase, nodes);
        }
    }

    void ReadConversionCodes() {
        namespace tc = tl::conversion;
        const auto records = Section(tl::Section::kConversionCodes, tc::kSize);
        for (std::size_t c = 0; c < records.size() / tc::kSize; ++c) {
            const unsigned char* record = &records[c * tc::kSize];
            ConversionCode code;
            code.code = tl::LoadU16(record + tc::kCode);
            code.termCount = tl::LoadU16(record + tc::kTermCount);
            code.extraAllowed = record[tc::kExtraAllowed] != 0;
            code.wrap = record[tc::kWrap] != 0;
            // The field is signed: read as 16 bits and converted, 0xFFFE becomes -2.
            code.inside = static_cast<std::int16_t>(tl::LoadU16(record + tc::kInside));
            code.firstLevel = tl::LoadU16(record + tc::kFirstLevel);
            const char* name = reinterpret_cast<const char*>(record + tc::kName);
            code.name.assign(name, std::find(name, name + tc::kNameSize, '\0'));
            // The search stops at the end of the field, so a name that fills all 26 bytes has no
            // NUL and is refused. The longest valid name has 25 characters.
            if (code.name.size() == tc::kNameSize) Fail("conversion name not ended");
            // Terms are numbered from 1, hence one place more than there are terms; place 0 stays
            // unused because a 0 ends the list.
            std::vector<bool> used(code.termCount + 1u, false);
            for (std::size_t r = 0; r < tc::kMaxReferences; ++r) {
                const std::uint16_t reference = tl::LoadU16(record + tc::kReferences + 2 * r);
                if (reference == 0) break;
                if (reference == tc::kNewNode) {
                    if (code.name.empty()) Fail("a new node without a name");
                } else if (code.IsSourceText() || reference > code.termCount || used[reference]) {
                    Fail("bad term reference in conversion code " + std::to_string(code.code));
                } else {
                    used[reference] = true;
                }
                code.references.push_back(reference);
            }
            // The first level has firstLevel + 1 references, and the nested part takes the
            // absolute value of inside. A first level of 1 with inside -2 needs 1 + 1 + 2 = 4
            // references.
            if (code.IsStructured() &&
                code.firstLevel + 1u + static_cast<unsigned>(std::abs(code.inside)) >
                    code.references.size()) {
                Fail("structured conversion code with too few references");
            }
            // A name starting with a small letter is exempt from the category lookup; any other
            // has to be a known category.
            if (!code.name.empty() && !(code.name[0] >= 'a' && code.name[0] <= 'z') &&
                !FindCategory(code.name)) {
                Fail("conversion code names an unknown category");
            }
            tables_.conversionCodes_.push_back(std::move(code));
        }
    }

    void ReadAnnotations() {
        namespace ta = tl::annotation;
        const auto records = Section(tl::Section::kRuleAnnotations, ta::kSize);
        const auto pairs = Section(tl::Section::kConversionLists, 4);
        const std::size_t pairCount = pairs.size() / 4;
        for (std::size_t a = 0; a < records.size() / ta::kSize; ++a) {
            const unsigned char* record = &records[a * ta::kSize];
            RuleAnnotation annotation;
            annotation.grammarLine = tl::LoadU16(record + ta::kGrammarLine);
            const std::size_t count = tl::LoadU16(record + ta::kConversionCount);
            const std::size_t first = tl::LoadU16(record + ta::kConversionFirst);
            // Checked before the loop, so each pair read below lies inside the section. An
            // annotation with no conversions passes with a count of 0.
            if (first + count > pairCount) Fail("conversion list out of range");
            for (std::size_t p = first; p < first + count; ++p) {
                annotation.conversions.push_back(
                    {tl::LoadU16(&pairs[4 * p]), tl::LoadU16(&pairs[4 * p + 2])});
            }
            ReadGrammarItems(record, annotation);
            // The place in this list is the grammar rule's index, which Annotation relies on, so
            // no record may be skipped or reordered.
            tables_.annotations_.push_back(std::move(annotation));
        }
    }

    void ReadGrammarItems(const unsigned char* record, RuleAnnotation& annotation) {
        namespace gi = tl::grammar_item;
        namespace gt = tl::grammar_template;
        // For a table without these sections both spans are empty. The range test below then lets
        // only annotations with no items through, and such a table still loads.
        const auto items = OptionalSection(tl::Section::kGrammarItems, gi::kSize);
        const auto templates = OptionalSection(tl::Section::kTemplates, gt::kSize);
        const std::uint64_t count = tl::LoadU16(record + tl::annotation::kItemCount);
        const std::uint64_t first = tl::LoadU32(record + tl::annotation::kFirstItem);
        if (first + count > items.size() / gi::kSize) Fail("grammar items out of range");
        for (std::uint64_t i = first; i < first + count; ++i) {
            const unsigned char* bytes = &items[i * gi::kSize];
            GrammarItem item;
            item.category = tl::LoadU16(bytes + gi::kCategory);
            item.kind = bytes[gi::kKind];
            const bool end = i + 1 == first + count;
            // The end item must come last and nowhere else: kinds 21, 22, 0 pass, while 21, 0, 21
            // fail at the second item. The end item needs no category name, the others do.
            if (end != (item.kind == gi::kEnd) || (!end && CategoryName(item.category).empty())) {
                Fail("bad grammar item");
            }
            const std::size_t templateCount = bytes[gi::kTemplateCount];
            const std::size_t firstTemplate = tl::LoadU16(bytes + gi::kFirstTemplate);
            // Tested for the end item too, which may carry templates like the others.
            if (firstTemplate + templateCount > templates.size() / gt::kSize) {
                Fail("templates out of range");
            }
            for (std::size_t t = firstTemplate; t < firstTemplate + templateCount; ++t) {
                const unsigned char* tb = &templates[t * gt::kSize];
                GrammarTemplate added{tl::LoadU16(tb + gt::kCategory), tb[gt::kKind],
                                      tb[gt::kChildCount]};
                if (CategoryName(added.category).empty()) Fail("bad template category");
                item.templates.push_back(added);
            }
            annotation.items.push_back(std::move(item));
        }
    }

    void ReadScales() {
        namespace ts = tl::scale;
        const auto records = Section(tl::Section::kNumberScales, ts::kSize);
        for (std::size_t s = 0; s < records.size() / ts::kSize; ++s) {
            const unsigned char* record = &records[s * ts::kSize];
            NumberScale scale;
            // The category is stored as a name in the string pool and not as a number, so the pool
            // must be read before the scales.
            scale.category = String(tl::LoadU32(record + ts::kCategory));
            scale.shift = tl::LoadU16(record + ts::kShift);
            const std::uint16_t units = tl::LoadU16(record + ts::kUnitCount);
            if (units > ts::kMaxUnits) Fail("too many units of a scale word");
            // The shift is either the marker for keeping the number's text or at most 20 places,
            // which bounds the digits a scale word can add.
            if (scale.shift != ts::kNoShift && scale.shift > 20) Fail("bad shift");
            for (std::size_t u = 0; u < units; ++u) {
                const unsigned char* unit = record + ts::kUnits + 4 * u;
                // The unit is two raw Shift-JIS bytes with no NUL after them, so the length is
                // given explicitly. The units keep their file order, which is the order of
                // insertion.
                scale.units.emplace_back(tl::LoadU16(unit),
                                         std::string(reinterpret_cast<const char*>(unit + 2), 2));
            }
            tables_.scales_.push_back(std::move(scale));
        }
    }

    std::span<const unsigned char> bytes_;
    std::map<std::uint32_t, std::span<const unsigned char>> sections_;
    std::span<const unsigned char> strings_;
    std::size_t ruleCount_ = 0;
    // The first slot and the first item not yet owned by a rule or a slot. They only grow, and
    // they tie the three sections together as nested runs.
    std::uint64_t nextSlot_ = 0;
    std::uint64_t nextItem_ = 0;
    // By kind (high word) and text offset.
    std::unordered_map<std::uint64_t, CategorySetList> compiledTests_;
    // By text offset: the place of the class list that text names.
    std::unordered_map<std::uint32_t, std::uint32_t> slotClassesAt_;
    TransferTables tables_;
};

TransferTables TransferTables::FromBytes(std::span<const unsigned char> bytes) {
    return TransferTableReader(bytes).Read();
}

TransferTables TransferTables::Load(const std::filesystem::path& file) {
    // The mapping lasts only for this call. That is enough, because texts, nodes and codes are
    // copied into the tables while the bytes are being read.
    const win32::MappedFile mapped = MapTableFile<CorruptTransferTables>(file);
    return FromBytes(TableBytes(mapped));
}

const ConversionCode* TransferTables::FindConversionCode(std::uint16_t code) const {
    // Goes through the list in file order, so with a repeated code the first record wins. The
    // pointer refers into the tables and is valid only as long as they are.
    for (const ConversionCode& record : conversionCodes_) {
        if (record.code == code) return &record;
    }
    return nullptr;
}

const RuleAnnotation* TransferTables::Annotation(std::uint16_t grammarRule) const {
    // A rule index beyond the annotations gives null, so callers must test the result before using
    // it.
    return grammarRule < annotations_.size() ? &annotations_[grammarRule] : nullptr;
}

}  // namespace ej
