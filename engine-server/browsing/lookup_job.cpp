/*
 * Runs one dictionary lookup on a detached thread and sends the translations it finds to the
 * client's callback, followed by a null result as the end item. StartLookup hands the job to the
 * thread, and Run chooses between searches by headword, the rewriting composite and a full scan.
 * All of them lead to ReportEntry, which filters, drops duplicates and calls the client. A failing
 * HRESULT from the client becomes an exception that ends the current pass. The sets of seen keys
 * are shared by the passes of one job.
 */
#include "engine-server/browsing/lookup_job.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_set>

#include "Tarnic/Utils/ascii_case.h"
#include "ej-engine/dictionary/ud_entry.h"
#include "engine-server/browsing/lookup_result_entry.h"
#include "engine-server/browsing/ud_standalone_entry.h"
#include "engine-server/frame/engine_module.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "platform/com/apartment.h"
#include "platform/com/hresult_error.h"

namespace {

// Both bounds belong to the range. The answer decides which kind of key FirstTimeSeen uses.
bool IsUserDictionaryNumber(std::uint16_t number) { return number >= 10000 && number <= 30000; }

// A job serves one run, because Run gives up the style and the dictionaries at its end.
// moduleLock_ is the first member and so is destroyed last, after the other members have released
// what they hold.
class LookupJob {
  public:
    LookupJob(LookupRequest request, IDispatch* style, IDispatch* callback)
        : request_(std::move(request)), style_(style), callback_(callback) {}

    void RunLookup() {
        // S_FALSE, for a thread that is already initialized, counts as success and also needs its
        // CoUninitialize. A failed call must not be balanced by one.
        const bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        Run();
        if (joined) CoUninitialize();
    }

  private:
    void Run() {
        // Without the callback interface nothing could be delivered, so the job stops before it
        // opens the dictionaries and sends no end item.
        if (!callback_ || !Callback()) return;
        try {
            // Opened inside the try, so that a failure here still leads to the end item.
            dictionaries_ = std::make_shared<const StyleDictionaries>(style_.get(), nullptr);
            const bool onSource = request_.lookupOn == u"SourceText";
            if (onSource && request_.lookupMode == u"StartsWith") {
                PassWithDroppedWords(&LookupJob::PrefixMatches);
            } else if (onSource && request_.lookupMode == u"ExactMatch") {
                PassWithDroppedWords(&LookupJob::ExactMatches);
            } else if (onSource && request_.lookupMode == u"RoughMatch") {
                RoughPass();
                // Translations the rough pass has already reported are held back by FirstTimeSeen,
                // so this pass only adds to them.
                PassWithDroppedWords(&LookupJob::ExactMatches);
            } else {
                // Takes "EndsWith", "AllEntries" and lookups on translations, for which a search
                // by the start of the headword or by the whole headword does not help.
                ScanPass();
            }
        } catch (...) {
            // the end item below tells the client
        }
        // What the job holds of the dictionaries goes before the client hears
        // the end, so a client that ends the process then finds no lookup
        // still releasing them.
        dictionaries_.reset();
        seenKeys_.clear();
        seenUserEntries_.clear();
        style_.reset();
        SendEnd();
    }

    ComPtr<IDictionaryBrowsingLookupResultCallback> Callback() const {
        ComPtr<IDictionaryBrowsingLookupResultCallback> callback;
        callback_->QueryInterface(IID_IDictionaryBrowsingLookupResultCallback, callback.put_void());
        return callback;
    }

    void SendEnd() const {
        // Exceptions stop here because this runs inside a catch block and at the end of the
        // thread, where one that escaped would terminate the process.
        try {
            if (auto callback = Callback()) callback->LookupResult(nullptr);
        } catch (...) {
        }
    }

    using Finder = ej::ForwardIterator<ej::Entry_EX> (LookupJob::*)(const ej::Dictionary_EX&,
                                                                    const std::string&) const;

    ej::ForwardIterator<ej::Entry_EX> PrefixMatches(const ej::Dictionary_EX& dictionary,
                                                    const std::string& word) const {
        // The size counts bytes of the converted text, so a double-byte character counts as two.
        if (word.size() > ej::Dictionary_EX::kMaxLookupLength) return {};
        return dictionary.rep()->LookupPrefix(word);
    }

    ej::ForwardIterator<ej::Entry_EX> ExactMatches(const ej::Dictionary_EX& dictionary,
                                                   const std::string& word) const {
        return dictionary.LookupString(word);
    }

