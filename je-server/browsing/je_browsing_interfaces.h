// The interfaces the Japanese-to-English dictionaries add to the browsing
// service: the entry editor's attribute vocabulary, an entry's attributes and
// translations by name and index, and the in-process record accessor of the
// entry objects (never offered to another process).
#pragma once

#include "framework/dictionary_browsing_interfaces.h"
#include "je-server/engine/entry_records.h"

// Each of these ids is bound by reference to the static iid member of its interface below, so code
// that is generic over an interface type can ask for it without naming the constant.
inline constexpr IID IID_IDictionaryBrowsing_JEUDEditorHelper = EngineFamilyIID(0x39);
inline constexpr IID IID_IHalvornDictionaryLookupResultEntry = EngineFamilyIID(0x75);
inline constexpr IID IID_IDictionaryLookupResultOwner = EngineFamilyIID(0x91);

// The order of the virtual methods is the binary layout that callers compile against, so
// reordering them or inserting one breaks clients built earlier. The member list below repeats
// each method with its dispatch number and argument types, and both the description and the
// remoting code expand from it. A changed signature therefore has to change in both places.
struct IDictionaryBrowsing_JEUDEditorHelper : IDictionaryBrowsing {
    using base_interface = IDictionaryBrowsing;
    static constexpr const IID& iid = IID_IDictionaryBrowsing_JEUDEditorHelper;
    // By the usual COM rule for out parameters, the caller owns the returned VARIANT or BSTR and
    // has to clear or free it.
    virtual HRESULT get_SourceAttrNames(BSTR srcPOS, VARIANT* names) = 0;
    virtual HRESULT get_SourceAttrValues(BSTR srcPOS, BSTR attrName, VARIANT* values) = 0;
    virtual HRESULT get_SourceAttrDefaultValue(BSTR srcPOS, BSTR attrName, BSTR* value) = 0;
    // This is the step from the source vocabulary to the translation one: it takes a source part
    // of speech, while the translation attribute methods after it take a translation part of
    // speech.
    virtual HRESULT get_TranslationPOSNames(BSTR srcPOS, VARIANT* names) = 0;
    virtual HRESULT get_TranslationAttrNames(BSTR trgPOS, VARIANT* names) = 0;
    virtual HRESULT get_TranslationAttrValues(BSTR trgPOS, BSTR attrName, VARIANT* values) = 0;
    virtual HRESULT get_TranslationAttrDefaultValue(BSTR trgPOS, BSTR attrName, BSTR* value) = 0;
    // Unlike the getters above, the two label methods also take the text and the current value,
    // because a label can depend on them. The word that inflects, for example, can only be shown
    // by picking it out of the translation text.
    virtual HRESULT get_SourceAttributeForUI(BSTR srcText, BSTR srcPOS, BSTR attrName,
                                             BSTR attrValue, BSTR* label) = 0;
    virtual HRESULT get_TranslationAttributeForUI(BSTR trgText, BSTR trgPOS, BSTR attrName,
                                                  BSTR attrValue, BSTR* label) = 0;
    virtual HRESULT get_ValidSourcePOS(BSTR srcText, VARIANT* names) = 0;
    virtual HRESULT get_ValidSourceSubPOS(BSTR srcText, BSTR srcPOS, VARIANT* names) = 0;

