/*
 * Binds raw IDispatch calls to a table of typed members. Bind picks the entry for a DISPID and
 * invoke kind and converts the caller's arguments into a DispatchCall; once the handler has run,
 * Deliver converts the outputs and writes them through the caller's references, and Finish hands
 * out the result or describes the failure. Deliver needs the entry index that Bind reported.
 * Between the two, the DispatchCall holds pointers into the caller's argument array, so that array
 * must stay alive and in place.
 */
#include "platform/com/dispatch_table.h"

#include <cstring>

#include "platform/com/errorinfo.h"

namespace {

// Folds ASCII letters only, so "q" matches "Q" but an accented letter matches only itself.
char16_t fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c; }

// Automation names compare without regard to case.
bool same_name(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// The marker a caller passes for an argument it leaves out while keeping the later ones in
// position.
bool is_missing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

constexpr WORD kPuts = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;

HRESULT convert(const VARIANT& argument, VARTYPE type, Variant& out) {
    // A VARIANT parameter takes any type, but references are followed, so the handler gets a value
    // of its own.
    HRESULT hr = type == VT_VARIANT ? VariantCopyInd(&out, &argument)
                                    : VariantChangeType(&out, &argument, 0, type);
    // Running out of memory and overflow keep their codes; other failures are all reported as a
    // type mismatch.
    if (SUCCEEDED(hr) || hr == E_OUTOFMEMORY || hr == DISP_E_OVERFLOW) return hr;
    return DISP_E_TYPEMISMATCH;
}

bool by_reference(const DispatchParam& param) { return param.direction != DispatchDirection::in; }

// Types a handler can hand back through a reference.
bool writable_type(VARTYPE type) {
    // Array and by-reference flags are refused, and the type needs a known size because
    // write_through copies exactly that many bytes.
    return (type & ~VT_TYPEMASK) == 0 && vartype_value_size(type) != 0;
}

bool same_storage(VARTYPE a, VARTYPE b) {
    // VT_INT and VT_I4 share a layout, as do VT_UINT and VT_UI4, so a VT_BYREF | VT_I4 argument
    // can serve a VT_INT parameter.
    auto word = [](VARTYPE t) { return t == VT_INT ? VT_I4 : t == VT_UINT ? VT_UI4 : t; };
    return word(a) == word(b);
}

// Whether the caller's argument is a reference the value of type can be written through.
HRESULT check_reference(const VARIANT& argument, VARTYPE type) {
    if (!(argument.vt & VT_BYREF)) return DISP_E_TYPEMISMATCH;
    const VARTYPE referenced = argument.vt & ~VT_BYREF;
    // A reference to a VARIANT can receive any type. A VARIANT parameter needs just that, as its
    // value's type is not known before the handler runs.
    if (referenced != VT_VARIANT && (type == VT_VARIANT || !same_storage(referenced, type)))
        return DISP_E_TYPEMISMATCH;
    return argument.byref ? S_OK : E_INVALIDARG;
}

// What an [out] parameter holds before the handler sets it.
Variant zero_value(VARTYPE type) {
    Variant value;
    if (type != VT_VARIANT) {
        value.vt = type;
        // Clears the value's eight bytes, so a string or object the handler does not set goes back
        // as a null pointer.
        value.llVal = 0;
    }
    return value;
}

// The value as the declared type, taken out of from.
HRESULT settle(Variant& from, VARTYPE type, Variant& to) {
    // A matching value is moved without conversion. If the conversion below fails, `from` keeps
    // its value.
    if (type == VT_VARIANT || from.vt == type) {
        to = std::move(from);
        return S_OK;
    }
    HRESULT hr = VariantChangeType(&to, &from, 0, type);
    if (SUCCEEDED(hr)) from.clear();
    return hr;
}

// Cannot fail: the value already has the referenced storage.
void write_through(VARIANT& target, Variant& value, bool free_old) {
    VARIANT raw;
    // Ownership moves to raw and then, by plain copying, to the caller's storage, so raw itself
    // must not be cleared.
    value.detach(&raw);
    if (target.vt == (VT_BYREF | VT_VARIANT)) {
        // The caller's VARIANT must be initialized, since its old content is freed here whatever
        // free_old says.
        VariantClear(target.pvarVal);
        *target.pvarVal = raw;
        return;
    }
    const UINT size = vartype_value_size(raw.vt);
    // Set for [in, out] only: there the storage holds a live value that is being replaced. For a
    // plain [out] its content may be garbage, and freeing that would be an error.
    if (free_old) {
        VARIANT old;
        VariantInit(&old);
        // Wraps the old bytes in a VARIANT so that VariantClear frees them as their type requires,
        // a string or an interface reference for example.
        old.vt = raw.vt;
        std::memcpy(&old.llVal, target.byref, size);
        VariantClear(&old);
    }
    std::memcpy(target.byref, &raw.llVal, size);
}

}  // namespace

