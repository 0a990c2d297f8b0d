// Reads a pattern dictionary from the input: directories, every page of
// either kind, the searches and the word lookup, then an edit; and as the
// engine reads its file, its directories then pages at need through the page
// cache. A damaged .jpd must give PatternDicCorrupt or a refusal, never a
// read outside its bytes or a walk that does not end.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "je-engine/patterns/pattern_dictionary.h"

namespace {

void ReadAsTheEngine(const std::uint8_t* data, std::size_t size) {
    using namespace je::pattern_format;
    if (size == 0) return;
    std::vector<std::uint8_t> bytes(data, data + size);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fmemopen(bytes.data(), size, "rb"),
                                                         &std::fclose);
    if (!file) return;
    const std::size_t start = std::min(size, kHeaderSize + kPagesOffset);
    const je::PatternDicDirectory dir =
        je::PatternDicDirectory::Parse(std::span(bytes.data(), start), size);
    je::PatternPageCache cache;
    je::PatternFilePages pages(file.get(), dir.HeaderSize(), &cache);
    int notPattern = 0;
    for (int pass = 0; pass < 2; ++pass)  // the second from the cache
        for (const auto& entry : je::ptn_all_entries(dir, pages, &notPattern)) {
            je::ptn_search_brief(dir, pages, entry.midashi, 50, 10000);
            je::ptn_word_lookup(dir, pages, entry.midashi + "\xA4\xCB", 50);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        ReadAsTheEngine(data, size);
    } catch (const je::pattern_format::PatternDicCorrupt&) {
    } catch (const je::PatternRefused&) {
    }
    try {
        je::PatternDicImage image(std::string(reinterpret_cast<const char*>(data), size));
        const auto& dir = image.Directory();
        int notPattern = 0;
        for (const auto& entry : je::ptn_all_entries(dir, image, &notPattern)) {
            je::ptn_search_brief(dir, image, entry.midashi, 50, 10000);
            je::ptn_word_lookup(dir, image, entry.midashi + "\xA4\xCB", 50);
        }
        for (const auto& record : dir.words)
            if (!record.key.empty()) je::ptn_word_lookup(dir, image, record.key, 50);
        je::PatternEntry entry;
        entry.midashi = "\xA4\xCB\xA4\xC4\xA4\xA4\xA4\xC6";
        entry.mp = "2\x01" + entry.midashi;
        image.Add(entry);
        image.Delete(entry.midashi, 1);
    } catch (const je::pattern_format::PatternDicCorrupt&) {
    } catch (const je::PatternRefused&) {
    }
    return 0;
}
