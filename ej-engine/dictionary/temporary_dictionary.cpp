// The in-memory temporary dictionary and its entries.
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/japanese-forms/inflect_by_class.h"

namespace ej {

namespace {

// Keeps a dictionary in memory whose entries can be added, changed and removed while the program
// runs. AddEntry puts entries into a set ordered by headword, and the lookups hand back handles to
// the matches. An entry stores its fine parts of speech and paraphrases as linked records and also
// finds them by number through two maps; callers hold handles made of an entry and such a number.
// Fine parts of speech can be grouped under a principal, whose pairs and paraphrases serve the
// whole group. Entries reach their dictionary through a shared link, which removals use to drop a
// learned weight.
class DictionaryRep_EX_Temporary;

// Shared by a dictionary and its entries: an entry that outlives its dictionary
// finds the link cleared instead of a freed rep.
struct TemporaryDictionaryLink {
    DictionaryRep_EX_Temporary* dictionary = nullptr;
};

struct ParaphraseRecord;

// A record sits in two chains at once: `next` runs through the entry, `nextInGroup` from a
// principal through its CFs. The chains own what follows them, while `principal` is weak because a
// principal refers to itself and would otherwise never be freed.
struct FinePOSRecord {
    EntryKey key = 0;
    std::weak_ptr<FinePOSRecord> principal;      // itself for a principal
    std::shared_ptr<FinePOSRecord> nextInGroup;  // next CF of the group
    std::shared_ptr<FinePOSRecord> next;         // next fine part of speech of the entry
    std::int16_t pValue = 0;
    FeatureStrings features;
    std::uint16_t posCode = 0;
    std::uint8_t flags = 0;      // bit 0 flag A, bit 1 flag B
    std::uint8_t smallCode = 0;  // low 4 bits
    std::uint8_t attributeBits = 0;
    // Read through the principal, as are the paraphrases. A record that becomes a CF keeps its own
    // pairs and paraphrases, but they stay out of sight until it is a principal again.
    std::vector<FinePOSPair> pairs;
    std::shared_ptr<ParaphraseRecord> paraphrases;
};

// The link back to the fine part of speech is weak, since that record already owns the head of
// this chain; a strong link would close a cycle.
struct ParaphraseRecord {
    EntryKey key = 0;
    std::weak_ptr<FinePOSRecord> finePOS;
    std::optional<std::string> text;
    std::shared_ptr<ParaphraseRecord> next;
    std::uint32_t value = 0;
    CaseSlots caseSlots{};
    std::optional<CategorySet> categorySet;
    std::uint16_t code = 0;
    std::optional<std::string> note;
    std::optional<std::string> phrasePattern;
    std::uint16_t codeWord = 0;  // bits 0-9 conjugation class, 10-12 small code
    std::uint8_t flags = 0;
};

// Reads the low `bits` bits as a two's-complement number; `bits` must be at least 1 and less than
// the width of unsigned. Flipping the sign bit and then subtracting it does the work: for 4 bits,
// 9 becomes 9 ^ 8 = 1 and 1 - 8 = -7, while 7 becomes 15 and 15 - 8 = 7.
int SignExtend(unsigned value, int bits) {
    const unsigned sign = 1u << (bits - 1);
    value &= (1u << bits) - 1;
    return static_cast<int>(value ^ sign) - static_cast<int>(sign);
}

std::string CutFeature(const std::string& text) { return text.substr(0, kFeatureStringLength); }

// Makes the principal of F's group its own group: the first member leads the
// rest. F keeps its next-in-group link so that an iterator standing on it can
// go on.
void LeaveGroup(const std::shared_ptr<FinePOSRecord>& f) {
    auto principal = f->principal.lock();
    if (principal == f) {
        // With a group P, A, B, when P leaves, A becomes the principal of both A and B. A
        // principal without members skips this and simply stays its own principal.
        if (auto first = f->nextInGroup) {
            for (auto m = first; m; m = m->nextInGroup) m->principal = first;
        }
    } else if (principal) {
        // The chain is linked one way, so the predecessor has to be searched from the principal.
        // With P, A, B, when A leaves, P is linked straight to B.
        for (auto m = principal; m; m = m->nextInGroup) {
            if (m->nextInGroup == f) {
                m->nextInGroup = f->nextInGroup;
                break;
            }
        }
    }
    f->principal = f;
}

class EntryRep_EX_Temporary;

class FinePOSesInEntryIteratorRep_EX_Temporary;

// Iterator over a chain of records linked by `Link`.
template <class Record, class Handle, std::shared_ptr<Record> Record::*Link>
class RecordChainIteratorRep final : public ForwardIteratorRep_<Handle> {
  public:
    // The entry handle keeps the entry alive while the iterator exists, and the shared record
    // pointer keeps the current record alive even if it is removed from the entry meanwhile.
    RecordChainIteratorRep(Entry_EX entry, std::shared_ptr<Record> current)
        : entry_(std::move(entry)), current_(std::move(current)) {}
    // Lookups make many (the affix acceptors read each derived entry's fine
    // parts of speech) and let them go soon: in a recycled block.
    static ForwardIterator<Handle> Make(Entry_EX entry, std::shared_ptr<Record> current) {
        return ForwardIterator<Handle>(std::allocate_shared<RecordChainIteratorRep>(
                                           recycled_blocks::Allocator<RecordChainIteratorRep>(),
                                           std::move(entry), std::move(current)),
                                       typename ForwardIterator<Handle>::MadeShared());
    }
    std::unique_ptr<ForwardIteratorRep_<Handle>> Clone() const override {
        return std::make_unique<RecordChainIteratorRep>(*this);
    }
    void Current(Handle& out) const override {
        if (!current_) throw std::logic_error("Current at the end of an iterator");
        out = Handle(entry_, current_->key);
    }
    void Next() override {
        // A removed record keeps its forward links, so stepping on from it still works. At the end
        // this does nothing, unlike Current, which throws.
        if (current_) current_ = (*current_).*Link;
    }
    bool SameAs(const ForwardIteratorRep_<Handle>& other) const override {
        // The link is part of the template type, so an iterator over an entry and one over a group
        // never compare equal, even on the same record. Two end iterators of the same type do,
        // whatever entry they came from.
        auto* same = dynamic_cast<const RecordChainIteratorRep*>(&other);
        return same && same->current_ == current_;
    }
    bool AtEnd() const override { return current_ == nullptr; }

