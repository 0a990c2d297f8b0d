// zt_dictionary: a user's own words for the English-to-Japanese engine. Adds, deletes, lists,
// looks up, exports and imports entries of the user dictionary the command-line translator
// uses ("My Words", in $XDG_DATA_HOME/ztpro/EJTranslation/USER), through the engine's
// dictionary service; the next translation uses them with no further step.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tarnic/Utils/code_pages.h"
#include "engine-server/browsing/entry_vocabulary.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "platform/com/bstr.h"
#include "platform/com/comobject.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/safearray.h"
#include "platform/com/variant.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/codepage.h"
#include "tools/translate_file/engine_client.h"

namespace {

constexpr const char* kProgram = "zt_dictionary";

constexpr const char* kUsage =
    "usage: zt_dictionary COMMAND [ARGUMENT...]\n"
    "Edits your own words for the English-to-Japanese translator (the user dictionary\n"
    "\"My Words\" in $XDG_DATA_HOME/ztpro/EJTranslation/USER); translations use them at once.\n"
    "\n"
    "  add ENGLISH JAPANESE [--pos POS]  add a word (POS: noun, the default, adjective,\n"
    "                                    adverb, verb for a verb with an object, which を\n"
    "                                    marks, or intransitive-verb); a word already there\n"
    "                                    gets another sense\n"
    "  delete ENGLISH [JAPANESE]         delete your entries of the word (only the one\n"
    "                                    translated JAPANESE, when given)\n"
    "  list                              your entries: English, a tab, Japanese, a tab, the\n"
    "                                    part of speech\n"
    "  lookup WORD                       the word in every dictionary the translator uses,\n"
    "                                    with all its senses\n"
    "  export FILE                       write your entries as the dictionary service's XML\n"
    "  import FILE                       add the entries of such a file (UTF-8, or UTF-16\n"
    "                                    with its byte-order mark)\n"
    "  -h, --help                        show this help\n"
    "      --version                     show the version\n";

// A mistake in the command line, as opposed to a failure of the work: main answers it with a
// pointer to --help and exit status 2 instead of 1.
class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Narrow(std::u16string_view text) { return Utf16ToUtf8(text); }
std::u16string Wide(const std::string& text) { return Utf8ToUtf16(text); }

// What the service says is wrong with an entry, one line each.
class EntryErrors final : public NoDispatchObject<ITranslationError> {
  public:
    // Each call adds one line: the message, or "error" and the code when the message is empty,
    // followed by the extra data in parentheses if the details carry some. A message "bad form"
    // with the data "xyz" becomes "bad form (xyz)".
    HRESULT LogError(LONG, LONG code, VARIANT details, VARIANT, VARIANT, VARIANT,
                     BSTR message) override {
        std::lock_guard guard(lock_);
        std::string line = Narrow(bstr_view(message));
        if (line.empty()) line = "error " + std::to_string(code);
        ComPtr<IUDValidationErrorDetails> about;
        // The type tag is tested first because pdispVal is one member of a union and means
        // something only under VT_DISPATCH.
        if (details.vt == VT_DISPATCH && details.pdispVal &&
            SUCCEEDED(details.pdispVal->QueryInterface(IID_IUDValidationErrorDetails,
                                                       about.put_void()))) {
            BStr misc;
            about->get_MiscData(misc.put());
            if (!bstr_view(misc.get()).empty()) line += " (" + Narrow(bstr_view(misc.get())) + ")";
        }
        lines_.push_back(line);
        return S_OK;
    }
    // The lines joined with "; ". An empty result means that nothing was reported, which callers
    // use to fall back to the text of the HRESULT.
    std::string Text() {
        std::lock_guard guard(lock_);
        std::string text;
        for (const std::string& line : lines_) text += (text.empty() ? "" : "; ") + line;
        return text;
    }

