/*
 * Turns a dictionary source into the bytes of a compiled dictionary, built wholly in memory. One
 * growing image hands out file offsets: fixed-size records are reserved first, then filled with
 * the offsets of the texts, blocks and arrays appended behind them. Free functions check the
 * chosen version's limits and encode the smaller pieces, and a value they refuse ends the run by
 * exception, with no partial result. The header is filled in once the sections it points to are
 * placed, and a prefix filter is added behind them if there is room.
 */
#include "tools/dictionary_compiler/compiled_dictionary_writer.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/headword_prefix_filter.h"
#include "platform/win32/byte_order.h"

using namespace ej::compiled_format;

namespace {

// Positions are offsets, not pointers, because any growth may move the vector's storage. The Put
// methods write into space that the caller has already reserved; Reserve, Align, AppendU32, Text
// and Shared add to the end.
class FileImage {
  public:
    std::uint32_t Size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    std::uint32_t Reserve(std::size_t length) {
        const std::uint32_t at = Size();
        // The new bytes are zero, so padding, text terminators and record words nobody sets need
        // no write of their own.
        bytes_.resize(bytes_.size() + length);
        return at;
    }
    // Rounds the size up to a whole word: with words of 4 bytes, 13 becomes (13 + 3) / 4 * 4 = 16,
    // and 16 stays 16.
    void Align() { bytes_.resize((bytes_.size() + kWordSize - 1) / kWordSize * kWordSize); }
    void PutU16(std::uint32_t at, std::uint16_t value) {
        byte_order::StoreLittle16(bytes_.data() + at, value);
    }
    void PutU32(std::uint32_t at, std::uint32_t value) {
        byte_order::StoreLittle32(bytes_.data() + at, value);
    }
    void PutBytes(std::uint32_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), bytes_.begin() + at);
    }
    std::uint32_t AppendU32(std::uint32_t value) {
        const std::uint32_t at = Reserve(kWordSize);
        PutU32(at, value);
        return at;
    }
    // Writes the words of a record reserved before.
    void PutWords(std::uint32_t at, const std::uint32_t (&words)[kRecordWordCount]) {
        for (std::size_t i = 0; i < kRecordWordCount; ++i) PutU32(at + kWordSize * i, words[i]);
    }
    // Texts are shared: the same text is stored once.
    std::uint32_t Text(const std::string& text) {
        // The key is the whole string, embedded zero bytes included, so a text joined to a phrase
        // pattern is never taken for the bare text.
        auto [found, inserted] = texts_.try_emplace(text, 0);
        if (inserted) {
            // The extra byte stays zero and ends the text. Texts are packed without alignment, so
            // whoever appends words next must call Align first.
            found->second = Reserve(text.size() + 1);
            PutBytes(found->second, text);
        }
        return found->second;
    }
    // Does for binary blocks what Text does for texts, but starts them on a word boundary and adds
    // no terminator. Only the start is aligned; the size may be off a boundary afterwards.
    std::uint32_t Shared(const std::string& bytes) {
        auto [found, inserted] = blocks_.try_emplace(bytes, 0);
        if (inserted) {
            Align();
            found->second = Reserve(bytes.size());
            PutBytes(found->second, bytes);
        }
        return found->second;
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
    std::unordered_map<std::string, std::uint32_t> texts_;
    std::unordered_map<std::string, std::uint32_t> blocks_;
};

[[noreturn]] void Fail(const std::string& what) { throw DictionarySourceError(what); }

std::string DomainSetBytes(const ej::DomainSet& set, ej::CompiledDictVersion version) {
    for (std::size_t i = DomainBitsOf(version); i < set.size(); ++i) {
        // A domain beyond the version's bits is refused rather than silently dropped. Domains
        // count from 1 in the message: bit 40 is domain 41.
        if (set.test(i)) Fail("domain " + std::to_string(i + 1) + " does not fit a 4.0 domain set");
    }
    return EncodeDomainSet(set, version);
}

