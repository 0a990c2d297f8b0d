/*
 * Relays the calls of five client interfaces to a target object and registers the relay classes
 * with the COM layer. Each override hands a lambda to Forward, inherited from com::InterfaceProxy,
 * which supplies the target as an interface pointer; the lambda repeats the call with the same
 * arguments, and the caller gets what Forward returns. ClientProxy implements the four IDispatch
 * methods once for all five classes, and each final class adds the methods of its own interface.
 */
#include "translation-editor/document/translation_client_proxies.h"

#include <mutex>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/marshal.h"

namespace {

// The IDispatch half of each client interface goes to the target unchanged.
template <class Interface>
class ClientProxy : public com::InterfaceProxy<Interface> {
  public:
    using com::InterfaceProxy<Interface>::InterfaceProxy;
    // The lambda captures the parameters by reference, so the target writes straight into the
    // caller's count. The references last no longer than this call, so Forward may not keep the
    // lambda to run it later. The explicit this-> is needed because the base class depends on the
    // template parameter.
    HRESULT GetTypeInfoCount(UINT* count) override {
        return this->Forward([&](Interface* t) { return t->GetTypeInfoCount(count); });
    }
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return this->Forward([&](Interface* t) { return t->GetTypeInfo(index, lcid, info); });
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                          DISPID* ids) override {
        return this->Forward(
            [&](Interface* t) { return t->GetIDsOfNames(riid, names, count, lcid, ids); });
    }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excep, UINT* argErr) override {
        return this->Forward([&](Interface* t) {
            return t->Invoke(id, riid, lcid, flags, params, result, excep, argErr);
        });
    }
};

class SourceProxy final : public ClientProxy<ITranslationSource> {
  public:
    using ClientProxy::ClientProxy;
    HRESULT ReadCharacters(BSTR* data) override {
        return Forward([&](ITranslationSource* t) { return t->ReadCharacters(data); });
    }
};

class POSSourceProxy final : public ClientProxy<IPOSSettingTranslationSource> {
  public:
    using ClientProxy::ClientProxy;
    HRESULT ReadSentence(BSTR* data, VARIANT* starts, VARIANT* lengths, VARIANT* names) override {
        return Forward([&](IPOSSettingTranslationSource* t) {
            return t->ReadSentence(data, starts, lengths, names);
        });
    }
};

class SinkProxy final : public ClientProxy<ITranslationSink> {
  public:
    using ClientProxy::ClientProxy;
    HRESULT WriteCharacters(BSTR data) override {
        return Forward([&](ITranslationSink* t) { return t->WriteCharacters(data); });
    }
};

class FancySinkProxy final : public ClientProxy<IFancyTranslationSink> {
  public:
    using ClientProxy::ClientProxy;
    // The ten VARIANTs share one type, so the compiler would accept them in any order; they have
    // to be passed on as declared.
    HRESULT WriteSentence(VARIANT a, VARIANT b, VARIANT c, VARIANT d, VARIANT e, VARIANT f,
                          VARIANT g, VARIANT h, VARIANT i, VARIANT j, LONG consumed,
                          BSTR text) override {
        return Forward([&](IFancyTranslationSink* t) {
            return t->WriteSentence(a, b, c, d, e, f, g, h, i, j, consumed, text);
        });
    }
};

class ProgressProxy final : public ClientProxy<ISimpleTranslationProgress> {
  public:
    using ClientProxy::ClientProxy;
    HRESULT get_NotificationFrequency(float* seconds) override {
        return Forward(
            [&](ISimpleTranslationProgress* t) { return t->get_NotificationFrequency(seconds); });
    }
    HRESULT NoteBytesProcessed(LONG count) override {
        return Forward([&](ISimpleTranslationProgress* t) { return t->NoteBytesProcessed(count); });
    }
    HRESULT Done(LONG success) override {
        return Forward([&](ISimpleTranslationProgress* t) { return t->Done(success); });
    }
};

}  // namespace

// May be called repeatedly and from several threads: call_once lets one call do the work while
// concurrent ones wait for it, and if a registration throws, the next call tries again.
void RegisterTranslationClientProxies() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Each interface is paired with the proxy whose ClientProxy base is built on it.
        com::RegisterInterfaceProxy<ITranslationSource, SourceProxy>();
        com::RegisterInterfaceProxy<IPOSSettingTranslationSource, POSSourceProxy>();
        com::RegisterInterfaceProxy<ITranslationSink, SinkProxy>();
        com::RegisterInterfaceProxy<IFancyTranslationSink, FancySinkProxy>();
        com::RegisterInterfaceProxy<ISimpleTranslationProgress, ProgressProxy>();
    });
}
