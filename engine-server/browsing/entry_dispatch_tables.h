// The dispatch tables of the entry interfaces, shared by every object that
// answers them, so that names and slots are written once.
#pragma once

#include <type_traits>

#include "engine-server/browsing/browsing_interfaces.h"
#include "engine-server/browsing/dispatch_members.h"

// Ties the member names and numbers of three interfaces to their typed methods, for calls that
// arrive through IDispatch. A row holds the name, the number, the kind of call, the parameter
// types with the return value last, and a handler that unpacks the arguments and calls the method
// on Self. EntryDispatchTableOf picks the table by interface ID, which must come before any lookup
// by number, because the numbers overlap: 8 is SourcePartOfSpeech in two tables and LearningCount
// in the third. Each builder keeps one static table per Self.
template <class Self>
const DispatchTable<Self>& UDEntryDispatchTable() {
    using UD = IDictionaryLookupResultEntry_UDEntry;
    using P = DispatchParam;
    namespace dm = dispatch_members;
    constexpr WORD kGet = DISPATCH_PROPERTYGET;
    // The get and put rows of a property share its name and number and are told apart by this
    // kind, so a row given the wrong one would answer the wrong sort of call.
    constexpr WORD kPut = DISPATCH_PROPERTYPUT;
    // The numbers start at 7 and go up by two from 8 on, one step for each get and put pair:
    // SourcePartOfSpeech is 8, SourceSubPartOfSpeech 10, SourceInflection 12. The number of a put
    // row is that of its get row, not the one after it. The handlers take methods of the UDEntry
    // interface, so Self must derive from it.
    static const DispatchTable<Self> entry{
        {u"Clone", 7, DISPATCH_METHOD, {P::retval(VT_DISPATCH)}, &dm::Object<&UD::Clone, Self>},
        {u"SourcePartOfSpeech",
         8,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&UD::get_SourcePartOfSpeech, Self>},
        {u"SourcePartOfSpeech",
         8,
         kPut,
         {{VT_BSTR}},
         &dm::PutText<&UD::put_SourcePartOfSpeech, Self>},
        {u"SourceSubPartOfSpeech",
         10,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&UD::get_SourceSubPartOfSpeech, Self>},
        {u"SourceSubPartOfSpeech",
         10,
         kPut,
         {{VT_BSTR}},
         &dm::PutText<&UD::put_SourceSubPartOfSpeech, Self>},
        {u"SourceInflection",
         12,
         kGet,
         {{VT_BSTR}, P::retval(VT_BSTR)},
         &dm::TextAt<&UD::get_SourceInflection, Self>},
        {u"SourceInflection",
         12,
         kPut,
         {{VT_BSTR}, {VT_BSTR}},
         &dm::PutTextAt<&UD::put_SourceInflection, Self>},
        {u"SourceInflectionPattern",
         14,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&UD::get_SourceInflectionPattern, Self>},
        {u"SourceInflectionPattern",
         14,
         kPut,
         {{VT_BSTR}},
         &dm::PutText<&UD::put_SourceInflectionPattern, Self>},
        {u"SourceGender", 16, kGet, {P::retval(VT_BSTR)}, &dm::Text<&UD::get_SourceGender, Self>},
        {u"SourceGender", 16, kPut, {{VT_BSTR}}, &dm::PutText<&UD::put_SourceGender, Self>},
        {u"SourceDialect", 18, kGet, {P::retval(VT_BSTR)}, &dm::Text<&UD::get_SourceDialect, Self>},
        {u"SourceDialect", 18, kPut, {{VT_BSTR}}, &dm::PutText<&UD::put_SourceDialect, Self>},
        {u"TranslationPartOfSpeech",
         20,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&UD::get_TranslationPartOfSpeech, Self>},
        {u"TranslationPartOfSpeech",
         20,
         kPut,
         {{VT_BSTR}},
         &dm::PutText<&UD::put_TranslationPartOfSpeech, Self>},
        {u"TranslationSubPartOfSpeech",
         22,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&UD::get_TranslationSubPartOfSpeech, Self>},
        {u"TranslationSubPartOfSpeech",
         22,
         kPut,
         {{VT_BSTR}},
         &dm::PutText<&UD::put_TranslationSubPartOfSpeech, Self>},
        {u"TranslationInflection",
         24,
         kGet,
         {{VT_BSTR}, P::retval(VT_BSTR)},
         &dm::TextAt<&UD::get_TranslationInflection, Self>},
        {u"TranslationInflection",
         24,
         kPut,
         {{VT_BSTR}, {VT_BSTR}},
         &dm::PutTextAt<&UD::put_TranslationInflection, Self>},
        {u"TranslationInflectionPattern",
         26,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&UD::get_TranslationInflectionPattern, Self>},
        {u"TranslationInflectionPattern",
         26,
         kPut,
         {{VT_BSTR}},
         &dm::PutText<&UD::put_TranslationInflectionPattern, Self>},
        {u"TranslationGender",
         28,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&UD::get_TranslationGender, Self>},
        {u"TranslationGender",
         28,
         kPut,
         {{VT_BSTR}},
         &dm::PutText<&UD::put_TranslationGender, Self>},
        {u"TranslationDialect",
         30,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&UD::get_TranslationDialect, Self>},
        {u"TranslationDialect",
         30,
         kPut,
         {{VT_BSTR}},
         &dm::PutText<&UD::put_TranslationDialect, Self>},
        {u"SemanticSlot",
         32,
         kGet,
         {{VT_BSTR}, P::retval(VT_VARIANT)},
         &dm::ValueAt<&UD::get_SemanticSlot, Self>},
        {u"SemanticSlot",
         32,
         kPut,
         {{VT_BSTR}, {VT_VARIANT}},
         &dm::PutValueAt<&UD::put_SemanticSlot, Self>},
        {u"MiscelaneousAttribute",
         34,
         kGet,
         {{VT_BSTR}, P::retval(VT_BSTR)},
         &dm::TextAt<&UD::get_MiscelaneousAttribute, Self>},
        {u"MiscelaneousAttribute",
         34,
         kPut,
         {{VT_BSTR}, {VT_BSTR}},
         &dm::PutTextAt<&UD::put_MiscelaneousAttribute, Self>},
        {u"PreferredPOS", 36, kGet, {P::retval(VT_I4)}, &dm::Number<&UD::get_PreferredPOS, Self>},
        {u"PreferredPOS", 36, kPut, {{VT_I4}}, &dm::PutNumber<&UD::put_PreferredPOS, Self>},
        {u"Postposition",
         38,
         kGet,
         {{VT_UI4}, P::retval(VT_BSTR)},
         [](Self& self, DispatchCall& call) {
             // Postposition is keyed by an unsigned number, while the shared keyed handlers read
             // their key from bstrVal, so its two rows have handlers of their own. Reading ulVal
             // relies on the argument having the declared type VT_UI4.
             BStr text;
             HRESULT hr = self.get_Postposition(call.args[0].ulVal, text.put());
             // The result is set on success only, as in the shared handlers, so a failed call
             // leaves it as it was.
             if (SUCCEEDED(hr)) call.result = Variant(text);
             return hr;
         }},
        {u"Postposition",
         38,
         kPut,
         {{VT_UI4}, {VT_BSTR}},
         [](Self& self, DispatchCall& call) {
             // A put has no return value to store; the HRESULT of the method is the whole answer.
             return self.put_Postposition(call.args[0].ulVal, call.args[1].bstrVal);
         }},
    };
    // The table is built on the first call for this Self and lives to the end of the program, so
    // callers may keep the reference.
    return entry;
}