  private:
    Entry_EX entry_;
    std::shared_ptr<Record> current_;
};

using FinePOSesIteratorRep =
    RecordChainIteratorRep<FinePOSRecord, FinePOS_EX, &FinePOSRecord::next>;
using CFIteratorRep =
    RecordChainIteratorRep<FinePOSRecord, FinePOS_EX, &FinePOSRecord::nextInGroup>;
using ParaphrasesIteratorRep =
    RecordChainIteratorRep<ParaphraseRecord, Paraphrase_EX, &ParaphraseRecord::next>;

// Learned weights for pairs of a fine part of speech and a paraphrase, held in memory only: Save
// has nothing to write, and the weights go when the dictionary does.
class TempDict_EX_DictionaryLearningInterface final : public DictionaryLearningInterface_ {
  public:
    void ResetAll() override { weights_.clear(); }
    bool GetWeight(const FinePOS_EX& f, const Paraphrase_EX& p, float& weight) override {
        auto it = weights_.find(Key{f, p});
        // On a miss `weight` is left as the caller set it, so the result must be tested before the
        // value is used.
        if (it == weights_.end()) return false;
        weight = it->second;
        return true;
    }
    void ResetWeight(const FinePOS_EX& f, const Paraphrase_EX& p) override {
        weights_.erase(Key{f, p});
    }
    void Learn(const FinePOS_EX& f, const Paraphrase_EX& p, float weight) override {
        weights_[Key{f, p}] = weight;
    }
    bool IsActive() override { return true; }
    void Save() override {}

    // Only the first learned weight of the removed part is forgotten.
    void ForgetFinePOS(const EntryRep_EX* entry, EntryKey key) {
        ForgetFirst([&](const Key& k) {
            return k.finePOS.GetEntry().rep() == entry && k.finePOS.key() == key;
        });
    }
    void ForgetParaphrase(const EntryRep_EX* entry, EntryKey key) {
        ForgetFirst([&](const Key& k) {
            return k.paraphrase.GetEntry().rep() == entry && k.paraphrase.key() == key;
        });
    }

