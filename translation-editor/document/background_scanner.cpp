/*
 * Finds sentence lengths in a text by letting the engine read it on a worker thread. The owner
 * sets a text and starts a scan; the worker object then hands that text to the engine in pieces,
 * checks the offsets that come back, turns them from CR LF offsets into LF lengths and publishes
 * them. The owner polls or waits for the result. A new text or a new start drops the earlier
 * worker, whose thread holds its own reference until it is done.
 */
#include "translation-editor/document/background_scanner.h"

#include <utility>

#include "framework/document-model/native_newlines.h"
#include "framework/error_texts.h"
#include "framework/sentence_end_finder_helper.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/marshal.h"
#include "translation-editor/document/text_pieces.h"
#include "translation-editor/document/worker_thread.h"

namespace {

// Moves every end at or after a removed CR back with its text.
class TextOffsetAdjuster_SentenceEndInfo final : public TextOffsetAdjuster {
  public:
    explicit TextOffsetAdjuster_SentenceEndInfo(std::vector<std::uint32_t>& ends) : ends_(ends) {}
    void Adjust(std::ptrdiff_t position, std::ptrdiff_t delta, bool) override {
        for (std::uint32_t& end : ends_)
            if (static_cast<std::ptrdiff_t>(end) >= position)
                end = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(end) + delta);
    }

  private:
    std::vector<std::uint32_t>& ends_;
};

// An end the engine cannot have meant: none at 0, each after the last, none past the text.
bool EndsAreSound(const std::vector<std::uint32_t>& ends, std::size_t textLength) {
    std::uint32_t previous = 0;
    for (std::uint32_t end : ends) {
        if (end <= previous || end > textLength) return false;
        previous = end;
    }
    return true;
}

void AddUnknownError(BackgroundWorkHost& host) {
    host.AddErrorLine(u"Unknown internal error in BackgroundScanningThread",
                      u"バックグラウンドで、内部エラー（詳細不明）が発生しました");
}

}  // namespace

BackgroundScanner::BackgroundScanner(IDispatch* engine, std::shared_ptr<BackgroundWorkHost> host)
    : engine_(engine), host_(std::move(host)) {}

BackgroundScanner::~BackgroundScanner() = default;

void BackgroundScanner::SetText(std::u16string text, bool moreFollows) {
    worker_ = nullptr;
    text_ = std::move(text);
    moreFollows_ = moreFollows;
}

void BackgroundScanner::Start() {
    worker_ = nullptr;
    auto worker =
        make_com<BackgroundScanningThread>(ConvertLFToCRLFNoAdjust(text_), moreFollows_, host_);
    ComPtr<IDispatch> alerter = host_->MakeErrorAlerter();
    ComPtr<IStream> engineStream = MarshalForThread(engine_.get());
    ComPtr<IStream> alerterStream = MarshalForThread(alerter.get());

    auto engine = std::make_shared<ComPtr<IDispatch>>();
    auto alerterProxy = std::make_shared<ComPtr<IDispatch>>();
    // The first callback uses the two streams by reference, so it has to be over before this
    // function returns. What it unmarshals goes into shared holders, from which the second
    // callback takes it.
    HRESULT hr = StartWorkerThread(
        host_, COINIT_APARTMENTTHREADED,
        [&, engine, alerterProxy]() {
            HRESULT result = UnmarshalFromStream(engineStream, engine.get());
            if (SUCCEEDED(result)) result = UnmarshalFromStream(alerterStream, alerterProxy.get());
            return result;
        },
        [worker, engine, alerterProxy](HRESULT result) {
            // Moved into locals so that the interfaces are released when this callback ends, not
            // when the last copy of the holders goes.
            ComPtr<IDispatch> theEngine = std::move(*engine), alerter = std::move(*alerterProxy);
            if (FAILED(result)) {
                worker->Fail(result);
            } else if (!theEngine) {
                worker->Fail(E_INVALIDARG);
            } else {
                worker->Scan(theEngine.get(), alerter.get());
            }
        });
    if (FAILED(hr)) throw HResultError(hr);
    // Set only after a successful start, so a throw above leaves the state at NoWorker.
    worker_ = std::move(worker);
}

int BackgroundScanner::GetState() const { return worker_ ? worker_->State() : NoWorker; }

