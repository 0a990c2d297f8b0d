/*
 * Builds the COM object a client receives for one lookup hit and answers its questions about
 * forms, names and learning. CreateLookupResultObject wraps the hit in a LookupTranslation, the
 * model, and picks a class by whether the dictionary offers the user-dictionary editing interface.
 * Both classes forward to that model, and the user-dictionary class also reads a standalone entry
 * filled from the stored record. Learning counts go through one shared template: they are
 * converted to weights, stored relative to the default weight, and announced to the managers after
 * a change.
 */
#include "engine-server/browsing/lookup_result_entry.h"

#include <cmath>

#include "ej-engine/dictionary/ud_dictionary.h"
#include "engine-server/browsing/com_results.h"
#include "engine-server/browsing/dictionary_change_broadcast.h"
#include "engine-server/browsing/entry_access.h"
#include "engine-server/browsing/ud_standalone_entry.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_module.h"
#include "platform/com/dual_interface.h"

namespace {

using UD = IDictionaryLookupResultEntry_UDEntry;
using UDEJ = IDictionaryLookupResultEntry_UDEntry_EJ;
using LD = IDictionaryLookupResultEntry_LearningData;

// Brings the engine's integer weights to the scale of -1 to 1: 16384 becomes 0.5.
constexpr float kWeightScale = 1.0f / 32768.0f;
constexpr int kAlwaysChosenLevel = 4;

// Keeps a weight within -1 to 1, the range in which the conversions below undo each other. A NaN
// comes out as 1, since fmin and fmax prefer the number.
float Clamp(float w) { return std::fmax(-1.0f, std::fmin(1.0f, w)); }
// Clients see counts, the engine keeps weights: a weight is the square of the count with the
// count's sign kept. A count of -0.5 is the weight -0.25, and CountOfWeight turns it back into
// -0.5.
float WeightOfCount(float x) { return x < 0 ? -(x * x) : x * x; }
float CountOfWeight(float w) {
    // Clamped first, so rounding slightly past the ends cannot give a count beyond -1 or 1.
    w = Clamp(w);
    return w < 0 ? -std::sqrt(-w) : std::sqrt(w);
}

HRESULT ReturnCount(float count, float* out) { return ReturnValue(count, out); }

// The learning members every lookup result shares.
template <class Self>
class LearningMembers : public DualInterface<Self, LD> {
  public:
    HRESULT get_DefaultLearningCount(BSTR name, float* count) override {
        return Guarded([&] {
            return ReturnCount(Translation().DefaultLearningCount(bstr_view(name)), count);
        });
    }
    HRESULT get_LearningCount(BSTR name, float* count) override {
        return Guarded(
            [&] { return ReturnCount(Translation().LearningCount(bstr_view(name)), count); });
    }
    HRESULT put_LearningCount(BSTR name, float count) override {
        // Identity goes along so that watchers are told of the change with this result object as
        // the entry.
        return Guarded(
            [&] { return Translation().SetLearningCount(bstr_view(name), count, Identity()); });
    }
    HRESULT ResetLearningCount(BSTR name) override {
        return Guarded([&] {
            Translation().ResetLearningCount(bstr_view(name), Identity());
            return S_OK;
        });
    }

