// The subject domains of a sentence: which are selected in advance and what
// evidence the sentence's readings give for each.
#pragma once

#include <array>
#include <cstdint>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

inline constexpr int kDomainCount = 80;
inline constexpr std::uint32_t kOrdinaryText = 61;
inline constexpr std::uint32_t kTechnicalText = 62;
inline constexpr int kTechnicalDomain = 1;

// Domain d is bit d - 1 of the set; numbers outside 1..80 are never in it.
bool HasDomain(const CategorySet& set, std::uint32_t domain);
void AddDomain(CategorySet& set, std::uint32_t domain);
inline bool IsDomainNumber(std::uint32_t domain) { return domain >= 1 && domain <= kDomainCount; }
// Notes a domain number outside 1..80 found in a reading of that headword.
void ReportBadDomain(const FinePOS_EX& reading, std::uint32_t domain);

struct DomainMatch {
    bool technicalMatch = false;
    bool activeMatch = false;
    bool Any() const { return technicalMatch || activeMatch; }
};

class DomainState {
  public:
    std::uint32_t code = kOrdinaryText;
    std::array<std::uint32_t, kDomainCount + 1> counts{};  // indexed by domain number
    CategorySet selected;

    bool IsActive(std::uint32_t domain) const;
    bool IsNeutral() const;
    void Merge(const CategorySet& set) { selected |= set; }
    CategorySet ActiveSet() const;
    // A domain number outside 1..80 in the reading is left out, with a diagnostic.
    DomainMatch FinePOSDomainMatch(const FinePOS_EX& reading) const;
    DomainMatch ParaphraseDomainMatch(const Paraphrase_EX& translation) const;
    bool FinePOSInActiveDomain(const FinePOS_EX& reading) const {
        return FinePOSDomainMatch(reading).Any();
    }
    bool ParaphraseInActiveDomain(const Paraphrase_EX& translation) const {
        return ParaphraseDomainMatch(translation).Any();
    }
};

}  // namespace ej
