// What the inflection keys of a user dictionary say about a word before its
// index is searched. Most words a lookup is asked for are no key: a Bloom
// filter of every key and every key's beginning turns away those that begin
// none, and a flat sorted copy of the keys tells those that are surely no
// key whether a longer key follows, so that only a word that may be a key
// goes on to the index and its entries.
//
// Keys compare as the index holds them: UTF-16 with ASCII letters raised.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "ej-engine/dictionary/prefix_filter.h"

namespace ej {

class UDKeyScreen {
  public:
    enum class Answer {
        NoKey,           // no key equals or begins with the word
        LongerKeysOnly,  // no key equals the word, and some begin with it
        Search,          // the word may be a key: search the index
    };

    // The index gained or lost a key.
    void Added(std::u16string_view key);
    void Removed();
    // When true, the owner hands every key of the index, in order, to
    // Rebuild before the next Screen.
    bool WantsKeys() const;
    // The views must stay valid until the next Added or Removed; ids: the
    // entry each key belongs to, in the same order.
    void Rebuild(std::vector<std::u16string_view> keys, std::vector<std::uint32_t> ids);
    // The word in Shift-JIS or the ANSI code page, as lookups take it.
    Answer Screen(std::string_view word);
    // False only when no key begins with the ASCII text (the filter alone).
    bool MayBeginKey(std::string_view ascii) const;
    // False only when every key is shorter than the length (in units). A
    // caller may ask without the lock that guards the other operations: a
    // key added meanwhile may not count yet.
    bool MayBeginKeyOfLength(std::size_t length) const {
        return length <= longestKey_.load(std::memory_order_relaxed);
    }
    // The keys equal to a word (upper-cased as keys are), while no key has
    // come or gone since the keys were taken: their entries in index order,
    // and whether a key that begins with the word follows them. False when
    // the screen cannot tell; the index then must.
    struct EqualKeys {
        std::size_t first = 0, end = 0;
        bool longerKeys = false;
    };
    bool FindEqualKeys(std::u16string_view upperWord, EqualKeys& found) const;
    std::uint32_t IdAt(std::size_t place) const { return ids_[place]; }

  private:
    void AddToFilter(std::u16string_view key);
    Answer InOrderedKeys(std::u16string_view word) const;
    // The place of the first key not below the word, found by the heads and
    // read from the keys themselves only where heads are equal.
    std::size_t LowerBound(std::u16string_view word) const;
    // Whether the key at the place equals, or begins with, the word; the
    // heads tell for words of up to four units.
    bool KeyEquals(std::size_t place, std::u16string_view word, std::uint64_t head) const;
    bool KeyBegins(std::size_t place, std::u16string_view word, std::uint64_t head) const;

    std::optional<PrefixFilter> filter_;
    std::size_t filterRoom_ = 0;      // for beginnings added after it was made
    std::size_t filterPrefixes_ = 0;  // added since
    // No key of the filter is longer (in units): a longer word begins none.
    // Read without the owner's lock; until the filter is made, any length.
    std::atomic<std::size_t> longestKey_{std::numeric_limits<std::size_t>::max()};
    // The keys in index order and their first four units as numbers; only
    // used while no key has come or gone since they were taken.
    std::vector<std::uint64_t> heads_;
    std::vector<std::uint64_t> blockHeads_;  // every 32nd head, from the first
    std::vector<std::u16string_view> keys_;
    std::vector<std::uint32_t> ids_;
    std::vector<std::uint8_t> lengths_;  // of the keys, at most 255
    bool fresh_ = false;
    // Screens since the keys went stale: the copy is made again once they
    // could have paid for it.
    std::size_t staleScreens_ = 0;
};

}  // namespace ej
