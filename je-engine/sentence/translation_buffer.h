// The translation buffer: one growable byte store for the dictionary material
// of the current sentence. Readers keep offsets, never addresses, because a
// growth may move the block. Offsets 0 and 1 never start an item, so 0 means
// "no item" to the callers.
#pragma once

#include <cstdint>
#include <vector>

struct TranslationBuffer {
    std::vector<std::uint8_t> bytes;  // its size is the capacity
    std::int32_t used = 0;

    std::uint8_t* data() { return bytes.data(); }
    std::int32_t capacity() const { return static_cast<std::int32_t>(bytes.size()); }
};

// 0, or 1 when memory runs out (the store is unchanged).
int trbuf_reserve(TranslationBuffer& store, std::int32_t total);
// Empties the store (keeping its block): bytes 0 and 1 zero, used 2.
int trbuf_init(TranslationBuffer& store);
// Offset of the first appended byte; used for n <= 0; -1 when memory runs out.
std::int32_t trbuf_append(TranslationBuffer& store, const void* source, std::int32_t n);
int trbuf_ensure_room(TranslationBuffer& store, std::int32_t n);
