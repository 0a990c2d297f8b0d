#include "tools/dictionary_compiler/compiled_dictionary_writer.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>

#include "ej-engine/dictionary/sjis_text.h"
#include "platform/win32/byte_order.h"

using namespace compiled_format;

namespace {

class FileImage {
  public:
    std::uint32_t Size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    std::uint32_t Reserve(std::size_t length) {
        const std::uint32_t at = Size();
        bytes_.resize(bytes_.size() + length);
        return at;
    }
    void Align() { bytes_.resize((bytes_.size() + 3) & ~std::size_t{3}); }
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
        const std::uint32_t at = Reserve(4);
        PutU32(at, value);
        return at;
    }
    // Texts are shared: the same text is stored once.
    std::uint32_t Text(const std::string& text) {
        auto [found, inserted] = texts_.try_emplace(text, 0);
        if (inserted) {
            found->second = Reserve(text.size() + 1);
            PutBytes(found->second, text);
        }
        return found->second;
    }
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

std::string DomainSetBytes(const DomainSet& set, CompiledDictVersion version) {
    const std::size_t bits = version == CompiledDictVersion::V40 ? kDomainBits40 : 80;
    for (std::size_t i = bits; i < set.size(); ++i) {
        if (set.test(i)) Fail("domain " + std::to_string(i + 1) + " does not fit a 4.0 domain set");
    }
    std::string bytes(DomainSetSizeOf(version), '\0');
    for (std::size_t i = 0; i < bits; ++i) {
        if (set.test(i)) bytes[i / 8] = static_cast<char>(bytes[i / 8] | (1 << (i % 8)));
    }
    return bytes;
}

std::string AttributeBlock(const AttributeStrings& strings, CompiledDictVersion version) {
    for (const std::string& text : strings) {
        if (text.size() > kMaxAttributeLength) Fail("attribute string longer than 100 bytes");
    }
    if (version == CompiledDictVersion::V50) {
        std::string block(1, static_cast<char>(kPackedAttributesMark));
        for (const std::string& text : strings) block += text + '\0';
        return block;
    }
    // Version 4.0 marks 25-byte fields by a third field that begins "____".
    const bool marked = strings[2].compare(0, 4, "____") == 0;
    const std::size_t field = marked ? kAttributeFieldSmall : kAttributeFieldLarge;
    for (const std::string& text : strings) {
        if (text.size() >= field)
            Fail("attribute string \"" + text + "\" does not fit a 4.0 field");
    }
    std::string block(3 * field, '\0');
    for (std::size_t i = 0; i < 3; ++i) block.replace(i * field, strings[i].size(), strings[i]);
    return block;
}

std::string SemanticSlotBytes(const CompiledSemanticSlots& slots) {
    std::string bytes(3 * kSemanticSlotSize, '\0');
    for (std::size_t i = 0; i < 3; ++i) {
        const CompiledSemanticSlot& slot = slots[i];
        const std::size_t at = i * kSemanticSlotSize;
        bytes[at] = static_cast<char>(slot.kind & 7);
        for (std::size_t c = 0; c < slot.codes.size(); ++c) {
            byte_order::StoreLittle16(bytes.data() + at + 2 + 2 * c, slot.codes[c]);
        }
        if (slot.firstName.size() > kSemanticSlotNameSize ||
            slot.secondName.size() > kSemanticSlotNameSize) {
            Fail("semantic slot name longer than 12 bytes");
        }
        bytes.replace(at + 22, slot.firstName.size(), slot.firstName);
        bytes.replace(at + 34, slot.secondName.size(), slot.secondName);
    }
    return bytes;
}

struct PlacedFinePOS {
    const SourceFinePOS* source;
    std::size_t entryIndex;
    std::uint32_t entry;
    std::uint32_t offset;
    std::uint32_t next = 0;  // next record of the case-frame chain
    std::uint32_t firstParaphrase = 0;
};

}  // namespace

std::uint32_t MakeTranslationKeyNumber(const std::string& headword, std::uint16_t category,
                                       const std::string& text) {
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](std::string_view bytes) {
        for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
    };
    mix(headword);
    mix("\t" + std::to_string(category) + "\t");
    mix(text);
    return hash;
}

