// The export of all undefined words: the command's file, the scan over the sentences and the
// worker that makes one engine call.
#include "translation-editor/document/undefined_words_export.h"

#include <set>
#include <sstream>

#include "framework/ansi_text.h"
#include "framework/document-model/native_newlines.h"
#include "framework/translator_assistant_prefs.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/atomic_file.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/document/worker_thread.h"

// Three ways of counting meet here: the document's LF text, the CR LF text, and the CR LF text
// without null characters, which is what the engine reads. For "a\nb" the lengths are 3, 4 and 4;
// a null in the text would lower the last one alone.
UndefinedWordScanText::UndefinedWordScanText(std::u16string_view lfText)
    : crlf_(ConvertLFToCRLFNoAdjust(std::u16string(lfText))), lfLength_(lfText.size()) {
    for (char16_t c : crlf_)
        if (c != 0) ++engineLength_;
}

// Hands out the text once from front to back. Null characters are left out and do not count toward
// the piece, so an empty piece means that the text is used up.
std::u16string UndefinedWordScanText::NextPiece() {
    std::u16string piece;
    while (readPosition_ < crlf_.size() && piece.size() < kPieceChars) {
        const char16_t c = crlf_[readPosition_++];
        if (c != 0) piece += c;
    }
    return piece;
}

// Turns an offset in the text the engine read into one in the LF text, first by stepping over the
// nulls and then by taking out the added CRs. In "a\nbad" the engine sees "bad" at 3 to 6, which
// maps to 2 to 5.
std::uint32_t UndefinedWordScanText::MapEngineOffset(std::uint32_t k) const {
    std::size_t p = 0, seen = 0;
    while (p < crlf_.size() && (crlf_[p] == 0 || seen < k)) {
        if (crlf_[p] != 0) ++seen;
        ++p;
    }
    // Back to the LF text: each CR of a CR LF pair before p goes.
    std::size_t mapped = p;
    // A position between CR and LF also loses its CR and so lands on the LF itself. The bound on i
    // + 1 keeps the look ahead inside the text.
    for (std::size_t i = 0; i < p && i + 1 < crlf_.size(); ++i)
        if (crlf_[i] == u'\r' && crlf_[i + 1] == u'\n') --mapped;
    return static_cast<std::uint32_t>(std::min(mapped, lfLength_));
}

