#include "ej-engine/dictionary/ud_key_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "ej-engine/dictionary/ud_entry.h"

namespace ej {

namespace {

constexpr std::size_t kHeadUnits = 4;
// Hashed after a whole key, so that the filter also knows the keys
// themselves; no UTF-16 unit has this value.
constexpr std::uint32_t kKeyEnd = 0x10000;
constexpr std::size_t kHeadsPerBlock = 32;

std::ptrdiff_t Offset(std::size_t index) { return static_cast<std::ptrdiff_t>(index); }
// Longer or non-ASCII words are left to the index.
constexpr std::size_t kMaxScreenedWord = 64;

char16_t UpperAsciiUnit(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
}

// The first four units, big-endian and padded with zeros: heads that differ
// order their texts as the texts compare.
std::uint64_t Head(std::u16string_view text) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < kHeadUnits; ++i)
        head = head << 16 | (i < text.size() ? text[i] : 0);
    return head;
}

}  // namespace

void UDKeyScreen::Added(std::u16string_view key) {
    if (filter_) {
        AddToFilter(key);
        if (key.size() > longestKey_.load(std::memory_order_relaxed))
            longestKey_.store(key.size(), std::memory_order_relaxed);
    }
    fresh_ = false;
}

void UDKeyScreen::Removed() { fresh_ = false; }

void UDKeyScreen::AddToFilter(std::u16string_view key) {
    PrefixHash hash;
    for (const char16_t unit : key) filter_->Set(hash.Add(unit));
    filter_->Set(hash.Add(kKeyEnd));
    filterPrefixes_ += key.size() + 1;
}

bool UDKeyScreen::WantsKeys() const {
    if (!filter_ || filterPrefixes_ > filterRoom_) return true;
    return !fresh_ && staleScreens_ > keys_.size() / 64;
}

void UDKeyScreen::Rebuild(std::vector<std::u16string_view> keys, std::vector<std::uint32_t> ids) {
    const std::size_t prefixes = DistinctPrefixCount(keys);
    // Room for half as many again, so that additions rarely make it again.
    filterRoom_ = prefixes / 2 + 1024;
    filter_.emplace(prefixes + keys.size() + filterRoom_);
    heads_.clear();
    heads_.reserve(keys.size());
    lengths_.clear();
    lengths_.reserve(keys.size());
    blockHeads_.clear();
    // The keys are those of the old filter, less the ones removed: the old
    // bound holds for readers until the new one is stored.
    std::size_t longest = 0;
    for (const auto key : keys) {
        AddToFilter(key);
        longest = std::max(longest, key.size());
        if (heads_.size() % kHeadsPerBlock == 0) blockHeads_.push_back(Head(key));
        heads_.push_back(Head(key));
        lengths_.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(key.size(), 255)));
    }
    longestKey_.store(longest, std::memory_order_relaxed);
    filterPrefixes_ = 0;
    keys_ = std::move(keys);
    ids_ = std::move(ids);
    fresh_ = true;
    staleScreens_ = 0;
}

bool UDKeyScreen::MayBeginKey(std::string_view ascii) const {
    // Keys come and go through Added and Removed: the filter may be full
    // or stale, but never lacks a beginning.
    if (ascii.empty() || !filter_) return true;
    // ASCII reads as one unit a byte.
    if (!MayBeginKeyOfLength(ascii.size())) return false;
    PrefixHash hash;
    std::uint64_t last = 0;
    for (const char c : ascii) last = hash.Add(UpperAsciiUnit(static_cast<unsigned char>(c)));
    return filter_->Has(last);
}