// V50 packs the strings, each with its terminator, behind a mark byte. The other layout gives
// every string a field of the same width, so that string i starts at i * field.
std::string AttributeBlock(const ej::AttributeStrings& strings, ej::CompiledDictVersion version) {
    for (const std::string& text : strings) {
        if (text.size() > kMaxAttributeLength) Fail("attribute string longer than 100 bytes");
    }
    if (version == ej::CompiledDictVersion::V50) {
        std::string block(1, static_cast<char>(kPackedAttributesMark));
        for (const std::string& text : strings) block += text + '\0';
        return block;
    }
    // The last string alone decides the width for the whole block, so changing it can make the
    // other strings fit or fail.
    const std::size_t field =
        MarksSmallFields(strings.back()) ? kAttributeFieldSmall : kAttributeFieldLarge;
    for (const std::string& text : strings) {
        // The comparison keeps one byte for the terminating zero: a field of 8 bytes would take at
        // most 7 bytes of text.
        if (text.size() >= field)
            Fail("attribute string \"" + text + "\" does not fit a 4.0 field");
    }
    std::string block(kAttributeCount * field, '\0');
    // Each replacement is as long as the zeros it replaces, so the block keeps its size and the
    // fields stay in place.
    for (std::size_t i = 0; i < kAttributeCount; ++i)
        block.replace(i * field, strings[i].size(), strings[i]);
    return block;
}

std::string SemanticSlotBytes(const ej::CompiledSemanticSlots& slots) {
    for (const ej::CompiledSemanticSlot& slot : slots) {
        // A name of exactly the limit passes: unlike the fixed attribute fields, no byte is set
        // aside for a terminator.
        if (slot.firstName.size() > kSemanticSlotNameSize ||
            slot.secondName.size() > kSemanticSlotNameSize) {
            Fail("semantic slot name longer than 12 bytes");
        }
    }
    return EncodeSemanticSlots(slots);
}

std::string DomainWeightList(const std::vector<ej::DomainWeight>& weights) {
    if (weights.size() > kMaxDomainWeights) Fail("more than 255 domain weights");
    // The count takes one byte, hence the limit of 255. An empty list still yields that byte,
    // which keeps it distinct from a source that gives no list.
    std::string list(1, static_cast<char>(weights.size()));
    for (const ej::DomainWeight& weight : weights) list += EncodeDomainWeight(weight);
    return list;
}

// Called before the values are packed into bit fields, so that one too wide for its field ends in
// a message about the source.
void CheckFinePOS(const SourceFinePOS& finePOS, const FinePOSFlagBits& bits) {
    if (finePOS.priorityClass > kPriorityClass.Max()) Fail("priority class above 7");
    if (finePOS.category > kCategory.Max()) Fail("category code above 15 bits");
    if (finePOS.paraphrases.size() > kMaxParaphraseCount) {
        Fail("more than 63 translations in one fine part of speech");
    }
    // Both uses need the same record word, kTargetWord: it holds either the record referred to or
    // the array of translations.
    if (!finePOS.reference.empty() && !finePOS.paraphrases.empty()) {
        Fail("a fine part of speech that refers to another has no translations of its own");
    }
    // A maximum of 0 means that the version has no bit for this flag; a source that leaves the
    // flag unset still passes.
    if (finePOS.flag30 && bits.flag30.Max() == 0) {
        Fail("version 4.0 has no flag for entry operation 30");
    }
}

void CheckParaphrase(const SourceParaphrase& paraphrase) {
    if (paraphrase.japaneseClass > kJapaneseClass.Max()) Fail("Japanese class above 9 bits");
    if (paraphrase.value2 > kValue2.Max()) Fail("2-bit translation value above 3");
}

// Ties a fine part of speech or a case frame to the offsets settled before its record is filled
// in. It points into the source, which must outlive it.
struct PlacedFinePOS {
    const SourceFinePOS* source;
    std::size_t entryIndex;
    std::uint32_t entry;
    std::uint32_t offset;
    // 0 ends the chain. No record can have that offset, since the header lies there.
    std::uint32_t next = 0;  // next record of the case-frame chain
    std::uint32_t firstParaphrase = 0;

    // Needs firstParaphrase to be set. It works by plain arithmetic because the records of one
    // fine part of speech lie side by side.
    std::uint32_t ParaphraseOffset(std::size_t index) const {
        return firstParaphrase + static_cast<std::uint32_t>(index * kParaphraseRecordSize);
    }
};

// Lays a source out in one file image, a section at a time. Fixed-size
// records come first, so that references and chains can point forward.
class CompiledDictionaryWriter {
  public:
    CompiledDictionaryWriter(const DictionarySource& source, ej::CompiledDictVersion version)
        : source_(source), version_(version), bits_(FlagBitsOf(version)) {}

