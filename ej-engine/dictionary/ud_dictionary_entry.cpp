// Entries of the user dictionary: what the model reports is derived from the
// few fields of the group and from the category tables.
#include <cstring>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/dictionary/ud_dictionary.h"
#include "ej-engine/japanese-forms/conjugation_guess.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

// Compared with the code read from the category row in GetCaseSlots; a match there selects a noun
// case frame as the starting point.
constexpr std::int32_t kNounPOSCode = 22;

// What the category rules need to know of a group.
class GroupFields final : public UDEntryGroupFields {
  public:
    // Keeps only a reference, so the group must outlive this object. The constructor below uses it
    // as a temporary within a single call.
    explicit GroupFields(const UDEntryInOSS_EX& group) : group_(group) {}
    int PartOfSpeech() const override { return group_.SourcePOS; }
    std::string Form(int index) const override {
        return ToShiftJISOrAnsi(group_.SourceInflection[index]);
    }
    int VerbSubType() const override { return group_.VerbSubType; }
    int PrepositionType() const override { return group_.PrepositionType; }
    int AdjSubtype() const override { return group_.AdjSubtype; }

  private:
    const UDEntryInOSS_EX& group_;
};

// Looks at the first byte only: empty text gives false, and so does a two-byte Shift-JIS capital,
// whose lead byte is not ASCII.
bool BeginsWithCapital(std::string_view text) {
    return !text.empty() && ej::IsAsciiUpper(static_cast<unsigned char>(text[0]));
}

// The text a "#" feature string stands for.
std::string FeatureWord(const UDEntryInOSS_EX& group, const std::string& form, int k) {
    // For verbs and adjectives k picks one word of the form; for other parts of speech k is
    // ignored and the whole form becomes a single word.
    std::string word;
    if (group.SourcePOS == UDEntryInOSS_EX::Adjective || group.SourcePOS == UDEntryInOSS_EX::Verb) {
        word = NthWordFromEnd(form, k);
    } else {
        word = form;
        for (std::size_t i = 0; i < word.size(); ++i) {
            // The byte after a lead byte is stepped over, so the space test never sees the second
            // half of a two-byte character.
            if (ej::IsSJISLeadByte(static_cast<unsigned char>(word[i]))) {
                ++i;
            } else if (word[i] == ' ') {
                word[i] = '_';
            }
        }
    }
    if (word.size() > kFeatureStringLength) word.resize(kFeatureStringLength);
    // The result starts with a lower-case ASCII letter unless it is empty. Only the first byte
    // changes: a noun "New York" becomes "new_York", and "3D" becomes "qD".
    if (!word.empty()) {
        const auto first = static_cast<unsigned char>(word[0]);
        if (ej::IsAsciiUpper(first)) {
            word[0] = static_cast<char>(ej::FoldAsciiLower(first));
        } else if (!ej::IsAsciiLower(first)) {
            word[0] = 'q';
        }
    }
    return word;
}

}  // namespace

// The initializers depend on the member order in the header: the category row is computed from
// group_, because the parameter has already been moved from. File() throws when the dictionary has
// no file object, so no entry can be built without one.
EntryRep_EX_50UserDict::EntryRep_EX_50UserDict(DictionaryRep_EX_50UserDict* dictionary,
                                               UDEntryGroup group, int formIndex)
    : dictionary_(dictionary),
      file_(dictionary->File()),
      group_(std::move(group)),
      formIndex_(formIndex),
      categoryRow_(UDCategoryOfForm(GroupFields(*group_), formIndex)) {
    // The headword is the form after CutParticleWords; GetFeatureStrings goes back to the uncut
    // form in the group.
    headword_ = CutParticleWords(PosSpecOf(*group_, formIndex_),
                                 ToShiftJISOrAnsi(group_->SourceInflection[formIndex_]));
}

Dictionary_EX EntryRep_EX_50UserDict::GetDictionary() {
    return Dictionary_EX::FromRep(dictionary_);
}

// With the headword "cat", a size of 5 gives the three letters and two zero bytes, while a size of
// 2 gives "ca" with no terminator.
void EntryRep_EX_50UserDict::CopyText(char* buffer, std::size_t size) {
    // strncpy: padded with zero bytes, no terminator when the headword fills the buffer.
    const std::size_t n = std::min(size, headword_.size());
    std::memcpy(buffer, headword_.data(), n);
    std::memset(buffer + n, 0, size - n);
}