DispatchBinder::DispatchBinder(std::vector<Entry> entries) : entries_(std::move(entries)) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // A put stands alone, without method or get bits, and needs at least one parameter for the
        // value. A readable and writable property is therefore two entries with one id.
        if (e.kinds == 0 || ((e.kinds & kPuts) && ((e.kinds & ~kPuts) || e.params.empty())))
            throw std::logic_error("dispatch member with unusable invoke kinds");
        for (std::size_t k = 0; k < e.params.size(); ++k) {
            const DispatchParam& param = e.params[k];
            if (by_reference(param) && !writable_type(param.type))
                throw std::logic_error("dispatch parameter cannot be passed by reference");
            if (param.direction == DispatchDirection::retval &&
                (k + 1 != e.params.size() || (e.kinds & kPuts)))
                throw std::logic_error("dispatch [out, retval] parameter out of place");
        }
        if ((e.kinds & kPuts) && by_reference(e.params.back()))
            throw std::logic_error("dispatch property value passed by reference");
        for (std::size_t j = 0; j < i; ++j) {
            const Entry& other = entries_[j];
            // Names and ids must pair one to one, ignoring case, and entries sharing an id may not
            // share a kind. "Count" as a get and "count" as a put, both with id 1, pass.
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
        // Asking for parameter names fails the call even when the member was found, but ids[0] is
        // still filled in.
        ids[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT DispatchBinder::Bind(DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                             DispatchCall& call, UINT* arg_error, std::size_t* entry) const {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!params) return E_INVALIDARG;
    const UINT count = params->cArgs;
    const UINT named = params->cNamedArgs;
    if (named > count || (count && !params->rgvarg) || (named && !params->rgdispidNamedArgs))
        return E_INVALIDARG;

    // The first match in table order wins, which matters when the flags combine kinds that
    // separate entries provide.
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
    // A put must have exactly one named argument, the value; other calls must have none.
    if (put ? (named != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) : named != 0)
        return DISP_E_NONAMEDARGS;

    const std::vector<DispatchParam>& declared = member->params;
    const bool has_retval =
        !declared.empty() && declared.back().direction == DispatchDirection::retval;
    // The [retval] is not a handler argument, and a put's value is the last one but arrives by
    // name. For a put declared as (index, value), arg_count is 2 and positional_declared is 1.
    const std::size_t arg_count = declared.size() - (has_retval ? 1 : 0);
    const std::size_t positional_declared = arg_count - (put ? 1 : 0);
    const UINT positional = count - named;
    // One past the last parameter that is not optional. With (optional, required, optional) it is
    // 2, so the first may be marked missing but must keep its place.
    std::size_t required = 0;
    for (std::size_t k = 0; k < positional_declared; ++k)
        if (!declared[k].optional) required = k + 1;
    // A caller may pass the [retval] as one extra reference: with one declared input, two
    // positional arguments mean the second receives the result.
    const bool retval_passed = has_retval && positional == positional_declared + 1;
    if ((positional > positional_declared && !retval_passed) || positional < required)
        return DISP_E_BADPARAMCOUNT;

    call.kind = kind;
    call.args.resize(arg_count);
    call.references_.assign(arg_count, nullptr);
    // Reports the position in rgvarg and empties the call, so no pointer into the caller's array
    // outlives a failed Bind.
    auto fail = [&](HRESULT hr, UINT index) {
        if (arg_error) *arg_error = index;
        call.args.clear();
        call.references_.clear();
        call.result_reference_ = nullptr;
        return hr;
    };
    // Positional arguments arrive last to first, after the named ones.
    for (std::size_t k = 0; k < positional_declared; ++k) {
        if (k >= positional) {
            call.args[k] = Variant::Error(DISP_E_PARAMNOTFOUND);
            continue;
        }
        // With three positional arguments, parameter 0 is at index 2. In a put with one index,
        // count is 2 and the index is at 1, behind the value at 0.
        const UINT index = count - 1 - static_cast<UINT>(k);
        VARIANT& argument = params->rgvarg[index];
        const DispatchParam& param = declared[k];
        if (is_missing(argument)) {
            if (!param.optional) return fail(DISP_E_PARAMNOTOPTIONAL, index);
            call.args[k] = Variant::Error(DISP_E_PARAMNOTFOUND);
            continue;
        }
        HRESULT hr = S_OK;
        if (!by_reference(param)) {
            hr = convert(argument, param.type, call.args[k]);
        } else if (SUCCEEDED(hr = check_reference(argument, param.type))) {
            call.references_[k] = &argument;
            // An [in, out] parameter starts from the caller's value, a plain [out] from zero.
            if (param.direction == DispatchDirection::in_out)
                hr = convert(argument, param.type, call.args[k]);
            else
                call.args[k] = zero_value(param.type);
        }
        if (FAILED(hr)) return fail(hr, index);
    }
    if (retval_passed) {
        const UINT index = count - 1 - static_cast<UINT>(positional_declared);
        HRESULT hr = check_reference(params->rgvarg[index], declared.back().type);
        if (FAILED(hr)) return fail(hr, index);
        call.result_reference_ = &params->rgvarg[index];
    }
    if (put) {
        HRESULT hr = convert(params->rgvarg[0], declared.back().type, call.args.back());
        if (FAILED(hr)) return fail(hr, 0);
    }
    return S_OK;
}

HRESULT DispatchBinder::Deliver(std::size_t entry, DispatchCall& call) const {
    const std::vector<DispatchParam>& declared = entries_[entry].params;
    struct Write {
        VARIANT* target;
        Variant value;
        bool free_old;
    };
    // Everything is converted before anything is written, so a failure writes nothing.
    std::vector<Write> writes;
    for (std::size_t k = 0; k < call.references_.size(); ++k) {
        // Null for parameters passed by value and for optional ones left out, which have nowhere
        // to write.
        if (!call.references_[k]) continue;
        Write& write = writes.emplace_back(Write{
            call.references_[k], Variant(), declared[k].direction == DispatchDirection::in_out});
        HRESULT hr = settle(call.args[k], declared[k].type, write.value);
        if (FAILED(hr)) return hr;
    }
    if (!declared.empty() && declared.back().direction == DispatchDirection::retval) {
        Variant result;
        // The result is converted even if no reference was passed; it then stays in the call for
        // Finish to hand out.
        HRESULT hr = settle(call.result, declared.back().type, result);
        if (FAILED(hr)) return hr;
        if (call.result_reference_)
            writes.push_back({call.result_reference_, std::move(result), false});
        else
            call.result = std::move(result);
    }
    for (Write& write : writes) write_through(*write.target, write.value, write.free_old);
    return S_OK;
}

// Given an EXCEPINFO, any failure comes back as DISP_E_EXCEPTION with the real code in scode, so a
// code that must reach the caller unchanged has to be returned without this step.
HRESULT DispatchBinder::Finish(HRESULT hr, DispatchCall& call, VARIANT* result,
                               EXCEPINFO* exception) {
    if (SUCCEEDED(hr)) {
        if (result) call.result.detach(result);
        return hr;
    }
    if (!exception) return hr;
    *exception = EXCEPINFO{};
    exception->scode = hr;
    ComPtr<IErrorInfo> info;
    // Tests for S_OK because S_FALSE, a success code, means the thread has no error object. The
    // strings fetched below then belong to the EXCEPINFO's owner.
    if (GetErrorInfo(0, info.put()) == S_OK) {
        info->GetSource(&exception->bstrSource);
        info->GetDescription(&exception->bstrDescription);
        info->GetHelpFile(&exception->bstrHelpFile);
        info->GetHelpContext(&exception->dwHelpContext);
    }
    return DISP_E_EXCEPTION;
}
