/*
 * Keeps a user-dictionary entry as plain texts in memory, apart from any dictionary, and fills,
 * reads and orders such entries. CreateUDStandaloneEntry makes one that is blank, copied from
 * another entry object, or filled from the record of an entry group; Clone uses the same path with
 * the entry itself as the source. The setters store what they are given with few checks, since
 * validity is judged when the entry is converted to a record. UDEntryOrderKey reads any entry
 * through its interfaces, so entries of different classes can be sorted together.
 */
#include "engine-server/browsing/ud_standalone_entry.h"

#include <cmath>

#include "engine-server/browsing/com_results.h"
#include "engine-server/browsing/entry_access.h"
#include "engine-server/frame/ud_entry_group.h"
#include "engine-server/frame/ud_file_interfaces.h"

namespace {

using UD = IDictionaryLookupResultEntry_UDEntry;
using UDEJ = IDictionaryLookupResultEntry_UDEntry_EJ;

// Assigning the view copies the characters into the field, so the entry does not depend on the
// caller's string afterwards.
HRESULT Store(std::u16string& field, BSTR value) {
    field = bstr_view(value);
    return S_OK;
}

// Gender and dialect are not kept: only "Unknown" is accepted.
HRESULT AcceptOnlyUnknown(BSTR value) { return bstr_view(value) == kUnknown ? S_OK : E_INVALIDARG; }

// A name that was never set is not an error: the caller gets an empty text and cannot tell it from
// one stored as empty.
HRESULT ReadMapped(const std::map<std::u16string, std::u16string>& map, BSTR key, BSTR* out) {
    auto found = map.find(std::u16string(bstr_view(key)));
    return ReturnText(found == map.end() ? std::u16string_view() : found->second, out);
}

// Written as two positive comparisons, so a NaN count fails both and is refused.
bool IsCount(float count) { return count >= -1.0f && count <= 1.0f; }

// A text the source gives for a name; a failing read gives an empty text.
std::u16string TextOrEmpty(UD* source, HRESULT (UD::*get)(BSTR, BSTR*),
                           const std::u16string& name) {
    try {
        return ReadTextAt<UD>(source, get, BStr(name).get());
    } catch (...) {
        return {};
    }
}

// Copies through the public interfaces, so the source may be any object that answers them. Each
// part of speech is read before its forms, because it decides which form names are asked for.
void FillFromEntry(UDEJ* target, UD* source) {
    const std::u16string sourcePOS = ReadText<UD>(source, &UD::get_SourcePartOfSpeech);
    WriteText<UD>(target, &UD::put_SourcePartOfSpeech, sourcePOS);
    WriteText<UD>(target, &UD::put_SourceSubPartOfSpeech,
                  ReadText<UD>(source, &UD::get_SourceSubPartOfSpeech));
    for (const std::u16string& name : SourceInflectionNamesForPOS(sourcePOS))
        WriteTextAt<UD>(target, &UD::put_SourceInflection, name,
                        TextOrEmpty(source, &UD::get_SourceInflection, name));
    const std::u16string translationPOS = ReadText<UD>(source, &UD::get_TranslationPartOfSpeech);
    WriteText<UD>(target, &UD::put_TranslationPartOfSpeech, translationPOS);
    for (const std::u16string& name : TranslationInflectionNamesForPOS(translationPOS))
        WriteTextAt<UD>(target, &UD::put_TranslationInflection, name,
                        TextOrEmpty(source, &UD::get_TranslationInflection, name));
    WriteText<UD>(target, &UD::put_TranslationInflectionPattern,
                  ReadText<UD>(source, &UD::get_TranslationInflectionPattern));
    for (const std::u16string& slot : SemanticSlotNamesForPOS(sourcePOS)) {
        // A slot that cannot be read leaves the list empty, and that empty list is still written,
        // so one missing slot does not end the copy.
        NameList atoms;
        try {
            atoms = ReadListAt<UD>(source, &UD::get_SemanticSlot, slot);
        } catch (...) {
        }
        Variant value = StringsToVariantArray(atoms);
        ThrowIfFailed(target->put_SemanticSlot(BStr(slot).get(), value));
    }
    LONG preferred = 0;
    ThrowIfFailed(source->get_PreferredPOS(&preferred));
    ThrowIfFailed(target->put_PreferredPOS(preferred != 0 ? 1 : 0));
    // Unlike the form and slot reads above, a failure from here on is not swallowed: it ends the
    // copy with an exception.
    ComPtr<UDEJ> sourceEJ = RequireInterface<UDEJ>(source);
    for (ULONG i = 0; i < 2; ++i) {
        BStr text;
        ThrowIfFailed(sourceEJ->get_Postposition(i, text.put()));
        ThrowIfFailed(target->put_Postposition(i, text.get()));
    }
}

// The interfaces of one entry held together for reading; ej stays null when the object does not
// offer it.
struct EntryView {
    ComPtr<UD> entry;
    ComPtr<UDEJ> ej;
    std::u16string Text(HRESULT (UD::*get)(BSTR*)) const { return ReadText<UD>(entry.get(), get); }
    std::u16string TextAt(HRESULT (UD::*get)(BSTR, BSTR*), const std::u16string& name) const {
        return ReadTextAt<UD>(entry.get(), get, BStr(name).get());
    }
};

}  // namespace

