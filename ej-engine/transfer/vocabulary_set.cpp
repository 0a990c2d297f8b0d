/*
 * Collects the symbol codes that a tree's strings can produce, then tests rules against them.
 * BuildVocabularySet clears the set, visits the nodes in pre-order and hands their names and texts
 * to AddSymbolCodes, which walks one trie from the front of the text and one from its end.
 * VocabularyAllows only reads the set, so it has to be rebuilt for a tree before rules are tested
 * on that tree.
 */
#include "ej-engine/transfer/vocabulary_set.h"

#include <algorithm>

#include "ej-engine/dictionary/semantic_categories.h"

namespace ej {

namespace {

void SetCode(const SymbolTrie& trie, std::uint16_t code, VocabularySet& set) {
    // Code 0 marks a trie node without a symbol and sets nothing. baseWord counts 32-bit words, so
    // baseWord 3 with code 5 sets bit 101.
    if (code != 0) set.Set(trie.baseWord * 32u + code);
}

// Walks the trie over the characters the next function gives (0 at the end).
template <typename NextCharacter>
void WalkTrie(const SymbolTrie& trie, NextCharacter next, VocabularySet& set) {
    const TrieNode* node = &trie.root;
    for (int c = next(); c >= 0; c = next()) {
        const TrieNode* match = nullptr;
        // Children are stored in descending order: a smaller one ends the scan.
        for (std::uint16_t i = 0; i < node->childCount; ++i) {
            const TrieNode& child = trie.nodes[node->firstChild + i];
            if (child.character == c) {
                match = &child;
                break;
            }
            if (child.character < c) break;
        }
        if (!match) return;
        // Set at every matched character, so a text that runs past the trie keeps the codes of its
        // matched beginning. The whole code below needs the text to end exactly on a node.
        SetCode(trie, match->prefixCode, set);
        node = match;
    }
    SetCode(trie, node->wholeCode, set);
}

}  // namespace

void AddSymbolCodes(const SymbolDictionaryTries& dictionary, std::string_view text,
                    VocabularySet& set) {
    if (text.empty()) return;
    std::size_t forward = 0;
    WalkTrie(
        dictionary.forward,
        [&] { return forward < text.size() ? static_cast<unsigned char>(text[forward++]) : -1; },
        set);
    // Reading backwards turns this trie's prefix codes into codes for the endings of the text.
    std::size_t backward = text.size();
    WalkTrie(
        dictionary.backward,
        [&] { return backward > 0 ? static_cast<unsigned char>(text[--backward]) : -1; }, set);
}

void BuildVocabularySet(const JapaneseTreeNode& root, const TransferTables& tables,
                        VocabularySet& set) {
    using Which = transfer_layout::SymbolDictionary;
    set.Clear();
    const char* const* featureNames = SemanticFeatureNameList();
    for (const JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        AddSymbolCodes(tables.Dictionary(Which::kCategories), CategoryName(node->category), set);
        const CaseSlot& tags = node->features[0];
        for (int i = 0; i < tags.CodeCount(); ++i) {
            const int code = tags.codes[i];
            if (code > 0 && code < SemanticFeatureNameCount()) {
                AddSymbolCodes(tables.Dictionary(Which::kFeatures), featureNames[code], set);
            }
        }
        AddSymbolCodes(tables.Dictionary(Which::kHeadwords), Headword(*node), set);
        AddSymbolCodes(tables.Dictionary(Which::kRelatedHeadwords), RelatedHeadword(*node), set);
        AddSymbolCodes(tables.Dictionary(Which::kJapaneseClasses),
                       JapaneseClassName(node->jcategory), set);
        if (node->jtext)
            AddSymbolCodes(tables.Dictionary(Which::kJapaneseTexts), *node->jtext, set);
    }
}

bool VocabularyAllows(const TreeRule& rule, const VocabularySet& set) {
    // A rule that lists no codes passes.
    return std::all_of(rule.vocabulary.begin(), rule.vocabulary.end(),
                       [&](std::uint16_t code) { return set.Has(code); });
}

}  // namespace ej
