// Replacement words for an English word of a translation: the forms of "be",
// the other words of a closed class, or the word's other inflected forms.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/engine_lists.h"
#include "je-engine/api/jemt.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/entries/entry_operations.h"
#include "je-engine/generation/english_word_form.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/translation/engine_irregular_forms.h"

using namespace je;

namespace {

constexpr std::int32_t kFailure = 1;
constexpr std::int32_t kErrorEmptyWord = 401;
constexpr std::int32_t kErrorNotAscii = 402;
constexpr std::int32_t kErrorNoFormCode = 600;

struct WordClass {
    const char* code;
    std::vector<std::string> words;
};

const WordClass kClasses[] = {
    {"det", {"a", "an", "the", "my", "your", "his", "her", "its", "our", "their"}},
    {"cj", {"and", "but", "because", "or"}},
    {"pre", {"at", "for", "from", "in", "into", "of", "on", "to", "with", "without"}},
};
const std::vector<std::string> kFormsOfBe = {"am", "are", "is", "was", "were", "been", "being"};

// The English forms of the engine's irregular table, read from the data
// directories on first use; without the table only the rules apply.
class WordFormTable {
  public:
    // The paradigm of a word under its part of speech; a noun with an
    // irregular row takes that row's plural.
    std::vector<std::string> Paradigm(const std::string& base, const std::string& pos) {
        Load();
        // The cells of one paradigm are given back, but none may be left
        // from a call that failed half way.
        prop_area_reset(*area_);
        const bool irregularNoun = pos.starts_with("n") && irregular_.Find(base + "&");
        const EnglishWordForms forms(*area_, irregular_, {"space", {}});
        std::vector<std::string> out;
        forms.english_paradigm(base, pos, irregularNoun ? "1" : "", out);
        return out;
    }

  private:
    void Load() {
        if (loaded_) return;
        loaded_ = true;
        irregular_ = LoadEngineIrregularForms();
    }

    bool loaded_ = false;
    IrregularForms irregular_;
    std::unique_ptr<PropArea> area_ = std::make_unique<PropArea>();
};

WordFormTable& word_forms() {
    static WordFormTable table;
    return table;
}

// The forms of the word's base: the word itself or a root the suffix rules
// give for it, whichever has the word among its forms; none when no base
// does (the word has no form code).
std::optional<std::vector<std::string>> FormsOfBase(const std::string& word,
                                                    const std::string& pos) {
    // A root whose forms hold the word comes before the word as its own
    // base, the one with most of the ending taken off ("watch" before
    // "watche") first; the suffix rules list those last.
    std::vector<std::string> bases;
    std::string roots;
    for (const char* code : {"n", "v", "adj", "adv"})
        if (pos.starts_with(code) && genkei_list(word, code, roots) == 0) break;
    for (const std::string& root : split_items(roots, '\x11'))
        if (!root.empty() && root != word) bases.insert(bases.begin(), root);
    bases.push_back(word);
    for (const std::string& base : bases) {
        std::vector<std::string> forms = word_forms().Paradigm(base, pos);
        if (forms.empty()) continue;
        if (base != word && std::find(forms.begin(), forms.end(), word) == forms.end()) continue;
        forms.insert(forms.begin(), base);
        return forms;
    }
    return std::nullopt;
}

std::int32_t replacement_words(int mode, const char* word, const char* pos,
                               std::vector<std::string>& offered) {
    if (!word || !*word) {
        engine_error_set(kErrorEmptyWord);
        return kErrorEmptyWord;
    }
    const std::string text = word;
    if (std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; })) {
        engine_error_set(kErrorNotAscii);
        return kErrorNotAscii;
    }
    const std::string posText = pos ? pos : "";
    auto offer = [&](const std::vector<std::string>& words) {
        for (const std::string& w : words)
            if (w != text && std::find(offered.begin(), offered.end(), w) == offered.end())
                offered.push_back(w);
    };
    if (text == "be") {
        offer(kFormsOfBe);
        return 0;
    }
    const WordClass& determiners = kClasses[0];
    if (posText.empty() && std::find(determiners.words.begin(), determiners.words.end(), text) !=
                               determiners.words.end()) {
        offer(determiners.words);
        return 0;
    }
    for (const WordClass& wordClass : kClasses)
        if (wildcard_match(wordClass.code, posText.c_str()) == 0) {
            offer(wordClass.words);
            return 0;
        }
    if (mode == 0) {
        const std::optional<std::vector<std::string>> forms = FormsOfBase(text, posText);
        if (!forms) {
            engine_error_set(kErrorNoFormCode);
            return kErrorNoFormCode;
        }
        offer(*forms);
        return 0;
    }
    offer(word_forms().Paradigm(text, posText));
    return 0;
}

}  // namespace

// Mode 0 offers substitutes, any other mode the word's inflected forms; the
// paradigm gives every form, so the number does not narrow it.
int jemt_kani_chikan(int mode, const char* englishWord, const char* pos, const char*, char*** out) {
    if (out) *out = nullptr;
    return run_export(kFailure, [&]() -> std::int32_t {
        std::vector<std::string> offered;
        if (std::int32_t code = replacement_words(mode, englishWord, pos, offered)) return code;
        static EngineList list;
        if (out) *out = list.assign(std::move(offered));
        return 0;
    });
}