  private:
    struct Key {
        FinePOS_EX finePOS;
        Paraphrase_EX paraphrase;
    };
    // Record numbers start at 1 in each entry, so a number alone would mix up records of different
    // entries; the entry's address has to be part of the order. std::less is used for the
    // addresses because plain < on unrelated pointers gives no guaranteed order.
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const {
            auto tie = [](const Key& k) {
                return std::make_tuple(k.finePOS.GetEntry().rep(), k.finePOS.key(),
                                       k.paraphrase.GetEntry().rep(), k.paraphrase.key());
            };
            // Entries are ordered by identity.
            const auto ta = tie(a), tb = tie(b);
            if (std::get<0>(ta) != std::get<0>(tb))
                return std::less<const void*>()(std::get<0>(ta), std::get<0>(tb));
            if (std::get<1>(ta) != std::get<1>(tb)) return std::get<1>(ta) < std::get<1>(tb);
            if (std::get<2>(ta) != std::get<2>(tb))
                return std::less<const void*>()(std::get<2>(ta), std::get<2>(tb));
            return std::get<3>(ta) < std::get<3>(tb);
        }
    };
    template <class Match>
    void ForgetFirst(Match match) {
        // A linear walk, because the match may concern the second half of the key, which the map's
        // order cannot search directly. It must stop after the erase, which makes `it` invalid.
        for (auto it = weights_.begin(); it != weights_.end(); ++it) {
            if (match(it->first)) {
                weights_.erase(it);
                return;
            }
        }
    }
    std::map<Key, float, KeyLess> weights_;
};

class EntryRep_EX_Temporary final : public EntryRep_EX {
  public:
    EntryRep_EX_Temporary(std::shared_ptr<TemporaryDictionaryLink> link, std::string headword)
        : link_(std::move(link)), headword_(std::move(headword)) {}
    ~EntryRep_EX_Temporary() override {
        // The two chains of an entry may point at each other; a removed record
        // is never pointed at by a live one.
        for (auto& [key, record] : finePOSes_) {
            // Example of such a loop: new records go to the front, so a newer CF points by `next`
            // at an older principal, which points back by `nextInGroup`. Neither count would reach
            // zero when the maps are destroyed, so the links are cut first.
            record->next.reset();
            record->nextInGroup.reset();
        }
    }

    Dictionary_EX GetDictionary() override;
    int GetTextLength() override { return static_cast<int>(headword_.size()); }
    void CopyText(char* buffer, std::size_t size) override {
        // strncpy: no terminator when the headword fills the buffer.
        const std::size_t n = std::min(size, headword_.size());
        std::copy_n(headword_.data(), n, buffer);
        if (n < size) std::fill(buffer + n, buffer + size, '\0');
    }
    const char* GetTextPointer() override { return headword_.c_str(); }
    bool IsSameEntry(const EntryRep_EX* other) override { return other == this; }

    ForwardIterator<FinePOS_EX> GetFinePOSes() override {
        return FinePOSesIteratorRep::Make(Self(), head_);
    }
    // The new record goes to the front, so GetFinePOSes yields the newest first. It starts as its
    // own principal, a group of one.
    FinePOS_EX AddFinePOS() override {
        auto record = std::make_shared<FinePOSRecord>();
        // Fine parts of speech and paraphrases draw from the same counter, and a removal gives no
        // number back, so an old handle does not come to mean a newer record.
        record->key = nextKey_++;
        record->principal = record;
        record->next = head_;
        head_ = record;
        finePOSes_[record->key] = record;
        return FinePOS_EX(Self(), record->key);
    }
    void RemoveFinePOS(const FinePOS_EX& finePOS) override;
    FinePOS_EX GetPrincipalFinePOS(F f) override {
        return FinePOS_EX(Self(), Principal(Find(f))->key);
    }
    void MakeCF(F member, const FinePOS_EX& principal) override;
    ForwardIterator<FinePOS_EX> GetCFs(F f) override {
        // Starts at the principal, whichever member `f` is, so the principal itself comes first in
        // the result and the CFs follow.
        return CFIteratorRep::Make(Self(), Principal(Find(f)));
    }

