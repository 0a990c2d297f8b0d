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
    // The window and the style whose dictionaries it browses; a browser without them answers
    // E_NOTIMPL.
    virtual HRESULT show(LONG) { return E_NOTIMPL; }
    virtual HRESULT put_TranslationPreferences(IDispatch*) { return E_NOTIMPL; }
    // Text the browser puts after its own title, naming the program that opened it.
    virtual HRESULT get_ApplicationTitleSuffix(BSTR*) { return E_NOTIMPL; }
    virtual HRESULT put_ApplicationTitleSuffix(BSTR) { return E_NOTIMPL; }

  protected:
    ~IDictionaryBrowserApplication() = default;
};
#define ZT_IDictionaryBrowserApplication_MEMBERS(M)    \
    M(LookupString, 1, in(VT_BSTR))                    \
    M(show, 4, in(VT_I4))                              \
    M(put_TranslationPreferences, 5, in(VT_DISPATCH))  \
    M(get_ApplicationTitleSuffix, 10, retval(VT_BSTR)) \
    M(put_ApplicationTitleSuffix, 10, in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowserApplication, ZT_IDictionaryBrowserApplication_MEMBERS);

struct IDictionaryBrowserApplication2 : IDictionaryBrowserApplication {
    using base_interface = IDictionaryBrowserApplication;
    static constexpr const IID& iid = IID_IDictionaryBrowserApplication2;
    // Shows the entries of a lookup result entry.
    virtual HRESULT LookupMatchingObject(IDispatch* entry) = 0;
    virtual HRESULT EditOrAddEntry(IDispatch* entry, BSTR sourceDictionary,
                                   BSTR targetDictionary) = 0;
    // Brings the window up; its visibility; the window it stays above (a 32-bit handle, 0 for
    // none); where it keeps its own preferences. E_NOTIMPL from a browser without them.
    virtual HRESULT Select() { return E_NOTIMPL; }
    virtual HRESULT get_WindowVisible(LONG*) { return E_NOTIMPL; }
    virtual HRESULT put_WindowVisible(LONG) { return E_NOTIMPL; }
    virtual HRESULT put_ParentWindow(LONG) { return E_NOTIMPL; }
    virtual HRESULT put_PreferencesRegistryPath(BSTR, BSTR, BSTR) { return E_NOTIMPL; }

  protected:
    ~IDictionaryBrowserApplication2() = default;
};
#define ZT_IDictionaryBrowserApplication2_MEMBERS(M)                                        \
    ZT_IDictionaryBrowserApplication_MEMBERS(M) M(LookupMatchingObject, 2, in(VT_DISPATCH)) \
        M(EditOrAddEntry, 3, in(VT_DISPATCH), in(VT_BSTR), in(VT_BSTR)) M(Select, 6)        \
            M(get_WindowVisible, 7, retval(VT_I4)) M(put_WindowVisible, 7, in(VT_I4))       \
                M(put_ParentWindow, 8, in(VT_I4))                                           \
                    M(put_PreferencesRegistryPath, 9, in(VT_BSTR), in(VT_BSTR), in(VT_BSTR))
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