  private:
    const LookupTranslation& Translation() { return static_cast<Self*>(this)->translation_; }
    IDispatch* Identity() { return static_cast<Self*>(this)->AsDispatch(); }
};

// The IDictionaryLookupResultEntry answers read from the model.
HRESULT ModelInflection(const NameList& texts, VARIANT* out) { return ReturnList(texts, out); }

class DictionaryBrowsingSingleEntry final
    : public ComObject<DualInterface<DictionaryBrowsingSingleEntry, IDictionaryLookupResultEntry>,
                       LearningMembers<DictionaryBrowsingSingleEntry>> {
  public:
    explicit DictionaryBrowsingSingleEntry(LookupTranslation translation)
        : translation_(std::move(translation)) {}
    static const DispatchTable<DictionaryBrowsingSingleEntry>& DispatchTableOf(REFIID iid) {
        return DescribedDispatchTableOf<DictionaryBrowsingSingleEntry, IDictionaryLookupResultEntry,
                                        LD>(iid);
    }
    // The class reaches IDispatch through more than one interface, so the cast must name one.
    // Creation and change events both use this function, which gives a client the same pointer in
    // both.
    IDispatch* AsDispatch() { return static_cast<IDictionaryLookupResultEntry*>(this); }

    HRESULT get_dictionaryName(BSTR* name) override {
        return Guarded([&] { return ReturnText(translation_.DictionaryName(), name); });
    }
    HRESULT get_SourcePartOfSpeech(BSTR* value) override {
        return Guarded([&] { return ReturnText(translation_.PartOfSpeech().partOfSpeech, value); });
    }
    HRESULT get_SourceSubPartOfSpeech(BSTR* value) override {
        return Guarded(
            [&] { return ReturnText(translation_.PartOfSpeech().subPartOfSpeech, value); });
    }
    HRESULT get_SourceInflection(BSTR inflection, VARIANT* text) override {
        return Guarded([&] {
            return ModelInflection(translation_.SourceInflection(bstr_view(inflection)), text);
        });
    }
    // The model has no answer for patterns, genders and dialects of the source, so the unknown
    // name is returned as a successful result.
    HRESULT get_SourceInflectionPattern(BSTR* value) override {
        return ReturnText(kUnknown, value);
    }
    HRESULT get_SourceGender(BSTR* value) override { return ReturnText(kUnknown, value); }
    HRESULT get_SourceDialect(BSTR* value) override { return ReturnText(kUnknown, value); }
    HRESULT get_TranslationPartOfSpeech(BSTR* value) override {
        // The translation is reported with the source word's part of speech; no separate one is
        // kept.
        return get_SourcePartOfSpeech(value);
    }
    HRESULT get_TranslationSubPartOfSpeech(BSTR* value) override {
        return get_SourceSubPartOfSpeech(value);
    }
    HRESULT get_TranslationInflection(BSTR inflection, VARIANT* text) override {
        return Guarded([&] {
            // The model yields one text, wrapped in a list of one because this interface returns
            // forms as an array.
            return ModelInflection({translation_.TranslationInflection(bstr_view(inflection))},
                                   text);
        });
    }
    HRESULT get_TranslationInflectionPattern(BSTR* value) override {
        return Guarded(
            [&] { return ReturnText(translation_.TranslationInflectionPattern(), value); });
    }
    HRESULT get_TranslationGender(BSTR* value) override { return ReturnText(kUnknown, value); }
    HRESULT get_TranslationDialect(BSTR* value) override { return ReturnText(kUnknown, value); }
    HRESULT get_SemanticSlot(BSTR slotName, VARIANT* semanticAtoms) override {
        return Guarded([&] {
            return ReturnList(translation_.SemanticSlot(bstr_view(slotName)), semanticAtoms);
        });
    }
    HRESULT get_MiscelaneousAttribute(BSTR, BSTR* value) override { return ReturnText(u"", value); }

  private:
    friend class LearningMembers<DictionaryBrowsingSingleEntry>;
    // Declared first and therefore destroyed last, so the module lock outlives the members that
    // hold engine data.
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    LookupTranslation translation_;
};

// A user-dictionary hit: the stored fields through the user-entry interface
// (read-only: every setter fails), the model's view through the others.
class UD_DictionaryBrowsingSingleEntry final
    : public ComObject<
          DualInterface<UD_DictionaryBrowsingSingleEntry, UDEJ>,
          DualInterface<UD_DictionaryBrowsingSingleEntry, IDictionaryLookupResultEntry>,
          LearningMembers<UD_DictionaryBrowsingSingleEntry>> {
  public:
    // Members are initialised in declaration order: inner_ takes over the parameter first, and
    // innerEntry_ is then obtained from the member, as the parameter has been moved from.
    // Reordering the declarations would break this.
    UD_DictionaryBrowsingSingleEntry(LookupTranslation translation, ComPtr<IDispatch> inner)
        : translation_(std::move(translation)),
          inner_(std::move(inner)),
          innerEntry_(RequireInterface<UDEJ>(inner_.get())) {}
    static const DispatchTable<UD_DictionaryBrowsingSingleEntry>& DispatchTableOf(REFIID iid) {
        return DescribedDispatchTableOf<UD_DictionaryBrowsingSingleEntry, UDEJ,
                                        IDictionaryLookupResultEntry, LD>(iid);
    }
    IDispatch* AsDispatch() { return static_cast<UDEJ*>(this); }

    HRESULT Clone(IDispatch** result) override {
        if (!result) return E_POINTER;
        return Guarded([&] {
            *result = CreateUDStandaloneEntry(static_cast<UDEJ*>(this)).detach();
            return S_OK;
        });
    }
    HRESULT get_SourcePartOfSpeech(BSTR* v) override {
        return innerEntry_->get_SourcePartOfSpeech(v);
    }
    HRESULT get_SourceSubPartOfSpeech(BSTR* v) override {
        return innerEntry_->get_SourceSubPartOfSpeech(v);
    }
    HRESULT get_SourceInflection(BSTR inflection, BSTR* text) override {
        return innerEntry_->get_SourceInflection(inflection, text);
    }
    HRESULT get_SourceInflectionPattern(BSTR* v) override {
        return innerEntry_->get_SourceInflectionPattern(v);
    }
    HRESULT get_SourceGender(BSTR* v) override { return innerEntry_->get_SourceGender(v); }
    HRESULT get_SourceDialect(BSTR* v) override { return innerEntry_->get_SourceDialect(v); }
    HRESULT get_TranslationPartOfSpeech(BSTR* v) override {
        return innerEntry_->get_TranslationPartOfSpeech(v);
    }
    HRESULT get_TranslationSubPartOfSpeech(BSTR* v) override {
        return innerEntry_->get_TranslationSubPartOfSpeech(v);
    }
    HRESULT get_TranslationInflection(BSTR inflection, BSTR* text) override {
        // The base form is returned as stored; other forms are generated by the model. The list
        // version of this getter, further down, makes no such exception.
        if (bstr_view(inflection) == u"Verb Base Form")
            return innerEntry_->get_TranslationInflection(inflection, text);
        return Guarded([&] {
            return ReturnText(translation_.TranslationInflection(bstr_view(inflection)), text);
        });
    }
    HRESULT get_TranslationInflectionPattern(BSTR* v) override {
        return innerEntry_->get_TranslationInflectionPattern(v);
    }
    HRESULT get_TranslationGender(BSTR* v) override {
        return innerEntry_->get_TranslationGender(v);
    }
    HRESULT get_TranslationDialect(BSTR* v) override {
        return innerEntry_->get_TranslationDialect(v);
    }
    HRESULT get_SemanticSlot(BSTR slotName, VARIANT* atoms) override {
        return innerEntry_->get_SemanticSlot(slotName, atoms);
    }
    HRESULT get_MiscelaneousAttribute(BSTR name, BSTR* value) override {
        return innerEntry_->get_MiscelaneousAttribute(name, value);
    }
    HRESULT get_PreferredPOS(LONG* preferred) override {
        LONG stored = 0;
        HRESULT hr = innerEntry_->get_PreferredPOS(&stored);
        if (FAILED(hr)) return hr;
        // Any nonzero stored value is reported as 1, so a stored 3 reads as 1. A failed read
        // returns its error and leaves the output alone.
        return ReturnValue<LONG>(stored != 0 ? 1 : 0, preferred);
    }
    HRESULT get_Postposition(ULONG index, BSTR* text) override {
        return innerEntry_->get_Postposition(index, text);
    }
    // This setter and the ones after it refuse changes, because the object describes a hit and not
    // an editable entry. A client edits a Clone and passes that on.
    HRESULT put_SourcePartOfSpeech(BSTR) override { return E_FAIL; }
    HRESULT put_SourceSubPartOfSpeech(BSTR) override { return E_FAIL; }
    HRESULT put_SourceInflection(BSTR, BSTR) override { return E_FAIL; }
    HRESULT put_SourceInflectionPattern(BSTR) override { return E_FAIL; }
    HRESULT put_SourceGender(BSTR) override { return E_FAIL; }
    HRESULT put_SourceDialect(BSTR) override { return E_FAIL; }
    HRESULT put_TranslationPartOfSpeech(BSTR) override { return E_FAIL; }
    HRESULT put_TranslationSubPartOfSpeech(BSTR) override { return E_FAIL; }
    HRESULT put_TranslationInflection(BSTR, BSTR) override { return E_FAIL; }
    HRESULT put_TranslationInflectionPattern(BSTR) override { return E_FAIL; }
    HRESULT put_TranslationGender(BSTR) override { return E_FAIL; }
    HRESULT put_TranslationDialect(BSTR) override { return E_FAIL; }
    HRESULT put_SemanticSlot(BSTR, VARIANT) override { return E_FAIL; }
    HRESULT put_MiscelaneousAttribute(BSTR, BSTR) override { return E_FAIL; }
    HRESULT put_PreferredPOS(LONG) override { return E_FAIL; }
    HRESULT put_Postposition(ULONG, BSTR) override { return E_FAIL; }

    // IDictionaryLookupResultEntry: the dictionary name and the translation
    // forms come from the model, the rest from the stored fields.
    HRESULT get_dictionaryName(BSTR* name) override {
        return Guarded([&] { return ReturnText(translation_.DictionaryName(), name); });
    }
    // The model holds each stored form as an entry of its own: the forms
    // are read from the stored entry, one text per form.
    HRESULT get_SourceInflection(BSTR inflection, VARIANT* text) override {
        return Guarded([&] {
            BStr stored;
            ThrowIfFailed(innerEntry_->get_SourceInflection(inflection, stored.put()));
            // An empty stored text means the form is absent and gives an empty list, not a list
            // holding one empty string.
            return ModelInflection(
                stored.empty() ? NameList() : NameList{std::u16string(stored.View())}, text);
        });
    }
    HRESULT get_TranslationInflection(BSTR inflection, VARIANT* text) override {
        return Guarded([&] {
            return ModelInflection({translation_.TranslationInflection(bstr_view(inflection))},
                                   text);
        });
    }

  private:
    friend class LearningMembers<UD_DictionaryBrowsingSingleEntry>;
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    LookupTranslation translation_;
    ComPtr<IDispatch> inner_;
    ComPtr<UDEJ> innerEntry_;
};

}  // namespace

