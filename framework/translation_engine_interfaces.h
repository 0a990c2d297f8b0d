// The interfaces of the translation engines' type library, shared by the
// engine servers and every program that translates: the client objects of a
// translation request (source, sinks, progress, error reports), translation
// preferences, the details of a user-dictionary entry that failed validation,
// and the engine object with its companion interfaces, each in the slot order
// of its interface table and followed by its member list, from which its
// dispatch table and its remoting come (platform/com/dispatch_table.h).
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/variant.h"

// The engine family's identifiers: {F6CFD1xx-86C5-4EF9-B5DC-FA89648BE471}.
constexpr IID EngineFamilyIID(BYTE low) {
    // The low byte is ORed into the first field, whose last two hex digits are zero, so 0x80
    // yields F6CFD180 and the rest of the identifier stays the same. Being constexpr, the function
    // lets the identifiers below be compile-time constants, ready before the constructor of any
    // static object runs. As low is a BYTE, the family has room for 256 identifiers, and two
    // interfaces with the same byte could not be told apart by QueryInterface.
    return IID{0xF6CFD100u | low, 0x86C5, 0x4EF9, {0xB5, 0xDC, 0xFA, 0x89, 0x64, 0x8B, 0xE4, 0x71}};
}

// The byte is part of a binary contract: after a change, QueryInterface no longer matches for a
// client or server still built with the old value. The bytes do not follow the order of
// declaration (0x84 stands before 0x83 further down), so a new interface needs a byte compared
// with every one already used in this header.
inline constexpr IID IID_ITranslationError = EngineFamilyIID(0x80);
inline constexpr IID IID_ITranslationPreferences2 = EngineFamilyIID(0x82);
inline constexpr IID IID_IUDValidationErrorDetails = EngineFamilyIID(0x8B);
inline constexpr IID IID_IUDValidationErrorDetails2 = EngineFamilyIID(0x8C);

// The client's error callback (dual; LogError is DISPID 1).
struct ITranslationError : IDispatch {
    using base_interface = IDispatch;
    // A reference to the namespace-level constant, not a second copy; it lets a template that
    // knows just the interface type reach its identifier as T::iid, as base_interface lets it
    // reach the parent type.
    static constexpr const IID& iid = IID_ITranslationError;

    // Takes the first slot after those inherited from IDispatch. The four VARIANTs are passed by
    // value but, as in-arguments under COM's rules, they and the BSTR still belong to the caller:
    // an implementation that keeps one after returning must copy it and must not free what it was
    // given.
    virtual HRESULT LogError(LONG severityCode, LONG errorCode, VARIANT arg1, VARIANT arg2,
                             VARIANT arg3, VARIANT arg4, BSTR messageSummary) = 0;

  protected:
    // Protected, so that nobody can delete the object through an interface pointer; its life is
    // governed by AddRef and Release. It is also deliberately not virtual: a virtual destructor
    // would take slots of its own in the interface table and break the slot order that callers
    // rely on. The other interfaces here follow the same pattern.
    ~ITranslationError() = default;
};
// One M entry per method, in slot order: name, DISPID, then one descriptor per parameter from left
// to right. Nothing in the language ties this list to the struct's declarations, so a method or
// parameter changed in one place has to be changed in the other. LogError has seven parameters and
// therefore seven descriptors.
#define ZT_ITranslationError_MEMBERS(M)                                                  \
    M(LogError, 1, in(VT_I4), in(VT_I4), in(VT_VARIANT), in(VT_VARIANT), in(VT_VARIANT), \
      in(VT_VARIANT), in(VT_BSTR))
// The list is handed over by name, without parentheses, so it is not expanded here but can be
// expanded inside with whatever M is needed there. It has to come after the struct, whose members
// the list names.
ZT_DESCRIBE_INTERFACE(ITranslationError, ZT_ITranslationError_MEMBERS);

// DISPIDs of ITranslationPreferences2, in slot order; a property's get and put
// share one.
namespace TranslationPreferencesDispId {
// One number serves both get_Preference and put_Preference, which is why 18 DISPIDs cover 19
// methods. Automation clients may have these numbers compiled in, so a new member should take a
// new number and leave the present ones as they are.
inline constexpr DISPID Preference = 1;
inline constexpr DISPID ClearPreference = 2;
inline constexpr DISPID ClearAllPreferences = 3;
inline constexpr DISPID PreferenceTags = 4;
inline constexpr DISPID ChangeCount = 5;
inline constexpr DISPID IncrementChangeCount = 6;
inline constexpr DISPID Clone = 7;
inline constexpr DISPID MergeInPreferences = 8;
inline constexpr DISPID Validate = 9;
inline constexpr DISPID ValidateDictionary = 10;
inline constexpr DISPID DictionarySuffixes = 11;
inline constexpr DISPID IsSystemDictionaryName = 12;
inline constexpr DISPID IsTechnicalDictionaryName = 13;
inline constexpr DISPID IsUserDictionaryName = 14;
inline constexpr DISPID IsTMADictionaryName = 15;
inline constexpr DISPID IsSEFDictionaryName = 16;
inline constexpr DISPID IsPreEditDictionaryName = 17;
inline constexpr DISPID IsPostEditDictionaryName = 18;
}  // namespace TranslationPreferencesDispId

