/*
 * Drives a dictionary browser through COM, whether it offers both automation interfaces or just
 * the older one. The constructor asks the object for each interface once, and later calls choose
 * by which pointer is set. Without the newer one, LookupEntry reads a source form from the entry
 * and looks that text up instead.
 */
#include "framework/dictionary_browser_app_ref.h"

#include "framework/variant_lists.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"

namespace {

// The entry's source forms for an inflection, read through its automation part (the entry's
// interface belongs to the browsing service).
std::vector<std::u16string> SourceInflection(IDispatch* entry, std::u16string_view inflection) {
    ComPtr<IDispatch> result;
    if (entry == nullptr ||
        FAILED(entry->QueryInterface(IID_IDictionaryLookupResultEntry, result.put_void())) ||
        !result)
        throw HResultError(E_NOINTERFACE);
    // GetIDsOfNames is declared with non-const names although it only reads them, hence the cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"SourceInflection")};
    DISPID id = 0;
    check_hr(result->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
    Variant argument(inflection);
    // One positional argument, the inflection name, and no named ones.
    DISPPARAMS parameters{&argument, nullptr, 1, 0};
    Variant forms;
    check_hr(result->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &parameters,
                            &forms, nullptr, nullptr));
    return ReadStringList(forms);
}

}  // namespace

DictionaryBrowserAppRef::DictionaryBrowserAppRef(IUnknown* object)
    : object_(object),
      application_(object_.As<IDictionaryBrowserApplication>()),
      application2_(object_.As<IDictionaryBrowserApplication2>()) {}

void DictionaryBrowserAppRef::LookupEntry(IDispatch* entry) const {
    if (application2_) {
        check_hr(application2_->LookupMatchingObject(entry));
        return;
    }
    if (!application_) throw HResultError(E_NOINTERFACE);
    const std::vector<std::u16string> forms = SourceInflection(entry, u"MatchAllInflectionNames");
    // LookupString takes a single text, so none or several forms cannot be passed on; the check
    // also makes front() valid.
    if (forms.size() != 1) throw HResultError(E_INVALIDARG);
    check_hr(application_->LookupString(BStr(forms.front()).get()));
}

void DictionaryBrowserAppRef::EditOrAddEntry(IDispatch* entry, std::u16string_view sourceDictionary,
                                             std::u16string_view targetDictionary) const {
    if (!application2_) throw HResultError(E_NOINTERFACE);
    check_hr(application2_->EditOrAddEntry(entry, BStr(sourceDictionary).get(),
                                           BStr(targetDictionary).get()));
}
