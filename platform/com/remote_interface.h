// An interface that crosses processes: its proxy facet and its stubs are made
// from the interface's member list, the one its dispatch table comes from
// (dispatch_table.h). The list names the methods in slot order; a pointer
// parameter described in_out carries the caller's value to the callee and
// back, any other pointer parameter (out, retval) only the callee's value.
//
//   #define ZT_ISink_MEMBERS(M)
//       M(Write, 1, in(VT_BSTR))
//       M(Adjust, 2, in(VT_BSTR), in_out(VT_VARIANT))
//   ZT_DESCRIBE_INTERFACE(ISink, ZT_ISink_MEMBERS);
//   ZT_REMOTE_INTERFACE(ISink, ZT_ISink_MEMBERS)
//   ...
//   RegisterISinkRemoting();  // once, before pointers of it cross
//
// The interface must be dual (derive from IDispatch): its IDispatch calls
// cross too. Parameter types: LONG, UINT, SHORT, USHORT, BYTE, LONGLONG,
// ULONGLONG, float, double, BSTR, VARIANT, IUnknown*, IDispatch*, enumerations
// of these, and pointers to them.
#pragma once

#include <cstring>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/com/dispatch_table.h"
#include "platform/com/hresult_error.h"
#include "platform/com/remote_object.h"

namespace com::remote_detail {

using dispatch_detail::MethodTraits;
using dispatch_detail::ParamOf;

// An enumeration crosses as its underlying type.
template <class P>
struct WireOf {
    using type = P;
};
template <class P>
requires std::is_enum_v<P>
struct WireOf<P> {
    using type = std::underlying_type_t<P>;
};

// A parameter passed by value (BSTR and interface pointers among them).
template <class P>
constexpr bool kByValue = requires {
    dispatch_detail::VartypeOf<typename WireOf<P>::type>::vt;
};
template <class P>
constexpr VARTYPE kWireType = dispatch_detail::VartypeOf<typename WireOf<P>::type>::vt;

// Bit i for parameter i described in_out.
constexpr unsigned InOutMask(std::initializer_list<DispatchParam> params) {
    unsigned mask = 0, bit = 1;
    for (const DispatchParam& param : params) {
        if (param.direction == DispatchDirection::in_out) mask |= bit;
        bit <<= 1;
    }
    return mask;
}

// A caller's argument as the VARIANT that crosses: a value, or a
// reference to where the callee's value goes.
template <class P>
void ToWire(P& arg, VARIANT& view, ArgDirection& direction, bool inOut, bool& nullPointer) {
    std::memset(&view, 0, sizeof view);
    if constexpr (kByValue<P>) {
        direction = ArgDirection::In;
        if constexpr (std::is_same_v<P, VARIANT>) {
            view = arg;
        } else {
            view.vt = kWireType<P>;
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
        view.vt = VT_BYREF | kWireType<Pointee>;
        view.byref = arg;
        // An [out] parameter holds nothing until the callee's value arrives.
        if (!inOut) std::memset(arg, 0, sizeof(Pointee));
    }
}

// A received argument as the callee's parameter.
template <class P>
P FromWire(VARIANT& view) {
    if constexpr (kByValue<P>) {
        if constexpr (std::is_same_v<P, VARIANT>) {
            if (view.vt & VT_BYREF) throw HResultError(DISP_E_TYPEMISMATCH);
            return view;
        } else {
            if (view.vt != kWireType<P>) throw HResultError(DISP_E_TYPEMISMATCH);
            P value;
            std::memcpy(&value, &view.llVal, sizeof(P));
            return value;
        }
    } else {
        using Pointee = std::remove_pointer_t<P>;
        if (view.vt != (VT_BYREF | kWireType<Pointee>)) throw HResultError(DISP_E_TYPEMISMATCH);
        return static_cast<P>(view.byref);
    }
}

template <class Method, class... A>
HRESULT CallRemote(const RemoteReference& target, const char* name, unsigned inOutMask, A... args) {
    using Interface = typename MethodTraits<Method>::Interface;
    constexpr std::size_t kCount = sizeof...(A);
    VARIANT views[kCount ? kCount : 1]{};
    ArgDirection directions[kCount ? kCount : 1]{};
    bool nullPointer = false;
    std::size_t i = 0;
    ((ToWire<A>(args, views[i], directions[i], ((inOutMask >> i) & 1) != 0, nullPointer), ++i),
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
        return (target->*Method)(FromWire<ParamOf<decltype(Method), N>>(args[N])...);
    }
    (std::make_index_sequence<Traits::kArity>{});
}

}  // namespace com::remote_detail

#define ZT_REMOTE_CAT_(a, b) a##b
#define ZT_REMOTE_CAT(a, b) ZT_REMOTE_CAT_(a, b)
#define ZT_REMOTE_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, \
                         count, ...)                                                            \
    count
