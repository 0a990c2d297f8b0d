// Cutting text into sentences while the user waits: an imported text through the engine's timed
// sentence-end search, and a range of existing sentences through the background scanner.
#include "framework/document-model/native_newlines.h"
#include "framework/sentence_end_finder_helper.h"
#include "translation-editor/document/background_scanner.h"
#include "translation-editor/document/my_memory_translation_source.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

constexpr std::size_t kImportProgressThreshold = 16000;
constexpr std::size_t kRescanProgressThreshold = 100;
constexpr UINT kFinderBudgetMilliseconds = 1000;
// How long the rescan waits on a scan between serving the windows.
constexpr DWORD kScanWaitMilliseconds = 20;

// A pass that ends badly: the finder answered an end that cuts nothing or lies past the text.
class UnsoundSentenceEnds : public std::runtime_error {
  public:
    UnsoundSentenceEnds() : std::runtime_error("sentence ends out of order or outside the text") {}
};

// Wait cursor, disabled main window and progress window for the length of a pass.
class PassBracket {
  public:
    PassBracket(DocumentUserInterface& ui, bool wait) : ui_(ui), wait_(wait) {
        if (wait_) ui_.BeginWaitCursor();
        ui_.EnableMainWindow(false);
    }
    ~PassBracket() {
        progress.reset();
        ui_.EnableMainWindow(true);
        if (wait_) ui_.EndWaitCursor();
    }
    PassBracket(const PassBracket&) = delete;
    PassBracket& operator=(const PassBracket&) = delete;

    std::unique_ptr<ProgressWindow> progress;

  private:
    DocumentUserInterface& ui_;
    bool wait_;
};

}  // namespace

bool TranslatorAssistantDoc::ScanImportedText(const std::u16string& text) {
    PassBracket pass(ui_, true);
    const bool english = ui_.UILanguage() == 0;
    try {
        pass.progress =
            ui_.CreateProgressWindow(english ? u"Sentence End Finder" : u"文末判定",
                                     english ? u"Scan..." : u"文末判定中．．．",
                                     english ? u"%ld / %ld characters" : u"%ld / %ld 文字", false);
        const std::u16string crlf = ConvertLFToCRLFNoAdjust(text);
        const std::size_t total = crlf.size();
        if (pass.progress) {
            pass.progress->SetRange(static_cast<long>(total));
            if (total > kImportProgressThreshold) pass.progress->Show();
        }
        const ComPtr<MyMemoryTranslationSource> source = make_com<MyMemoryTranslationSource>(crlf);
        const std::shared_ptr<BackgroundWorkHost> host = ui_.WorkHost();
        const ComPtr<IDispatch> alerter = host ? host->MakeErrorAlerter() : nullptr;
        const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
        const SentenceEndFinderHelper finder(engine.get());

        const auto appendSentence = [this, &crlf](std::size_t start, std::size_t length) {
            SentenceTransferRecord record;
            record.sourceText =
                ConvertCRLFToLF(std::u16string_view(crlf).substr(start, length), nullptr);
            SentenceInfo& sentence = database_.AppendSentence(record);
            sentence.SetStateBit0(false);
            sentence.SetStateBit6(true);
        };

        std::size_t pos = 0;
        std::vector<std::uint32_t> ends =
            finder.FindNextEndsTimed(source.get(), 0, alerter.get(), kFinderBudgetMilliseconds);
        while (!ends.empty() && pos < total) {
            ui_.PumpMessages();
            if (pass.progress) pass.progress->Update(static_cast<long>(pos));
            if (pass.progress && pass.progress->Cancelled()) return false;
            // The last end of several comes back from the next search, which starts before it.
            const std::size_t used = ends.size() == 1 ? 1 : ends.size() - 1;
            std::size_t previous = 0;
            for (std::size_t i = 0; i < used; ++i) {
                // An end that cuts nothing would search the same place for ever.
                if (ends[i] <= previous || pos + (ends[i] - previous) > total)
                    throw UnsoundSentenceEnds();
                appendSentence(pos, ends[i] - previous);
                pos += ends[i] - previous;
                previous = ends[i];
            }
            if (pos >= total) break;
            source->Rearm(pos);
            ends =
                finder.FindNextEndsTimed(source.get(), 0, alerter.get(), kFinderBudgetMilliseconds);
        }
        // Text after the last end the finder reported is still the document's text.
        if (pos < total) appendSentence(pos, total - pos);
        return true;
    } catch (...) {
        return false;
    }
}

