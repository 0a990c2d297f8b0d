/*
 * Turns a client's entry object into a UDEntryInOSS_EX record and checks that record.
 * ValidateUDEntry drives the whole path: ConvertUDEntry reads the fields through the entry's
 * interfaces, ReportCharactersTheDictionaryCannotKeep tests the texts, and an entry group made
 * from the record runs the model's own validation. The part of speech is looked up in kShapes
 * first, because it decides which of the other fields are read at all. Problems found go to the
 * error interface, while failures of the conversion travel as exceptions until Guarded.
 */
#include "engine-server/browsing/ud_entry_conversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine-server/browsing/com_results.h"
#include "engine-server/browsing/entry_access.h"
#include "engine-server/frame/ud_entry_group.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "framework/xml_text_writer.h"
#include "platform/win32/codepage.h"

namespace {

using UD = IDictionaryLookupResultEntry_UDEntry;
using UDEJ = IDictionaryLookupResultEntry_UDEntry_EJ;
using LD = IDictionaryLookupResultEntry_LearningData;

// Learning counts are stored as fixed-point numbers: 0.5 becomes 1024, and the ends of the range
// -1 to 1 become -2048 and 2048, which fit the 16-bit field.
constexpr float kWeightScale = 2048.0f;
constexpr std::uint32_t kStoredWeightFlags = 0x0B;
constexpr LONG kErrorSeverity = 3;

// Ties a part of speech name to its class in the record and to the one translation form that is
// read for it.
struct POSShape {
    std::u16string_view name;
    int posClass;
    std::u16string_view translationForm;
};

constexpr std::array<POSShape, 7> kShapes{{
    {u"Noun", ej::UDEntryInOSS_EX::Noun, u"Noun Base Form"},
    {u"Verb", ej::UDEntryInOSS_EX::Verb, u"Verb Base Form"},
    {u"Adjective", ej::UDEntryInOSS_EX::Adjective, u"Adjective Base Form"},
    {u"Adverb", ej::UDEntryInOSS_EX::Adverb, u"Adverb Base Form"},
    {u"Preposition", ej::UDEntryInOSS_EX::Preposition, u"Preposition Base Form"},
    {u"Conjunction", ej::UDEntryInOSS_EX::Conjunction, u"Conjunction Base Form"},
    {u"Prepositional Phrase", ej::UDEntryInOSS_EX::PrepositionalPhrase,
     u"Prepositional Phrase Base Form"},
}};

// The code of a sub part of speech (1 for the first name), or 0.
template <std::size_t N>
int CodeOf(const std::array<std::u16string_view, N>& names, std::u16string_view text) {
    // Codes start at 1 so that 0 can mean "not found": "Intransitive" at index 4 of kVerbTypes
    // gives 5.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<int>(i + 1);
    return 0;
}

// The position in these three lists is the stored code, so reordering or inserting a name would
// change the meaning of existing records. FillUDEntryFromRecord holds the same names in the same
// order, with "Unknown" put in front at 0.
constexpr std::array<std::u16string_view, 9> kVerbTypes{u"Transitive",
                                                        u"Transitive/Preposition",
                                                        u"Transitive/Particle",
                                                        u"Transitive/Particle/Preposition",
                                                        u"Intransitive",
                                                        u"Intransitive/Preposition",
                                                        u"Intransitive/Particle",
                                                        u"Intransitive/Particle/Preposition",
                                                        u"TransitiveReporting"};
constexpr std::array<std::u16string_view, 2> kAdjectiveTypes{u"Plain", u"Preposition"};
constexpr std::array<std::u16string_view, 2> kPrepositionTypes{u"Adjectivish", u"Adverbish"};

// A sub part of speech the user dictionary does not know: reported, then refused.
[[noreturn]] void RefuseSubPartOfSpeech(IUnknown* errorInterface, IUnknown* entry, LONG code,
                                        LONG field) {
    ComPtr<IDispatch> entryDispatch = QueryOptional<IDispatch>(entry);
    ReportUDValidationError(errorInterface, kErrorSeverity, code, field, u"", u"",
                            entryDispatch.get());
    throw HResultError(E_INVALIDARG);
}

// Reads the sub part of speech and gives its code from the list, always 1 or more; a name missing
// from the list does not return but is reported with the given code and field, then thrown.
template <std::size_t N>
std::int32_t SubTypeCode(UD* entry, IUnknown* errorInterface, IUnknown* object,
                         const std::array<std::u16string_view, N>& names, LONG code, LONG field) {
    const int found = CodeOf(names, ReadText<UD>(entry, &UD::get_SourceSubPartOfSpeech));
    if (found == 0) RefuseSubPartOfSpeech(errorInterface, object, code, field);
    return found;
}

// The field numbers of the entry check: 8 source forms, 9 semantic slots, 10
// translation, 11 pattern, 12 postpositions.
constexpr int kSourceFormField = 8;
constexpr int kSemanticSlotField = 9;
constexpr int kTranslationField = 10;
constexpr int kPatternField = 11;
constexpr int kPostpositionField = 12;
constexpr int kInvalidCharacters = 4;

}  // namespace

