// A document over the published test engines with a scripted window layer and an engine whose
// sentence-end finder answers what the test makes of the text it reads.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/document-model/alignment_arrays.h"
#include "framework/ui/engine_suite_test_support.h"
#include "platform/com/bstr.h"
#include "platform/com/marshal.h"
#include "platform/com/no_dispatch_object.h"
#include "translation-editor/document/background_test_support.h"
#include "translation-editor/document/pos_setting_registry.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace document_test {

// A progress window that writes to the log of the interface that made it. It holds the log by
// reference, so it must not outlive that object.
class ScriptedProgress : public ProgressWindow {
  public:
    explicit ScriptedProgress(std::vector<std::string>& log) : log_(log) {}
    void SetRange(long maximum) override { range = maximum; }
    void Update(long position) override {
        log_.push_back("progress " + std::to_string(position) + " / " + std::to_string(range));
        // With cancelAt 3, position 2 goes on and position 3 cancels. The flag stays set
        // afterwards, as nothing here clears it; a negative cancelAt never cancels.
        if (cancelAt >= 0 && position >= cancelAt) cancelled = true;
    }
    void Show() override { log_.push_back("progress shown"); }
    bool Cancelled() const override { return cancelled; }

    long range = 100;
    long cancelAt = -1;
    bool cancelled = false;

  private:
    std::vector<std::string>& log_;
};

