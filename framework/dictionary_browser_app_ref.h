// The dictionary browser program's automation object, to which the editor hands dictionary
// lookup results for display or editing.
#pragma once

#include <string_view>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

inline constexpr IID IID_IDictionaryBrowserApplication = EngineFamilyIID(0x30);
inline constexpr IID IID_IDictionaryBrowserApplication2 = EngineFamilyIID(0x31);

struct IDictionaryBrowserApplication : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IDictionaryBrowserApplication;
    // Shows the browser's lookup of the text.
    virtual HRESULT LookupString(BSTR text) = 0;

  protected:
    ~IDictionaryBrowserApplication() = default;
};
#define ZT_IDictionaryBrowserApplication_MEMBERS(M) M(LookupString, 1, in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowserApplication, ZT_IDictionaryBrowserApplication_MEMBERS);

struct IDictionaryBrowserApplication2 : IDictionaryBrowserApplication {
    using base_interface = IDictionaryBrowserApplication;
    static constexpr const IID& iid = IID_IDictionaryBrowserApplication2;
    // Shows the entries of a lookup result entry.
    virtual HRESULT LookupMatchingObject(IDispatch* entry) = 0;
    virtual HRESULT EditOrAddEntry(IDispatch* entry, BSTR sourceDictionary,
                                   BSTR targetDictionary) = 0;

  protected:
    ~IDictionaryBrowserApplication2() = default;
};
#define ZT_IDictionaryBrowserApplication2_MEMBERS(M)                                        \
    ZT_IDictionaryBrowserApplication_MEMBERS(M) M(LookupMatchingObject, 2, in(VT_DISPATCH)) \
        M(EditOrAddEntry, 3, in(VT_DISPATCH), in(VT_BSTR), in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowserApplication2, ZT_IDictionaryBrowserApplication2_MEMBERS);

class DictionaryBrowserAppRef {
  public:
    DictionaryBrowserAppRef() = default;
    explicit DictionaryBrowserAppRef(IUnknown* object);

    // Shows the browser's entries for a lookup result entry: through the newer interface, else
    // by looking up the entry's one source form ("MatchAllInflectionNames"; any other count of
    // forms is E_INVALIDARG). E_NOINTERFACE without either interface, or for an entry that is no
    // lookup result; a failing call throws its HRESULT.
    void LookupEntry(IDispatch* entry) const;
    // E_NOINTERFACE without the newer interface.
    void EditOrAddEntry(IDispatch* entry, std::u16string_view sourceDictionary,
                        std::u16string_view targetDictionary) const;

  private:
    ComPtr<IUnknown> object_;
    ComPtr<IDictionaryBrowserApplication> application_;
    ComPtr<IDictionaryBrowserApplication2> application2_;
};
