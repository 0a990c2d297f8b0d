// Parts of personal and company names: a full name's katakana rendering is
// split over its words, and later nodes holding one part alone get that
// part's rendering.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace je {

struct TransferState;

inline constexpr int kNameParts = 100;
inline constexpr std::size_t kNameWordMax = 43;

struct NamePart {
    std::string word;
    std::string rendering;
};

void person_name_split(TransferState& state, int node);
void company_name_split(TransferState& state, int node);
void name_parts_apply(TransferState& state);
void name_parts_clear(TransferState& state);
int word_count(std::string_view text);
int katakana_run_count(std::string_view text);
void name_parts_store(TransferState& state, std::string_view words, std::string_view text);
void name_parts_store_div(TransferState& state, std::string_view div, std::string_view surface,
                          std::string_view rendering);

}  // namespace je
