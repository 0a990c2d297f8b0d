// The entry objects a lookup hands to its client: one translation of a
// dictionary entry, read field by field in the names of the entry vocabulary,
// with its learned preference; a user-dictionary hit also shows the fields as
// the user stored them.
#pragma once

#include <cstdint>
#include <memory>

#include "ej-engine/dictionary/dictionary_model.h"
#include "engine-server/browsing/entry_model_access.h"
#include "engine-server/browsing/style_dictionaries.h"
#include "framework/dictionary_browsing_interfaces.h"

using SharedStyleDictionaries = std::shared_ptr<const StyleDictionaries>;

// One translation found by a lookup: the model handles and the style that
// names its dictionary. Every answer is computed anew from the model.
class LookupTranslation {
  public:
    LookupTranslation(SharedStyleDictionaries style, ej::FinePOS_EX finePOS,
                      ej::Paraphrase_EX translation, std::uint16_t dictionaryNumber);

    // Every built-in dictionary but the base one is reported under one name.
    std::u16string DictionaryName() const;
    POSNames PartOfSpeech() const;
    NameList SourceInflection(std::u16string_view inflection) const;
    std::u16string TranslationInflection(std::u16string_view inflection) const;
    std::u16string TranslationInflectionPattern() const;
    NameList SemanticSlot(std::u16string_view slotName) const;

    // Counts of the word form an inflection name selects (the fine part of
    // speech itself when it selects none).
    float DefaultLearningCount(std::u16string_view inflection) const;
    float LearningCount(std::u16string_view inflection) const;
    // E_INVALIDARG outside [-1, 1]; without learning nothing is stored.
    HRESULT SetLearningCount(std::u16string_view inflection, float count,
                             IDispatch* changedEntry) const;
    void ResetLearningCount(std::u16string_view inflection, IDispatch* changedEntry) const;

    const ej::FinePOS_EX& FinePOS() const { return finePOS_; }
    const ej::Paraphrase_EX& Translation() const { return translation_; }

  private:
    ej::DictionaryLearningInterface_* Learning() const;
    ej::FinePOS_EX LearnedFormFor(std::u16string_view inflection) const;
    float DefaultWeight(const ej::FinePOS_EX& form) const;
    void Announce(IDispatch* changedEntry) const;

    SharedStyleDictionaries style_;
    ej::FinePOS_EX finePOS_;
    ej::Paraphrase_EX translation_;
    std::uint16_t dictionaryNumber_;
};

// The result object for one translation: a user-dictionary hit when the
// dictionary offers "UDBrowsingAndEditingInterface", else a read-only entry.
ComPtr<IDispatch> CreateLookupResultObject(const SharedStyleDictionaries& style,
                                           const ej::Dictionary_EX& dictionary,
                                           const ej::FinePOS_EX& finePOS,
                                           const ej::Paraphrase_EX& translation);

// The stored entry of a user-dictionary translation as an editable entry.
ComPtr<IDispatch> StoredUserEntry(const ej::Dictionary_EX& dictionary,
                                  const ej::Paraphrase_EX& translation);
