// Reading and writing one property of an entry or schema object through its
// interface, the failure of the call thrown as HResultError (E_NOINTERFACE
// for a missing interface), so that the callers read as straight code.
#pragma once

#include <string>
#include <string_view>

#include "engine-server/browsing/entry_vocabulary.h"
#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "platform/com/hresult_error.h"

// Calls go through pointers to interface methods, so one template serves many properties of the
// same shape. The readers and writers keep their strings in local BStr objects, which own them
// until the call is over, and put the result through ThrowIfFailed before a value is used. A
// success code other than S_OK, such as S_FALSE, counts as success.
inline void ThrowIfFailed(HRESULT hr) {
    if (FAILED(hr)) throw HResultError(hr);
}

template <class I>
ComPtr<I> RequireInterface(IUnknown* object) {
    ComPtr<I> found;
    if (!object || FAILED(object->QueryInterface(I::iid, found.put_void())))
        throw HResultError(E_NOINTERFACE);
    return found;
}

// An empty pointer stands for a null object and for a missing interface alike, so the caller tests
// it before use.
template <class I>
ComPtr<I> QueryOptional(IUnknown* object) {
    ComPtr<I> found;
    if (object) object->QueryInterface(I::iid, found.put_void());
    return found;
}

template <class I, class Object>
std::u16string ReadText(Object* object, HRESULT (I::*get)(BSTR*)) {
    if (!object) throw HResultError(E_NOINTERFACE);
    BStr text;
    ThrowIfFailed((object->*get)(text.put()));
    return std::u16string(text.View());
}

// Key is deduced both from the method and from the argument, and the two must agree exactly: a
// getter that takes a ULONG needs a ULONG key, and an int would not compile.
template <class I, class Object, class Key>
std::u16string ReadTextAt(Object* object, HRESULT (I::*get)(Key, BSTR*), const Key& key) {
    if (!object) throw HResultError(E_NOINTERFACE);
    BStr text;
    ThrowIfFailed((object->*get)(key, text.put()));
    return std::u16string(text.View());
}

template <class I, class Object>
NameList ReadListAt(Object* object, HRESULT (I::*get)(BSTR, VARIANT*), std::u16string_view key) {
    if (!object) throw HResultError(E_NOINTERFACE);
    BStr name(key);
    Variant value;
    ThrowIfFailed((object->*get)(name.get(), &value));
    return BstrSafeArrayToStrings(value);
}

template <class I, class Object>
void WriteText(Object* object, HRESULT (I::*put)(BSTR), std::u16string_view value) {
    BStr text(value);
    ThrowIfFailed((object->*put)(text.get()));
}

template <class I, class Object>
void WriteTextAt(Object* object, HRESULT (I::*put)(BSTR, BSTR), std::u16string_view key,
                 std::u16string_view value) {
    BStr name(key);
    BStr text(value);
    ThrowIfFailed((object->*put)(name.get(), text.get()));
}
