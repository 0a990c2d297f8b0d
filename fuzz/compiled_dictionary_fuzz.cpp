// Opens any input as a compiled dictionary of both versions and reads every
// record it reaches: a damaged file must give CorruptDictionary, never a
// crash, a hang or a read outside the file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ej-engine/dictionary/compiled_dictionary_file.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/compiled_learning_interface.h"
#include "ej-engine/dictionary/dictionary_exceptions.h"

namespace {

// Attributes are read from the record at offset itself, paraphrases from the one Resolved returns
// for it.
void ReadFinePOS(ej::CompiledDictionaryFile& file, std::uint32_t offset) {
    const ej::CompiledFinePOSRecord finePOS = file.FinePOS(offset);
    file.Attributes(finePOS, true);
    file.Attributes(finePOS, false);
    file.DomainWeights(offset);
    const ej::CompiledFinePOSRecord resolved = file.Resolved(offset);
    for (std::uint32_t i = 0; i < resolved.ParaphraseCount(); ++i) {
        const ej::CompiledParaphraseRecord paraphrase =
            file.Paraphrase(file.ParaphraseAt(resolved, i));
        file.ParaphraseText(paraphrase);
        file.Note(paraphrase);
        file.PhrasePattern(paraphrase);
        file.ParaphraseDomains(paraphrase);
        file.SemanticSlots(paraphrase);
    }
    // A zero offset ends the chain of case frames. In a damaged file the chain can lead back into
    // itself, so the step count ends it too: with a MaxChainLength of 3 at most four frames are
    // read.
    std::uint64_t steps = 0;
    for (std::uint32_t frame = resolved.offset; frame && steps <= file.MaxChainLength(); ++steps) {
        frame = file.FinePOS(frame).NextCaseFrame();
    }
}

void Walk(ej::CompiledDictionaryFile& file) {
    // One budget for both loops below: an entry with five fine POS records costs six, one for
    // itself and five for them. It keeps a damaged list or a huge count from running on.
    int budget = 2000;
    // The list holds four-byte entry offsets and ends at a zero.
    for (std::uint32_t at = file.EntryListStart(); file.EntryAt(at) != 0 && budget-- > 0; at += 4) {
        const std::uint32_t entryOffset = file.EntryAt(at);
        const ej::CompiledEntryRecord entry = file.Entry(entryOffset);
        file.Headword(entryOffset);
        for (std::uint32_t i = 0; i < entry.finePOSCount && budget-- > 0; ++i) {
            ReadFinePOS(file, file.FinePOSAt(entry, i));
        }
    }
    for (std::uint32_t i = 0; i < file.SortedCount() && i < 64; ++i) {
        const std::string word(file.SortedHeadword(i));
        for (std::uint32_t entry : file.Lookup(word)) file.Headword(entry);
        // Besides the word itself, looks up a longer key and its first half; for a word of one
        // byte that half is the empty string.
        file.Lookup(word + "x");
        file.Lookup(word.substr(0, word.size() / 2));
        file.IsGrammaticalFormWord(word);
    }
    for (std::size_t k = 0; k < 8; ++k) file.Idioms(k);
}

// The same through the dictionary model: entries, their iterators and keys.
void WalkModel(const ej::Dictionary_EX& dictionary) {
    // Shared by the entry, fine POS, paraphrase and prefix loops; the case frame loop draws
    // nothing from it. Once it is spent it stays at or below zero, so every later loop that tests
    // it stops at once.
    int budget = 500;
    for (auto entries = dictionary.rep()->BeginEntries(); !entries.AtEnd() && budget-- > 0;
         entries.Next()) {
        const ej::Entry_EX entry = entries.Current();
        dictionary.LookupString(entry.GetText());
        for (auto finePOSes = entry.GetFinePOSes(); !finePOSes.AtEnd() && budget-- > 0;
             finePOSes.Next()) {
            const ej::FinePOS_EX finePOS = finePOSes.Current();
            finePOS.rep().GetFeatureStringsPointer(finePOS.key());
            finePOS.rep().GetPrincipalFinePOS(finePOS.key());
            for (auto frames = finePOS.GetCFs(); !frames.AtEnd(); frames.Next()) frames.Current();
            for (auto paraphrases = finePOS.GetParaphrases(); !paraphrases.AtEnd() && budget-- > 0;
                 paraphrases.Next()) {
                const ej::Paraphrase_EX paraphrase = paraphrases.Current();
                ej::CaseSlots slots;
                paraphrase.rep().GetCaseSlots(slots, paraphrase.key());
                MakeLearningKey(finePOS, paraphrase);
            }
        }
    }
    for (auto prefix = dictionary.rep()->LookupPrefix("a"); !prefix.AtEnd() && budget-- > 0;
         prefix.Next()) {
        prefix.Current();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made once per process and reused for each input; the process id keeps fuzzers running side
    // by side from overwriting each other's file.
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("compiled-dictionary-fuzz-" + std::to_string(getpid())))
                                        .string();
    // Mode "wb" empties the file first, so a shorter input keeps no tail of the one before.
    // Closing it flushes the bytes before the readers open it.
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    } else {
        return 0;
    }
    for (ej::CompiledDictVersion version :
         {ej::CompiledDictVersion::V40, ej::CompiledDictVersion::V50}) {
        // A try for each version, so that a refusal by the first still lets the second read the
        // file. Any other exception leaves the function and counts as a finding.
        try {
            ej::CompiledDictionaryFile file(path, version);
            Walk(file);
        } catch (const ej::CorruptDictionary&) {
        }
    }
    try {
        // The model is opened as version 5.0 only, through a descriptor that UniqueFd owns.
        WalkModel(
            ej::CreateCompiled50(win32::UniqueFd(open(path.c_str(), O_RDONLY | O_CLOEXEC)), path));
    } catch (const ej::CorruptDictionary&) {
    }
    return 0;
}
