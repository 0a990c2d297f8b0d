#include "je-engine/dictionary/translation_dictionary_writer.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "je-engine/dictionary/code_table.h"
#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/rules/packed_text.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/byte_order.h"

namespace je {
namespace {

using namespace tdic_format;

constexpr std::size_t kMaxIndexBytes = kBucketOffsetMask + 1;
constexpr std::size_t kMaxAreaBlocks = 0xFFFF;
constexpr std::size_t kSubIndexFrom = 48;
constexpr std::size_t kSubIndexGroup = 16;
constexpr std::size_t kMaxGroups = 255;

bool IsHighKey(const std::string& key) {
    const auto first = static_cast<std::uint8_t>(key[0]);
    const auto second = static_cast<std::uint8_t>(key[1]);
    return first > 0xF6 || (first == 0xF6 && second == 0xFE);
}

// The key as stored in its record: without its first character, except behind
// the high prefix, where the whole key is stored.
std::string StoredKey(const std::string& key) { return IsHighKey(key) ? key : key.substr(2); }

int BucketOf(const std::string& key) {
    if (IsHighKey(key)) return kLastBucket;
    return CharacterNumber(static_cast<std::uint8_t>(key[0]), static_cast<std::uint8_t>(key[1]));
}

void CheckKey(const std::string& key) {
    if (key.empty() || key.size() % 2 != 0) {
        throw DictionaryBuildError("dictionary key is not a run of two-byte characters");
    }
    for (unsigned char c : key) {
        if (c < 0xA1 || c == 0xFF) {
            throw DictionaryBuildError("dictionary key holds a byte outside 0xA1..0xFE");
        }
    }
    if (BucketOf(key) == 0) {
        throw DictionaryBuildError("dictionary key begins with a character of rows 0x28..0x2F");
    }
    if (StoredKey(key).size() > kMaxStoredKey) {
        throw DictionaryBuildError("dictionary key is too long");
    }
}

// Target words are read as ASCII and two-byte characters; anything else
// (a supplementary three-byte character, a half-width kana, a broken pair)
// would come out as stray bytes.
void CheckTargetWords(const std::string& text) {
    auto twoByte = [](unsigned char c) { return c >= 0xA1 && c != 0xFF; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) continue;
        if (!twoByte(c) || i + 1 == text.size() ||
            !twoByte(static_cast<unsigned char>(text[++i]))) {
            throw DictionaryBuildError(
                "entry target words hold a character EUC-JP's main set lacks");
        }
    }
}

std::string IndexRecord(const TranslationDictionaryWord& word, std::uint32_t address,
                        std::uint16_t formBits) {
    const std::string stored = StoredKey(word.key);
    const std::size_t characters = stored.size() / 2;
    std::uint8_t lengthCode = characters < kIndexLongLength ? characters : kIndexLongLength;
    std::uint8_t flags = static_cast<std::uint8_t>(lengthCode << kIndexLengthShift) |
                         static_cast<std::uint8_t>((word.wordClass & 3) << 2);
    std::uint8_t value = 0;
    bool extra = false;
    if (word.rightConnection != 0) {
        flags |= kIndexHasConnection | static_cast<std::uint8_t>((word.rightConnection >> 8) & 1);
        value = static_cast<std::uint8_t>(word.rightConnection);
        extra = true;
    } else {
        flags |= static_cast<std::uint8_t>((formBits >> 8) & kIndexFlagBitsMask);
        value = static_cast<std::uint8_t>(formBits);
    }
    std::string record;
    record += static_cast<char>(flags);
    record += static_cast<char>(value);
    record += '\0';  // source part of speech, filled in by the caller
    record += static_cast<char>(address >> 16);
    record += static_cast<char>(address >> 8);
    record += static_cast<char>(address);
    if (lengthCode == kIndexLongLength) {
        record += static_cast<char>(characters - 7);
    }
    if (extra) record += static_cast<char>(word.leftConnection);
    record += stored;
    return record;
}

std::string LengthPrefixed(const std::string& text) {
    const std::size_t size = text.size() + 2;
    if (size > 0xFFFF) throw DictionaryBuildError("entry target words too long");
    return std::string{static_cast<char>(size >> 8), static_cast<char>(size)} + text;
}

// Detail-mode dictionaries keep their target words packed.
std::string PackedTargetWords(const std::string& text) {
    if (text.find('\0') != std::string::npos)
        throw DictionaryBuildError("entry target words hold a NUL");
    std::array<std::uint8_t, kPackedTextLimit> packed{};
    if (sem_text_pack(text.c_str(), packed.data()) != 0)
        throw DictionaryBuildError("entry target words too long to pack");
    return {reinterpret_cast<const char*>(packed.data()), get_be16(packed.data())};
}

std::string EntryRecord(const TranslationDictionaryWord& word, std::uint8_t labelNumber,
                        std::uint32_t properties, bool detailMode) {
    std::map<int, std::string> fields = word.ruleFields;
    for (const auto& [field, data] : fields) {
        if (field < 0 || field > 7 || field == kTargetWordField || (detailMode && field == 7)) {
            throw DictionaryBuildError("entry rule field out of range");
        }
        // A rule record starts with its own size.
        if (data.size() < 2 ||
            byte_order::LoadBig16(
                std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), 0) !=
                data.size()) {
            throw DictionaryBuildError("entry rule field does not start with its size");
        }
    }
    if (!word.targetWords.empty()) {
        fields[kTargetWordField] =
            detailMode ? PackedTargetWords(word.targetWords) : LengthPrefixed(word.targetWords);
    }
    std::string record(kEntryOffsetsAt, '\0');
    record[kEntryLabelAt] = static_cast<char>(labelNumber);
    record[kEntryMarksAt] =
        static_cast<char>((word.level & 15) << 4 | (word.mark & 3) << 2 | (word.numberMark & 3));
    for (int i = 0; i < 4; ++i) {
        record[kEntryPropertiesAt + i] = static_cast<char>(properties >> (24 - 8 * i));
    }
    std::uint8_t map = 0;
    for (const auto& entry : fields) map |= static_cast<std::uint8_t>(1u << entry.first);
    record[kEntryFieldMapAt] = static_cast<char>(map);
    std::size_t position = kEntryOffsetsAt + 2 * fields.size() + word.codedWord.size() + 1;
    std::string offsets;
    for (const auto& entry : fields) {
        if (position > 0xFFFF) throw DictionaryBuildError("entry too long");
        offsets += static_cast<char>(position >> 8);
        offsets += static_cast<char>(position);
        position += entry.second.size();
    }
    record += offsets;
    record += word.codedWord;
    record += '\0';
    for (const auto& entry : fields) record += entry.second;
    return record;
}

