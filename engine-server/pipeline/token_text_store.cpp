/*
 * Keeps a copy of each text in an arena and finds it through a table of pages indexed by serial.
 * Storing, looking up and erasing take the lock, but the characters are read after it is released.
 * That works because the arena never moves a text and the store does not free one by itself, so a
 * replaced or erased text remains readable for those who still hold it.
 */
#include "engine-server/pipeline/token_text_store.h"

#include <algorithm>

// Takes the first free range that is large enough, else a new block. The contents are undefined
// until the caller writes them.
char16_t* WideStringArena::Allocate(std::size_t n) {
    for (auto it = free_.begin(); it != free_.end(); ++it) {
        if (it->second < n) continue;
        char16_t* result = it->first;
        if (it->second - n < 3) {
            free_.erase(it);  // the 0-2 characters left over are given up
        } else {
            it->first += n;
            it->second -= n;
        }
        return result;
    }
    // A request of 0x3FFD still gets a full block; from 0x3FFE on the block is exactly as large as
    // the request.
    const std::size_t size = n + 2 > kBlockSize - 1 ? n : kBlockSize;
    // Not cleared: every range is written before it is read.
    blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
    char16_t* block = blocks_.back().get();
    if (size > n) free_.emplace_back(block + n, size - n);
    return block;
}

// Pointers handed out before become invalid here.
void WideStringArena::FreeAll() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    free_.clear();
}

void TokenTextStore::Store(Token token, const char16_t* text, std::size_t length) {
    std::lock_guard guard(lock_);
    const std::uint32_t serial = SerialOf(token);
    // Serial 300 is page 1, slot 44; the kind plays no part, so tokens that differ in kind alone
    // share a text.
    const std::size_t page = serial >> kPageBits;
    if (page >= pages_.size()) pages_.resize(page + 1);
    if (!pages_[page]) pages_[page] = std::make_unique<Page>();
    // One character more for the terminator that readers through a bare pointer rely on.
    char16_t* copy = arena_.Allocate(length + 1);
    std::copy_n(text, length, copy);
    copy[length] = 0;
    (*pages_[page])[serial & ((1u << kPageBits) - 1)] = Entry{copy, length};
}

// Copies the entry out under the lock, so a later Store cannot change what the caller has in hand.
bool TokenTextStore::FindEntry(Token token, Entry* entry) const {
    std::lock_guard guard(lock_);
    const std::uint32_t serial = SerialOf(token);
    const std::size_t page = serial >> kPageBits;
    if (page >= pages_.size() || !pages_[page]) return false;
    *entry = (*pages_[page])[serial & ((1u << kPageBits) - 1)];
    return entry->text != nullptr;
}

bool TokenTextStore::Find(Token token, const char16_t** text) const {
    Entry entry{};
    const bool found = FindEntry(token, &entry);
    *text = found ? entry.text : nullptr;
    return found;
}

bool TokenTextStore::FindWithLength(Token token, const char16_t** text, std::size_t* length) const {
    Entry entry{};
    const bool found = FindEntry(token, &entry);
    *text = found ? entry.text : nullptr;
    // On a miss the length keeps its old value, though the pointer becomes null.
    if (found && length) *length = entry.length;
    return found;
}

bool TokenTextStore::FindView(Token token, std::u16string_view* text) const {
    Entry entry{};
    if (!FindEntry(token, &entry)) return false;
    *text = std::u16string_view(entry.text, entry.length);
    return true;
}

bool TokenTextStore::TextEquals(Token token, std::u16string_view text, bool* equal) const {
    Entry entry{};
    if (!FindEntry(token, &entry)) return false;
    if (equal) *equal = std::u16string_view(entry.text, entry.length) == text;
    return true;
}

// Clears just the entry; the characters stay in the arena. An unknown serial does nothing and
// makes no page.
void TokenTextStore::EraseBySerial(std::uint32_t serial) {
    std::lock_guard guard(lock_);
    const std::size_t page = serial >> kPageBits;
    if (page < pages_.size() && pages_[page])
        (*pages_[page])[serial & ((1u << kPageBits) - 1)] = Entry{};
}
