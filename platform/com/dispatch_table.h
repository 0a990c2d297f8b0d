// Table-driven IDispatch. Each interface's members are described once, in
// a list beside the interface: the C++ method (in slot order), its DISPID
// and its parameters with their VARIANT types. The same list gives the
// dispatch table here and the proxy and stubs that carry the interface to
// other processes (remote_interface.h); a list whose parameter count,
// types or directions disagree with the header does not compile.
//
//   struct ICounter : IDispatch {
//       ...
//       virtual HRESULT get_Value(LONG* value) = 0;
//       virtual HRESULT put_Value(LONG value) = 0;
//       virtual HRESULT Add(LONG amount, BSTR note, LONG* total) = 0;
//       virtual HRESULT Reset() = 0;
//   };
//   #define ZT_ICounter_MEMBERS(M)
//       M(get_Value, DISPID_VALUE, retval(VT_I4))
//       M(put_Value, DISPID_VALUE, in(VT_I4))
//       M(Add, 2, in(VT_I4), in(VT_BSTR), retval(VT_I4))
//       M(Reset, DISPID_UNKNOWN)
//   ZT_DESCRIBE_INTERFACE(ICounter, ZT_ICounter_MEMBERS);
//
//   class Counter : public DispatchObject<Counter, ICounter> {
//   public:
//       static const DispatchTable<Counter>& DispatchTableOf(REFIID) {
//           return DescribedDispatchTable<Counter, ICounter>();
//       }
//       ...
//   };
//
// A get_ method is the property get and a put_ method the property put of
// the name without its prefix; any other is a method of its own name. A
// parameter is in(type), out(type), in_out(type) or retval(type) (the last
// one); the method receives an [in] argument as its C++ type, and a pointer
// into the argument or the result for the others. A member described with
// DISPID_UNKNOWN is reached through the interface table only.
//
// DispatchTableOf is every automation object's accessor; DualInterface asks
// it with the IID of the interface a call came through, DispatchObject with
// that of its first dual interface. It answers the members of several
// interfaces together (DescribedDispatchTable<Object, IA, IB>), each
// interface's own (DescribedDispatchTableOf<Object, IA, IB>(iid)), no names
// (DescribedDispatchTable<Object>()), or members that no C++ interface has,
// each with a handler:
//
//   static const DispatchTable<Sample>& DispatchTableOf(REFIID) {
//       static const DispatchTable<Sample> table{
//           {u"Add", 2, DISPATCH_METHOD, {{VT_I4}, {VT_I4, true}}, &Sample::add},
//       };
//       return table;
//   }
//   // Handlers: static HRESULT add(Sample& self, DispatchCall& call), or lambdas.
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

#include <array>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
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

    bool Has(std::size_t index) const {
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
    HRESULT Bind(DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, DispatchCall& call,
                 UINT* arg_error, std::size_t* entry) const;
    // After a successful handler: writes the [out] values through the caller's references.
    HRESULT Deliver(std::size_t entry, DispatchCall& call) const;
    // Turns the handler's outcome into Invoke's result.
    static HRESULT Finish(HRESULT hr, DispatchCall& call, VARIANT* result, EXCEPINFO* exception);

  private:
    std::vector<Entry> entries_;
};

template <class Object>
class DispatchTable {
  public:
    using Handler = HRESULT (*)(Object&, DispatchCall&);

    DispatchTable(std::initializer_list<DispatchMember<Object>> members)
        : DispatchTable(std::vector<DispatchMember<Object>>(members)) {}
    explicit DispatchTable(const std::vector<DispatchMember<Object>>& members)
        : binder_(entries_of(members)) {
        for (const auto& member : members) handlers_.push_back(member.handler);
    }

    HRESULT get_ids_of_names(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) const {
        return binder_.get_ids_of_names(riid, names, count, ids);
    }