// The scanner calls this from inside GetNextUndefinedWord, because Scan passes the worker as the
// text source. Exceptions must not cross a COM call, so they are turned into result codes.
HRESULT ScanForUndefinedWordsThread::ReadCharacters(BSTR* data) {
    if (!data) return STG_E_INVALIDPOINTER;
    try {
        return BStr(text_.NextPiece()).copy_to(data);
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

// Runs on the worker thread. Whatever goes wrong, the function gets to Publish; an exception that
// left earlier would keep the waiting side in its loop.
void ScanForUndefinedWordsThread::Scan(IUnknown* engine) {
    bool success = false;
    try {
        if (!engine) throw HResultError(E_INVALIDARG);
        ComPtr<IScanForUndefinedWords> scanner;
        if (FAILED(engine->QueryInterface(IID_IScanForUndefinedWords, scanner.put_void())) ||
            !scanner)
            throw HResultError(E_NOINTERFACE);
        UINT offset = 0, length = 0;
        check_hr(scanner->GetNextUndefinedWord(static_cast<ITranslationSource*>(this), &offset,
                                               &length, nullptr));
        // An answer outside the text it was given is no answer.
        if (std::uint64_t{offset} + length > text_.EngineLength()) throw HResultError(E_FAIL);
        // The range check was done in 64 bits, so a huge offset plus length cannot wrap around to
        // a small sum and pass. From here on both ends lie within the text the engine was given.
        wordOffset_ = offset;
        wordLength_ = length;
        success = true;
    } catch (...) {
        success = false;
    }
    Publish(success);
}

// The order matters: the results are written first, the release store makes them visible to a
// thread that sees the flag with acquire, and the event comes last so that a woken waiter finds
// the flag already set.
void ScanForUndefinedWordsThread::Publish(bool success) {
    success_ = success;
    finishedFlag_.store(true, std::memory_order_release);
    SetEvent(finished_.get());
}

// ---- the document's side

namespace {

// How long one wait on the worker serves the windows before looking again.
constexpr DWORD kWorkerWaitMilliseconds = 50;

}  // namespace

// Makes one engine call on a thread of its own and keeps the windows served meanwhile. The answer
// is a range in text, a stop by the user, or start and end both at text.size() when there is no
// undefined word.
TranslatorAssistantDoc::UndefinedWordAnswer TranslatorAssistantDoc::ScanForUndefinedWord(
    IUnknown* engine, const std::u16string& text, ProgressWindow* progress) {
    const std::shared_ptr<BackgroundWorkHost> host = ui_.WorkHost();
    const ComPtr<ScanForUndefinedWordsThread> worker = make_com<ScanForUndefinedWordsThread>(text);
    // The worker runs in its own apartment, so the engine pointer cannot be used there directly
    // and travels through a stream.
    ComPtr<IStream> engineStream = MarshalForThread(engine);
    auto taken = std::make_shared<ComPtr<IDispatch>>();
    const HRESULT hr = StartWorkerThread(
        host, COINIT_APARTMENTTHREADED,
        [&engineStream, taken] { return UnmarshalFromStream(engineStream, taken.get()); },
        [worker, taken](HRESULT result) {
            // Moving the pointer into a local lets the worker thread release it in the apartment
            // it was unmarshalled for, and not whichever thread drops the shared holder last.
            ComPtr<IDispatch> theEngine = std::move(*taken);
            if (FAILED(result))
                worker->Fail();
            else
                worker->Scan(theEngine.get());
        });
    // Has to come before the wait: a worker that did not start would not set the finished flag.
    check_hr(hr);
    UndefinedWordAnswer answer;
    HANDLE finished = worker->FinishedEvent();
    while (!worker->IsFinished()) {
        DWORD index = 0;
        // The result is not looked at, since the loop goes by the flag. Waking every 50 ms lets
        // messages be pumped and Cancelled be checked even while the engine is silent.
        CoWaitForMultipleHandles(0, kWorkerWaitMilliseconds, 1, &finished, &index);
        ui_.PumpMessages();
        // A stopped export does not wait for an engine that does not answer; the worker
        // keeps its own reference until it ends.
        if (progress && progress->Cancelled()) {
            answer.stopped = true;
            return answer;
        }
    }
    if (!worker->Succeeded()) throw HResultError(E_FAIL);
    if (worker->WordLength() != 0) {
        // Both ends are mapped separately, because a line break or a null inside the word shifts
        // the end more than the start.
        answer.start = worker->Text().MapEngineOffset(worker->WordOffset());
        answer.end = worker->Text().MapEngineOffset(worker->WordOffset() + worker->WordLength());
    } else {
        answer.start = answer.end = static_cast<std::uint32_t>(text.size());
    }
    return answer;
}

bool TranslatorAssistantDoc::CanExportAllUndefinedWords() {
    // Checked first so that merely asking, for instance to enable a command, does not go on to
    // GetTranslationEngine when there is no engine object yet.
    if (!HasEngineObject()) return false;
    try {
        const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
        ComPtr<IScanForUndefinedWords> scanner;
        return engine &&
               SUCCEEDED(engine->QueryInterface(IID_IScanForUndefinedWords, scanner.put_void())) &&
               scanner;
    } catch (...) {
        return false;
    }
}

void TranslatorAssistantDoc::OnExportAllUndefinedWords() {
    const bool english = ui_.UILanguage() == 0;
    const std::optional<std::string> path =
        ui_.AskTextSavePath(english ? u"Undefined Words" : u"未知語");
    if (!path) return;
    // Lives outside the try block and is filled by reference, so that the words collected up to an
    // exception are still there to be written.
    std::string words;
    std::exception_ptr failure;
    try {
        ExportUndefinedWords(words);
    } catch (...) {
        // The words found before the failure are still written.
        failure = std::current_exception();
    }
    // A failed write is shown and not thrown, so it cannot displace the failure kept from the
    // export, which is passed on after the file has been dealt with.
    try {
        win32::AtomicFileWriter writer(*path);
        writer.Write(words);
        writer.Commit();
    } catch (...) {
        std::u16string name;
        AnsiStringToWString(name, *path);
        ShowError(u"The file ^1 cannot be written.", u"ファイル ^1 に書き込めません。", name);
    }
    if (failure) std::rethrow_exception(failure);
}

void TranslatorAssistantDoc::ExportUndefinedWords(std::string& out) {
    const bool english = ui_.UILanguage() == 0;
    const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
    const std::shared_ptr<BackgroundWorkHost> host = ui_.WorkHost();
    std::unique_ptr<ProgressWindow> progress =
        ui_.CreateProgressWindow(english ? u"Exporting Undefined Words" : u"未知語の書き出し",
                                 english ? u"Exporting all the undefined words in this document."
                                         : u"この文書のすべての未知語を書き出しています。",
                                 english ? u"%ld / %ld sentences" : u"%ld / %ld 文", false);
    const std::size_t n = database_.GetSentenceCount();
    if (progress) {
        progress->SetRange(static_cast<long>(n));
        progress->Show();
    }
    // A destructor switches the main window back on, because the loops below return on a stop and
    // let exceptions through. It is declared after progress and so runs before the progress window
    // is destroyed.
    struct MainWindowOff {
        DocumentUserInterface& ui;
        explicit MainWindowOff(DocumentUserInterface& ui) : ui(ui) { ui.EnableMainWindow(false); }
        ~MainWindowOff() { ui.EnableMainWindow(true); }
    } off(ui_);

    const auto scan = [&](const std::u16string& text) {
        return ScanForUndefinedWord(engine.get(), text, progress.get());
    };

    // One set serves all sentences, so a word is exported once, at its first appearance in the
    // document.
    std::set<std::u16string> written;
    for (std::size_t i = 0; i < n; ++i) {
        if (progress) {
            progress->Update(static_cast<long>(i));
            if (progress->Cancelled()) return;
        }
        std::u16string buffer = database_.GetSentence(i).GetSourceText();
        // The buffer shrinks from the front after each answer. With "the foo bar" and an answer of
        // 4 to 7, "foo" is taken and " bar" is scanned next; the answer 4 to 4 then equals the
        // buffer's size and ends the sentence.
        while (!buffer.empty()) {
            const UndefinedWordAnswer answer = scan(buffer);
            if (answer.stopped) return;
            if (answer.start == answer.end && answer.end >= buffer.size()) break;
            if (answer.start < answer.end && answer.end <= buffer.size()) {
                const std::u16string word = buffer.substr(answer.start, answer.end - answer.start);
                if (written.insert(word).second) {
                    std::string narrow;
                    out += WStringToAnsiString(narrow, word);
                    out += "\r\n";
                }
            }
            // Past the word; an empty answer inside the text moves on by one character.
            buffer.erase(0, std::max<std::size_t>(answer.end, answer.start + 1));
        }
    }
}

// Offsets here count over the whole source text, not within a sentence. The search runs to the end
// of the document and does not wrap; that is left to the caller.
std::optional<std::pair<std::size_t, std::size_t>>
TranslatorAssistantDoc::FindNextUndefinedWordFrom(std::size_t startOffset) {
    if (!CanExportAllUndefinedWords()) throw HResultError(E_NOINTERFACE);
    const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
    ui_.BeginWaitCursor();
    struct WaitCursor {
        DocumentUserInterface& ui;
        ~WaitCursor() { ui.EndWaitCursor(); }
    } cursor{ui_};
    for (std::size_t i = database_.FindSentenceBySourceOffset(startOffset);
         i < database_.GetSentenceCount(); ++i) {
        // base is the document offset of text[0] and has to move with each cut. With a sentence at
        // 100 and a start of 110, a word at 3 to 6 is too early; base becomes 106, and a word then
        // found at 8 to 11 is returned as 114 to 117.
        std::size_t base = database_.GetSentence(i).GetSourceStart();
        std::u16string text = database_.GetSentence(i).GetSourceText();
        while (!text.empty()) {
            const UndefinedWordAnswer answer = ScanForUndefinedWord(engine.get(), text, nullptr);
            // Covers the answer for no word, and also ensures that the cut below removes at least
            // one character, so the loop ends.
            if (answer.start >= answer.end) break;
            if (base + answer.start >= startOffset)
                return std::make_pair(base + answer.start, base + answer.end);
            // A word before the start: the search goes on after it.
            text.erase(0, answer.end);
            base += answer.end;
        }
    }
    return std::nullopt;
}

bool TranslatorAssistantDoc::CanFindNextUndefinedWord() {
    return !ui_.IsAllUndefinedWordsDialogVisible() && CanExportAllUndefinedWords();
}

// Searches from the selection, once more from the top if allowed, and then selects the word and
// opens the dialog. Without a usable selection the search starts at 0.
void TranslatorAssistantDoc::OnFindNextUndefinedWord() {
    const SentenceSelection selection = ui_.CurrentSelection();
    std::size_t from = 0;
    if (selection.side != 3 && selection.firstSentence >= 0 &&
        static_cast<std::size_t>(selection.firstSentence) < database_.GetSentenceCount()) {
        // From the end of the selection on the source side.
        const auto [first, last] = SelectedRange(selection);
        const SentenceInfo& sentence = database_.GetSentence(last);
        // Starting at the end of the selection keeps a word just found and selected from being
        // found again: a sentence at 100 with the selection ending at 9 gives 109. In the other
        // cases the last selected sentence is searched from its start.
        from = selection.side == 0 && selection.endOffset >= 0 && first == last
                   ? sentence.GetSourceStart() + static_cast<std::size_t>(selection.endOffset)
                   : sentence.GetSourceStart();
    }
    auto found = FindNextUndefinedWordFrom(from);
    // A search from 0 has already covered the whole document, so a second one would have nothing
    // to add.
    if (!found && from > 0) {
        bool wrap = true;
        TranslatorAssistantPrefFile preferences;
        // If the setting cannot be read, wrapping stays on and the value is stored, so that it is
        // there to be changed.
        if (!preferences.ReadBool("UndefinedWordsWrapAtEnd", wrap))
            preferences.WriteDWORD("UndefinedWordsWrapAtEnd", 1);
        if (wrap) found = FindNextUndefinedWordFrom(0);
    }
    if (!found) {
        ui_.ShowUndefinedWordNotFound();
        return;
    }
    // The selection wants offsets within the sentence, the dialog wants them within the document,
    // so the sentence's start is subtracted for the first alone.
    const std::size_t index = database_.FindSentenceBySourceOffset(found->first);
    const std::size_t start = database_.GetSentence(index).GetSourceStart();
    ui_.SelectSourceRange(index, found->first - start, found->second - start);
    ui_.ShowUndefinedWordsDialog(found->first, found->second);
}