// A translation style: named string preferences.
struct ITranslationPreferences2 : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ITranslationPreferences2;

    // A property with an argument: the preference name is the index and the value comes back
    // through the last parameter. By COM's rules the returned BSTR belongs to the caller, who
    // frees it with SysFreeString.
    virtual HRESULT get_Preference(BSTR prefName, BSTR* prefValue) = 0;
    // The name comes first and the new value last, as automation requires of an indexed property
    // put. Both are BSTRs, so the compiler will not notice if they are swapped.
    virtual HRESULT put_Preference(BSTR prefName, BSTR newValue) = 0;
    virtual HRESULT ClearPreference(BSTR prefName) = 0;
    virtual HRESULT ClearAllPreferences() = 0;
    // A VARIANT lets the names travel as one value that automation clients can receive; the caller
    // owns it and releases its content with VariantClear.
    virtual HRESULT get_PreferenceTags(VARIANT* prefsTagNames) = 0;
    virtual HRESULT get_ChangeCount(UINT* ChangeCount) = 0;
    virtual HRESULT IncrementChangeCount() = 0;
    // The copy comes back as plain IDispatch carrying a reference that the caller must release. To
    // use the slots of this interface on it, the caller first asks it for ITranslationPreferences2
    // with QueryInterface; casting the pointer would bypass that check.
    virtual HRESULT Clone(IDispatch** copiedPreferenceObject) = 0;
    virtual HRESULT MergeInPreferences(IDispatch* copyFromPreferenceObject) = 0;
    // The problems found have their way out through the object passed in, since the method has no
    // out parameter: apart from what that object is told, the caller sees just the HRESULT. The
    // parameter is typed IDispatch, so the signature does not enforce which interface the object
    // offers.
    virtual HRESULT Validate(IDispatch* ErrorInterface) = 0;
    virtual HRESULT ValidateDictionary(BSTR dictionaryName, IDispatch* ErrorInterface) = 0;
    virtual HRESULT get_DictionarySuffixes(VARIANT* DictionarySuffixes) = 0;
    // This test and the six after it share one signature and answer through a LONG, described as
    // VT_I4. That is not the 16-bit VARIANT_BOOL: an automation client receives a number, and
    // changing the type would alter both the size written through the pointer and the type of the
    // result.
    virtual HRESULT IsSystemDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsTechnicalDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsUserDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsTMADictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsSEFDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsPreEditDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsPostEditDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;

  protected:
    ~ITranslationPreferences2() = default;
};
// A descriptor names the type of the value itself, not of the pointer that carries it: the BSTR*
// of get_Preference is retval(VT_BSTR) and the UINT* of get_ChangeCount is retval(VT_UI4). The get
// and the put with the same DISPID stay distinct by their descriptors, one in and a retval against
// two ins. A method without parameters, such as ClearAllPreferences, has name and number alone.
#define ZT_ITranslationPreferences2_MEMBERS(M)                                                     \
    M(get_Preference, TranslationPreferencesDispId::Preference, in(VT_BSTR), retval(VT_BSTR))      \
    M(put_Preference, TranslationPreferencesDispId::Preference, in(VT_BSTR), in(VT_BSTR))          \
    M(ClearPreference, TranslationPreferencesDispId::ClearPreference, in(VT_BSTR))                 \
    M(ClearAllPreferences, TranslationPreferencesDispId::ClearAllPreferences)                      \
    M(get_PreferenceTags, TranslationPreferencesDispId::PreferenceTags, retval(VT_VARIANT))        \
    M(get_ChangeCount, TranslationPreferencesDispId::ChangeCount, retval(VT_UI4))                  \
    M(IncrementChangeCount, TranslationPreferencesDispId::IncrementChangeCount)                    \
    M(Clone, TranslationPreferencesDispId::Clone, retval(VT_DISPATCH))                             \
    M(MergeInPreferences, TranslationPreferencesDispId::MergeInPreferences, in(VT_DISPATCH))       \
    M(Validate, TranslationPreferencesDispId::Validate, in(VT_DISPATCH))                           \
    M(ValidateDictionary, TranslationPreferencesDispId::ValidateDictionary, in(VT_BSTR),           \
      in(VT_DISPATCH))                                                                             \
    M(get_DictionarySuffixes, TranslationPreferencesDispId::DictionarySuffixes,                    \
      retval(VT_VARIANT))                                                                          \
    M(IsSystemDictionaryName, TranslationPreferencesDispId::IsSystemDictionaryName, in(VT_BSTR),   \
      retval(VT_I4))                                                                               \
    M(IsTechnicalDictionaryName, TranslationPreferencesDispId::IsTechnicalDictionaryName,          \
      in(VT_BSTR), retval(VT_I4))                                                                  \
    M(IsUserDictionaryName, TranslationPreferencesDispId::IsUserDictionaryName, in(VT_BSTR),       \
      retval(VT_I4))                                                                               \
    M(IsTMADictionaryName, TranslationPreferencesDispId::IsTMADictionaryName, in(VT_BSTR),         \
      retval(VT_I4))                                                                               \
    M(IsSEFDictionaryName, TranslationPreferencesDispId::IsSEFDictionaryName, in(VT_BSTR),         \
      retval(VT_I4))                                                                               \
    M(IsPreEditDictionaryName, TranslationPreferencesDispId::IsPreEditDictionaryName, in(VT_BSTR), \
      retval(VT_I4))                                                                               \
    M(IsPostEditDictionaryName, TranslationPreferencesDispId::IsPostEditDictionaryName,            \
      in(VT_BSTR), retval(VT_I4))
ZT_DESCRIBE_INTERFACE(ITranslationPreferences2, ZT_ITranslationPreferences2_MEMBERS);

// Which field of a user-dictionary entry is wrong, and how.
struct IUDValidationErrorDetails : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IUDValidationErrorDetails;

    // The properties of this object come in get and put pairs, so the same interface serves the
    // side that fills in the details and the side that reads them. Each pair occupies two
    // neighbouring slots, the get first.
    virtual HRESULT get_FieldCode(LONG* fieldCode) = 0;
    virtual HRESULT put_FieldCode(LONG fieldCode) = 0;
    virtual HRESULT get_WhichInflection(BSTR* inflectionName) = 0;
    virtual HRESULT put_WhichInflection(BSTR inflectionName) = 0;
    virtual HRESULT get_MiscData(BSTR* miscData) = 0;
    virtual HRESULT put_MiscData(BSTR miscData) = 0;
    // The entry is handed out with a reference for the caller to release. In the put below the
    // pointer is an in-argument, so an object that stores it has to take a reference of its own.
    virtual HRESULT get_WhichEntry(IDispatch** theUDEntry) = 0;
    virtual HRESULT put_WhichEntry(IDispatch* theUDEntry) = 0;

  protected:
    ~IUDValidationErrorDetails() = default;
};
// DISPID_UNKNOWN is -1, the value COM uses for a name that has no DISPID. All eight entries carry
// it, so the number cannot tell one member from another; what identifies a member here is its name
// and its place in the list, which makes the order of the entries matter all the more.
#define ZT_IUDValidationErrorDetails_MEMBERS(M)             \
    M(get_FieldCode, DISPID_UNKNOWN, retval(VT_I4))         \
    M(put_FieldCode, DISPID_UNKNOWN, in(VT_I4))             \
    M(get_WhichInflection, DISPID_UNKNOWN, retval(VT_BSTR)) \
    M(put_WhichInflection, DISPID_UNKNOWN, in(VT_BSTR))     \
    M(get_MiscData, DISPID_UNKNOWN, retval(VT_BSTR))        \
    M(put_MiscData, DISPID_UNKNOWN, in(VT_BSTR))            \
    M(get_WhichEntry, DISPID_UNKNOWN, retval(VT_DISPATCH))  \
    M(put_WhichEntry, DISPID_UNKNOWN, in(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IUDValidationErrorDetails, ZT_IUDValidationErrorDetails_MEMBERS);

// The same, with a message of its own per user-interface language name.
struct IUDValidationErrorDetails2 : IUDValidationErrorDetails {
    using base_interface = IUDValidationErrorDetails;
    // Hides the iid inherited from the parent interface. Without this line T::iid would still
    // compile for the derived type but would yield F6CFD18B instead of F6CFD18C, so a query would
    // hand back the older interface under the newer type.
    static constexpr const IID& iid = IID_IUDValidationErrorDetails2;

    // The two new methods come after the eight inherited ones, so the first part of the table is
    // the same as the parent's and a client that knows just the parent can use the pointer
    // unchanged. The language name acts as the index of the property.
    virtual HRESULT get_UILanguageMessage(BSTR UILanguage, BSTR* message) = 0;
    virtual HRESULT put_UILanguageMessage(BSTR UILanguage, BSTR message) = 0;

  protected:
    ~IUDValidationErrorDetails2() = default;
};
// Starts with the parent's whole list, because the slots of the parent come first in the table:
// eight inherited entries and two new ones make ten. An entry added to the parent's list therefore
// appears here too and moves the two new ones back by one slot.
#define ZT_IUDValidationErrorDetails2_MEMBERS(M)                               \
    ZT_IUDValidationErrorDetails_MEMBERS(M)                                    \
        M(get_UILanguageMessage, DISPID_UNKNOWN, in(VT_BSTR), retval(VT_BSTR)) \
            M(put_UILanguageMessage, DISPID_UNKNOWN, in(VT_BSTR), in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IUDValidationErrorDetails2, ZT_IUDValidationErrorDetails2_MEMBERS);

// The client objects of a translation request.
inline constexpr IID IID_ITranslationSource = EngineFamilyIID(0x84);
// These constants are declared ahead of the structs because each struct binds its iid to one of
// them by name.
inline constexpr IID IID_ITranslationSink = EngineFamilyIID(0x83);
inline constexpr IID IID_IFancyTranslationSink = EngineFamilyIID(0x4B);
inline constexpr IID IID_ISimpleTranslationProgress = EngineFamilyIID(0x70);
inline constexpr IID IID_IPOSSettingTranslationSource = EngineFamilyIID(0x60);

// Hands out the text in pieces from the start; an empty piece ends it.
struct ITranslationSource : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ITranslationSource;

    // Each call gives the caller a BSTR to free. COM treats a null BSTR as the empty string, so a
    // reader that looks for the end should test the length, for example with SysStringLen, and not
    // compare the pointer alone.
    virtual HRESULT ReadCharacters(BSTR* data) = 0;

  protected:
    ~ITranslationSource() = default;
};
#define ZT_ITranslationSource_MEMBERS(M) M(ReadCharacters, 1, retval(VT_BSTR))
ZT_DESCRIBE_INTERFACE(ITranslationSource, ZT_ITranslationSource_MEMBERS);