UDKeyScreen::Answer UDKeyScreen::Screen(std::string_view word) {
    if (word.empty() || !filter_) return Answer::Search;
    PrefixHash hash;
    std::uint64_t last = 0;
    // ASCII reads as the same units in either code page.
    if (std::all_of(word.begin(), word.end(), [](char c) { return (c & 0x80) == 0; })) {
        std::array<char16_t, kMaxScreenedWord> upper;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char16_t unit = UpperAsciiUnit(static_cast<unsigned char>(word[i]));
            last = hash.Add(unit);
            if (i < upper.size()) upper[i] = unit;
        }
        if (!filter_->Has(last)) return Answer::NoKey;
        // A word that may be a key goes to the index, which finds its entries.
        if (!fresh_ || filter_->Has(hash.Add(kKeyEnd))) {
            if (!fresh_) ++staleScreens_;
            return Answer::Search;
        }
        if (word.size() > upper.size()) return Answer::Search;
        return InOrderedKeys({upper.data(), word.size()});
    }
    const std::u16string wide = FromShiftJISOrAnsi(word);
    if (wide.empty()) return Answer::Search;
    for (const char16_t unit : wide) last = hash.Add(UpperAsciiUnit(unit));
    return filter_->Has(last) ? Answer::Search : Answer::NoKey;
}

std::size_t UDKeyScreen::LowerBound(std::u16string_view word) const {
    const std::uint64_t head = Head(word);
    // The block index narrows the search to one block of heads, a few cache
    // lines; heads equal to the word's mostly end within the block.
    const auto block = static_cast<std::size_t>(
        std::lower_bound(blockHeads_.begin(), blockHeads_.end(), head) - blockHeads_.begin());
    const std::size_t from = block == 0 ? 0 : (block - 1) * kHeadsPerBlock;
    const std::size_t to = std::min(block * kHeadsPerBlock, heads_.size());
    const auto first =
        std::lower_bound(heads_.begin() + Offset(from), heads_.begin() + Offset(to), head);
    const std::size_t firstIndex = static_cast<std::size_t>(first - heads_.begin());
    // Keys whose head is the word's all hold its first four units: a word
    // of up to four units comes before the longer ones.
    if (word.size() <= kHeadUnits || first == heads_.end() || *first != head) return firstIndex;
    auto last = std::upper_bound(
        first, heads_.begin() + Offset(std::min(firstIndex + kHeadsPerBlock, heads_.size())), head);
    if (last != heads_.end() && *last == head) last = std::upper_bound(last, heads_.end(), head);
    // Among keys with the word's head, the first that does not sort below it.
    const auto begin = keys_.begin() + (first - heads_.begin());
    const auto end = keys_.begin() + (last - heads_.begin());
    return static_cast<std::size_t>(std::lower_bound(begin, end, word) - keys_.begin());
}

bool UDKeyScreen::KeyEquals(std::size_t place, std::u16string_view word, std::uint64_t head) const {
    if (heads_[place] != head) return false;
    if (word.size() <= kHeadUnits) return lengths_[place] == word.size();
    return keys_[place] == word;
}

bool UDKeyScreen::KeyBegins(std::size_t place, std::u16string_view word, std::uint64_t head) const {
    if (word.size() > kHeadUnits) return heads_[place] == head && keys_[place].starts_with(word);
    // The word's units, and the zeros that pad its head, against the key's.
    const std::size_t unused = 16 * (kHeadUnits - word.size());
    const std::uint64_t mask = unused == 64 ? 0 : ~std::uint64_t{0} << unused;
    return (heads_[place] & mask) == head && lengths_[place] >= word.size();
}

UDKeyScreen::Answer UDKeyScreen::InOrderedKeys(std::u16string_view word) const {
    const std::size_t at = LowerBound(word);
    if (at == keys_.size()) return Answer::NoKey;
    const std::uint64_t head = Head(word);
    if (KeyEquals(at, word, head)) return Answer::Search;
    return KeyBegins(at, word, head) ? Answer::LongerKeysOnly : Answer::NoKey;
}

bool UDKeyScreen::FindEqualKeys(std::u16string_view upperWord, EqualKeys& found) const {
    if (!fresh_ || upperWord.empty()) return false;
    const std::uint64_t head = Head(upperWord);
    found.first = found.end = LowerBound(upperWord);
    while (found.end < keys_.size() && KeyEquals(found.end, upperWord, head)) ++found.end;
    found.longerKeys = found.end < keys_.size() && KeyBegins(found.end, upperWord, head);
    return true;
}

}  // namespace ej
