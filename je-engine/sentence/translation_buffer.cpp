#include "je-engine/sentence/translation_buffer.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {
constexpr std::int32_t kInitialSize = 20000;
constexpr std::int32_t kGrowthSlack = 10000;
}  // namespace

int trbuf_reserve(TranslationBuffer& store, std::int32_t total) {
    if (store.capacity() >= total) return 0;
    if (total > std::numeric_limits<std::int32_t>::max() - kGrowthSlack) return 1;
    try {
        store.bytes.resize(static_cast<std::size_t>(total) + kGrowthSlack);
    } catch (const std::bad_alloc&) {
        return 1;
    } catch (const std::length_error&) {
        return 1;
    }
    return 0;
}

int trbuf_init(TranslationBuffer& store) {
    if (trbuf_reserve(store, kInitialSize) != 0) return 1;
    store.bytes[0] = 0;
    store.bytes[1] = 0;
    store.used = 2;
    return 0;
}

std::int32_t trbuf_append(TranslationBuffer& store, const void* source, std::int32_t n) {
    if (n <= 0) return store.used;
    if (n > std::numeric_limits<std::int32_t>::max() - store.used) return -1;
    if (trbuf_reserve(store, store.used + n) != 0) return -1;
    std::memcpy(store.bytes.data() + store.used, source, static_cast<std::size_t>(n));
    const std::int32_t offset = store.used;
    store.used += n;
    return offset;
}

int trbuf_ensure_room(TranslationBuffer& store, std::int32_t n) {
    if (n > std::numeric_limits<std::int32_t>::max() - store.used) return 1;
    return trbuf_reserve(store, store.used + n);
}
