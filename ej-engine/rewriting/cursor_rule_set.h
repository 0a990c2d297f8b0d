// The rule sets of the rewriting chain step through their results with a
// cursor that the chain's runner keeps, so that a lookup allocates nothing
// until an entry is found; acceptors are the rule set's own operation on the
// cursor's current result.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

constexpr std::size_t kMaxRewrittenWordLength = RuleApplicationResult<Entry_EX>::kMaxWordLength;

// A word of at most kMaxRewrittenWordLength bytes in a fixed buffer.
class RewrittenWord {
  public:
    std::string_view View() const { return {text_, length_}; }
    std::size_t Length() const { return length_; }
    void Clear() { length_ = 0; }
    // False, leaving the word as it was, when the result would be too long.
    bool Assign(std::string_view text) {
        if (text.size() > kMaxRewrittenWordLength) return false;
        Copy(text_, text);
        length_ = static_cast<std::uint16_t>(text.size());
        return true;
    }
    bool Append(std::string_view text) {
        if (text.size() > kMaxRewrittenWordLength - length_) return false;
        Copy(text_ + length_, text);
        length_ = static_cast<std::uint16_t>(length_ + text.size());
        return true;
    }
    bool Append(char c) { return Append(std::string_view(&c, 1)); }

  private:
    // Every level of a walk copies its word: most words are short enough
    // for two moves of a fixed size, which need no call.
    static void Copy(char* to, std::string_view from) {
        const std::size_t n = from.size();
        const char* p = from.data();
        if (n >= 16) {
            std::memcpy(to, p, n);
        } else if (n >= 8) {
            std::memcpy(to, p, 8);
            std::memcpy(to + n - 8, p + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, p, 4);
            std::memcpy(to + n - 4, p + n - 4, 4);
        } else {
            for (std::size_t i = 0; i < n; ++i) to[i] = p[i];
        }
    }

    char text_[kMaxRewrittenWordLength];
    std::uint16_t length_ = 0;
};

// Where a rule set stands among its results for one word.
struct RuleCursor {
    RewrittenWord word;  // the current result
    std::uint32_t position = 0;
    std::uint32_t step = 0;
    bool done = false;
    bool stop = false;  // an entry was accepted through the unchanged word
    // For rule sets of a table: the rules that may apply to the word, a bit
    // each, made once per word rather than at every result.
    std::array<std::uint64_t, 4> rules;

    // Ready for a new word, without copying a whole cursor over this one.
    void Reset() {
        word.Clear();
        position = 0;
        step = 0;
        done = false;
        stop = false;
    }
};

// What an entry derived for a word is kept under: the word, the kind of
// derivation, and the entry it was made from (its headword, its dictionary's
// number and its place among the entries found for its word).
struct DerivedKey {
    std::string_view word;
    std::string_view kind;
    std::string_view headword;
    std::uint16_t number = 0;
    std::uint32_t index = 0;
};

// Entries derived by acceptors, kept per rewriting dictionary so that a word
// looked up again gets the entry made the first time (and the temporary
// dictionary does not grow with every lookup). Derivations run under its lock,
// which also keeps the temporary dictionary to one writer.
class DerivedEntries {
  public:
    template <class Derive>
    Entry_EX FindOrDerive(const DerivedKey& key, Derive derive) {
        const std::uint64_t hash = HashKey(key);
        std::lock_guard lock(lock_);
        if (const Entry_EX* found = Find(key, hash)) return *found;
        // The key's views may not outlast a derivation: its text is kept first.
        const std::size_t text = texts_.size();
        texts_.append(key.word).append(key.kind).append(key.headword);
        Entry_EX made;
        try {
            made = derive();
        } catch (...) {
            texts_.resize(text);
            throw;
        }
        Insert(key, hash, text, made);
        return made;
    }

  private:
    // Keys are hashed eight bytes at a time, once a lookup, from their parts
    // as they stand. The table is large and every affixed word found asks for
    // its key: a slot holds the hash and the entry, so that a search reads its
    // slot and the key's text.
    static std::uint64_t HashKey(const DerivedKey& key) noexcept;
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t text = 0;  // offset in texts_: word, kind and headword in turn
        std::uint32_t wordLength = 0;
        std::uint32_t kindLength = 0;
        std::uint32_t headwordLength = 0;
        std::uint32_t index = 0;
        std::uint16_t number = 0;
        bool used = false;
        Entry_EX entry;  // a null entry: nothing derives
    };
    bool SameKey(const Slot& slot, const DerivedKey& key) const;
    const Entry_EX* Find(const DerivedKey& key, std::uint64_t hash) const;
    void Insert(const DerivedKey& key, std::uint64_t hash, std::size_t text, const Entry_EX& entry);

    std::mutex lock_;
    std::vector<Slot> slots_;  // a power of two, at most half used
    std::size_t used_ = 0;
    std::string texts_;  // every key's text, one after another
};

class StemReadings;