// Records what the document shows; answers from the test's settings.
class ScriptedUserInterface : public DocumentUserInterface {
  public:
    int UILanguage() const override { return language; }
    void ShowErrorText(const std::u16string& text) override { alerts.push_back(text); }
    // Reports without a text of their own leave a marker in angle brackets. They share the list
    // with real texts, so a test can check the order of both.
    void ReportOutOfMemory() override { alerts.push_back(u"<out of memory>"); }
    void ReportErrorCode(unsigned long) override { alerts.push_back(u"<code>"); }
    void ReportHResult(HRESULT) override { alerts.push_back(u"<hresult>"); }
    void ReportUnknownException() override { alerts.push_back(u"<unknown>"); }
    void RefreshEngineChoosers() override { ++chooserRefreshes; }
    void UpdateCompanionPrograms() override { ++companionUpdates; }
    int chooserRefreshes = 0;
    int companionUpdates = 0;
    void ShowAlert(Alert, const std::u16string& text, const std::u16string& arg1) override {
        // An argument is joined to its text, so "A" with "b" is kept as "A | b". The kind of alert
        // is not recorded.
        alerts.push_back(arg1.empty() ? text : text + u" | " + arg1);
    }
    bool AskOkCancel(const std::u16string& text) override {
        alerts.push_back(text);
        return okCancelAnswer;
    }
    Answer AskYesNoCancel(const std::u16string& text) override {
        alerts.push_back(text);
        return answer;
    }
    void ShowMessage(const std::u16string& text) override { alerts.push_back(text); }
    // The question is logged whatever the answer is. Until a test sets savePath the answer is no
    // path.
    std::optional<std::string> AskSavePath(const std::string& proposed, bool) override {
        log.push_back("ask save " + proposed);
        return savePath;
    }
    void PostSaveAs() override { log.push_back("save as"); }
    // Logs the proposed indexes and leaves the properties as they came, so accepting means
    // accepting the proposal.
    bool AskOpenProperties(OpenDocumentProperties& properties) override {
        log.push_back("properties " + std::to_string(properties.fileTypeIndex) + " " +
                      std::to_string(properties.codePageIndex));
        return acceptProperties;
    }
    // Every pair has an engine; no question is asked.
    class AnyEngineQuestions : public TMXImportQuestions {
      public:
        bool EngineExists(std::u16string_view, std::u16string_view) override { return true; }
        std::vector<std::u16string> TargetLanguagesForSource(std::u16string_view) override {
            return {};
        }
        // Answers the first entry without looking at the list, so the index is valid only for a
        // list that isn't empty.
        std::optional<std::size_t> AskTargetLanguage(const std::vector<std::u16string>&) override {
            return 0;
        }
        std::optional<std::size_t> AskAnyTargetLanguage(
            const std::vector<std::u16string>&) override {
            return std::nullopt;
        }
        bool ConfirmExtraLanguages(std::u16string_view, std::u16string_view,
                                   const std::vector<std::u16string>&) override {
            return true;
        }
    };
    std::unique_ptr<TMXImportQuestions> MakeTMXImportQuestions(const std::string&) override {
        return std::make_unique<AnyEngineQuestions>();
    }
    std::unique_ptr<ProgressWindow> CreateProgressWindow(const std::u16string&,
                                                         const std::u16string&,
                                                         const std::u16string&, bool) override {
        auto progress = std::make_unique<ScriptedProgress>(log);
        // The limit is copied when the window is made; changing it on the interface later affects
        // only the next window.
        progress->cancelAt = cancelAt;
        return progress;
    }
    // Serves this apartment's waiting calls for a moment.
    void PumpMessages() override {
        DWORD index = 0;
        // The event is never set, so the wait ends by its timeout of 1 millisecond. In a
        // single-threaded apartment COM delivers incoming calls during the wait, which a plain
        // sleep would not do.
        CoWaitForMultipleHandles(0, 1, 1, &never_, &index);
        // Runs after the wait, so a test can change state or open a gate while the document is
        // waiting in a loop.
        if (onPump) onPump();
    }
    // Begin and end must balance: waits is 0 again when every begin had its end, and negative
    // after an end too many.
    void BeginWaitCursor() override { ++waits; }
    void EndWaitCursor() override { --waits; }
    void EnableMainWindow(bool enable) override {
        // The flag holds the latest state, the list the whole sequence, so a test can tell
        // "disabled, then enabled" from "never touched".
        mainWindowEnabled = enable;
        enables.push_back(enable);
    }
    void AddErrorLine(const std::u16string& english, const std::u16string&) override {
        // Only the English text is kept; the second one is dropped.
        errorLines.push_back(english);
    }
    void KickIdle() override { ++kicks; }
    std::shared_ptr<BackgroundWorkHost> WorkHost() override { return host; }
    std::vector<std::string> ViewKinds() override { return views; }
    void SwitchViews(const std::string& kind) override {
        // Each open view changes its kind and their number stays the same. RestoreViewKinds
        // replaces the whole list and writes nothing to the log.
        for (std::string& view : views) view = kind;
        log.push_back("views " + kind);
    }
    void RestoreViewKinds(const std::vector<std::string>& kinds) override { views = kinds; }
    void RefreshViews() override {}
    void RefreshUndefinedWordDialogs() override { ++undefinedWordRefreshes; }
    int undefinedWordRefreshes = 0;
    SentenceSelection CurrentSelection() override { return selection; }
    std::u16string SelectedText(int) override { return selectedText; }
    void ShowSentence(std::size_t index) override {
        log.push_back("show " + std::to_string(index));
    }
    void InvalidateActiveView() override { ++repaints; }
    void SelectSourceRange(std::size_t sentence, std::size_t start, std::size_t end) override {
        log.push_back("select source " + std::to_string(sentence) + " " + std::to_string(start) +
                      " " + std::to_string(end));
    }
    void ShowUndefinedWordNotFound() override { log.push_back("no more undefined words"); }
    void SelectTranslationRange(std::size_t sentence, std::size_t start, std::size_t end) override {
        log.push_back("select translation " + std::to_string(sentence) + " " +
                      std::to_string(start) + " " + std::to_string(end));
    }
    // Empties the error lines only; alerts keep what was shown before.
    void ClearErrorLog() override { errorLines.clear(); }
    bool AskBeforeWithPostEdited(int templateId, const char*) override {
        questions.push_back(templateId);
        // Scripted answers are used up from the front, and an empty queue says yes. With {false}
        // queued the first question gets no and the later ones yes.
        if (askAnswers.empty()) return true;
        const bool answer = askAnswers.front();
        askAnswers.pop_front();
        return answer;
    }
    DWORD LastTypingTickCount() override { return lastTyping; }
    bool IsAllUndefinedWordsDialogVisible() override { return allUndefinedWordsShown; }
    void StartScanProgress(std::size_t total) override {
        log.push_back("scan progress " + std::to_string(total));
    }
    void NoteScanningSentence(std::size_t index) override {
        log.push_back("scanning " + std::to_string(index));
    }
    bool allUndefinedWordsShown = false;
    std::optional<std::string> AskTextSavePath(const std::u16string&) override {
        return textSavePath;
    }