// A source whose every read is one sentence, with the parts of speech the user fixed on spans
// of it (three arrays of equal length: start, length, part-of-speech name).
struct IPOSSettingTranslationSource : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IPOSSettingTranslationSource;

    // Element i of the three arrays describes one span, so the arrays have to be read and filled
    // together. All four results are owned by the caller, who frees the BSTR and clears the three
    // VARIANTs, also when no span was fixed.
    virtual HRESULT ReadSentence(BSTR* data, VARIANT* posSettingsArray_Start,
                                 VARIANT* posSettingsArray_Length,
                                 VARIANT* posSettingsArray_POS) = 0;

  protected:
    ~IPOSSettingTranslationSource() = default;
};
// All four parameters are described as out and none as retval: a method can have one retval at
// most, and here the sentence and its three arrays are equal parts of the answer.
#define ZT_IPOSSettingTranslationSource_MEMBERS(M) \
    M(ReadSentence, DISPID_UNKNOWN, out(VT_BSTR), out(VT_VARIANT), out(VT_VARIANT), out(VT_VARIANT))
ZT_DESCRIBE_INTERFACE(IPOSSettingTranslationSource, ZT_IPOSSettingTranslationSource_MEMBERS);

// Receives the translation as plain text.
struct ITranslationSink : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ITranslationSink;

    // The text is an in-argument and remains the caller's; a sink that collects the pieces has to
    // copy or append the characters before it returns.
    virtual HRESULT WriteCharacters(BSTR data) = 0;

  protected:
    ~ITranslationSink() = default;
};
#define ZT_ITranslationSink_MEMBERS(M) M(WriteCharacters, 1, in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(ITranslationSink, ZT_ITranslationSink_MEMBERS);

// Receives one translated sentence with its word alignment; every array argument is a VARIANT
// holding a one-dimensional SAFEARRAY of 32-bit integers.
struct IFancyTranslationSink : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IFancyTranslationSink;

    // The ten arrays fall into three groups by the prefix of their names: two for the shared word
    // entries, four for source words and four for target words. Within a group, equal positions
    // belong to the same word. The two WhichSharedWordEntry arrays connect the groups: by these
    // names, a source and a target word that refer to the same shared entry belong together. All
    // ten have the same C++ type, so an exchanged pair compiles without a warning.
    virtual HRESULT WriteSentence(VARIANT sharedWordEntryArray_DictID,
                                  VARIANT sharedWordEntryArray_DictWordLen,
                                  VARIANT srcWordsArray_Start, VARIANT srcWordsArray_Length,
                                  VARIANT srcWordsArray_PartOfSpeech,
                                  VARIANT srcWordsArray_WhichSharedWordEntry,
                                  VARIANT trgWordsArray_Start, VARIANT trgWordsArray_Length,
                                  VARIANT trgWordsArray_PartOfSpeech,
                                  VARIANT trgWordsArray_WhichSharedWordEntry,
                                  LONG inputTextConsumed, BSTR outputText) = 0;

  protected:
    ~IFancyTranslationSink() = default;
};
// Twelve descriptors for twelve parameters: ten VARIANTs, then the LONG and the BSTR. When
// counting, note that the lines are broken by width (three, five and two VARIANTs) and not by the
// groups of the arrays.
#define ZT_IFancyTranslationSink_MEMBERS(M)                                           \
    M(WriteSentence, DISPID_UNKNOWN, in(VT_VARIANT), in(VT_VARIANT), in(VT_VARIANT),  \
      in(VT_VARIANT), in(VT_VARIANT), in(VT_VARIANT), in(VT_VARIANT), in(VT_VARIANT), \
      in(VT_VARIANT), in(VT_VARIANT), in(VT_I4), in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IFancyTranslationSink, ZT_IFancyTranslationSink_MEMBERS);

// Hears how far a translation has come; NotificationFrequency is in seconds.
struct ISimpleTranslationProgress : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ISimpleTranslationProgress;

    // The value is an interval despite the word frequency: 0.5 asks for a notice about every half
    // second and 2 for one every two seconds, so a larger number means fewer calls. A float is
    // described as VT_R4; a double would need VT_R8.
    virtual HRESULT get_NotificationFrequency(float* seconds) = 0;
    virtual HRESULT NoteBytesProcessed(LONG nCharacters) = 0;
    // The outcome is a LONG flag passed as VT_I4, in line with the other yes-or-no values of these
    // interfaces.
    virtual HRESULT Done(LONG success) = 0;

  protected:
    ~ISimpleTranslationProgress() = default;
};
#define ZT_ISimpleTranslationProgress_MEMBERS(M)   \
    M(get_NotificationFrequency, 1, retval(VT_R4)) \
    M(NoteBytesProcessed, 2, in(VT_I4))            \
    M(Done, 3, in(VT_I4))
ZT_DESCRIBE_INTERFACE(ISimpleTranslationProgress, ZT_ISimpleTranslationProgress_MEMBERS);

// The engine object and its companion interfaces.
inline constexpr IID IID_ITranslationEngine3 = EngineFamilyIID(0x7B);
// The digit at the end of some names is part of the interface's name. Under COM's rules a
// published interface does not change, so a different set of slots calls for a new interface with
// its own identifier, as with the two validation detail interfaces above.
inline constexpr IID IID_IAlternateWord3 = EngineFamilyIID(0x27);
inline constexpr IID IID_IAlternateTranslation2 = EngineFamilyIID(0x24);
inline constexpr IID IID_IScanForUndefinedWords = EngineFamilyIID(0x69);
inline constexpr IID IID_IPOSSettingRegistry = EngineFamilyIID(0x5F);
inline constexpr IID IID_IFinePOSInfo = EngineFamilyIID(0x4E);
inline constexpr IID IID_ISentenceEndFinder3 = EngineFamilyIID(0x6E);
inline constexpr IID IID_IFeaturesSupported = EngineFamilyIID(0x4C);
inline constexpr IID IID_ITranslationContextProducer = EngineFamilyIID(0x78);
inline constexpr IID IID_IZentroviaFileAnalyzer = EngineFamilyIID(0x59);
inline constexpr IID IID_IDictionaryBrowsingFinder = EngineFamilyIID(0x41);
inline constexpr IID IID_ITokenInfo = EngineFamilyIID(0x9B);
inline constexpr IID IID_ITMAEditing = EngineFamilyIID(0x73);
inline constexpr IID IID_IZTDictionaryInformation = EngineFamilyIID(0x5B);
inline constexpr IID IID_ITranslationEngineSpecification = EngineFamilyIID(0x7F);
inline constexpr IID IID_IDictionaryNameInfo = EngineFamilyIID(0x4A);
inline constexpr IID IID_IBackgroundTranslation2 = EngineFamilyIID(0x2B);
inline constexpr IID IID_ITranslationContext = EngineFamilyIID(0x77);
inline constexpr IID IID_IStringArrayTranslationContext = EngineFamilyIID(0x71);
inline constexpr IID IID_IAlternateWordsInfo2 = EngineFamilyIID(0x29);
inline constexpr IID IID_IZentroviaSGMLDocument = EngineFamilyIID(0x5A);