    // This code, the flags, the attribute bits, the P value and the feature strings belong to the
    // record itself, so a CF can differ from its principal in them. Pairs and paraphrases are the
    // shared part.
    std::uint16_t GetPOSCode(F f) override { return Find(f)->posCode; }
    void SetPOSCode(F f, std::uint16_t code) override { Find(f)->posCode = code; }
    bool GetFinePOSFlagA(F f) override { return Find(f)->flags & 1; }
    void SetFinePOSFlagA(F f, bool on) override { SetBit(Find(f)->flags, 0, on); }
    bool GetFinePOSFlagB(F f) override { return Find(f)->flags & 2; }
    void SetFinePOSFlagB(F f, bool on) override { SetBit(Find(f)->flags, 1, on); }
    int GetFinePOSSmallCode(F f) override { return SignExtend(Find(f)->smallCode, 4); }
    // Four bits are kept and read back signed, so the range is -8 to 7: 9 is stored as binary 1001
    // and comes back as -7.
    void SetFinePOSSmallCode(F f, int code) override { Find(f)->smallCode = code & 0x0F; }
    bool GetParaphraseFlag(P p) override { return FindParaphrase(p)->flags & 1; }
    void SetParaphraseFlag(P p, bool on) override { SetBit(FindParaphrase(p)->flags, 0, on); }
    bool GetFinePOSAttrBit0(F f) override { return AttributeBit(f, 0); }
    void SetFinePOSAttrBit0(F f, bool on) override { SetBit(Find(f)->attributeBits, 0, on); }
    bool GetFinePOSAttrBit1(F f) override { return AttributeBit(f, 1); }
    void SetFinePOSAttrBit1(F f, bool on) override { SetBit(Find(f)->attributeBits, 1, on); }
    bool GetFinePOSAttrBit2(F f) override { return AttributeBit(f, 2); }
    void SetFinePOSAttrBit2(F f, bool on) override { SetBit(Find(f)->attributeBits, 2, on); }
    bool GetFinePOSAttrBit3(F f) override { return AttributeBit(f, 3); }
    void SetFinePOSAttrBit3(F f, bool on) override { SetBit(Find(f)->attributeBits, 3, on); }
    bool GetFinePOSAttrBit4(F f) override { return AttributeBit(f, 4); }
    void SetFinePOSAttrBit4(F f, bool on) override { SetBit(Find(f)->attributeBits, 4, on); }
    std::uint16_t GetParaphraseCode(P p) override { return FindParaphrase(p)->code; }
    std::int16_t GetFinePOSPValue(F f) override { return Find(f)->pValue; }
    void SetParaphraseCode(P p, std::uint16_t code) override { FindParaphrase(p)->code = code; }
    void SetFinePOSPValue(F f, std::int16_t value) override { Find(f)->pValue = value; }
    void GetFeatureStrings(FeatureStrings& out, F f) override { out = Find(f)->features; }
    void SetFeatureStrings(F f, const FeatureStrings& strings) override {
        auto record = Find(f);
        for (int i = 0; i < 3; ++i) record->features[i] = CutFeature(strings[i]);
    }
    // Points into the record, so later calls of SetFeatureStrings show through it, and it must not
    // be used once the record is gone.
    const FeatureStrings* GetFeatureStringsPointer(F f) override { return &Find(f)->features; }
    int GetPairCount(F f) override { return static_cast<int>(Principal(Find(f))->pairs.size()); }
    std::vector<FinePOSPair> GetPairs(F f) override { return Principal(Find(f))->pairs; }
    void SetPairs(F f, const std::vector<FinePOSPair>& pairs) override {
        // Reading on a CF falls through to the principal, but writing on one throws
        // CannotSetThatOnCF, so a change to the whole group has to be made on its principal.
        FindPrincipal(f)->pairs = pairs;
    }
    ForwardIterator<Paraphrase_EX> GetParaphrases(F f) override {
        return ParaphrasesIteratorRep::Make(Self(), Principal(Find(f))->paraphrases);
    }
    // Accepts only a principal and throws for a CF. The record is put at the front of the owner's
    // chain, so the newest paraphrase is listed first, and is also entered in the map that later
    // calls search by number.
    Paraphrase_EX AddParaphrase(F f) override {
        auto owner = FindPrincipal(f);
        auto record = std::make_shared<ParaphraseRecord>();
        record->key = nextKey_++;
        record->finePOS = owner;
        record->next = owner->paraphrases;
        owner->paraphrases = record;
        paraphrases_[record->key] = record;
        return Paraphrase_EX(Self(), record->key);
    }
    void RemoveParaphrase(F f, const Paraphrase_EX& paraphrase) override;
    FinePOS_EX GetParaphraseFinePOS(P p) override {
        auto owner = FindParaphrase(p)->finePOS.lock();
        if (!owner) throw std::out_of_range("paraphrase of a removed fine part of speech");
        return FinePOS_EX(Self(), owner->key);
    }
    // Worked out afresh at each call from the stored text, the conjugation class and the
    // part-of-speech code of the owning record, so a change to one of these needs no update here.
    // The matching setter stores nothing.
    std::string GetInflectedParaphraseText(P p) override {
        const auto owner = GetParaphraseFinePOS(p);
        return InflectForCategory(GetParaphraseText(p), GetJapaneseConjugationClass(p),
                                  GetPOSCode(owner.key()));
    }
    void SetInflectedParaphraseText(P, const std::string&) override {}
    std::string GetParaphraseText(P p) override { return FindParaphrase(p)->text.value_or(""); }
    void SetParaphraseText(P p, const std::string& text) override {
        FindParaphrase(p)->text = text;
    }
    int GetJapaneseConjugationClass(P p) override {
        return SignExtend(FindParaphrase(p)->codeWord & 0x3FF, 10);
    }
    void SetJapaneseConjugationClass(P p, int conjugationClass) override {
        auto& word = FindParaphrase(p)->codeWord;
        // The small code shares this word, so the bits outside the low ten are kept. With small
        // code 5 the word is 0x1400, and setting class 3 makes it 0x1403. Class -1 is stored as
        // 0x3FF and read back as -1; the range is -512 to 511.
        word = static_cast<std::uint16_t>((word & ~0x3FFu) | (conjugationClass & 0x3FF));
    }
    std::uint32_t GetParaphraseValue(P p) override { return FindParaphrase(p)->value; }
    void SetParaphraseValue(P p, std::uint32_t value) override { FindParaphrase(p)->value = value; }
    void GetCaseSlots(CaseSlots& out, P p) override {
        const auto& slots = FindParaphrase(p)->caseSlots;
        for (int i = 0; i < 3; ++i) out[i].CopyFrom(slots[i]);
    }
    void SetCaseSlots(P p, const CaseSlots& in) override {
        auto& slots = FindParaphrase(p)->caseSlots;
        for (int i = 0; i < 3; ++i) slots[i].CopyFrom(in[i]);
    }
    const CaseSlots* GetCaseSlotsPointer(P p) override { return &FindParaphrase(p)->caseSlots; }
    CategorySet GetParaphraseCategorySet(P p) override {
        return FindParaphrase(p)->categorySet.value_or(CategorySet{});
    }
    void SetParaphraseCategorySet(P p, const CategorySet& set) override {
        auto& stored = FindParaphrase(p)->categorySet;
        stored.reset();
        // An empty set is stored as absent, so the pointer getter returns null for it just as for
        // a set never given. The note and the phrase pattern treat empty text the same way, and
        // their getters return empty text.
        if (!set.IsEmpty()) stored = set;
    }
    const CategorySet* GetParaphraseCategorySetPointer(P p) override {
        auto& stored = FindParaphrase(p)->categorySet;
        return stored ? &*stored : nullptr;
    }
    std::string GetParaphraseNote(P p) override { return FindParaphrase(p)->note.value_or(""); }
    void SetParaphraseNote(P p, const std::string& note) override {
        auto& stored = FindParaphrase(p)->note;
        stored.reset();
        if (!note.empty()) stored = note;
    }
    std::string GetParaphrasePhrasePattern(P p) override {
        return FindParaphrase(p)->phrasePattern.value_or("");
    }
    void SetParaphrasePhrasePattern(P p, const std::string& pattern) override {
        auto& stored = FindParaphrase(p)->phrasePattern;
        stored.reset();
        if (!pattern.empty()) stored = pattern;
    }
    // Unlike the small code of a fine part of speech, this one is read unsigned, giving 0 to 7.
    int GetParaphraseSmallCode(P p) override { return (FindParaphrase(p)->codeWord >> 10) & 0x7; }
    void SetParaphraseSmallCode(P p, int code) override {
        auto& word = FindParaphrase(p)->codeWord;
        word = static_cast<std::uint16_t>((word & ~(0x7u << 10)) | ((code & 0x7) << 10));
    }

