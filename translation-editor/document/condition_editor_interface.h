// The automation interface every condition editor answers (sentence-end, pre-edit and post-edit
// rule files): the file it shows and whether its window is visible.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/dispatch_table.h"

inline constexpr IID IID_IUSEFEditor{
    0x9D5EBA32, 0x8C18, 0x48B6, {0x9E, 0x50, 0xA0, 0x59, 0xDF, 0x02, 0xE6, 0x4A}};

struct IUSEFEditor : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IUSEFEditor;
    virtual HRESULT get_DictionaryPath(BSTR* path) = 0;
    virtual HRESULT put_DictionaryPath(BSTR path) = 0;
    virtual HRESULT get_WindowVisible(LONG* visible) = 0;
    virtual HRESULT put_WindowVisible(LONG visible) = 0;

  protected:
    ~IUSEFEditor() = default;
};
#define ZT_IUSEFEditor_MEMBERS(M)             \
    M(get_DictionaryPath, 1, retval(VT_BSTR)) \
    M(put_DictionaryPath, 1, in(VT_BSTR))     \
    M(get_WindowVisible, 2, retval(VT_I4))    \
    M(put_WindowVisible, 2, in(VT_I4))
ZT_DESCRIBE_INTERFACE(IUSEFEditor, ZT_IUSEFEditor_MEMBERS);