// The number of a part-of-speech name, adding it when new; 0 for none.
std::uint8_t NumberOf(std::vector<std::string>& numbered, const std::string& name) {
    if (name.empty()) return 0;
    auto found = std::find(numbered.begin(), numbered.end(), name);
    if (found != numbered.end()) return static_cast<std::uint8_t>(found - numbered.begin() + 1);
    if (numbered.size() == 255) throw DictionaryBuildError("more than 255 part-of-speech names");
    numbered.push_back(name);
    return static_cast<std::uint8_t>(numbered.size());
}

// Word-form classes: row 0 without flags, then one row per source part of
// speech whose words carry flags, holding its flag names in the order met.
class FormFlagClasses {
  public:
    FormFlagClasses() = default;
    explicit FormFlagClasses(const CodeTableContents& preset) {
        if (preset.formFlagNames.empty()) return;
        rows_ = preset.formFlagNames;
        for (std::size_t n = 0; n < preset.sourceClasses.size() && n < preset.sourceNames.size();
             ++n) {
            if (preset.sourceClasses[n] != 0)
                classOf_.emplace(preset.sourceNames[n], preset.sourceClasses[n]);
        }
    }
    std::uint16_t Bits(const TranslationDictionaryWord& word) {
        if (word.formFlags.empty()) return 0;
        auto found = classOf_.find(word.sourcePos);
        if (found == classOf_.end()) {
            if (rows_.size() == kFormClasses)
                throw DictionaryBuildError("more than 9 parts of speech with word-form flags");
            found = classOf_.emplace(word.sourcePos, rows_.size()).first;
            rows_.emplace_back();
        }
        auto& row = rows_[found->second];
        std::uint16_t bits = 0;
        for (const auto& name : word.formFlags) {
            auto at = std::find(row.begin(), row.end(), name);
            if (at == row.end()) {
                if (name.empty() || row.size() == kFormFlags)
                    throw DictionaryBuildError("word-form flag \"" + name + "\" has no place");
                at = row.insert(row.end(), name);
            }
            bits |= static_cast<std::uint16_t>(1u << (at - row.begin()));
        }
        return bits;
    }
    // Fills the classes and flag names of `contents`, its source names set.
    void Into(CodeTableContents& contents) const {
        if (rows_.size() == 1) return;
        contents.formFlagNames = rows_;
        contents.sourceClasses.assign(contents.sourceNames.size(), 0);
        for (std::size_t n = 0; n < contents.sourceNames.size(); ++n) {
            if (auto found = classOf_.find(contents.sourceNames[n]); found != classOf_.end())
                contents.sourceClasses[n] = found->second;
        }
    }

