/*
 * Answers the COM calls of the Japanese-to-English engine object: translation, alternates,
 * sentence ends, markup contexts and small questions about the engine. A typical call checks its
 * out pointer, takes the style, hands the text to a translation chain, sentence finder or
 * background job, and turns exceptions into an HRESULT at its edge. Translate waits for its job on
 * the engine's worker, while StartTranslation hands the running job to the caller. The style and
 * the error callback are shared between threads; lock_ guards them, and methods copy them out
 * under it before any long work. Default styles are built from dictionary lists that are read once
 * per process.
 */
#include "je-server/server/translation_engine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/standard_dictionary_lists.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/frame/translation_preferences.h"
#include "engine-server/markup/markup_detector_chains.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"
#include "engine-server/server/background_translation.h"
#include "engine-server/server/memory_translation_objects.h"
#include "engine-server/server/sgml_document.h"
#include "engine-server/server/text_questions.h"
#include "engine-server/server/translation_context.h"
#include "engine-server/server/translation_engine_specification.h"
#include "framework/document-model/alignment_arrays.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/browsing/dictionary_browsing_manager.h"
#include "je-server/chains/document_input_settings.h"
#include "je-server/chains/eos_detector.h"
#include "je-server/chains/eos_detector_sgml.h"
#include "je-server/chains/sgml_translation_chain.h"
#include "je-server/chains/simple_piggy_translate_helper.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "je-server/engine/high_level_pos_names.h"
#include "je-server/server/alternate_words_info.h"
#include "je-server/server/halvorn_failure.h"
#include "je-server/server/je_background_run.h"
#include "je-server/server/je_engine_identity.h"
#include "je-server/server/je_style_checks.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/remote_object.h"
#include "platform/com/server_module.h"
#include "platform/win32/codepage.h"

namespace je {

namespace {

// The names FeatureSupported says yes to. A name is compared without regard to ASCII case, and one
// that isn't listed here gets the answer 0.
constexpr std::array<std::u16string_view, 5> kSupportedFeatures = {
    u"TMAs", u"UDs", u"AddWordToUDCommand", u"AddSentencesToTMA",
    u"InflectOtherWordFromAlternateWord"};

// Holds bare pointers, which is fine for the string literals of the table below; text built at run
// time would have to outlive the table.
struct Option {
    const char16_t* name;
    const char16_t* value;
};

// The fixed defaults after the dictionary list; the upper-case ones are the
// engine library's own settings.
constexpr Option kDefaultOptions[] = {
    {u"HTML", u"0"},
    {u"SGML", u"0"},
    {u"HandleInputEMailPrefixes", u"1"},
    {u"UseLearning", u"0"},
    {u"DontLearnChoice", u"0"},
    {u"LearningFile_0", u""},
    {u"UseFuzzy", u"0"},
    {u"FuzzyStrength", u"90"},
    {u"MULTIDIC_SRCH_MODE", u"Merge_All"},
    {u"META_HEADER_FIX", u"no"},
    {u"PARS_SAHEN", u"present"},
    {u"BCON_DELIM", u"Null"},
    {u"SOKUON_MODE", u"ON3"},
    {u"GENE_LIST", u"imperative"},
    {u"TRAN_NO_SUBJ", u"passive"},
    {u"GENE_IMP", u"do"},
    {u"IMP_SUBJ", u"should"},
    {u"TRAN_CST", u"make"},
    {u"GENE_ARTCL", u"Default"},
    {u"ENGM_COMPN", u"hyphen"},
    {u"TRAN_ABBR", u"yes"},
    {u"TRAN_SAHEN", u"verb"},
    {u"TRAN_RENGO", u"noun"},
    {u"TRAN_TEIRU_PF", u"perfective"},
    {u"TRAN_TEIRU_PG", u"progressive"},
    {u"TRAN_SARETA", u"past"},
    {u"GENE_NADONO", u"such_as"},
    {u"ENGM_TITLE_CAP", u"head"},
    {u"TRAN_NIHA", u"how"},
    {u"TRAN_SAHEN_TITLE", u"noun"},
    {u"KATA_ROMAN", u"OFF"},
    {u"DOCU_KIND", u"Null"},
};

constexpr std::u16string_view kBuiltInSystemDictionary =
    u"builtin://Zentrovia J to E Dictionary.sdje";

// The plain text of GenerateAlternates: its normal translation, then the engine's others.
class MyXlator final : public SimplePiggyTranslateHelperWithProgressAndNormalSink {
  public:
    // GenerateAlternates turns away a maximum of 0 or 1 before it gets here, so the number kept is
    // at least 2.
    MyXlator(IUnknown* source, IUnknown* sink, IUnknown* preferences, IUnknown* errorObject,
             unsigned maxAlternates)
        : SimplePiggyTranslateHelperWithProgressAndNormalSink(source, sink, nullptr, preferences,
                                                              errorObject),
          maxAlternates_(maxAlternates) {}

