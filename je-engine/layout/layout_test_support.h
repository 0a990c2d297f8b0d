// A small word list standing in for the morphological analysis in the
// layout conversion's tests, and UTF-8 helpers.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/layout/layout_analysis.h"
#include "je-engine/layout/layout_text.h"
#include "platform/win32/codepage.h"

namespace je::layout_testing {

inline std::string Euc(std::string_view utf8) {
    return ::WideToMultiByte(20932, ::Utf8ToUtf16(utf8));
}
inline std::string Utf8(std::string_view euc) {
    return ::Utf16ToUtf8(::MultiByteToWide(20932, euc));
}

// Every listed word wherever it occurs, and each character no listed word
// starts at as an unknown word ("未").
class WordListAnalysis : public LayoutAnalysis {
  public:
    struct Entry {
        std::string pos;
        std::string subcategory;
        std::string reading;
    };
    // All UTF-8.
    void Add(std::string_view surface, std::string_view pos, std::string_view subcategory = "",
             std::string_view reading = "") {
        // Adding a surface again replaces its entry, so a surface has one part of speech and one
        // reading.
        words_[Euc(surface)] = {Euc(pos), std::string(subcategory), Euc(reading)};
    }
    int Calls() const { return calls_; }

    std::string Reading(const LatticeWord& word) override {
        const auto found = words_.find(word.surface);
        return found == words_.end() ? std::string() : found->second.reading;
    }

    // Tries each stretch of characters from each start against the list, so overlapping words all
    // come out, ordered by start and then by length. With 学 and 学校 listed, the text 学校 gives 学
    // (start 1, length 1), 学校 (start 1, length 2) and, as nothing listed begins with 校, an unknown
    // word at start 2.
    bool Analyze(std::string_view euc, std::vector<LatticeWord>& out) override {
        ++calls_;
        out.clear();
        std::vector<std::size_t> starts;
        for (std::size_t at = 0; at < euc.size();) {
            starts.push_back(at);
            at += static_cast<std::size_t>(layout::CharAt(euc, at).bytes);
        }
        // The end of the text closes the list of starts, so that starts[j] - starts[i] also
        // measures a word that reaches the end.
        starts.push_back(euc.size());
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            bool any = false;
            for (std::size_t j = i + 1; j < starts.size(); ++j) {
                const std::string piece(euc.substr(starts[i], starts[j] - starts[i]));
                const auto found = words_.find(piece);
                if (found == words_.end()) continue;
                any = true;
                out.push_back(Word(piece, i, j - i, found->second));
            }
            if (!any)
                out.push_back(Word(std::string(euc.substr(starts[i], starts[i + 1] - starts[i])), i,
                                   1, {Euc("未"), "", ""}));
        }
        return true;
    }

  private:
    static LatticeWord Word(std::string surface, std::size_t at, std::size_t length,
                            const Entry& entry) {
        LatticeWord word;
        // Starts count characters from 1, while `at` counts from 0.
        word.start = static_cast<int>(at) + 1;
        word.length = static_cast<int>(length);
        word.surface = std::move(surface);
        word.pos = entry.pos;
        word.subcategory = entry.subcategory;
        // The list stores one form per word, so the form at the word's end and the form of its
        // stem are the same here; an inflected word whose two forms differ cannot be expressed.
        word.leadForm = entry.subcategory;
        return word;
    }
    std::map<std::string, Entry> words_;
    int calls_ = 0;
};

}  // namespace je::layout_testing
