#include "je-engine/lookup/cooccurrence_dictionary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace je {

namespace {

using namespace cooccurrence_format;

constexpr std::size_t kKeyBytes = 39;        // a pair key fits 40 bytes
constexpr std::size_t kConditionBytes = 79;  // a condition fits 80 bytes
constexpr int kMaxSearchSteps = 64;

std::int16_t Int16At(std::string_view bytes, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                     static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// Reads the NUL-terminated texts and numbers of one record in turn; a
// record that ends early gives empty texts and zeros.
class RecordReader {
  public:
    explicit RecordReader(std::string_view record) : record_(record) {}
    std::string Text(std::size_t limit) {
        const std::size_t end = std::min(record_.find('\0', at_), record_.size());
        std::string text(record_.substr(at_, std::min(end - at_, limit)));
        at_ = std::min(end + 1, record_.size());
        return text;
    }
    std::uint32_t Bytes(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count && at_ < record_.size(); ++i, ++at_)
            value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(record_[at_])) << (8 * i);
        return value;
    }

  private:
    std::string_view record_;
    std::size_t at_ = 0;
};

}  // namespace

CooccurrenceDictionary::CooccurrenceDictionary(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw CooccurrenceDictionaryError("cannot read " + path);
    Load(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), path);
}

CooccurrenceDictionary CooccurrenceDictionary::FromBytes(std::string bytes) {
    CooccurrenceDictionary dictionary;
    dictionary.Load(std::move(bytes), "the co-occurrence dictionary");
    return dictionary;
}

void CooccurrenceDictionary::Load(std::string fileBytes, const std::string& name) {
    bytes_ = std::move(fileBytes);
    if (bytes_.size() < kPagesAt)
        throw CooccurrenceDictionaryError(name + " is shorter than its header");
    const std::string_view bytes = bytes_;
    for (std::size_t i = 0; i < kPairIndexEntries; ++i) {
        const std::size_t at = kPairIndexAt + i * kIndexEntryBytes;
        const std::string_view field = bytes.substr(at, kIndexKeyBytes);
        IndexEntry entry;
        entry.key = std::string(field.substr(0, field.find('\0')));
        if (entry.key.empty()) continue;
        entry.page = Int16At(bytes, at + kIndexKeyBytes);
        entry.used = Int16At(bytes, at + kIndexKeyBytes + 2);
        pairIndex_.push_back(std::move(entry));
    }
}

std::string_view CooccurrenceDictionary::PageOf(const IndexEntry& entry) const {
    if (entry.page < 0 || entry.used <= 0) return {};
    const std::size_t at = kPagesAt + static_cast<std::size_t>(entry.page) * kPageBytes;
    if (at >= bytes_.size()) return {};
    const std::string_view page = std::string_view(bytes_).substr(
        at, std::min<std::size_t>(static_cast<std::size_t>(entry.used), kPageBytes));
    if (static_cast<std::uint8_t>(page[0]) != kPairPage) return {};
    return page;
}

template <typename Visit>
void CooccurrenceDictionary::ForEachPair(std::string_view page, Visit visit) {
    std::size_t at = 1;
    while (at < page.size()) {
        const std::size_t length = static_cast<std::uint8_t>(page[at]);
        if (length == 0 || at + 1 + length > page.size()) return;
        RecordReader reader(page.substr(at + 1, length));
        KyokiPair pair;
        pair.key = reader.Text(kKeyBytes);
        pair.mark = reader.Text(kKeyBytes);
        pair.number = static_cast<std::int32_t>(reader.Bytes(4));
        pair.form = static_cast<std::uint8_t>(reader.Bytes(1));
        pair.nearBefore = reader.Text(kConditionBytes);
        for (std::string& condition : pair.before) condition = reader.Text(kConditionBytes);
        pair.nearAfter = reader.Text(kConditionBytes);
        for (std::string& condition : pair.after) condition = reader.Text(kConditionBytes);
        if (!visit(pair)) return;
        at += 1 + length;
    }
}

bool CooccurrenceDictionary::PageHoldsKey(const IndexEntry& entry, std::string_view key) const {
    bool holds = false;
    ForEachPair(PageOf(entry), [&](const KyokiPair& pair) {
        holds = pair.key == key;
        return !holds;
    });
    return holds;
}

int CooccurrenceDictionary::kyoki_index_search(std::string_view key, Found& found) const {
    const int count = static_cast<int>(pairIndex_.size());
    int low = 0;
    int high = count;
    found = Found::Exact;
    for (int step = 0; step < kMaxSearchSteps && count > 0; ++step) {
        const int middle = (low + high) / 2;
        const std::string_view middleKey = pairIndex_[middle].key;
        if (middleKey == key) {
            int at = middle;
            while (at > 0 && pairIndex_[at - 1].key == key) --at;
            // A run of the key may start on the page before.
            if (at > 0 && PageHoldsKey(pairIndex_[at - 1], key)) --at;
            return at;
        }
        if (middleKey < key) {
            if (middle + 1 >= count || std::string_view(pairIndex_[middle + 1].key) > key) {
                found = Found::Inside;
                return middle;
            }
            if (pairIndex_[middle + 1].key == key) return middle + 1;
            low = middle;
        } else {
            high = middle;
            if (high <= low) return middle;
        }
    }
    return count > 0 ? low : -1;
}

int CooccurrenceDictionary::kyoki_index_find_first(std::string_view key) const {
    Found found = Found::Exact;
    int at = kyoki_index_search(key, found);
    if (at < 0 || found == Found::Inside) return at;
    while (at + 1 < static_cast<int>(pairIndex_.size()) &&
           pairIndex_[at + 1].key == pairIndex_[at].key)
        ++at;
    return at;
}

std::vector<KyokiPair> CooccurrenceDictionary::kyoki_pair_search(std::string_view text,
                                                                 int maximum) const {
    std::vector<KyokiPair> pairs;
    if (text.size() < 2 || maximum <= 0) return pairs;
    const std::string_view firstChar = text.substr(0, 2);
    const int last = kyoki_index_find_first(text);
    const int first = kyoki_index_find_first(firstChar);
    if (first < 0 || last < first) return pairs;
    bool done = false;
    for (int e = first; e <= last && !done; ++e) {
        bool started = false;
        ForEachPair(PageOf(pairIndex_[e]), [&](const KyokiPair& pair) {
            const std::string_view key = pair.key;
            if (!started) {
                const std::string_view prefix = text.substr(0, key.size());
                if (key > prefix) return false;  // no key of the text on this page
                if (key != prefix) return true;
                started = true;
            }
            if (!key.starts_with(firstChar)) {
                done = true;
                return false;
            }
            if (text.starts_with(key)) pairs.push_back(pair);
            done = static_cast<int>(pairs.size()) >= maximum;
            return !done;
        });
    }
    return pairs;
}

}  // namespace je
