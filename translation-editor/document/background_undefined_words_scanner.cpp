/*
 * Searches a sentence for undefined words on a worker thread and collects the ranges by sentence
 * index. SetSentence files the words of the finished worker and takes the next sentence, Start
 * hands the engine to a new thread, and Scan asks it for one word after another, with the worker
 * object as its text source. The owner polls GetState; the atomic flags and the mutex around the
 * words are what the two threads share. Words reach the results only through SetSentence, because
 * Start discards the worker before it.
 */
#include "translation-editor/document/background_undefined_words_scanner.h"

#include "framework/error_texts.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/document/text_pieces.h"
#include "translation-editor/document/worker_thread.h"

BackgroundUndefWordsScanner::BackgroundUndefWordsScanner(IDispatch* engine,
                                                         std::shared_ptr<BackgroundWorkHost> host)
    : engine_(engine), host_(std::move(host)) {}

BackgroundUndefWordsScanner::~BackgroundUndefWordsScanner() = default;

// An unfinished worker is dropped with whatever it has found; its thread holds its own reference
// and runs on. An index that already has a result keeps the old one, since emplace does not
// overwrite.
void BackgroundUndefWordsScanner::TakeWorkerWords() {
    if (!worker_) return;
    if (worker_->Finished() && sentenceIndex_ >= 0)
        results_.emplace(sentenceIndex_, worker_->Words());
    worker_ = nullptr;
}

void BackgroundUndefWordsScanner::SetSentence(int index, std::u16string text) {
    // Must come before the index changes, or the words would be filed under the new sentence.
    TakeWorkerWords();
    sentenceIndex_ = index;
    sentenceText_ = std::move(text);
}

void BackgroundUndefWordsScanner::Start() {
    // Cleared first, so that a throw further down leaves the state at NoWorker.
    worker_ = nullptr;
    auto worker = make_com<BackgroundScanningUndefWordsThread>(sentenceText_, host_);
    ComPtr<IStream> engineStream = MarshalForThread(engine_.get());
    // Shared by the two callbacks: the first fills it on the new thread, the second empties it
    // there.
    auto engine = std::make_shared<ComPtr<IDispatch>>();
    // The thread reports its start on every path, so this never waits on a thread that died.
    const HRESULT hr = StartWorkerThread(
        host_, COINIT_APARTMENTTHREADED,
        [&engineStream, engine] { return UnmarshalFromStream(engineStream, engine.get()); },
        [worker, engine](HRESULT result) {
            // Moved into a local, so that the engine reference ends with this callback, on the
            // thread that unmarshalled it.
            ComPtr<IDispatch> theEngine = std::move(*engine);
            if (FAILED(result))
                worker->Fail(result);
            else if (!theEngine)
                worker->Fail(E_INVALIDARG);
            else
                worker->Scan(theEngine.get());
        });
    if (FAILED(hr)) throw HResultError(hr);
    worker_ = std::move(worker);
}

int BackgroundUndefWordsScanner::GetState() const {
    if (!worker_) return NoWorker;
    // Finished is asked before FailedScan: Fail sets failed_ first, so whoever sees finished_ also
    // sees the failure.
    if (!worker_->Finished()) return Running;
    if (worker_->FailedScan()) return Failed;
    return sentenceIndex_ < 0 ? FinishedLast : FinishedSentence;
}

using Worker = BackgroundUndefWordsScanner::BackgroundScanningUndefWordsThread;

HRESULT Worker::ReadCharacters(BSTR* data) {
    return ReadNextPiece(text_, &position_, BackgroundUndefWordsScanner::kPieceChars, data);
}

void Worker::Scan(IUnknown* engine) {
    ComPtr<IScanForUndefinedWords> scanner;
    // An engine without this interface is no failure: the sentence ends as scanned, with no words.
    if (SUCCEEDED(engine->QueryInterface(IID_IScanForUndefinedWords, scanner.put_void())) &&
        scanner) {
        try {
            for (;;) {
                // Offsets from the engine count from here. The position is taken before the call,
                // because reading text moves it.
                const std::size_t base = position_;
                UINT offset = 0, length = 0;
                const HRESULT hr = scanner->GetNextUndefinedWord(
                    static_cast<ITranslationSource*>(this), &offset, &length, nullptr);
                if (FAILED(hr)) {
                    // The words found so far stay; the sentence counts as scanned.
                    const std::string name = HResultToName(hr);
                    const std::u16string wide(name.begin(), name.end());
                    host_->AddErrorLine(
                        u"The undefined-word scan of a sentence failed: HRESULT=" + wide,
                        u"文の未知語検索に失敗しました: HRESULT=" + wide);
                    break;
                }
                // Zero for both means that no further word was found. An empty word at a later
                // offset does not end the scan.
                if (offset == 0 && length == 0) break;
                // A range that reaches past the sentence ends the scan before it is stored.
                if (base + offset + length > text_.size()) break;
                {
                    std::lock_guard lock(mutex_);
                    words_.push_back({static_cast<std::int32_t>(base + offset),
                                      static_cast<std::int32_t>(length)});
                }
                // An empty word still moves the scan on, so that it cannot repeat for ever.
                position_ = base + offset + std::max<UINT>(length, 1);
                if (position_ >= text_.size()) break;
            }
        } catch (...) {
            // As a failed call: what was found stays.
        }
    }
    // Reached after a failed call or an exception too, or the state would stay Running. The
    // release order makes the words visible to a thread that sees the flag.
    finished_.store(true, std::memory_order_release);
}

void Worker::Fail(HRESULT hr) {
    const std::string name = HResultToName(hr);
    const std::u16string wide(name.begin(), name.end());
    host_->AddErrorLine(u"HRESULT=" + wide + u" error in BackgroundScanningThread",
                        u"HRESULT=" + wide +
                            u" バックグラウンド・エラーが発生しました "
                            u"(BackgroundScanningUndefWordsThread)");
    failed_.store(true, std::memory_order_release);
    finished_.store(true, std::memory_order_release);
}

std::vector<WordRange> Worker::Words() const {
    std::lock_guard lock(mutex_);
    return words_;
}
