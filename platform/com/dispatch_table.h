// Table-driven IDispatch: an automation object lists its members (name,
// DISPID, invoke kinds, parameter types) with a handler each, and gets
// GetIDsOfNames and Invoke from the table.
//
//   class Counter : public DispatchObject<Counter, ICounter> {
//   public:
//       static const DispatchTable<Counter>& dispatch_table() {
//           static const DispatchTable<Counter> table{
//               {u"Value", DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &Counter::value},
//               {u"Add", 2, DISPATCH_METHOD, {{VT_I4}, {VT_I4, true}}, &Counter::add},
//           };
//           return table;
//       }
//       // Handlers: static HRESULT add(Counter& self, DispatchCall& call), or lambdas.
//   };
//
// Arguments reach the handler in declaration order, converted to the declared
// types (VT_VARIANT: as passed, references resolved). An omitted optional
// argument is VT_ERROR holding DISP_E_PARAMNOTFOUND. For a property put the
// last parameter is the value, passed as the named argument DISPID_PROPERTYPUT.
// A failing handler makes Invoke return DISP_E_EXCEPTION with the code, and
// the thread's error info if set, in EXCEPINFO.
//
// [out] and [in, out] parameters (DispatchParam::out, DispatchParam::in_out)
// take a by-reference argument: VT_BYREF with the declared type (VT_I4 and
// VT_INT, VT_UI4 and VT_UINT count as one), or VT_BYREF | VT_VARIANT. The
// handler finds the incoming value ([in, out]) or the zero value of the type
// ([out]) in args and replaces it; only when it succeeds is every such value
// written back, converted to the declared type. A referenced VARIANT is
// cleared first; an old string or interface behind a typed reference is freed
// for [in, out] only, since an [out] reference holds nothing of the callee's.
// Arrays and VT_DECIMAL are not passed by reference.
//
// The handler's result goes to pVarResult. A member that declares its
// [out, retval] parameter (DispatchParam::retval, last) gets the result
// converted to that type, and the caller may pass it as a last by-reference
// argument instead, which then receives it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/com/comobject.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult_error.h"

enum class DispatchDirection : unsigned char { in, out, in_out, retval };

struct DispatchParam {
    VARTYPE type = VT_VARIANT;
    bool optional = false;
    DispatchDirection direction = DispatchDirection::in;

    static constexpr DispatchParam out(VARTYPE type, bool optional = false) {
        return {type, optional, DispatchDirection::out};
    }
    static constexpr DispatchParam in_out(VARTYPE type, bool optional = false) {
        return {type, optional, DispatchDirection::in_out};
    }
    static constexpr DispatchParam retval(VARTYPE type) {
        return {type, false, DispatchDirection::retval};
    }
};

// One call as the handler sees it.
class DispatchCall {
  public:
    WORD kind = 0;              // the DISPATCH_* flag the member was invoked with
    std::vector<Variant> args;  // declaration order, without the [out, retval]
    Variant result;

    bool has(std::size_t index) const {
        return index < args.size() &&
               !(args[index].vt == VT_ERROR && args[index].scode == DISP_E_PARAMNOTFOUND);
    }

  private:
    friend class DispatchBinder;
    std::vector<VARIANT*> references_;  // per argument: the caller's by-reference argument
    VARIANT* result_reference_ = nullptr;
};

template <class Object>
struct DispatchMember {
    std::u16string_view name;
    DISPID id;
    WORD kinds;  // DISPATCH_METHOD | DISPATCH_PROPERTYGET | ...
    std::vector<DispatchParam> params;
    HRESULT (*handler)(Object& self, DispatchCall& call);
};

// The name lookup and argument binding, apart from the object type.
class DispatchBinder {
  public:
    struct Entry {
        std::u16string name;
        DISPID id;
        WORD kinds;
        std::vector<DispatchParam> params;
    };

    // Throws std::logic_error for a table that contradicts itself.
    explicit DispatchBinder(std::vector<Entry> entries);

    HRESULT get_ids_of_names(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) const;
    // Picks the member for (id, flags) and converts the arguments into call.
    HRESULT bind(DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, DispatchCall& call,
                 UINT* arg_error, std::size_t* entry) const;
    // After a successful handler: writes the [out] values through the caller's references.
    HRESULT deliver(std::size_t entry, DispatchCall& call) const;
    // Turns the handler's outcome into Invoke's result.
    static HRESULT finish(HRESULT hr, DispatchCall& call, VARIANT* result, EXCEPINFO* exception);

  private:
    std::vector<Entry> entries_;
};

template <class Object>
class DispatchTable {
  public:
    using Handler = HRESULT (*)(Object&, DispatchCall&);

    DispatchTable(std::initializer_list<DispatchMember<Object>> members)
        : binder_(entries_of(members)) {
        for (const auto& member : members) handlers_.push_back(member.handler);
    }

    HRESULT get_ids_of_names(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) const {
        return binder_.get_ids_of_names(riid, names, count, ids);
    }

    HRESULT invoke(Object& self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* arg_error) const {
        DispatchCall call;
        std::size_t entry = 0;
        HRESULT hr = S_OK;
        // No exception may cross the interface.
        try {
            hr = binder_.bind(id, riid, flags, params, call, arg_error, &entry);
            if (FAILED(hr)) return hr;
            hr = handlers_[entry](self, call);
            if (SUCCEEDED(hr)) hr = binder_.deliver(entry, call);
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
        } catch (const HResultError& error) {
            hr = error.hr();
        } catch (...) {
            hr = E_FAIL;
        }
        return DispatchBinder::finish(hr, call, result, exception);
    }

  private:
    static std::vector<DispatchBinder::Entry> entries_of(
        std::initializer_list<DispatchMember<Object>> members) {
        std::vector<DispatchBinder::Entry> entries;
        for (const auto& m : members)
            entries.push_back({std::u16string(m.name), m.id, m.kinds, m.params});
        return entries;
    }

    DispatchBinder binder_;
    std::vector<Handler> handlers_;
};

// ComObject whose IDispatch methods come from Derived::dispatch_table().
// One of the interfaces must derive from IDispatch.
template <class Derived, class... Interfaces>
class DispatchObject : public ComObject<Interfaces...> {
  public:
    // IDispatch is answered even when a dual interface does not name it as its base.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject && IsEqualIID(riid, IID_IDispatch)) {
            *ppvObject = dispatch_interface<Interfaces...>();
            this->AddRef();
            return S_OK;
        }
        return ComObject<Interfaces...>::QueryInterface(riid, ppvObject);
    }

    HRESULT GetTypeInfoCount(UINT* pctinfo) override {
        if (!pctinfo) return E_INVALIDARG;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo) *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                          DISPID* rgDispId) override {
        return Derived::dispatch_table().get_ids_of_names(riid, rgszNames, cNames, rgDispId);
    }
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override {
        return Derived::dispatch_table().invoke(static_cast<Derived&>(*this), dispIdMember, riid,
                                                wFlags, pDispParams, pVarResult, pExcepInfo,
                                                puArgErr);
    }

  private:
    template <class First, class... Rest>
    IDispatch* dispatch_interface() {
        if constexpr (std::is_base_of_v<IDispatch, First>)
            return static_cast<First*>(this);
        else
            return dispatch_interface<Rest...>();
    }
};