  private:
    std::map<std::string, std::uint8_t> classOf_;
    std::vector<std::vector<std::string>> rows_{{}};
};

// The result of `make`, its code-table errors reported as build errors.
template <typename Make>
auto AsBuildError(Make make) {
    try {
        return make();
    } catch (const CodeTableError& error) {
        throw DictionaryBuildError(error.what());
    }
}

template <typename Groups>
auto FindGroup(Groups& groups, const std::string& name) {
    return std::find_if(groups.begin(), groups.end(),
                        [&](const PropertyGroup& g) { return g.name == name; });
}

// The property groups the words use, each with its values in the order met.
std::vector<PropertyGroup> PropertyGroups(const std::vector<TranslationDictionaryWord>& words) {
    std::vector<PropertyGroup> groups;
    for (const auto& word : words) {
        for (const auto& [name, value] : word.properties) {
            auto group = FindGroup(groups, name);
            if (group == groups.end()) group = groups.insert(groups.end(), {name, {}});
            if (std::find(group->values.begin(), group->values.end(), value) == group->values.end())
                group->values.push_back(value);
        }
    }
    AssignPropertyBits(groups);
    return groups;
}

std::uint32_t WordPropertyBits(const std::vector<PropertyGroup>& groups,
                               const TranslationDictionaryWord& word) {
    std::uint32_t bits = 0;
    // Bits decoded from a stored entry are kept as they are.
    bits |= word.propertyBits;
    for (const auto& [name, value] : word.properties) {
        const auto group = FindGroup(groups, name);
        if (group != groups.end() && (bits & group->mask))
            throw DictionaryBuildError("word sets property \"" + name + "\" twice");
        bits |= AsBuildError(
            [&, &name = name, &value = value] { return PropertyBits(groups, name, value); });
    }
    return bits;
}

// Buckets numbered 1..N laid out from N down to 1; words[b] starts bucket b,
// words[0] ends the group.
struct BucketGroup {
    std::vector<std::vector<std::string>> buckets;  // index 1..N, each sorted records
    std::vector<std::size_t> tails;                 // bytes of one-character records
};

void LayOut(const BucketGroup& group, std::string& index, std::vector<std::uint32_t>& words) {
    const std::size_t count = group.buckets.size() - 1;
    words.assign(count + 1, 0);
    for (std::size_t b = count; b >= 1; --b) {
        const std::uint32_t offset = static_cast<std::uint32_t>(index.size());
        if (group.buckets[b].empty()) {
            words[b] = offset | kBucketEmpty;
            continue;
        }
        if (group.tails[b] > kBucketTailMask) {
            throw DictionaryBuildError("too many one-character records in one bucket");
        }
        words[b] = offset | static_cast<std::uint32_t>(group.tails[b]) << kBucketTailShift;
        const auto& records = group.buckets[b];
        std::size_t headed = records.size();  // records before the one-character tail
        for (std::size_t tail = 0; tail < group.tails[b] && headed > 0;) {
            tail += records[--headed].size();
        }
        if (headed > kSubIndexFrom) {
            // Groups of records, so that a lookup passes over the groups that
            // sort wholly above its key.
            const std::size_t groupSize =
                std::max(kSubIndexGroup, (headed + kMaxGroups - 1) / kMaxGroups);
            const std::size_t groups = (headed + groupSize - 1) / groupSize;
            words[b] |= kBucketSubIndex;
            index += static_cast<char>(groups);
            std::size_t position = 0;
            std::string body;
            for (std::size_t i = 0; i < records.size(); ++i) {
                if (i % groupSize == 0 && i != 0 && i < headed) {
                    index += static_cast<char>(position >> 8);
                    index += static_cast<char>(position);
                }
                body += records[i];
                position += records[i].size();
            }
            index += body;
        } else {
            for (const auto& record : records) index += record;
        }
        if (index.size() >= kMaxIndexBytes) throw DictionaryBuildError("index area overflow");
    }
    words[0] = static_cast<std::uint32_t>(index.size());
}