    // Set directly by the tests; the document gets a copy at each question, so a change counts
    // from the next question on.
    SentenceSelection selection;
    std::u16string selectedText;  // what the view would give
    std::function<void()> onPump;
    std::vector<bool> enables;  // of the main window, in order
    int repaints = 0;
    std::vector<int> questions;
    std::deque<bool> askAnswers;
    DWORD lastTyping = 0;
    int language = 0;
    Answer answer = kNo;
    bool okCancelAnswer = false;
    std::optional<std::string> savePath, textSavePath;
    bool acceptProperties = true;
    long cancelAt = -1;
    int waits = 0;
    bool mainWindowEnabled = true;
    // Atomic, so that kicks from another thread are counted without a lock.
    std::atomic<int> kicks{0};
    std::vector<std::string> views{"SideBySide"};
    std::vector<std::u16string> alerts, errorLines;
    std::vector<std::string> log;
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();

    // A manual-reset event that starts unset and that nothing sets; PumpMessages relies on this to
    // wait out its time.
    ScriptedUserInterface() : never_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~ScriptedUserInterface() override { CloseHandle(never_); }

  private:
    HANDLE never_;
};

// An SGML document type, as the engine's file analyzer answers it.
class SGMLDocType final : public NoDispatchObject<IZentroviaSGMLDocument> {
  public:
    explicit SGMLDocType(std::u16string type) : type_(std::move(type)) {}
    HRESULT GetDocType(BSTR* type) override { return BStr(type_).copy_to(type); }

  private:
    std::u16string type_;
};