  private:
    std::mutex lock_;
    std::vector<std::string> lines_;
};

// The hits of one lookup, which the service sends from a thread of its own and ends with a
// null item.
class LookupHits final : public NoDispatchObject<IDictionaryBrowsingLookupResultCallback> {
  public:
    HRESULT LookupResult(IDispatch* item) override {
        std::lock_guard guard(lock_);
        if (item)
            hits_.emplace_back(item);
        else
            ended_ = true;
        // Hits wake the waiter as well as the end does; its predicate looks at ended_ alone, so it
        // goes back to sleep until the null item has come.
        ended_changed_.notify_all();
        return S_OK;
    }
    // Blocks until the end marker has arrived. The two minutes cover the whole wait and are not
    // renewed by each hit; when they run out, the hits received so far are dropped and the command
    // fails. The list is copied under the lock.
    std::vector<ComPtr<IDispatch>> Wait() {
        std::unique_lock guard(lock_);
        if (!ended_changed_.wait_for(guard, std::chrono::minutes(2), [&] { return ended_; }))
            throw std::runtime_error("the dictionary lookup did not end");
        return hits_;
    }

  private:
    std::mutex lock_;
    std::condition_variable ended_changed_;
    std::vector<ComPtr<IDispatch>> hits_;
    bool ended_ = false;
};

// Made to wrap a getter call, as in TextOf(entry->get_X(text.put()), text): the value comes by
// reference and is read only in the body, after the getter has filled it. A failed getter gives an
// empty text.
std::u16string TextOf(HRESULT hr, BStr& value) {
    return SUCCEEDED(hr) ? std::u16string(bstr_view(value.get())) : std::u16string();
}

// A text, or the texts of a list joined with commas.
std::u16string VariantText(const Variant& value) {
    if (value.vt == VT_BSTR) return std::u16string(bstr_view(value.bstrVal));
    // VT_ARRAY is a flag combined with the element type, hence the bit test. The texts "a", "" and
    // "b" give "a, b"; a value that is neither a text nor an array gives an empty result.
    if (!(value.vt & VT_ARRAY)) return {};
    std::u16string joined;
    // An array that cannot be read as texts leaves this one field empty instead of failing the
    // whole lookup.
    try {
        for (const std::u16string& text : BstrSafeArrayToStrings(value))
            if (!text.empty()) joined += (joined.empty() ? u"" : u", ") + text;
    } catch (const std::exception&) {
    }
    return joined;
}

// What --pos names, as the entry and the service's editor menus spell it. A verb with an object
// marks it with を; the entry editor's menu offers the other particles.
struct WordKind {
    // An empty field makes Add skip the step that would set it. The spellings of option are
    // repeated in the usage text and in Add's error message, so a new row needs both changed too.
    std::string_view option;
    std::u16string_view partOfSpeech, subPartOfSpeech, postposition;
    // The sub parts of speech in the editor menus' own names; empty for a word that does not
    // inflect.
    std::u16string_view menuSubType, menuAdjectiveType;
};
constexpr WordKind kWordKinds[] = {
    {"noun", u"Noun", u"", u"", u"", u""},
    {"adjective", u"Adjective", u"Plain", u"", u"AdvancedVerbSubtype_NotApplicable", u"Adj_plain"},
    {"adverb", u"Adverb", u"", u"", u"", u""},
    {"verb", u"Verb", u"Transitive", u"wo", u"VT", u"Adj_NotApplicable"},
    {"intransitive-verb", u"Verb", u"Intransitive", u"", u"VI", u"Adj_NotApplicable"},
};

// One hit as the commands show it.
struct Hit {
    // The service's own object, kept beside the texts because Delete and Export hand it back to
    // the service.
    ComPtr<IDispatch> entry;
    std::u16string dictionary, partOfSpeech, english, japanese;
};

Hit Describe(const ComPtr<IDispatch>& item) {
    Hit hit{item, {}, {}, {}, {}};
    ComPtr<IDictionaryLookupResultEntry> entry;
    // Such a hit keeps only its entry. Its dictionary name stays empty and so never equals the
    // user dictionary's, which Delete and All have checked is not empty; both pass over it.
    if (FAILED(item->QueryInterface(IID_IDictionaryLookupResultEntry, entry.put_void())))
        return hit;
    // One BStr serves both getters, since TextOf copies the text out before the next call
    // overwrites it.
    BStr text;
    hit.dictionary = TextOf(entry->get_dictionaryName(text.put()), text);
    hit.partOfSpeech = TextOf(entry->get_SourcePartOfSpeech(text.put()), text);
    // The names of the forms depend on the part of speech, so that has to be read first. The first
    // form stands for the word on each side; Add stores the typed words under the same first
    // names, so a listing shows them as they were given.
    const NameList sourceForms = SourceInflectionNamesForPOS(hit.partOfSpeech);
    const NameList translationForms = TranslationInflectionNamesForPOS(hit.partOfSpeech);
    if (!sourceForms.empty()) {
        Variant value;
        entry->get_SourceInflection(BStr(sourceForms[0]).get(), &value);
        hit.english = VariantText(value);
    }
    if (!translationForms.empty()) {
        Variant value;
        entry->get_TranslationInflection(BStr(translationForms[0]).get(), &value);
        hit.japanese = VariantText(value);
    }
    return hit;
}

class UserWords {
  public:
    UserWords() : service_(engine_.DictionaryBrowsing()) {}

