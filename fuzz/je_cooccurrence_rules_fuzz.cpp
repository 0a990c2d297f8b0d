// Co-occurrence dictionary rule pages of any content: the first input byte
// picks one to three rule pages (their index keys from the next bytes), the
// rest are their bytes. Rule searches stay inside the pages; a rule added and
// deleted by the editor either is refused or leaves a file whose pages read.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "je-engine/lookup/cooccurrence_editor.h"

namespace {

using namespace je::cooccurrence_format;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    const int pages = 1 + data[0] % 3;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 8, size - 8);
    const std::size_t share = rest.size() / static_cast<std::size_t>(pages);
    std::string bytes = je::CooccurrenceEditor::kyoki_file_create();
    bytes.resize(kPagesAt + static_cast<std::size_t>(pages) * kPageBytes, '\0');
    PutInt16(bytes, kRuleCountAt, pages);
    for (int i = 0; i < pages; ++i) {
        const std::size_t entry = kRuleIndexAt + static_cast<std::size_t>(i) * kIndexEntryBytes;
        bytes[entry] = static_cast<char>('a' + i * 4 + data[1 + i] % 4);
        PutInt16(bytes, entry + kIndexKeyBytes, i);
        const std::string_view page = rest.substr(i * share, std::min(share, kPageBytes));
        PutInt16(bytes, entry + kIndexKeyBytes + 2, static_cast<int>(page.size()));
        bytes.replace(kPagesAt + static_cast<std::size_t>(i) * kPageBytes, page.size(), page);
    }
    const auto dictionary = je::CooccurrenceDictionary::FromBytes(bytes);
    for (const char* headword : {"a", "b", "e", "f", "k", "z"})
        if (dictionary.kyoki_rule_search(headword).size() > 100) __builtin_trap();
    je::CooccurrenceEditor editor(dictionary);
    try {
        const std::string headword(1, static_cast<char>('a' + data[4] % 12));
        const int number =
            editor.kyoki_rule_insert(je::KyokiRule{headword, "v", 0, 0, "verb", "r"});
        if (number < 1) __builtin_trap();
        editor.kyoki_rule_delete(headword, "v", "verb", number);
        if (editor.Dictionary().kyoki_rule_search(headword).size() > 100) __builtin_trap();
    } catch (const je::CooccurrenceDictionaryError&) {
    }
    return 0;
}
