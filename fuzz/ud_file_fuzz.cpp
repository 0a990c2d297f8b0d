// Opens any input as a user dictionary, reads every entry and edits it:
// failures must be the dictionary's own exceptions, never a crash or hang.
#include <cstdint>
#include <optional>

#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/ud_file.h"
#include "fuzz/fuzz_file_support.h"
#include "platform/com/hresult_error.h"

namespace {

ej::UDEntryInOSS_EX Noun(const std::u16string& word) {
    ej::UDEntryInOSS_EX entry;
    entry.SourcePOS = ej::UDEntryInOSS_EX::Noun;
    entry.SourceInflection[0] = word;
    entry.TranslationBaseForm = u"\u8A33";
    return entry;
}

// Each edit on its own: one refused edit must not stop the others.
template <class Edit>
void TryEdit(Edit edit) {
    try {
        edit();
    } catch (const ej::NonUniqueEntry&) {
    } catch (const ej::InvalidEntry&) {
    } catch (const HResultError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInputFile input(data, size);
    if (!input.Ok()) return 0;
    try {
        ej::UDFile_EX_50 file(input.Name(), false);
        std::optional<ej::UDEntryInOSS_EX> first;
        for (auto it = file.Begin(); !it->AtEnd(); it->Next()) {
            ej::UDEntryInOSS_EX entry;
            it->Current(entry);
            file.FindMatchingEntries(entry.LeaderForm(), nullptr);
            if (!first) first = entry;
        }
        TryEdit([&] { file.AddEntry(Noun(u"fuzz")); });
        if (first) {
            TryEdit([&] { file.ReplaceEntry(*first, Noun(u"replaced")); });
            TryEdit([&] { file.DeleteEntry(Noun(u"fuzz")); });
        }
    } catch (const FileException&) {
    } catch (const ej::CorruptUDFile&) {
    } catch (const ej::WrongFileVersion&) {
    } catch (const ej::WrongLanguagePair&) {
    }
    return 0;
}
