// The description of an interface that crosses processes, from which its
// proxy facet and its stubs are made: one line per method in slot order,
// with the method's name, its number of parameters and a mask of the
// pointer parameters that are [in, out] (bit i for parameter i; the other
// pointer parameters are [out]).
//
//   #define ZT_ISINK_METHODS(M) M(Write, 1, 0) M(Adjust, 2, 0x2)
//   ZT_REMOTE_INTERFACE(ISink, ZT_ISINK_METHODS)
//   ...
//   RegisterISinkRemoting();  // once, before pointers of it cross
//
// The interface must be dual (derive from IDispatch): its IDispatch calls
// cross too. Parameter types: LONG, UINT, SHORT, USHORT, BYTE, LONGLONG,
// ULONGLONG, float, double, BSTR, VARIANT, IUnknown*, IDispatch*, and
// pointers to them.
#pragma once

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/com/hresult_error.h"
#include "platform/com/remote_object.h"

namespace com::remote_detail {

template <class T>
struct WireType;
#define ZT_REMOTE_WIRE_TYPE(T, type)        \
    template <>                             \
    struct WireType<T> {                    \
        static constexpr VARTYPE vt = type; \
    };
ZT_REMOTE_WIRE_TYPE(LONG, VT_I4)
ZT_REMOTE_WIRE_TYPE(UINT, VT_UI4)
ZT_REMOTE_WIRE_TYPE(SHORT, VT_I2)
ZT_REMOTE_WIRE_TYPE(USHORT, VT_UI2)
ZT_REMOTE_WIRE_TYPE(BYTE, VT_UI1)
ZT_REMOTE_WIRE_TYPE(LONGLONG, VT_I8)
ZT_REMOTE_WIRE_TYPE(ULONGLONG, VT_UI8)
ZT_REMOTE_WIRE_TYPE(float, VT_R4)
ZT_REMOTE_WIRE_TYPE(double, VT_R8)
ZT_REMOTE_WIRE_TYPE(BSTR, VT_BSTR)
ZT_REMOTE_WIRE_TYPE(VARIANT, VT_VARIANT)
ZT_REMOTE_WIRE_TYPE(IUnknown*, VT_UNKNOWN)
ZT_REMOTE_WIRE_TYPE(IDispatch*, VT_DISPATCH)
#undef ZT_REMOTE_WIRE_TYPE

// A parameter passed by value (BSTR and interface pointers among them).
template <class P>
constexpr bool kByValue = requires {
    WireType<P>::vt;
};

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

// A caller's argument as the VARIANT that crosses: a value, or a
// reference to where the callee's value goes.
template <class P>
void toWire(P& arg, VARIANT& view, ArgDirection& direction, bool inOut, bool& nullPointer) {
    std::memset(&view, 0, sizeof view);
    if constexpr (kByValue<P>) {
        direction = ArgDirection::In;
        if constexpr (std::is_same_v<P, VARIANT>) {
            view = arg;
        } else {
            view.vt = WireType<P>::vt;
            std::memcpy(&view.llVal, &arg, sizeof(P));
        }
    } else {
        using Pointee = std::remove_pointer_t<P>;
        static_assert(std::is_pointer_v<P> && kByValue<Pointee>, "a parameter that cannot cross");
        direction = inOut ? ArgDirection::InOut : ArgDirection::Out;
        if (!arg) {
            nullPointer = true;
            return;
        }
        view.vt = VT_BYREF | WireType<Pointee>::vt;
        view.byref = arg;
        // An [out] parameter holds nothing until the callee's value arrives.
        if (!inOut) std::memset(arg, 0, sizeof(Pointee));
    }
}

// A received argument as the callee's parameter.
template <class P>
P fromWire(VARIANT& view) {
    if constexpr (kByValue<P>) {
        if constexpr (std::is_same_v<P, VARIANT>) {
            if (view.vt & VT_BYREF) throw HResultError(DISP_E_TYPEMISMATCH);
            return view;
        } else {
            if (view.vt != WireType<P>::vt) throw HResultError(DISP_E_TYPEMISMATCH);
            P value;
            std::memcpy(&value, &view.llVal, sizeof(P));
            return value;
        }
    } else {
        using Pointee = std::remove_pointer_t<P>;
        if (view.vt != (VT_BYREF | WireType<Pointee>::vt)) throw HResultError(DISP_E_TYPEMISMATCH);
        return static_cast<P>(view.byref);
    }
}

template <class Method, class... A>
HRESULT callRemote(const RemoteReference& target, const char* name, unsigned inOutMask, A... args) {
    using Interface = typename MethodTraits<Method>::Interface;
    constexpr std::size_t kCount = sizeof...(A);
    VARIANT views[kCount ? kCount : 1]{};
    ArgDirection directions[kCount ? kCount : 1]{};
    bool nullPointer = false;
    std::size_t i = 0;
    ((toWire<A>(args, views[i], directions[i], ((inOutMask >> i) & 1) != 0, nullPointer), ++i),
     ...);
    if (nullPointer) return E_POINTER;
    return RemoteCall(target, iid_of<Interface>(), name, views, directions, kCount);
}

template <auto Method>
HRESULT stub(IUnknown* object, VARIANT* args, std::size_t count) {
    using Traits = MethodTraits<decltype(Method)>;
    if (count != Traits::kArity) return DISP_E_BADPARAMCOUNT;
    // The object as the interface the call is for (QueryInterface gave it).
    auto* target = reinterpret_cast<typename Traits::Interface*>(object);
    return [&]<std::size_t... N>(std::index_sequence<N...>) {
        return (target->*Method)(fromWire<ParamOf<decltype(Method), N>>(args[N])...);
    }
    (std::make_index_sequence<Traits::kArity>{});
}

}  // namespace com::remote_detail