// How many parameters a member list entry describes.
#define ZT_REMOTE_COUNT(...)                                                                     \
    ZT_REMOTE_COUNT_(__VA_ARGS__ __VA_OPT__(, ) 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, \
                     2, 1, 0)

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
#define ZT_REMOTE_PARAMS_13(M) ZT_REMOTE_PARAMS_12(M), ::com::remote_detail::ParamOf<M, 12> a12
#define ZT_REMOTE_PARAMS_14(M) ZT_REMOTE_PARAMS_13(M), ::com::remote_detail::ParamOf<M, 13> a13
#define ZT_REMOTE_PARAMS_15(M) ZT_REMOTE_PARAMS_14(M), ::com::remote_detail::ParamOf<M, 14> a14
#define ZT_REMOTE_PARAMS_16(M) ZT_REMOTE_PARAMS_15(M), ::com::remote_detail::ParamOf<M, 15> a15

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
#define ZT_REMOTE_ARGS_13 ZT_REMOTE_ARGS_12, a12
#define ZT_REMOTE_ARGS_14 ZT_REMOTE_ARGS_13, a13
#define ZT_REMOTE_ARGS_15 ZT_REMOTE_ARGS_14, a14
#define ZT_REMOTE_ARGS_16 ZT_REMOTE_ARGS_15, a15

#define ZT_REMOTE_PROXY_METHOD(method, id, ...)                                                    \
    HRESULT method(ZT_REMOTE_CAT(                                                                  \
        ZT_REMOTE_PARAMS_, ZT_REMOTE_COUNT(__VA_ARGS__))(decltype(&Interface::method))) override { \
        using namespace ::dispatch_param;                                                          \
        return ::com::remote_detail::CallRemote<decltype(&Interface::method)>(                     \
            this->Target(), #method,                                                               \
            ::com::remote_detail::InOutMask({__VA_ARGS__})                                         \
                ZT_REMOTE_CAT(ZT_REMOTE_ARGS_, ZT_REMOTE_COUNT(__VA_ARGS__)));                     \
    }
#define ZT_REMOTE_STUB_ENTRY(method, id, ...) \
    ::com::RemoteMethod{#method, &::com::remote_detail::stub<&Interface::method>},

// Declares Itf##RemoteFacet and Register##Itf##Remoting() from the member list.
#define ZT_REMOTE_INTERFACE(Itf, MEMBERS)                                                        \
    class Itf##RemoteFacet final : public ::com::RemoteDispatchFacet<Itf> {                      \
      public:                                                                                    \
        using Interface = Itf;                                                                   \
        using FacetInterface = Itf;                                                              \
        using RemoteDispatchFacet::RemoteDispatchFacet;                                          \
        MEMBERS(ZT_REMOTE_PROXY_METHOD)                                                          \
    };                                                                                           \
    inline void Register##Itf##Remoting() {                                                      \
        using Interface [[maybe_unused]] = Itf;                                                  \
        ::com::RegisterRemoteInterface(iid_of<Itf>(), &::com::MakeRemoteFacet<Itf##RemoteFacet>, \
                                       true, {MEMBERS(ZT_REMOTE_STUB_ENTRY)});                   \
    }