  private:
    Entry_EX Self() { return Entry_EX(this); }
    static void SetBit(std::uint8_t& bits, int bit, bool on) {
        bits = static_cast<std::uint8_t>(on ? (bits | (1u << bit)) : (bits & ~(1u << bit)));
    }
    bool AttributeBit(F f, int bit) { return (Find(f)->attributeBits >> bit) & 1; }

    // Keys are checked: a key of another entry or of a removed record is refused.
    std::shared_ptr<FinePOSRecord> Find(F f) {
        auto it = finePOSes_.find(f);
        if (it == finePOSes_.end()) throw std::out_of_range("unknown fine part of speech");
        return it->second;
    }
    std::shared_ptr<ParaphraseRecord> FindParaphrase(P p) {
        auto it = paraphrases_.find(p);
        if (it == paraphrases_.end()) throw std::out_of_range("unknown paraphrase");
        return it->second;
    }
    static std::shared_ptr<FinePOSRecord> Principal(const std::shared_ptr<FinePOSRecord>& f) {
        auto principal = f->principal.lock();
        // Falls back to the record itself when its principal no longer exists, so callers always
        // get a record to work on.
        return principal ? principal : f;
    }
    std::shared_ptr<FinePOSRecord> FindPrincipal(F f) {
        auto record = Find(f);
        if (Principal(record) != record) throw CannotSetThatOnCF();
        return record;
    }
    TempDict_EX_DictionaryLearningInterface* LearningIfMade();
    void ForgetParaphraseRecords(const std::shared_ptr<ParaphraseRecord>& head) {
        // `p` holds its own share of the record, so the record survives being erased from the map
        // until the loop has read its `next`.
        for (auto p = head; p; p = p->next) paraphrases_.erase(p->key);
    }

