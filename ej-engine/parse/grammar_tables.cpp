/*
 * Turns the bytes of a compiled grammar into vectors of records and answers the parser's lookups
 * on them. Load maps a file and hands it to FromBytes, which finds the sections through
 * SectionReader, decodes them record by record and runs Check last. Damage found on the way throws
 * CorruptGrammarTables, so the caller gets no half-filled tables. Most lookups afterwards index
 * the vectors without tests of their own and lean on what Check has established. A rule key is a
 * category times two plus a key bit; constraints and operation programs are addressed in units of
 * four words.
 */
#include "ej-engine/parse/grammar_tables.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "ej-engine/base/table_file.h"
#include "platform/win32/byte_order.h"

namespace ej {

namespace gl = grammar_layout;

namespace {

// The sections of a compiled grammar file, each checked to lie in the file.
class SectionReader {
  public:
    // Checks the header, then enters each directory entry in the map. The size test has to come
    // first: the magic, version and count are read at fixed places in the first 16 bytes, and the
    // subtraction below would wrap for a shorter input.
    explicit SectionReader(std::span<const unsigned char> bytes) : bytes_(bytes) {
        if (bytes.size() < gl::kHeaderSize ||
            !std::equal(gl::kMagic.begin(), gl::kMagic.end(), bytes.begin())) {
            throw CorruptGrammarTables("not a compiled grammar");
        }
        if (byte_order::LoadLittle32(&bytes[8]) != gl::kVersion) {
            throw CorruptGrammarTables("unknown version");
        }
        const std::uint32_t count = byte_order::LoadLittle32(&bytes[12]);
        // Dividing the remaining bytes, rather than multiplying the count, leaves nothing to
        // overflow when the count is huge. A 184-byte input has room for (184 - 16) / 12 = 14
        // entries, so a count of 15 is refused.
        if (count > (bytes.size() - gl::kHeaderSize) / gl::kDirectoryEntrySize) {
            throw CorruptGrammarTables("section directory past the end");
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const unsigned char* entry = &bytes[gl::kHeaderSize + i * gl::kDirectoryEntrySize];
            const std::uint32_t id = byte_order::LoadLittle32(entry);
            // Offset and length are widened to 64 bits so that their sum can't wrap: 0xFFFFFFF0 +
            // 0x20 would come out as 0x10 in 32 bits and pass the test below.
            const std::uint64_t offset = byte_order::LoadLittle32(entry + 4);
            const std::uint64_t length = byte_order::LoadLittle32(entry + 8);
            if (offset + length > bytes.size()) {
                throw CorruptGrammarTables("section " + std::to_string(id) + " past the end");
            }
            // An id that occurs twice keeps its last entry. An id that Section doesn't list is
            // stored as well, but no lookup asks for it.
            sections_[id] = bytes.subspan(offset, length);
        }
    }

    // The records of a section; every record is recordSize bytes.
    std::span<const unsigned char> Records(gl::Section id, std::size_t recordSize) const {
        // Absence is the one thing tested here, because OptionalRecords reports a missing section
        // and an empty one alike, as an empty span.
        if (!sections_.count(static_cast<std::uint32_t>(id))) {
            throw CorruptGrammarTables("section " + std::to_string(static_cast<std::uint32_t>(id)) +
                                       " missing");
        }
        return OptionalRecords(id, recordSize);
    }
    // The same for a section a grammar may leave out: empty when absent.
    std::span<const unsigned char> OptionalRecords(gl::Section id, std::size_t recordSize) const {
        const auto found = sections_.find(static_cast<std::uint32_t>(id));
        if (found == sections_.end()) return {};
        // DecodeAll steps by whole records and reads each in full, so a partial record at the end
        // would be read past the section.
        if (found->second.size() % recordSize != 0) {
            throw CorruptGrammarTables("section " + std::to_string(static_cast<std::uint32_t>(id)) +
                                       " is not whole records");
        }
        return found->second;
    }

