// Word-form helpers of registration: the root-form candidates of an English
// target word, and the stem and conjugation label of a Japanese source word
// (the source part of speech it is registered under).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace je {

constexpr std::size_t kRootSlotBytes = 132;

// Slot 0 the word as given, then the candidates of the suffix rules whose
// pattern matches `pos`, at most `slotLimit` slots in all. 0, or 1 for a word
// longer than 131 bytes or with a blank-separated part longer than 39.
int english_root_candidates(std::string_view pos, std::string_view word, std::size_t slotLimit,
                            std::vector<std::string>& slots);

// Label types: 0 五段, 1 一段, 2 サ変, 3 カ変, 4 形容詞, 5 形容動詞. The word
// is EUC-JP. 0 with the stem and the label ("五か", "下ば", "さざ", "か来",
// "形", "容"), or -1 when the word does not fit the type.
int conjugation_label(int labelType, std::string_view word, std::string& stem, std::string& label);

// Types: 1 五段, 2 一段, 3 カ変, 4 サ変, 5 形容詞, 6 形容動詞, 7 連体 endings,
// 8 any. 0 with the class code followed by the stem ("/vG." and 来 for 来る
// of type 3), or -1 when the word (EUC-JP) has an odd length or does not
// fit the type; types 1 to 5 need two characters.
int conjugation_class_code(int type, std::string_view word, std::string& out);

// Every label conjugation_label can give, in a fixed order.
std::vector<std::string> conjugation_labels_all();

}  // namespace je
