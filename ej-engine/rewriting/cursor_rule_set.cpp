/*
 * Keeps entries derived for rewritten words in an open-addressed hash table, and gives the cursor
 * rule sets the generic iterator interface. FindOrDerive holds the lock while it calls Find,
 * appends the key's text to texts_, derives, and hands the offset of that text to Insert. A slot
 * therefore stores only lengths and an offset, and its key is read back from texts_. Apply wraps
 * one cursor and its word in an iterator whose acceptors work on that same cursor.
 */
#include "ej-engine/rewriting/cursor_rule_set.h"

#include "ej-engine/dictionary/eight_byte_text.h"

namespace ej {

std::uint64_t DerivedEntries::HashKey(const DerivedKey& key) noexcept {
    std::uint64_t hash =
        0x9E3779B97F4A7C15ull ^ (std::uint64_t{key.number} << 32 | std::uint64_t{key.index});
    // A word of 11 bytes mixes in the length 11, one load of 8 bytes and one short load of the
    // last 3; an empty piece mixes in only its length 0.
    for (const std::string_view piece : {key.word, key.kind, key.headword}) {
        // The length keeps apart keys whose parts meet at other places.
        hash = eight_bytes::MixHash(hash, piece.size());
        std::size_t at = 0;
        for (; at + eight_bytes::kBytes <= piece.size(); at += eight_bytes::kBytes)
            hash = eight_bytes::MixHash(hash, eight_bytes::Load(piece.data() + at));
        if (at < piece.size())
            hash = eight_bytes::MixHash(
                hash, eight_bytes::LoadShort(piece.data() + at, piece.size() - at));
    }
    // The table takes its index from the low bits, so the high half is folded into them.
    return hash ^ hash >> 32;
}

// The three lengths must agree before the text is cut up: "ab" with "c" and "a" with "bc" lie in
// texts_ as the same bytes.
bool DerivedEntries::SameKey(const Slot& slot, const DerivedKey& key) const {
    if (slot.number != key.number || slot.index != key.index ||
        slot.wordLength != key.word.size() || slot.kindLength != key.kind.size() ||
        slot.headwordLength != key.headword.size()) {
        return false;
    }
    const std::string_view text(texts_.data() + slot.text,
                                key.word.size() + key.kind.size() + key.headword.size());
    return text.substr(0, key.word.size()) == key.word &&
           text.substr(key.word.size(), key.kind.size()) == key.kind &&
           text.substr(key.word.size() + key.kind.size()) == key.headword;
}

// Probes one slot after another from the hash's place. The pointer returned is into slots_ and
// holds only until an Insert grows the table, so the caller copies the entry while it has the
// lock.
const Entry_EX* DerivedEntries::Find(const DerivedKey& key, std::uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        // Slots are never emptied again, so an unused one proves the key absent; as half the table
        // stays unused, the loop ends.
        if (!slot.used) return nullptr;
        if (slot.hash == hash && SameKey(slot, key)) return &slot.entry;
    }
}

// Expects a key that Find has just missed, as duplicates are not looked for, and its text already
// standing in texts_ at the given offset.
void DerivedEntries::Insert(const DerivedKey& key, std::uint64_t hash, std::size_t text,
                            const Entry_EX& entry) {
    // The first insertion makes 64 slots; the 33rd asks for 2 * 33 = 66 and doubles them to 128.
    // The size stays a power of two, which the mask needs.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<Slot> grown(std::max<std::size_t>(64, 2 * slots_.size()));
        const std::size_t mask = grown.size() - 1;
        for (Slot& slot : slots_) {
            if (!slot.used) continue;
            // The stored hash places the slot anew without reading its text, whose offset does not
            // change.
            std::size_t at = slot.hash & mask;
            while (grown[at].used) at = (at + 1) & mask;
            grown[at] = std::move(slot);
        }
        slots_ = std::move(grown);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].used) at = (at + 1) & mask;
    Slot& slot = slots_[at];
    slot.hash = hash;
    slot.text = static_cast<std::uint32_t>(text);
    slot.wordLength = static_cast<std::uint32_t>(key.word.size());
    slot.kindLength = static_cast<std::uint32_t>(key.kind.size());
    slot.headwordLength = static_cast<std::uint32_t>(key.headword.size());
    slot.index = key.index;
    slot.number = key.number;
    slot.entry = entry;
    slot.used = true;
    ++used_;
}

namespace {

// The results of a cursor rule set for one word, for callers of the generic
// rule-set interface. The acceptors it hands out refer to it, as they act on
// its current result.
class CursorResultIteratorRep final : public ForwardIteratorRep_<RuleApplicationResult<Entry_EX>> {
  public:
    using Result = RuleApplicationResult<Entry_EX>;

    CursorResultIteratorRep(const CursorRuleSetRep& ruleSet, std::string word,
                            MaybeAnyLongerCallback* callback)
        : ruleSet_(ruleSet), word_(std::move(word)) {
        ruleSet_.First(cursor_, word_, callback);
    }
    // The copy has its own cursor and word and advances alone; acceptors already handed out stay
    // with the iterator they came from.
    std::unique_ptr<ForwardIteratorRep_<Result>> Clone() const override {
        return std::make_unique<CursorResultIteratorRep>(*this);
    }
    void Current(Result& out) const override {
        if (cursor_.done) throw std::logic_error("Current at the end of an iterator");
        out.word.assign(cursor_.word.View());
        // The cast is needed because NoteAccepted changes the cursor. An acceptor must be used
        // before Next and within the iterator's life.
        out.acceptor = EntryAcceptor<Entry_EX>(
            std::make_unique<Acceptor>(const_cast<CursorResultIteratorRep&>(*this)));
    }
    void Next() override { ruleSet_.Next(cursor_, word_); }
    // Identity, not position: a clone standing at the same result is not the same.
    bool SameAs(const ForwardIteratorRep_<Result>& other) const override {
        auto* same = dynamic_cast<const CursorResultIteratorRep*>(&other);
        return same == this;
    }
    bool AtEnd() const override { return cursor_.done; }

  private:
    class Acceptor final : public EntryAcceptorRep_<Entry_EX> {
      public:
        explicit Acceptor(CursorResultIteratorRep& results) : results_(results) {}
        bool Accept(Entry_EX& candidate, const Dictionary_EX& scratch) override {
            // No cache and no shared readings here, so each acceptance derives anew.
            AcceptContext context{scratch, nullptr, 0};
            return results_.ruleSet_.Accept(results_.cursor_, results_.word_, candidate, context);
        }
        std::unique_ptr<EntryAcceptorRep_<Entry_EX>> Clone() const override {
            return std::make_unique<Acceptor>(results_);
        }
        void NoteAccepted() override { results_.ruleSet_.EntryAccepted(results_.cursor_); }

      private:
        CursorResultIteratorRep& results_;
    };

    const CursorRuleSetRep& ruleSet_;
    std::string word_;
    RuleCursor cursor_;
};

}  // namespace

ForwardIterator<RuleApplicationResult<Entry_EX>> CursorRuleSetRep::Apply(
    const RuleApplicationResult<Entry_EX>& candidate, MaybeAnyLongerCallback* callback) {
    return ForwardIterator<RuleApplicationResult<Entry_EX>>(
        std::make_unique<CursorResultIteratorRep>(*this, candidate.word, callback));
}

}  // namespace ej