  protected:
    // Adds the alternatives sentence by sentence, so in the sink they follow their own sentence
    // and are not gathered at the end of the text.
    void AfterSentence(std::u16string_view sentence) override {
        EmitAlternatives(sentence, maxAlternates_);
    }

  private:
    unsigned maxAlternates_;
};

}  // namespace

// Throws instead of returning a code, so a caller at the COM edge has to catch, as
// GetDefaultPreferences does. An object that doesn't offer the preferences interface ends in
// E_NOINTERFACE before anything is written to it.
void BuildJEDefaultPreferences(IDispatch* preferences,
                               const std::vector<std::u16string>& defaultDictionaries) {
    TranslationPreferencesRef style(preferences);
    if (!style.Preferences()) throw HResultError(E_NOINTERFACE);
    std::vector<std::u16string> dictionaries = defaultDictionaries;
    // The built-in dictionary goes behind the ones from the list: two default names give three
    // dictionaries with the built-in one last, and an empty list still leaves this one.
    dictionaries.emplace_back(kBuiltInSystemDictionary);
    style.SetIndexedPreferenceList(u"Dictionary_", dictionaries);
    for (const Option& option : kDefaultOptions) style.SetPreference(option.name, option.value);
}

const std::vector<std::u16string>& JEDefaultDictionaries() {
    // Read on the first call and kept for the life of the process; the language makes that first
    // call safe between threads. A later change of the file shows only after a restart, and a file
    // that can't be read gives an empty list, not an error.
    static const std::vector<std::u16string> list = [] {
        std::vector<std::u16string> names;
        std::vector<std::string> lines;
        if (ReadLines(JEProgramFolder() / "Default.ztinf", lines))
            for (const std::string& line : lines)
                names.push_back(MultiByteToWide(kShiftJISCodePage, line));
        return names;
    }();
    return list;
}

const TechnicalDictionaryList& JETechnicalDictionaries() {
    // Also read once per process. Names and values are two parallel lists, so entry i of one
    // belongs to entry i of the other.
    static const TechnicalDictionaryList list = [] {
        TechnicalDictionaryList read;
        std::vector<std::string> lines;
        if (!ReadLines(JEProgramFolder() / "TechDicts.ztinf", lines)) return read;
        for (std::string& line : lines) {
            // Splits at the first tab only, so a value may contain tabs itself: "law", tab, "a",
            // tab, "b" gives the name LAW and the value "a", tab, "b".
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            std::string name = line.substr(0, tab), value = line.substr(tab + 1);
            // A line is dropped whole when it has no tab or either side is empty. Storing just one
            // half would shift the two lists against each other from there on.
            if (name.empty() || value.empty()) continue;
            for (char& c : name)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            read.names.push_back(MultiByteToWide(kShiftJISCodePage, name));
            read.values.push_back(MultiByteToWide(kShiftJISCodePage, value));
        }
        return read;
    }();
    return list;
}

// The dictionary list has to be set before the body runs, since GetDefaultPreferences builds the
// style from it. A failure there doesn't fail the construction: preferences_ stays empty, and
// EnsurePreferences tries again when a call needs a style.
TranslationEngine::TranslationEngine()
    : defaultDictionaries_(JEDefaultDictionaries()),
      builtInDictionaries_(LoadBuiltInDictionaryList()),
      technicalDictionaryNames_(JETechnicalDictionaries().names),
      technicalDictionaryValues_(JETechnicalDictionaries().values) {
    ComPtr<IDispatch> defaults;
    if (SUCCEEDED(GetDefaultPreferences(defaults.put()))) preferences_ = defaults;
}

const DispatchTable<TranslationEngine>& TranslationEngine::DispatchTableOf(REFIID iid) {
    return DescribedDispatchTableOf<TranslationEngine, ITranslationEngine3, IAlternateWord3,
                                    IAlternateTranslation2, IFinePOSInfo, ISentenceEndFinder3,
                                    IFeaturesSupported, IZentroviaFileAnalyzer,
                                    IDictionaryBrowsingFinder, ITMAEditing,
                                    IZTDictionaryInformation, ITranslationContextProducer>(iid);
}

// ---- ITranslationEngine3

HRESULT TranslationEngine::get_TranslationEngineSpecification(IDispatch** spec) {
    if (!spec) return E_POINTER;
    try {
        // The cast chooses the interface through which the engine is seen as an IDispatch. The
        // specification object is given this engine, so it can refer back to it.
        ComPtr<IDispatch> engine(static_cast<ITranslationEngine3*>(this));
        auto object = make_com<TranslationEngineSpecification>(engine.get(), kJEEngineIdentity);
        *spec = static_cast<ITranslationEngineSpecification*>(object.detach());
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT TranslationEngine::ShallowClone(IDispatch**) { return E_NOTIMPL; }

// Gives the current style, building the default one if there is none, and null if that fails. The
// defaults are built between the two locked sections, so other calls don't wait for it; a style
// set through put_Preferences in the meantime is kept too, and the one just built is dropped.
ComPtr<IDispatch> TranslationEngine::EnsurePreferences() {
    {
        std::lock_guard lock(lock_);
        if (preferences_) return preferences_;
    }
    ComPtr<IDispatch> made;
    if (FAILED(GetDefaultPreferences(made.put()))) return nullptr;
    std::lock_guard lock(lock_);
    // Of two first callers, the second keeps the first one's object.
    if (!preferences_) preferences_ = made;
    return preferences_;
}

// Unlike EnsurePreferences this builds nothing: without a style the caller gets null and S_OK. The
// copy takes a reference of its own, and detach passes that reference on to the caller.
HRESULT TranslationEngine::get_Preferences(IDispatch** prefs) {
    if (!prefs) return E_POINTER;
    std::lock_guard lock(lock_);
    *prefs = ComPtr<IDispatch>(preferences_).detach();
    return S_OK;
}

HRESULT TranslationEngine::put_Preferences(IDispatch* prefs) {
    // Declared before the lock so that it is destroyed after it. The swap leaves the old style in
    // this variable, and its release, which may run foreign code or call another process, then
    // happens with lock_ already free. Null is accepted and clears the style, so the next
    // EnsurePreferences builds the default one.
    ComPtr<IDispatch> replaced(prefs);
    std::lock_guard lock(lock_);
    preferences_.swap(replaced);
    return S_OK;
}

HRESULT TranslationEngine::get_ErrorInterface(IDispatch** ErrorInterface) {
    if (!ErrorInterface) return E_POINTER;
    *ErrorInterface = ErrorCallback().detach();
    return S_OK;
}

HRESULT TranslationEngine::put_ErrorInterface(IDispatch* ErrorInterface) {
    // The same order as in put_Preferences: the old callback is released after the lock is gone.
    // Null takes the callback away.
    ComPtr<IDispatch> replaced(ErrorInterface);
    std::lock_guard lock(lock_);
    errorInterface_.swap(replaced);
    return S_OK;
}

// Returns a counted copy, not a reference to the member, so the callback stays alive for a
// translation that is using it even if another thread replaces it meanwhile.
ComPtr<IDispatch> TranslationEngine::ErrorCallback() const {
    std::lock_guard lock(lock_);
    return errorInterface_;
}

// Makes a new object on each call, so changing the result doesn't touch the style the engine uses
// until it is passed to put_Preferences. The out pointer is written only once the style is
// complete.
HRESULT TranslationEngine::GetDefaultPreferences(IDispatch** prefs) {
    if (!prefs) return E_INVALIDARG;
    try {
        auto object = make_com<TranslationPreferences>(JETranslationStyleKinds());
        ComPtr<IDispatch> dispatch(static_cast<ITranslationPreferences2*>(object.get()));
        BuildJEDefaultPreferences(dispatch.get(), defaultDictionaries_);
        *prefs = dispatch.detach();
        return S_OK;
    } catch (...) {
        return HalvornFailureResult();
    }
}

// The blocking form of a translation: memory objects stand in for source and sink, a background
// job does the work, and this thread waits for it. What goes wrong while starting is turned into a
// code by HalvornFailureResult; outside that part, an HResultError keeps its own code and anything
// else becomes E_INVALIDARG.
HRESULT TranslationEngine::Translate(BSTR sourceText, BSTR* translatedText) {
    if (!translatedText) return E_POINTER;
    *translatedText = nullptr;
    try {
        auto source = make_com<MemoryTranslationSource>(std::u16string(bstr_view(sourceText)));
        auto sink = make_com<MemoryTranslationSink>();
        // Declared before the job, whose release waits for the worker that signals it.
        CompletionSignal done;
        auto progress = make_com<TranslationEngineProgress>(&done);
        ComPtr<BackgroundTranslation> job;
        HRESULT hr = S_OK;
        try {
            VerifyRequiredCodePage(ErrorCallback().get());
            ComPtr<IDispatch> prefs = EnsurePreferences();
            job = make_com<BackgroundTranslation>(MakeJEBackgroundRun);
            // A translation asked for from the worker's own thread (a callback of the one
            // that runs) gets a thread of its own: the worker is busy.
            hr = worker_.IsWorkerThread()
                     ? job->Start(prefs.get(), source.get(), sink.get(), progress.get(),
                                  ErrorCallback().get(), nullptr)
                     : job->StartOn(worker_, prefs.get(), source.get(), sink.get(), progress.get(),
                                    ErrorCallback().get(), nullptr);
        } catch (...) {
            return HalvornFailureResult();
        }
        // This return has to come before the wait: a job that did not start would never signal
        // done, and the loop below would have no end.
        if (FAILED(hr)) return hr;
        // A caller in another process that gave up waiting ends the translation.
        bool canceled = false;
        // Waits in steps of 100 ms so that a canceled call is noticed soon. After Terminate, which
        // is called once, the loop goes on until the job signals its end, because the progress
        // object still points to done on this stack.
        while (!done.WaitFor(std::chrono::milliseconds(100))) {
            if (!canceled && CoTestCancel() == RPC_E_CALL_CANCELED) {
                canceled = true;
                job->Terminate();
            }
        }
        if (canceled) return RPC_E_CALL_CANCELED;
        // The failure was reported to the error callback; the call says so too.
        hr = job->Result();
        // Checked before the text is read, so a failed translation returns its code and not the
        // part that had reached the sink.
        if (FAILED(hr)) return hr;
        // The text is handed out only here; on the earlier returns the caller finds the null set
        // at the start.
        return ReturnText(sink->Text(), translatedText);
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_INVALIDARG;
    }
}

// The text isn't checked or cut: if it holds several sentences, all of it goes through Translate.
HRESULT TranslationEngine::TranslateOneSentence(BSTR sourceText, BSTR* translatedText) {
    return Translate(sourceText, translatedText);
}

HRESULT TranslationEngine::StartTranslation(IDispatch* translationSource,
                                            IDispatch* translationSink,
                                            IDispatch* translationProgress, IDispatch* startContext,
                                            IDispatch** backgroundTranslation) {
    // The caller's own source, sink and progress objects are used here, and nothing is waited for.
    // The job is started with Start and not on worker_, so it neither holds up a Translate running
    // there nor waits for one.
    if (!backgroundTranslation) return E_POINTER;
    *backgroundTranslation = nullptr;
    try {
        VerifyRequiredCodePage(ErrorCallback().get());
        ComPtr<IDispatch> prefs = EnsurePreferences();
        auto job = make_com<BackgroundTranslation>(MakeJEBackgroundRun);
        HRESULT hr = job->Start(prefs.get(), translationSource, translationSink,
                                translationProgress, ErrorCallback().get(), startContext);
        // On a failed start the job is released on return and the caller keeps the null set above.
        // After success, detach passes this function's reference to the caller, which from then on
        // owns the job.
        if (FAILED(hr)) return hr;
        *backgroundTranslation = static_cast<IBackgroundTranslation2*>(job.detach());
        return S_OK;
    } catch (...) {
        return HalvornFailureResult();
    }
}

// ---- IAlternateWord3

HRESULT TranslationEngine::GenerateAlternateWords(BSTR origSrcSentence, UINT srcWordStart, UINT,
                                                  UINT, BSTR, UINT, UINT dictWordLen,
                                                  IDispatch** alternateWordsInfo) {
    // Of the arguments describing the word, only the sentence, the start and dictWordLen are used;
    // the four unnamed ones are ignored, but their places have to stay because they are part of
    // the COM signature.
    if (!alternateWordsInfo) return E_POINTER;
    *alternateWordsInfo = nullptr;
    try {
        VerifyRequiredCodePage(ErrorCallback().get());
        ComPtr<IDispatch> prefs = EnsurePreferences();
        // Tested on the text itself, so an empty sentence is refused here and never reaches the
        // info object.
        if (bstr_view(origSrcSentence).empty()) return E_INVALIDARG;
        auto info = make_com<AlternateWordsInfoObject>(
            prefs.get(), std::u16string(bstr_view(origSrcSentence)), static_cast<int>(srcWordStart),
            static_cast<int>(dictWordLen));
        *alternateWordsInfo = static_cast<IAlternateWordsInfo2*>(info.detach());
        return S_OK;
    } catch (...) {
        return HalvornFailureResult();
    }
}

// ---- IAlternateTranslation2

HRESULT TranslationEngine::GenerateAlternates(IDispatch* translationSrc, IDispatch* translationSink,
                                              IDispatch*, UINT maxAlternates, UINT selStart,
                                              UINT selEnd, IDispatch* ErrorInterface) {
    // The normal translation is given in any case, so a request for 0 or 1 leaves no room for an
    // alternate and is refused; 2 is the smallest number accepted.
    if (maxAlternates <= 1) return E_INVALIDARG;
    try {
        // Takes the style as it stands and doesn't build a default one as EnsurePreferences would,
        // so prefs may be null from here on.
        ComPtr<IDispatch> prefs;
        {
            std::lock_guard lock(lock_);
            prefs = preferences_;
        }
        if (ReadDocumentInputSettings(prefs.get()).IsDocument()) {
            // Warnings of the markup go to the caller's error object, else to the engine's.
            const ComPtr<IDispatch> errors =
                ErrorInterface ? ComPtr<IDispatch>(ErrorInterface) : ErrorCallback();
            // The selection is used only in this document branch; plain text below gets alternates
            // for what the source holds. The maximum is clamped before the cast: 4294967295
            // becomes 2147483647 and not a negative number.
            HalvornSGMLAltTranslationChainHelper helper(
                translationSrc, prefs.get(), translationSink, nullptr, {}, errors.get(),
                static_cast<std::int32_t>(selStart), static_cast<std::int32_t>(selEnd),
                static_cast<std::int32_t>(std::min<UINT>(maxAlternates, INT32_MAX)));
            helper.Run();
            return S_OK;
        }
        // Plain text reports to the caller's error object alone; the engine's own callback is no
        // fallback here, as it is for documents.
        MyXlator translator(translationSrc, translationSink, prefs.get(), ErrorInterface,
                            maxAlternates);
        translator.Step();
        return S_OK;
    } catch (...) {
        return HalvornFailureResult();
    }
}

// ---- Sentence ends and context

namespace {

// The detector of the document mode: plain text, HTML or SGML.
SentenceTextFinder SentenceFinderFor(const DocumentInputSettings& settings, IUnknown* errors) {
    // HTML is asked first, so a style with both modes on is treated as HTML. The function returned
    // holds the error object as a bare pointer and must not outlive it; the callers below use it
    // within the same call.
    if (settings.html)
        return [errors](Producer* characters, std::uint64_t skip) {
            return NextSentenceTextInHTML(characters, skip, errors);
        };
    // The location of the markup scheme is worked out once, when the finder is made, and copied
    // into it. The finder therefore doesn't refer to settings, which is a temporary in the
    // callers.
    if (settings.sgml)
        return [errors, scheme = DocumentMarkupSchemeLocation(settings)](Producer* characters,
                                                                         std::uint64_t skip) {
            return NextSentenceTextInSGML(characters, scheme, skip, errors);
        };
    // Counter and store are new for each search, so nothing of an earlier search carries over into
    // the next one.
    return [](Producer* characters, std::uint64_t skip) {
        TokenIdCounter counter;
        TokenTextStore store;
        return NextSentenceText(characters, skip, &counter, &store);
    };
}

}  // namespace

// Two try blocks, because a failure has to do two things: the inner one reports it to the caller's
// error object and throws it on, the outer one turns it into E_FAIL. The outer block also catches
// an exception thrown by the reporting itself, which must not cross the COM border.
HRESULT TranslationEngine::FindNextEnd(IDispatch* translationSource, UINT startFrom,
                                       IDispatch* ErrorInterface, UINT* sentenceEnd) {
    if (!translationSource) return E_INVALIDARG;
    if (!sentenceEnd) return E_POINTER;
    try {
        try {
            VerifyRequiredCodePage(ErrorInterface);
            ComPtr<IDispatch> prefs = EnsurePreferences();
            *sentenceEnd = FindNextSentenceEnd(
                translationSource, startFrom,
                SentenceFinderFor(ReadDocumentInputSettings(prefs.get()), ErrorInterface));
            return S_OK;
        } catch (...) {
            ITranslationErrorHelper helper(ErrorInterface);
            ReportHalvornFailure(helper);
            throw;
        }
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT TranslationEngine::FindNextEndsTimed(IDispatch* translationSource, UINT startFrom,
                                             IDispatch* ErrorInterface, UINT millisec,
                                             VARIANT* sentenceEnds) {
    if (!translationSource) return E_INVALIDARG;
    if (!sentenceEnds) return E_POINTER;
    try {
        VerifyRequiredCodePage(ErrorInterface);
        ComPtr<IDispatch> prefs = EnsurePreferences();
        // Looks for several ends in one call, with millisec as the time allowed for it, which
        // saves a client in another process a round trip for each sentence.
        const std::vector<std::uint32_t> ends = FindNextSentenceEnds(
            translationSource, startFrom, std::chrono::milliseconds(millisec),
            SentenceFinderFor(ReadDocumentInputSettings(prefs.get()), ErrorInterface));
        // The array is built in a local variant and moved out last, so a failure on the way leaves
        // the caller's variant untouched. Here the code from ReportHalvornFailure is returned,
        // whereas FindNextEnd reduces it to E_FAIL.
        Variant list;
        MakeUIntSafeArrayVariant(ends.data(), ends.size(), &list);
        list.detach(sentenceEnds);
        return S_OK;
    } catch (...) {
        ITranslationErrorHelper helper(ErrorInterface);
        return ReportHalvornFailure(helper);
    }
}

// Any non-zero HTML value gives 1, otherwise the number of the SGML setting itself is returned:
// HTML "0" with SGML "2" gives 2, and the default style, with both at "0", gives 0. A missing
// style isn't an error for the caller, who gets S_OK and 0.
HRESULT TranslationEngine::HasContext(LONG* result) {
    if (!result) return E_POINTER;
    *result = 0;
    try {
        ComPtr<IDispatch> prefs;
        {
            std::lock_guard lock(lock_);
            prefs = preferences_;
        }
        TranslationPreferencesRef style(prefs.get());
        const int html = LeadingDecimalNumber(style.GetPreferenceOrEmpty(u"HTML"));
        *result = html != 0 ? 1 : LeadingDecimalNumber(style.GetPreferenceOrEmpty(u"SGML"));
    } catch (...) {
        // No preferences: no context.
    }
    return S_OK;
}

// Tells a later translation in which markup state this piece of text ends, so that a document can
// be translated in parts. The state starts from the strings of initialContext and is carried
// through the text of the source.
HRESULT TranslationEngine::BuildContext(IDispatch* initialContext, IDispatch* translationSource,
                                        IDispatch** resultContext) {
    if (!translationSource) return E_INVALIDARG;
    if (!resultContext) return E_POINTER;
    *resultContext = nullptr;
    try {
        ComPtr<IDispatch> prefs;
        {
            std::lock_guard lock(lock_);
            prefs = preferences_;
        }
        const DocumentInputSettings settings = ReadDocumentInputSettings(prefs.get());
        std::vector<std::u16string> strings;
        // For plain text the source isn't read and the list stays empty. The caller still gets a
        // context object, not null, and need not tell the two modes apart.
        if (settings.IsDocument()) {
            StringProducer characters(ReadConvertedText(translationSource));
            strings = NextMarkupState(&characters, DocumentMarkupSchemeLocation(settings),
                                      ErrorCallback().get(), ReadContextStrings(initialContext));
        }
        auto context = make_com<TranslationContext>(std::move(strings));
        *resultContext = static_cast<IStringArrayTranslationContext*>(context.detach());
        return S_OK;
    } catch (...) {
        ITranslationErrorHelper helper(ErrorCallback().get());
        ReportHalvornFailure(helper);
        return E_FAIL;
    }
}

// ---- Small questions

HRESULT TranslationEngine::GetHighLevelPOSName(UINT fineSrcPosID, BSTR* name) {
    // Codes from 0 to 14 are passed on and larger ones become 0: 14 stays 14, 15 turns into 0.
    // Comparing before the cast also keeps a very large unsigned value from arriving as a negative
    // number.
    const int code = fineSrcPosID > 14 ? 0 : static_cast<int>(fineSrcPosID);
    return ReturnText(AnsiToWide(HighLevelPOSName(code)), name);
}

HRESULT TranslationEngine::FeatureSupported(BSTR featureName, LONG* supported) {
    if (!supported) return E_POINTER;
    *supported = 0;
    // "uds" matches "UDs" and gives 1. A null name matches nothing and is answered with 0 and
    // S_OK, like an unknown feature.
    for (std::u16string_view feature : kSupportedFeatures)
        if (featureName && EqualIgnoringAsciiCase(bstr_view(featureName), feature)) *supported = 1;
    return S_OK;
}

HRESULT TranslationEngine::AnalyzeFile(BSTR fileName, IDispatch* translationSrc,
                                       IDispatch** docTypeObject) {
    if (!docTypeObject) return E_POINTER;
    // The decision is made from the file name alone. S_OK comes back for every name, so the return
    // code doesn't tell whether a document object was made.
    if (!IsSGMLDocumentName(bstr_view(fileName))) return S_OK;
    try {
        auto document = make_com<ZentroviaSGMLDocument>(translationSrc);
        *docTypeObject = static_cast<IZentroviaSGMLDocument*>(document.detach());
    } catch (...) {
        // The caller sees no document, as for any other name.
    }
    return S_OK;
}

HRESULT TranslationEngine::GetDictionaryBrowsingInterface(IDispatch* translationPreferneces,
                                                          IDispatch** result) {
    // Works with the style passed in and not with the engine's own, so a client can browse the
    // dictionaries of a style it hasn't set here.
    if (!translationPreferneces || !result) return E_INVALIDARG;
    *result = nullptr;
    return CreateDictionaryBrowsingManager(translationPreferneces, result);
}

// COM asks this before it fetches error details. S_FALSE for the other interfaces tells a client
// that an error object found after a failed call there doesn't belong to that call.
HRESULT TranslationEngine::InterfaceSupportsErrorInfo(REFIID riid) {
    return IsEqualIID(riid, IID_ITranslationEngine3) ? S_OK : S_FALSE;
}

}  // namespace je

ComPtr<IClassFactory> MakeJETranslationEngineClassObject() {
    return make_com<ClassFactory<je::TranslationEngine>>(&EngineModuleLock());
}