#define ZT_REMOTE_PARAMS_0(M)
#define ZT_REMOTE_PARAMS_1(M) ::com::remote_detail::ParamOf<M, 0> a0
#define ZT_REMOTE_PARAMS_2(M) ZT_REMOTE_PARAMS_1(M), ::com::remote_detail::ParamOf<M, 1> a1
#define ZT_REMOTE_PARAMS_3(M) ZT_REMOTE_PARAMS_2(M), ::com::remote_detail::ParamOf<M, 2> a2
#define ZT_REMOTE_PARAMS_4(M) ZT_REMOTE_PARAMS_3(M), ::com::remote_detail::ParamOf<M, 3> a3
#define ZT_REMOTE_PARAMS_5(M) ZT_REMOTE_PARAMS_4(M), ::com::remote_detail::ParamOf<M, 4> a4
#define ZT_REMOTE_PARAMS_6(M) ZT_REMOTE_PARAMS_5(M), ::com::remote_detail::ParamOf<M, 5> a5
#define ZT_REMOTE_PARAMS_7(M) ZT_REMOTE_PARAMS_6(M), ::com::remote_detail::ParamOf<M, 6> a6
#define ZT_REMOTE_PARAMS_8(M) ZT_REMOTE_PARAMS_7(M), ::com::remote_detail::ParamOf<M, 7> a7
#define ZT_REMOTE_PARAMS_9(M) ZT_REMOTE_PARAMS_8(M), ::com::remote_detail::ParamOf<M, 8> a8
#define ZT_REMOTE_PARAMS_10(M) ZT_REMOTE_PARAMS_9(M), ::com::remote_detail::ParamOf<M, 9> a9
#define ZT_REMOTE_PARAMS_11(M) ZT_REMOTE_PARAMS_10(M), ::com::remote_detail::ParamOf<M, 10> a10
#define ZT_REMOTE_PARAMS_12(M) ZT_REMOTE_PARAMS_11(M), ::com::remote_detail::ParamOf<M, 11> a11

#define ZT_REMOTE_ARGS_0
#define ZT_REMOTE_ARGS_1 , a0
#define ZT_REMOTE_ARGS_2 ZT_REMOTE_ARGS_1, a1
#define ZT_REMOTE_ARGS_3 ZT_REMOTE_ARGS_2, a2
#define ZT_REMOTE_ARGS_4 ZT_REMOTE_ARGS_3, a3
#define ZT_REMOTE_ARGS_5 ZT_REMOTE_ARGS_4, a4
#define ZT_REMOTE_ARGS_6 ZT_REMOTE_ARGS_5, a5
#define ZT_REMOTE_ARGS_7 ZT_REMOTE_ARGS_6, a6
#define ZT_REMOTE_ARGS_8 ZT_REMOTE_ARGS_7, a7
#define ZT_REMOTE_ARGS_9 ZT_REMOTE_ARGS_8, a8
#define ZT_REMOTE_ARGS_10 ZT_REMOTE_ARGS_9, a9
#define ZT_REMOTE_ARGS_11 ZT_REMOTE_ARGS_10, a10
#define ZT_REMOTE_ARGS_12 ZT_REMOTE_ARGS_11, a11

#define ZT_REMOTE_PROXY_METHOD(name, arity, inOut)                                \
    HRESULT name(ZT_REMOTE_PARAMS_##arity(decltype(&Interface::name))) override { \
        return ::com::remote_detail::callRemote<decltype(&Interface::name)>(      \
            this->target(), #name, inOut ZT_REMOTE_ARGS_##arity);                 \
    }
#define ZT_REMOTE_STUB_ENTRY(name, arity, inOut) \
    ::com::RemoteMethod{#name, &::com::remote_detail::stub<&Interface::name>},

// Declares Itf##RemoteFacet and Register##Itf##Remoting() from the method list.
#define ZT_REMOTE_INTERFACE(Itf, METHODS)                                                        \
    class Itf##RemoteFacet final : public ::com::RemoteDispatchFacet<Itf> {                      \
      public:                                                                                    \
        using Interface = Itf;                                                                   \
        using FacetInterface = Itf;                                                              \
        using RemoteDispatchFacet::RemoteDispatchFacet;                                          \
        METHODS(ZT_REMOTE_PROXY_METHOD)                                                          \
    };                                                                                           \
    inline void Register##Itf##Remoting() {                                                      \
        using Interface [[maybe_unused]] = Itf;                                                  \
        ::com::RegisterRemoteInterface(iid_of<Itf>(), &::com::MakeRemoteFacet<Itf##RemoteFacet>, \
                                       true, {METHODS(ZT_REMOTE_STUB_ENTRY)});                   \
    }
