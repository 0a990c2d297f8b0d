/*
 * Turns a stored translation dictionary into a list of editable words and keeps that list in step
 * with its file. Decoding works on a copy of the input, unscrambled if needed, then walks the
 * index buckets and follows each record to its entry in the data pages. Part-of-speech, label and
 * flag numbers become names through the code table, which stays in the layout for the next save.
 * Edits made through Change reach the disk with Commit, which rewrites the whole file or, in batch
 * mode, leaves that to FlushPending. words_ is the working list; saved_ is the list to return to
 * when a save fails.
 */
#include "je-engine/dictionary/user_dictionary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/byte_order.h"

namespace je {
namespace {

using namespace tdic_format;
using Bytes = std::span<const std::uint8_t>;

[[noreturn]] void Bad(const char* what) {
    throw UserDictionaryFormatError(std::string("user dictionary: ") + what);
}

// The result points into `file`, so that buffer must outlive it. An area of zero blocks counts as
// missing, and `name` is the error text for both failures.
Bytes AreaBytes(Bytes file, Bytes header, std::size_t at, const char* name) {
    const Area area = GetArea(header, at);
    if (area.blocks == 0 || area.Offset() + area.Size() > file.size()) Bad(name);
    return file.subspan(area.Offset(), area.Size());
}

// The first character of the keys of bucket `number` (1..7425).
std::string BucketCharacter(int number) {
    int high = 0;
    int low = 0;
    // The numbering leaves out the rows between 0x28 and 0x30, hence two ranges of 94 characters a
    // row. Number 1090 is 337 past 753: row 3 + 0x30 = 0x33, cell 55 + 0x21 = 0x58, which gives
    // the EUC-JP bytes B3 D8.
    if (number <= 752) {
        high = (number - 1) / 94 + 0x21;
        low = (number - 1) % 94 + 0x21;
    } else {
        high = (number - 753) / 94 + 0x30;
        low = (number - 753) % 94 + 0x21;
    }
    return {static_cast<char>(high | 0x80), static_cast<char>(low | 0x80)};
}

// Stored numbers count from 1, and 0 means no name, so number 1 reads names[0].
std::string NameOf(const std::vector<std::string>& names, std::uint8_t number, const char* what) {
    if (number == 0) return {};
    if (number > names.size()) Bad(what);
    return names[number - 1];
}

// One size-prefixed field of an entry, checked against the data area.
std::string Field(Bytes data, std::size_t at, const char* what) {
    if (at + 2 > data.size()) Bad(what);
    const std::size_t size = byte_order::LoadBig16(data, at);
    // The size counts its own two bytes, so anything below 2 is malformed. The returned string
    // keeps this prefix.
    if (size < 2 || at + size > data.size()) Bad(what);
    return {reinterpret_cast<const char*>(data.data() + at), size};
}

void DecodeEntry(Bytes data, std::uint32_t address, const CodeTableContents& codes,
                 TranslationDictionaryWord& word) {
    // The offsets stored in the entry count from this position, not from the start of the data
    // area.
    const std::size_t at = address & kEntryAddressMask;
    if (at + kEntryOffsetsAt > data.size()) Bad("entry beyond the data pages");
    word.label = NameOf(codes.targetNames, data[at + kEntryLabelAt], "unknown target label");
    const std::uint8_t marks = data[at + kEntryMarksAt];
    // One byte holds three values: 0x59 gives level 5, mark 2 and number mark 1.
    word.level = marks >> 4;
    word.mark = (marks >> 2) & 3;
    word.numberMark = marks & 3;
    // The bits are kept as stored; `properties` stays empty for a decoded word.
    word.propertyBits = byte_order::LoadBig32(data.data() + at + kEntryPropertiesAt);
    // Plain page mode: bit 7 of the field map is field 7 (detail mode would
    // mark a shared entry with it).
    const std::uint8_t map = data[at + kEntryFieldMapAt];
    std::vector<int> fields;
    for (int field = 0; field < 8; ++field)
        if (map & (1u << field)) fields.push_back(field);
    // There is one two-byte offset for each set bit of the map, in ascending field order, and the
    // coded word follows directly. A map of 0x21 means fields 0 and 5, so the coded word starts 4
    // bytes after the offsets begin.
    const std::size_t coded = at + kEntryOffsetsAt + 2 * fields.size();
    if (coded > data.size()) Bad("entry offsets beyond the data pages");
    const auto nul = std::find(data.begin() + coded, data.end(), 0);
    if (nul == data.end()) Bad("coded word not ended");
    word.codedWord.assign(data.begin() + coded, nul);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t offset = byte_order::LoadBig16(data, at + kEntryOffsetsAt + 2 * i);
        std::string bytes = Field(data, at + offset, "entry field beyond the data pages");
        if (fields[i] == kTargetWordField) {
            // Target words are held without the size prefix, while rule fields keep theirs, as
            // TranslationDictionaryWord expects.
            word.targetWords = bytes.substr(2);
        } else {
            word.ruleFields[fields[i]] = std::move(bytes);
        }
    }
}

std::vector<std::string> FlagNames(const CodeTableContents& codes, const std::string& sourcePos,
                                   std::uint16_t bits) {
    std::vector<std::string> names;
    // This comes before the class lookup so that a part of speech without a word-form class is
    // accepted as long as its record sets no flags.
    if (bits == 0) return names;
    const auto pos = std::find(codes.sourceNames.begin(), codes.sourceNames.end(), sourcePos);
    const std::size_t n = pos - codes.sourceNames.begin();
    if (n >= codes.sourceClasses.size() || codes.sourceClasses[n] >= codes.formFlagNames.size())
        Bad("word-form flags without a class");
    const auto& row = codes.formFlagNames[codes.sourceClasses[n]];
    for (std::size_t flag = 0; flag < kFormFlags; ++flag) {
        if (!(bits & (1u << flag))) continue;
        if (flag >= row.size() || row[flag].empty()) Bad("word-form flag without a name");
        names.push_back(row[flag]);
    }
    return names;
}

}  // namespace