// ---- IDictionaryLookupResultEntry_UDEntry_EJ

HRESULT UDStandaloneEntry::Clone(IDispatch** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    // Guarded turns an exception from the copy into a failure code, and the result was nulled
    // before, so a failed call leaves the caller no half-made object. On success detach passes the
    // reference on to the caller.
    return Guarded([&] {
        *result = CreateUDStandaloneEntry(static_cast<UDEJ*>(this)).detach();
        return S_OK;
    });
}

HRESULT UDStandaloneEntry::get_SourcePartOfSpeech(BSTR* value) {
    return ReturnText(sourcePartOfSpeech_, value);
}
HRESULT UDStandaloneEntry::put_SourcePartOfSpeech(BSTR value) {
    return Store(sourcePartOfSpeech_, value);
}
HRESULT UDStandaloneEntry::get_SourceSubPartOfSpeech(BSTR* value) {
    return ReturnText(sourceSubPartOfSpeech_, value);
}
HRESULT UDStandaloneEntry::put_SourceSubPartOfSpeech(BSTR value) {
    return Store(sourceSubPartOfSpeech_, value);
}
// Names are looked up exactly as given, with letter case counting.
HRESULT UDStandaloneEntry::get_SourceInflection(BSTR inflection, BSTR* text) {
    return ReadMapped(sourceInflections_, inflection, text);
}
// Any name is accepted, whether or not it belongs to the part of speech. ConvertUDEntry asks only
// for the names of the current part of speech, so a leftover form such as a plural on an entry
// turned into a verb does no more than stay in the map.
HRESULT UDStandaloneEntry::put_SourceInflection(BSTR inflection, BSTR text) {
    sourceInflections_[std::u16string(bstr_view(inflection))] = bstr_view(text);
    return S_OK;
}
HRESULT UDStandaloneEntry::get_SourceInflectionPattern(BSTR* value) {
    return ReturnText(sourceInflectionPattern_, value);
}
HRESULT UDStandaloneEntry::put_SourceInflectionPattern(BSTR value) {
    return Store(sourceInflectionPattern_, value);
}
HRESULT UDStandaloneEntry::get_SourceGender(BSTR* value) { return ReturnText(kUnknown, value); }
HRESULT UDStandaloneEntry::put_SourceGender(BSTR value) { return AcceptOnlyUnknown(value); }
HRESULT UDStandaloneEntry::get_SourceDialect(BSTR* value) { return ReturnText(kUnknown, value); }
HRESULT UDStandaloneEntry::put_SourceDialect(BSTR value) { return AcceptOnlyUnknown(value); }
HRESULT UDStandaloneEntry::get_TranslationPartOfSpeech(BSTR* value) {
    return ReturnText(translationPartOfSpeech_, value);
}
HRESULT UDStandaloneEntry::put_TranslationPartOfSpeech(BSTR value) {
    return Store(translationPartOfSpeech_, value);
}
HRESULT UDStandaloneEntry::get_TranslationSubPartOfSpeech(BSTR* value) {
    return ReturnText(translationSubPartOfSpeech_, value);
}
HRESULT UDStandaloneEntry::put_TranslationSubPartOfSpeech(BSTR value) {
    return Store(translationSubPartOfSpeech_, value);
}
HRESULT UDStandaloneEntry::get_TranslationInflection(BSTR inflection, BSTR* text) {
    return ReadMapped(translationInflections_, inflection, text);
}
// Setting the same name twice keeps the later text, as with the source forms.
HRESULT UDStandaloneEntry::put_TranslationInflection(BSTR inflection, BSTR text) {
    translationInflections_[std::u16string(bstr_view(inflection))] = bstr_view(text);
    return S_OK;
}
HRESULT UDStandaloneEntry::get_TranslationInflectionPattern(BSTR* value) {
    return ReturnText(translationInflectionPattern_, value);
}
HRESULT UDStandaloneEntry::put_TranslationInflectionPattern(BSTR value) {
    return Store(translationInflectionPattern_, value);
}
HRESULT UDStandaloneEntry::get_TranslationGender(BSTR* value) {
    return ReturnText(kUnknown, value);
}
HRESULT UDStandaloneEntry::put_TranslationGender(BSTR value) { return AcceptOnlyUnknown(value); }
HRESULT UDStandaloneEntry::get_TranslationDialect(BSTR* value) {
    return ReturnText(kUnknown, value);
}
HRESULT UDStandaloneEntry::put_TranslationDialect(BSTR value) { return AcceptOnlyUnknown(value); }