// Ends found by a rule over the text the engine read; the rule may also fail the call. Files
// are SGML of the document type docType when it is set.
class FinderEngine final
    : public NoDispatchObject<ITranslationEngine3, ISentenceEndFinder3, IZentroviaFileAnalyzer,
                              IPOSSettingRegistry, IScanForUndefinedWords, IAlternateWord3,
                              IFinePOSInfo, IAlternateTranslation2, IFeaturesSupported,
                              IAgileObject> {
  public:
    // The named features it has; each question is counted.
    HRESULT FeatureSupported(BSTR name, LONG* supported) override {
        // Counts each call, for known and unknown names alike, so a test can see how often the
        // engine was really asked.
        ++featureQuestions;
        *supported = features.count(std::u16string(bstr_view(name))) ? 1 : 0;
        // A missing feature is a successful call with the answer 0, not a failed call.
        return S_OK;
    }
    std::set<std::u16string> features;
    int featureQuestions = 0;

    HRESULT AnalyzeFile(BSTR, IDispatch*, IDispatch** docTypeObject) override {
        *docTypeObject = nullptr;
        // Without a document type the call still succeeds and leaves a null object. With one,
        // detach hands the reference to the caller, who must release it.
        if (!docType.empty())
            *docTypeObject = make_com<SGMLDocType>(docType).As<IDispatch>().detach();
        return S_OK;
    }
    std::u16string docType;

    using Rule = std::function<std::vector<std::uint32_t>(std::u16string_view)>;
    explicit FinderEngine(Rule rule) : rule_(std::move(rule)) {}

    // The first end the rule finds in what the source gives.
    HRESULT FindNextEnd(IDispatch* source, UINT, IDispatch*, UINT* end) override {
        std::u16string text;
        if (FAILED(ReadAll(source, text))) return E_FAIL;
        // Checked after the reading, so a failing call has still consumed its source and added the
        // text to reads.
        if (failing) return E_FAIL;
        const std::vector<std::uint32_t> found = rule_(text);
        *end = found.empty() ? 0 : found.front();
        // An end of 0 means that the rule found none; it can't be a real end, since PeriodEnds
        // gives offsets above 0.
        return S_OK;
    }
    HRESULT FindNextEndsTimed(IDispatch* source, UINT, IDispatch*, UINT, VARIANT* ends) override {
        std::u16string text;
        if (FAILED(ReadAll(source, text))) return E_FAIL;
        if (reads.size() > 1000) return E_FAIL;  // a pass that never ends
        if (failing) return E_FAIL;
        // Gives all ends in one array. They are offsets into the text read by this call, not into
        // the whole document.
        std::vector<std::uint32_t> found = rule_(text);
        // The variant is only an output here, so it is initialised and not cleared: its old
        // content may be no valid variant.
        VariantInit(ends);
        MakeUIntSafeArrayVariant(found.data(), found.size(), ends);
        return S_OK;
    }
    HRESULT get_TranslationEngineSpecification(IDispatch**) override { return E_NOTIMPL; }
    HRESULT ShallowClone(IDispatch**) override { return E_NOTIMPL; }
    HRESULT get_Preferences(IDispatch**) override { return E_NOTIMPL; }
    HRESULT put_Preferences(IDispatch*) override { return E_NOTIMPL; }
    HRESULT get_ErrorInterface(IDispatch**) override { return E_NOTIMPL; }
    // Accepted and dropped, unlike the neighbouring property calls, which answer E_NOTIMPL.
    HRESULT put_ErrorInterface(IDispatch*) override { return S_OK; }
    HRESULT GetDefaultPreferences(IDispatch**) override { return E_NOTIMPL; }
    HRESULT GenerateAlternates(IDispatch*, IDispatch*, IDispatch*, UINT, UINT, UINT,
                               IDispatch*) override {
        return E_NOTIMPL;
    }
    // Fine POS 1 is a noun, 2 a word the engine does not know; others it cannot name.
    HRESULT GetHighLevelPOSName(UINT pos, BSTR* name) override {
        // An unknown number fails the call, while 2 succeeds with the name "Unknown", so callers
        // meet both cases.
        if (pos != 1 && pos != 2) return E_INVALIDARG;
        return BStr(pos == 1 ? u"Noun" : u"Unknown").copy_to(name);
    }
    HRESULT Translate(BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT TranslateOneSentence(BSTR, BSTR*) override { return E_NOTIMPL; }
    // Runs on the document's worker thread: reads the sentence, waits for the gate, writes
    // what translate makes of it and reports the end.
    HRESULT StartTranslation(IDispatch* source, IDispatch* sink, IDispatch* progress, IDispatch*,
                             IDispatch** request) override {
        *request = nullptr;
        // Without a translate function the engine counts as one that can't do this. The request is
        // already null by then and stays null on success too.
        if (!translate) return E_NOTIMPL;
        // All three interfaces are fetched before the sentence is read, so a missing one ends the
        // call with nothing recorded or written.
        ComPtr<IPOSSettingTranslationSource> reader;
        ComPtr<IFancyTranslationSink> writer;
        ComPtr<ISimpleTranslationProgress> done;
        if (FAILED(source->QueryInterface(IID_IPOSSettingTranslationSource, reader.put_void())) ||
            FAILED(sink->QueryInterface(IID_IFancyTranslationSink, writer.put_void())) ||
            FAILED(progress->QueryInterface(IID_ISimpleTranslationProgress, done.put_void())))
            return E_NOINTERFACE;
        BStr text;
        Variant starts, lengths, names;
        if (FAILED(reader->ReadSentence(text.put(), &starts, &lengths, &names))) return E_FAIL;
        {
            // The lock covers only the push and is released before the wait below. Held longer, it
            // would block Translated() on the test's thread for as long as the gate is closed.
            std::lock_guard lock(mutex_);
            translated_.push_back(text.Str());
        }
        // The wait ends after 20 seconds even if the gate stays closed, and the translation then
        // goes on. This keeps a test that forgets the gate from hanging for good.
        WaitForSingleObject(gate_, 20000);
        // Called on the worker thread and outside the lock, so whatever the function shares with
        // the test needs its own protection.
        const Translation result = translate(text.Str());
        // A failure leaves the sink unwritten and never calls Done; the caller learns of it from
        // the result alone.
        if (result.fail) return E_FAIL;
        AlignmentArrays arrays;
        SharedWordEntriesToSafeArrays(result.entries, &arrays);
        BStr out(result.text);
        writer->WriteSentence(arrays.entryDictIDs, arrays.entryDictWordLens, arrays.sourceStarts,
                              arrays.sourceLengths, arrays.sourcePartsOfSpeech,
                              arrays.sourceEntries, arrays.targetStarts, arrays.targetLengths,
                              arrays.targetPartsOfSpeech, arrays.targetEntries, 0, out.get());
        // Comes after the sentence is written, so the text is there when the end is reported. An
        // end that is not normal reports 0, but its text has been written as well.
        done->Done(result.normal ? 1 : 0);
        return S_OK;
    }

    // The registry: the names, and an adjustment that keeps the settings (or the test's).
    HRESULT GetSettablePOSNames(VARIANT* names) override {
        // Read from the field at each call, so a test can change or clear the names between two
        // menus.
        MakeBstrSafeArrayVariant(posNames, names);
        return S_OK;
    }
    HRESULT AdjustPOSes(BSTR, VARIANT* starts, VARIANT* lengths, VARIANT* parts) override {
        ++adjustCalls;
        // Without a function the three arrays stay untouched and the settings stand as they were;
        // the call is counted all the same.
        if (!adjust) return S_OK;
        std::vector<std::uint32_t> s, l;
        std::vector<std::u16string> p;
        // The function starts from three empty lists and doesn't see the old settings, so it must
        // give the complete new set, with lists of equal length.
        adjust(s, l, p);
        // The arguments come in holding arrays. Clearing frees these before new ones are put in
        // their place; without it they would leak.
        VariantClear(starts);
        VariantClear(lengths);
        VariantClear(parts);
        MakeUIntSafeArrayVariant(s.data(), s.size(), starts);
        MakeUIntSafeArrayVariant(l.data(), l.size(), lengths);
        MakeBstrSafeArrayVariant(p, parts);
        return S_OK;
    }
    std::vector<std::u16string> posNames{u"Noun", u"Verb"};

    // Undefined words: those that begin with 'q' or 'Q', found by the rule over what it reads.
    HRESULT GetNextUndefinedWord(IUnknown* source, UINT* offset, UINT* length, IUnknown*) override {
        ComPtr<IDispatch> reader;
        if (FAILED(source->QueryInterface(IID_IDispatch, reader.put_void()))) return E_FAIL;
        std::u16string text;
        if (FAILED(ReadAll(reader.get(), text))) return E_FAIL;
        *offset = *length = 0;
        // A function from the test replaces the whole search. Offset and length are already 0, so
        // it need only set them when it has a word.
        if (undefinedAnswer) return undefinedAnswer(text, offset, length);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A word starts where no letter stands before it: "a qix." gives offset 2 and length
            // 3, while the q in "aqua" is skipped because of the "a" before it.
            const bool starts = (text[i] == u'q' || text[i] == u'Q') &&
                                (i == 0 || !std::isalpha(static_cast<unsigned char>(text[i - 1])));
            if (!starts) continue;
            std::size_t end = i;
            // The limit of 128 keeps the word to ASCII letters and stops a wider character from
            // being cut down to a byte that looks like a letter.
            while (end < text.size() && text[end] < 128 &&
                   std::isalpha(static_cast<unsigned char>(text[end])))
                ++end;
            *offset = static_cast<UINT>(i);
            *length = static_cast<UINT>(end - i);
            return S_OK;
        }
        // Success with length 0 means that the text has no undefined word.
        return S_OK;
    }
    HRESULT GuessPossibleMisspellings(BSTR, VARIANT*) override { return E_NOTIMPL; }
    std::function<HRESULT(const std::u16string&, UINT*, UINT*)> undefinedAnswer;

    // Alternatives: the test's list object; what the engine was asked about.
    HRESULT GenerateAlternateWords(BSTR, UINT start, UINT end, UINT, BSTR target, UINT, UINT,
                                   IDispatch** list) override {
        *list = nullptr;
        if (!alternatives) return E_NOTIMPL;
        // Holds only the latest question, and is written only when there is a list to give; a
        // refused call leaves the earlier one in place.
        askedWord = {start, end, std::u16string(bstr_view(target))};
        *list = alternatives.get();
        (*list)->AddRef();
        return S_OK;
    }
    struct AskedWord {
        UINT start = 0, end = 0;
        std::u16string target;
    } askedWord;
    // The engine keeps its own reference and adds one for the caller at each answer, so the same
    // list can be given out repeatedly.
    ComPtr<IDispatch> alternatives;
    std::function<void(std::vector<std::uint32_t>&, std::vector<std::uint32_t>&,
                       std::vector<std::u16string>&)>
        adjust;
    int adjustCalls = 0;

    // The defaults describe a translation that succeeds, so a test sets only the text and, where
    // needed, the entries.
    struct Translation {
        std::u16string text;
        SharedWordEntries entries;
        bool normal = true;
        bool fail = false;
    };
    std::function<Translation(const std::u16string& crlfSource)> translate;
    // Translations wait while the gate is closed.
    void CloseGate() { ResetEvent(gate_); }
    // The event is reset by hand only, so an open gate lets through the waiting translation and
    // all later ones until it is closed.
    void OpenGate() { SetEvent(gate_); }
    // Returns a copy made under the lock, since the worker may add a sentence while the test looks
    // at the list.
    std::vector<std::u16string> Translated() {
        std::lock_guard lock(mutex_);
        return translated_;
    }
    ~FinderEngine() override {
        OpenGate();
        CloseHandle(gate_);
    }

    std::vector<std::u16string> reads;
    bool failing = false;

  private:
    HRESULT ReadAll(IDispatch* source, std::u16string& text) {
        ComPtr<ITranslationSource> reader;
        if (FAILED(source->QueryInterface(IID_ITranslationSource, reader.put_void())))
            return E_FAIL;
        // A source gives its text in pieces and an empty piece marks the end. If a piece fails,
        // the text so far is not added to reads.
        for (;;) {
            BStr piece;
            if (FAILED(reader->ReadCharacters(piece.put()))) return E_FAIL;
            if (piece.empty()) break;
            text += piece.View();
        }
        reads.push_back(text);
        return S_OK;
    }

    Rule rule_;
    std::mutex mutex_;
    std::vector<std::u16string> translated_;
    // Starts set, which means open: translations wait only after a test has closed the gate.
    HANDLE gate_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
};