std::vector<std::uint8_t> WriteCompiledDictionary(const DictionarySource& source,
                                                  CompiledDictVersion version) {
    const FinePOSFlagBits bits = FlagBitsOf(version);
    const std::size_t maxFinePOSes =
        version == CompiledDictVersion::V40 ? kMaxFinePOSCount40 : kMaxFinePOSCount50;
    FileImage image;
    image.Reserve(128);  // header, padded

    // Fixed-size records first, so that references can point forward.
    std::vector<std::uint32_t> entryOffsets;
    for (std::size_t i = 0; i < source.entries.size(); ++i) {
        entryOffsets.push_back(image.Reserve(kEntryRecordSize));
    }
    std::vector<PlacedFinePOS> finePOSes;
    std::vector<std::vector<std::size_t>> listed(source.entries.size());
    std::map<std::string, std::uint32_t> labels;
    for (std::size_t e = 0; e < source.entries.size(); ++e) {
        const SourceEntry& entry = source.entries[e];
        if (entry.finePOSes.size() > maxFinePOSes) {
            Fail("entry \"" + entry.headword + "\" has too many fine parts of speech");
        }
        for (const SourceFinePOS& finePOS : entry.finePOSes) {
            listed[e].push_back(finePOSes.size());
            std::size_t previous = finePOSes.size();
            finePOSes.push_back({&finePOS, e, entryOffsets[e], image.Reserve(kFinePOSRecordSize)});
            for (const SourceFinePOS& frame : finePOS.caseFrames) {
                finePOSes.push_back(
                    {&frame, e, entryOffsets[e], image.Reserve(kFinePOSRecordSize)});
                finePOSes[previous].next = finePOSes.back().offset;
                previous = finePOSes.size() - 1;
            }
        }
    }
    for (const PlacedFinePOS& placed : finePOSes) {
        if (placed.source->label.empty()) continue;
        if (!labels.emplace(placed.source->label, placed.offset).second) {
            Fail("label \"" + placed.source->label + "\" is used twice");
        }
    }
    for (PlacedFinePOS& placed : finePOSes) {
        placed.firstParaphrase = image.Size();
        image.Reserve(kParaphraseRecordSize * placed.source->paraphrases.size());
    }

    // Entries: headword and the array of their fine parts of speech.
    std::vector<std::uint32_t> headwordOffsets;
    for (std::size_t e = 0; e < source.entries.size(); ++e) {
        const std::uint32_t headword = image.Text(source.entries[e].headword);
        headwordOffsets.push_back(headword);
        image.Align();
        const std::uint32_t array = image.Size();
        for (std::size_t index : listed[e]) image.AppendU32(finePOSes[index].offset);
        const std::uint32_t count = static_cast<std::uint32_t>(listed[e].size());
        std::uint32_t w0 = headword, w1 = array;
        if (version == CompiledDictVersion::V40) {
            const std::uint32_t low = count > 127 ? count - 127 : count;
            if (count > 127) w0 |= 1u << 25;
            w1 |= low << 25;
        } else {
            w0 |= (count / 128) << 25;
            w1 |= (count % 128) << 25;
        }
        image.PutU32(entryOffsets[e], w0);
        image.PutU32(entryOffsets[e] + 4, w1);
    }

    for (const PlacedFinePOS& placed : finePOSes) {
        const SourceFinePOS& finePOS = *placed.source;
        if (finePOS.priorityClass > 7) Fail("priority class above 7");
        if (finePOS.category > 0x7FFF) Fail("category code above 15 bits");
        if (finePOS.paraphrases.size() > kMaxParaphraseCount) {
            Fail("more than 63 translations in one fine part of speech");
        }
        if (!finePOS.reference.empty() && !finePOS.paraphrases.empty()) {
            Fail("a fine part of speech that refers to another has no translations of its own");
        }
        std::uint32_t w[7] = {};
        w[0] = placed.entry | std::uint32_t{finePOS.priorityClass} << 25 |
               std::uint32_t{finePOS.w0Bit28} << 28 | std::uint32_t{finePOS.w0Bit29} << 29 |
               std::uint32_t{finePOS.w0Bit30} << 30 | std::uint32_t{finePOS.w0Bit31} << 31;
        w[1] = finePOS.score;
        w[2] = image.Shared(AttributeBlock(finePOS.attributes, version));
        if (finePOS.w2Bit25) w[2] |= 1u << 25;
        if (finePOS.w2Bit26) w[2] |= 1u << 26;
        if (finePOS.flag30) {
            if (!bits.flag30) Fail("version 4.0 has no flag for entry operation 30");
            w[2] |= bits.flag30;
        }
        w[3] = finePOS.category | static_cast<std::uint32_t>(finePOS.paraphrases.size()) << 15;
        if (!finePOS.reference.empty()) {
            auto target = labels.find(finePOS.reference);
            if (target == labels.end()) Fail("unknown label \"" + finePOS.reference + "\"");
            w[2] |= bits.reference;
            w[4] = target->second;
        } else {
            image.Align();
            w[4] = image.Size();
            for (std::size_t p = 0; p < finePOS.paraphrases.size(); ++p) {
                image.AppendU32(placed.firstParaphrase +
                                static_cast<std::uint32_t>(p * kParaphraseRecordSize));
            }
        }
        int nextField = 5;
        if (finePOS.domainWeights) {
            if (finePOS.domainWeights->size() > 255) Fail("more than 255 domain weights");
            std::string list(1, static_cast<char>(finePOS.domainWeights->size()));
            for (const DomainWeight& weight : *finePOS.domainWeights) {
                char element[kDomainWeightSize];
                byte_order::StoreLittle32(element, weight.domain);
                byte_order::StoreLittle16(element + 4, weight.weight);
                list.append(element, sizeof element);
            }
            w[2] |= bits.hasDomainWeights;
            w[5] = image.Shared(list);
            nextField = 6;
        }
        if (placed.next) {
            w[2] |= bits.hasNextCaseFrame;
            w[nextField] = placed.next;
        }
        for (int i = 0; i < 7; ++i) image.PutU32(placed.offset + 4 * i, w[i]);

        const std::string& headword = source.entries[placed.entryIndex].headword;
        for (std::size_t p = 0; p < finePOS.paraphrases.size(); ++p) {
            const SourceParaphrase& paraphrase = finePOS.paraphrases[p];
            const std::uint32_t at =
                placed.firstParaphrase + static_cast<std::uint32_t>(p * kParaphraseRecordSize);
            if (paraphrase.japaneseClass > 0x1FF) Fail("Japanese class above 9 bits");
            if (paraphrase.value2 > 3) Fail("2-bit translation value above 3");
            std::uint32_t pw[7] = {};
            pw[0] = paraphrase.keyNumber
                        ? *paraphrase.keyNumber
                        : MakeTranslationKeyNumber(headword, finePOS.category, paraphrase.text);
            pw[1] = placed.offset;
            pw[2] = image.Text(paraphrase.text);
            pw[3] = paraphrase.value16 | std::uint32_t{paraphrase.japaneseClass} << 16 |
                    std::uint32_t{paraphrase.value2} << 25 | std::uint32_t{paraphrase.flag27} << 27;
            int field = 4;
            if (paraphrase.semanticSlots) {
                pw[2] |= 1u << 25;
                pw[field++] = image.Shared(SemanticSlotBytes(*paraphrase.semanticSlots));
            }
            if (paraphrase.note) {
                pw[2] |= 1u << 26;
                pw[field++] = image.Text(*paraphrase.note);
            }
            if (paraphrase.domains) {
                pw[2] |= 1u << 27;
                pw[field++] = image.Shared(DomainSetBytes(*paraphrase.domains, version));
            }
            for (int i = 0; i < 7; ++i) image.PutU32(at + 4 * i, pw[i]);
        }
    }

    // The entry list in source order, then the sorted index.
    image.Align();
    const std::uint32_t entryList = image.Size();
    for (std::uint32_t offset : entryOffsets) image.AppendU32(offset);
    image.AppendU32(0);
    std::vector<std::size_t> order(source.entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareHeadwords(source.entries[a].headword.c_str(),
                                source.entries[b].headword.c_str()) < 0;
    });
    const std::uint32_t sortedHeadwords = image.Size();
    for (std::size_t e : order) image.AppendU32(headwordOffsets[e]);
    const std::uint32_t sortedEntries = image.Size();
    for (std::size_t e : order) image.AppendU32(entryOffsets[e]);

    std::vector<std::string> formWords;
    for (const std::string& word : source.grammaticalFormWords) {
        formWords.push_back(ej::LowerAscii(word));
    }
    std::sort(formWords.begin(), formWords.end(), [](const std::string& a, const std::string& b) {
        return CompareHeadwords(a.c_str(), b.c_str()) < 0;
    });
    formWords.erase(std::unique(formWords.begin(), formWords.end()), formWords.end());
    std::vector<std::uint32_t> formWordTexts;
    for (const std::string& word : formWords) formWordTexts.push_back(image.Text(word));
    image.Align();
    const std::uint32_t formWordArray = image.Size();
    for (std::uint32_t text : formWordTexts) image.AppendU32(text);

    std::uint32_t idiomTable = 0;
    if (source.hasIdiomTable) {
        std::array<std::pair<std::uint32_t, std::uint32_t>, kIdiomListCount> lists{};
        for (std::size_t k = 0; k < kIdiomListCount; ++k) {
            std::vector<std::uint32_t> texts;
            for (const auto& item : source.idiomLists[k]) texts.push_back(image.Text(item.first));
            image.Align();
            lists[k] = {image.Size(), static_cast<std::uint32_t>(texts.size())};
            for (std::size_t i = 0; i < texts.size(); ++i) {
                image.AppendU32(texts[i]);
                image.AppendU32(source.idiomLists[k][i].second);
            }
        }
        idiomTable = image.Size();
        for (const auto& [offset, count] : lists) {
            image.AppendU32(offset);
            image.AppendU32(count);
        }
    }
    if (image.Size() > kOffsetMask) Fail("the dictionary does not fit in 32 MiB");

    image.PutBytes(0, MagicOf(version));
    image.PutU32(kStampAt, StampOf(version));
    image.PutU16(kNumberAt, source.number);
    image.PutU32(kEntryListAt, entryList);
    image.PutU32(kEntryCountAt, static_cast<std::uint32_t>(source.entries.size()));
    image.PutU32(kSortedEntriesAt, sortedEntries);
    image.PutU32(kSortedCountAt, static_cast<std::uint32_t>(source.entries.size()));
    image.PutU32(kIdiomTableAt, idiomTable);
    image.PutU32(kSortedHeadwordsAt, sortedHeadwords);
    image.PutU32(kGrammaticalFormWordsAt, formWords.empty() ? 0 : formWordArray);
    image.PutU32(kGrammaticalFormWordCountAt, static_cast<std::uint32_t>(formWords.size()));
    image.PutBytes(kDomainSetAt, DomainSetBytes(source.domains, version));
    if (version == CompiledDictVersion::V50) image.PutU32(kTrailerAt, source.trailer);
    return image.Take();
}
