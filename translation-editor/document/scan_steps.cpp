// The idle steps that find the document's sentence ends in the background, one sentence at a
// time and more text only when the scanner asks for it, and the scan of a sentence too long for
// the background while the user waits.
#include "framework/desktop_exceptions.h"
#include "framework/document-model/native_newlines.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/sync.h"
#include "translation-editor/document/background_scanner.h"
#include "translation-editor/document/background_undefined_words_scanner.h"
#include "translation-editor/document/my_memory_translation_source.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

// Longer sentences are scanned on the user-interface thread, with a progress window.
constexpr std::size_t kLongSentenceChars = 16000;
// The scans wait until the user has stopped typing this long.
constexpr DWORD kTypingPauseMilliseconds = 500;

// Zero means no typing has been noted, so nothing has to wait. The unsigned subtraction stays
// right when the tick counter wraps: a last key at 0xFFFFFF00 and a present count of 0x64 differ
// by 356, which still counts as typing. A difference of 500 also waits; 501 does not.
bool StillTyping(DWORD lastTyping) {
    return lastTyping != 0 && GetTickCount() - lastTyping <= kTypingPauseMilliseconds;
}

}  // namespace

std::size_t TranslatorAssistantDoc::SourceLength(std::size_t index) const {
    const SentenceInfo& sentence = database_.GetSentence(index);
    return sentence.GetSourceEnd() - sentence.GetSourceStart();
}

void TranslatorAssistantDoc::SetSourceLength(std::size_t index, std::size_t length) {
    // The length is counted from the sentence's own start, in the database's LF text. A refused
    // zero is dropped without an error line; another refused length is reported.
    if (!database_.ApplySentenceEnd(index, static_cast<std::int64_t>(length))) {
        // An end the database refuses would be asked for again on every pass.
        database_.GetSentence(index).SetStateBit0(false);
        if (length != 0)
            ui_.AddErrorLine(u"Ignoring a sentence end outside the sentence.",
                             u"文の範囲外の文末を無視しました。");
    }
}

// Takes one step according to the scanner's state and returns at once while it is still working,
// so the idle loop can call it again and again. Found ends are stored, a request for text restarts
// the same scanner with a longer text, and a failure sets engineError_, which turns the poll and
// start steps here into no-ops.
void TranslatorAssistantDoc::PollSentenceEndScanner() {
    if (engineError_ || !sentenceEndScanner_) return;
    // The flags on the sentences are not touched here, so StartSentenceEndScan can find them again
    // and scan their present text.
    if (scannerStale_) {
        // The sentences it reads were edited, split or joined meanwhile.
        StopSentenceEndScanner();
        return;
    }
    try {
        const std::size_t n = database_.GetSentenceCount();
        BackgroundScanner& scanner = *sentenceEndScanner_;
        switch (scanner.GetState()) {
            case BackgroundScanner::EndsFound: {
                // Ends and index are copied out before the stop, because `scanner` refers to the
                // object that sentenceEndScanner_ owns and must not be used once that is given up.
                const std::vector<std::uint32_t> ends = scanner.GetSentenceEnds();
                const std::size_t first = static_cast<std::size_t>(scanner.SentenceIndex);
                StopSentenceEndScanner();
                // Ends are lengths of consecutive pieces, not offsets into the joined text: with
                // first 4 and ends {12, 7}, sentence 4 gets length 12 and sentence 5 length 7. The
                // sentence count is read again on each pass because applying an end can change it,
                // which makes `n` unfit as the bound.
                for (std::size_t k = 0; k < ends.size() && first + k < database_.GetSentenceCount();
                     ++k)
                    SetSourceLength(first + k, ends[k]);
                // The sentence boundaries moved, so the windows that follow the selection must be
                // refreshed although the selection itself was not changed by the user.
                idleUpdate_ = true;
                viewsDirty_ = true;
                return;
            }
            case BackgroundScanner::NeedsMoreText: {
                std::u16string text = scanner.GetText();
                for (;;) {
                    // SentenceCount tells how many sentences the text already covers: index 3 with
                    // count 2 makes sentence 5 the next to append.
                    const std::size_t next = static_cast<std::size_t>(scanner.SentenceIndex) +
                                             static_cast<std::size_t>(scanner.SentenceCount);
                    if (next >= n || database_.GetSentence(next).Has(SentenceInfo::Locked) ||
                        database_.GetSentence(next).Has(SentenceInfo::ManualEndOfSentence)) {
                        // A final end follows: the scan stops there.
                        scanner.SetText(text, false);
                        break;
                    }
                    ++scanner.SentenceCount;
                    const std::u16string more = database_.GetSentence(next).GetSourceText();
                    text += more;
                    // The flag tells the scanner whether it may ask for more. It turns false once
                    // the document's last sentence is included, so that the scanner does not wait
                    // for text that cannot come.
                    scanner.SetText(text, next + 1 != n);
                    // An empty sentence adds nothing, and restarting with the same text would only
                    // bring the same request. The loop goes on until the text grows or a final end
                    // is reached.
                    if (!more.empty()) break;
                }
                scanner.Start();
                return;
            }
            case BackgroundScanner::Failed:
                ui_.AddErrorLine(u"Unknown Scanning Error", u"Unknown Scanning Error");
                throw SilentErrorException();
            default:
                return;
        }
    } catch (...) {
        // The scanner is released before the general reset, then the error is passed on to the
        // caller with engineError_ set, so the next idle step does not run into the same failure.
        sentenceEndScanner_.reset();
        ResetAfterBackgroundFailure();
        engineError_ = true;
        throw;
    }
}