// Keeps a share in the style's dictionaries and the dictionary's number; the name is looked up
// from these when asked for, not copied here.
LookupTranslation::LookupTranslation(SharedStyleDictionaries style, ej::FinePOS_EX finePOS,
                                     ej::Paraphrase_EX translation, std::uint16_t dictionaryNumber)
    : style_(std::move(style)),
      finePOS_(std::move(finePOS)),
      translation_(std::move(translation)),
      dictionaryNumber_(dictionaryNumber) {}

std::u16string LookupTranslation::DictionaryName() const {
    std::u16string name = style_->NameOfNumber(dictionaryNumber_);
    if (name.starts_with(kBuiltinURLPrefix) &&
        name.substr(kBuiltinURLPrefix.size()) != BuiltinSystemDictionaryFileName)
        name = std::u16string(kBuiltinURLPrefix) + u"Zentrovia E to J Extended Dictionary.sdej";
    return name;
}

POSNames LookupTranslation::PartOfSpeech() const { return POSNamesOfFinePOS(finePOS_); }

NameList LookupTranslation::SourceInflection(std::u16string_view inflection) const {
    // This name is a request for any form, not a form of one part of speech, so it has to be
    // handled before the check against the names below.
    if (inflection == u"Match Any Inflection") return InflectionTexts(finePOS_, inflection);
    const NameList names = SourceInflectionNamesForPOS(PartOfSpeech().partOfSpeech);
    // A form name foreign to the part of speech gives an empty list: Plural asked of a verb finds
    // nothing.
    if (std::find(names.begin(), names.end(), inflection) == names.end()) return {};
    return InflectionTexts(finePOS_, inflection);
}

