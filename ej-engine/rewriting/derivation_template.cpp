/*
 * Derives entries for affixed words from the entries of their stems, as templates direct.
 * AcceptAffixedEntry first asks MayDeriveFrom whether a reading of the stem has the template's
 * base category and attribute patterns, and only then goes through the cache to
 * DeriveAffixedEntry, which writes a new entry into the temporary dictionary. StemReadings holds
 * what was read of one stem, so that several templates can test it without reading it again.
 * GenerateReading takes another path: it makes a reading from the template alone, with the stem
 * given only as text.
 */
#include "ej-engine/rewriting/derivation_template.h"

#include <typeinfo>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/fine_pos_copy.h"
#include "ej-engine/rewriting/derived_entries.h"

namespace ej {

namespace {

// Takes off one apostrophe at most. The mark is no part of the symbol's name;
// DerivedCategoryMarked reads it from the unstripped name.
std::string_view WithoutApostrophe(std::string_view name) {
    if (!name.empty() && name.back() == '\'') name.remove_suffix(1);
    return name;
}

constexpr std::size_t kAttributeLength = kFeatureStringLength;

}  // namespace

// Gives no code for an empty name, a lone apostrophe or a name the symbol table lacks; callers
// take that as a template that derives nothing.
std::optional<std::uint16_t> DerivationTemplate::CategoryCode(std::string_view name) {
    name = WithoutApostrophe(name);
    if (name.empty()) return std::nullopt;
    const int code = FindGrammarSymbol(name);
    if (code < 0) return std::nullopt;
    return static_cast<std::uint16_t>(code);
}

// Must run again after a category name or a pattern changes, since the codes and the asked places
// are copies made here.
void DerivationTemplate::ResolveCategories() {
    baseCode_ = CategoryCode(baseCategory);
    derivedCode_ = CategoryCode(derivedCategory);
    static_assert(kFeatureStringLength <= 256, "a place is kept in a byte");
    for (std::size_t k = 0; k < patterns.size(); ++k) {
        const std::string& pattern = patterns[k];
        askedAt_[k].clear();
        askedBytes_[k].clear();
        // A place past a byte's range cannot be noted: that pattern alone is read byte by byte.
        bytewise_[k] = pattern.size() > kFeatureStringLength;
        if (bytewise_[k]) continue;
        // The two strings run in parallel, last place first: "A**b" gives the places 3, 0 and the
        // bytes 'b', 'A'. A pattern of stars alone leaves both empty and so asks nothing.
        for (std::size_t i = pattern.size(); i-- > 0;) {
            if (pattern[i] == '*') continue;
            askedAt_[k].push_back(static_cast<char>(i));
            askedBytes_[k].push_back(pattern[i]);
        }
    }
    resolved_ = true;
}

std::optional<std::uint16_t> DerivationTemplate::DerivedCategory() const {
    return resolved_ ? derivedCode_ : CategoryCode(derivedCategory);
}

bool DerivationTemplate::DerivedCategoryMarked() const {
    return !derivedCategory.empty() && derivedCategory.back() == '\'';
}

// Past the end of the text only '*' and '_' match; within it '_' stands for itself. So "A*_"
// matches "AB" but not "ABC". Text beyond the pattern's end is not looked at.
bool DerivationTemplate::MatchesAttributePatternBytewise(std::string_view text, int k) const {
    const std::string& pattern = patterns[k];
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (i >= text.size()) {
            if (pattern[i] != '*' && pattern[i] != '_') return false;
        } else if (pattern[i] != '*' && pattern[i] != text[i]) {
            return false;
        }
    }
    return true;
}

