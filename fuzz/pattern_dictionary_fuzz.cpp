// Reads a pattern dictionary from the input: directories, every page of
// either kind, the searches and the word lookup, then an edit. A damaged
// .jpd must give PatternDicCorrupt or a refusal, never a read outside its
// bytes or a walk that does not end.
#include <cstdint>
#include <string>

#include "je-engine/patterns/pattern_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