std::u16string LookupTranslation::TranslationInflection(std::u16string_view inflection) const {
    return TranslationForm(translation_, GeneratorFormOf(inflection));
}

std::u16string LookupTranslation::TranslationInflectionPattern() const {
    const std::u16string partOfSpeech = PartOfSpeech().partOfSpeech;
    // Just verbs and adjectives get a pattern, shown by example as the past form; the rest report
    // unknown.
    if (partOfSpeech != u"Verb" && partOfSpeech != u"Adjective") return std::u16string(kUnknown);
    return TranslationForm(translation_, u"Past");
}

NameList LookupTranslation::SemanticSlot(std::u16string_view slotName) const {
    return SemanticSlotAtoms(translation_, slotName);
}

// Null is an ordinary answer when learning is off: reading then falls back to defaults, and
// setting or resetting does nothing and announces nothing.
ej::DictionaryLearningInterface_* LookupTranslation::Learning() const {
    return finePOS_.GetEntry().GetDictionary().GetLearningInterface(true);
}

// Learning is kept per form, so reading, storing and resetting must all pick the form here. The
// first matching form is taken; with none, the hit's own part of speech serves, and its weight is
// then averaged with itself.
ej::FinePOS_EX LookupTranslation::LearnedFormFor(std::u16string_view inflection) const {
    const std::vector<ej::FinePOS_EX> forms = InflectionFormsOf(finePOS_, inflection);
    return forms.empty() ? finePOS_ : forms.front();
}