void SortBucket(std::vector<std::pair<std::string, std::string>>& keyed,
                std::vector<std::string>& out, std::size_t& tail) {
    // Descending by stored key; a key sorts after every longer key it begins.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    tail = 0;
    for (auto& [stored, record] : keyed) {
        if (stored.empty()) tail += record.size();
        out.push_back(std::move(record));
    }
}

std::vector<std::uint8_t> PadToBlocks(std::vector<std::uint8_t> bytes, std::uint8_t fill) {
    const std::size_t blocks =
        std::max<std::size_t>(1, (bytes.size() + kBlockSize - 1) / kBlockSize);
    bytes.resize(blocks * kBlockSize, fill);
    return bytes;
}

// The first-character area of the function-word dictionary (form 1):
// hiragana first characters through the kana table, up to 64 others listed.
std::vector<std::uint8_t> FunctionWordArea(const std::vector<TranslationDictionaryWord>& words,
                                           const std::vector<std::string>& records,
                                           std::string& index) {
    std::vector<std::uint8_t> firstChars;
    std::vector<std::vector<std::pair<std::string, std::string>>> kana(kKanaTableWords);
    std::vector<std::uint16_t> listed;
    std::vector<std::vector<std::pair<std::string, std::string>>> other;
    std::vector<std::uint8_t> consulted(kSkipBitmapSize, 0);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& key = words[i].key;
        const auto first = static_cast<std::uint8_t>(key[0]);
        const auto second = static_cast<std::uint8_t>(key[1]);
        const int number = BucketOf(key);
        consulted[number >> 3] |= static_cast<std::uint8_t>(0x80 >> (number & 7));
        if (first == 0xA4 && (second & 0x7F) >= 0x21 && (second & 0x7F) <= 0x73) {
            kana[(second & 0x7F) - 0x20].emplace_back(StoredKey(key), records[i]);
            continue;
        }
        const auto code = static_cast<std::uint16_t>((first & 0x7F) << 8 | (second & 0x7F));
        auto found = std::find(listed.begin(), listed.end(), code);
        if (found == listed.end()) {
            if (listed.size() == kMaxListedChars) {
                throw DictionaryBuildError(
                    "function words begin with more than 64 other characters");
            }
            listed.push_back(code);
            other.emplace_back();
            found = listed.end() - 1;
        }
        other[found - listed.begin()].emplace_back(StoredKey(key), records[i]);
    }
    BucketGroup kanaGroup{std::vector<std::vector<std::string>>(kKanaTableWords),
                          std::vector<std::size_t>(kKanaTableWords, 0)};
    for (std::size_t b = 1; b < kKanaTableWords; ++b) {
        SortBucket(kana[b], kanaGroup.buckets[b], kanaGroup.tails[b]);
    }
    BucketGroup listedGroup{std::vector<std::vector<std::string>>(listed.size() + 1),
                            std::vector<std::size_t>(listed.size() + 1, 0)};
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SortBucket(other[i], listedGroup.buckets[i + 1], listedGroup.tails[i + 1]);
    }
    std::vector<std::uint32_t> kanaWords, listedWords;
    LayOut(kanaGroup, index, kanaWords);
    LayOut(listedGroup, index, listedWords);

    firstChars.assign(kListedCodesAt + 2 * listed.size() + 4 * listedWords.size(), 0);
    std::span<std::uint8_t> area(firstChars);
    area[0] = kKindFunctionWord;
    area[kListedCountAt] = static_cast<std::uint8_t>(listed.size());
    for (std::size_t i = 0; i < kSkipBitmapSize; ++i) {
        area[kSkipBitmapAt + i] = static_cast<std::uint8_t>(~consulted[i]);
    }
    for (std::size_t b = 0; b < kKanaTableWords; ++b) {
        byte_order::StoreLittle32(area, kKanaTableAt + 4 * b, kanaWords[b]);
    }
    std::size_t at = kListedCodesAt;
    for (auto code : listed) {
        byte_order::StoreLittle16(area, at, code);
        at += 2;
    }
    for (auto word : listedWords) {
        byte_order::StoreLittle32(area, at, word);
        at += 4;
    }
    return firstChars;
}