// Looks for the first flagged sentence that really needs the engine and starts a scanner on it,
// settling the simpler cases on the way. It does nothing while an end scan or a translation is
// running.
void TranslatorAssistantDoc::StartSentenceEndScan() {
    if (!automaticScanning_ || engineError_ || sentenceEndScanner_ || backgroundTranslator_) return;
    if (StillTyping(ui_.LastTypingTickCount())) {
        // Asks for another idle step, as this return leaves the work undone and the pause may end
        // without any further input.
        ui_.KickIdle();
        return;
    }
    try {
        for (;;) {
            // Count, index and reference are fetched anew on each pass, since removing an end or
            // repairing separators changes the sentences they describe.
            const std::size_t n = database_.GetSentenceCount();
            const std::size_t e = database_.FindFirstUnlockedFlaggedSentence();
            if (e >= n) return;
            SentenceInfo& sentence = database_.GetSentence(e);
            // A blank sentence gives up its end to the one that follows. The last sentence has
            // none after it and falls through to the tests below.
            if (e + 1 < n && sentence.IsBlank()) {
                database_.RemoveSentenceEnd(e);
                continue;
            }
            if (database_.RepairSeparators(e)) continue;
            const std::u16string source = sentence.GetSourceText();
            // Exactly 16000 characters still go to the background. This test precedes the one for
            // a manual end, so a long sentence is scanned even when its end was set by hand.
            if (source.size() > kLongSentenceChars) {
                ScanLongSentence(e);
                return;
            }
            // An empty sentence has no end to find (a new document starts no engine for it).
            if (sentence.Has(SentenceInfo::ManualEndOfSentence) || source.empty()) {
                sentence.SetStateBit0(false);
                continue;
            }
            const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
            auto scanner = std::make_unique<BackgroundScanner>(engine.get(), ui_.WorkHost());
            scanner->SentenceIndex = static_cast<int>(e);
            scanner->SentenceCount = 1;
            scanner->SetText(source, e + 1 < n);
            scanner->Start();
            // Stored only after Start has succeeded: if it throws, the local pointer frees the
            // scanner and the member stays empty. The stale mark is cleared here because it
            // referred to the previous scanner's sentences.
            sentenceEndScanner_ = std::move(scanner);
            scannerStale_ = false;
            return;
        }
    } catch (...) {
        ResetAfterBackgroundFailure();
        engineError_ = true;
        throw;
    }
}