    std::shared_ptr<TemporaryDictionaryLink> link_;
    // The dictionary's set is ordered by this text, so it must not change while the entry is in
    // the set, or searches would miss entries.
    std::string headword_;
    std::shared_ptr<FinePOSRecord> head_;
    std::unordered_map<EntryKey, std::shared_ptr<FinePOSRecord>> finePOSes_;
    std::unordered_map<EntryKey, std::shared_ptr<ParaphraseRecord>> paraphrases_;
    EntryKey nextKey_ = 1;
};

// Orders entries by CompareHeadwords and also accepts plain text on either side, so a lookup can
// search the set without building an entry first. Entries with equal headwords can stand side by
// side in the set.
struct HeadwordLess {
    using is_transparent = void;
    static const char* Text(const Entry_EX& e) { return e.rep()->GetTextPointer(); }
    static const char* Text(const char* text) { return text; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return CompareHeadwords(Text(a), Text(b)) < 0;
    }
};
using EntrySet = std::multiset<Entry_EX, HeadwordLess>;

// Walks the live set, not a copy. Adding entries or removing others leaves the position valid, but
// the iterator must not be used once the entry it stands on has been removed.
class EntryIteratorRep_Entry_EX_Temporary final : public BidirectionalIteratorRep_<Entry_EX> {
  public:
    EntryIteratorRep_Entry_EX_Temporary(Dictionary_EX dictionary, const EntrySet& set,
                                        EntrySet::const_iterator position)
        : dictionary_(std::move(dictionary)), set_(&set), position_(position) {}
    std::unique_ptr<BidirectionalIteratorRep_<Entry_EX>> Clone() const override {
        return std::make_unique<EntryIteratorRep_Entry_EX_Temporary>(*this);
    }
    void Current(Entry_EX& out) const override {
        if (AtEnd()) throw std::logic_error("Current at the end of an iterator");
        out = *position_;
    }
    void Next() override {
        if (!AtEnd()) ++position_;
    }
    void Prev() override {
        if (!AtBegin()) --position_;
    }
    bool SameAs(const BidirectionalIteratorRep_<Entry_EX>& other) const override {
        auto* same = dynamic_cast<const EntryIteratorRep_Entry_EX_Temporary*>(&other);
        // The sets are compared first because comparing positions of two different containers is
        // undefined.
        return same && same->set_ == set_ && same->position_ == position_;
    }
    bool AtBegin() const override { return position_ == set_->begin(); }
    bool AtEnd() const override { return position_ == set_->end(); }

  private:
    Dictionary_EX dictionary_;  // keeps the set alive
    const EntrySet* set_;
    EntrySet::const_iterator position_;
};

class DictionaryRep_EX_Temporary final : public DictionaryRep_EX {
  public:
    static constexpr std::size_t kMaxLookupBytes = 1023;

    DictionaryRep_EX_Temporary() : link_(std::make_shared<TemporaryDictionaryLink>()) {
        link_->dictionary = this;
    }
    ~DictionaryRep_EX_Temporary() override {
        // The link is cleared before anything is released, so an entry still held elsewhere gets
        // an exception from GetDictionary and no learning interface, not a pointer to a destroyed
        // object.
        link_->dictionary = nullptr;
        learning_.reset();  // its keys hold shares of entries
        entries_.clear();
    }

    std::uint16_t GetNumber() override { return number_; }
    void SetNumber(std::uint16_t number) override { number_ = number; }
    CategorySet GetCategorySet() override { return categories_; }
    void SetCategorySet(const CategorySet& set) override { categories_ = set; }