    HRESULT Invoke(Object& self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* arg_error) const {
        DispatchCall call;
        std::size_t entry = 0;
        HRESULT hr = S_OK;
        // No exception may cross the interface.
        try {
            hr = binder_.Bind(id, riid, flags, params, call, arg_error, &entry);
            if (FAILED(hr)) return hr;
            hr = handlers_[entry](self, call);
            if (SUCCEEDED(hr)) hr = binder_.Deliver(entry, call);
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
        } catch (const HResultError& error) {
            hr = error.Hr();
        } catch (...) {
            hr = E_FAIL;
        }
        return DispatchBinder::Finish(hr, call, result, exception);
    }

  private:
    static std::vector<DispatchBinder::Entry> entries_of(
        const std::vector<DispatchMember<Object>>& members) {
        std::vector<DispatchBinder::Entry> entries;
        for (const auto& m : members)
            entries.push_back({std::u16string(m.name), m.id, m.kinds, m.params});
        return entries;
    }

    DispatchBinder binder_;
    std::vector<Handler> handlers_;
};

// ComObject whose IDispatch methods come from Derived::DispatchTableOf, asked
// with the IID of its first interface that derives from IDispatch, which
// must be one of them.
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
        return Derived::DispatchTableOf(dispatch_iid<Interfaces...>())
            .get_ids_of_names(riid, rgszNames, cNames, rgDispId);
    }
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override {
        return Derived::DispatchTableOf(dispatch_iid<Interfaces...>())
            .Invoke(static_cast<Derived&>(*this), dispIdMember, riid, wFlags, pDispParams,
                    pVarResult, pExcepInfo, puArgErr);
    }

  private:
    template <class First, class... Rest>
    IDispatch* dispatch_interface() {
        if constexpr (std::is_base_of_v<IDispatch, First>)
            return static_cast<First*>(this);
        else
            return dispatch_interface<Rest...>();
    }
    template <class First, class... Rest>
    static const IID& dispatch_iid() {
        if constexpr (std::is_base_of_v<IDispatch, First>)
            return iid_of<First>();
        else
            return dispatch_iid<Rest...>();
    }
};

// ---- Members described once per interface

// The parameters of a description.
namespace dispatch_param {
constexpr DispatchParam in(VARTYPE type) { return {type}; }
constexpr DispatchParam out(VARTYPE type) { return DispatchParam::out(type); }
constexpr DispatchParam in_out(VARTYPE type) { return DispatchParam::in_out(type); }
constexpr DispatchParam retval(VARTYPE type) { return DispatchParam::retval(type); }
}  // namespace dispatch_param

// What ZT_DESCRIBE_INTERFACE makes of an interface's member list.
template <class Interface>
struct DispatchDescription;