// The first-character area of every other dictionary (form 0): one bucket
// word per first character.
std::vector<std::uint8_t> FirstCharacterArea(const std::vector<TranslationDictionaryWord>& words,
                                             const std::vector<std::string>& records,
                                             std::string& index) {
    std::vector<std::uint8_t> firstChars;
    std::vector<std::vector<std::pair<std::string, std::string>>> keyed(kFirstCharTableWords);
    for (std::size_t i = 0; i < words.size(); ++i) {
        keyed[BucketOf(words[i].key)].emplace_back(StoredKey(words[i].key), records[i]);
    }
    BucketGroup group{std::vector<std::vector<std::string>>(kFirstCharTableWords),
                      std::vector<std::size_t>(kFirstCharTableWords, 0)};
    for (std::size_t b = 1; b < kFirstCharTableWords; ++b) {
        SortBucket(keyed[b], group.buckets[b], group.tails[b]);
    }
    std::vector<std::uint32_t> bucketWords;
    LayOut(group, index, bucketWords);
    firstChars.assign(kFirstCharAreaSize, 0);
    std::span<std::uint8_t> area(firstChars);
    area[0] = kKindOther;
    for (std::size_t b = 0; b < kFirstCharTableWords; ++b) {
        byte_order::StoreLittle32(area, kFirstCharTableAt + 4 * b, bucketWords[b]);
    }
    return firstChars;
}

}  // namespace

TranslationDictionaryWriter::TranslationDictionaryWriter(TranslationDictionaryLayout layout)
    : layout_(std::move(layout)) {}

void TranslationDictionaryWriter::Add(TranslationDictionaryWord word) {
    // Row 13 is stored and looked up as row 85.
    for (std::size_t i = 0; i < word.key.size(); i += 2) {
        if (static_cast<std::uint8_t>(word.key[i]) == 0xAD) word.key[i] = static_cast<char>(0xF5);
    }
    CheckKey(word.key);
    CheckTargetWords(word.targetWords);
    if (word.rightConnection > 320 || word.leftConnection > 192) {
        throw DictionaryBuildError("connection code out of range");
    }
    if (word.rightConnection != 0 && !word.formFlags.empty()) {
        throw DictionaryBuildError("a word carries connection codes or word-form flags, not both");
    }
    indexBytes_ += IndexRecord(word, 0, 0).size();
    dataBytes_ += EntryRecord(word, 0, 0, layout_.detailMode).size() + 16;
    words_.push_back(std::move(word));
}

std::size_t TranslationDictionaryWriter::HeadwordCount() const {
    std::vector<std::string_view> keys;
    keys.reserve(words_.size());
    for (const auto& word : words_) keys.push_back(word.key);
    std::sort(keys.begin(), keys.end());
    return static_cast<std::size_t>(std::unique(keys.begin(), keys.end()) - keys.begin());
}

bool TranslationDictionaryWriter::Full() const {
    const std::size_t dataLimit =
        layout_.detailMode ? (kEntryAddressMask + 1) << kDetailAddressShift : kEntryAddressMask + 1;
    return indexBytes_ + 4096 >= kMaxIndexBytes * 15 / 16 ||
           dataBytes_ + 4096 >= std::min(dataLimit, kMaxAreaBlocks * kBlockSize) * 15 / 16;
}