// The mean of the fine part of speech's and the form's default weights.
float LookupTranslation::DefaultWeight(const ej::FinePOS_EX& form) const {
    const float a = finePOS_.rep().GetFinePOSPValue(finePOS_.key());
    const float b = form.rep().GetFinePOSPValue(form.key());
    // Raw values of 16384 and 0 add up to 16384, scale to 0.5 and halve to a weight of 0.25, which
    // a client sees as the count 0.5.
    return Clamp((a + b) * kWeightScale / 2);
}

// Ignores the preference level, so for a form that is always chosen this can be lower than what
// LearningCount reports without learning.
float LookupTranslation::DefaultLearningCount(std::u16string_view inflection) const {
    return CountOfWeight(DefaultWeight(LearnedFormFor(inflection)));
}

float LookupTranslation::LearningCount(std::u16string_view inflection) const {
    const ej::FinePOS_EX form = LearnedFormFor(inflection);
    const float m = DefaultWeight(form);
    // Preference level 4 marks a form that is always chosen.
    const bool always = (form.rep().GetFinePOSSmallCode(form.key()) & 7) == kAlwaysChosenLevel;
    ej::DictionaryLearningInterface_* learning = Learning();
    if (!learning) return always ? 1.0f : CountOfWeight(m);
    float t = 0;
    // GetWeight fails when nothing has been learned for this form and translation. Once something
    // has, the learned value counts and the preference level no longer does.
    if (!learning->GetWeight(form, translation_, t)) return always ? 1.0f : CountOfWeight(m);
    // The lower end is answered exactly; the formula below would also lead to -1, but with
    // rounding.
    if (t == -1.0f) return -1.0f;
    // t is a share of the way from the default m to the nearer end, up to 1 or down to -1. With m
    // = 0.2, t = 0.5 gives 0.6 and t = -0.5 gives -0.4.
    return CountOfWeight(t >= 0 ? m + t * (1 - m) : m + t * (m + 1));
}