// A slot that was never set reads as an empty list, not as a failure.
HRESULT UDStandaloneEntry::get_SemanticSlot(BSTR slotName, VARIANT* semanticAtoms) {
    auto found = semanticSlots_.find(std::u16string(bstr_view(slotName)));
    return ReturnList(found == semanticSlots_.end() ? NameList() : found->second, semanticAtoms);
}

HRESULT UDStandaloneEntry::put_SemanticSlot(BSTR slotName, VARIANT semanticAtoms) {
    return Guarded([&] {
        // The array is converted before the map is touched, so an unusable value leaves the old
        // atoms of the slot in place.
        semanticSlots_[std::u16string(bstr_view(slotName))] = BstrSafeArrayToStrings(semanticAtoms);
        return S_OK;
    });
}

HRESULT UDStandaloneEntry::get_MiscelaneousAttribute(BSTR, BSTR* value) {
    // The output is nulled although the call fails, so a caller that frees it regardless has
    // nothing stale to free.
    if (value) *value = nullptr;
    return E_NOTIMPL;
}
HRESULT UDStandaloneEntry::put_MiscelaneousAttribute(BSTR, BSTR) { return E_NOTIMPL; }

HRESULT UDStandaloneEntry::get_PreferredPOS(LONG* preferred) {
    return ReturnValue(preferred_, preferred);
}
HRESULT UDStandaloneEntry::put_PreferredPOS(LONG preferred) {
    // Reduced to 0 or 1 on the way in: putting 5 reads back as 1.
    preferred_ = preferred != 0 ? 1 : 0;
    return S_OK;
}

HRESULT UDStandaloneEntry::get_Postposition(ULONG index, BSTR* text) {
    // The index is unsigned, so this one comparison covers every bad value, and it runs before the
    // text pointer is used.
    if (index >= postpositions_.size()) return E_INVALIDARG;
    return ReturnText(postpositions_[index], text);
}
HRESULT UDStandaloneEntry::put_Postposition(ULONG index, BSTR text) {
    if (index >= postpositions_.size()) return E_INVALIDARG;
    return Store(postpositions_[index], text);
}

// ---- IDictionaryLookupResultEntry_LearningData

HRESULT UDStandaloneEntry::get_DefaultLearningCount(BSTR, float* count) {
    return ReturnValue(0.0f, count);
}

HRESULT UDStandaloneEntry::get_LearningCount(BSTR inflectionName, float* count) {
    if (!count) return E_POINTER;
    auto found = learningCounts_.find(std::u16string(bstr_view(inflectionName)));
    // A form without a count of its own answers with the default, so a new entry reads 0 for any
    // name.
    if (found == learningCounts_.end()) return get_DefaultLearningCount(inflectionName, count);
    return ReturnValue(found->second, count);
}

HRESULT UDStandaloneEntry::put_LearningCount(BSTR inflectionName, float count) {
    // Refused before the map is touched: after putting 0.5, an attempt to put 1.5 returns
    // E_INVALIDARG and 0.5 stays.
    if (!IsCount(count)) return E_INVALIDARG;
    learningCounts_[std::u16string(bstr_view(inflectionName))] = count;
    return S_OK;
}

HRESULT UDStandaloneEntry::ResetLearningCount(BSTR inflectionName) {
    // Removes the count instead of storing zero, so the form goes back to the default. Resetting a
    // form that has no count succeeds too.
    learningCounts_.erase(std::u16string(bstr_view(inflectionName)));
    return S_OK;
}

