/*
 * Builds the name lookups that the dictionary source parser calls. The category and Japanese class
 * tables are indexed once, and each lambda owns its index, so the result stays usable after
 * DefaultSourceNames returns. Semantic features are looked up in the engine at each call, with
 * code 0 meaning no such name.
 */
#include "tools/dictionary_compiler/source_names.h"

#include <string>
#include <unordered_map>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/semantic_categories.h"

namespace {

using Index = std::unordered_map<std::string, std::uint16_t>;

Index IndexOf(int count, std::string_view (*name)(int)) {
    Index index;
    // Counting down makes the lowest index win for a repeated name: with one name at 3 and 7, the
    // entry for 7 is overwritten by 3.
    for (int i = count - 1; i >= 0; --i)
        index[std::string(name(i))] = static_cast<std::uint16_t>(i);
    return index;
}

std::optional<std::uint16_t> Find(const Index& index, std::string_view name) {
    auto found = index.find(std::string(name));
    return found == index.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

SourceNames DefaultSourceNames() {
    SourceNames names;
    names.category = [index = IndexOf(ej::GrammarSymbolCount(), ej::GrammarSymbolName)](
                         std::string_view name) { return Find(index, name); };
    names.japaneseClass = [index = IndexOf(ej::JapaneseSymbolCount(), ej::JapaneseSymbolName)](
                              std::string_view name) { return Find(index, name); };
    names.semanticFeature = [](std::string_view name) -> std::optional<std::uint16_t> {
        const int code = ej::FindSemanticFeature(name);
        return code == 0 ? std::nullopt : std::optional(static_cast<std::uint16_t>(code));
    };
    return names;
}