// An overlay of "NO" empties the attribute. Otherwise '$', '*' and '.' keep the byte beneath,
// other characters replace it, and places the text does not reach start as '?'. Within the length
// limit, "AB" under "$C.D" becomes "AC?D".
std::string DerivationTemplate::OverlayAttribute(std::string_view text, int k) const {
    const std::string& overlay = overlays[k];
    if (overlay == "NO") return {};
    text = text.substr(0, kAttributeLength);
    std::string result(std::max(text.size(), std::min(overlay.size(), kAttributeLength)), '?');
    text.copy(result.data(), text.size());
    for (std::size_t i = 0; i < overlay.size() && i < result.size(); ++i) {
        const char c = overlay[i];
        if (c != '$' && c != '*' && c != '.') result[i] = c;
    }
    return result;
}

// Each '@' takes in the whole of the text, so "x@" with "y" gives "xy"; an empty note stays empty
// whatever the text.
std::string DerivationTemplate::ExpandNote(std::string_view text) const {
    std::string result;
    for (char c : note) {
        if (c == '@') {
            result.append(text);
        } else {
            result.push_back(c);
        }
    }
    return result;
}

// The template's first character chooses the form: '+' puts the rest before the stem's
// translation, '-' puts it after, '@' starts with the translation and goes on with template text,
// and anything else leaves the translation out. With "do", "+un" gives "undo" and "-er" gives
// "doer".
std::string DerivationTemplate::BuildTranslation(std::string_view stemTranslation,
                                                 std::string_view word,
                                                 std::string_view stemHeadword) const {
    std::string_view rest = translation;
    // A stem kept in English stays so inside the affixed word (non-SVG: 非SVG).
    const std::string kept = "{" + std::string(stemHeadword) + "}";
    // The view is pointed at a named string, which has to live until the result is built.
    if (stemTranslation == kUseSurfaceForm && !rest.empty() &&
        (rest.front() == '+' || rest.front() == '-'))
        stemTranslation = kept;
    if (!rest.empty() && rest.front() == '+') {
        std::string result(rest.substr(1));
        return result.append(stemTranslation);
    }
    if (!rest.empty() && rest.front() == '-')
        return std::string(stemTranslation).append(rest.substr(1));
    std::string result;
    if (!rest.empty() && rest.front() == '@') {
        result.append(stemTranslation);
        rest.remove_prefix(1);
    }
    while (!rest.empty()) {
        // A placeholder counts only as the whole of what is left, hence at the end of the
        // template. "@ <{STEM}>" with the translation "x" and the headword "run" gives "x {run}".
        if (rest == "<{WORD}>") return result.append("{").append(word).append("}");
        if (rest == "<{STEM}>") return result.append("{").append(stemHeadword).append("}");
        result.push_back(rest.front());
        rest.remove_prefix(1);
    }
    return result;
}

// Zero means that the template has no preference, so it cannot be used to set a value of zero.
std::uint32_t DerivationTemplate::PreferenceValue(std::uint32_t value) const {
    return preference != 0 ? static_cast<std::uint32_t>(preference) : value;
}

std::int16_t DerivationTemplate::AdjustScore(std::int16_t score) const {
    switch (scoreMode) {
        case ScoreMode::Keep:
            return score;
        case ScoreMode::Add:
            return SaturatingScore(score, scoreValue);
        case ScoreMode::Set:
            break;
    }
    return scoreValue;
}

// Everything but the codes comes from the record. The codes of block and then of second fill the
// slot in order; those beyond its room are dropped and unfilled places stay 0.
CaseSlot BuildSemanticSlot(const CaseSlot& record, const std::vector<std::int16_t>& block,
                           const std::vector<std::int16_t>& second) {
    CaseSlot slot;
    slot.CopyFrom(record);
    slot.codes.fill(0);
    std::size_t n = 0;
    for (const auto* codes : {&block, &second}) {
        for (std::int16_t code : *codes) {
            if (n < slot.codes.size()) slot.codes[n++] = code;
        }
    }
    return slot;
}

// Uses block A alone. Of the stem only the first record's flags are carried over, and the other
// slots are left blank.
CaseSlots DerivationTemplate::GeneratorSemanticSlots(const CaseSlots& stem) const {
    // A first name "*" in block A keeps the stem's records; it has no code.
    if (semantic[0].size() == 1 && semantic[0][0] < 0) return stem;
    CaseSlots slots{};
    CaseSlot kind;
    kind.flags = stem[0].flags;
    slots[0] = BuildSemanticSlot(kind, semantic[0], {});
    return slots;
}