// Splits one sentence in place while the caller waits. False means that nothing was tried, because
// a background scan is running or the index is out of range; true is also returned after a failed
// scan, which is reported as an error line.
bool TranslatorAssistantDoc::ScanLongSentence(std::size_t index) {
    if (sentenceEndScanner_ || index >= database_.GetSentenceCount()) return false;
    const std::u16string source = database_.GetSentence(index).GetSourceText();
    if (source.empty()) {
        database_.GetSentence(index).SetStateBit0(false);
        return true;
    }
    const bool manualEnd = database_.GetSentence(index).Has(SentenceInfo::ManualEndOfSentence);
    // The mark is taken off while the text is being cut and set again after the loop, on the
    // sentence that `last` names.
    database_.GetSentence(index).SetManualEndOfSentence(false);
    // The finder works on CR LF text, the database on LF text, so `text` can be longer than
    // `source`: "a\nb" has 3 characters and becomes 4. Offsets called `consumed` and `end` belong
    // to the longer form.
    const std::u16string text = ConvertLFToCRLFNoAdjust(source);
    const bool english = ui_.UILanguage() == 0;
    std::unique_ptr<ProgressWindow> progress;
    const bool waiting = text.size() > kLongSentenceChars;
    if (waiting) {
        ui_.BeginWaitCursor();
        ui_.EnableMainWindow(false);
        progress =
            ui_.CreateProgressWindow(english ? u"Sentence End Finder" : u"文末判定",
                                     english ? u"Scan..." : u"文末判定中．．．",
                                     english ? u"%ld / %ld characters" : u"%ld / %ld 文字", true);
        if (progress) {
            progress->SetRange(static_cast<long>(text.size()));
            progress->Update(0);
            progress->Show();
            ui_.PumpMessages();
        } else {
            // Without a progress window the main window is usable again at once; only the wait
            // cursor stays.
            ui_.EnableMainWindow(true);
        }
    }
    try {
        const ComPtr<MyMemoryTranslationSource> reader = make_com<MyMemoryTranslationSource>(text);
        const std::shared_ptr<BackgroundWorkHost> host = ui_.WorkHost();
        const ComPtr<IDispatch> alerter = host ? host->MakeErrorAlerter() : nullptr;
        const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
        ComPtr<ISentenceEndFinder3> finder;
        if (!engine || FAILED(engine->QueryInterface(IID_ISentenceEndFinder3, finder.put_void())) ||
            !finder)
            throw HResultError(E_NOINTERFACE);
        std::size_t consumed = 0;
        // The sentence count is tested on each pass because the splits change it.
        while (consumed < text.size() && index < database_.GetSentenceCount()) {
            UINT end = 0;
            check_hr(finder->FindNextEnd(static_cast<ITranslationSource*>(reader.get()), 0,
                                         alerter.get(), &end));
            // Zero is the finder's way of saying that no further end exists.
            if (end == 0) break;
            // Compared with what is left, not with the whole text: with 20000 characters and 19990
            // consumed, an end of 15 exceeds the remaining 10.
            if (end > text.size() - consumed) {
                // An end past the text: what is left stays one sentence.
                ui_.AddErrorLine(u"Ignoring a sentence end outside the sentence.",
                                 u"文の範囲外の文末を無視しました。");
                break;
            }
            // The piece is converted back to LF only to measure it: an end of 10 that covers one
            // CR LF pair gives a database length of 9.
            const std::u16string piece =
                ConvertCRLFToLF(std::u16string_view(text).substr(consumed, end), nullptr);
            SetSourceLength(index, piece.size());
            idleUpdate_ = true;
            if (progress) {
                ui_.PumpMessages();
                progress->Update(static_cast<long>(consumed));
            }
            // Offset, reader and sentence index move on together. The next end is counted from the
            // new offset and belongs to the sentence that the split left behind this one.
            consumed += end;
            reader->Rearm(consumed);
            ++index;
        }
        // The rest of the text is the last piece; its end is settled by the finder's silence.
        if (index < database_.GetSentenceCount()) database_.GetSentence(index).SetStateBit0(false);
        // When the loop ran past the last sentence, the index is clamped: 5 in a document of 5
        // sentences becomes 4.
        const std::size_t last = std::min(index, database_.GetSentenceCount() - 1);
        if (manualEnd) database_.GetSentence(last).SetManualEndOfSentence(true);
    } catch (...) {
        // Only this sentence's scan is given up: its remaining piece keeps what it has.
        if (index < database_.GetSentenceCount()) database_.GetSentence(index).SetStateBit0(false);
        ui_.AddErrorLine(u"The sentence end scan of a long sentence failed.",
                         u"長い文の文末判定に失敗しました。");
    }
    // Reached whether the scan finished or failed, since the handler above does not rethrow;
    // otherwise a failure would leave the main window disabled.
    if (waiting) {
        progress.reset();
        ui_.EnableMainWindow(true);
        ui_.EndWaitCursor();
    }
    return true;
}