bool EngineCanReadText(std::u16string_view text) {
    // ASCII text needs no conversion test. Empty text also ends here, so the size query below is
    // never made with a length of zero.
    if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; }))
        return true;
    try {
        WideToMultiByte(kShiftJISCodePage, text, InvalidText::Strict);
        return true;
    } catch (const TextConversionError&) {
    }
    // In the ANSI code page: read back as written, or by code page 932's best
    // fit (the wave dash as the full-width tilde); not as "?".
    if (ej::FromShiftJISOrAnsi(ej::ToShiftJISOrAnsi(text)) == text) return true;
    // The best-fit attempt counts only where the ANSI code page is itself 932; elsewhere a text
    // that did not read back the same is refused.
    if (GetACP() != kShiftJISCodePage) return false;
    BOOL usedDefault = FALSE;
    // Only the size is asked for and nothing is written; the call serves to learn whether a
    // default character had to be substituted.
    const int size =
        WideCharToMultiByte(kShiftJISCodePage, 0, text.data(), static_cast<int>(text.size()),
                            nullptr, 0, nullptr, &usedDefault);
    return size > 0 && !usedDefault;
}

bool ReportCharactersTheDictionaryCannotKeep(const ej::UDEntryInOSS_EX& record,
                                             IUnknown* errorInterface, IDispatch* entry) {
    // The check goes on after the first bad text, so one call reports every affected field, and a
    // field with two bad forms is reported twice.
    bool found = false;
    const auto check = [&](std::u16string_view text, int field) {
        if (exchange_xml::XmlCanCarry(text) && EngineCanReadText(text)) return;
        ReportUDEntryError(errorInterface, entry, field, kInvalidCharacters, {});
        found = true;
    };
    for (const std::u16string& form : record.SourceInflection) check(form, kSourceFormField);
    for (const std::u16string& slot : record.SemanticSlot) check(slot, kSemanticSlotField);
    check(record.TranslationBaseForm, kTranslationField);
    check(record.TranslationInflectionPattern, kPatternField);
    for (const std::u16string& postposition : record.Postposition)
        check(postposition, kPostpositionField);
    return found;
}

