// The names through which the browsing interfaces describe an entry: parts of
// speech, sub parts of speech, inflection and slot names, and the fixed
// placeholders, with the string lists that carry them across the interfaces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/variant.h"

using NameList = std::vector<std::u16string>;

inline constexpr std::u16string_view kUnknown = u"Unknown";
inline constexpr std::u16string_view kAutomaticPattern = u"Automatic";
inline constexpr std::u16string_view kNoSemanticAtoms = u"automatic";

// "Noun", "Verb", "Adjective", "Adverb", "Preposition", "Conjunction",
// "Prepositional Phrase", "Special".
const NameList& PartOfSpeechNames();

// Empty for a name the tables do not know (compared exactly).
NameList SourceInflectionNamesForPOS(std::u16string_view partOfSpeech);
NameList TranslationInflectionNamesForPOS(std::u16string_view partOfSpeech);
NameList SemanticSlotNamesForPOS(std::u16string_view partOfSpeech);

// The generator form ("Past", "Neg", ...) a translation inflection name asks
// for; empty for names read as the stored translation text.
std::u16string_view GeneratorFormOf(std::u16string_view translationInflection);

// Atoms are separated by ASCII white space; a word "automatic" means none.
NameList SplitSemanticAtoms(std::u16string_view text);
std::u16string JoinSemanticAtoms(const NameList& atoms);

std::u16string PatternOrAutomatic(std::u16string_view pattern);

// A VARIANT holding a one-dimensional array of BSTRs, lower bound 0.
Variant StringsToVariantArray(const NameList& strings);
// The strings of a one-dimensional array of strings; anything else throws
// HResultError(E_INVALIDARG).
NameList BstrSafeArrayToStrings(const VARIANT& value);
