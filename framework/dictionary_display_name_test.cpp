/*
 * Checks the display names of dictionaries and the passing of lookup entries to a dictionary
 * browser, with small COM objects standing in for the real ones. The preferences objects answer
 * kind questions from name lists, and one of them offers the name service as well, so the object
 * passed in a case selects the route taken. The browser objects implement either the older or the
 * newer application interface and record what reaches them. The interface language is shared state
 * that the first test changes and leaves at English.
 */
#include "framework/dictionary_display_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/common_prefs.h"
#include "framework/dictionary_browser_app_ref.h"
#include "framework/translation_engine_interfaces.h"
#include "framework/variant_lists.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_test_support.h"
#include "platform/com/no_dispatch_object.h"

namespace {

// Preferences that know their dictionaries' kinds by name (as the display name code asks them,
// prefixes stripped or not).
template <class... Extra>
class KindPreferences : public NoDispatchObject<ITranslationPreferences2, Extra...> {
  public:
    std::vector<std::u16string> system{u"dicts/general.dic"}, user{u"user"}, tma{u"tma"};
    HRESULT IsSystemDictionaryName(BSTR n, LONG* r) override { return In(system, n, r); }
    // Kinds without a list answer no and succeed. A failure here would be thrown by the caller and
    // end the search before the later kinds are asked.
    HRESULT IsTechnicalDictionaryName(BSTR, LONG* r) override { return No(r); }
    HRESULT IsUserDictionaryName(BSTR n, LONG* r) override { return In(user, n, r); }
    HRESULT IsTMADictionaryName(BSTR n, LONG* r) override { return In(tma, n, r); }
    HRESULT IsSEFDictionaryName(BSTR, LONG* r) override { return No(r); }
    HRESULT IsPreEditDictionaryName(BSTR, LONG* r) override { return No(r); }
    HRESULT IsPostEditDictionaryName(BSTR, LONG* r) override { return No(r); }
    // The remaining members are overridden only so that the class can be instantiated; no case
    // here relies on them.
    HRESULT get_Preference(BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT put_Preference(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT ClearPreference(BSTR) override { return E_NOTIMPL; }
    HRESULT ClearAllPreferences() override { return E_NOTIMPL; }
    HRESULT get_PreferenceTags(VARIANT*) override { return E_NOTIMPL; }
    HRESULT get_ChangeCount(UINT*) override { return E_NOTIMPL; }
    HRESULT IncrementChangeCount() override { return E_NOTIMPL; }
    HRESULT Clone(IDispatch**) override { return E_NOTIMPL; }
    HRESULT MergeInPreferences(IDispatch*) override { return E_NOTIMPL; }
    HRESULT Validate(IDispatch*) override { return E_NOTIMPL; }
    HRESULT ValidateDictionary(BSTR, IDispatch*) override { return E_NOTIMPL; }
    HRESULT get_DictionarySuffixes(VARIANT*) override { return E_NOTIMPL; }

  private:
    // The result is cleared first, so an unknown name or an empty list gives 0. The call itself
    // succeeds either way, because "not of this kind" is an answer and not an error.
    static HRESULT In(const std::vector<std::u16string>& names, BSTR name, LONG* result) {
        *result = 0;
        for (const auto& known : names)
            if (known == bstr_view(name)) *result = 1;
        return S_OK;
    }
    static HRESULT No(LONG* result) {
        *result = 0;
        return S_OK;
    }
};

// With the name service: "<kind>:<name>:<language>", failing for the TMA kind.
class NamingPreferences final : public KindPreferences<IDictionaryNameInfo> {
  public:
    HRESULT GetPrettySystemDictName(BSTR f, BSTR l, BSTR* r) override {
        return Say(u"sys", f, l, r);
    }
    HRESULT GetPrettyUserDictName(BSTR f, BSTR l, BSTR* r) override {
        return Say(u"user", f, l, r);
    }
    HRESULT GetPrettyUserTMAName(BSTR, BSTR, BSTR*) override { return E_FAIL; }
    HRESULT GetPrettyTechDictName(BSTR f, BSTR l, BSTR* r) override {
        return Say(u"tech", f, l, r);
    }
    HRESULT GetPrettySEFDictName(BSTR f, BSTR l, BSTR* r) override { return Say(u"sef", f, l, r); }
    HRESULT GetPrettyPreDictName(BSTR f, BSTR l, BSTR* r) override { return Say(u"pre", f, l, r); }
    HRESULT GetPrettyPostDictName(BSTR f, BSTR l, BSTR* r) override {
        return Say(u"post", f, l, r);
    }

  private:
    static HRESULT Say(std::u16string kind, BSTR file, BSTR language, BSTR* result) {
        return BStr(kind + u":" + std::u16string(bstr_view(file)) + u":" +
                    std::u16string(bstr_view(language)))
            .copy_to(result);
    }
};

// Adds no further interface, so the query for the name service finds nothing and the fallback
// words the name.
class PlainPreferences final : public KindPreferences<> {};

TEST(DictionaryDisplayName, ShownNamesByServiceKindAndLanguage) {
    const auto named = make_com<NamingPreferences>();
    const auto plain = make_com<PlainPreferences>();
    const auto none = make_com<NoDispatchObject<IDispatch>>();
    // The object has two interface bases, each with an IUnknown of its own, so the conversion must
    // go through one of them to be unambiguous.
    IUnknown* const service = static_cast<ITranslationPreferences2*>(named.get());
    IUnknown* const kindsOnly = static_cast<ITranslationPreferences2*>(plain.get());
    struct Case {
        IUnknown* preferences;
        int language;
        std::u16string name, shown;
    };
    const Case cases[] = {
        // Without the name service.
        {kindsOnly, kUILanguageEnglish, u"file:///home/a/user.ZPUEJ", u"home/a/user.ZPUEJ"},
        {kindsOnly, kUILanguageEnglish, u"builtin://dicts/general.dic", u"general"},
        {kindsOnly, kUILanguageEnglish, u"builtin://user", u"The User Dictionary"},
        {kindsOnly, kUILanguageJapanese, u"builtin://user", u"ユーザ辞書"},
        {kindsOnly, kUILanguageSpanish, u"builtin://user", u"El Diccionario de usuario"},
        {kindsOnly, kUILanguageEnglish, u"builtin://tma", u"The TMA"},
        {kindsOnly, kUILanguageJapanese, u"builtin://tma", u"事例文ファイル"},
        {kindsOnly, kUILanguageSpanish, u"builtin://tma", u"El AMT"},
        {kindsOnly, kUILanguageEnglish, u"builtin://other", u"builtin://other"},
        {kindsOnly, kUILanguageEnglish, u"plain name", u"plain name"},
        // Prefix tests are exact.
        {kindsOnly, kUILanguageEnglish, u"FILE:///x", u"FILE:///x"},
        // An object that is no preferences knows no kind.
        {none.get(), kUILanguageEnglish, u"builtin://user", u"builtin://user"},
        // With it: the unstripped name and the language's name; its failure shows nothing.
        {service, kUILanguageEnglish, u"builtin://user", u"user:builtin://user:English"},
        {service, kUILanguageJapanese, u"file:///dicts/general.dic",
         u"sys:file:///dicts/general.dic:Japanese"},
        {service, kUILanguageSpanish, u"user", u"user:user:Spanish"},
        {service, kUILanguageEnglish, u"builtin://tma", u""},
        // Of no kind: the fallback.
        {service, kUILanguageEnglish, u"file:///x/y", u"x/y"},
    };
    for (const Case& c : cases) {
        // Set for each row because the formatter takes no language parameter and reads the shared
        // one.
        UILanguageState::SetLanguage(c.language);
        EXPECT_EQ(FormatDictionaryDisplayName(c.preferences, c.name), c.shown)
            << std::string(c.name.begin(), c.name.end()) << " in " << c.language;
    }
    UILanguageState::SetLanguage(kUILanguageJapanese);
    // A file URL only loses its prefix, so the Japanese setting makes no difference to the result.
    EXPECT_EQ(GetDictionaryDisplayName(kindsOnly, "file:///a/b"), "a/b");
    UILanguageState::SetLanguage(kUILanguageEnglish);
}

// A lookup result entry whose source forms are given.
class FakeEntry final : public NoDispatchObject<IDispatch> {
  public:
    std::vector<std::u16string> forms;
    std::u16string askedFor;
    // Claims the entry interface but hands out a plain IDispatch pointer, so the entry can be used
    // only through GetIDsOfNames and Invoke. Calling an entry member directly through the pointer
    // would reach a method that does not exist here. The reference added belongs to the caller.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IDictionaryLookupResultEntry) {
            AddRef();
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        return NoDispatchObject<IDispatch>::QueryInterface(iid, object);
    }
    // Knows a single member. The number given here is the one Invoke tests for, so the two have to
    // change together.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
        if (std::u16string_view(names[0]) != u"SourceInflection") return DISP_E_UNKNOWNNAME;
        *id = 10;
        return S_OK;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                   EXCEPINFO*, UINT*) override {
        // The flags are compared for equality, so a property read combined with a method call is
        // refused too, as is any argument count other than one.
        if (id != 10 || flags != DISPATCH_PROPERTYGET || parameters->cArgs != 1)
            return DISP_E_MEMBERNOTFOUND;
        // The argument has to be a BSTR, since its text is read directly. It is copied because the
        // argument belongs to the caller and may be gone when the test looks at it.
        askedFor = bstr_view(parameters->rgvarg[0].bstrVal);
        MakeStringList(forms).detach(result);
        return S_OK;
    }
};

// Offers only the older interface, which takes a text and no entry object, so an entry has to be
// reduced to one source form before it can be looked up.
class OldBrowser final : public NoDispatchObject<IDictionaryBrowserApplication> {
  public:
    std::u16string looked;
    HRESULT LookupString(BSTR text) override {
        looked = bstr_view(text);
        return S_OK;
    }
};

class NewBrowser final : public NoDispatchObject<IDictionaryBrowserApplication2> {
  public:
    std::vector<std::u16string> calls;
    // Fails and records nothing, so a text lookup sent to a newer browser would not go unnoticed.
    HRESULT LookupString(BSTR) override { return E_UNEXPECTED; }
    HRESULT LookupMatchingObject(IDispatch* entry) override {
        calls.push_back(entry ? u"match" : u"match none");
        return S_OK;
    }
    // Records the two dictionary names in their order, which would reveal a swap; the entry itself
    // is left out.
    HRESULT EditOrAddEntry(IDispatch*, BSTR source, BSTR target) override {
        calls.push_back(std::u16string(bstr_view(source)) + u"->" +
                        std::u16string(bstr_view(target)));
        return S_OK;
    }
};

// Sends one entry through the same reference class to both browsers: the older one receives its
// source form as text, the newer one the object itself.
TEST(DictionaryDisplayName, LookupResultsGoToTheBrowser) {
    const auto entry = make_com<FakeEntry>();
    const auto older = make_com<OldBrowser>();
    const DictionaryBrowserAppRef oldRef(static_cast<IDictionaryBrowserApplication*>(older.get()));
    entry->forms = {u"run"};
    oldRef.LookupEntry(entry.get());
    EXPECT_EQ(older->looked, u"run");
    EXPECT_EQ(entry->askedFor, u"MatchAllInflectionNames");
    // A text lookup needs exactly one source form. Two would be ambiguous and none leaves nothing
    // to look up, and both give E_INVALIDARG.
    for (const auto& forms :
         {std::vector<std::u16string>{u"run", u"runs"}, std::vector<std::u16string>{}}) {
        entry->forms = forms;
        EXPECT_EQ(ThrownHr([&] { oldRef.LookupEntry(entry.get()); }), E_INVALIDARG);
    }
    const auto notAnEntry = make_com<NoDispatchObject<IDispatch>>();
    EXPECT_EQ(ThrownHr([&] { oldRef.LookupEntry(notAnEntry.get()); }), E_NOINTERFACE);
    // The older interface has no editing member, so the request fails even though the entry is a
    // valid one.
    EXPECT_EQ(ThrownHr([&] { oldRef.EditOrAddEntry(entry.get(), u"a", u"b"); }), E_NOINTERFACE);

    const auto newer = make_com<NewBrowser>();
    const DictionaryBrowserAppRef newRef(static_cast<IDictionaryBrowserApplication2*>(newer.get()));
    // The loop above left the entry without any source form, which the older browser's route
    // rejects. It succeeds here because the newer interface is given the object and needs no text.
    newRef.LookupEntry(entry.get());
    newRef.EditOrAddEntry(entry.get(), u"builtin://user", u"file:///u.ZPUEJ");
    EXPECT_EQ(newer->calls,
              (std::vector<std::u16string>{u"match", u"builtin://user->file:///u.ZPUEJ"}));

    // A reference can be made from an object that is no browser; the error comes only with the
    // first request, so only that call is wrapped.
    const DictionaryBrowserAppRef nothing(notAnEntry.get());
    EXPECT_EQ(ThrownHr([&] { nothing.LookupEntry(entry.get()); }), E_NOINTERFACE);
}

}  // namespace