namespace dispatch_detail {

template <class Method>
struct MethodTraits;
template <class I, class... A>
struct MethodTraits<HRESULT (I::*)(A...)> {
    using Interface = I;
    using Params = std::tuple<A...>;
    static constexpr std::size_t kArity = sizeof...(A);
};
template <class Method, std::size_t N>
using ParamOf = std::tuple_element_t<N, typename MethodTraits<Method>::Params>;

// The VARIANT type of each C++ type a parameter may have, and the field that
// holds it.
template <class T>
struct VartypeOf;
#define ZT_VARTYPE_OF(T, type, field)                        \
    template <>                                              \
    struct VartypeOf<T> {                                    \
        static constexpr VARTYPE vt = type;                  \
        static constexpr T VARIANT::*slot = &VARIANT::field; \
    };
ZT_VARTYPE_OF(LONG, VT_I4, lVal)
ZT_VARTYPE_OF(ULONG, VT_UI4, ulVal)
ZT_VARTYPE_OF(SHORT, VT_I2, iVal)
ZT_VARTYPE_OF(USHORT, VT_UI2, uiVal)
ZT_VARTYPE_OF(BYTE, VT_UI1, bVal)
ZT_VARTYPE_OF(LONGLONG, VT_I8, llVal)
ZT_VARTYPE_OF(ULONGLONG, VT_UI8, ullVal)
ZT_VARTYPE_OF(float, VT_R4, fltVal)
ZT_VARTYPE_OF(double, VT_R8, dblVal)
ZT_VARTYPE_OF(BSTR, VT_BSTR, bstrVal)
ZT_VARTYPE_OF(IUnknown*, VT_UNKNOWN, punkVal)
ZT_VARTYPE_OF(IDispatch*, VT_DISPATCH, pdispVal)
#undef ZT_VARTYPE_OF
template <>
struct VartypeOf<VARIANT> {
    static constexpr VARTYPE vt = VT_VARIANT;
};

// Whether a value of T is what a VARIANT of type vt holds (int and unsigned are
// 32 bits, so VT_INT and VT_UINT hold LONG and ULONG; an enumeration is its
// underlying type).
template <class T>
constexpr bool Carries(VARTYPE vt) {
    if constexpr (std::is_enum_v<T>) {
        return Carries<std::underlying_type_t<T>>(vt);
    } else if constexpr (requires { VartypeOf<T>::vt; }) {
        constexpr VARTYPE own = VartypeOf<T>::vt;
        return vt == own || (own == VT_I4 && vt == VT_INT) || (own == VT_UI4 && vt == VT_UINT);
    } else {
        return false;
    }
}

// [in]: the type itself; the others: a pointer to it.
template <class A>
constexpr bool Agrees(DispatchParam param) {
    if (param.direction == DispatchDirection::in) return Carries<A>(param.type);
    if constexpr (std::is_pointer_v<A>) return Carries<std::remove_pointer_t<A>>(param.type);
    return false;
}

template <auto Method, DispatchParam... Params>
constexpr bool DescriptionAgrees() {
    constexpr std::size_t kCount = sizeof...(Params);
    static_assert(MethodTraits<decltype(Method)>::kArity == kCount,
                  "the description lists another number of parameters than the header");
    if constexpr (MethodTraits<decltype(Method)>::kArity == kCount) {
        constexpr bool agree = []<std::size_t... K>(std::index_sequence<K...>) {
            return (Agrees<ParamOf<decltype(Method), K>>(Params) && ...);
        }
        (std::make_index_sequence<kCount>{});
        static_assert(agree, "a parameter's type or direction differs from the header's");
    }
    constexpr bool retval_last = [] {
        const std::array<DispatchParam, kCount> params{Params...};
        for (std::size_t k = 0; k + 1 < kCount; ++k)
            if (params[k].direction == DispatchDirection::retval) return false;
        return true;
    }();
    static_assert(retval_last, "only the last parameter may be the [out, retval]");
    return true;
}

// Where a VARIANT keeps a value of type T.
template <class T>
T* ValueSlot(VARIANT& v) {
    if constexpr (std::is_same_v<T, VARIANT>)
        return &v;
    else
        return &(v.*VartypeOf<T>::slot);
}

// The C++ argument for a described parameter: the converted argument itself,
// or where the method writes the value ([out, retval]: into the result,
// which starts as the type's zero value, as an [out] argument does).
template <class A, DispatchParam Param>
A Argument(DispatchCall& call, std::size_t index) {
    if constexpr (Param.direction == DispatchDirection::in) {
        return *ValueSlot<A>(call.args[index]);
    } else if constexpr (Param.direction == DispatchDirection::retval) {
        if constexpr (Param.type != VT_VARIANT) {
            call.result.vt = Param.type;
            call.result.llVal = 0;
        }
        return ValueSlot<std::remove_pointer_t<A>>(call.result);
    } else {
        return ValueSlot<std::remove_pointer_t<A>>(call.args[index]);
    }
}

// The handler of a described member: calls the method through the interface it
// was described for (a member of a base shared by several of the object's
// interfaces is reached through one of them).
template <class Object, class Interface, auto Method, DispatchParam... Params>
HRESULT CallDescribed(Object& self, DispatchCall& call) {
    Interface& target = self;
    return [&]<std::size_t... K>(std::index_sequence<K...>) {
        return (target.*Method)(Argument<ParamOf<decltype(Method), K>, Params>(call, K)...);
    }
    (std::make_index_sequence<sizeof...(Params)>{});
}

constexpr std::u16string_view kGetPrefix = u"get_";
constexpr std::u16string_view kPutPrefix = u"put_";

constexpr WORD KindOf(std::u16string_view method) {
    if (method.starts_with(kGetPrefix)) return DISPATCH_PROPERTYGET;
    if (method.starts_with(kPutPrefix)) return DISPATCH_PROPERTYPUT;
    return DISPATCH_METHOD;
}
constexpr std::u16string_view NameOf(std::u16string_view method) {
    return KindOf(method) == DISPATCH_METHOD ? method : method.substr(kGetPrefix.size());
}

// One per C++ method: a member that a table reaches through two interfaces
// (from their common base) is the same method.
template <auto Method>
inline constexpr char kMethodIdentity = 0;

template <class Object>
class DescribedMembers {
  public:
    template <class Interface, auto Method, DISPID Id, DispatchParam... Params>
    void Add([[maybe_unused]] std::u16string_view method) {
        if constexpr (Id != DISPID_UNKNOWN) {
            const void* identity = &kMethodIdentity<Method>;
            for (const void* known : identities_)
                if (known == identity) return;
            identities_.push_back(identity);
            members_.push_back({NameOf(method),
                                Id,
                                KindOf(method),
                                {Params...},
                                &CallDescribed<Object, Interface, Method, Params...>});
        }
    }
    const std::vector<DispatchMember<Object>>& Members() const { return members_; }