bool BackgroundScanner::WaitWhileRunning(DWORD milliseconds) const {
    if (GetState() != Running) return true;
    HANDLE finished = worker_->FinishedEvent();
    DWORD index = 0;
    // A time-out or a failed wait leaves the answer to the state.
    CoWaitForMultipleHandles(0, milliseconds, 1, &finished, &index);
    return GetState() != Running;
}

std::vector<std::uint32_t> BackgroundScanner::GetSentenceEnds() const {
    return worker_ ? worker_->Ends() : std::vector<std::uint32_t>();
}

using Worker = BackgroundScanner::BackgroundScanningThread;

HRESULT Worker::ReadCharacters(BSTR* data) {
    HRESULT hr = ReadNextPiece(text_, &readPosition_, kPieceChars, data);
    // The end of the text is noted only when a read comes back empty. An engine that stops after
    // the last piece with characters leaves allRead_ false.
    if (SUCCEEDED(hr) && SysStringLen(*data) == 0) allRead_ = true;
    return hr;
}

void Worker::Scan(IUnknown* engine, IDispatch* alerter) {
    try {
        ScanOrThrow(engine, alerter);
    } catch (const HResultError& e) {
        Fail(e.Hr());
    } catch (...) {
        AddUnknownError(*host_);
        Publish(true);
    }
}

void Worker::ScanOrThrow(IUnknown* engine, IDispatch* alerter) {
    SentenceEndFinderHelper finder(engine);
    std::vector<std::uint32_t> ends =
        finder.FindNextEndsTimed(this, 0, alerter, kBudgetMilliseconds);
    // Checked while the ends still count CR LF characters, the units of text_. Rising ends also
    // keep the unsigned subtraction below from wrapping.
    if (!EndsAreSound(ends, text_.size())) {
        AddUnknownError(*host_);
        Publish(true);
        return;
    }
    TextOffsetAdjuster_SentenceEndInfo adjuster(ends);
    // The converted text is dropped; the call is made for the adjuster, which moves the ends along
    // with the removed CRs. In "a\r\nb. c" the end 6 becomes 5.
    ConvertCRLFToLF(text_, &adjuster);
    // Runs from the back so that each subtraction still sees the offset before it: {4, 8, 10}
    // becomes {4, 4, 2}.
    for (std::size_t i = ends.size(); i-- > 1;) ends[i] -= ends[i - 1];
    if (allRead_ && ends.size() > 1) {
        // The engine reported the end of the text, which is no sentence end of its own.
        allRead_ = false;
        ends.pop_back();
    }
    if (ends.empty()) ends.push_back(0);
    ends_ = std::move(ends);
    Publish(false);
}

void Worker::Fail(HRESULT hr) {
    std::u16string name;
    for (char c : HResultToName(hr)) name += static_cast<char16_t>(c);
    host_->AddErrorLine(
        u"HRESULT=" + name + u" error in BackgroundScanningThread",
        u"HRESULT=" + name + u" バックグラウンド・エラーが発生しました (BackgroundScanningThread)");
    Publish(true);
}

void Worker::Publish(bool failed) {
    if (failed) failed_.store(true, std::memory_order_release);
    // The release store makes ends_ and allRead_ visible to a thread that reads finished_ as true.
    // The event is set last, so a woken waiter finds the state already changed.
    finished_.store(true, std::memory_order_release);
    SetEvent(finishedEvent_.get());
}

int Worker::State() const {
    if (failed_.load(std::memory_order_acquire)) return Failed;
    if (!finished_.load(std::memory_order_acquire)) return Running;
    if (!moreFollows_ || !allRead_) return EndsFound;
    // A sole entry after a full read is just the end of the text and does not count: "no end"
    // gives {6}, n falls to 0, and more text is needed. With two or more entries ScanOrThrow has
    // cleared allRead_, so the line above has already answered.
    std::size_t n = ends_.size();
    if (allRead_ && n > 0) --n;
    return n == 0 ? NeedsMoreText : EndsFound;
}

std::vector<std::uint32_t> Worker::Ends() const {
    if (State() == NeedsMoreText) return {};
    if (!finished_.load(std::memory_order_acquire)) return {};
    return ends_;
}