// Declares the interface's identity; each interface below is a dual one.
#define ZT_DUAL_INTERFACE(name)       \
    using base_interface = IDispatch; \
    static constexpr const IID& iid = IID_##name;

struct ITranslationEngine3 : IDispatch {
    // Pastes IID_ in front of the argument, so a constant with exactly that name must already
    // exist or the struct does not compile. The macro's text ends with its own semicolon, which is
    // why none follows here. Since it also sets base_interface to IDispatch, it would be wrong for
    // an interface derived from anything else.
    ZT_DUAL_INTERFACE(ITranslationEngine3)
    virtual HRESULT get_TranslationEngineSpecification(IDispatch** spec) = 0;
    // Like the other object results here, the copy arrives as IDispatch with a reference for the
    // caller to release.
    virtual HRESULT ShallowClone(IDispatch** copiedEngine) = 0;
    virtual HRESULT get_Preferences(IDispatch** prefs) = 0;
    // This property and ErrorInterface below hold objects that the engine needs after the call has
    // returned, so an implementation takes a reference when it stores one and releases the one it
    // replaces.
    virtual HRESULT put_Preferences(IDispatch* prefs) = 0;
    virtual HRESULT get_ErrorInterface(IDispatch** ErrorInterface) = 0;
    virtual HRESULT put_ErrorInterface(IDispatch* ErrorInterface) = 0;
    virtual HRESULT GetDefaultPreferences(IDispatch** prefs) = 0;
    // Works without any client object: text goes in and the caller receives a BSTR to free.
    // StartTranslation is the counterpart that draws the text from a source and delivers it to a
    // sink.
    virtual HRESULT Translate(BSTR sourceText, BSTR* translatedText) = 0;
    virtual HRESULT TranslateOneSentence(BSTR sourceText, BSTR* translatedText) = 0;
    // Four in-arguments of the same type stand side by side, so their order (source, sink,
    // progress, context) is not checked by the compiler. The engine has to ask each of them for
    // the interface it needs. The object returned controls the running translation, and its
    // reference belongs to the caller.
    virtual HRESULT StartTranslation(IDispatch* translationSource, IDispatch* translationSink,
                                     IDispatch* translationProgress, IDispatch* startContext,
                                     IDispatch** backgroundTranslation) = 0;