// ---- creation, filling, order

ComPtr<IDispatch> CreateUDStandaloneEntry(IUnknown* source) {
    ComPtr<UDStandaloneEntry> entry = make_com<UDStandaloneEntry>();
    // A null source gives a blank entry. Otherwise the entry interface is tried before the group
    // interface, so an object offering both is copied field by field; one offering neither is
    // refused with E_FAIL.
    if (source) {
        if (ComPtr<UD> from = QueryOptional<UD>(source)) {
            FillFromEntry(entry.get(), from.get());
        } else if (ComPtr<IUDEntryGroup> group = QueryOptional<IUDEntryGroup>(source)) {
            FillUDEntryFromRecord(entry.get(), UDEntryRecordFromGroup(group.get()));
        } else {
            throw HResultError(E_FAIL);
        }
    }
    return ComPtr<IDispatch>(static_cast<UDEJ*>(entry.get()));
}

// Runs the conversion of ConvertUDEntry the other way, from record to entry, and writes through
// the interface so that it can fill any object answering it. Only fields that belong to the
// record's part of speech are written, apart from the slots; what a reused target holds elsewhere
// stays.
void FillUDEntryFromRecord(UDEJ* entry, const ej::UDEntryInOSS_EX& record) {
    if (!entry) throw HResultError(E_INVALIDARG);
    // The stored code is the index here, with "Unknown" at 0: code 5 gives "Intransitive", the
    // name CodeOf turns back into 5.
    static const std::array<std::u16string_view, 10> kVerbSubtypes{
        u"Unknown",
        u"Transitive",
        u"Transitive/Preposition",
        u"Transitive/Particle",
        u"Transitive/Particle/Preposition",
        u"Intransitive",
        u"Intransitive/Preposition",
        u"Intransitive/Particle",
        u"Intransitive/Particle/Preposition",
        u"TransitiveReporting"};
    static const std::array<std::u16string_view, 3> kAdjectiveSubtypes{u"Unknown", u"Plain",
                                                                       u"Preposition"};
    static const std::array<std::u16string_view, 3> kPrepositionSubtypes{u"Unknown", u"Adjectivish",
                                                                         u"Adverbish"};
    // A code outside the list, such as -1 or 10 for a verb, becomes "Unknown" and is never used as
    // an index. ConvertUDEntry does not accept that name for a verb, adjective or preposition, so
    // such an entry needs a real sub part of speech before it converts again.
    auto pick = [](const auto& names, std::int32_t value) {
        return value >= 0 && static_cast<std::size_t>(value) < names.size()
                   ? names[static_cast<std::size_t>(value)]
                   : kUnknown;
    };
    // What the record's part of speech decides: its name, the one translation form, and whether a
    // pattern and postpositions are written.
    struct Shape {
        std::u16string_view partOfSpeech;
        std::u16string_view translationForm;
        bool pattern;
        bool postpositions;
    };
    std::u16string_view subPartOfSpeech = kUnknown;
    Shape shape;
    // The whole shape is settled before the first write, so a record with an unknown class throws
    // and leaves the target as it was.
    switch (record.SourcePOS) {
        case ej::UDEntryInOSS_EX::Adjective:
            shape = {u"Adjective", u"Adjective Base Form", true, true};
            subPartOfSpeech = pick(kAdjectiveSubtypes, record.AdjSubtype);
            break;
        case ej::UDEntryInOSS_EX::Adverb:
            shape = {u"Adverb", u"Adverb Base Form", false, false};
            break;
        case ej::UDEntryInOSS_EX::Noun:
            shape = {u"Noun", u"Noun Base Form", false, false};
            break;
        case ej::UDEntryInOSS_EX::Verb:
            shape = {u"Verb", u"Verb Base Form", true, true};
            subPartOfSpeech = pick(kVerbSubtypes, record.VerbSubType);
            break;
        case ej::UDEntryInOSS_EX::Conjunction:
            shape = {u"Conjunction", u"Conjunction Base Form", false, false};
            break;
        case ej::UDEntryInOSS_EX::Preposition:
            shape = {u"Preposition", u"Preposition Base Form", false, false};
            subPartOfSpeech = pick(kPrepositionSubtypes, record.PrepositionType);
            break;
        case ej::UDEntryInOSS_EX::PrepositionalPhrase:
            shape = {u"Prepositional Phrase", u"Prepositional Phrase Base Form", true, false};
            break;
        default:
            throw HResultError(E_INVALIDARG);
    }
    WriteText<UD>(entry, &UD::put_SourcePartOfSpeech, shape.partOfSpeech);
    const NameList sourceNames = SourceInflectionNamesForPOS(shape.partOfSpeech);
    // Form i of the record goes under name i of the list, the pairing ConvertUDEntry used when it
    // filled the record.
    for (std::size_t i = 0; i < sourceNames.size(); ++i)
        WriteTextAt<UD>(entry, &UD::put_SourceInflection, sourceNames[i],
                        record.SourceInflection[i]);
    WriteTextAt<UD>(entry, &UD::put_TranslationInflection, shape.translationForm,
                    record.TranslationBaseForm);
    if (shape.pattern)
        WriteText<UD>(entry, &UD::put_TranslationInflectionPattern,
                      PatternOrAutomatic(record.TranslationInflectionPattern));
    if (shape.postpositions)
        for (ULONG i = 0; i < 2; ++i)
            ThrowIfFailed(entry->put_Postposition(i, BStr(record.Postposition[i]).get()));
    WriteText<UD>(entry, &UD::put_SourceSubPartOfSpeech, subPartOfSpeech);
    static const NameList kSlots{u"1", u"2", u"3"};
    // All three slots are written whatever the part of speech, so a reused entry keeps no atoms
    // from its earlier content.
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        Variant atoms = StringsToVariantArray(SplitSemanticAtoms(record.SemanticSlot[i]));
        ThrowIfFailed(entry->put_SemanticSlot(BStr(kSlots[i]).get(), atoms));
    }
    // The record holds a single part of speech, so the translation gets the same one as the
    // source.
    WriteText<UD>(entry, &UD::put_TranslationPartOfSpeech, shape.partOfSpeech);
    // The record's flag has more than two values: 1 sets the preference, 0 and 2 clear it, and any
    // other value leaves what the entry already has.
    if (record.PreferredPOS == 1) ThrowIfFailed(entry->put_PreferredPOS(1));
    if (record.PreferredPOS == 0 || record.PreferredPOS == 2)
        ThrowIfFailed(entry->put_PreferredPOS(0));
}