  private:
    std::vector<DispatchMember<Object>> members_;
    std::vector<const void*> identities_;
};

}  // namespace dispatch_detail

// The members described for Interfaces, in their order; a member that two of
// them have from a common base is listed once. With no interface: no names.
template <class Object, class... Interfaces>
const DispatchTable<Object>& DescribedDispatchTable() {
    static const DispatchTable<Object> table([] {
        dispatch_detail::DescribedMembers<Object> members;
        (DispatchDescription<Interfaces>::template Add<Object>(members), ...);
        return members.Members();
    }());
    return table;
}

// The described table of whichever of Interfaces has the IID; no names for another.
template <class Object, class... Interfaces>
const DispatchTable<Object>& DescribedDispatchTableOf(REFIID iid) {
    const DispatchTable<Object>* table = &DescribedDispatchTable<Object>();
    (void)((IsEqualIID(iid, iid_of<Interfaces>()) &&
            (table = &DescribedDispatchTable<Object, Interfaces>())) ||
           ...);
    return *table;
}

// Makes DispatchDescription<Itf> from the list MEMBERS(M), which holds one
// M(method, DISPID, parameters...) per method in slot order, and checks it
// against the interface.
#define ZT_DESCRIBE_INTERFACE(Itf, MEMBERS)                                                      \
    template <>                                                                                  \
    struct DispatchDescription<Itf> {                                                            \
        template <class Object>                                                                  \
        static void Add([[maybe_unused]] ::dispatch_detail::DescribedMembers<Object>& members) { \
            using Interface [[maybe_unused]] = Itf;                                              \
            using namespace ::dispatch_param;                                                    \
            MEMBERS(ZT_DISPATCH_ADD_MEMBER)                                                      \
        }                                                                                        \
        static constexpr bool AgreesWithHeader() {                                               \
            using Interface [[maybe_unused]] = Itf;                                              \
            using namespace ::dispatch_param;                                                    \
            return (MEMBERS(ZT_DISPATCH_AGREES) true);                                           \
        }                                                                                        \
    };                                                                                           \
    static_assert(DispatchDescription<Itf>::AgreesWithHeader())
#define ZT_DISPATCH_ADD_MEMBER(method, id, ...) \
    members.template Add<Interface, &Interface::method, id __VA_OPT__(, ) __VA_ARGS__>(u"" #method);
#define ZT_DISPATCH_AGREES(method, id, ...) \
    ::dispatch_detail::DescriptionAgrees<&Interface::method __VA_OPT__(, ) __VA_ARGS__>()&&
