/*
 * Performs a rule's feature work in three stages: constraints test a daughter's bundle, the
 * feature program computes up to three mother parts from the daughters, and the templates pack
 * those parts into one bundle. ComputedParts carries the result from the second stage to the
 * third. The functions returning an optional wrap the Into forms, which reuse the caller's
 * storage. ReadsOfProgram decodes the same opcodes without running them, so a change to the
 * encoding has to be made in both walks.
 */
#include "ej-engine/parse/rule_application.h"

#include <algorithm>

namespace ej {

namespace gl = grammar_layout;

namespace {

constexpr std::uint16_t kFreeSet = gl::feature_set::kFreeFeatureSet;

// Words past the end read as 0, so a short or absent part behaves like one with no bits set.
std::uint16_t WordAt(std::span<const std::uint16_t> words, std::size_t i) {
    return i < words.size() ? words[i] : 0;
}

// A free set holds one id instead of separate feature bits, so an item must match it exactly. A
// group's union can only be asked whether it contains the wanted bits: ids 1 and 2 unite to 3,
// which passes for 1, but also for 3, which neither member has. Passing as a group therefore does
// not prove that a member passes.
bool PartPasses(const BundlePart& part, const FeatureConstraint& c, bool itemSense) {
    if (part.setCode == kFreeSet) {
        const std::uint16_t id = WordAt(part.words, 0);
        const std::uint16_t wanted = WordAt(c.required, 0);
        return itemSense ? id == wanted : (id & wanted) == wanted;
    }
    for (std::size_t i = 0; i < c.required.size(); ++i) {
        if ((WordAt(part.words, i) & c.required[i]) != c.required[i]) return false;
    }
    // Forbidden bits are not tested on a union, since a bit there may come from one member while
    // another lacks it.
    if (!itemSense) return true;
    for (std::size_t i = 0; i < c.forbidden.size(); ++i) {
        if (WordAt(part.words, i) & c.forbidden[i]) return false;
    }
    return true;
}

// Set code 0 means that the part is absent. Words beyond the copied ones stay 0.
ComputedPart FromPart(const BundlePart& part) {
    ComputedPart computed;
    computed.present = part.setCode != 0;
    computed.setCode = part.setCode;
    std::copy_n(part.words.begin(), std::min(part.words.size(), computed.words.size()),
                computed.words.begin());
    return computed;
}

// The feature an agreement names; nothing for an index outside the set.
const FeatureDef* FeatureOf(const FeatureTables& tables, std::uint16_t setCode,
                            std::uint16_t index) {
    const auto features = tables.FeaturesOf(setCode);
    return index < features.size() ? &features[index] : nullptr;
}

// Agreement reads and writes two bits at the feature's position whatever its
// width: the first two bits of a verb's agreement are its subject's number.
FeatureDef AgreementBits(const FeatureDef& def) {
    FeatureDef bits;
    bits.width = 2;
    bits.position = def.position;
    return bits;
}

}  // namespace

bool PassesConstraints(const GrammarTables& grammar, BundleView bundle,
                       const ConstraintIndices& indices, bool itemSense) {
    // An empty bundle has no parts to test, so it passes only if no part is constrained.
    if (bundle.empty()) {
        return std::all_of(indices.begin(), indices.end(), [](auto i) { return i == 0; });
    }
    for (int part = 1; part <= 3; ++part) {
        // Parts are numbered from 1 and the indices from 0; index 0 means no constraint on that
        // part.
        const std::uint16_t index = indices[part - 1];
        if (index == 0) continue;
        if (!PartPasses(LocatePart(grammar.Features(), bundle, part), grammar.Constraint(index),
                        itemSense)) {
            return false;
        }
    }
    return true;
}

std::optional<ComputedParts> RunFeatureProgram(const GrammarTables& grammar,
                                               const GrammarRule& rule, BundleView left,
                                               BundleView right) {
    ComputedParts mother;
    if (!RunFeatureProgramInto(grammar, rule, left, right, mother)) return std::nullopt;
    return mother;
}

// Interprets the program with two registers: current holds the part made by kind 1 in modes 2 and
// 3, agreement the bits from mode 1, and kind 4 stores either one in the mother. The mother is
// cleared first, so the caller can reuse it, but after a false return it may be partly filled.
bool RunFeatureProgramInto(const GrammarTables& grammar, const GrammarRule& rule, BundleView left,
                           BundleView right, ComputedParts& mother) {
    const FeatureTables& tables = grammar.Features();
    const auto program = grammar.Program(rule);
    mother = ComputedParts{};
    ComputedPart current;
    std::uint16_t agreement = 0;
    for (std::size_t at = 0; at < program.size();) {
        const std::uint16_t opcode = program[at];
        const unsigned kind = (opcode >> gl::op::kKindShift) & gl::op::kKindMask;
        const unsigned mode = (opcode >> gl::op::kModeShift) & gl::op::kModeMask;
        // The case-slot operations end the walk without failing it: what has been computed so far
        // stands.
        if (mode >= gl::op::kFirstSlotMode) break;
        const int destination = (opcode >> gl::op::kDestinationShift) & gl::op::kPartMask;
        const int source = opcode & gl::op::kPartMask;
        const std::size_t length = mode == gl::op::kOperandMode ? 3 : 1;
        // An operation whose operands would run past the end is not carried out.
        if (at + length > program.size()) break;
        const std::uint16_t operand1 = length > 1 ? program[at + 1] : 0;
        const std::uint16_t operand2 = length > 1 ? program[at + 2] : 0;
        at += length;

        // Kind 1 reads the left part named by bits 5-6 and the right by bits 0-1;
        // the other kinds read no daughter's part or find their own.
        BundlePart leftPart;
        BundlePart rightPart;
        if (kind == 1) {
            leftPart = LocatePart(tables, left, destination);
            rightPart = LocatePart(tables, right, source);
        }
        // Destination 0 names no part, so the operations that store into the mother skip it.
        ComputedPart* target = destination >= 1 ? &mother[destination - 1] : nullptr;
        if (kind == 1 && mode == 1) {
            const FeatureDef* l = FeatureOf(tables, leftPart.setCode, operand1);
            const FeatureDef* r = FeatureOf(tables, rightPart.setCode, operand2);
            // Keeps the values that both daughters allow: 3 and 1 share 1 and agree, 2 and 1 share
            // nothing and the rule fails. A feature missing on either side counts as 0 and so
            // fails too.
            agreement = static_cast<std::uint16_t>(
                (l ? ReadFeature(leftPart.words, AgreementBits(*l)) : 0) &
                (r ? ReadFeature(rightPart.words, AgreementBits(*r)) : 0));
            if (agreement == 0) return false;
        } else if (kind == 1 && mode == 2) {
            current = FromPart(leftPart);
            // Intersects the two parts. Ids cannot be intersected bit by bit, so differing ids
            // give 0; unlike mode 3, this does not make the rule fail.
            if (leftPart.setCode == kFreeSet) {
                current.words[0] =
                    WordAt(leftPart.words, 0) == WordAt(rightPart.words, 0) ? current.words[0] : 0;
            } else {
                for (std::size_t i = 0; i < current.words.size(); ++i) {
                    current.words[i] &= WordAt(rightPart.words, i);
                }
            }
        } else if (kind == 1 && mode == 3) {
            // Only free sets are compared here, and a mismatch rejects the rule. For other sets
            // the left part is taken over unchanged.
            if (leftPart.setCode == kFreeSet &&
                (rightPart.setCode != kFreeSet ||
                 WordAt(leftPart.words, 0) != WordAt(rightPart.words, 0))) {
                return false;
            }
            current = FromPart(leftPart);
        } else if ((kind == 2 || kind == 3) && mode == 0 && target) {
            *target = FromPart(LocatePart(tables, kind == 2 ? left : right, source));
        } else if (kind == 4 && mode == 1 && target) {
            const std::uint16_t setCode = tables.PartSet(operand2, destination);
            // A part already of this set keeps its other features and only the agreement bits are
            // written. A part of another set is replaced by an empty one, because its words would
            // mean something else.
            if (!target->present || target->setCode != setCode) {
                *target = ComputedPart{true, setCode, {}};
            }
            if (const FeatureDef* def = FeatureOf(tables, setCode, operand1)) {
                WriteFeature(std::span<std::uint16_t>(target->words).first(tables.WordsOf(setCode)),
                             AgreementBits(*def), agreement);
            }
        } else if (kind == 4 && target) {
            *target = current;
        }
    }
    return true;
}

ProgramReads ReadsOfProgram(const GrammarTables& grammar, const GrammarRule& rule) {
    const auto program = grammar.Program(rule);
    ProgramReads reads;
    // The same walk as the program's own, up to where the case-slot operations start.
    for (std::size_t at = 0; at < program.size();) {
        const std::uint16_t opcode = program[at];
        const unsigned kind = (opcode >> gl::op::kKindShift) & gl::op::kKindMask;
        const unsigned mode = (opcode >> gl::op::kModeShift) & gl::op::kModeMask;
        if (mode >= gl::op::kFirstSlotMode) break;
        const std::size_t length = mode == gl::op::kOperandMode ? 3 : 1;
        if (at + length > program.size()) break;
        at += length;
        // Kind 1 looks at both daughters, kind 2 copies from the left and kind 3 from the right,
        // matching the branches in RunFeatureProgramInto.
        if (kind == 1 || kind == 2) reads.left = true;
        if (kind == 1 || kind == 3) reads.right = true;
    }
    return reads;
}

std::optional<FeatureBundle> ApplyTemplates(const GrammarTables& grammar,
                                            const ComputedParts& parts, const GrammarRule& rule) {
    FeatureBundle bundle;
    if (!ApplyTemplatesInto(grammar, parts, rule, bundle)) return std::nullopt;
    return bundle;
}

bool ApplyTemplatesInto(const GrammarTables& grammar, const ComputedParts& parts,
                        const GrammarRule& rule, FeatureBundle& bundle) {
    const FeatureTables& tables = grammar.Features();
    // Word 0 holds the set codes of the parts, so their words start at 1 and follow in part order.
    bundle.size = 1;
    bundle.words[0] = 0;
    bool any = false;
    for (int part = 1; part <= 3; ++part) {
        const ComputedPart& value = parts[part - 1];
        const std::uint16_t index = rule.templates[part - 1];
        FeatureConstraint t;
        std::uint16_t setCode = value.setCode;
        // A template decides the set code even over a computed part. If nothing was computed, the
        // value words are 0 and the template's required bits alone make the part.
        if (index != 0) {
            t = grammar.Constraint(index);
            setCode = t.setCode;
        } else if (!value.present) {
            continue;
        }
        any = true;
        const std::size_t words = tables.WordsOf(setCode);
        // Stops before writing past the bundle. The set code is recorded only after the words are
        // in place, so word 0 does not name a part left out here.
        if (bundle.size + words > FeatureBundle::kMaxWords) break;
        // Only the words the part has in a bundle are made.
        const std::size_t made = std::min(words, value.words.size());
        std::uint16_t* out = bundle.words.data() + bundle.size;
        if (index != 0) {
            // Required bits are added before forbidden ones are removed, so a bit in both ends up
            // clear: 0101 with 0010 required and 0001 forbidden gives 0110.
            for (std::size_t i = 0; i < made; ++i) {
                out[i] = static_cast<std::uint16_t>((value.words[i] | WordAt(t.required, i)) &
                                                    ~WordAt(t.forbidden, i));
            }
        } else {
            std::copy_n(value.words.begin(), made, out);
        }
        // The caller's bundle may still hold words from earlier use, so the rest of the part is
        // cleared.
        std::fill(out + made, out + words, std::uint16_t{0});
        bundle.size += words;
        bundle.words[0] = WithPartSetCode(bundle.words[0], part, setCode);
    }
    return any;
}

}  // namespace ej