    ForwardIterator<Entry_EX> Lookup(const char* word, std::size_t length,
                                     MaybeAnyLongerCallback* callback) override {
        if (callback) callback->MaybeAnyLonger();
        // `word` need not end in a zero byte; the copy supplies one for the comparisons. A word
        // longer than the limit is looked up by its first 1023 bytes.
        const std::string key(word, std::min(length, kMaxLookupBytes));
        // This is the first entry not ordered before the word, so it is useful even when nothing
        // matches: with "apple" and "cat" in the set, looking up "bird" leaves it on "cat", just
        // where AddEntry would insert "bird".
        remembered_ = entries_.lower_bound(key.c_str());
        std::vector<Entry_EX> found;
        for (auto it = remembered_; it != entries_.end(); ++it) {
            if (CompareHeadwords(it->rep()->GetTextPointer(), key.c_str()) != 0) break;
            found.push_back(*it);
        }
        if (found.empty()) return MakeEmptyIterator<Entry_EX>();
        if (found.size() == 1) return MakeSingleIterator(std::move(found.front()));
        // The results are handles gathered beforehand, so adding or removing entries afterwards
        // does not disturb the iteration.
        return MakeVectorIterator(std::move(found));
    }
    ForwardIterator<Entry_EX> LookupPrefix(const std::string& prefix) override {
        std::vector<Entry_EX> found;
        // Tests the whole set, since the caseless prefix comparison is not the order the set is
        // sorted by. The cost grows with the number of entries, and the remembered position is
        // left alone.
        for (const auto& entry : entries_) {
            if (CompareSJISNoCaseN(prefix.c_str(), entry.GetText().c_str(), prefix.size()) == 0)
                found.push_back(entry);
        }
        return MakeVectorIterator(std::move(found));
    }
    DictionaryInterface_* GetInterface(const std::string& name) override {
        if (name != "DictionaryLearningInterface") return nullptr;
        // Made on first request and kept, so repeated calls return the same object. The dictionary
        // owns it, and the pointer is good only as long as the dictionary lives.
        if (!learning_) learning_ = std::make_unique<TempDict_EX_DictionaryLearningInterface>();
        return learning_.get();
    }
    bool IsModifiable() override { return true; }
    BidirectionalIterator<Entry_EX> BeginEntries() override { return At(entries_.begin()); }
    BidirectionalIterator<Entry_EX> EndEntries() override { return At(entries_.end()); }
    BidirectionalIterator<Entry_EX> FindEntry(const Entry_EX& entry) override {
        return At(FindSame(entry));
    }
    // Does not look for an existing entry: adding the same headword twice gives two separate
    // entries, both found by Lookup.
    Entry_EX AddEntry(const std::string& headword) override {
        Entry_EX entry(new EntryRep_EX_Temporary(link_, headword));
        EntrySet::iterator inserted;
        if (HintFits(headword)) {
            inserted = entries_.emplace_hint(remembered_, entry);
        } else {
            inserted = entries_.insert(entry);
        }
        return *inserted;
    }
    void RemoveEntry(const Entry_EX& entry) override {
        auto it = FindSame(entry);
        if (it == entries_.end()) return;
        // Erasing makes iterators to that element invalid, so the remembered position must be
        // moved first; otherwise the next HintFits would read a dead one.
        if (remembered_ == it) remembered_ = entries_.end();
        entries_.erase(it);
    }

    TempDict_EX_DictionaryLearningInterface* learning() { return learning_.get(); }