// Stores what the word scanner found and hands it the next marked sentence, reusing one scanner
// for the whole run.
void TranslatorAssistantDoc::PollUndefinedWordScanner() {
    if (engineError_ || !undefinedWordScanner_) return;
    const std::size_t n = database_.GetSentenceCount();
    if (!ui_.IsAllUndefinedWordsDialogVisible()) {
        // Nobody shows the words: the scan and every pending mark are dropped.
        StopUndefinedWordScanner();
        for (std::size_t i = 0; i < n; ++i) database_.GetSentence(i).SetExtraStateBit1(false);
        // Has the list rebuilt by the step that updates the selection windows.
        undefinedWordsChanged_ = true;
        return;
    }
    try {
        BackgroundUndefWordsScanner& scanner = *undefinedWordScanner_;
        const auto store = [this, &scanner] {
            // Setting the sentence again hands over what the worker found.
            scanner.SetSentence(scanner.GetSentenceIndex(), {});
            // Results carry sentence indexes from the time of the scan, so one that no longer
            // exists is skipped. Storing the words also clears the pending mark, without which the
            // sentence would be chosen again.
            for (const auto& [index, words] : scanner.GetResults()) {
                if (index < 0 || static_cast<std::size_t>(index) >= database_.GetSentenceCount())
                    continue;
                SentenceInfo& sentence = database_.GetSentence(static_cast<std::size_t>(index));
                sentence.SetUndefinedWords(words);
                sentence.SetExtraStateBit1(false);
            }
            // Emptied so that the next poll does not store the same words twice.
            scanner.ClearResults();
        };
        switch (scanner.GetState()) {
            case BackgroundUndefWordsScanner::FinishedLast:
                store();
                StopUndefinedWordScanner();
                undefinedWordsChanged_ = true;
                return;
            case BackgroundUndefWordsScanner::FinishedSentence: {
                const int current = scanner.GetSentenceIndex();
                store();
                const std::size_t next =
                    database_.FindNextNeedingUndefWordScan(static_cast<std::size_t>(current));
                if (next < n) {
                    scanner.SetSentence(static_cast<int>(next),
                                        database_.GetSentence(next).GetSourceText());
                    ui_.NoteScanningSentence(next);
                } else {
                    // Index -1 with empty text tells the scanner that no sentence is left. It is
                    // started once more all the same; the FinishedLast case is where it gets
                    // stopped.
                    scanner.SetSentence(-1, {});
                }
                scanner.Start();
                return;
            }
            case BackgroundUndefWordsScanner::Failed:
                ui_.AddErrorLine(u"Unknown Scanning Undefined Words Error",
                                 u"Unknown Scanning Undefined Words Error");
                throw SilentErrorException();
            default:
                return;
        }
    } catch (...) {
        ResetAfterBackgroundFailure();
        engineError_ = true;
        throw;
    }
}

void TranslatorAssistantDoc::StartUndefinedWordScan() {
    // Sentence ends come first: words are not looked up while an end scan could still move the
    // boundaries.
    if (engineError_ || sentenceEndScanner_ || undefinedWordScanner_ || backgroundTranslator_)
        return;
    if (!ui_.IsAllUndefinedWordsDialogVisible()) return;
    // Tested before the engine is fetched, so an idle step without marked sentences costs little.
    const std::size_t total = database_.CountNeedingUndefWordScan();
    if (total == 0) return;
    const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
    ComPtr<IScanForUndefinedWords> scanner;
    // An engine without this interface cannot look up words, which is no error. The pointer serves
    // only as a probe; the background scanner gets the engine itself.
    if (!engine || FAILED(engine->QueryInterface(IID_IScanForUndefinedWords, scanner.put_void())))
        return;
    // Comes after the other tests so that idle steps are requested only when there is something to
    // scan.
    if (StillTyping(ui_.LastTypingTickCount())) {
        ui_.KickIdle();
        return;
    }
    try {
        std::size_t first = 0;
        while (first < database_.GetSentenceCount() &&
               !database_.GetSentence(first).Has(SentenceInfo::NeedsUndefWordScan))
            ++first;
        if (first >= database_.GetSentenceCount()) return;
        auto created = std::make_unique<BackgroundUndefWordsScanner>(engine.get(), ui_.WorkHost());
        created->SetSentence(static_cast<int>(first), database_.GetSentence(first).GetSourceText());
        // The total was counted before the scan, and the poll reports each following sentence
        // against it.
        ui_.StartScanProgress(total);
        created->Start();
        undefinedWordScanner_ = std::move(created);
    } catch (...) {
        ResetAfterBackgroundFailure();
        engineError_ = true;
        throw;
    }
}