    // Meant to run once per writer: the lists only grow, and Take moves the bytes out.
    // PlaceRecords must come first, as the later steps use its offsets, and WriteEntries must
    // precede WriteSortedIndex, which reuses the headword offsets.
    std::vector<std::uint8_t> Write() {
        // Room for either version's header, word-aligned.
        image_.Reserve(kHeaderSize50);
        image_.Align();
        PlaceRecords();
        WriteEntries();
        for (const PlacedFinePOS& placed : finePOSes_) {
            WriteFinePOS(placed);
            WriteParaphrases(placed);
        }
        WriteEntryList();
        WriteSortedIndex();
        WriteGrammaticalFormWords();
        WriteIdiomTable();
        // Tested when everything the packed offsets point to is in place. The filter comes later
        // and has a size limit of its own.
        if (image_.Size() > kOffsetMask) Fail("the dictionary does not fit in 32 MiB");
        WriteHeader();
        WritePrefixFilter();
        return image_.Take();
    }

  private:
    // Reserves the entry records, the fine-part-of-speech records with their
    // case-frame chains, and the paraphrase records; resolves the labels.
    void PlaceRecords() {
        // All entries get their places before any fine part of speech, because Place copies the
        // owner's offset.
        for (std::size_t e = 0; e < source_.entries.size(); ++e)
            entryOffsets_.push_back(image_.Reserve(kEntryRecordSize));
        listed_.resize(source_.entries.size());
        for (std::size_t e = 0; e < source_.entries.size(); ++e) {
            const SourceEntry& entry = source_.entries[e];
            // Case frames do not count towards this limit: they hang on a chain and are not in the
            // entry's array.
            if (entry.finePOSes.size() > MaxFinePOSCountOf(version_)) {
                Fail("entry \"" + entry.headword + "\" has too many fine parts of speech");
            }
            for (const SourceFinePOS& finePOS : entry.finePOSes) {
                // This is the index Place is about to fill. Indices are kept instead of pointers
                // because finePOSes_ may reallocate as it grows.
                listed_[e].push_back(finePOSes_.size());
                std::size_t previous = Place(finePOS, e);
                for (const SourceFinePOS& frame : finePOS.caseFrames) {
                    const std::size_t placed = Place(frame, e);
                    // Links each frame behind the one before: a fine part of speech at index 0
                    // with frames at 1 and 2 gives 0 to 1 to 2, and 2 keeps a next of 0.
                    finePOSes_[previous].next = finePOSes_[placed].offset;
                    previous = placed;
                }
            }
        }
        // Labels are gathered over all entries once every record has its offset, so a reference
        // may name a later record, one of another entry, or a case frame.
        for (const PlacedFinePOS& placed : finePOSes_) {
            if (placed.source->label.empty()) continue;
            if (!labels_.emplace(placed.source->label, placed.offset).second) {
                Fail("label \"" + placed.source->label + "\" is used twice");
            }
        }
        for (PlacedFinePOS& placed : finePOSes_) {
            placed.firstParaphrase = image_.Size();
            image_.Reserve(kParaphraseRecordSize * placed.source->paraphrases.size());
        }
    }

    std::size_t Place(const SourceFinePOS& finePOS, std::size_t entryIndex) {
        finePOSes_.push_back(
            {&finePOS, entryIndex, entryOffsets_[entryIndex], image_.Reserve(kFinePOSRecordSize)});
        return finePOSes_.size() - 1;
    }

    // Each entry's headword and the array of its fine parts of speech.
    void WriteEntries() {
        for (std::size_t e = 0; e < source_.entries.size(); ++e) {
            const std::uint32_t headword = image_.Text(source_.entries[e].headword);
            headwordOffsets_.push_back(headword);
            image_.Align();
            // The headword is stored before this point so that the array's words stay consecutive.
            // An entry with no fine parts of speech still gets an offset here, with a count of 0.
            const std::uint32_t array = image_.Size();
            for (std::size_t index : listed_[e]) image_.AppendU32(finePOSes_[index].offset);
            const EntryWords words = EncodeEntry(
                headword, array, static_cast<std::uint32_t>(listed_[e].size()), version_);
            image_.PutU32(entryOffsets_[e], words.w0);
            image_.PutU32(entryOffsets_[e] + kWordSize, words.w1);
        }
    }

