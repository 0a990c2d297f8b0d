// Derivation templates: how an entry for an affixed word is made from the
// entry of its stem (category, attribute strings, semantic slots, translation
// and score), and the affix acceptor that applies them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/rewriting/cursor_rule_set.h"
#include "ej-engine/rewriting/entry_headword.h"

namespace ej {

class CompiledEntryRep;

class DerivationTemplate {
  public:
    enum class ScoreMode { Keep, Add, Set };

    std::string name;  // with the arguments it was made with, for diagnostics and keys
    bool generating = false;
    std::string baseCategory;     // a trailing apostrophe is not part of the name
    std::string derivedCategory;  // a trailing apostrophe marks it for the entry generator
    std::array<std::string, 3> patterns;
    std::array<std::string, 3> overlays;
    // Blocks A, B and C of semantic feature names, as codes (unknown names dropped).
    std::array<std::vector<std::int16_t>, 3> semantic;
    std::string note;         // '@' stands for the stem translation's note
    std::string translation;  // Shift-JIS
    std::int32_t preference = 0;
    ScoreMode scoreMode = ScoreMode::Keep;
    std::int16_t scoreValue = 0;

    // Looks the category names up and notes the bytes each pattern asks
    // for, once; until then the accessors search and read every byte.
    void ResolveCategories();
    std::optional<std::uint16_t> BaseCategory() const {
        return resolved_ ? baseCode_ : CategoryCode(baseCategory);
    }
    std::optional<std::uint16_t> DerivedCategory() const;
    bool DerivedCategoryMarked() const;
    // Every fit test of a stem's reading asks this: inline.
    bool MatchesAttributePattern(std::string_view text, int k) const {
        if (!resolved_ || bytewise_[k]) return MatchesAttributePatternBytewise(text, k);
        // A '_' past the end of the text matches; '*' matches anything.
        const std::string& at = askedAt_[k];
        const std::string& bytes = askedBytes_[k];
        for (std::size_t j = 0; j < at.size(); ++j) {
            const auto i = static_cast<unsigned char>(at[j]);
            if (i >= text.size() ? bytes[j] != '_' : text[i] != bytes[j]) return false;
        }
        return true;
    }
    std::string OverlayAttribute(std::string_view text, int k) const;
    std::string ExpandNote(std::string_view text) const;
    std::string BuildTranslation(std::string_view stemTranslation, std::string_view word,
                                 std::string_view stemHeadword) const;
    std::uint32_t PreferenceValue(std::uint32_t value) const;
    // A relative adjustment is held at the ends of the 16-bit range.
    std::int16_t AdjustScore(std::int16_t score) const;
    CaseSlots GeneratorSemanticSlots(const CaseSlots& stem) const;

  private:
    static std::optional<std::uint16_t> CategoryCode(std::string_view name);
    bool MatchesAttributePatternBytewise(std::string_view text, int k) const;

    bool resolved_ = false;
    std::optional<std::uint16_t> baseCode_, derivedCode_;
    // By pattern: the places that are not '*', last first (a pattern's last
    // asked byte tells most templates of a group apart), and their bytes.
    std::array<std::string, 3> askedAt_, askedBytes_;
    std::array<bool, 3> bytewise_{};
};

// The record's kind and names, with the codes of block and then second,
// at most ten, 0 after the last when fewer.
CaseSlot BuildSemanticSlot(const CaseSlot& record, const std::vector<std::int16_t>& block,
                           const std::vector<std::int16_t>& second);

// What the affix acceptors read of a stem's entry: its headword, whether it
// may be a stem at all, and its readings' categories and attribute strings,
// read once however many templates are tried on it. The room stays for the
// next entry.
class StemReadings {
  public:
    using FeatureViews = std::array<std::string_view, 3>;
    struct Reading {
        EntryKey key = 0;
        std::uint16_t category = 0;
        bool featuresRead = false;
        FeatureViews features;  // valid once read
        FeatureStrings copies;  // what the views show of an entry that has no text in place
    };

    // Reads the entry unless it is the one read last (as it mostly is: the
    // templates of several rules are tried on one stem in turn).
    void Read(const Entry_EX& stem) {
        if (stem.rep() != stem_.rep() || stem_.IsNull()) ReadAnother(stem);
    }
    // Lets the entry go.
    void Forget();

    const Entry_EX& Stem() const { return stem_; }
    std::string_view Headword() const { return headword_.View(); }
    bool MayBeStem() const { return mayBeStem_; }
    std::size_t Count() const { return count_; }
    const Reading& At(std::size_t i) const { return readings_[i]; }
    // The reading's attribute strings, read at the first call; valid until
    // another entry is read.
    const FeatureViews& Features(std::size_t i) {
        Reading& reading = readings_[i];
        if (!reading.featuresRead) ReadFeatures(reading);
        return reading.features;
    }

  private:
    void ReadAnother(const Entry_EX& stem);
    void ReadFeatures(Reading& reading);

    Entry_EX stem_;
    // stem_'s rep when its strings lie in a mapped file, read there without a copy.
    const CompiledEntryRep* compiled_ = nullptr;
    EntryHeadword headword_;  // stem_'s
    bool mayBeStem_ = false;
    std::size_t count_ = 0;
    std::vector<Reading> readings_;  // the first count_ are the entry's
};

// Whether a reading of the stem's entry fits the template, so that the affix
// acceptor may derive an entry for the word from it.
bool MayDeriveFrom(const DerivationTemplate& derivation, std::string_view word,
                   const Entry_EX& stem, StemReadings& readings);

// The affix acceptor: an entry for `word` made in the context's temporary
// dictionary from the readings of the stem's entry that fit the template;
// false when none fits.
bool AcceptAffixedEntry(const DerivationTemplate& derivation, std::string_view word,
                        Entry_EX& entry, AcceptContext& context);

// A reading made from the template alone, for a word no dictionary knows
// (the entry generator of the temporary dictionary): in the word's entry of
// the temporary dictionary, made when missing. Null when the template's
// derived category is unknown.
FinePOS_EX GenerateReading(const DerivationTemplate& derivation, const std::string& word,
                           std::string_view stem, const Dictionary_EX& scratch);

}  // namespace ej