  protected:
    ~ITranslationEngine3() = default;
};
// The DISPIDs have gaps and are independent of the slots: ShallowClone is number 111 but the
// second entry. They count within one interface, so 101, 111 and 121 can mean other members in
// ITranslationEngineSpecification. Preferences and ErrorInterface use one number, 120 and 121, for
// get and put alike.
#define ZT_ITranslationEngine3_MEMBERS(M)                                                        \
    M(get_TranslationEngineSpecification, 101, retval(VT_DISPATCH))                              \
    M(ShallowClone, 111, retval(VT_DISPATCH))                                                    \
    M(get_Preferences, 120, retval(VT_DISPATCH))                                                 \
    M(put_Preferences, 120, in(VT_DISPATCH))                                                     \
    M(get_ErrorInterface, 121, retval(VT_DISPATCH))                                              \
    M(put_ErrorInterface, 121, in(VT_DISPATCH))                                                  \
    M(GetDefaultPreferences, 131, retval(VT_DISPATCH))                                           \
    M(Translate, 141, in(VT_BSTR), retval(VT_BSTR))                                              \
    M(TranslateOneSentence, 142, in(VT_BSTR), retval(VT_BSTR))                                   \
    M(StartTranslation, 151, in(VT_DISPATCH), in(VT_DISPATCH), in(VT_DISPATCH), in(VT_DISPATCH), \
      retval(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(ITranslationEngine3, ZT_ITranslationEngine3_MEMBERS);

// Gives the source word as a start and an end within the sentence, whereas GetNextUndefinedWord
// and the alignment arrays use a start and a length; a caller that passes values from one to the
// other has to convert them. With start 4 and length 3, the span ends 3 characters after position
// 4.
struct IAlternateWord3 : IDispatch {
    ZT_DUAL_INTERFACE(IAlternateWord3)
    virtual HRESULT GenerateAlternateWords(BSTR origSrcSentence, UINT srcWordStart, UINT srcWordEnd,
                                           UINT srcPOS, BSTR trgWord, UINT trgPOS, UINT dictWordLen,
                                           IDispatch** alternateWordsInfo) = 0;

  protected:
    ~IAlternateWord3() = default;
};
// The descriptors follow the signature: sentence, three unsigned numbers, target word, two more
// unsigned numbers and the result. Within a run of VT_UI4 an exchanged pair goes unnoticed, so
// compare the order with the declaration.
#define ZT_IAlternateWord3_MEMBERS(M)                                                            \
    M(GenerateAlternateWords, 101, in(VT_BSTR), in(VT_UI4), in(VT_UI4), in(VT_UI4), in(VT_BSTR), \
      in(VT_UI4), in(VT_UI4), retval(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IAlternateWord3, ZT_IAlternateWord3_MEMBERS);

// Has no out parameter: the alternatives can come back just through the sink and errors through
// the error object, while the HRESULT tells how the call itself went. The caller limits their
// number and gives the selection as start and end.
struct IAlternateTranslation2 : IDispatch {
    ZT_DUAL_INTERFACE(IAlternateTranslation2)
    virtual HRESULT GenerateAlternates(IDispatch* translationSrc, IDispatch* translationSink,
                                       IDispatch* translationContext, UINT maxAlternates,
                                       UINT selStart, UINT selEnd, IDispatch* ErrorInterface) = 0;

  protected:
    ~IAlternateTranslation2() = default;
};
// Seven in descriptors and no retval, so an automation client gets no value back from the call.
// The three VT_UI4 in the middle are maxAlternates, selStart and selEnd, in that order.
#define ZT_IAlternateTranslation2_MEMBERS(M)                                                  \
    M(GenerateAlternates, 501, in(VT_DISPATCH), in(VT_DISPATCH), in(VT_DISPATCH), in(VT_UI4), \
      in(VT_UI4), in(VT_UI4), in(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IAlternateTranslation2, ZT_IAlternateTranslation2_MEMBERS);

// Takes the source and the error object as IUnknown and not as IDispatch like its neighbours. That
// asks less of the client's object, but it also means the pointer offers nothing beyond
// QueryInterface and reference counting until another interface has been requested.
struct IScanForUndefinedWords : IDispatch {
    ZT_DUAL_INTERFACE(IScanForUndefinedWords)
    virtual HRESULT GetNextUndefinedWord(IUnknown* translationSrc, UINT* wordOffset, UINT* wordLen,
                                         IUnknown* ErrorInterface) = 0;
    // The suggestions are returned together in one VARIANT, which the caller clears.
    virtual HRESULT GuessPossibleMisspellings(BSTR srcWord, VARIANT* suggestions) = 0;

  protected:
    ~IScanForUndefinedWords() = default;
};
// The descriptors must say VT_UNKNOWN here to match the IUnknown* parameters; VT_DISPATCH would
// promise an interface that the argument need not have. Offset and length are two results of equal
// rank, hence two outs and no retval.
#define ZT_IScanForUndefinedWords_MEMBERS(M)                                          \
    M(GetNextUndefinedWord, DISPID_UNKNOWN, in(VT_UNKNOWN), out(VT_UI4), out(VT_UI4), \
      in(VT_UNKNOWN))                                                                 \
    M(GuessPossibleMisspellings, DISPID_UNKNOWN, in(VT_BSTR), retval(VT_VARIANT))
ZT_DESCRIBE_INTERFACE(IScanForUndefinedWords, ZT_IScanForUndefinedWords_MEMBERS);

struct IPOSSettingRegistry : IDispatch {
    ZT_DUAL_INTERFACE(IPOSSettingRegistry)
    virtual HRESULT GetSettablePOSNames(VARIANT* posNames) = 0;
    // Uses the same three parallel arrays as ReadSentence, but they go in and come back. By COM's
    // rule for in-out arguments, the callee releases an old value before replacing it and the
    // caller clears whatever is there afterwards. The VARIANTs must therefore be initialised
    // before the call, as uninitialised ones would be read and freed as garbage.
    virtual HRESULT AdjustPOSes(BSTR sentenceText, VARIANT* posSettingsArray_Start,
                                VARIANT* posSettingsArray_Length,
                                VARIANT* posSettingsArray_POS) = 0;

  protected:
    ~IPOSSettingRegistry() = default;
};
// in_out matters for remoting: with out alone the caller's arrays would not be carried to the
// other side, and with in alone the adjusted ones would not be carried back.
#define ZT_IPOSSettingRegistry_MEMBERS(M)                                               \
    M(GetSettablePOSNames, DISPID_UNKNOWN, retval(VT_VARIANT))                          \
    M(AdjustPOSes, DISPID_UNKNOWN, in(VT_BSTR), in_out(VT_VARIANT), in_out(VT_VARIANT), \
      in_out(VT_VARIANT))
ZT_DESCRIBE_INTERFACE(IPOSSettingRegistry, ZT_IPOSSettingRegistry_MEMBERS);

// Turns a part-of-speech number into a name that the caller frees. The number is unsigned, like
// the part-of-speech arguments of GenerateAlternateWords.
struct IFinePOSInfo : IDispatch {
    ZT_DUAL_INTERFACE(IFinePOSInfo)
    virtual HRESULT GetHighLevelPOSName(UINT fineSrcPosID, BSTR* name) = 0;

  protected:
    ~IFinePOSInfo() = default;
};
#define ZT_IFinePOSInfo_MEMBERS(M) \
    M(GetHighLevelPOSName, DISPID_UNKNOWN, in(VT_UI4), retval(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IFinePOSInfo, ZT_IFinePOSInfo_MEMBERS);

struct ISentenceEndFinder3 : IDispatch {
    ZT_DUAL_INTERFACE(ISentenceEndFinder3)
    virtual HRESULT FindNextEnd(IDispatch* translationSource, UINT startFrom,
                                IDispatch* ErrorInterface, UINT* sentenceEnd) = 0;
    // Differs from FindNextEnd in two ways: it takes a limit in milliseconds and returns its ends
    // in a VARIANT, which can hold several, where the other returns a single UINT. How many ends
    // arrive can thus depend on the time allowed, so a caller should not count on a fixed number.
    virtual HRESULT FindNextEndsTimed(IDispatch* translationSource, UINT startFrom,
                                      IDispatch* ErrorInterface, UINT millisec,
                                      VARIANT* sentenceEnds) = 0;

  protected:
    ~ISentenceEndFinder3() = default;
};
// The result of the first method is VT_UI4 and that of the second VT_VARIANT; millisec adds one
// more VT_UI4 before it.
#define ZT_ISentenceEndFinder3_MEMBERS(M)                                                          \
    M(FindNextEnd, DISPID_UNKNOWN, in(VT_DISPATCH), in(VT_UI4), in(VT_DISPATCH), retval(VT_UI4))   \
    M(FindNextEndsTimed, DISPID_UNKNOWN, in(VT_DISPATCH), in(VT_UI4), in(VT_DISPATCH), in(VT_UI4), \
      retval(VT_VARIANT))
ZT_DESCRIBE_INTERFACE(ISentenceEndFinder3, ZT_ISentenceEndFinder3_MEMBERS);

// Features are asked for by name, so support for another one can be reported without a new slot or
// a new interface. The answer is a LONG, separate from the HRESULT: a feature that is not
// supported need not make the call fail.
struct IFeaturesSupported : IDispatch {
    ZT_DUAL_INTERFACE(IFeaturesSupported)
    virtual HRESULT FeatureSupported(BSTR featureName, LONG* supported) = 0;

  protected:
    ~IFeaturesSupported() = default;
};
#define ZT_IFeaturesSupported_MEMBERS(M) M(FeatureSupported, 1, in(VT_BSTR), retval(VT_I4))
ZT_DESCRIBE_INTERFACE(IFeaturesSupported, ZT_IFeaturesSupported_MEMBERS);

struct ITranslationContextProducer : IDispatch {
    ZT_DUAL_INTERFACE(ITranslationContextProducer)
    virtual HRESULT HasContext(LONG* result) = 0;
    // Takes a context and a source and returns a context, so results can be chained: what one call
    // returns can be passed as initialContext to the next. The reference returned is the caller's
    // to release.
    virtual HRESULT BuildContext(IDispatch* initialContext, IDispatch* translationSource,
                                 IDispatch** resultContext) = 0;

  protected:
    ~ITranslationContextProducer() = default;
};
// HasContext answers through a LONG as VT_I4, so callers read the value and do not take a
// successful HRESULT for a yes.
#define ZT_ITranslationContextProducer_MEMBERS(M) \
    M(HasContext, DISPID_UNKNOWN, retval(VT_I4))  \
    M(BuildContext, DISPID_UNKNOWN, in(VT_DISPATCH), in(VT_DISPATCH), retval(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(ITranslationContextProducer, ZT_ITranslationContextProducer_MEMBERS);

// Takes both a file name and a source object, and answers with an object and not with a type
// number. A client finds out what the object offers by querying it for interfaces.
struct IZentroviaFileAnalyzer : IDispatch {
    ZT_DUAL_INTERFACE(IZentroviaFileAnalyzer)
    virtual HRESULT AnalyzeFile(BSTR fileName, IDispatch* translationSrc,
                                IDispatch** docTypeObject) = 0;

  protected:
    ~IZentroviaFileAnalyzer() = default;
};
#define ZT_IZentroviaFileAnalyzer_MEMBERS(M) \
    M(AnalyzeFile, DISPID_UNKNOWN, in(VT_BSTR), in(VT_DISPATCH), retval(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IZentroviaFileAnalyzer, ZT_IZentroviaFileAnalyzer_MEMBERS);

// Returns a further object instead of offering the browsing methods itself. The preferences are an
// argument, so the caller decides per call which ones apply, whatever the engine's own Preferences
// property holds.
struct IDictionaryBrowsingFinder : IDispatch {
    ZT_DUAL_INTERFACE(IDictionaryBrowsingFinder)
    virtual HRESULT GetDictionaryBrowsingInterface(IDispatch* translationPreferneces,
                                                   IDispatch** result) = 0;

  protected:
    ~IDictionaryBrowsingFinder() = default;
};
#define ZT_IDictionaryBrowsingFinder_MEMBERS(M) \
    M(GetDictionaryBrowsingInterface, DISPID_UNKNOWN, in(VT_DISPATCH), retval(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsingFinder, ZT_IDictionaryBrowsingFinder_MEMBERS);

// A running translation of the engine, as StartTranslation hands it out.
struct IBackgroundTranslation2 : IDispatch {
    ZT_DUAL_INTERFACE(IBackgroundTranslation2)
    virtual HRESULT Terminate() = 0;
    // An int here but a LONG for get_Running next to it. Both are 32 bits wide on the platform,
    // yet they have different variant types, VT_INT and VT_I4, and the descriptors keep that
    // difference.
    virtual HRESULT get_Progress(int* pVal) = 0;
    virtual HRESULT get_Running(LONG* pVal) = 0;
    // The order is not that of StartTranslation: preferences come first, and the error object
    // stands between progress and context. All six are IDispatch*, so an argument list copied from
    // the other method would put the source in the place of the preferences, and nothing but the
    // missing arguments would make the compiler object.
    virtual HRESULT Start(IDispatch* TranslationPreferences, IDispatch* translationSource,
                          IDispatch* translationSink, IDispatch* translationProgress,
                          IDispatch* ErrorInterface, IDispatch* startContext) = 0;
    // The context returned has the form that StartTranslation and Start accept as startContext, so
    // one translation can continue from the result of another. The caller releases it.
    virtual HRESULT get_TranslationContextResult(IDispatch** resultContext) = 0;

  protected:
    ~IBackgroundTranslation2() = default;
};
// Terminate takes no arguments, so its entry ends after the DISPID. Start has six in descriptors
// and returns nothing but its HRESULT.
#define ZT_IBackgroundTranslation2_MEMBERS(M)                                       \
    M(Terminate, 1)                                                                 \
    M(get_Progress, 2, retval(VT_INT))                                              \
    M(get_Running, 3, retval(VT_I4))                                                \
    M(Start, 4, in(VT_DISPATCH), in(VT_DISPATCH), in(VT_DISPATCH), in(VT_DISPATCH), \
      in(VT_DISPATCH), in(VT_DISPATCH))                                             \
    M(get_TranslationContextResult, 5, retval(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IBackgroundTranslation2, ZT_IBackgroundTranslation2_MEMBERS);

// Marks a translation context; its content is read through IStringArrayTranslationContext.
struct ITranslationContext : IDispatch {
    // With no methods of its own, this interface carries its meaning in the identifier alone: an
    // object shows that it is a context by answering QueryInterface for it.
    ZT_DUAL_INTERFACE(ITranslationContext)

  protected:
    ~ITranslationContext() = default;
};
// Deliberately expands to nothing. It still has to be defined, as the description that follows
// takes the name of a member list for every interface, even one that adds no slots.
#define ZT_ITranslationContext_MEMBERS(M)
ZT_DESCRIBE_INTERFACE(ITranslationContext, ZT_ITranslationContext_MEMBERS);

// Reads the content one string at a time: first the count, then each string by its index. Both are
// UINT, so a loop downwards must not test for an index below zero, which an unsigned number never
// reaches. Each string returned is a BSTR for the caller to free.
struct IStringArrayTranslationContext : IDispatch {
    ZT_DUAL_INTERFACE(IStringArrayTranslationContext)
    virtual HRESULT GetStringCount(UINT* count) = 0;
    virtual HRESULT GetString(UINT idx, BSTR* value) = 0;

  protected:
    ~IStringArrayTranslationContext() = default;
};
#define ZT_IStringArrayTranslationContext_MEMBERS(M) \
    M(GetStringCount, 1, retval(VT_UI4))             \
    M(GetString, 2, in(VT_UI4), retval(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IStringArrayTranslationContext, ZT_IStringArrayTranslationContext_MEMBERS);

// Hands out the document type's public identifier as text; the BSTR is the caller's to free.
struct IZentroviaSGMLDocument : IDispatch {
    ZT_DUAL_INTERFACE(IZentroviaSGMLDocument)
    virtual HRESULT GetDocType(BSTR* publicDocTypeID) = 0;

  protected:
    ~IZentroviaSGMLDocument() = default;
};
#define ZT_IZentroviaSGMLDocument_MEMBERS(M) M(GetDocType, 1, retval(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IZentroviaSGMLDocument, ZT_IZentroviaSGMLDocument_MEMBERS);

// Both methods return two arrays that run in parallel, position i giving the number and the text
// of one token. They differ in that GetEngineTokens is given a preferences object as well, so its
// result can depend on the style, while GetSimpleTokens gets nothing but the text.
struct ITokenInfo : IDispatch {
    ZT_DUAL_INTERFACE(ITokenInfo)
    virtual HRESULT GetEngineTokens(IDispatch* dispPref, BSTR bstrText, VARIANT* varTokenIDs,
                                    VARIANT* varTokenTexts) = 0;
    virtual HRESULT GetSimpleTokens(BSTR bstrText, VARIANT* varTokenIDs,
                                    VARIANT* varTokenTexts) = 0;

  protected:
    ~ITokenInfo() = default;
};
// The texts are the retval and the numbers an out, so an automation client receives the texts as
// the value of the call and must pass a variable by reference to get the numbers.
#define ZT_ITokenInfo_MEMBERS(M)                                                      \
    M(GetEngineTokens, DISPID_UNKNOWN, in(VT_DISPATCH), in(VT_BSTR), out(VT_VARIANT), \
      retval(VT_VARIANT))                                                             \
    M(GetSimpleTokens, DISPID_UNKNOWN, in(VT_BSTR), out(VT_VARIANT), retval(VT_VARIANT))
ZT_DESCRIBE_INTERFACE(ITokenInfo, ZT_ITokenInfo_MEMBERS);

// Ten of the eleven methods report in two ways: the HRESULT, and errCode as the last parameter. A
// caller has to check both, since the call can succeed while the operation on the dictionary does
// not; errCode is meaningful just when the HRESULT shows success. GetErrorMessage is the exception
// and turns such a code into text.
struct ITMAEditing : IDispatch {
    ZT_DUAL_INTERFACE(ITMAEditing)
    virtual HRESULT GetErrorMessage(int errCode, BSTR* errMsg) = 0;
    virtual HRESULT GetDictionariesList(VARIANT* varDicts, int* errCode) = 0;
    virtual HRESULT CreateDictionary(BSTR dictName, int* errCode) = 0;
    virtual HRESULT RemoveDictionary(BSTR dictName, int* errCode) = 0;
    // The progress object is an in-argument typed as IDispatch, so the import has to ask it for
    // the interface it reports to. The three BSTRs before it (dictionary, file to read, error log)
    // are easily exchanged.
    virtual HRESULT Import(BSTR dictName, BSTR importFile, BSTR errLogFile, IDispatch* dispProgress,
                           int* errCode) = 0;
    // Mixes directions: dumpFormat goes in by value, while dumpItems and errCode come back through
    // pointers.
    virtual HRESULT Export(BSTR dictName, BSTR exportFile, int dumpFormat, int* dumpItems,
                           int* errCode) = 0;
    virtual HRESULT AddEntry(BSTR dictName, BSTR srcText, BSTR trgText, int* errCode) = 0;
    virtual HRESULT DelEntry(BSTR dictName, BSTR srcText, BSTR trgText, int* errCode) = 0;
    // Element i of the four arrays describes one hit: its dictionary, similarity, source and
    // target. The two ints restrict the search, first the lowest similarity and then the number of
    // hits. The caller clears all four VARIANTs.
    virtual HRESULT FindSimilarSentences(BSTR srcText, int nMinSim, int nMax, VARIANT* varDictNames,
                                         VARIANT* varSims, VARIANT* varSimSrcs, VARIANT* varSimTgts,
                                         int* errCode) = 0;
    // Takes the new source together with the source and target of a similar pair, such as
    // FindSimilarSentences returns, and gives back a target text. All three inputs are BSTRs, so
    // their order matters and is not checked.
    virtual HRESULT MakeTargetBySim(BSTR srcText, BSTR srcSimText, BSTR trgSimText, BSTR* trgText,
                                    int* errCode) = 0;
    virtual HRESULT GetFullPath(BSTR fname, BSTR* fullpath, int* errCode) = 0;

  protected:
    ~ITMAEditing() = default;
};
// errCode holds the one retval a method may have, so the real results, such as the text of
// MakeTargetBySim or the path of GetFullPath, are described as out. An automation client therefore
// gets the error code as the value of the call.
#define ZT_ITMAEditing_MEMBERS(M)                                                               \
    M(GetErrorMessage, 1, in(VT_INT), retval(VT_BSTR))                                          \
    M(GetDictionariesList, 2, out(VT_VARIANT), retval(VT_INT))                                  \
    M(CreateDictionary, 3, in(VT_BSTR), retval(VT_INT))                                         \
    M(RemoveDictionary, 4, in(VT_BSTR), retval(VT_INT))                                         \
    M(Import, 5, in(VT_BSTR), in(VT_BSTR), in(VT_BSTR), in(VT_DISPATCH), retval(VT_INT))        \
    M(Export, 6, in(VT_BSTR), in(VT_BSTR), in(VT_INT), out(VT_INT), retval(VT_INT))             \
    M(AddEntry, 7, in(VT_BSTR), in(VT_BSTR), in(VT_BSTR), retval(VT_INT))                       \
    M(DelEntry, 8, in(VT_BSTR), in(VT_BSTR), in(VT_BSTR), retval(VT_INT))                       \
    M(FindSimilarSentences, 9, in(VT_BSTR), in(VT_INT), in(VT_INT), out(VT_VARIANT),            \
      out(VT_VARIANT), out(VT_VARIANT), out(VT_VARIANT), retval(VT_INT))                        \
    M(MakeTargetBySim, 10, in(VT_BSTR), in(VT_BSTR), in(VT_BSTR), out(VT_BSTR), retval(VT_INT)) \
    M(GetFullPath, 11, in(VT_BSTR), out(VT_BSTR), retval(VT_INT))
ZT_DESCRIBE_INTERFACE(ITMAEditing, ZT_ITMAEditing_MEMBERS);

// Here the dictionary type is an argument, so one set of methods covers several kinds. Error
// reporting is not uniform: the methods with errCode report as ITMAEditing does, but
// GetDictionaryFilePath, GetDictionaryMangledName and LimitNewFileName return their result in that
// place and can signal failure through the HRESULT alone.
struct IZTDictionaryInformation : IDispatch {
    ZT_DUAL_INTERFACE(IZTDictionaryInformation)
    virtual HRESULT GetErrorMessage(int errCode, BSTR UILanguage, BSTR* errMsg) = 0;
    virtual HRESULT GetAvailableDictionaries(LONG typeDict, VARIANT* varMangledNameDicts,
                                             int* errCode) = 0;
    virtual HRESULT CreateDictionary(LONG typeDict, BSTR dictName, int* errCode) = 0;
    virtual HRESULT DeleteDictionary(LONG typeDict, BSTR dictName, int* errCode) = 0;
    // The new name comes before the old one, the reverse of the usual order. Both are BSTRs, so a
    // swapped call compiles and asks to rename the wrong dictionary.
    virtual HRESULT RenameDictionary(LONG typeDict, BSTR dictNewName, BSTR dictOldName,
                                     int* errCode) = 0;
    virtual HRESULT GetDictionaryFilePath(LONG typeDict, BSTR dictName, BSTR* bstrFullPath) = 0;
    virtual HRESULT GetDictionaryMangledName(LONG typeDict, BSTR dictName,
                                             BSTR* bstrMangledName) = 0;
    virtual HRESULT LimitNewFileName(LONG typeDict, int* nLimit) = 0;
    // The result is an error code like that of CreateDictionary, not a yes-or-no value like that
    // of IsUserDictionaryName, although the method's name reads like a question.
    virtual HRESULT IsValidNewFileName(LONG typeDict, BSTR prettyName, int* errCode) = 0;

  protected:
    ~IZTDictionaryInformation() = default;
};
// The type is a LONG (VT_I4) and the error code an int (VT_INT); the two stand side by side in
// many entries and must not be given the same descriptor.
#define ZT_IZTDictionaryInformation_MEMBERS(M)                                  \
    M(GetErrorMessage, 1, in(VT_INT), in(VT_BSTR), retval(VT_BSTR))             \
    M(GetAvailableDictionaries, 2, in(VT_I4), out(VT_VARIANT), retval(VT_INT))  \
    M(CreateDictionary, 3, in(VT_I4), in(VT_BSTR), retval(VT_INT))              \
    M(DeleteDictionary, 4, in(VT_I4), in(VT_BSTR), retval(VT_INT))              \
    M(RenameDictionary, 5, in(VT_I4), in(VT_BSTR), in(VT_BSTR), retval(VT_INT)) \
    M(GetDictionaryFilePath, 6, in(VT_I4), in(VT_BSTR), retval(VT_BSTR))        \
    M(GetDictionaryMangledName, 7, in(VT_I4), in(VT_BSTR), retval(VT_BSTR))     \
    M(LimitNewFileName, 8, in(VT_I4), retval(VT_INT))                           \
    M(IsValidNewFileName, 9, in(VT_I4), in(VT_BSTR), retval(VT_INT))
ZT_DESCRIBE_INTERFACE(IZTDictionaryInformation, ZT_IZTDictionaryInformation_MEMBERS);

// The self-description of an engine, reached through get_TranslationEngineSpecification. Its
// properties have a get but no put, so a client cannot change them, and each returns a BSTR of its
// own for the caller to free.
struct ITranslationEngineSpecification : IDispatch {
    ZT_DUAL_INTERFACE(ITranslationEngineSpecification)
    virtual HRESULT get_FullName(BSTR* name) = 0;
    virtual HRESULT get_VersionIndependentFullName(BSTR* name) = 0;
    virtual HRESULT get_FamilyName(BSTR* name) = 0;
    virtual HRESULT get_MajorVersionName(BSTR* name) = 0;
    virtual HRESULT get_DetailedVersionInfo(BSTR* info) = 0;
    virtual HRESULT get_LanguagePair(BSTR* name) = 0;
    virtual HRESULT get_SourceLanguage(BSTR* name) = 0;
    virtual HRESULT get_TargetLanguage(BSTR* name) = 0;
    // This property and the five after it return ProgIDs, not objects. A client turns one into a
    // class identifier with CLSIDFromProgID and creates the object itself, so a companion program
    // is not loaded merely by asking for its name.
    virtual HRESULT get_TranslationEngineProgID(BSTR* progID) = 0;
    virtual HRESULT get_PreferencesEditorProgID(BSTR* progID) = 0;
    virtual HRESULT get_DictionaryBrowserProgID(BSTR* progID) = 0;
    virtual HRESULT get_UserDictionaryEditorProgID(BSTR* progID) = 0;
    virtual HRESULT get_TMAEditorProgID(BSTR* progID) = 0;
    virtual HRESULT get_FuzzyMatchEditorProgID(BSTR* progID) = 0;
    // Unlike the properties above, this is a method and returns a live object, with a reference
    // that the caller must release.
    virtual HRESULT GetRemoteTranslationEngine(IDispatch** engine) = 0;

  protected:
    ~ITranslationEngineSpecification() = default;
};
// The numbers fall into blocks: 101 to 108 for names and languages, 111 to 116 for the ProgIDs and
// 121 for the method. The slots run on without such gaps, so entry nine has number 111.
#define ZT_ITranslationEngineSpecification_MEMBERS(M)       \
    M(get_FullName, 101, retval(VT_BSTR))                   \
    M(get_VersionIndependentFullName, 102, retval(VT_BSTR)) \
    M(get_FamilyName, 103, retval(VT_BSTR))                 \
    M(get_MajorVersionName, 104, retval(VT_BSTR))           \
    M(get_DetailedVersionInfo, 105, retval(VT_BSTR))        \
    M(get_LanguagePair, 106, retval(VT_BSTR))               \
    M(get_SourceLanguage, 107, retval(VT_BSTR))             \
    M(get_TargetLanguage, 108, retval(VT_BSTR))             \
    M(get_TranslationEngineProgID, 111, retval(VT_BSTR))    \
    M(get_PreferencesEditorProgID, 112, retval(VT_BSTR))    \
    M(get_DictionaryBrowserProgID, 113, retval(VT_BSTR))    \
    M(get_UserDictionaryEditorProgID, 114, retval(VT_BSTR)) \
    M(get_TMAEditorProgID, 115, retval(VT_BSTR))            \
    M(get_FuzzyMatchEditorProgID, 116, retval(VT_BSTR))     \
    M(GetRemoteTranslationEngine, 121, retval(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(ITranslationEngineSpecification, ZT_ITranslationEngineSpecification_MEMBERS);

// Display names of dictionaries, answered by the translation preferences object.
struct IDictionaryNameInfo : IDispatch {
    // The seven methods match the seven kinds tested by the Is...DictionaryName methods of the
    // preferences, but not in their order: user and TMA come before technical here and after it
    // there. All seven have the same signature, so a call in the wrong slot would still run and
    // return a name for the wrong kind.
    ZT_DUAL_INTERFACE(IDictionaryNameInfo)
    virtual HRESULT GetPrettySystemDictName(BSTR bstrFile, BSTR bstrUILang,
                                            BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettyUserDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettyUserTMAName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettyTechDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettySEFDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettyPreDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;
    virtual HRESULT GetPrettyPostDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) = 0;

  protected:
    ~IDictionaryNameInfo() = default;
};
// In each entry the file comes first and the user-interface language second, both VT_BSTR, and the
// name returned is a BSTR that the caller frees.
#define ZT_IDictionaryNameInfo_MEMBERS(M)                                    \
    M(GetPrettySystemDictName, 1, in(VT_BSTR), in(VT_BSTR), retval(VT_BSTR)) \
    M(GetPrettyUserDictName, 2, in(VT_BSTR), in(VT_BSTR), retval(VT_BSTR))   \
    M(GetPrettyUserTMAName, 3, in(VT_BSTR), in(VT_BSTR), retval(VT_BSTR))    \
    M(GetPrettyTechDictName, 4, in(VT_BSTR), in(VT_BSTR), retval(VT_BSTR))   \
    M(GetPrettySEFDictName, 5, in(VT_BSTR), in(VT_BSTR), retval(VT_BSTR))    \
    M(GetPrettyPreDictName, 6, in(VT_BSTR), in(VT_BSTR), retval(VT_BSTR))    \
    M(GetPrettyPostDictName, 7, in(VT_BSTR), in(VT_BSTR), retval(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryNameInfo, ZT_IDictionaryNameInfo_MEMBERS);

// The companion applets' automation, as the programs that start them call it.
inline constexpr IID IID_IUserDictionaryEditor = EngineFamilyIID(0x8E);
inline constexpr IID IID_ITMAEditor = EngineFamilyIID(0x74);
inline constexpr IID IID_IBrinuAppletInterface = EngineFamilyIID(0x99);
// What a dictionary lookup gives for one entry; its members are the browsing service's.
inline constexpr IID IID_IDictionaryLookupResultEntry = EngineFamilyIID(0x45);

// The user-dictionary editor of the dictionary browser.
struct IUserDictionaryEditor : IDispatch {
    ZT_DUAL_INTERFACE(IUserDictionaryEditor)
    virtual HRESULT get_DictionaryPath(BSTR* path) = 0;
    virtual HRESULT put_DictionaryPath(BSTR path) = 0;
    // Visibility is a method with a flag here, whereas ITMAEditor offers it as a property that can
    // also be read back; code that drives both editors needs a separate path for each.
    virtual HRESULT show(LONG showIt) = 0;
    // Opens the word's entry for editing, or a new entry for it; E_NOTIMPL from an editor that
    // cannot.
    virtual HRESULT EditOrAddEntry(BSTR) { return E_NOTIMPL; }

  protected:
    ~IUserDictionaryEditor() = default;
};
// EditOrAddEntry is listed like the others although it has a default body: the body spares an
// implementer from overriding it, but the slot exists in every table. It stands last, so the slots
// before it are the same with or without it. A client has to expect E_NOTIMPL from it.
#define ZT_IUserDictionaryEditor_MEMBERS(M)   \
    M(get_DictionaryPath, 1, retval(VT_BSTR)) \
    M(put_DictionaryPath, 1, in(VT_BSTR))     \
    M(show, 2, in(VT_I4))                     \
    M(EditOrAddEntry, 3, in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IUserDictionaryEditor, ZT_IUserDictionaryEditor_MEMBERS);

// The example-sentence editor: the file it shows (a file URL) and its window.
struct ITMAEditor : IDispatch {
    // The member names resemble those of IUserDictionaryEditor, but DictionaryPath holds a file
    // URL here, so a caller must convert a plain path before the put and convert the result of the
    // get back.
    ZT_DUAL_INTERFACE(ITMAEditor)
    virtual HRESULT get_DictionaryPath(BSTR* url) = 0;
    virtual HRESULT put_DictionaryPath(BSTR url) = 0;
    virtual HRESULT get_WindowVisible(LONG* visible) = 0;
    virtual HRESULT put_WindowVisible(LONG visible) = 0;
    // Adds sentence pairs (two arrays of texts of one length) with the style's settings;
    // E_NOTIMPL from an editor that cannot.
    virtual HRESULT AddSentences(VARIANT, VARIANT, IDispatch*) { return E_NOTIMPL; }

  protected:
    ~ITMAEditor() = default;
};
// Two properties with a get and a put each share the numbers 1 and 2, so five entries use three
// DISPIDs. The types of AddSentences have to be read from its declaration, where the parameters
// are unnamed because the default body ignores them.
#define ZT_ITMAEditor_MEMBERS(M)              \
    M(get_DictionaryPath, 1, retval(VT_BSTR)) \
    M(put_DictionaryPath, 1, in(VT_BSTR))     \
    M(get_WindowVisible, 2, retval(VT_I4))    \
    M(put_WindowVisible, 2, in(VT_I4))        \
    M(AddSentences, 3, in(VT_VARIANT), in(VT_VARIANT), in(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(ITMAEditor, ZT_ITMAEditor_MEMBERS);

// The command interface of the small applets; the window handle is a 32-bit value, 0 for none.
struct IBrinuAppletInterface : IDispatch {
    ZT_DUAL_INTERFACE(IBrinuAppletInterface)
    virtual HRESULT Command(LONG lCommand, BSTR bstrCommand, BSTR bstrEnginePair) = 0;
    // A LONG is wide enough even for a 64-bit client, because window handles have just 32
    // significant bits on Windows. When turning the value back into a handle, sign-extend it, as
    // LongToHandle does, and test for 0 first.
    virtual HRESULT GetHwnd(LONG* hwnd) = 0;
    virtual HRESULT Quit(LONG lReturn) = 0;

  protected:
    ~IBrinuAppletInterface() = default;
};
// Command passes a number and two texts, while GetHwnd returns its handle as an ordinary VT_I4, so
// automation and remoting carry it as a plain number and do not treat it as a handle.
#define ZT_IBrinuAppletInterface_MEMBERS(M)            \
    M(Command, 1, in(VT_I4), in(VT_BSTR), in(VT_BSTR)) \
    M(GetHwnd, 2, retval(VT_I4))                       \
    M(Quit, 3, in(VT_I4))
ZT_DESCRIBE_INTERFACE(IBrinuAppletInterface, ZT_IBrinuAppletInterface_MEMBERS);

#undef ZT_DUAL_INTERFACE
