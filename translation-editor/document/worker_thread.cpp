#include "translation-editor/document/worker_thread.h"

#include <future>
#include <system_error>
#include <thread>
#include <utility>

#include "framework/system_shims.h"
#include "platform/com/apartment.h"
#include "platform/com/hresult_error.h"
#include "platform/com/marshal.h"

ComPtr<IStream> MarshalForThread(IUnknown* object) {
    ComPtr<IStream> stream;
    if (object) {
        HRESULT hr = CoMarshalInterThreadInterfaceInStream(IID_IDispatch, object, stream.put());
        if (FAILED(hr)) throw HResultError(hr);
    }
    return stream;
}

HRESULT UnmarshalFromStream(ComPtr<IStream>& stream, ComPtr<IDispatch>* out) {
    if (!stream) return S_OK;
    return CoGetInterfaceAndReleaseStream(stream.detach(), IID_IDispatch, out->put_void());
}

HRESULT StartWorkerThread(const std::shared_ptr<BackgroundWorkHost>& host, DWORD coInit,
                          std::function<HRESULT()> take, std::function<void(HRESULT)> run,
                          std::function<void()> ended) {
    std::promise<HRESULT> started;
    std::future<HRESULT> startedResult = started.get_future();
    host->LockApp();
    try {
        std::thread([host, coInit, started = std::move(started), take = std::move(take),
                     run = std::move(run), ended = std::move(ended)]() mutable {
            HRESULT init = CoInitializeExCompat(nullptr, coInit);
            HRESULT hr = E_FAIL;
            try {
                hr = take();
            } catch (...) {
            }
            started.set_value(hr);
            run(hr);
            take = nullptr;
            run = nullptr;
            if (SUCCEEDED(init)) CoUninitialize();
            host->KickIdle();
            host->UnlockApp();
            if (ended) ended();
        }).detach();
    } catch (const std::system_error&) {
        host->UnlockApp();
        throw HResultError(E_FAIL);
    }
    return startedResult.get();
}