    void WriteFinePOS(const PlacedFinePOS& placed) {
        const SourceFinePOS& finePOS = *placed.source;
        CheckFinePOS(finePOS, bits_);
        // The record is assembled here and written in one go at the end. The calls in between
        // append to the image, which leaves the reserved place untouched.
        std::uint32_t w[kRecordWordCount] = {};
        w[kOwnerWord] = kOffsetField.Put(placed.entry) | kPriorityClass.Put(finePOS.priorityClass) |
                        kFlag14.Put(finePOS.flag14) | kFlag16.Put(finePOS.flag16) |
                        kFlag24.Put(finePOS.flag24) | kFlag21.Put(finePOS.flag21);
        w[kScoreWord] = kScore.Put(finePOS.score);
        w[kAttributesWord] =
            kOffsetField.Put(image_.Shared(AttributeBlock(finePOS.attributes, version_))) |
            kFlag26.Put(finePOS.flag26) | kFlag28.Put(finePOS.flag28) |
            bits_.flag30.Put(finePOS.flag30);
        w[kCategoryWord] =
            kCategory.Put(finePOS.category) |
            kParaphraseCount.Put(static_cast<std::uint32_t>(finePOS.paraphrases.size()));
        if (!finePOS.reference.empty()) {
            auto target = labels_.find(finePOS.reference);
            if (target == labels_.end()) Fail("unknown label \"" + finePOS.reference + "\"");
            w[kAttributesWord] |= bits_.reference.Put(true);
            w[kTargetWord] = target->second;
        } else {
            // Shared may have left the size off a word boundary. Nothing else may be appended
            // while the array is written, or its words would not be consecutive.
            image_.Align();
            w[kTargetWord] = image_.Size();
            for (std::size_t p = 0; p < finePOS.paraphrases.size(); ++p)
                image_.AppendU32(placed.ParaphraseOffset(p));
        }
        // Optional words close up: with domain weights the chain link goes in the second word,
        // without them in the first. The flags say which are present, so this order is part of the
        // format.
        std::size_t link = kFirstLinkWord;
        if (finePOS.domainWeights) {
            w[kAttributesWord] |= bits_.hasDomainWeights.Put(true);
            w[link++] = image_.Shared(DomainWeightList(*finePOS.domainWeights));
        }
        if (placed.next) {
            w[kAttributesWord] |= bits_.hasNextCaseFrame.Put(true);
            w[link] = placed.next;
        }
        image_.PutWords(placed.offset, w);
    }

    void WriteParaphrases(const PlacedFinePOS& placed) {
        const SourceFinePOS& finePOS = *placed.source;
        const std::string& headword = source_.entries[placed.entryIndex].headword;
        for (std::size_t p = 0; p < finePOS.paraphrases.size(); ++p) {
            const SourceParaphrase& paraphrase = finePOS.paraphrases[p];
            CheckParaphrase(paraphrase);
            std::uint32_t w[kRecordWordCount] = {};
            // A number given in the source wins, even 0. Otherwise equal texts under the same
            // headword and category get equal numbers.
            w[kKeyNumberWord] =
                paraphrase.keyNumber
                    ? *paraphrase.keyNumber
                    : MakeTranslationKeyNumber(headword, finePOS.category, paraphrase.text);
            w[kFinePOSWord] = kOffsetField.Put(placed.offset);
            if (paraphrase.phrasePattern) {
                const std::string& pattern = *paraphrase.phrasePattern;
                // The pattern is stored directly behind the text's terminating zero: text "ab"
                // with pattern "x" becomes a, b, 0, x, 0. An empty pattern would leave nothing to
                // find there, and a zero inside would cut it short.
                if (pattern.empty() || pattern.find('\0') != std::string::npos)
                    Fail("a phrase pattern is a text of its own");
                w[kTextWord] = kOffsetField.Put(image_.Text(paraphrase.text + '\0' + pattern)) |
                               kHasPhrasePattern.Put(true);
            } else {
                w[kTextWord] = kOffsetField.Put(image_.Text(paraphrase.text));
            }
            w[kValuesWord] = kValue16.Put(paraphrase.value16) |
                             kJapaneseClass.Put(paraphrase.japaneseClass) |
                             kValue2.Put(paraphrase.value2) | kFlag20.Put(paraphrase.flag20);
            // The optional words close up here too, in the order slots, note, domain set: a note
            // alone takes the first word, but the second when there are slots.
            std::size_t field = kFirstOptionalWord;
            if (paraphrase.semanticSlots) {
                w[kTextWord] |= kHasSemanticSlots.Put(true);
                w[field++] = image_.Shared(SemanticSlotBytes(*paraphrase.semanticSlots));
            }
            if (paraphrase.note) {
                w[kTextWord] |= kHasNote.Put(true);
                w[field++] = image_.Text(*paraphrase.note);
            }
            if (paraphrase.domains) {
                w[kTextWord] |= kHasDomainSet.Put(true);
                w[field++] = image_.Shared(DomainSetBytes(*paraphrase.domains, version_));
            }
            image_.PutWords(placed.ParaphraseOffset(p), w);
        }
    }