  protected:
    // Protected and not virtual, so deleting through an interface pointer does not compile; an
    // object's lifetime goes through Release.
    ~IDictionaryBrowsing_JEUDEditorHelper() = default;
};
// clang-format off
#define ZT_IDictionaryBrowsing_JEUDEditorHelper_MEMBERS(M)                                       \
    ZT_IDictionaryBrowsing_MEMBERS(M)                                                            \
    M(get_SourceAttrNames, 1009, in(VT_BSTR), retval(VT_VARIANT))                                \
    M(get_SourceAttrValues, 1010, in(VT_BSTR), in(VT_BSTR), retval(VT_VARIANT))                  \
    M(get_SourceAttrDefaultValue, 1011, in(VT_BSTR), in(VT_BSTR), retval(VT_BSTR))               \
    M(get_TranslationPOSNames, 1012, in(VT_BSTR), retval(VT_VARIANT))                            \
    M(get_TranslationAttrNames, 1013, in(VT_BSTR), retval(VT_VARIANT))                           \
    M(get_TranslationAttrValues, 1014, in(VT_BSTR), in(VT_BSTR), retval(VT_VARIANT))             \
    M(get_TranslationAttrDefaultValue, 1015, in(VT_BSTR), in(VT_BSTR), retval(VT_BSTR))          \
    M(get_SourceAttributeForUI, 1016, in(VT_BSTR), in(VT_BSTR), in(VT_BSTR), in(VT_BSTR),        \
      retval(VT_BSTR))                                                                           \
    M(get_TranslationAttributeForUI, 1017, in(VT_BSTR), in(VT_BSTR), in(VT_BSTR), in(VT_BSTR),   \
      retval(VT_BSTR))                                                                           \
    M(get_ValidSourcePOS, 1018, in(VT_BSTR), retval(VT_VARIANT))                                 \
    M(get_ValidSourceSubPOS, 1019, in(VT_BSTR), in(VT_BSTR), retval(VT_VARIANT))
// clang-format on
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_JEUDEditorHelper,
                      ZT_IDictionaryBrowsing_JEUDEditorHelper_MEMBERS);

// Attributes are reached by name and translations by a signed index, so one small interface covers
// every attribute in the vocabulary. In the member list a getter and its setter share one dispatch
// number, which makes them a single property with arguments; IDispatch tells the two apart by the
// kind of call.
struct IHalvornDictionaryLookupResultEntry : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IHalvornDictionaryLookupResultEntry;
    virtual HRESULT get_SourceAttribute(BSTR bstrName, BSTR* value) = 0;
    // A setter takes the new value as its last argument, after the name or index that selects what
    // to set.
    virtual HRESULT put_SourceAttribute(BSTR bstrName, BSTR value) = 0;
    virtual HRESULT get_TranslationTranslation(LONG Index, BSTR* text) = 0;
    virtual HRESULT put_TranslationTranslation(LONG Index, BSTR text) = 0;
    virtual HRESULT get_TranslationAttribute(LONG Index, BSTR bstrName, BSTR* value) = 0;
    virtual HRESULT put_TranslationAttribute(LONG Index, BSTR bstrName, BSTR value) = 0;
    // Takes no name, so it addresses the source attributes as a whole; its counterpart below
    // addresses those of the one translation at Index.
    virtual HRESULT ClearSourceAttribute() = 0;
    virtual HRESULT ClearTranslationAttribute(LONG Index) = 0;

  protected:
    ~IHalvornDictionaryLookupResultEntry() = default;
};
// clang-format off
#define ZT_IHalvornDictionaryLookupResultEntry_MEMBERS(M)                      \
    M(get_SourceAttribute, 1, in(VT_BSTR), retval(VT_BSTR))                    \
    M(put_SourceAttribute, 1, in(VT_BSTR), in(VT_BSTR))                        \
    M(get_TranslationTranslation, 2, in(VT_I4), retval(VT_BSTR))               \
    M(put_TranslationTranslation, 2, in(VT_I4), in(VT_BSTR))                   \
    M(get_TranslationAttribute, 3, in(VT_I4), in(VT_BSTR), retval(VT_BSTR))    \
    M(put_TranslationAttribute, 3, in(VT_I4), in(VT_BSTR), in(VT_BSTR))        \
    M(ClearSourceAttribute, 4)                                                 \
    M(ClearTranslationAttribute, 5, in(VT_I4))
// clang-format on
ZT_DESCRIBE_INTERFACE(IHalvornDictionaryLookupResultEntry,
                      ZT_IHalvornDictionaryLookupResultEntry_MEMBERS);

// The record of an entry object of this process. It has no description, so
// it never crosses to another process: a proxy does not answer it, and the
// server's editing and export reach records only through it.
struct IDictionaryLookupResultOwner : IUnknown {
    static constexpr const IID& iid = IID_IDictionaryLookupResultOwner;
    // The argument points to a C++ record and not to an automation type such as BSTR or VARIANT,
    // so the call has meaning only where both sides share an address space.
    virtual HRESULT PeekAtLookupResults(DictionaryLookupResult* arg) = 0;

  protected:
    ~IDictionaryLookupResultOwner() = default;
};
