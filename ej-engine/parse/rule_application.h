// What one grammar rule does to its daughters' features: the constraint tests
// (on single bundles and on a group's union bundle), the feature program that
// computes the mother's parts, and the templates that finish the mother's
// bundle.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ej-engine/parse/feature_bundle.h"
#include "ej-engine/parse/grammar_tables.h"

namespace ej {

// A part of the mother computed by a feature program.
struct ComputedPart {
    bool present = false;
    std::uint16_t setCode = 0;
    std::array<std::uint16_t, grammar_layout::feature_set::kMaxWords> words{};
};
using ComputedParts = std::array<ComputedPart, 3>;

using ConstraintIndices = std::array<std::uint16_t, 3>;

// An item's bundle passes where its words have every required bit and no
// forbidden one; a group's union bundle where it has the required bits.
bool PassesConstraints(const GrammarTables& grammar, BundleView bundle,
                       const ConstraintIndices& indices, bool itemSense);

// Most rules check nothing on a side: that is answered here, without a call,
// for every daughter tried.
inline bool PassesItemConstraints(const GrammarTables& grammar, BundleView bundle,
                                  const ConstraintIndices& indices) {
    return (indices[0] | indices[1] | indices[2]) == 0 ||
           PassesConstraints(grammar, bundle, indices, true);
}
inline bool PassesGroupConstraints(const GrammarTables& grammar, BundleView unionBundle,
                                   const ConstraintIndices& indices) {
    return (indices[0] | indices[1] | indices[2]) == 0 ||
           PassesConstraints(grammar, unionBundle, indices, false);
}

// Runs the rule's feature operations; nothing when an agreement or a
// free-feature equality fails. A unary rule passes no right bundle.
std::optional<ComputedParts> RunFeatureProgram(const GrammarTables& grammar,
                                               const GrammarRule& rule, BundleView left,
                                               BundleView right);
// The same into the caller's parts, for the parse's inner loop: false when it fails.
bool RunFeatureProgramInto(const GrammarTables& grammar, const GrammarRule& rule, BundleView left,
                           BundleView right, ComputedParts& mother);
// Which daughters the feature program reads. A program that reads no right
// daughter makes one mother (or fails) for all the right daughters of a left one.
struct ProgramReads {
    bool left = false;
    bool right = false;
};
ProgramReads ReadsOfProgram(const GrammarTables& grammar, const GrammarRule& rule);

// The mother's bundle; nothing when the rule has no template and nothing was
// computed.
std::optional<FeatureBundle> ApplyTemplates(const GrammarTables& grammar,
                                            const ComputedParts& parts, const GrammarRule& rule);
// The same into the caller's bundle: false when nothing is made.
bool ApplyTemplatesInto(const GrammarTables& grammar, const ComputedParts& parts,
                        const GrammarRule& rule, FeatureBundle& bundle);

}  // namespace ej