    // Builds an empty entry through the service, fills in the English side, then the Japanese
    // side, has it validated and finally stores it. Nothing reaches the dictionary before
    // UpdateEntry, so a failure on the way leaves no half-made entry there.
    void Add(const std::string& english, const std::string& japanese, const std::string& pos) {
        const WordKind* kind = nullptr;
        for (const WordKind& candidate : kWordKinds)
            if (candidate.option == pos) kind = &candidate;
        // Both checks of the arguments stand before EnsureDictionary, so that a mistyped command
        // does not create a user dictionary.
        if (!kind)
            throw UsageError("unknown part of speech '" + pos +
                             "' (known: noun, adjective, adverb, verb, intransitive-verb)");
        const std::u16string partOfSpeech(kind->partOfSpeech);
        if (english.empty() || japanese.empty())
            throw UsageError("the English word and its Japanese must not be empty");
        // Makes the dictionary on first use; UpdateEntry below needs its name.
        const std::u16string dictionary = EnsureDictionary();
        auto editing = Part<IDictionaryBrowsing_UDEditing>();
        ComPtr<IDispatch> created;
        Check(editing->NewEntry(created.put()), "cannot make an entry");
        ComPtr<IDictionaryLookupResultEntry_UDEntry> entry;
        Check(created->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry, entry.put_void()),
              "cannot make an entry");
        entry->put_SourcePartOfSpeech(BStr(partOfSpeech).get());
        entry->put_TranslationPartOfSpeech(BStr(partOfSpeech).get());
        const std::u16string word = Wide(english);
        const NameList sourceForms = SourceInflectionNamesForPOS(partOfSpeech);
        entry->put_SourceInflection(BStr(sourceForms[0]).get(), BStr(word).get());
        // The other forms (a noun's plural) as the service makes them.
        auto inflection = Part<IDictionaryBrowsing_InflectionHelper>();
        // Starts at 1 because form 0 is the word as typed, set above. A form the service cannot
        // make, or makes empty, is left unset and does not stop the addition.
        for (std::size_t i = 1; i < sourceForms.size(); ++i) {
            BStr form;
            if (SUCCEEDED(inflection->CreateInflection(BStr(word).get(), BStr(sourceForms[i]).get(),
                                                       form.put())) &&
                !bstr_view(form.get()).empty())
                entry->put_SourceInflection(BStr(sourceForms[i]).get(), form.get());
        }
        if (!kind->subPartOfSpeech.empty())
            entry->put_SourceSubPartOfSpeech(BStr(kind->subPartOfSpeech).get());
        const std::u16string translation = Wide(japanese);
        entry->put_TranslationInflection(
            BStr(TranslationInflectionNamesForPOS(partOfSpeech)[0]).get(), BStr(translation).get());
        // Only the "verb" row has a particle. It is set through a further interface of the same
        // created object, so it lands in the entry being built.
        if (!kind->postposition.empty()) {
            ComPtr<IDictionaryLookupResultEntry_UDEntry_EJ> japaneseSide;
            Check(created->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry_EJ,
                                          japaneseSide.put_void()),
                  "cannot make an entry");
            japaneseSide->put_Postposition(0, BStr(kind->postposition).get());
        }
        // Needs the translation itself, since the pattern is chosen by its ending. Nouns and
        // adverbs have no menu names and skip this; an empty pattern is not set, which leaves the
        // verdict to the validation below.
        if (!kind->menuSubType.empty()) {
            const std::u16string pattern = InflectionPattern(*kind, translation);
            if (!pattern.empty()) entry->put_TranslationInflectionPattern(BStr(pattern).get());
        }
        // The file refuses an entry that breaks its rules without a word: the check says why.
        ComPtr<EntryErrors> problems = make_com<EntryErrors>();
        const HRESULT checked = editing->ValidateEntry(created.get(), problems.get());
        // Compared with S_OK and not tested with FAILED: S_FALSE is a success code too, and would
        // otherwise let an entry through that the check did not accept.
        if (checked != S_OK)
            throw std::runtime_error(
                "cannot add '" + english +
                "': " + (problems->Text().empty() ? HResultText(checked) : problems->Text()));
        ComPtr<EntryErrors> errors = make_com<EntryErrors>();
        const HRESULT hr =
            editing->UpdateEntry(BStr(dictionary).get(), nullptr, created.get(), errors.get());
        if (FAILED(hr))
            throw std::runtime_error("cannot add '" + english + "': " +
                                     (errors->Text().empty() ? HResultText(hr) : errors->Text()));
    }

    // The number of entries deleted.
    int Delete(const std::string& english, const std::string& japanese) {
        const std::u16string dictionary = engine_.UserDictionary();
        // With no user dictionary there is nothing to delete, and none is made for the purpose;
        // Run reports the 0 as a word not found.
        if (dictionary.empty()) return 0;
        int deleted = 0;
        auto editing = Part<IDictionaryBrowsing_UDEditing>();
        for (const Hit& hit : Lookup(Wide(english), u"ExactMatch")) {
            // The lookup can return hits from other dictionaries too; this test keeps the deletion
            // to the user's own.
            if (hit.dictionary != dictionary) continue;
            // The comparison is with the text Describe built, so an entry holding several
            // translations matches only when they are given joined by ", ".
            if (!japanese.empty() && hit.japanese != Wide(japanese)) continue;
            ComPtr<EntryErrors> errors = make_com<EntryErrors>();
            const HRESULT hr = editing->UpdateEntry(BStr(dictionary).get(), hit.entry.get(),
                                                    nullptr, errors.get());
            if (FAILED(hr))
                throw std::runtime_error(
                    "cannot delete '" + english +
                    "': " + (errors->Text().empty() ? HResultText(hr) : errors->Text()));
            ++deleted;
        }
        return deleted;
    }

    // The user's own entries.
    std::vector<Hit> All() {
        const std::u16string dictionary = engine_.UserDictionary();
        std::vector<Hit> own;
        if (dictionary.empty()) return own;
        // Comes before the lookup so that it takes effect there. The name of the dictionary is
        // still compared for each hit, so the result does not rest on this call alone.
        engine_.UseOnlyUserWords();
        for (Hit& hit : Lookup(u"", u"AllEntries"))
            if (hit.dictionary == dictionary) own.push_back(std::move(hit));
        return own;
    }

    // Starts the lookup with a callback object and then blocks in Wait, which turns the
    // asynchronous service into a plain call. The mode is the service's own word: "ExactMatch" for
    // one word, "AllEntries" with an empty word for everything.
    std::vector<Hit> Lookup(const std::u16string& word, std::u16string_view mode) {
        auto lookup = Part<IDictionaryBrowsing_Lookup>();
        ComPtr<LookupHits> hits = make_com<LookupHits>();
        // A lookup that fails to start throws here; without the check, Wait would sit out its two
        // minutes for an end marker that may never come.
        Check(lookup->Lookup(BStr(word).get(), BStr(u"SourceText").get(), BStr(mode).get(),
                             BStr(u"AnyPOS").get(), hits.get()),
              "cannot look the word up");
        std::vector<Hit> described;
        // The entries are described only after the end marker, on the calling thread, so the
        // callback does no more than store them.
        for (const ComPtr<IDispatch>& item : hits->Wait()) described.push_back(Describe(item));
        return described;
    }

    // Packs the entries into a zero-based array of objects and lets the service write the XML. The
    // entries should come from this same object's lookups, as Run does it.
    std::u16string Export(const std::vector<Hit>& entries) {
        SAFEARRAY* array =
            SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(entries.size()));
        if (!array) throw std::bad_alloc();
        Variant list;
        list.vt = VT_ARRAY | VT_DISPATCH;
        list.parray = array;
        for (LONG i = 0; i < static_cast<LONG>(entries.size()); ++i)
            Check(SafeArrayPutElement(array, &i, entries[static_cast<std::size_t>(i)].entry.get()),
                  "cannot export");
        BStr text;
        Check(Part<IDictionaryBrowsing_ExportImport>()->Export(list, nullptr, text.put()),
              "cannot export");
        return std::u16string(bstr_view(text.get()));
    }

    // Two outcomes are told apart: a failed call throws, while a call that succeeds but reports
    // errors has left some entries out, which gives a warning on standard error and still counts
    // as success.
    void Import(const std::u16string& text, const std::string& file) {
        const std::u16string dictionary = EnsureDictionary();
        ComPtr<EntryErrors> errors = make_com<EntryErrors>();
        const HRESULT hr = Part<IDictionaryBrowsing_ExportImport>()->Import(
            BStr(dictionary).get(), BStr(text).get(), nullptr, errors.get());
        if (FAILED(hr))
            throw std::runtime_error(file + ": cannot import: " +
                                     (errors->Text().empty() ? HResultText(hr) : errors->Text()));
        if (!errors->Text().empty())
            std::fprintf(stderr, "%s: %s: some entries were not added: %s\n", kProgram,
                         file.c_str(), errors->Text().c_str());
    }

  private:
    // How the translation inflects, named by its past form: the first the service offers when
    // its ending allows several; empty when it allows one (the check then says what is wrong).
    std::u16string InflectionPattern(const WordKind& kind, const std::u16string& translation) {
        JPOSChoices choice{};
        Variant choices;
        const HRESULT hr = Part<IDictionaryBrowsing_EJUDEditorHelper>()->GetJPOSMenu(
            BStr(kind.partOfSpeech).get(), BStr(kind.menuSubType).get(),
            BStr(u"PrepositionType_NotApplicable").get(), BStr(kind.menuAdjectiveType).get(),
            BStr(translation).get(), &choice, &choices);
        // The call can succeed and still offer no choice, so the HRESULT, the returned choice and
        // the type of the value are each tested before the array is read.
        if (FAILED(hr) || choice != eJPOSChoices_OK || !(choices.vt & VT_ARRAY)) return {};
        const std::vector<std::u16string> forms = BstrSafeArrayToStrings(choices);
        return forms.empty() ? std::u16string() : forms.front();
    }

    template <class Interface>
    ComPtr<Interface> Part() {
        // Asks the service for one of its interfaces and throws when it has none, so callers use
        // the result without a test for null.
        ComPtr<Interface> part;
        Check(service_->QueryInterface(iid_of<Interface>(), part.put_void()),
              "the dictionary service lacks a part");
        return part;
    }

    // The style's user dictionary; the user's words made on first use.
    std::u16string EnsureDictionary() {
        // The usual case: a dictionary is already in use and nothing is created.
        if (!engine_.UserDictionary().empty()) return engine_.UserDictionary();
        const std::filesystem::path path = UserWordsPath();
        std::error_code error;
        // The error is deliberately not looked at here: if the folder could not be made, creating
        // the dictionary in it fails next, and that report names the path.
        std::filesystem::create_directories(path.parent_path(), error);
        Check(Part<IDictionaryBrowsing_UDEditing>()->CreateNewUserDictionary(
                  BStr(Wide(path.string())).get()),
              "cannot make the user dictionary " + path.string());
        // Has to come before the name is read again, as the name was empty when this method began.
        engine_.UseUserWords();
        return engine_.UserDictionary();
    }

    // The engine's own report of a failure when it made one, else the code.
    std::string HResultText(HRESULT hr) const {
        if (!engine_.FirstError().empty()) return engine_.FirstError();
        // Room for "0x", eight digits and the closing null. HRESULT is signed, and the cast gives
        // the usual spelling, such as 0x80004005.
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        return code;
    }
    void Check(HRESULT hr, const std::string& what) const {
        // Only failure codes throw; S_FALSE passes. Where that difference matters, as with
        // ValidateEntry, the caller compares with S_OK itself.
        if (FAILED(hr)) throw std::runtime_error(what + ": " + HResultText(hr));
    }

    // Declared before service_, which the constructor obtains from it. Members are destroyed in
    // reverse order, so the service is released while the engine client still exists.
    EngineClient engine_;
    ComPtr<IDispatch> service_;
};