bool EntryRep_EX_50UserDict::IsSameEntry(const EntryRep_EX* other) {
    if (other == this) return true;
    // The cast yields null both for a null argument and for an entry of another kind, so either
    // compares as different.
    const auto* user = dynamic_cast<const EntryRep_EX_50UserDict*>(other);
    if (user == nullptr || user->dictionary_ != dictionary_) return false;
    // Every form of a group is the same entry.
    return !UDEntryGroupsDiffer(*group_, *user->group_);
}

FinePOS_EX EntryRep_EX_50UserDict::OwnFinePOS() { return FinePOS_EX(Entry_EX(this), 0); }

// Reuses this entry for its own form and asks the dictionary for a new one otherwise. Entries made
// this way are distinct objects, so compare them with IsSameEntry, not by address.
FinePOS_EX EntryRep_EX_50UserDict::FinePOSOfForm(int formIndex) {
    if (formIndex == formIndex_) return OwnFinePOS();
    return FinePOS_EX(dictionary_->MakeEntry(group_, formIndex), 0);
}

ForwardIterator<FinePOS_EX> EntryRep_EX_50UserDict::GetFinePOSes() {
    return MakeSingleIterator(OwnFinePOS());
}

FinePOS_EX EntryRep_EX_50UserDict::GetPrincipalFinePOS(F) {
    return FinePOSOfForm(static_cast<int>(group_->LeaderIndex()));
}

ForwardIterator<FinePOS_EX> EntryRep_EX_50UserDict::GetCFs(F) {
    std::vector<FinePOS_EX> members;
    for (int i = 0; i < 5; ++i) {
        // Empty forms are skipped, so a position in the result is not a form index: with only
        // forms 0 and 2 filled, the second member is form 2.
        if (!group_->SourceInflection[i].empty()) members.push_back(FinePOSOfForm(i));
    }
    return MakeVectorIterator(std::move(members));
}

// Null when the row number is negative or past the end of the table; callers must handle that.
const UDCategory* EntryRep_EX_50UserDict::Category() const {
    const auto table = UDCategoryTable();
    if (categoryRow_ < 0 || static_cast<std::size_t>(categoryRow_) >= table.size()) return nullptr;
    return &table[static_cast<std::size_t>(categoryRow_)];
}

// False when the entry has no category or the lookup of its name fails. The conjugation class is
// required by the lookup but dropped here.
bool EntryRep_EX_50UserDict::ReadCategoryRow(std::int32_t* posCode, FeatureStrings* features,
                                             std::int16_t* pValue) {
    const UDCategory* category = Category();
    std::int32_t conjugationClass = 0;
    return category != nullptr &&
           LookupCategoryRow(category->name, posCode, features, &conjugationClass, pValue);
}

std::uint16_t EntryRep_EX_50UserDict::GetPOSCode(F) {
    std::int32_t posCode = 0;
    FeatureStrings features;
    std::int16_t pValue = 0;
    if (!ReadCategoryRow(&posCode, &features, &pValue)) return 0;
    return static_cast<std::uint16_t>(posCode);
}

std::int16_t EntryRep_EX_50UserDict::GetFinePOSPValue(F) {
    std::int32_t posCode = 0;
    FeatureStrings features;
    std::int16_t pValue = 0;
    if (!ReadCategoryRow(&posCode, &features, &pValue)) return 0;
    return pValue;
}

int EntryRep_EX_50UserDict::GetFinePOSSmallCode(F) {
    switch (group_->PreferredPOS) {
        case 1:
            return 2;
        case 2:
            return 5;
        default:
            return 0;
    }
}

void EntryRep_EX_50UserDict::GetFeatureStrings(FeatureStrings& out, F) {
    std::int32_t posCode = 0;
    std::int16_t pValue = 0;
    // Cleared first, so an entry without a category reports empty feature strings instead of the
    // caller's old contents.
    out = {};
    if (!ReadCategoryRow(&posCode, &out, &pValue)) return;
    const std::string form = ToShiftJISOrAnsi(group_->SourceInflection[formIndex_]);
    int k = 0;
    // Runs from the last slot to the first, and k advances only on a "#". With "#" in slots 0 and
    // 1 only, slot 1 gets k = 0 and slot 0 gets k = 1, which keeps the words of a phrase in
    // reading order.
    for (int i = 2; i >= 0; --i) {
        if (out[i] == "#") out[i] = FeatureWord(*group_, form, k++);
    }
}

