/*
 * Tells whether a slot's feature codes hold a semantic class, and whether they meet a wanted list
 * of classes in which a negative code means "must not be held". The logic sits in two templates
 * that take their inner test as a callable, so the free functions and SemanticClassCover decide
 * alike and differ just in whether cover answers are remembered. Callers with a class text turn it
 * into a wanted slot with ReadSlotClasses first.
 */
#include "ej-engine/transfer/semantic_classes.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ej-engine/dictionary/semantic_categories.h"

namespace ej {

namespace {

// covers(code, name): the feature of that code covers the class of that name as a label.
template <typename Covers>
bool HoldsClass(const CaseSlot& slot, int semanticClass, Covers covers) {
    // Also guards the indexing of the name list below.
    if (semanticClass <= 0 || semanticClass >= SemanticFeatureNameCount()) return false;
    const std::string_view name = SemanticFeatureNameList()[semanticClass];
    // "all" stands above every class, not under them, so it covers no label here.
    for (int i = 0; i < slot.CodeCount(); ++i) {
        const std::int16_t code = slot.codes[i];
        if (code == semanticClass) return true;
        // A negative code in the slot holds nothing: the class asked for is above zero, and a
        // cover needs a code above zero.
        if (code > 0 && code != kFeatureAll && covers(code, name)) return true;
    }
    return false;
}

template <typename Holds>
bool ClassesPass(const CaseSlot& wanted, Holds holds) {
    if (wanted.CodeCount() == 0) return false;
    for (int i = 0; i < wanted.CodeCount(); ++i) {
        const int code = wanted.codes[i];
        // Fails when the answer is the unwanted one. For wanted codes 5 and -7, the slot must hold
        // 5 and must not hold 7.
        if (holds(code < 0 ? -code : code) == (code < 0)) return false;
    }
    return true;
}

}  // namespace

bool SlotHoldsClass(const CaseSlot& slot, int semanticClass) {
    return HoldsClass(slot, semanticClass, SemanticCodeHasLabel);
}

CaseSlot ReadSlotClasses(std::string_view classText) {
    std::array<CaseSlot, 4> parsed;
    // The copy gives the parser a null-terminated text, which a string_view does not promise. Of
    // the slots parsed, the first is returned.
    ParseCaseSlots(parsed, std::string(classText).c_str());
    return parsed[0];
}

bool SlotClassesPass(const CaseSlot& slot, const CaseSlot& wanted) {
    return ClassesPass(wanted,
                       [&](int semanticClass) { return SlotHoldsClass(slot, semanticClass); });
}

bool SlotClassesPass(const CaseSlot& slot, std::string_view classText) {
    return SlotClassesPass(slot, ReadSlotClasses(classText));
}

// count_ is declared before known_, so it is set when the table is sized. The closing () zeroes
// the entries to "not asked".
SemanticClassCover::SemanticClassCover()
    : count_(static_cast<std::size_t>(std::max(SemanticFeatureNameCount(), 0))),
      known_(new std::atomic<std::uint8_t>[count_ * count_]()) {}

bool SemanticClassCover::Covers(std::int16_t code, int semanticClass, std::string_view name) const {
    const auto c = static_cast<std::size_t>(code);
    if (c >= count_) return SemanticCodeHasLabel(code, name);
    // One row per class: with count_ 100, class 3 and code 12 share entry 312. HoldsClass has
    // already checked the class's range.
    std::atomic<std::uint8_t>& known = known_[static_cast<std::size_t>(semanticClass) * count_ + c];
    // Relaxed order is enough, since the byte is the whole answer and no other data is read on the
    // strength of it.
    std::uint8_t answer = known.load(std::memory_order_relaxed);
    if (answer == 0) {
        // Two threads asking at once both work it out, alike.
        answer = SemanticCodeHasLabel(code, name) ? 2 : 1;
        known.store(answer, std::memory_order_relaxed);
    }
    return answer == 2;
}

bool SemanticClassCover::SlotHoldsClass(const CaseSlot& slot, int semanticClass) const {
    return HoldsClass(slot, semanticClass, [&](std::int16_t code, std::string_view name) {
        return Covers(code, semanticClass, name);
    });
}

bool SemanticClassCover::SlotClassesPass(const CaseSlot& slot, const CaseSlot& wanted) const {
    return ClassesPass(wanted,
                       [&](int semanticClass) { return SlotHoldsClass(slot, semanticClass); });
}

}  // namespace ej
