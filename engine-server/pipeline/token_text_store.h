// Chain-wide store of token texts, keyed by serial number.
#pragma once

#include <array>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "engine-server/pipeline/token.h"

// Hands out room for texts from large blocks; nothing is freed one by one.
class WideStringArena {
  public:
    static constexpr std::size_t kBlockSize = 0x4000;

    char16_t* Allocate(std::size_t n);
    void FreeAll();

    // (first character, number of characters), in the order the ranges were added.
    const std::list<std::pair<char16_t*, std::size_t>>& FreeRanges() const { return free_; }
    std::size_t BlockCount() const { return blocks_.size(); }

  private:
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::list<std::pair<char16_t*, std::size_t>> free_;
};

class TokenTextStore {
  public:
    // Stores a copy of length characters (text need not be terminated) under the serial.
    void Store(Token token, const char16_t* text, std::size_t length);
    void Store(Token token, std::u16string_view text) { Store(token, text.data(), text.size()); }

    // The stored text stays valid until the store is destroyed.
    bool Find(Token token, const char16_t** text) const;
    bool FindWithLength(Token token, const char16_t** text, std::size_t* length) const;
    bool TextEquals(Token token, std::u16string_view text, bool* equal) const;
    void EraseBySerial(std::uint32_t serial);

    // The stored text as a view; false when there is none.
    bool FindView(Token token, std::u16string_view* text) const;

  private:
    struct Entry {
        const char16_t* text = nullptr;  // null: no text stored
        std::size_t length = 0;
    };
    // Serials are dense from 1, so entries live in pages indexed by serial, made on first use;
    // small, because a store lives for one call's few dozen tokens and a page is cleared whole.
    static constexpr std::size_t kPageBits = 8;
    using Page = std::array<Entry, std::size_t{1} << kPageBits>;

    bool FindEntry(Token token, Entry* entry) const;

    mutable std::mutex lock_;
    std::vector<std::unique_ptr<Page>> pages_;
    WideStringArena arena_;
};
