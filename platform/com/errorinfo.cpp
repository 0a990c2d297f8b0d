#include "platform/com/errorinfo.h"

#include "platform/com/comobject.h"

namespace {

class ErrorInfo : public ComObject<IErrorInfo, ICreateErrorInfo> {
  public:
    HRESULT GetGUID(GUID* pGUID) override {
        if (!pGUID) return E_INVALIDARG;
        *pGUID = guid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* pBstrSource) override { return source_.copy_to(pBstrSource); }
    HRESULT GetDescription(BSTR* pBstrDescription) override {
        return description_.copy_to(pBstrDescription);
    }
    HRESULT GetHelpFile(BSTR* pBstrHelpFile) override { return help_file_.copy_to(pBstrHelpFile); }
    HRESULT GetHelpContext(DWORD* pdwHelpContext) override {
        if (!pdwHelpContext) return E_INVALIDARG;
        *pdwHelpContext = help_context_;
        return S_OK;
    }

    HRESULT SetGUID(REFGUID rguid) override {
        guid_ = rguid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR szSource) override { return assign(source_, szSource); }
    HRESULT SetDescription(LPOLESTR szDescription) override {
        return assign(description_, szDescription);
    }
    HRESULT SetHelpFile(LPOLESTR szHelpFile) override { return assign(help_file_, szHelpFile); }
    HRESULT SetHelpContext(DWORD dwHelpContext) override {
        help_context_ = dwHelpContext;
        return S_OK;
    }

  private:
    static HRESULT assign(BStr& field, LPOLESTR text) {
        BSTR copy = SysAllocString(text);
        if (text && !copy) return E_OUTOFMEMORY;
        field.attach(copy);
        return S_OK;
    }

    GUID guid_ = GUID_NULL;
    BStr source_;
    BStr description_;
    BStr help_file_;
    DWORD help_context_ = 0;
};

ComPtr<IErrorInfo>& current_error() {
    thread_local ComPtr<IErrorInfo> error;
    return error;
}

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
    if (!pperrinfo) return E_INVALIDARG;
    *pperrinfo = new (std::nothrow) ErrorInfo;
    return *pperrinfo ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* perrinfo) {
    current_error() = perrinfo;
    return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** pperrinfo) {
    if (!pperrinfo) return E_INVALIDARG;
    *pperrinfo = current_error().detach();
    return *pperrinfo ? S_OK : S_FALSE;
}