ej::UDEntryInOSS_EX ConvertUDEntry(IUnknown* object, IUnknown* errorInterface) {
    ej::UDEntryInOSS_EX record;
    ComPtr<UD> entry = QueryOptional<UD>(object);
    if (!entry) return record;
    ComPtr<LD> learning = QueryOptional<LD>(object);

    LONG preferred = 0;
    ThrowIfFailed(entry->get_PreferredPOS(&preferred));
    // Any nonzero flag is stored as 1, so the record never takes over a client's other values.
    record.PreferredPOS = preferred != 0 ? 1 : 0;

    const std::u16string partOfSpeech = ReadText<UD>(entry.get(), &UD::get_SourcePartOfSpeech);
    const POSShape* shape = nullptr;
    for (const POSShape& candidate : kShapes)
        if (candidate.name == partOfSpeech) shape = &candidate;
    if (!shape) throw HResultError(E_INVALIDARG);
    record.SourcePOS = shape->posClass;

    const NameList names = SourceInflectionNamesForPOS(shape->name);
    // The position of a name in this list is also its index in the record's arrays, and
    // FillUDEntryFromRecord relies on the same order when it writes the forms back.
    for (std::size_t i = 0; i < names.size(); ++i) {
        BStr name(names[i]);
        record.SourceInflection[i] =
            ReadTextAt<UD>(entry.get(), &UD::get_SourceInflection, name.get());
        // An object without learning data still converts; its counts and flags stay as the new
        // record had them.
        if (!learning) continue;
        float count = -2.0f;
        ThrowIfFailed(learning->get_LearningCount(name.get(), &count));
        // Rounds down, not towards zero: 0.3 gives 614.4 and is stored as 614, while -0.0001 gives
        // -0.2048 and is stored as -1.
        record.LearningCount[i] =
            static_cast<std::int16_t>(static_cast<std::int32_t>(std::floor(count * kWeightScale)));
        record.LearningFlags[i] |= kStoredWeightFlags;
    }
    record.TranslationBaseForm = ReadTextAt<UD>(entry.get(), &UD::get_TranslationInflection,
                                                BStr(shape->translationForm).get());

    const bool verb = shape->posClass == ej::UDEntryInOSS_EX::Verb;
    const bool adjective = shape->posClass == ej::UDEntryInOSS_EX::Adjective;
    if (verb)
        record.VerbSubType = SubTypeCode(entry.get(), errorInterface, object, kVerbTypes, 124, 2);
    if (adjective)
        record.AdjSubtype =
            SubTypeCode(entry.get(), errorInterface, object, kAdjectiveTypes, 128, 4);
    if (shape->posClass == ej::UDEntryInOSS_EX::Preposition)
        record.PrepositionType =
            SubTypeCode(entry.get(), errorInterface, object, kPrepositionTypes, 115, 3);
    // These are the same three classes that FillUDEntryFromRecord marks as having a pattern; for
    // the others the pattern is not even read.
    if (verb || adjective || shape->posClass == ej::UDEntryInOSS_EX::PrepositionalPhrase) {
        const std::u16string pattern =
            ReadText<UD>(entry.get(), &UD::get_TranslationInflectionPattern);
        // Both placeholders mean that the entry names no pattern.
        if (pattern != kAutomaticPattern && pattern != kUnknown)
            record.TranslationInflectionPattern = pattern;
    }
    // The second interface is asked for only here, so an entry of another class converts without
    // offering it.
    if (verb || adjective) {
        ComPtr<UDEJ> ej = RequireInterface<UDEJ>(object);
        for (ULONG i = 0; i < 2; ++i)
            record.Postposition[i] = ReadTextAt<UDEJ>(ej.get(), &UDEJ::get_Postposition, i);
    }

    static const NameList kSlots{u"1", u"2", u"3"};
    // The cap keeps k inside kSlots, which names three slots, whatever count the record gives for
    // its part of speech.
    const unsigned slots = std::min<unsigned>(record.GetSemanticSlotCount(), 3);
    for (unsigned k = 0; k < slots; ++k)
        record.SemanticSlot[k] =
            JoinSemanticAtoms(ReadListAt<UD>(entry.get(), &UD::get_SemanticSlot, kSlots[k]));
    record.ForgetValidation();
    return record;
}

HRESULT ValidateUDEntry(IDispatch* entry, IUnknown* errorInterface) {
    return Guarded([&] {
        const ej::UDEntryInOSS_EX record = ConvertUDEntry(entry, errorInterface);
        const bool uncarriable =
            ReportCharactersTheDictionaryCannotKeep(record, errorInterface, entry);
        ComPtr<COM_UDEntryGroup_EJ> group = make_com<COM_UDEntryGroup_EJ>(record);
        // Validate stands first in the condition, so it runs even when bad characters were already
        // reported and the client gets both sets of problems from one call.
        return group->Validate(errorInterface, entry) == S_OK && !uncarriable ? S_OK : S_FALSE;
    });
}
