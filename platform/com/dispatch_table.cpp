#include "platform/com/dispatch_table.h"

#include "platform/com/errorinfo.h"

namespace {

char16_t fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c; }

// Automation names compare without regard to case.
bool same_name(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

bool is_missing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

constexpr WORD kPuts = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;

HRESULT convert(const VARIANT& argument, VARTYPE type, Variant& out) {
    HRESULT hr = type == VT_VARIANT ? VariantCopyInd(&out, &argument)
                                    : VariantChangeType(&out, &argument, 0, type);
    if (SUCCEEDED(hr) || hr == E_OUTOFMEMORY || hr == DISP_E_OVERFLOW) return hr;
    return DISP_E_TYPEMISMATCH;
}

}  // namespace

DispatchBinder::DispatchBinder(std::vector<Entry> entries) : entries_(std::move(entries)) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.kinds == 0 || ((e.kinds & kPuts) && ((e.kinds & ~kPuts) || e.params.empty())))
            throw std::logic_error("dispatch member with unusable invoke kinds");
        for (std::size_t j = 0; j < i; ++j) {
            const Entry& other = entries_[j];
            if (same_name(e.name, other.name) != (e.id == other.id) ||
                (e.id == other.id && (e.kinds & other.kinds)))
                throw std::logic_error("dispatch members clash");
        }
    }
}

HRESULT DispatchBinder::get_ids_of_names(REFIID riid, LPOLESTR* names, UINT count,
                                         DISPID* ids) const {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (count == 0) return S_OK;
    if (!names || !ids) return E_INVALIDARG;
    HRESULT hr = DISP_E_UNKNOWNNAME;
    ids[0] = DISPID_UNKNOWN;
    if (names[0]) {
        for (const Entry& e : entries_) {
            if (same_name(e.name, names[0])) {
                ids[0] = e.id;
                hr = S_OK;
                break;
            }
        }
    }
    // Parameters have no names here.
    for (UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT DispatchBinder::bind(DISPID id, REFIID riid, WORD flags, const DISPPARAMS* params,
                             DispatchCall& call, UINT* arg_error, std::size_t* entry) const {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!params) return E_INVALIDARG;
    const UINT count = params->cArgs;
    const UINT named = params->cNamedArgs;
    if (named > count || (count && !params->rgvarg) || (named && !params->rgdispidNamedArgs))
        return E_INVALIDARG;

    const Entry* member = nullptr;
    for (std::size_t i = 0; i < entries_.size() && !member; ++i) {
        if (entries_[i].id == id && (entries_[i].kinds & flags)) {
            member = &entries_[i];
            *entry = i;
        }
    }
    if (!member) return DISP_E_MEMBERNOTFOUND;
    const WORD kind = member->kinds & flags;
    const bool put = (kind & kPuts) != 0;

    // The only named argument understood is the value of a property put.
    if (put && named == 0) return DISP_E_PARAMNOTOPTIONAL;
    if (put ? (named != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) : named != 0)
        return DISP_E_NONAMEDARGS;

    const std::vector<DispatchParam>& declared = member->params;
    const std::size_t positional_declared = declared.size() - (put ? 1 : 0);
    const UINT positional = count - named;
    std::size_t required = 0;
    for (std::size_t k = 0; k < positional_declared; ++k)
        if (!declared[k].optional) required = k + 1;
    if (positional > positional_declared || positional < required) return DISP_E_BADPARAMCOUNT;

    call.kind = kind;
    call.args.resize(declared.size());
    auto fail = [&](HRESULT hr, UINT index) {
        if (arg_error) *arg_error = index;
        call.args.clear();
        return hr;
    };
    // Positional arguments arrive last to first, after the named ones.
    for (std::size_t k = 0; k < positional_declared; ++k) {
        if (k >= positional) {
            call.args[k] = Variant::error(DISP_E_PARAMNOTFOUND);
            continue;
        }
        const UINT index = count - 1 - static_cast<UINT>(k);
        const VARIANT& argument = params->rgvarg[index];
        if (is_missing(argument)) {
            if (!declared[k].optional) return fail(DISP_E_PARAMNOTOPTIONAL, index);
            call.args[k] = Variant::error(DISP_E_PARAMNOTFOUND);
            continue;
        }
        HRESULT hr = convert(argument, declared[k].type, call.args[k]);
        if (FAILED(hr)) return fail(hr, index);
    }
    if (put) {
        HRESULT hr = convert(params->rgvarg[0], declared.back().type, call.args.back());
        if (FAILED(hr)) return fail(hr, 0);
    }
    return S_OK;
}

HRESULT DispatchBinder::finish(HRESULT hr, DispatchCall& call, VARIANT* result,
                               EXCEPINFO* exception) {
    if (SUCCEEDED(hr)) {
        if (result) call.result.detach(result);
        return hr;
    }
    if (!exception) return hr;
    *exception = EXCEPINFO{};
    exception->scode = hr;
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) == S_OK) {
        info->GetSource(&exception->bstrSource);
        info->GetDescription(&exception->bstrDescription);
        info->GetHelpFile(&exception->bstrHelpFile);
        info->GetHelpContext(&exception->dwHelpContext);
    }
    return DISP_E_EXCEPTION;
}