  private:
    EntrySet::iterator FindSame(const Entry_EX& entry) {
        // Entries with equal headwords cannot be told apart by the set's order, so the entry is
        // searched by identity. When it is absent the end position results, which FindEntry passes
        // on and RemoveEntry ignores.
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->rep()->IsSameEntry(entry.rep())) return it;
        }
        return entries_.end();
    }
    BidirectionalIterator<Entry_EX> At(EntrySet::const_iterator position) {
        return BidirectionalIterator<Entry_EX>(
            std::make_unique<EntryIteratorRep_Entry_EX_Temporary>(Dictionary_EX::FromRep(this),
                                                                  entries_, position));
    }
    // The position of the last lookup serves as an insertion hint when the new
    // headword belongs right before it.
    bool HintFits(const std::string& headword) const {
        // In an empty set the remembered position is both begin and end, and there is nothing to
        // compare with, so this test must come before the others.
        if (entries_.empty()) return false;
        auto before = [&](const Entry_EX& e) {
            return CompareHeadwords(e.rep()->GetTextPointer(), headword.c_str()) < 0;
        };
        auto after = [&](const Entry_EX& e) {
            return CompareHeadwords(headword.c_str(), e.rep()->GetTextPointer()) < 0;
        };
        if (remembered_ == entries_.begin()) return after(*remembered_);
        if (remembered_ == entries_.end()) return before(*std::prev(remembered_));
        // Both comparisons are strict, so a headword equal to a neighbour rejects the hint. The
        // plain insert then puts it behind its equals, which keeps entries with the same headword
        // in the order they were added.
        return before(*std::prev(remembered_)) && after(*remembered_);
    }

    std::uint16_t number_ = 30001;
    CategorySet categories_;
    EntrySet entries_;
    // Initialised from `entries_`, so it must stay declared after it.
    EntrySet::iterator remembered_ = entries_.end();
    std::unique_ptr<TempDict_EX_DictionaryLearningInterface> learning_;
    std::shared_ptr<TemporaryDictionaryLink> link_;
};

Dictionary_EX EntryRep_EX_Temporary::GetDictionary() {
    if (!link_->dictionary) throw std::logic_error("the entry's temporary dictionary is gone");
    return Dictionary_EX::FromRep(link_->dictionary);
}

TempDict_EX_DictionaryLearningInterface* EntryRep_EX_Temporary::LearningIfMade() {
    // Null when the dictionary is gone or its learning interface was never requested. Removals use
    // this so that they do not create the interface just to forget nothing.
    return link_->dictionary ? link_->dictionary->learning() : nullptr;
}

void EntryRep_EX_Temporary::RemoveFinePOS(const FinePOS_EX& finePOS) {
    auto it = finePOSes_.find(finePOS.key());
    if (it == finePOSes_.end()) return;
    // This share keeps the record alive after the map gives it up at the end. Its `next` is left
    // in place for iterators standing on it.
    auto record = it->second;
    if (auto* learning = LearningIfMade()) learning->ForgetFinePOS(this, record->key);
    // A removed record stays reachable from no group; its members keep a
    // principal of their own.
    LeaveGroup(record);
    if (head_ == record) {
        head_ = record->next;
    } else {
        for (auto f = head_; f; f = f->next) {
            if (f->next == record) {
                f->next = record->next;
                break;
            }
        }
    }
    // The paraphrases go with this record, not with its group: if it was the principal, the member
    // that takes over shows the ones it had itself.
    ForgetParaphraseRecords(record->paraphrases);
    finePOSes_.erase(it);
}

void EntryRep_EX_Temporary::MakeCF(F member, const FinePOS_EX& principal) {
    auto f = Find(member);
    auto r = Find(principal.key());
    // Nothing to do when both are the same record or `f` is already in the group led by `r`.
    if (f == r || Principal(f) == r) return;
    // If `f` led a group, its members do not come along; the first of them leads the rest.
    LeaveGroup(f);
    f->nextInGroup = nullptr;
    if (Principal(r) != r) {
        LeaveGroup(r);
        // LeaveGroup keeps the link to the old group, and without this reset the new group would
        // run on into it. With a group A, B, C, making D a CF of B leaves A, C and forms B, D.
        r->nextInGroup = nullptr;
    }
    // The new member goes directly behind the principal, ahead of earlier CFs.
    f->nextInGroup = r->nextInGroup;
    r->nextInGroup = f;
    f->principal = r;
}

void EntryRep_EX_Temporary::RemoveParaphrase(F f, const Paraphrase_EX& paraphrase) {
    auto owner = FindPrincipal(f);
    auto it = paraphrases_.find(paraphrase.key());
    // A paraphrase already removed, or one belonging to another fine part of speech, is ignored
    // without an error. A CF passed as `f` has already thrown above.
    if (it == paraphrases_.end() || it->second->finePOS.lock() != owner) return;
    if (auto* learning = LearningIfMade()) learning->ForgetParaphrase(this, paraphrase.key());
    auto record = it->second;
    if (owner->paraphrases == record) {
        owner->paraphrases = record->next;
    } else {
        for (auto p = owner->paraphrases; p; p = p->next) {
            if (p->next == record) {
                p->next = record->next;
                break;
            }
        }
    }
    paraphrases_.erase(it);
}

}  // namespace

// Points this handle at a new, empty dictionary.
void Dictionary_EX::CreateTemporary() { *this = FromRep(new DictionaryRep_EX_Temporary()); }

}  // namespace ej