DecodedDictionary DecodeTranslationDictionary(Bytes input, const ScrambleKey& scramble) {
    if (input.size() < kHeaderSize || input.size() % kBlockSize != 0) Bad("not whole blocks");
    std::vector<std::uint8_t> copy(input.begin(), input.end());
    DecodedDictionary out;
    // The tag has to be tested on the bytes as they arrived, because a plain file must not go
    // through the scramble steps below.
    const bool plain = std::equal(kPlainTag.begin(), kPlainTag.end(), copy.begin());
    out.layout.scrambled = !plain;
    out.layout.scramble = scramble;
    if (!plain) {
        // The header is treated in two halves, the first with the key and the second with the
        // table; the blocks after it use the table in a separate call. No header field can be read
        // before this is done.
        scramble_key_add(scramble, copy.data(), kHeaderKeyHalf);
        scramble_table_add(scramble, copy.data() + kHeaderKeyHalf, kHeaderKeyHalf);
        scramble_table_add(scramble, copy.data() + kBlockSize,
                           static_cast<std::int32_t>(copy.size() - kBlockSize));
    }
    const Bytes file(copy);
    const Bytes header = file.first(kHeaderSize);
    if ((header[kClassAt] & kClassPurposeMask) != kClassPurposeJapaneseEnglish)
        Bad("not a Japanese-to-English dictionary");
    if (header[kClassAt] & kClassDetailMode) Bad("detail page mode is not a user dictionary");
    out.layout.perDictionaryOption = header[kFlagsAt] & kFlagsPerDictionaryOption;
    out.layout.lexiconVersion =
        static_cast<std::int16_t>(byte_order::LoadLittle16(header, kLexiconVersionAt));

    CodeTableContents codes;
    try {
        const Bytes table = AreaBytes(file, header, kCodeTableAreaAt, "code table missing");
        if (table.size() < kCodeTableSize) Bad("code table too short");
        codes = DecodeCodeTable(table.first(kCodeTableSize));
    } catch (const CodeTableError& error) {
        // A damaged code table is reported with the same exception type as other format errors.
        Bad(error.what());
    }
    const Bytes firstChars =
        AreaBytes(file, header, kFirstCharAreaAt, "first-character area missing");
    if (firstChars.size() < kFirstCharAreaSize) Bad("first-character area too short");
    if (firstChars[0] != kKindOther) Bad("function-word form is not a user dictionary");
    const Bytes index = AreaBytes(file, header, kIndexAreaAt, "index area missing");
    const Bytes data = AreaBytes(file, header, kDataAreaAt, "data pages missing");

    auto bucketWord = [&](std::size_t b) {
        return byte_order::LoadLittle32(firstChars, kFirstCharTableAt + 4 * b);
    };
    // Word 0 is no bucket: its offset marks the end of the used part of the index.
    const std::uint32_t end = BucketOffset(bucketWord(0));
    if (end > index.size()) Bad("index end beyond the index area");
    // Buckets lie from the last down to the first; each ends where the one
    // numbered below it begins.
    for (std::size_t b = 1; b < kFirstCharTableWords; ++b) {
        const std::uint32_t word = bucketWord(b);
        const std::uint32_t bucketEnd = b == 1 ? end : BucketOffset(bucketWord(b - 1));
        // Only the walk is skipped. The word of an empty bucket still carries an offset, which
        // serves as the end of the bucket numbered above it.
        if (word & kBucketEmpty) continue;
        std::size_t at = BucketOffset(word);
        if (at > bucketEnd || bucketEnd > end) Bad("bucket bounds out of order");
        if (word & kBucketSubIndex) {
            if (at >= bucketEnd) Bad("sub-index beyond its bucket");
            // The sub-index is a count byte followed by a two-byte item for each group but the
            // first, so 3 groups take 5 bytes. It is stepped over because every record is read in
            // turn anyway.
            const std::size_t groups = index[at];
            at += 1 + 2 * (groups > 0 ? groups - 1 : 0);
            if (at > bucketEnd) Bad("sub-index beyond its bucket");
        }
        // Records leave out the first character of the key because the bucket implies it. The last
        // bucket covers many characters, so its records hold the whole key.
        const std::string first =
            b == kLastBucket ? std::string() : BucketCharacter(static_cast<int>(b));
        while (at < bucketEnd) {
            const std::size_t size = IndexRecordSize(index.subspan(at, bucketEnd - at));
            // A size of 0 would also keep `at` from advancing, so the loop relies on this check to
            // end.
            if (size == 0) Bad("index record runs past its bucket");
            const Bytes record = index.subspan(at, size);
            TranslationDictionaryWord word;
            const std::uint8_t flags = record[0];
            std::size_t keyAt = kIndexHeaderSize;
            // Optional bytes sit between the fixed header and the key: the extra length byte of a
            // long key first, then the left connection code. keyAt must pass them in that order.
            if (((flags >> kIndexLengthShift) & kIndexLengthMask) == kIndexLongLength) ++keyAt;
            word.wordClass = (flags & kIndexClassMask) >> 2;
            word.sourcePos = NameOf(codes.sourceNames, record[2], "unknown source part of speech");
            std::uint16_t formBits = 0;
            if (flags & kIndexHasConnection) {
                // The right code has nine bits, the top one in the flags byte: a low flag bit of 1
                // with record[1] = 0x40 gives 256 + 64 = 320.
                word.rightConnection = static_cast<std::uint16_t>((flags & 1) << 8 | record[1]);
                if (!(flags & kIndexSubNumberOnly)) word.leftConnection = record[keyAt++];
            } else {
                formBits =
                    static_cast<std::uint16_t>((flags & kIndexFlagBitsMask) << 8 | record[1]);
            }
            // A one-character key leaves no bytes in its record, so the key is then just `first`.
            // In the last bucket the same record would have no key at all and is refused.
            word.key = first + std::string(reinterpret_cast<const char*>(record.data() + keyAt),
                                           size - keyAt);
            if (word.key.empty()) Bad("record without a key");
            word.formFlags = FlagNames(codes, word.sourcePos, formBits);
            const std::uint32_t address = static_cast<std::uint32_t>(record[3]) << 16 |
                                          static_cast<std::uint32_t>(record[4]) << 8 | record[5];
            // Each record gets its own copy of the entry, even where several records hold the same
            // address.
            DecodeEntry(data, address, codes, word);
            out.words.push_back(std::move(word));
            at += size;
        }
    }
    out.layout.codeTable = std::move(codes);
    return out;
}

