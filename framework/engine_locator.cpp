/*
 * Creates the locator component through COM and turns its results into C++ values. Each query goes
 * through Locator(), which yields the interface or throws, and check_hr stops on a failed HRESULT
 * before any result is read. Engine and pair names are widened on the way in; returned lists are
 * narrowed or wrapped as specification references.
 */
#include "framework/engine_locator.h"

#include "framework/ansi_text.h"
#include "framework/desktop_exceptions.h"
#include "framework/variant_lists.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

namespace {

constexpr BYTE kFlag = 1;

std::vector<std::string> NarrowList(const Variant& list) {
    std::vector<std::string> names;
    for (const std::u16string& wide : ReadStringList(list)) {
        std::string narrow;
        names.push_back(WStringToAnsiString(narrow, wide));
    }
    return names;
}

std::vector<TranslationEngineSpecRef> SpecList(const Variant& list) {
    std::vector<TranslationEngineSpecRef> specifications;
    // An object without IDispatch still gives an entry, an empty reference, so positions match the
    // source list.
    for (const ComPtr<IUnknown>& object : ReadObjectList(list))
        specifications.emplace_back(object.As<IDispatch>().get());
    return specifications;
}

// Callers use get() inside the call expression, so the temporary BStr lives until the COM call
// returns; a stored pointer would dangle.
BStr WideName(std::string_view narrow) {
    std::u16string wide;
    return BStr(AnsiStringToWString(wide, narrow));
}

}  // namespace

TranslationEngineLocator::TranslationEngineLocator() {
    CLSID clsid{};
    // The order matters: clsid is filled before it is used, and the last test catches a creation
    // that reports success without an object.
    if (FAILED(CLSIDFromProgID(kEngineLocatorProgID, &clsid)) ||
        FAILED(
            CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch, object_.put_void())) ||
        !object_)
        throw TranslationEngineLocatorCreationError();
    // An object without this interface does not fail construction; the first query then throws
    // from Locator().
    locator_ = object_.As<ITranslationEngineLocator>();
}

ITranslationEngineLocator& TranslationEngineLocator::Locator() const {
    if (!locator_) throw HResultError(E_NOINTERFACE);
    return *locator_;
}

std::vector<std::string> TranslationEngineLocator::GetLanguagePairs() const {
    Variant pairs;
    check_hr(Locator().GetLanguagePairs(kFlag, &pairs));
    return NarrowList(pairs);
}

std::vector<std::string> TranslationEngineLocator::GetEngineNames(std::string_view pair) const {
    Variant names;
    check_hr(Locator().GetEngineNames(WideName(pair).get(), kFlag, &names));
    return NarrowList(names);
}

std::vector<TranslationEngineSpecRef> TranslationEngineLocator::GetEngineSpecs() const {
    Variant specifications;
    check_hr(Locator().GetEngineSpecs(kFlag, &specifications));
    return SpecList(specifications);
}

std::vector<TranslationEngineSpecRef> TranslationEngineLocator::GetEngineSpecsByName(
    std::string_view engineName) const {
    Variant specifications;
    check_hr(Locator().GetEngineSpecsByName(WideName(engineName).get(), &specifications));
    return SpecList(specifications);
}

TranslationEngineSpecRef TranslationEngineLocator::GetEngineSpec(
    std::string_view engineName) const {
    ComPtr<IDispatch> specification;
    // Success with a null specification passes check_hr and comes back as an empty reference.
    check_hr(Locator().GetEngineSpec(WideName(engineName).get(), specification.put()));
    return TranslationEngineSpecRef(specification.get());
}