    // The text, then the text without its last word, and so on: every round
    // searches every dictionary; each hit is still tested on the whole text.
    // A failure, or a client that asks to stop, ends the pass.
    void PassWithDroppedWords(Finder finder) {
        // For "take care of" the rounds search "take care of", "take care" and "take". The shorter
        // rounds reach entries whose form adds the remaining words, since ReportEntry compares the
        // full FormText with the request.
        for (std::u16string text = request_.text; !text.empty(); text = DropLastWord(text)) {
            const std::string word = ej::ToShiftJISOrAnsi(text);
            for (const ej::Dictionary_EX& dictionary : dictionaries_->Dictionaries())
                for (auto it = (this->*finder)(dictionary, word); !it.AtEnd(); it.Next())
                    ReportEntry(it.Current(), false);
        }
    }

    // Entries found through the morphology and rewriting rules, such as the
    // base form of an inflected word. A rough pass that fails sends an end
    // item of its own; the exact pass that follows still runs.
    void RoughPass() {
        try {
            ej::Dictionary_EX composite;
            composite.InitRewritingComposite(dictionaries_->Dictionaries());
            composite.SetRememberSourceEntries(true);
            const std::string word = ej::ToShiftJISOrAnsi(request_.text);
            for (auto it = composite.LookupString(word); !it.AtEnd(); it.Next()) {
                ej::Entry_EX entry = it.Current();
                ej::Entry_EX member = composite.GetSourceEntry(entry);
                // Reporting the member's own entry gives FirstTimeSeen the same dictionary number
                // and keys as the exact pass; without it, a translation could be sent twice.
                ReportEntry(member.IsNull() ? entry : member, true);
            }
        } catch (...) {
            SendEnd();
        }
    }

    void ScanPass() {
        for (const ej::Dictionary_EX& dictionary : dictionaries_->Dictionaries())
            for (auto it = dictionary.rep()->BeginEntries(); !it.AtEnd(); it.Next())
                ReportEntry(it.Current(), false);
    }

    bool Matches(std::u16string_view candidate) const {
        return LookupTextMatches(candidate, request_.text, request_.lookupMode);
    }

    void ReportEntry(const ej::Entry_EX& entry, bool rough) {
        ComPtr<IDictionaryBrowsingLookupResultCallback> callback = Callback();
        if (!callback) throw HResultError(E_NOINTERFACE);
        const bool allEntries = request_.lookupMode == u"AllEntries";
        const ej::Dictionary_EX dictionary = entry.GetDictionary();
        for (auto fp = entry.GetFinePOSes(); !fp.AtEnd(); fp.Next()) {
            const ej::FinePOS_EX finePOS = fp.Current();
            const std::u16string headword = FormText(finePOS);
            // Rough hits skip this test because their headword may differ from the request:
            // "running" can lead to "run", which would fail the comparison.
            if (!allEntries && request_.lookupOn == u"SourceText" && !rough && !Matches(headword))
                continue;
            const std::string code = FinePOSCodeName(finePOS);
            // These codes are left out in every mode, "AllEntries" included.
            if (code == "VT31" || code == "VI16" || code == "VI19") continue;
            if (finePOS.rep().GetFinePOSFlagB(finePOS.key())) continue;
            const std::u16string posName = POSNamesOfFinePOS(finePOS).partOfSpeech;
            // "Special" entries pass any part-of-speech filter. PartsOfSpeech does not offer that
            // name, so a client could not ask for them separately.
            if (request_.lookupPOS != u"AnyPOS" && request_.lookupPOS != posName &&
                posName != u"Special")
                continue;
            for (auto par = finePOS.GetParaphrases(); !par.AtEnd(); par.Next()) {
                const ej::Paraphrase_EX translation = par.Current();
                const std::u16string text = TranslationForm(translation, u"");
                if (text.empty()) continue;
                if (!allEntries) {
                    if (request_.lookupOn == u"TranslationText" && !Matches(text)) continue;
                    if (request_.lookupOn == u"AnyText" && !Matches(headword) && !Matches(text))
                        continue;
                }
                // This test comes last because it also records the translation; one that a filter
                // rejects must not be marked as seen.
                if (!FirstTimeSeen(dictionary, finePOS, translation)) continue;
                ComPtr<IDispatch> result =
                    CreateLookupResultObject(dictionaries_, dictionary, finePOS, translation);
                HRESULT hr = callback->LookupResult(result.get());
                if (FAILED(hr)) throw HResultError(hr);  // the client asks to stop
            }
        }
    }

