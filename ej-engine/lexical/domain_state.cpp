/*
 * Decides which subject domains are active for a sentence and tests readings and translations
 * against them. A domain is active when it is in the selected set or when its evidence count is 3
 * or more. The match functions read this state without changing it and answer separately for the
 * technical domain and for active domains.
 */
#include "ej-engine/lexical/domain_state.h"

#include <string>

#include "ej-engine/lexical/engine_diagnostics.h"
#include "ej-engine/lexical/reading_properties.h"

namespace ej {

// Domain 33 is bit 32 of the set, so it sits in word 1 at bit 0. Zero has to be turned away first,
// because domain - 1 would wrap round.
bool HasDomain(const CategorySet& set, std::uint32_t domain) {
    if (!IsDomainNumber(domain)) return false;
    const std::uint32_t bit = domain - 1;
    return (set.words[bit / 32] >> (bit % 32)) & 1u;
}

void AddDomain(CategorySet& set, std::uint32_t domain) {
    if (!IsDomainNumber(domain)) return;
    const std::uint32_t bit = domain - 1;
    set.words[bit / 32] |= 1u << (bit % 32);
}

void ReportBadDomain(const FinePOS_EX& reading, std::uint32_t domain) {
    const std::string headword = reading.GetEntry().GetText();
    ReportDiagnostic("domain " + std::to_string(domain) + " of " + headword +
                         " is outside 1 to 80; the reading's domain is ignored",
                     "bad domain " + std::to_string(domain));
}

// The range check comes first because counts has 81 places, and a larger number would read past
// its end.
bool DomainState::IsActive(std::uint32_t domain) const {
    return IsDomainNumber(domain) && (HasDomain(selected, domain) || counts[domain] > 2);
}

bool DomainState::IsNeutral() const {
    if (code != kOrdinaryText || !selected.IsEmpty()) return false;
    for (int d = 1; d <= kDomainCount; ++d) {
        if (counts[d] > 2) return false;
    }
    return true;
}

CategorySet DomainState::ActiveSet() const {
    CategorySet set = selected;
    for (int d = 1; d <= kDomainCount; ++d) {
        if (counts[d] > 2) AddDomain(set, d);
    }
    return set;
}

DomainMatch DomainState::FinePOSDomainMatch(const FinePOS_EX& reading) const {
    DomainMatch match;
    for (const FinePOSPair& pair : DomainWeights(reading)) {
        // Under technical text, domain 1 matches even if it is neither selected nor counted often
        // enough to be active.
        if (code == kTechnicalText && pair.first == kTechnicalDomain) match.technicalMatch = true;
        if (!IsDomainNumber(pair.first)) {
            ReportBadDomain(reading, pair.first);
            continue;
        }
        if (IsActive(pair.first)) match.activeMatch = true;
    }
    return match;
}

DomainMatch DomainState::ParaphraseDomainMatch(const Paraphrase_EX& translation) const {
    DomainMatch match;
    const CategorySet set = translation.rep().GetParaphraseCategorySet(translation.key());
    // Most translations name no domain; the parser asks for every one it scores.
    if (set.IsEmpty()) return match;
    if (code == kTechnicalText && HasDomain(set, kTechnicalDomain)) match.technicalMatch = true;
    // One active domain settles the answer, so the loop stops there.
    for (int d = 1; d <= kDomainCount && !match.activeMatch; ++d) {
        if (HasDomain(set, d) && IsActive(d)) match.activeMatch = true;
    }
    return match;
}

}  // namespace ej