// EntryDispatchTableOf names this table outside any if constexpr, so it is compiled for every Self
// used there. Each such class must therefore derive from the learning data interface, even one
// whose calls mostly come through another.
template <class Self>
const DispatchTable<Self>& LearningDispatchTable() {
    using LD = IDictionaryLookupResultEntry_LearningData;
    using P = DispatchParam;
    namespace dm = dispatch_members;
    constexpr WORD kGet = DISPATCH_PROPERTYGET;
    constexpr WORD kPut = DISPATCH_PROPERTYPUT;
    // DefaultLearningCount has a get row only and so takes a single number, 7; LearningCount has a
    // pair under 8, and the next row is 10. ResetLearningCount is a method, yet it uses PutText,
    // which fits any call with one BSTR in and nothing out.
    static const DispatchTable<Self> learning{
        {u"DefaultLearningCount",
         7,
         kGet,
         {{VT_BSTR}, P::retval(VT_R4)},
         &dm::FloatAt<&LD::get_DefaultLearningCount, Self>},
        {u"LearningCount",
         8,
         kGet,
         {{VT_BSTR}, P::retval(VT_R4)},
         &dm::FloatAt<&LD::get_LearningCount, Self>},
        {u"LearningCount",
         8,
         kPut,
         {{VT_BSTR}, {VT_R4}},
         &dm::PutFloatAt<&LD::put_LearningCount, Self>},
        {u"ResetLearningCount",
         10,
         DISPATCH_METHOD,
         {{VT_BSTR}},
         &dm::PutText<&LD::ResetLearningCount, Self>},
    };
    return learning;
}