// What an acceptor works with.
struct AcceptContext {
    const Dictionary_EX& scratch;  // the rewriting dictionary's temporary dictionary
    DerivedEntries* derived;       // null: derive anew every time
    std::size_t foundIndex;        // place of the entry among those found for its word
    // What the search has read of the entry found, for the affix acceptors
    // that test it one after another; null: read it for each acceptor.
    StemReadings* stem = nullptr;
};

// Derives an entry for the word through the context's cache; a null entry
// rejects.
template <class Derive>
Entry_EX DeriveEntry(AcceptContext& context, std::string_view kind, std::string_view word,
                     const Entry_EX& found, std::string_view foundHeadword, Derive derive) {
    if (!context.derived) return derive();
    return context.derived->FindOrDerive(
        {word, kind, foundHeadword, found.rep()->GetDictionary().GetNumber(),
         static_cast<std::uint32_t>(context.foundIndex)},
        derive);
}

// A level whose results may differ from its word anywhere.
constexpr std::size_t kChangesAnyPart = std::numeric_limits<std::size_t>::max();

// The beginning of a word that a result keeps through the later levels: the
// stem the result shares with the word, cut to what those levels leave of
// the result's length when they change at most laterEnd bytes at its end.
inline std::size_t KeptThrough(std::size_t stem, std::size_t resultLength, std::size_t laterEnd) {
    if (laterEnd == kChangesAnyPart || resultLength <= laterEnd) return 0;
    return std::min(stem, resultLength - laterEnd);
}

class CursorRuleSetRep : public RuleSetRep_<Entry_EX> {
  public:
    // The first result for the word; every rule set has one.
    virtual void First(RuleCursor& cursor, std::string_view word,
                       MaybeAnyLongerCallback* callback) const = 0;
    // The next result, or cursor.done after the last.
    virtual void Next(RuleCursor& cursor, std::string_view word) const = 0;
    // Moves the cursor to its next result when that result is the current
    // word again, made by another rule, so that a walk looks the word up once
    // for all of them; false leaves the cursor as it was. Asked only of
    // results after the first.
    virtual bool NextGivesSameWord(RuleCursor& /*cursor*/, std::string_view /*word*/) const {
        return false;
    }
    // The acceptor of the current result: whether an entry found for it may
    // stand for the word, possibly replaced by an entry derived for the word.
    virtual bool Accept(const RuleCursor&, std::string_view /*word*/, Entry_EX& /*entry*/,
                        AcceptContext&) const {
        return true;
    }
    // True when Accept would turn the entry down, asked before the entry is
    // copied for the acceptors; false promises nothing.
    virtual bool Refuses(const RuleCursor&, std::string_view /*word*/, const Entry_EX& /*entry*/,
                         AcceptContext&) const {
        return false;
    }
    // Once an entry has passed every acceptor of its path. A cursor left with
    // stop set gives no further result.
    virtual void EntryAccepted(RuleCursor&) const {}
    // True when the acceptor of the current result turns down every entry of
    // a dictionary numbered 10000 to 30000, so that a walk need not look
    // anything up there below this result.
    virtual bool RefusesZxjDictionaryEntries(const RuleCursor&) const { return false; }
    // The same for every result after the first, whatever the word.
    virtual bool LaterResultsRefuseZxjDictionaryEntries() const { return false; }
    // True when Accept depends only on the current result's word and the
    // entry, leaves the entry as it is and EntryAccepted does nothing, so
    // that a search may ask once for an entry found for a word.
    virtual bool AcceptsByResultAlone() const { return false; }
    // True when the only result is the word as it is (First copies it, Next
    // ends) and no entry stops the rule set, so that a walk may take that
    // result without asking.
    virtual bool YieldsOnlyTheWord() const { return false; }
    // Whether the other rule set makes the same results and acceptors, so
    // that one walk serves dictionaries of both.
    virtual bool SameRulesAs(const CursorRuleSetRep& other) const {
        return typeid(*this) == typeid(other);
    }

    // Most forms a walk makes begin no key of a dictionary, and nothing made
    // from them further can find anything there either. These bounds let the
    // walk leave such a dictionary out of the levels below a form.
    //
    // The bytes at the end of a word that the results may change (each result
    // keeps the rest and is no shorter than it), or kChangesAnyPart.
    virtual std::size_t ChangedEnd() const { return kChangesAnyPart; }
    // The beginning of the word (ASCII letters without case) that every word
    // looked up through this level keeps, when the levels after it change at
    // most laterEnd bytes at the end of a result; 0 promises nothing.
    virtual std::size_t KeptBeginning(std::string_view /*word*/, std::size_t /*laterEnd*/) const {
        return 0;
    }

    // The same results as an iterator whose acceptors call Accept.
    ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(
        const RuleApplicationResult<Entry_EX>& candidate, MaybeAnyLongerCallback* callback) final;
};

// Makes a rule-set handle over a new rep of a class without state.
template <class Rep>
class StatelessRuleSetRep : public CursorRuleSetRep {
  public:
    std::unique_ptr<RuleSetRep_<Entry_EX>> Clone() const override {
        return std::make_unique<Rep>(static_cast<const Rep&>(*this));
    }
};

}  // namespace ej