namespace {

struct DerivedReading {
    FinePOS_EX stem;
    FeatureStrings features;
};

// Calls fits with the place of each of the stem's readings that the template
// derives from, until it returns false.
template <class Fits>
void ForEachFittingReading(const DerivationTemplate& derivation, std::string_view word,
                           StemReadings& stem, Fits fits) {
    const std::optional<std::uint16_t> base = derivation.BaseCategory();
    if (!base) return;
    auto capital = [](std::string_view text) {
        return !text.empty() && ej::IsAsciiUpper(static_cast<unsigned char>(text.front()));
    };
    // A capitalised word needs a capitalised headword: "Unhappy" is not derived from "happy",
    // while a word in lower case may come from either.
    if (capital(word) && !capital(stem.Headword())) return;
    for (std::size_t i = 0; i < stem.Count(); ++i) {
        // The category is compared first, so that attribute strings are asked for only where it
        // agrees.
        if (stem.At(i).category != *base) continue;
        const StemReadings::FeatureViews& features = stem.Features(i);
        bool matches = true;
        for (int k = 0; k < 3 && matches; ++k)
            matches = derivation.MatchesAttributePattern(features[k], k);
        if (matches && !fits(i)) return;
    }
}

// The stem's readings that the template derives from, with their overlaid
// attribute strings.
std::vector<DerivedReading> FittingReadings(const DerivationTemplate& derivation,
                                            std::string_view word, StemReadings& stem) {
    std::vector<DerivedReading> fitting;
    ForEachFittingReading(derivation, word, stem, [&](std::size_t i) {
        // The overlaid strings are owned copies and do not depend on the views held by the stem's
        // readings.
        DerivedReading reading{FinePOS_EX(stem.Stem(), stem.At(i).key), {}};
        for (int k = 0; k < 3; ++k)
            reading.features[k] = derivation.OverlayAttribute(stem.Features(i)[k], k);
        fitting.push_back(std::move(reading));
        return true;
    });
    return fitting;
}

// Copies the paraphrase under the derived reading, then writes over the parts the template
// governs. Text, note and value are computed from the stem's paraphrase, not from the copy.
void DeriveTranslation(const DerivationTemplate& derivation, const Paraphrase_EX& stem,
                       const FinePOS_EX& derived, std::string_view word,
                       std::string_view stemHeadword) {
    Paraphrase_EX copy = ej::CopyParaphraseInto(stem, derived);
    EntryRep_EX& source = stem.rep();
    EntryRep_EX& target = copy.rep();
    const EntryKey p = stem.key(), c = copy.key();
    CaseSlots slots;
    source.GetCaseSlots(slots, p);
    const auto& [blockA, blockB, blockC] = derivation.semantic;
    // Block A goes before block B, and block C counts only as the continuation of B. With A and B
    // both empty the stem's own slots are kept; otherwise one built slot replaces them all.
    if (!blockA.empty()) {
        CaseSlot kind;
        kind.flags = 3;
        slots = CaseSlots{BuildSemanticSlot(kind, blockA, {}), CaseSlot{}, CaseSlot{}};
    } else if (!blockB.empty()) {
        CaseSlot kind;
        kind.flags = 5;
        slots = CaseSlots{BuildSemanticSlot(kind, blockB, blockC), CaseSlot{}, CaseSlot{}};
    }
    target.SetCaseSlots(c, slots);
    const std::string note = derivation.ExpandNote(source.GetParaphraseNote(p));
    if (!note.empty()) target.SetParaphraseNote(c, note);
    target.SetParaphraseText(
        c, derivation.BuildTranslation(source.GetParaphraseText(p), word, stemHeadword));
    target.SetParaphraseValue(c, derivation.PreferenceValue(source.GetParaphraseValue(p)));
}

Entry_EX DeriveAffixedEntry(const DerivationTemplate& derivation, std::string_view word,
                            StemReadings& stem, const Dictionary_EX& scratch) {
    const std::optional<std::uint16_t> derivedCategory = derivation.DerivedCategory();
    const std::vector<DerivedReading> fitting = FittingReadings(derivation, word, stem);
    // Tested before AddEntry, so that a stem that does not fit leaves no empty entry in the
    // temporary dictionary.
    if (fitting.empty() || !derivedCategory) return {};
    Entry_EX derived = scratch.rep()->AddEntry(std::string(word));
    for (const DerivedReading& reading : fitting) {
        // One reading is made for each fitting reading of the stem. The copy comes first because
        // the calls after it overwrite its category, attributes and score.
        FinePOS_EX finePOS = ej::CopyFinePOSInto(reading.stem, derived);
        EntryRep_EX& target = finePOS.rep();
        target.SetPOSCode(finePOS.key(), *derivedCategory);
        target.SetFeatureStrings(finePOS.key(), reading.features);
        target.SetFinePOSPValue(
            finePOS.key(),
            derivation.AdjustScore(reading.stem.rep().GetFinePOSPValue(reading.stem.key())));
        for (auto it = reading.stem.GetParaphrases(); !it.AtEnd(); it.Next())
            DeriveTranslation(derivation, it.Current(), finePOS, word, stem.Headword());
    }
    return derived;
}

}  // namespace