bool TranslatorAssistantDoc::RescanSentenceEnds(std::size_t first, std::size_t last, bool force) {
    if (sentenceEndScanner_) return false;
    std::size_t flagged = 0;
    for (std::size_t i = first; i <= last && i < database_.GetSentenceCount(); ++i) {
        SentenceInfo& sentence = database_.GetSentence(i);
        if (sentence.Has(SentenceInfo::ManualEndOfSentence)) {
            if (!force) continue;
            sentence.SetManualEndOfSentence(false);
        }
        sentence.SetStateBit0(true);
        ++flagged;
    }
    if (flagged == 0) return true;

    const bool english = ui_.UILanguage() == 0;
    std::unique_ptr<ProgressWindow> progress;
    if (flagged > kRescanProgressThreshold) {
        ui_.EnableMainWindow(false);
        progress = ui_.CreateProgressWindow(english ? u"Sentence End Finder" : u"文末判定",
                                            english ? u"Scan..." : u"文末判定中．．．",
                                            english ? u"%ld / %ld lines" : u"%ld / %ld 行", false);
        if (progress) {
            progress->SetRange(static_cast<long>(flagged));
            progress->Show();
            progress->Update(0);
        } else {
            ui_.EnableMainWindow(true);
        }
    }

    bool cancelled = false;
    bool failed = false;
    const std::size_t count0 = database_.GetSentenceCount();
    std::size_t done = 0;
    try {
        const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
        std::size_t d = database_.FindFirstUnlockedFlaggedSentence();
        while (d < database_.GetSentenceCount() && done < flagged && !failed) {
            const bool isLast = d + 1 == database_.GetSentenceCount();
            if (!isLast && database_.GetSentence(d).IsBlank()) {
                database_.RemoveSentenceEnd(d);
            } else {
                sentenceEndScanner_ =
                    std::make_unique<BackgroundScanner>(engine.get(), ui_.WorkHost());
                BackgroundScanner& scanner = *sentenceEndScanner_;
                scanner.SentenceIndex = static_cast<int>(d);
                scanner.SentenceCount = 1;
                scanner.SetText(database_.GetSentence(d).GetSourceText(), !isLast);
                scanner.Start();
                for (;;) {
                    // The windows are kept alive between waits on the scan.
                    while (!scanner.WaitWhileRunning(kScanWaitMilliseconds)) ui_.PumpMessages();
                    const int state = scanner.GetState();
                    if (state == BackgroundScanner::EndsFound) {
                        if (static_cast<std::size_t>(scanner.SentenceIndex) <
                            database_.GetSentenceCount()) {
                            const std::vector<std::uint32_t> lengths = scanner.GetSentenceEnds();
                            database_.ApplySentenceEnds(
                                static_cast<std::size_t>(scanner.SentenceIndex),
                                std::vector<std::int64_t>(lengths.begin(), lengths.end()));
                            viewsDirty_ = true;
                        }
                        break;
                    }
                    if (state == BackgroundScanner::NeedsMoreText) {
                        std::size_t x = static_cast<std::size_t>(scanner.SentenceIndex) +
                                        static_cast<std::size_t>(scanner.SentenceCount);
                        std::u16string text = scanner.GetText();
                        bool restarted = false;
                        while (x < database_.GetSentenceCount()) {
                            const SentenceInfo& next = database_.GetSentence(x);
                            if (next.Has(SentenceInfo::Locked) ||
                                next.Has(SentenceInfo::ManualEndOfSentence))
                                break;
                            const std::u16string more = next.GetSourceText();
                            text += more;
                            ++scanner.SentenceCount;
                            const bool lastOne = x + 1 == database_.GetSentenceCount();
                            scanner.SetText(text, !lastOne);
                            ++x;
                            if (!more.empty()) {
                                scanner.Start();
                                restarted = true;
                                break;
                            }
                        }
                        if (!restarted) {
                            scanner.SetText(text, false);
                            scanner.Start();
                        }
                        continue;
                    }
                    // Failed: the sentences already cut keep their ends, the rest stay flagged.
                    ui_.AddErrorLine(u"Unknown Batch Scanning Error",
                                     u"Unknown Batch Scanning Error");
                    failed = true;
                    break;
                }
                sentenceEndScanner_.reset();
                if (failed) break;
            }
            ++done;
            d = database_.FindFirstUnlockedFlaggedSentence();
            if (progress) {
                const long range =
                    static_cast<long>(database_.GetSentenceCount() - count0 + flagged);
                progress->SetRange(range);
                progress->Update(static_cast<long>(d < first ? 0 : d - first));
                ui_.PumpMessages();
                if (progress->Cancelled()) {
                    cancelled = true;
                    break;
                }
            }
        }
    } catch (...) {
        ui_.AddErrorLine(u"Unknown Batch Scanning Error", u"Unknown Batch Scanning Error");
        failed = true;
    }
    sentenceEndScanner_.reset();
    if (progress) {
        progress.reset();
        ui_.EnableMainWindow(true);
    }
    // A failed pass leaves its unscanned sentences flagged, so the idle scan takes them up;
    // otherwise no flag is left behind.
    if (!failed) {
        for (std::size_t d = database_.FindFirstUnlockedFlaggedSentence();
             d < database_.GetSentenceCount(); d = database_.FindFirstUnlockedFlaggedSentence())
            database_.GetSentence(d).SetStateBit0(false);
    }
    if (cancelled) return false;
    return !failed;
}
