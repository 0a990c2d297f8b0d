/*
 * Implements the COM objects that present one dictionary record to clients, in a read-only and an
 * editable form. Both share a body that holds a copy of the record, a mutex, and two texts worked
 * out at construction: the English part of speech and the joined translations. Edits go to the
 * record, and the joined text is not refreshed by them; a clone is built from the edited record
 * and computes both anew. The factory functions choose which interface a client gets as its
 * IDispatch, and RecordOfEntry takes the record back out of an object.
 */
#include "je-server/browsing/lookup_result_entries.h"

#include <mutex>

#include "engine-server/browsing/com_results.h"
#include "engine-server/frame/engine_module.h"
#include "je-server/browsing/je_vocabulary.h"
#include "platform/com/dual_interface.h"

namespace je {

namespace {

using Entry = IDictionaryLookupResultEntry;
using UD = IDictionaryLookupResultEntry_UDEntry;
using Halvorn = IHalvornDictionaryLookupResultEntry;

// Translations Tokyo and Edo give "Tokyo, Edo". The separator depends on the text so far, so empty
// translations at the front add none.
std::u16string JoinedTranslations(const DictionaryLookupResult& record) {
    std::u16string joined;
    for (const TranslationInfo& translation : record.translations) {
        if (!joined.empty()) joined += u", ";
        joined += translation.text;
    }
    return joined;
}

// Names may repeat in a record; the first one wins. The pointer goes into the vector and is valid
// only until the vector changes, so callers use it while holding the lock.
const EntryAttribute* FindAttribute(const std::vector<EntryAttribute>& attributes,
                                    std::u16string_view name) {
    for (const EntryAttribute& attribute : attributes)
        if (attribute.name == name) return &attribute;
    return nullptr;
}

// Overwrites the first attribute of that name, the same one FindAttribute returns, and leaves
// later duplicates alone. A name not yet present is appended.
void SetAttribute(std::vector<EntryAttribute>& attributes, std::u16string_view name,
                  std::u16string_view value) {
    for (EntryAttribute& attribute : attributes)
        if (attribute.name == name) {
            attribute.value = value;
            return;
        }
    attributes.push_back({std::u16string(name), std::u16string(value)});
}

// An absent attribute and one with an empty value read the same.
std::u16string AttributeValue(const std::vector<EntryAttribute>& attributes,
                              std::u16string_view name) {
    const EntryAttribute* found = FindAttribute(attributes, name);
    return found ? found->value : std::u16string();
}

HRESULT OneElement(std::u16string_view text, VARIANT* out) {
    return ReturnList(NameList{std::u16string(text)}, out);
}

// What both kinds of entry hold, and their common answers.
class EntryBody {
  public:
    // Without fromRecord both derived texts stay empty. A new entry needs this, since converting
    // its empty part of speech would yield a real English name instead.
    explicit EntryBody(DictionaryLookupResult record, bool fromRecord)
        : record_(std::move(record)) {
        if (fromRecord) {
            englishPOS_ = JapaneseToEnglishPOS(record_.partOfSpeech);
            joined_ = JoinedTranslations(record_);
        }
    }