// Replaces the readings held with those of another stem. readings_ is not shrunk: count_ says how
// many of its elements belong to the present stem, and the rest are kept for reuse.
void StemReadings::ReadAnother(const Entry_EX& stem) {
    stem_ = stem;
    count_ = 0;
    EntryRep_EX& rep = *stem.rep();
    // Both kinds of compiled entry are final: a type test stands for a cast.
    compiled_ = typeid(rep) == typeid(EntryRep_EX_50Compiled) ||
                        typeid(rep) == typeid(EntryRep_EX_40Compiled)
                    ? &static_cast<const CompiledEntryRep&>(rep)
                    : nullptr;
    headword_.Read(rep);
    if (compiled_) {
        // The records read in place, as the entry's iterator and readers read them.
        const CompiledDictionaryFile& file = compiled_->File();
        // A stem needs a headword of three bytes or more: "run" may be one, "go" may not. When
        // refused, count_ stays 0 and no reading can be visited.
        mayBeStem_ = !IsZxjDictionaryNumber(file.Number()) && headword_.View().size() >= 3;
        if (!mayBeStem_) return;
        const CompiledEntryRecord record = file.Entry(compiled_->EntryOffset());
        for (; count_ < record.finePOSCount; ++count_) {
            if (count_ == readings_.size()) readings_.emplace_back();
            Reading& reading = readings_[count_];
            reading.key = file.FinePOSAt(record, static_cast<std::uint32_t>(count_));
            reading.category = file.FinePOSCategory(reading.key);
            // A reused element still has the strings of an earlier stem, so the flag must be
            // cleared for them to be read again.
            reading.featuresRead = false;
        }
        return;
    }
    // The same test and the same fields as above, taken through the entry's general interface.
    mayBeStem_ = !IsZxjDictionaryEntry(stem) && headword_.View().size() >= 3;
    if (!mayBeStem_) return;
    for (auto it = stem.GetFinePOSes(); !it.AtEnd(); it.Next(), ++count_) {
        if (count_ == readings_.size()) readings_.emplace_back();
        Reading& reading = readings_[count_];
        reading.key = it.Current().key();
        reading.category = rep.GetPOSCode(reading.key);
        reading.featuresRead = false;
    }
}

// Lets go of the entry; the elements of readings_ stay for the next stem, out of reach while
// count_ is 0.
void StemReadings::Forget() {
    stem_ = Entry_EX();
    compiled_ = nullptr;
    headword_.Clear();
    count_ = 0;
}

