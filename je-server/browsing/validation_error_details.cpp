/*
 * Holds the fields of one refused dictionary entry and reports them to the client. Both public log
 * methods lead to Log, which fills a new details object through its own put methods and passes it
 * as the first argument of LogError. The client can then read the failing field, the entry and a
 * message per language from that object.
 */
#include "je-server/browsing/validation_error_details.h"

#include "engine-server/browsing/com_results.h"
#include "engine-server/browsing/entry_access.h"
#include "platform/com/variant.h"

namespace je {

template <class D>
HRESULT SimpleUDValidationErrorDetails2<D>::get_FieldCode(LONG* fieldCode) {
    return ReturnValue(fieldCode_, fieldCode);
}
template <class D>
HRESULT SimpleUDValidationErrorDetails2<D>::put_FieldCode(LONG fieldCode) {
    fieldCode_ = fieldCode;
    return S_OK;
}
template <class D>
HRESULT SimpleUDValidationErrorDetails2<D>::get_WhichInflection(BSTR* inflectionName) {
    return ReturnText(whichInflection_, inflectionName);
}
template <class D>
HRESULT SimpleUDValidationErrorDetails2<D>::put_WhichInflection(BSTR inflectionName) {
    // Copying the text can allocate and so throw, which is why the string setters run inside
    // Guarded while the number setter does not.
    return Guarded([&] {
        whichInflection_ = bstr_view(inflectionName);
        return S_OK;
    });
}
template <class D>
HRESULT SimpleUDValidationErrorDetails2<D>::get_MiscData(BSTR* miscData) {
    return ReturnText(miscData_, miscData);
}
template <class D>
HRESULT SimpleUDValidationErrorDetails2<D>::put_MiscData(BSTR miscData) {
    return Guarded([&] {
        miscData_ = bstr_view(miscData);
        return S_OK;
    });
}
template <class D>
HRESULT SimpleUDValidationErrorDetails2<D>::get_WhichEntry(IDispatch** theUDEntry) {
    if (!theUDEntry) return E_POINTER;
    return whichEntry_.copy_to(theUDEntry);
}
template <class D>
HRESULT SimpleUDValidationErrorDetails2<D>::put_WhichEntry(IDispatch* theUDEntry) {
    // The new reference is taken before the old one goes: the same entry
    // again stays alive.
    ComPtr<IDispatch> held(theUDEntry);
    whichEntry_ = std::move(held);
    return S_OK;
}
template <class D>
HRESULT SimpleUDValidationErrorDetails2<D>::get_UILanguageMessage(BSTR UILanguage, BSTR* message) {
    return Guarded([&] {
        // Keys are compared exactly, case included: "english" misses here and is answered by the
        // second search, for "English".
        auto found = messages_.find(std::u16string(bstr_view(UILanguage)));
        if (found == messages_.end()) found = messages_.find(u"English");
        // Both branches give a view, so the stored message is not copied before ReturnText reads
        // it.
        return ReturnText(found == messages_.end() ? std::u16string_view() : found->second,
                          message);
    });
}
template <class D>
HRESULT SimpleUDValidationErrorDetails2<D>::put_UILanguageMessage(BSTR UILanguage, BSTR message) {
    return Guarded([&] {
        // A second message for the same language replaces the first.
        messages_[std::u16string(bstr_view(UILanguage))] = bstr_view(message);
        return S_OK;
    });
}

// The method bodies are in this source file, not in the header, so another details class needs its
// own instantiation line here. The same holds for the helper below.
template class SimpleUDValidationErrorDetails2<MySimpleUDValidationErrorDetails>;

template <class Details>
void IUDTranslationErrorHelper<Details>::LogValidationErrorWithSummary(
    LONG severity, LONG code, LONG field, std::u16string_view whichInflection,
    std::u16string_view miscData, IDispatch* entry, std::u16string_view summary) {
    // A view need not end in a zero, and LogError is given a C string, so the summary is copied
    // into a string first.
    const std::u16string text(summary);
    Log(severity, code, field, whichInflection, miscData, entry, nullptr, &text);
}

template <class Details>
void IUDTranslationErrorHelper<Details>::LogValidationErrorWithMessages(
    LONG severity, LONG code, LONG field, std::u16string_view whichInflection,
    std::u16string_view miscData, IDispatch* entry, const LanguageMessageList& messages) {
    Log(severity, code, field, whichInflection, miscData, entry, &messages, nullptr);
}

template <class Details>
void IUDTranslationErrorHelper<Details>::Log(LONG severity, LONG code, LONG field,
                                             std::u16string_view whichInflection,
                                             std::u16string_view miscData, IDispatch* entry,
                                             const LanguageMessageList* messages,
                                             const std::u16string* summary) {
    // Leaves before anything is built, so without an error interface the arguments are not looked
    // at.
    if (!HasErrorInterface()) return;
    ComPtr<Details> details = make_com<Details>();
    // A setter that fails throws here, before LogError, so a half-filled details object is not
    // sent.
    ThrowIfFailed(details->put_FieldCode(field));
    ThrowIfFailed(details->put_WhichInflection(BStr(whichInflection).get()));
    ThrowIfFailed(details->put_MiscData(BStr(miscData).get()));
    ThrowIfFailed(details->put_WhichEntry(entry));
    // The pairs are stored in list order, so the last one wins if a language appears twice.
    if (messages)
        for (const auto& [language, message] : *messages)
            ThrowIfFailed(
                details->put_UILanguageMessage(BStr(language).get(), BStr(message).get()));
    Variant first;
    first.vt = VT_DISPATCH;
    first.pdispVal = static_cast<IUDValidationErrorDetails2*>(details.get());
    // Writing pdispVal directly takes no reference, so the variant is given one of its own beside
    // the one details holds.
    first.pdispVal->AddRef();
    // An empty summary goes out as null, the same as having no summary.
    LogError(severity, code, &first, nullptr, nullptr, nullptr,
             summary && !summary->empty() ? summary->c_str() : nullptr);
}

template class IUDTranslationErrorHelper<MySimpleUDValidationErrorDetails>;

}  // namespace je