HRESULT LookupTranslation::SetLearningCount(std::u16string_view inflection, float count,
                                            IDispatch* changedEntry) const {
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(count >= -1.0f && count <= 1.0f)) return E_INVALIDARG;
    ej::DictionaryLearningInterface_* learning = Learning();
    if (!learning) return S_OK;
    const ej::FinePOS_EX form = LearnedFormFor(inflection);
    const float m = DefaultWeight(form);
    const float f = WeightOfCount(count);
    float t = 0;
    // The inverse of the formula in LearningCount, so the two must change together. With m = 0.5,
    // a count of 0.5 is f = 0.25 and t = -0.25 / 1.5, about -0.167; reading gives 0.5 - 0.25 =
    // 0.25, again the count 0.5. At m = 1 the upper span is zero, hence the special case. The
    // lower branch cannot divide by zero: f is at least -1, so f < m means m > -1.
    if (f >= m)
        t = m == 1.0f ? 0.0f : (f - m) / (1 - m);
    else
        t = (f - m) / (m + 1);
    learning->Learn(form, translation_, t);
    // Comes after the weight is stored, so a watcher that reads the count during the notice gets
    // the new one.
    Announce(changedEntry);
    return S_OK;
}

void LookupTranslation::ResetLearningCount(std::u16string_view inflection,
                                           IDispatch* changedEntry) const {
    ej::DictionaryLearningInterface_* learning = Learning();
    if (!learning) return;
    // Drops the learned value, after which the count falls back to the default.
    learning->ResetWeight(LearnedFormFor(inflection), translation_);
    Announce(changedEntry);
}

void LookupTranslation::Announce(IDispatch* changedEntry) const {
    // The entry is passed as both old and new: its learning changed, but it is still the same
    // object.
    LiveManagers::NotifyAllManagers(DictionaryName(), changedEntry, changedEntry);
}

// Makes a new standalone entry and fills it from the dictionary record behind the translation. A
// dictionary without the editing interface, or a translation with no entry group, throws E_FAIL,
// and then no result object is made for the hit.
ComPtr<IDispatch> StoredUserEntry(const ej::Dictionary_EX& dictionary,
                                  const ej::Paraphrase_EX& translation) {
    auto* browsing = dynamic_cast<ej::UDBrowsingAndEditingInterface_*>(
        dictionary.rep()->GetInterface("UDBrowsingAndEditingInterface"));
    if (!browsing) throw HResultError(E_FAIL);
    ej::UDEntryGroup group = browsing->GetEntryGroup(translation);
    if (!group) throw HResultError(E_FAIL);
    ComPtr<IDispatch> entry = CreateUDStandaloneEntry();
    FillUDEntryFromRecord(RequireInterface<UDEJ>(entry.get()).get(), *group);
    return entry;
}

ComPtr<IDispatch> CreateLookupResultObject(const SharedStyleDictionaries& style,
                                           const ej::Dictionary_EX& dictionary,
                                           const ej::FinePOS_EX& finePOS,
                                           const ej::Paraphrase_EX& translation) {
    LookupTranslation found(style, finePOS, translation, dictionary.GetNumber());
    // The interface's presence decides the class. It has to be tested before StoredUserEntry is
    // called, which throws for a dictionary that lacks it.
    if (dictionary.rep()->GetInterface("UDBrowsingAndEditingInterface")) {
        auto object = make_com<UD_DictionaryBrowsingSingleEntry>(
            std::move(found), StoredUserEntry(dictionary, translation));
        // The new pointer takes its own reference before the local object releases its one, so the
        // result survives the return.
        return ComPtr<IDispatch>(object->AsDispatch());
    }
    auto object = make_com<DictionaryBrowsingSingleEntry>(std::move(found));
    return ComPtr<IDispatch>(object->AsDispatch());
}
