// Co-occurrence dictionary pages of any content: the first input byte picks
// one or two pair pages (the second with its own key and used count), the
// rest are their bytes. The pair search and the co-occurrence words of a
// sentence stay inside the pages and the result table; the rest of the input
// is also read as a condition text.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "je-engine/lookup/cooccurrence_dictionary.h"
#include "je-engine/lookup/cooccurrence_words.h"

namespace {

using namespace je::cooccurrence_format;

void PutInt16(std::string& bytes, std::size_t at, std::size_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

// に, について, 日本 and the like, as EUC-JP.
constexpr std::string_view kSentence =
    "\xC6\xFC\xCB\xDC\xA4\xCB\xA4\xC4\xA4\xA4\xA4\xC6\xCF\xC3\xA4\xB9\xA4\xBF\xA4\xE1\xA4\xCB"
    "\xA4\xE2\xA4\xAB\xA4\xAB\xA4\xEF\xA4\xE9\xA4\xBA\xA4\xB7\xA4\xBF";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const bool twoPages = data[0] & 1;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::size_t half = twoPages ? rest.size() / 2 : rest.size();
    std::string bytes(kPagesAt + 2 * kPageBytes, '\0');
    bytes.replace(kPairIndexAt, 2, "\xA1\xA1");
    PutInt16(bytes, kPairIndexAt + kIndexKeyBytes, 0);
    PutInt16(bytes, kPairIndexAt + kIndexKeyBytes + 2, std::min(half, kPageBytes));
    const std::string_view first = rest.substr(0, std::min(half, kPageBytes));
    bytes.replace(kPagesAt, first.size(), first);
    if (twoPages) {
        const std::size_t entry = kPairIndexAt + kIndexEntryBytes;
        bytes[entry] = static_cast<char>(data[1] | 0x80);
        bytes[entry + 1] = static_cast<char>(data[2] | 0x80);
        PutInt16(bytes, entry + kIndexKeyBytes, 1);
        PutInt16(bytes, entry + kIndexKeyBytes + 2, data[3] * 16);
        const std::string_view second = rest.substr(half, kPageBytes);
        bytes.replace(kPagesAt + kPageBytes, second.size(), second);
    }
    const auto dictionary = je::CooccurrenceDictionary::FromBytes(std::move(bytes));
    std::array<je::LookupResult, 2 * je::kMaxLookupResults> results{};
    for (std::size_t at = 0; at < kSentence.size(); at += 2) {
        for (const je::KyokiPair& pair : dictionary.kyoki_pair_search(kSentence.substr(at), 50)) {
            if (!kSentence.substr(at).starts_with(pair.key)) __builtin_trap();
        }
        int count = je::kMaxLookupResults;
        je::kyoki_apply(dictionary, kSentence, at, results.data(), count);
        if (count > 2 * je::kMaxLookupResults) __builtin_trap();
    }
    je::kyoki_cond_test(rest, 0, kSentence, kSentence.size());
    return 0;
}