std::string ReadFile(const std::string& name) {
    // Binary, so that the bytes reach DecodeExchangeFile unchanged, the byte-order mark included.
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error(name + ": cannot open: " + std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error(name + ": cannot read: " + std::strerror(errno));
    return text;
}

// An exchange file's text: UTF-8, or UTF-16 by its byte-order mark (the service reads the XML
// from its characters, so the declared encoding does not matter).
std::u16string DecodeExchangeFile(std::string_view bytes, const std::string& name) {
    try {
        // The mark chooses the decoding and is cut off, so it does not become a character of the
        // XML: the bytes FF FE 41 00 give "A". Without a mark the text has to be UTF-8. Strict
        // conversion makes malformed input an error instead of importing damaged words.
        if (bytes.starts_with("\xFF\xFE"))
            return MultiByteToWide(kCodePageUtf16LE, bytes.substr(2), InvalidText::Strict);
        if (bytes.starts_with("\xFE\xFF"))
            return MultiByteToWide(kCodePageUtf16BE, bytes.substr(2), InvalidText::Strict);
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        return Utf8ToUtf16(bytes, InvalidText::Strict);
    } catch (const TextConversionError&) {
        throw std::runtime_error(name +
                                 ": cannot import: the file is neither UTF-8 nor UTF-16 with a "
                                 "byte-order mark");
    }
}

void Print(const std::string& text) {
    // The text may only reach the stream's buffer here; an error that shows up later, such as a
    // full disk, is caught by the fflush at the end of Run.
    if (std::fputs(text.c_str(), stdout) < 0)
        throw std::runtime_error(std::string("standard output: cannot write: ") +
                                 std::strerror(errno));
}

// Separates options from values first, then carries out one command. Returns 0, or 1 when a word
// was not found; everything else that goes wrong is thrown to main.
int Run(const std::vector<std::string>& arguments) {
    if (arguments.empty()) throw UsageError("no command given");
    const std::string& command = arguments[0];
    std::vector<std::string> values;
    std::string pos = "noun";
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // Accepted at any place after "add". With another command it falls through to the next
        // branch and is refused as unknown.
        if (arguments[i] == "--pos" && command == "add") {
            if (i + 1 >= arguments.size()) throw UsageError("option '--pos' needs a value");
            // Takes the next argument whatever it looks like; Add judges it against the table.
            pos = arguments[++i];
        } else if (arguments[i].size() > 1 && arguments[i][0] == '-') {
            throw UsageError("unknown option '" + arguments[i] + "'");
        } else {
            values.push_back(arguments[i]);
        }
    }
    // Called before a UserWords is made, so a wrong number of arguments is reported without
    // setting up the engine.
    const auto expect = [&](std::size_t least, std::size_t most) {
        if (values.size() < least || values.size() > most)
            throw UsageError("wrong number of arguments for '" + command + "'");
    };
    if (command == "add") {
        expect(2, 2);
        UserWords().Add(values[0], values[1], pos);
    } else if (command == "delete") {
        expect(1, 2);
        if (UserWords().Delete(values[0], values.size() > 1 ? values[1] : "") == 0) {
            std::fprintf(stderr, "%s: '%s' is not among your words\n", kProgram, values[0].c_str());
            return 1;
        }
    } else if (command == "list") {
        expect(0, 0);
        // Collected in full before printing, so a failing lookup leaves no partial list on
        // standard output.
        std::string text;
        for (const Hit& hit : UserWords().All())
            text += Narrow(hit.english) + "\t" + Narrow(hit.japanese) + "\t" +
                    Narrow(hit.partOfSpeech) + "\n";
        Print(text);
    } else if (command == "lookup") {
        expect(1, 1);
        const std::vector<Hit> hits = UserWords().Lookup(Wide(values[0]), u"ExactMatch");
        if (hits.empty()) {
            std::fprintf(stderr, "%s: '%s' is in no dictionary\n", kProgram, values[0].c_str());
            return 1;
        }
        std::string text;
        for (const Hit& hit : hits)
            text += Narrow(hit.english) + "\t" + Narrow(hit.japanese) + "\t" +
                    Narrow(hit.partOfSpeech) + "\t" + Narrow(hit.dictionary) + "\n";
        Print(text);
    } else if (command == "export") {
        expect(1, 1);
        // A named object and not a temporary, because the entries from All go back to the same
        // service in Export.
        UserWords words;
        const std::string xml = Utf16ToUtf8(words.Export(words.All()));
        // Made only once the XML is complete, so a failed export does not get as far as the file;
        // Commit comes last, after all the bytes are written.
        win32::AtomicFileWriter out(values[0]);
        out.Write(std::as_bytes(std::span(xml.data(), xml.size())));
        out.Commit();
    } else if (command == "import") {
        expect(1, 1);
        // Read before the engine is set up, so a wrong file name fails early. The decoding also
        // ends before Import begins, so a badly encoded file does not lead to a new dictionary.
        const std::string bytes = ReadFile(values[0]);
        UserWords().Import(DecodeExchangeFile(bytes, values[0]), values[0]);
    } else {
        throw UsageError("unknown command '" + command + "'");
    }
    // Buffered output meets its write errors here at the latest; without this the command could
    // report success for a list that was cut short.
    if (std::fflush(stdout) != 0)
        throw std::runtime_error(std::string("standard output: cannot write: ") +
                                 std::strerror(errno));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        // Help and version are answered before Run and need no engine. Only the first argument
        // counts: after a command, "--help" is an unknown option.
        if (!arguments.empty() && (arguments[0] == "-h" || arguments[0] == "--help")) {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (!arguments.empty() && arguments[0] == "--version") {
            std::printf("%s %s\n", kProgram, ZT_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        return Run(arguments);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, e.what(),
                     kProgram);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
}