UserDictionary UserDictionary::Open(const std::filesystem::path& path,
                                    const ScrambleKey& scramble) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UserDictionaryFormatError("cannot read the user dictionary " + path.string());
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    DecodedDictionary decoded = DecodeTranslationDictionary(bytes, scramble);
    UserDictionary dictionary;
    dictionary.path_ = path;
    dictionary.layout_ = std::move(decoded.layout);
    dictionary.words_ = std::move(decoded.words);
    // Gives a failed first save a list to fall back on.
    dictionary.saved_ = dictionary.words_;
    return dictionary;
}

// Linear search for the first word matching both key and part of speech; npos if there is none.
std::size_t UserDictionary::Find(std::string_view key, std::string_view sourcePos) const {
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (words_[i].key == key && words_[i].sourcePos == sourcePos) return i;
    }
    return npos;
}

std::vector<std::size_t> UserDictionary::FindAll(std::string_view key) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < words_.size(); ++i)
        if (words_[i].key == key) found.push_back(i);
    return found;
}

// Hands out the live list, so edits show in Find at once but are not written until Commit. Adding
// or removing words can make positions from Find and FindAll stale.
std::vector<TranslationDictionaryWord>& UserDictionary::Change() { return words_; }

void UserDictionary::Commit() {
    if (batch_) {
        pending_ = true;
        return;
    }
    Save();
}

void UserDictionary::SetBatchMode(bool on) {
    batch_ = on;
    // Cleared in both directions, so deferred changes need FlushPending before the mode is
    // switched. Otherwise they stay in memory and go out with the next Save.
    pending_ = false;
}

void UserDictionary::FlushPending() {
    if (!pending_) return;
    Save();
    // Reached only if Save returns; after a throw the flag stays set and a later flush saves
    // again.
    pending_ = false;
}

void UserDictionary::Save() {
    try {
        TranslationDictionaryWriter writer(layout_);
        for (const auto& word : words_) writer.Add(word);
        writer.Write(path_);
    } catch (const DictionaryBuildError&) {
        words_ = saved_;
        throw;
    } catch (const std::exception& error) {
        Reload();
        throw UserDictionarySaveError(std::string("user dictionary not saved: ") + error.what());
    }
    saved_ = words_;
}

void UserDictionary::Reload() {
    // A save can fail after the new file took the old one's name (the
    // folder's flush): memory follows what the disk holds.
    try {
        UserDictionary again = Open(path_, layout_.scramble);
        // Only the words are taken over; layout_ stays as it was. Open fills a separate object, so
        // a failed read leaves words_ untouched until the fallback below.
        words_ = std::move(again.words_);
    } catch (const std::exception&) {
        words_ = saved_;
    }
    saved_ = words_;
}

}  // namespace je