  protected:
    // The mutex is not recursive: a method that holds it must not call another that locks, which
    // is why the forwarding methods below take no lock themselves.
    std::unique_lock<std::mutex> Hold() const { return std::unique_lock(lock_); }

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    mutable std::mutex lock_;
    DictionaryLookupResult record_;
    // Kept as the client wrote it after a put, even when the record's Japanese name cannot express
    // it.
    std::u16string englishPOS_;
    // Computed once; changing a translation does not update it.
    std::u16string joined_;
};

// IDictionaryLookupResultEntry and the record accessor, for both kinds. The
// object's own IDispatch is its IDictionaryLookupResultEntry, which also
// answers the names of the attribute interface when there is one; each
// editing interface answers its own names and the attribute interface's.
// The entry interface and the user-dictionary one each have an inflection
// property of the same name with another type; each object implements both.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
template <class Derived, class... Interfaces>
class EntryObject
    : public ComObject<DualInterface<Derived, Entry>, DualInterface<Derived, Interfaces>...,
                       IDictionaryLookupResultOwner>,
      protected EntryBody {
  public:
    using EntryBody::EntryBody;
    // The entry and editing interfaces share property names with different types, so their names
    // cannot go into one table. The attribute interface's names are added to both, so a client
    // holding either IDispatch can reach them.
    static const DispatchTable<Derived>& DispatchTableOf(REFIID iid) {
        if constexpr (sizeof...(Interfaces) > 0) {
            if (IsEqualIID(iid, Entry::iid))
                return DescribedDispatchTable<Derived, Entry, Halvorn>();
            return DescribedDispatchTable<Derived, Interfaces...>();
        } else {
            return DescribedDispatchTable<Derived, Entry>();
        }
    }
    // The object can have several IDispatch bases; the cast picks the entry interface's, and with
    // it the table that answers names.
    IDispatch* AsDispatch() { return static_cast<Entry*>(this); }

    HRESULT get_dictionaryName(BSTR* name) override {
        auto hold = Hold();
        return ReturnText(record_.dictionary, name);
    }
    HRESULT get_SourcePartOfSpeech(BSTR* value) override {
        auto hold = Hold();
        return ReturnText(englishPOS_, value);
    }
    HRESULT get_SourceSubPartOfSpeech(BSTR* value) override { return ReturnText(kUnknown, value); }
    // The inflection name is ignored; the headword is the answer for each.
    HRESULT get_SourceInflection(BSTR, VARIANT* text) override {
        auto hold = Hold();
        return OneElement(record_.headword, text);
    }
    HRESULT get_SourceInflectionPattern(BSTR* value) override {
        return ReturnText(kUnknown, value);
    }
    HRESULT get_SourceDialect(BSTR* value) override { return ReturnText(kUnknown, value); }
    HRESULT get_TranslationPartOfSpeech(BSTR* value) override {
        return ReturnText(kUnknown, value);
    }
    HRESULT get_TranslationSubPartOfSpeech(BSTR* value) override {
        return ReturnText(kUnknown, value);
    }
    // Answers the text joined at construction, whatever inflection is asked for.
    HRESULT get_TranslationInflection(BSTR, VARIANT* text) override {
        auto hold = Hold();
        return OneElement(joined_, text);
    }
    HRESULT get_TranslationInflectionPattern(BSTR* value) override {
        return ReturnText(kUnknown, value);
    }
    HRESULT get_TranslationGender(BSTR* value) override { return ReturnText(kUnknown, value); }
    HRESULT get_TranslationDialect(BSTR* value) override { return ReturnText(kUnknown, value); }
    // The answer is a list holding one empty string, not an empty list.
    HRESULT get_SemanticSlot(BSTR, VARIANT* atoms) override { return OneElement(u"", atoms); }

    HRESULT PeekAtLookupResults(DictionaryLookupResult* arg) override {
        if (!arg) return E_POINTER;
        // Copying the record can throw, so it runs inside Guarded rather than letting an exception
        // cross the COM boundary.
        return Guarded([&] {
            auto hold = Hold();
            *arg = record_;
            return S_OK;
        });
    }
};

// Offers neither the editing nor the attribute interface, so a client cannot change it. Gender and
// attributes are answered with fixed values even if the record carries attributes.
class DictionaryBrowsingSingleEntry final : public EntryObject<DictionaryBrowsingSingleEntry> {
  public:
    explicit DictionaryBrowsingSingleEntry(DictionaryLookupResult record)
        : EntryObject(std::move(record), true) {}

    HRESULT get_SourceGender(BSTR* value) override { return ReturnText(kUnknown, value); }
    HRESULT get_MiscelaneousAttribute(BSTR, BSTR* value) override { return ReturnText(u"", value); }
};

// Declared ahead because Clone needs it, while its definition needs the complete class.
ComPtr<IDispatch> NewEditable(const DictionaryLookupResult& record, bool fromRecord);

// The editable form. Fields the record can hold are stored; puts to the others succeed and change
// nothing, so their getters go on giving the same fixed answers.
class DictionaryBrowsingUDEntry final : public EntryObject<DictionaryBrowsingUDEntry, UD, Halvorn> {
  public:
    DictionaryBrowsingUDEntry(DictionaryLookupResult record, bool fromRecord)
        : EntryObject(std::move(record), fromRecord) {}