ForwardIterator<Paraphrase_EX> EntryRep_EX_50UserDict::GetParaphrases(F) {
    return MakeSingleIterator(Paraphrase_EX(Entry_EX(this), 0));
}

FinePOS_EX EntryRep_EX_50UserDict::GetParaphraseFinePOS(P) { return OwnFinePOS(); }

// Returns the translation as the user wrote it, whereas GetParaphraseText may return the coded
// form.
std::string EntryRep_EX_50UserDict::GetInflectedParaphraseText(P) {
    return ToShiftJISOrAnsi(group_->TranslationBaseForm);
}

// Text and class are decided together, so GetParaphraseText and GetJapaneseConjugationClass agree
// as long as the group is unchanged. Each of them repeats the whole derivation.
EntryRep_EX_50UserDict::StoredTranslation EntryRep_EX_50UserDict::Translation() const {
    StoredTranslation asWritten{ToShiftJISOrAnsi(group_->TranslationBaseForm), 0};
    const UDCategory* category = Category();
    if (category == nullptr || (group_->SourcePOS != UDEntryInOSS_EX::Verb &&
                                group_->SourcePOS != UDEntryInOSS_EX::Adjective)) {
        return asWritten;
    }
    CodeForm form;
    try {
        // Text that cannot be converted falls back to the user's wording; other exceptions pass
        // through to the caller.
        form = DictionaryCodeFormOfGuess(category->wordClass, group_->TranslationBaseForm,
                                         ToShiftJISOrAnsi(group_->TranslationInflectionPattern));
    } catch (const TextConversionError&) {
        return asWritten;
    }
    if (form.result != 0) return asWritten;
    const int japaneseClass = FindJapaneseSymbol(ConjugationFormName(form.conjugationClass));
    // Without an index in the symbol list the coded text could not be conjugated, so it is dropped
    // along with the class.
    if (japaneseClass < 0) return asWritten;
    return {std::move(form.code), japaneseClass};
}

// The generation conjugates the stem by its class, as it does a system dictionary's word.
std::string EntryRep_EX_50UserDict::GetParaphraseText(P) { return Translation().text; }

int EntryRep_EX_50UserDict::GetJapaneseConjugationClass(P) { return Translation().japaneseClass; }

void EntryRep_EX_50UserDict::GetCaseSlots(CaseSlots& out, P) {
    // Built in a local and assigned to out at the end, so an exception on the way leaves the
    // caller's slots untouched.
    CaseSlots slots{};
    for (auto& slot : slots) slot.Clear();
    std::int32_t posCode = 0;
    FeatureStrings features;
    std::int16_t pValue = 0;
    const bool noun = ReadCategoryRow(&posCode, &features, &pValue) && posCode == kNounPOSCode;
    if (noun) {
        // Tests the group's leader form, not this entry's own, so every form of a group starts
        // from the same default: "London" takes the proper noun frame, "table" the common one.
        const bool proper = BeginsWithCapital(ToShiftJISOrAnsi(group_->LeaderForm()));
        slots = (proper ? DefaultProperNounCaseFrame() : DefaultNounCaseFrame()).slots;
    }
    // Capped at 3 however many slots the form's PosSpec reports.
    const int n = std::min(SemanticSlotCount(PosSpecOf(*group_, formIndex_)), 3);
    for (int i = 0; i < n; ++i) {
        const std::string text = ToShiftJISOrAnsi(group_->SemanticSlot[i]);
        // "automatic" leaves the slot as prepared above: the default frame's value for a noun, a
        // cleared slot otherwise.
        if (text == "automatic") continue;
        ParseSemanticSlotText(slots[static_cast<std::size_t>(i)], text.c_str(), noun, nullptr);
    }
    out = slots;
}

const CategorySet* EntryRep_EX_50UserDict::GetParaphraseCategorySetPointer(P) {
    // One static set shared by all entries, so the returned pointer stays valid after the entry is
    // gone.
    static const CategorySet empty;
    return &empty;
}

// The note is not stored; it is formatted on each call from the form's PosSpec and the group's two
// postpositions.
std::string EntryRep_EX_50UserDict::GetParaphraseNote(P) {
    return FormatCaseFrame(
        PosSpecOf(*group_, formIndex_),
        {ToShiftJISOrAnsi(group_->Postposition[0]), ToShiftJISOrAnsi(group_->Postposition[1])});
}

}  // namespace ej