    // A user entry's key as one text: each field behind its length, so that no
    // two keys join to the same text.
    static std::u16string FlatKey(std::uint16_t number, const UDEntryKey& key) {
        // The fields "ab", "c" become 2 ab 1 c, while "a", "bc" become 1 a 2 bc, so they stay
        // distinct. Lengths are written in groups of 15 bits, lowest first, with the top bit set
        // on all but the last: 40000 gives 0x9C40 and then 0x0001.
        std::u16string flat(1, static_cast<char16_t>(number));
        for (const std::u16string& field : key) {
            std::size_t size = field.size();
            for (; size > 0x7FFF; size >>= 15)
                flat += static_cast<char16_t>(0x8000 | (size & 0x7FFF));
            flat += static_cast<char16_t>(size);
            flat += field;
        }
        return flat;
    }

    // Each translation is reported once per lookup, however many rounds find it.
    bool FirstTimeSeen(const ej::Dictionary_EX& dictionary, const ej::FinePOS_EX& finePOS,
                       const ej::Paraphrase_EX& translation) {
        const std::uint16_t number = dictionary.GetNumber();
        // User entries are compared by the fields of the stored entry, so two translations with
        // equal fields in one dictionary count as one. For other dictionaries the number, entry
        // text and both keys identify the translation.
        if (IsUserDictionaryNumber(number))
            return seenUserEntries_
                .insert(FlatKey(number,
                                UDEntryOrderKey(StoredUserEntry(dictionary, translation).get())))
                .second;
        return seenKeys_
            .emplace(number, finePOS.GetEntry().GetText(), finePOS.key(), translation.key())
            .second;
    }

    // The server stays up while a lookup runs, even after its manager is gone.
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    LookupRequest request_;
    ComPtr<IDispatch> style_;
    ComPtr<IDispatch> callback_;
    SharedStyleDictionaries dictionaries_;
    // An ordered set, since the standard library has no hash for tuples.
    std::set<std::tuple<std::uint16_t, std::string, ej::EntryKey, ej::EntryKey>> seenKeys_;
    std::unordered_set<std::u16string> seenUserEntries_;
};

}  // namespace

namespace LookupVocabulary {
const NameList& Ons() {
    static const NameList names{u"SourceText", u"TranslationText", u"AnyText"};
    return names;
}
const NameList& Modes() {
    static const NameList names{u"StartsWith", u"EndsWith", u"ExactMatch", u"RoughMatch",
                                u"AllEntries"};
    return names;
}
const NameList& PartsOfSpeech() {
    static const NameList names{u"AnyPOS", u"Noun",        u"Verb",        u"Adjective",
                                u"Adverb", u"Preposition", u"Conjunction", u"Prepositional Phrase"};
    return names;
}
}  // namespace LookupVocabulary

bool LookupTextMatches(std::u16string_view candidate, std::u16string_view text,
                       std::u16string_view lookupMode) {
    if (lookupMode == u"StartsWith")
        return candidate.size() >= text.size() &&
               EqualIgnoringAsciiCase(candidate.substr(0, text.size()), text);
    // The size test must come first, or the subtraction would wrap around for a candidate shorter
    // than the text.
    if (lookupMode == u"EndsWith")
        return candidate.size() >= text.size() &&
               EqualIgnoringAsciiCase(candidate.substr(candidate.size() - text.size()), text);
    if (lookupMode == u"ExactMatch" || lookupMode == u"RoughMatch")
        return EqualIgnoringAsciiCase(candidate, text);
    // "AllEntries" ends here too, which is why ReportEntry checks for that mode before it compares
    // texts.
    return false;
}

// The result is always shorter than a non-empty input, so the rounds in PassWithDroppedWords come
// to an end. A trailing space counts as a break: "take " gives "take".
std::u16string DropLastWord(std::u16string_view text) {
    const std::size_t space = text.rfind(u' ');
    return space == std::u16string_view::npos ? std::u16string()
                                              : std::u16string(text.substr(0, space));
}

void StartLookup(LookupRequest request, IDispatch* style, IDispatch* callback) {
    auto job = std::make_unique<LookupJob>(std::move(request), style, callback);
    try {
        // The closure owns the job, which therefore lives until RunLookup has returned. Nobody
        // joins the thread, so the client learns of the end only through the callback.
        std::thread([job = std::move(job)] { job->RunLookup(); }).detach();
    } catch (const std::system_error&) {
        // The thread could not be started; the job is destroyed with its closure and the caller
        // gets the error, without any callback.
        throw HResultError(E_INVALIDARG);
    }
}