    // IDictionaryLookupResultEntry and IDictionaryLookupResultEntry_UDEntry
    HRESULT get_SourceGender(BSTR* value) override {
        auto hold = Hold();
        // The test is on the Japanese name because the English one is too coarse: a place name,
        // 地名, also reads as ProperNoun but has no gender.
        if (record_.partOfSpeech != u"固有名詞") return ReturnText(kUnknown, value);
        const EntryAttribute* gender = FindAttribute(record_.attributes, u"姓別");
        // A proper noun without the attribute reads as 男; nothing is written to the record.
        return ReturnText(gender ? std::u16string_view(gender->value) : u"男", value);
    }
    HRESULT get_MiscelaneousAttribute(BSTR name, BSTR* value) override {
        auto hold = Hold();
        return ReturnText(AttributeValue(record_.attributes, bstr_view(name)), value);
    }

    // IDictionaryLookupResultEntry_UDEntry
    HRESULT Clone(IDispatch** result) override {
        if (!result) return E_POINTER;
        return Guarded([&] {
            // The clone derives its English part of speech and joined text from the record as
            // edited, so they may differ from this object's. detach passes the reference on to the
            // caller.
            auto hold = Hold();
            *result = NewEditable(record_, true).detach();
            return S_OK;
        });
    }
    HRESULT put_SourcePartOfSpeech(BSTR value) override {
        return Guarded([&] {
            auto hold = Hold();
            englishPOS_ = bstr_view(value);
            // The record keeps only the Japanese name. Prefix, for example, converts to an empty
            // one: this object still answers Prefix, but a clone answers Special.
            record_.partOfSpeech = EnglishToJapanesePOS(englishPOS_);
            return S_OK;
        });
    }
    HRESULT put_SourceSubPartOfSpeech(BSTR) override { return S_OK; }
    // The editing interface returns plain text where the entry interface returns a list; both read
    // the current headword.
    HRESULT get_SourceInflection(BSTR, BSTR* text) override {
        auto hold = Hold();
        return ReturnText(record_.headword, text);
    }
    HRESULT put_SourceInflection(BSTR, BSTR text) override {
        return Guarded([&] {
            auto hold = Hold();
            record_.headword = bstr_view(text);
            return S_OK;
        });
    }
    HRESULT put_SourceInflectionPattern(BSTR) override { return S_OK; }
    HRESULT put_SourceGender(BSTR value) override {
        return Guarded([&] {
            auto hold = Hold();
            // For another part of speech the value is dropped and the call still succeeds, so a
            // client must set the part of speech before the gender.
            if (record_.partOfSpeech == u"固有名詞")
                SetAttribute(record_.attributes, u"姓別", bstr_view(value));
            return S_OK;
        });
    }
    HRESULT put_SourceDialect(BSTR) override { return S_OK; }
    HRESULT put_TranslationPartOfSpeech(BSTR) override { return S_OK; }
    HRESULT put_TranslationSubPartOfSpeech(BSTR) override { return S_OK; }
    // Translations are not reachable through this property; they are read and written by index
    // below.
    HRESULT get_TranslationInflection(BSTR, BSTR* text) override { return ReturnText(u"", text); }
    HRESULT put_TranslationInflection(BSTR, BSTR) override { return S_OK; }
    HRESULT put_TranslationInflectionPattern(BSTR) override { return S_OK; }
    HRESULT put_TranslationGender(BSTR) override { return S_OK; }
    HRESULT put_TranslationDialect(BSTR) override { return S_OK; }
    HRESULT put_SemanticSlot(BSTR, VARIANT) override { return S_OK; }
    HRESULT put_MiscelaneousAttribute(BSTR name, BSTR value) override {
        // Both names lead to the same attribute list; the lock is taken in the called method.
        return put_SourceAttribute(name, value);
    }
    HRESULT get_PreferredPOS(LONG* preferred) override { return ReturnValue<LONG>(0, preferred); }
    HRESULT put_PreferredPOS(LONG) override { return S_OK; }