void StemReadings::ReadFeatures(Reading& reading) {
    static_assert(std::tuple_size_v<AttributeViews> == std::tuple_size_v<FeatureViews>);
    if (compiled_) {
        compiled_->GetFeatureStringViews(reading.features, reading.key);
    } else {
        // This kind of entry gives strings rather than views, so the reading keeps the copies and
        // its views point into them. They hold only while that reading stays in place with its
        // copies unchanged.
        stem_.rep()->GetFeatureStrings(reading.copies, reading.key);
        for (std::size_t k = 0; k < reading.copies.size(); ++k)
            reading.features[k] = reading.copies[k];
    }
    reading.featuresRead = true;
}

// Stops at the first reading that fits. The readings are left filled for this stem, and the
// derivation that may follow uses them.
bool MayDeriveFrom(const DerivationTemplate& derivation, std::string_view word,
                   const Entry_EX& stem, StemReadings& readings) {
    readings.Read(stem);
    if (!readings.MayBeStem()) return false;
    bool fits = false;
    ForEachFittingReading(derivation, word, readings, [&](std::size_t) {
        fits = true;
        return false;
    });
    return fits;
}

namespace {

bool AcceptAffixedEntryOf(const DerivationTemplate& derivation, std::string_view word,
                          Entry_EX& entry, AcceptContext& context, StemReadings& stem) {
    // Most stems fit no template: they are turned down before the cache.
    if (!MayDeriveFrom(derivation, word, entry, stem)) return false;
    // The template's name is part of the cache key, so templates sharing a cache need different
    // names. With a cache the lambda runs under its lock, which is not recursive: nothing it calls
    // may ask the same cache again.
    Entry_EX derived = DeriveEntry(context, derivation.name, word, entry, stem.Headword(), [&] {
        return DeriveAffixedEntry(derivation, word, stem, context.scratch);
    });
    if (derived.IsNull()) return false;
    // The caller's entry is replaced only on success; each refusal above leaves it as it was.
    entry = derived;
    return true;
}

}  // namespace

bool AcceptAffixedEntry(const DerivationTemplate& derivation, std::string_view word,
                        Entry_EX& entry, AcceptContext& context) {
    // A search hands its own readings; made here only without them.
    if (context.stem) return AcceptAffixedEntryOf(derivation, word, entry, context, *context.stem);
    StemReadings own;
    return AcceptAffixedEntryOf(derivation, word, entry, context, own);
}

// Returns a null reading when the derived category has no code, before anything is added to the
// dictionary.
FinePOS_EX GenerateReading(const DerivationTemplate& derivation, const std::string& word,
                           std::string_view stem, const Dictionary_EX& scratch) {
    const std::optional<std::uint16_t> category = derivation.DerivedCategory();
    if (!category) return {};
    Entry_EX entry = GetOrAddEntry(scratch, word);
    FinePOS_EX finePOS = entry.AddFinePOS();
    EntryRep_EX& target = finePOS.rep();
    target.SetPOSCode(finePOS.key(), *category);
    FeatureStrings features;
    // Laid over an empty string, the places an overlay would keep come out as '?': "$A" gives
    // "?A".
    for (int k = 0; k < 3; ++k) features[k] = derivation.OverlayAttribute("", k);
    target.SetFeatureStrings(finePOS.key(), features);
    // With no stem to score, Keep gives 0 and Set gives the template's own value.
    target.SetFinePOSPValue(finePOS.key(), derivation.AdjustScore(0));
    Paraphrase_EX paraphrase = finePOS.AddParaphrase();
    // The stem has no translation here, so "+un" yields just "un"; its headword can still enter
    // through a placeholder.
    target.SetParaphraseText(paraphrase.key(), derivation.BuildTranslation("", word, stem));
    const std::string note = derivation.ExpandNote("");
    if (!note.empty()) target.SetParaphraseNote(paraphrase.key(), note);
    target.SetCaseSlots(paraphrase.key(), derivation.GeneratorSemanticSlots(CaseSlots{}));
    return finePOS;
}

}  // namespace ej