// Ends after each ". " and, when asked, at the end of the text.
inline FinderEngine::Rule PeriodEnds(bool atTextEnd = true) {
    // Captures the flag by value because the rule is stored in the engine and outlives this call.
    return [atTextEnd](std::u16string_view text) {
        std::vector<std::uint32_t> ends;
        // Written as i + 1 < size because size - 1 would wrap around for an empty text. An end
        // lies behind the period and its blank: in "A. B." the period at 1 gives 3, and the end of
        // the text adds 5.
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == u'.' && text[i + 1] == u' ')
                ends.push_back(static_cast<std::uint32_t>(i + 2));
        // The comparison avoids a duplicate: "A. " already ends at 3, its size, so nothing is
        // added. An empty text has no ends.
        if (atTextEnd && !text.empty() && (ends.empty() || ends.back() != text.size()))
            ends.push_back(static_cast<std::uint32_t>(text.size()));
        return ends;
    };
}

// The document with its sentence-end finder replaced when the test gives one.
class TestDocument : public TranslatorAssistantDoc {
  public:
    using TranslatorAssistantDoc::TranslatorAssistantDoc;
    ComPtr<ITranslationEngine3> GetTranslationEngine() override {
        // Looked up at each call, so a finder set after the document was made takes effect at
        // once. The cast picks one of the engine's many interface bases.
        if (finder)
            return ComPtr<ITranslationEngine3>(static_cast<ITranslationEngine3*>(finder.get()));
        return TranslatorAssistantDoc::GetTranslationEngine();
    }
    bool HasEngineObject() override { return finder || TranslatorAssistantDoc::HasEngineObject(); }
    // The engine's dictionary list while a finder stands in for the engine.
    std::vector<std::u16string> EngineDictionaryList() override {
        // With a finder the list comes from the test alone and is empty until it is filled; the
        // real engine isn't asked.
        if (finder) return dictionaries;
        return TranslatorAssistantDoc::EngineDictionaryList();
    }
    ComPtr<FinderEngine> finder;
    std::vector<std::u16string> dictionaries;
};