    // IHalvornDictionaryLookupResultEntry
    HRESULT get_SourceAttribute(BSTR name, BSTR* value) override {
        return get_MiscelaneousAttribute(name, value);
    }
    HRESULT put_SourceAttribute(BSTR name, BSTR value) override {
        return Guarded([&] {
            auto hold = Hold();
            SetAttribute(record_.attributes, bstr_view(name), bstr_view(value));
            return S_OK;
        });
    }
    HRESULT get_TranslationTranslation(LONG index, BSTR* text) override {
        // A negative index is an error, whereas one past the end reads as empty text.
        if (index < 0) return E_INVALIDARG;
        auto hold = Hold();
        const TranslationInfo* translation = Existing(index);
        return ReturnText(translation ? std::u16string_view(translation->text) : u"", text);
    }
    HRESULT put_TranslationTranslation(LONG index, BSTR text) override {
        return Guarded([&] {
            auto hold = Hold();
            // Extended throws for an index out of range, and Guarded turns that into the
            // E_INVALIDARG the client sees.
            Extended(index).text = bstr_view(text);
            return S_OK;
        });
    }
    HRESULT get_TranslationAttribute(LONG index, BSTR name, BSTR* value) override {
        if (index < 0) return E_INVALIDARG;
        return Guarded([&] {
            auto hold = Hold();
            const TranslationInfo* translation = Existing(index);
            return ReturnText(
                translation ? AttributeValue(translation->attributes, bstr_view(name)) : u"",
                value);
        });
    }
    HRESULT put_TranslationAttribute(LONG index, BSTR name, BSTR value) override {
        return Guarded([&] {
            auto hold = Hold();
            // An attribute may be put before its translation's text; the translation is then
            // created with an empty text.
            SetAttribute(Extended(index).attributes, bstr_view(name), bstr_view(value));
            return S_OK;
        });
    }
    HRESULT ClearSourceAttribute() override {
        auto hold = Hold();
        // The gender is one of these attributes, so a proper noun reads as 男 again afterwards.
        record_.attributes.clear();
        return S_OK;
    }
    HRESULT ClearTranslationAttribute(LONG index) override {
        if (index < 0) return E_INVALIDARG;
        auto hold = Hold();
        // Clearing past the end succeeds without creating anything.
        if (static_cast<std::size_t>(index) < record_.translations.size())
            record_.translations[index].attributes.clear();
        return S_OK;
    }

  private:
    // Reading never extends the list.
    const TranslationInfo* Existing(LONG index) const {
        return static_cast<std::size_t>(index) < record_.translations.size()
                   ? &record_.translations[index]
                   : nullptr;
    }
    // Takes indexes 0 to 29. With two translations, index 5 resizes the list to 6 and leaves 2 to
    // 4 empty. The resize can move the elements, so no earlier pointer into the list may be used
    // after it. The caller holds the lock.
    TranslationInfo& Extended(LONG index) {
        if (index < 0 || index >= kMostTranslations) throw HResultError(E_INVALIDARG);
        if (record_.translations.size() <= static_cast<std::size_t>(index))
            record_.translations.resize(index + 1);
        return record_.translations[index];
    }
};
#pragma GCC diagnostic pop

// Made for editing: its IDispatch is the editing interface's.
ComPtr<IDispatch> NewEditable(const DictionaryLookupResult& record, bool fromRecord) {
    ComPtr<DictionaryBrowsingUDEntry> entry =
        make_com<DictionaryBrowsingUDEntry>(record, fromRecord);
    return ComPtr<IDispatch>(static_cast<UD*>(entry.get()));
}

}  // namespace

// The reference to the new object lasts until the return expression ends, by which time the result
// holds its own.
ComPtr<IDispatch> CreateSingleEntry(const DictionaryLookupResult& record) {
    return ComPtr<IDispatch>(make_com<DictionaryBrowsingSingleEntry>(record)->AsDispatch());
}

ComPtr<IDispatch> CreateUDEntry(const DictionaryLookupResult& record) {
    return ComPtr<IDispatch>(make_com<DictionaryBrowsingUDEntry>(record, true)->AsDispatch());
}

// Starts with empty derived texts, unlike an entry made from a lookup record.
ComPtr<IDispatch> NewUDEntry() { return NewEditable(DictionaryLookupResult{}, false); }

// Finds the object's record through the owner interface and returns a copy, so later edits to the
// entry do not reach it. Null, an object without that interface and a failed read end in the same
// exception.
DictionaryLookupResult RecordOfEntry(IUnknown* entry) {
    ComPtr<IDictionaryLookupResultOwner> owner;
    if (!entry || FAILED(entry->QueryInterface(IID_IDictionaryLookupResultOwner, owner.put_void())))
        throw HResultError(E_INVALIDARG);
    DictionaryLookupResult record;
    if (FAILED(owner->PeekAtLookupResults(&record))) throw HResultError(E_INVALIDARG);
    return record;
}

}  // namespace je