    // The entry records in source order, ended by a 0.
    void WriteEntryList() {
        image_.Align();
        entryList_ = image_.Size();
        for (std::uint32_t offset : entryOffsets_) image_.AppendU32(offset);
        // 0 can serve as the end mark because the header keeps any entry from lying at offset 0.
        image_.AppendU32(0);
    }

    // The two parallel arrays of headwords and entries in collation order.
    void WriteSortedIndex() {
        std::vector<std::size_t> order(source_.entries.size());
        std::iota(order.begin(), order.end(), 0);
        // A stable sort keeps entries whose headwords compare equal in source order, so the same
        // source always gives the same index.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return ej::CompareHeadwords(source_.entries[a].headword.c_str(),
                                        source_.entries[b].headword.c_str()) < 0;
        });
        // No Align is needed, because WriteEntryList has just left the image on a word boundary.
        // If the steps are reordered, one is needed here.
        sortedHeadwords_ = image_.Size();
        for (std::size_t e : order) {
            image_.AppendU32(headwordOffsets_[e]);
            sortedTexts_.push_back(source_.entries[e].headword);
        }
        sortedEntries_ = image_.Size();
        // Uses the same order as the headwords: if entry 1 sorts before entry 0, both arrays start
        // with the offset that belongs to entry 1.
        for (std::size_t e : order) image_.AppendU32(entryOffsets_[e]);
    }

    // Lowered, in collation order, each once.
    void WriteGrammaticalFormWords() {
        std::vector<std::string> words;
        // Lowering comes before sorting, so that words differing only in ASCII case become equal
        // and can be merged.
        for (const std::string& word : source_.grammaticalFormWords)
            words.push_back(ej::LowerAscii(word));
        std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
            return ej::CompareHeadwords(a.c_str(), b.c_str()) < 0;
        });
        words.erase(std::unique(words.begin(), words.end()), words.end());
        std::vector<std::uint32_t> texts;
        // All texts are stored before the array starts, since one stored between two appends would
        // split it.
        for (const std::string& word : words) texts.push_back(image_.Text(word));
        image_.Align();
        const std::uint32_t array = image_.Size();
        for (std::uint32_t text : texts) image_.AppendU32(text);
        formWordCount_ = static_cast<std::uint32_t>(words.size());
        // An empty list is recorded as offset 0 instead of pointing at whatever follows.
        formWords_ = formWordCount_ == 0 ? 0 : array;
    }

    void WriteIdiomTable() {
        // idiomTable_ then stays 0 in the header, which tells a missing table from one whose lists
        // are all empty.
        if (!source_.hasIdiomTable) return;
        std::array<std::pair<std::uint32_t, std::uint32_t>, kIdiomListCount> lists{};
        for (std::size_t k = 0; k < kIdiomListCount; ++k) {
            std::vector<std::uint32_t> texts;
            for (const auto& item : source_.idiomLists[k]) texts.push_back(image_.Text(item.first));
            image_.Align();
            // The count is of items, not words: each item takes two words, its text offset and its
            // number.
            lists[k] = {image_.Size(), static_cast<std::uint32_t>(texts.size())};
            for (std::size_t i = 0; i < texts.size(); ++i) {
                image_.AppendU32(texts[i]);
                image_.AppendU32(source_.idiomLists[k][i].second);
            }
        }
        idiomTable_ = image_.Size();
        for (const auto& [offset, count] : lists) {
            image_.AppendU32(offset);
            image_.AppendU32(count);
        }
    }

    // Writes over the room reserved at the start, so the image does not grow. It must follow the
    // sections, whose offsets are 0 until they are written.
    void WriteHeader() {
        const auto entryCount = static_cast<std::uint32_t>(source_.entries.size());
        image_.PutBytes(0, MagicOf(version_));
        image_.PutU32(kStampAt, StampOf(version_));
        image_.PutU16(kNumberAt, source_.number);
        image_.PutU32(kEntryListAt, entryList_);
        image_.PutU32(kEntryCountAt, entryCount);
        image_.PutU32(kSortedEntriesAt, sortedEntries_);
        image_.PutU32(kSortedCountAt, entryCount);
        image_.PutU32(kIdiomTableAt, idiomTable_);
        image_.PutU32(kSortedHeadwordsAt, sortedHeadwords_);
        image_.PutU32(kGrammaticalFormWordsAt, formWords_);
        image_.PutU32(kGrammaticalFormWordCountAt, formWordCount_);
        image_.PutBytes(kDomainSetAt, DomainSetBytes(source_.domains, version_));
        if (version_ == ej::CompiledDictVersion::V50) image_.PutU32(kTrailerAt, source_.trailer);
    }

    // Readers make the filter when a file has none: it is left out of a file
    // it would make too big for them.
    void WritePrefixFilter() {
        const std::string blocks = ej::HeadwordPrefixFilter::Made(sortedTexts_)->Bytes();
        // Rounds up to the filter's alignment: if that were 64, a size of 100 would give (100 +
        // 63) / 64 * 64 = 128.
        const std::size_t at = (std::size_t{image_.Size()} + kPrefixFilterAlignment - 1) /
                               kPrefixFilterAlignment * kPrefixFilterAlignment;
        // Leaving here is no error: the header is already written and the image is complete
        // without the filter.
        if (at + blocks.size() + kPrefixFilterFooterSize > kMaxFileSize) return;
        image_.Reserve(at - image_.Size());
        image_.PutBytes(image_.Reserve(blocks.size()), blocks);
        // The footer goes in last, right behind the blocks, and records where they start, how many
        // there are, and which sorted headword array they were made from.
        const PrefixFilterFooter footer{
            ej::HeadwordPrefixFilter::kScheme, static_cast<std::uint32_t>(at),
            static_cast<std::uint32_t>(blocks.size() / kPrefixFilterBlockSize),
            static_cast<std::uint32_t>(sortedTexts_.size()), sortedHeadwords_};
        image_.PutBytes(image_.Reserve(kPrefixFilterFooterSize), EncodePrefixFilterFooter(footer));
    }

    // Held by reference and also pointed into by finePOSes_ and sortedTexts_, so the source must
    // stay unchanged while the writer is in use.
    const DictionarySource& source_;
    const ej::CompiledDictVersion version_;
    // Flags whose place in the record depends on the version; the other fields use the same
    // constants for both.
    const FinePOSFlagBits bits_;
    FileImage image_;
    std::vector<std::uint32_t> entryOffsets_;
    std::vector<std::uint32_t> headwordOffsets_;
    std::vector<std::string_view> sortedTexts_;  // the headwords in the sorted index's order
    std::vector<PlacedFinePOS> finePOSes_;
    std::vector<std::vector<std::size_t>> listed_;  // per entry, indices into finePOSes_
    std::map<std::string, std::uint32_t> labels_;
    std::uint32_t entryList_ = 0;
    std::uint32_t sortedHeadwords_ = 0;
    std::uint32_t sortedEntries_ = 0;
    std::uint32_t formWords_ = 0;
    std::uint32_t formWordCount_ = 0;
    std::uint32_t idiomTable_ = 0;
};

}  // namespace

std::uint32_t MakeTranslationKeyNumber(const std::string& headword, std::uint16_t category,
                                       const std::string& text) {
    // This is the 32-bit FNV-1a hash: each byte is XORed in before the multiplication, which wraps
    // modulo 2^32 by the rules of unsigned arithmetic.
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](std::string_view bytes) {
        // Reading the bytes as unsigned char matters for Japanese text: a signed 0x82 would widen
        // to 0xFFFFFF82 and change the number from one platform to another.
        for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
    };
    mix(headword);
    // The tabs keep the parts apart. Without them, category 1 with text "2x" and category 12 with
    // text "x" would both be hashed as "12x".
    mix("\t" + std::to_string(category) + "\t");
    mix(text);
    return hash;
}

std::vector<std::uint8_t> WriteCompiledDictionary(const DictionarySource& source,
                                                  ej::CompiledDictVersion version) {
    return CompiledDictionaryWriter(source, version).Write();
}