// The read-only view of an entry: there are no put rows and no Clone. An inflection comes back
// here as a VARIANT, where the user entry table declares a BSTR, so the rows of the two tables
// can't be exchanged.
template <class Self>
const DispatchTable<Self>& LookupResultEntryDispatchTable() {
    using E = IDictionaryLookupResultEntry;
    using P = DispatchParam;
    namespace dm = dispatch_members;
    constexpr WORD kGet = DISPATCH_PROPERTYGET;
    // With no put rows the numbers run on without gaps from 7 to 21, so 10 is SourceInflection
    // here but SourceSubPartOfSpeech in the user entry table. The casts on the two inflection
    // getters name the signature wanted, since an overloaded name alone can't be deduced as a
    // template argument.
    static const DispatchTable<Self> entry{
        {u"dictionaryName", 7, kGet, {P::retval(VT_BSTR)}, &dm::Text<&E::get_dictionaryName, Self>},
        {u"SourcePartOfSpeech",
         8,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&E::get_SourcePartOfSpeech, Self>},
        {u"SourceSubPartOfSpeech",
         9,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&E::get_SourceSubPartOfSpeech, Self>},
        {u"SourceInflection",
         10,
         kGet,
         {{VT_BSTR}, P::retval(VT_VARIANT)},
         &dm::ValueAt<static_cast<HRESULT (E::*)(BSTR, VARIANT*)>(&E::get_SourceInflection), Self>},
        {u"SourceInflectionPattern",
         11,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&E::get_SourceInflectionPattern, Self>},
        {u"SourceGender", 12, kGet, {P::retval(VT_BSTR)}, &dm::Text<&E::get_SourceGender, Self>},
        {u"SourceDialect", 13, kGet, {P::retval(VT_BSTR)}, &dm::Text<&E::get_SourceDialect, Self>},
        {u"TranslationPartOfSpeech",
         14,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&E::get_TranslationPartOfSpeech, Self>},
        {u"TranslationSubPartOfSpeech",
         15,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&E::get_TranslationSubPartOfSpeech, Self>},
        {u"TranslationInflection",
         16,
         kGet,
         {{VT_BSTR}, P::retval(VT_VARIANT)},
         &dm::ValueAt<static_cast<HRESULT (E::*)(BSTR, VARIANT*)>(&E::get_TranslationInflection),
                      Self>},
        {u"TranslationInflectionPattern",
         17,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&E::get_TranslationInflectionPattern, Self>},
        {u"TranslationGender",
         18,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&E::get_TranslationGender, Self>},
        {u"TranslationDialect",
         19,
         kGet,
         {P::retval(VT_BSTR)},
         &dm::Text<&E::get_TranslationDialect, Self>},
        {u"SemanticSlot",
         20,
         kGet,
         {{VT_BSTR}, P::retval(VT_VARIANT)},
         &dm::ValueAt<&E::get_SemanticSlot, Self>},
        {u"MiscelaneousAttribute",
         21,
         kGet,
         {{VT_BSTR}, P::retval(VT_BSTR)},
         &dm::TextAt<&E::get_MiscelaneousAttribute, Self>},
    };
    return entry;
}

// The table of whichever entry interface a call came through, among those
// the object answers.
template <class Self>
const DispatchTable<Self>& EntryDispatchTableOf(REFIID iid) {
    // Both flags are fixed at compile time for each Self; only the interface ID is compared at run
    // time.
    constexpr bool kUserEntry = std::is_base_of_v<IDictionaryLookupResultEntry_UDEntry_EJ, Self>;
    constexpr bool kLookupEntry = std::is_base_of_v<IDictionaryLookupResultEntry, Self>;
    // Tested first, because an object of either entry kind answers this interface too and would
    // otherwise get its entry table for a learning call.
    if (IsEqualIID(iid, IID_IDictionaryLookupResultEntry_LearningData))
        return LearningDispatchTable<Self>();
    // A plain if would compile the lookup table for a Self without that interface as well, and its
    // handlers would not build there.
    if constexpr (kLookupEntry) {
        // An object that is a lookup entry only gets this table for every ID still left. One that
        // is a user entry too gets it for the exact lookup ID alone, and its other IDs go on to
        // the user entry table.
        if (!kUserEntry || IsEqualIID(iid, IID_IDictionaryLookupResultEntry))
            return LookupResultEntryDispatchTable<Self>();
    }
    // No ID is compared here, so the UDEntry interface and the UDEntry_EJ interface share one
    // table.
    if constexpr (kUserEntry) return UDEntryDispatchTable<Self>();
    // Reached only when Self has neither entry interface; for the others a return above has
    // already been taken.
    return LearningDispatchTable<Self>();
}