std::vector<std::uint8_t> TranslationDictionaryWriter::Build() const {
    CodeTableContents names;
    if (layout_.codeTable) {
        names = *layout_.codeTable;
    } else {
        names.propertyGroups = AsBuildError([&] { return PropertyGroups(words_); });
    }
    FormFlagClasses formClasses =
        layout_.codeTable ? FormFlagClasses(*layout_.codeTable) : FormFlagClasses();
    const std::size_t unit = layout_.detailMode ? std::size_t{1} << kDetailAddressShift : 1;
    const std::size_t pageSize = std::size_t{1}
                                 << (layout_.detailMode ? kDetailPageShift : kPlainPageShift);

    // Entries first: their addresses go into the index records.
    std::vector<std::uint8_t> data;
    std::vector<std::string> records;
    records.reserve(words_.size());
    for (const auto& word : words_) {
        const std::uint8_t label = NumberOf(names.targetNames, word.label);
        const std::uint8_t source = NumberOf(names.sourceNames, word.sourcePos);
        const std::string entry = EntryRecord(
            word, label, WordPropertyBits(names.propertyGroups, word), layout_.detailMode);
        while (data.size() % unit != 0) data.push_back(0xFF);
        const std::size_t start = data.size();
        const std::size_t pages = (start + entry.size() - 1) / pageSize - start / pageSize + 1;
        if (pages > kMaxEntryPages) throw DictionaryBuildError("entry longer than four pages");
        const std::size_t address = start / unit;
        if (address > kEntryAddressMask) throw DictionaryBuildError("data area overflow");
        data.insert(data.end(), entry.begin(), entry.end());
        std::string record =
            IndexRecord(word, static_cast<std::uint32_t>(address | (pages - 1) << kEntryPagesShift),
                        formClasses.Bits(word));
        record[2] = static_cast<char>(source);
        records.push_back(std::move(record));
    }
    data = PadToBlocks(std::move(data), 0xFF);

    // Index records grouped by bucket.
    std::string index;
    std::vector<std::uint8_t> firstChars = layout_.functionWordDictionary
                                               ? FunctionWordArea(words_, records, index)
                                               : FirstCharacterArea(words_, records, index);

    std::vector<std::uint8_t> indexArea = PadToBlocks({index.begin(), index.end()}, kIndexFiller);
    firstChars = PadToBlocks(std::move(firstChars), 0);
    formClasses.Into(names);
    std::vector<std::uint8_t> codeTable = AsBuildError([&] { return EncodeCodeTable(names); });
    std::vector<std::uint8_t> freeExtents(kBlockSize, 0);
    byte_order::StoreLittle32(freeExtents, 0, 0xFFFFFFFFu);

    // Header, code table, first-character area, index, data pages, free extents.
    std::vector<std::uint8_t> file(kHeaderSize, 0);
    std::span<std::uint8_t> header(file.data(), kHeaderSize);
    auto append = [&file](const std::vector<std::uint8_t>& area, std::size_t headerAt) {
        const std::size_t blocks = area.size() / kBlockSize;
        const std::size_t first = file.size() / kBlockSize;
        if (first + blocks > kMaxAreaBlocks)
            throw DictionaryBuildError("dictionary file too large");
        PutArea(std::span<std::uint8_t>(file.data(), kHeaderSize), headerAt,
                {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(blocks)});
        file.insert(file.end(), area.begin(), area.end());
    };
    append(codeTable, kCodeTableAreaAt);
    append(firstChars, kFirstCharAreaAt);
    append(indexArea, kIndexAreaAt);
    append(data, kDataAreaAt);
    append(freeExtents, kExtraTableAreaAt);
    header = std::span<std::uint8_t>(file.data(), kHeaderSize);

    const ScrambleKey& scramble = layout_.scramble;
    if (layout_.scrambled) {
        // The plain first half is the file's own table, so readers that take
        // the table from the header agree with those that are given it.
        std::copy(scramble.table.begin(), scramble.table.end(), header.begin());
    } else {
        std::copy(kPlainTag.begin(), kPlainTag.end(), header.begin());
    }
    header[kClassAt] = kClassPurposeJapaneseEnglish | (layout_.detailMode ? kClassDetailMode : 0);
    header[kFlagsAt] =
        (layout_.detailMode && layout_.addressesConverted ? kFlagsAddressesConverted : 0) |
        (layout_.perDictionaryOption ? kFlagsPerDictionaryOption : 0);
    byte_order::StoreLittle16(header, kFileBlocksAt,
                              static_cast<std::uint16_t>(file.size() / kBlockSize));
    byte_order::StoreLittle16(header, kLexiconVersionAt,
                              static_cast<std::uint16_t>(layout_.lexiconVersion));
    header[kLastHeaderByteAt] = 0xFF;

    if (layout_.scrambled) {
        auto* bytes = file.data();
        scramble_table_sub(scramble, bytes + kBlockSize,
                           static_cast<std::int32_t>(file.size() - kBlockSize));
        scramble_table_sub(scramble, bytes + kHeaderKeyHalf, kHeaderKeyHalf);
        scramble_key_sub(scramble, bytes, kHeaderKeyHalf);
        if (std::equal(kPlainTag.begin(), kPlainTag.end(), bytes) ||
            std::equal(kPlainTag.begin(), kPlainTag.end(), scramble.table.begin())) {
            throw DictionaryBuildError("scramble key makes the header look plain");
        }
    }
    return file;
}

void TranslationDictionaryWriter::Write(const std::filesystem::path& path) const {
    const std::vector<std::uint8_t> bytes = Build();
    win32::AtomicFileWriter writer(path);
    writer.Write(std::as_bytes(std::span(bytes)));
    writer.Commit();
}

}  // namespace je
