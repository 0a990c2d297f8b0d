#include "translation-editor/document/background_context_builder.h"

#include <cstdio>
#include <utility>

#include "framework/document-model/native_newlines.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/marshal.h"
#include "platform/win32/sync.h"
#include "translation-editor/document/text_pieces.h"
#include "translation-editor/document/worker_thread.h"

BackgroundContextBuilder::BackgroundContextBuilder(IDispatch* engine,
                                                   std::shared_ptr<BackgroundWorkHost> host)
    : engine_(engine), host_(std::move(host)) {}

BackgroundContextBuilder::~BackgroundContextBuilder() { ReleaseWorker(); }

void BackgroundContextBuilder::ReleaseWorker() {
    if (worker_) SetEvent(worker_->StopEvent());
    worker_ = nullptr;
}

void BackgroundContextBuilder::Stop() { ReleaseWorker(); }

void BackgroundContextBuilder::SetText(std::u16string text, IDispatch* initialContext) {
    ReleaseWorker();
    text_ = std::move(text);
    initialContext_ = initialContext;
}

void BackgroundContextBuilder::Start() {
    ReleaseWorker();
    auto worker = make_com<BackgroundContextBuilderThread>(ConvertLFToCRLFNoAdjust(text_), host_);
    ComPtr<IStream> engineStream = MarshalForThread(engine_.get());
    ComPtr<IStream> contextStream = MarshalForThread(initialContext_.get());

    auto engine = std::make_shared<ComPtr<IDispatch>>();
    auto initialContext = std::make_shared<ComPtr<IDispatch>>();
    HRESULT hr = StartWorkerThread(
        host_, COINIT_APARTMENTTHREADED,
        [&, engine, initialContext]() {
            HRESULT result = UnmarshalFromStream(engineStream, engine.get());
            if (SUCCEEDED(result))
                result = UnmarshalFromStream(contextStream, initialContext.get());
            return result;
        },
        [worker, engine, initialContext](HRESULT result) {
            ComPtr<IDispatch> theEngine = std::move(*engine), initial = std::move(*initialContext);
            if (FAILED(result)) {
                worker->Fail(result);
            } else if (!theEngine) {
                worker->Fail(E_INVALIDARG);
            } else {
                worker->Build(theEngine.get(), initial.get());
            }
        },
        [worker] { worker->Ended(); });
    if (FAILED(hr)) throw HResultError(hr);
    worker_ = std::move(worker);
}

int BackgroundContextBuilder::GetState() const { return worker_ ? worker_->State() : NoWorker; }

bool BackgroundContextBuilder::WaitPumpingMessages(DWORD milliseconds) {
    if (!worker_) return true;
    ComPtr<BackgroundContextBuilderThread> worker = worker_;
    HANDLE handles[] = {worker->EndedEvent(), worker->StopEvent()};
    DWORD index = 0;
    HRESULT hr = CoWaitForMultipleHandles(0, milliseconds, 2, handles, &index);
    return hr == S_OK && index == WAIT_OBJECT_0;
}

ComPtr<IDispatch> BackgroundContextBuilder::GetContext() {
    return worker_ ? worker_->Context() : nullptr;
}

using Worker = BackgroundContextBuilder::BackgroundContextBuilderThread;

Worker::BackgroundContextBuilderThread(std::u16string crlfText,
                                       std::shared_ptr<BackgroundWorkHost> host)
    : host_(std::move(host)),
      text_(std::move(crlfText)),
      ended_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Worker::~BackgroundContextBuilderThread() {
    CloseHandle(ended_);
    CloseHandle(stop_);
}

HRESULT Worker::ReadCharacters(BSTR* data) {
    return ReadNextPiece(text_, &readPosition_, kPieceChars, data);
}

void Worker::Build(IDispatch* engine, IDispatch* initialContext) {
    try {
        ComPtr<ITranslationContextProducer> producer;
        if (FAILED(engine->QueryInterface(IID_ITranslationContextProducer, producer.put_void())) ||
            !producer) {
            throw HResultError(E_NOINTERFACE);
        }
        ComPtr<IDispatch> context;
        HRESULT hr = producer->BuildContext(initialContext, this, context.put());
        if (FAILED(hr)) throw HResultError(hr);
        resultStream_ = MarshalForThread(context.get());
        Publish(false);
    } catch (const HResultError& e) {
        Fail(e.Hr());
    } catch (...) {
        host_->AddErrorLine(u"Unknown internal error in BackgroundContextBuilderThread",
                            u"バックグラウンドで、内部エラー（詳細不明）が発生しました");
        Publish(true);
    }
}

void Worker::Fail(HRESULT hr) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(hr));
    std::u16string code;
    for (const char* c = hex; *c; ++c) code += static_cast<char16_t>(*c);
    host_->AddErrorLine(u"HRESULT=0x" + code + u" error in BackgroundContextBuilderThread",
                        u"HRESULT=0x" + code +
                            u" バックグラウンド・エラーが発生しました "
                            u"(BackgroundContextBuilderThread)");
    Publish(true);
}

void Worker::Publish(bool failed) {
    if (failed) failed_.store(true, std::memory_order_release);
    finished_.store(true, std::memory_order_release);
}

void Worker::Ended() { SetEvent(ended_); }

int Worker::State() const {
    if (failed_.load(std::memory_order_acquire)) return Failed;
    return finished_.load(std::memory_order_acquire) ? Built : Running;
}

ComPtr<IDispatch> Worker::Context() {
    if (State() != Built) return nullptr;
    if (resultStream_) {
        HRESULT hr = UnmarshalFromStream(resultStream_, &result_);
        if (FAILED(hr)) throw HResultError(hr);
    }
    return result_;
}