  private:
    std::span<const unsigned char> bytes_;
    // Views into the caller's bytes, not copies: the bytes must stay alive as long as the reader
    // and the spans it hands out.
    std::map<std::uint32_t, std::span<const unsigned char>> sections_;
};

// Decodes consecutive records in file order, so a record's position becomes its index in the
// vector. The byte count must be a multiple of size, which SectionReader ensures for its sections;
// no bytes give an empty vector.
template <class Record, class Decode>
std::vector<Record> DecodeAll(std::span<const unsigned char> bytes, std::size_t size,
                              Decode decode) {
    std::vector<Record> records;
    records.reserve(bytes.size() / size);
    for (std::size_t at = 0; at < bytes.size(); at += size) records.push_back(decode(&bytes[at]));
    return records;
}

// Used for sections already checked to be whole 8-byte units, so the result holds a multiple of
// four words and unit u starts at word 4 * u.
std::vector<std::uint16_t> DecodeWords(std::span<const unsigned char> bytes) {
    return DecodeAll<std::uint16_t>(
        bytes, 2, [](const unsigned char* p) { return byte_order::LoadLittle16(p); });
}

// Reads one 42-byte record field by field, since the stored offsets need not match the layout of
// GrammarRule in memory. The mother's bundle and the two bytes after each daughter category are
// not carried over.
GrammarRule DecodeRule(const unsigned char* p) {
    namespace r = gl::rule;
    GrammarRule rule;
    rule.flags = p[r::kFlags];
    rule.minimumStart = p[r::kMinimumStart];
    rule.mother = byte_order::LoadLittle16(p + r::kMother);
    rule.left = byte_order::LoadLittle16(p + r::kLeft);
    rule.right = byte_order::LoadLittle16(p + r::kRight);
    for (std::size_t n = 0; n < 3; ++n) {
        rule.templates[n] = byte_order::LoadLittle16(p + r::kTemplates + 2 * n);
        rule.leftChecks[n] = byte_order::LoadLittle16(p + r::kLeftChecks + 2 * n);
        rule.rightChecks[n] = byte_order::LoadLittle16(p + r::kRightChecks + 2 * n);
    }
    rule.statistics = byte_order::LoadLittle16(p + r::kStatistics);
    rule.programLength = byte_order::LoadLittle16(p + r::kProgramLength);
    rule.programStart = byte_order::LoadLittle16(p + r::kProgramStart);
    rule.weight = byte_order::LoadLittleFloat32(p + r::kWeight);
    return rule;
}

RuleIndexEntry DecodeIndexEntry(const unsigned char* p) {
    // Positional initialization: the order of the members in RuleIndexEntry has to stay the order
    // of the stored words, or counts and pair starts would trade places without an error.
    return {byte_order::LoadLittle16(p),     byte_order::LoadLittle16(p + 2),
            byte_order::LoadLittle16(p + 4), byte_order::LoadLittle16(p + 6),
            byte_order::LoadLittle16(p + 8), byte_order::LoadLittle16(p + 10),
            byte_order::LoadLittle16(p + 12)};
}

FeatureDef DecodeFeatureDef(const unsigned char* p) {
    namespace d = gl::feature_def;
    FeatureDef def;
    def.width = byte_order::LoadLittle16(p + d::kWidth);
    def.position = byte_order::LoadLittle16(p + d::kPosition);
    def.kind = byte_order::LoadLittle16(p + d::kKind);
    const std::uint16_t count = byte_order::LoadLittle16(p + d::kValueCount);
    // Keeps the loop inside the record: 50 values of two bytes starting at byte 8 end at byte 108,
    // just where the default letter is stored.
    if (count > d::kMaxValues) throw CorruptGrammarTables("feature with too many values");
    for (std::uint16_t v = 0; v < count; ++v) {
        def.values.emplace_back(static_cast<char>(p[d::kValues + 2 * v]),
                                p[d::kValues + 2 * v + 1]);
    }
    def.defaultLetter = static_cast<char>(p[d::kDefault]);
    return def;
}

}  // namespace

// A code beyond the table gives an empty span. The subspan itself isn't tested, so the set's first
// feature and count must already fit defs; Check tests that before it calls this.
std::span<const FeatureDef> FeatureTables::FeaturesOf(std::uint16_t setCode) const {
    if (setCode >= sets.size()) return {};
    const FeatureSet& set = sets[setCode];
    return std::span<const FeatureDef>(defs).subspan(set.firstFeature, set.featureCount);
}

// Decodes every section and checks the cross-references only at the end, once all tables are there
// to be compared. A new table that refers to another by index needs its test in Check.
GrammarTables GrammarTables::FromBytes(std::span<const unsigned char> bytes) {
    const SectionReader reader(bytes);
    GrammarTables tables;
    tables.rules_ = DecodeAll<GrammarRule>(reader.Records(gl::Section::kRules, gl::rule::kSize),
                                           gl::rule::kSize, DecodeRule);
    tables.index_ =
        DecodeAll<RuleIndexEntry>(reader.Records(gl::Section::kRuleIndex, gl::rule_index::kSize),
                                  gl::rule_index::kSize, DecodeIndexEntry);
    tables.pairs_ = DecodeAll<RulePair>(
        reader.Records(gl::Section::kRulePairs, gl::rule_pair::kSize), gl::rule_pair::kSize,
        [](const unsigned char* p) {
            return RulePair{byte_order::LoadLittle16(p), byte_order::LoadLittle16(p + 2)};
        });
    tables.constraintWords_ = DecodeWords(reader.Records(gl::Section::kConstraints, gl::kUnitSize));
    tables.operationWords_ = DecodeWords(reader.Records(gl::Section::kOperations, gl::kUnitSize));
    tables.statistics_ = DecodeAll<std::array<std::int16_t, gl::rule_statistics::kValues>>(
        reader.Records(gl::Section::kRuleStatistics, gl::rule_statistics::kSize),
        gl::rule_statistics::kSize, [](const unsigned char* p) {
            std::array<std::int16_t, gl::rule_statistics::kValues> values{};
            for (std::size_t v = 0; v < values.size(); ++v) {
                // Stored as u16 bits and reinterpreted as signed, so 0xFFFF becomes -1.
                values[v] = static_cast<std::int16_t>(byte_order::LoadLittle16(p + 2 * v));
            }
            return values;
        });

    const auto setBytes = reader.Records(gl::Section::kFeatureSets, gl::feature_set::kSize);
    // The sets go into a fixed array of 16, so both a shorter and a longer table are refused
    // before the loop indexes the bytes.
    if (setBytes.size() != gl::feature_set::kSize * gl::feature_set::kCount) {
        throw CorruptGrammarTables("feature set table is not 16 records");
    }
    for (std::size_t code = 0; code < gl::feature_set::kCount; ++code) {
        const unsigned char* p = &setBytes[code * gl::feature_set::kSize];
        FeatureSet& set = tables.features_.sets[code];
        set.words = byte_order::LoadLittle16(p + gl::feature_set::kWords);
        set.featureCount = byte_order::LoadLittle16(p + gl::feature_set::kFeatureCount);
        set.firstFeature = byte_order::LoadLittle16(p + gl::feature_set::kFirstFeature);
        const char* name = reinterpret_cast<const char*>(p + gl::feature_set::kName);
        // A name of exactly eight letters has no NUL after it; the bounded length stops it from
        // running into the next record. The mode names below are cut at 20 in the same way.
        set.name.assign(name, strnlen(name, gl::feature_set::kNameSize));
    }
    tables.features_.defs =
        DecodeAll<FeatureDef>(reader.Records(gl::Section::kFeatureDefs, gl::feature_def::kSize),
                              gl::feature_def::kSize, DecodeFeatureDef);
    tables.features_.categoryPartSets = DecodeAll<std::array<std::uint16_t, 3>>(
        reader.Records(gl::Section::kCategoryPartSets, gl::part_sets::kSize), gl::part_sets::kSize,
        [](const unsigned char* p) {
            return std::array<std::uint16_t, 3>{byte_order::LoadLittle16(p),
                                                byte_order::LoadLittle16(p + 2),
                                                byte_order::LoadLittle16(p + 4)};
        });
    namespace ms = gl::mode_score;
    // File order is kept because ModeScore returns the first match.
    tables.modeScores_ = DecodeAll<ModeScoreRecord>(
        reader.OptionalRecords(gl::Section::kModeScores, ms::kSize), ms::kSize,
        [](const unsigned char* p) {
            const char* mode = reinterpret_cast<const char*>(p + ms::kMode);
            return ModeScoreRecord{
                byte_order::LoadLittle16(p + ms::kId),
                static_cast<std::int16_t>(byte_order::LoadLittle16(p + ms::kScore)),
                std::string(mode, strnlen(mode, ms::kModeSize))};
        });
    tables.thesaurus_ = Thesaurus::Decode(
        reader.OptionalRecords(gl::Section::kThesaurusClasses, gl::thesaurus_class::kSize),
        reader.OptionalRecords(gl::Section::kThesaurusLevels, gl::kLevelSize),
        reader.OptionalRecords(gl::Section::kThesaurusAncestors, gl::thesaurus_ancestor::kSize));
    const auto slot = reader.OptionalRecords(gl::Section::kDefaultSlot, gl::case_slot::kSize);
    // The size is already a multiple of 46, so anything larger means at least two slots. With no
    // slot at all, defaultSlot_ keeps its default-constructed value.
    if (slot.size() > gl::case_slot::kSize)
        throw CorruptGrammarTables("more than one default slot");
    if (!slot.empty()) tables.defaultSlot_ = DecodeCaseSlot(slot.data());
    tables.Check();
    return tables;
}

GrammarTables GrammarTables::Load(const std::filesystem::path& file) {
    // The mapping must outlive the FromBytes call, since the reader's spans point into it while
    // the records are decoded.
    const win32::MappedFile mapped = MapTableFile<CorruptGrammarTables>(file);
    return FromBytes(TableBytes(mapped));
}

// Establishes the ranges that the unchecked lookups depend on. The order matters: feature sets are
// proved first, because the constraint tests further down take their mask lengths from them.
void GrammarTables::Check() const {
    const FeatureTables& f = features_;
    for (std::size_t code = 0; code < f.sets.size(); ++code) {
        const FeatureSet& set = f.sets[code];
        // The sum is formed in size_t and tested before FeaturesOf runs on the set below, as its
        // subspan relies on it. Set 15, the free features, must be exactly one word wide, room for
        // one 16-bit id.
        if (set.words > gl::feature_set::kMaxWords ||
            (code == gl::feature_set::kFreeFeatureSet && set.words != 1) ||
            std::size_t{set.firstFeature} + set.featureCount > f.defs.size()) {
            throw CorruptGrammarTables("feature set " + std::to_string(code));
        }
        for (const FeatureDef& def : f.FeaturesOf(static_cast<std::uint16_t>(code))) {
            // Positions count bits across the whole part, so a feature may straddle two words.
            // Width 3 at position 14 ends at 17: refused in a one-word set (16 bits), accepted in
            // a two-word set (32 bits).
            if (def.width == 0 || def.width > gl::feature_def::kMaxWidth ||
                def.position + def.width > set.words * 16) {
                throw CorruptGrammarTables("feature outside its set " + set.name);
            }
        }
    }
    // PartSet answers 0 for a category beyond the table, so a short table would silently strip
    // categories of their parts instead of failing.
    if (f.categoryPartSets.size() != gl::part_sets::kEntries) {
        throw CorruptGrammarTables("category part sets are not 2132 entries");
    }
    for (const auto& parts : f.categoryPartSets) {
        for (std::uint16_t code : parts) {
            if (code >= f.sets.size()) throw CorruptGrammarTables("part set code out of range");
        }
    }
    // Rule numbers are 16-bit in RuleRun and RuleIndexEntry, so a larger table couldn't be
    // addressed.
    if (rules_.empty() || rules_.size() > 0xFFFF) throw CorruptGrammarTables("rule count");
    if (index_.size() != gl::rule_index::kEntries) {
        throw CorruptGrammarTables("rule index is not 31881 entries");
    }
    if (pairs_.empty()) throw CorruptGrammarTables("pair list has no entry 0");
    for (const GrammarRule& rule : rules_) {
        // Daughter categories index the rule index, which has an entry for each category up to
        // kMaxCategory.
        if (rule.mother > gl::kMaxCategory || rule.left > gl::kMaxCategory ||
            rule.right > gl::kMaxCategory) {
            throw CorruptGrammarTables("rule category out of range");
        }
        for (const auto* indices : {&rule.templates, &rule.leftChecks, &rule.rightChecks}) {
            for (std::uint16_t index : *indices) {
                // Index 0 stands for no constraint, and Constraint returns empty masks for it
                // without reading the table.
                if (index == 0) continue;
                if (std::size_t{index} * 4 >= constraintWords_.size()) {
                    throw CorruptGrammarTables("constraint index past the table");
                }
                // The head word must be known to exist before its set code and flags are used to
                // work out how far the constraint reaches.
                const std::uint16_t head = constraintWords_[std::size_t{index} * 4];
                const std::uint16_t code = head & gl::constraint::kSetCodeMask;
                if (code >= f.sets.size()) throw CorruptGrammarTables("constraint set code");
                // One mask for each flag that is set, each as wide as the set. Index 10 with both
                // flags and a three-word set takes the head at word 40 and masks at 41 to 46, so
                // the table needs 40 + 1 + 2 * 3 = 47 words. Constraint reads the same span
                // without tests, so only indices that come from a rule are covered.
                const std::size_t masks = ((head & gl::constraint::kHasRequired) ? 1 : 0) +
                                          ((head & gl::constraint::kHasForbidden) ? 1 : 0);
                if (std::size_t{index} * 4 + 1 + masks * f.WordsOf(code) >
                    constraintWords_.size()) {
                    throw CorruptGrammarTables("constraint past the table");
                }
            }
        }
        // The start counts units and the length counts words: start 5 with length 6 covers words
        // 20 to 25. A rule without a program may carry any start, since Program doesn't look at it
        // then.
        if (rule.programLength != 0 &&
            std::size_t{rule.programStart} * 4 + rule.programLength > operationWords_.size()) {
            throw CorruptGrammarTables("operation program past the table");
        }
        // An empty statistics table is accepted with any index; RuleStatistic then answers 0.
        if (rule.statistics >= statistics_.size() && !statistics_.empty()) {
            throw CorruptGrammarTables("rule statistics index past the table");
        }
    }
    for (std::size_t category = 0; category < index_.size(); ++category) {
        const RuleIndexEntry& e = index_[category];
        // The four runs of a category lie back to back from first. With first 100 and counts 2, 5,
        // 1, 4 they are rules 100-101, 102-106, 107 and 108-111, so the table needs at least 112
        // rules. A first of 0 is refused because record 0 is not a rule.
        const std::size_t total = std::size_t{e.unary0} + e.binary0 + e.unary1 + e.binary1;
        if (total != 0 && (e.first == 0 || e.first + total > rules_.size())) {
            throw CorruptGrammarTables("rule index entry " + std::to_string(category));
        }
        // For a block with rules, the pair list must reach its end key inside the table and its
        // counts must add up to the block: counts 2 and 3 fit a block of 5. This lets a caller
        // walk the list to the end key without a length.
        for (int bit = 0; bit < 2; ++bit) {
            const std::uint16_t start = bit ? e.pairs1 : e.pairs0;
            const std::size_t block = bit ? e.binary1 : e.binary0;
            if (block == 0 && start == 0) continue;
            std::size_t sum = 0;
            std::size_t at = start;
            for (; at < pairs_.size() && pairs_[at].key != gl::rule_pair::kEndKey; ++at) {
                sum += pairs_[at].count;
            }
            if (at == pairs_.size() || sum != block) {
                throw CorruptGrammarTables("pair list of category " + std::to_string(category));
            }
        }
    }
}

// The low bit of the key picks the run and the rest is the category: key 85 is category 42 with
// bit 1, whose unary rules follow both runs of bit 0. The category must not exceed kMaxCategory.
// The cast loses nothing, as Check keeps the runs within a table of at most 0xFFFF rules.
RuleRun GrammarTables::UnaryRules(std::uint16_t key) const {
    const RuleIndexEntry& e = index_[key >> 1];
    if (key & 1) return {static_cast<std::uint16_t>(e.first + e.unary0 + e.binary0), e.unary1};
    return {e.first, e.unary0};
}

RuleRun GrammarTables::BinaryBlock(std::uint16_t key) const {
    const RuleIndexEntry& e = index_[key >> 1];
    if (key & 1) {
        return {static_cast<std::uint16_t>(e.first + e.unary0 + e.binary0 + e.unary1), e.binary1};
    }
    return {static_cast<std::uint16_t>(e.first + e.unary0), e.binary0};
}

// Null when the key has no binary rules, so test it before walking. Otherwise the pointer leads
// into pairs_ and is good only while that vector is unchanged.
const RulePair* GrammarTables::PairList(std::uint16_t key) const {
    const RuleIndexEntry& e = index_[key >> 1];
    const RuleRun block = BinaryBlock(key);
    if (block.count == 0) return nullptr;
    return &pairs_[(key & 1) ? e.pairs1 : e.pairs0];
}

// A view into this object's operation words, not a copy. The rule has to come from the same
// tables, whose Check has bounded its start and length.
std::span<const std::uint16_t> GrammarTables::Program(const GrammarRule& rule) const {
    if (rule.programLength == 0) return {};
    return std::span<const std::uint16_t>(operationWords_)
        .subspan(std::size_t{rule.programStart} * 4, rule.programLength);
}

// Scans in table order, so a later record with the same id and mode is never reached. No value
// differs from a stored score of 0; a stored -1024 stands for -0.5.
std::optional<std::int16_t> GrammarTables::ModeScore(std::uint16_t id,
                                                     std::string_view mode) const {
    for (const ModeScoreRecord& record : modeScores_) {
        if (record.id == id && record.mode == mode) return record.score;
    }
    return std::nullopt;
}

// Reads exactly 46 bytes, which the caller must provide: codes from byte 2 to 21, then the two
// names up to byte 45. The names are copied whole, padding included, so one that fills its 12
// bytes has no NUL at the end.
CaseSlot DecodeCaseSlot(const unsigned char* bytes) {
    namespace cs = gl::case_slot;
    CaseSlot slot;
    slot.flags = bytes[cs::kFlags];
    for (int i = 0; i < CaseSlot::kMaxCodes; ++i) {
        slot.codes[i] =
            static_cast<std::int16_t>(byte_order::LoadLittle16(bytes + cs::kCodes + 2 * i));
    }
    for (std::size_t n = 0; n < 2; ++n) {
        std::copy_n(bytes + cs::kNames + n * cs::kNameSize, cs::kNameSize, slot.texts[n].data());
    }
    return slot;
}

void EncodeCaseSlot(const CaseSlot& slot, unsigned char* bytes) {
    namespace cs = gl::case_slot;
    // Clearing first gives the pad byte, which nothing below writes, a fixed value; equal slots
    // thus encode to equal bytes.
    std::fill_n(bytes, cs::kSize, 0);
    bytes[cs::kFlags] = slot.flags;
    for (int i = 0; i < CaseSlot::kMaxCodes; ++i) {
        byte_order::StoreLittle16(bytes + cs::kCodes + 2 * i,
                                  static_cast<std::uint16_t>(slot.codes[i]));
    }
    for (std::size_t n = 0; n < 2; ++n) {
        std::copy_n(slot.texts[n].data(), cs::kNameSize, bytes + cs::kNames + n * cs::kNameSize);
    }
}

std::string GrammarTables::OperationText(std::uint16_t unit) const {
    std::string text;
    for (std::size_t w = std::size_t{unit} * 4; w < operationWords_.size(); ++w) {
        for (int half = 0; half < 2; ++half) {
            // Low byte first, which undoes the little-endian load and restores the order in the
            // file: the word 0x6261 yields "ab". A unit past the table gives an empty text.
            const char c = static_cast<char>(operationWords_[w] >> (8 * half));
            if (c == '\0') return text;
            text += c;
        }
    }
    return text;
}

// Out-of-range requests answer 0 instead of failing, which also covers a grammar whose statistics
// table is empty. A caller can't tell that 0 from a stored one.
std::int16_t GrammarTables::RuleStatistic(const GrammarRule& rule, std::size_t value) const {
    if (rule.statistics >= statistics_.size() || value >= gl::rule_statistics::kValues) return 0;
    return statistics_[rule.statistics][value];
}

}  // namespace ej