// Gives each test its own folder, scripted interface and document. Tests without UseFinder work
// with the document's own engine lookup.
class DocumentTest : public desktop_test::EngineSuiteTest {
  protected:
    void SetUp() override {
        EngineSuiteTest::SetUp();
        folder_ = std::filesystem::path(home_.Path()) / "files";
        std::filesystem::create_directories(folder_);
        // Made last, because the base set-up has to run first and the document is given the
        // interface and the idle owner.
        document_.emplace(ui_, &idle_);
    }
    void TearDown() override {
        // The document goes before the base class takes down its set-up, the reverse of the order
        // in SetUp.
        document_.reset();
        EngineSuiteTest::TearDown();
    }
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = folder_ / name;
        // Binary mode keeps the bytes as given; text mode on Windows would turn each \n into \r\n.
        // The temporary stream closes at the end of the statement, so the file is complete when
        // its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    TestDocument& Doc() { return *document_; }
    // Makes a new engine each time, so counters, reads and settings of an earlier finder don't
    // carry over.
    void UseFinder(FinderEngine::Rule rule) { Doc().finder = make_com<FinderEngine>(rule); }

    ScriptedUserInterface ui_;
    IdleOwner idle_;
    std::filesystem::path folder_;
    std::optional<TestDocument> document_;
};

}  // namespace document_test