// Builds the list of texts by which entries are sorted, the parts of speech first and the forms
// after them. A getter that fails throws, so there is no key for an entry that can only be read in
// part.
UDEntryKey UDEntryOrderKey(IUnknown* entry) {
    const EntryView view{RequireInterface<UD>(entry), QueryOptional<UDEJ>(entry)};
    UDEntryKey key;
    using Getter = HRESULT (UD::*)(BSTR*);
    // The order of this list matters below: key[0] must be the source part of speech and key[2]
    // that of the translation.
    for (Getter get : {&UD::get_SourcePartOfSpeech, &UD::get_SourceSubPartOfSpeech,
                       &UD::get_TranslationPartOfSpeech, &UD::get_TranslationSubPartOfSpeech})
        key.push_back(view.Text(get));
    // The number of forms depends on the part of speech, but entries that agree in the first four
    // texts have the same number, so later positions always compare like with like.
    for (const std::u16string& name : SourceInflectionNamesForPOS(key[0]))
        key.push_back(view.TextAt(&UD::get_SourceInflection, name));
    for (const std::u16string& name : TranslationInflectionNamesForPOS(key[2]))
        key.push_back(view.TextAt(&UD::get_TranslationInflection, name));
    for (std::u16string_view slot : {u"1", u"2", u"3"})
        key.push_back(
            JoinSemanticAtoms(ReadListAt<UD>(view.entry.get(), &UD::get_SemanticSlot, slot)));
    LONG preferred = 0;
    ThrowIfFailed(view.entry->get_PreferredPOS(&preferred));
    // The preference is part of the key, so two entries that differ in nothing else are still told
    // apart, the one without it coming first.
    key.push_back(preferred != 0 ? u"1" : u"0");
    // An entry without the second interface simply gets a key that is two texts shorter.
    if (view.ej)
        for (ULONG i = 0; i < 2; ++i)
            key.push_back(ReadTextAt<UDEJ>(view.ej.get(), &UDEJ::get_Postposition, i));
    return key;
}

// Both keys are read anew from the objects at each comparison, so the entries must not change
// while a sort is running, and a failing read throws out of the sort.
bool UDEntryLess(IUnknown* a, IUnknown* b) { return UDEntryOrderKey(a) < UDEntryOrderKey(b); }
