/*
 * Reads a co-occurrence dictionary into memory and searches its pages through two sorted indexes,
 * one for rules and one for pairs. Load keeps the bytes and ReadIndexes decodes the index entries
 * from them. A search picks index entries with kyoki_index_search, gets their bytes from PageOf
 * and walks the records there. Records of one key may run over several pages, and the run may
 * begin inside a page whose index key is smaller, which the search functions allow for. Views from
 * PageOf point into bytes_ and end with any change to it.
 */
#include "je-engine/lookup/cooccurrence_dictionary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace je {

namespace {

using namespace cooccurrence_format;

// Halving a sorted index takes far fewer steps. The bound ends the search on an index that is out
// of order, where the range might stop shrinking.
constexpr int kMaxSearchSteps = 64;

// The key field is padded with zero bytes; a key that fills the field has none, and find then
// returns npos, which keeps the whole field. Two 16-bit numbers follow the key: the page and its
// bytes in use.
CooccurrenceDictionary::IndexEntry EntryAt(std::string_view bytes, std::size_t at) {
    const std::string_view field = bytes.substr(at, kIndexKeyBytes);
    CooccurrenceDictionary::IndexEntry entry;
    entry.key = std::string(field.substr(0, field.find('\0')));
    entry.page = Int16At(bytes, at + kIndexKeyBytes);
    entry.used = Int16At(bytes, at + kIndexKeyBytes + 2);
    return entry;
}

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

// The length check must come first: ReadIndexes reads the counts and both indexes at fixed places
// before kPagesAt.
void CooccurrenceDictionary::Load(std::string fileBytes, const std::string& name) {
    bytes_ = std::move(fileBytes);
    if (bytes_.size() < kPagesAt)
        throw CooccurrenceDictionaryError(name + " is shorter than its header");
    ReadIndexes();
}

// Builds the decoded indexes again from the bytes. The editor calls it after its changes, since
// searches use these copies and not the bytes.
void CooccurrenceDictionary::ReadIndexes() {
    const std::string_view bytes = bytes_;
    // The count comes from the file and bounds the loop below, so it is kept between 0 and the
    // size of the table.
    rulePageCount_ = std::clamp<int>(Int16At(bytes, kRuleCountAt), 0, kRuleIndexEntries);
    pairPageCount_ = std::max<int>(Int16At(bytes, kPairCountAt), 0);
    ruleIndex_.clear();
    pairIndex_.clear();
    for (int i = 0; i < rulePageCount_; ++i)
        ruleIndex_.push_back(EntryAt(bytes, kRuleIndexAt + i * kIndexEntryBytes));
    // Goes over the whole table, as the count in the header is of pages and an entry may have no
    // page yet. Skipping empty keys keeps positions equal to table slots only while the used slots
    // stand together at the front, which the editor relies on when it writes by position.
    for (std::size_t i = 0; i < kPairIndexEntries; ++i) {
        IndexEntry entry = EntryAt(bytes, kPairIndexAt + i * kIndexEntryBytes);
        if (!entry.key.empty()) pairIndex_.push_back(std::move(entry));
    }
}

// Page 2, for example, starts at kPagesAt + 2 * kPageBytes. The length is cut to one page, and by
// substr to the end of the file.
std::string_view CooccurrenceDictionary::PageOf(IndexKind kind, const IndexEntry& entry) const {
    if (entry.page < 0 || entry.used <= 0) return {};
    const std::size_t at = kPagesAt + static_cast<std::size_t>(entry.page) * kPageBytes;
    if (at >= bytes_.size()) return {};
    const std::string_view page = std::string_view(bytes_).substr(
        at, std::min<std::size_t>(static_cast<std::size_t>(entry.used), kPageBytes));
    // The checks above leave at least one byte here, so page[0] exists.
    if (static_cast<std::uint8_t>(page[0]) != (kind == IndexKind::Rule ? kRulePage : kPairPage))
        return {};
    return page;
}

// The visitor returns false to stop at a match, so the last comparison made is the answer.
bool CooccurrenceDictionary::PageHoldsKey(IndexKind kind, const IndexEntry& entry,
                                          std::string_view key) const {
    bool holds = false;
    const auto visit = [&](std::string_view other, std::size_t, std::size_t) {
        holds = other == key;
        return !holds;
    };
    const std::string_view page = PageOf(kind, entry);
    if (kind == IndexKind::Rule)
        ForEachRuleKey(page, visit);
    else
        ForEachPairKey(page, visit);
    return holds;
}

// Binary search for the page where a key belongs. With index keys A, C, E, a search for D meets C
// at 1, sees that E is greater and returns 1 as Inside. A key below A ends at entry 0 with found
// still Exact, so callers must compare the records themselves.
int CooccurrenceDictionary::kyoki_index_search(IndexKind kind, std::string_view key,
                                               Found& found) const {
    const std::vector<IndexEntry>& index = Index(kind);
    const int count = static_cast<int>(index.size());
    int low = 0;
    int high = count;
    found = Found::Exact;
    for (int step = 0; step < kMaxSearchSteps && count > 0; ++step) {
        const int middle = (low + high) / 2;
        const std::string_view middleKey = index[middle].key;
        // The first entry of a run of the key; the run may start on the
        // page before it (also when the run was met from below).
        const auto runStart = [&](int at) {
            while (at > 0 && index[at - 1].key == key) --at;
            // With index keys あ, か, か and a か record at the end of the first page, a search for か
            // meets entry 1 and returns 0.
            if (at > 0 && PageHoldsKey(kind, index[at - 1], key)) --at;
            return at;
        };
        if (middleKey == key) return runStart(middle);
        if (middleKey < key) {
            if (middle + 1 >= count || std::string_view(index[middle + 1].key) > key) {
                found = Found::Inside;
                return middle;
            }
            if (index[middle + 1].key == key) return runStart(middle + 1);
            // Not middle + 1, yet the search moves on: once low and high are neighbours in a
            // sorted index, the test of the next key above has already returned.
            low = middle;
        } else {
            high = middle;
            if (high <= low) return middle;
        }
    }
    return count > 0 ? low : -1;
}

// Returns the last page of a run, in spite of the name. For index keys あ, か, か it gives 2 for か,
// whether the run starts at entry 1 or inside page 0.
int CooccurrenceDictionary::kyoki_index_find_first(IndexKind kind, std::string_view key) const {
    const std::vector<IndexEntry>& index = Index(kind);
    Found found = Found::Exact;
    int at = kyoki_index_search(kind, key, found);
    if (at < 0 || found == Found::Inside) return at;
    // Over the pages of the key's run, also when it starts inside the page
    // of a smaller key.
    while (at + 1 < static_cast<int>(index.size()) && index[at + 1].key == key) ++at;
    return at;
}

// Every key of two or more bytes that begins the text sorts between its first character and the
// text itself, so the pages from first to last cover them.
std::vector<KyokiPair> CooccurrenceDictionary::kyoki_pair_search(std::string_view text,
                                                                 int maximum) const {
    std::vector<KyokiPair> pairs;
    if (text.size() < 2 || maximum <= 0) return pairs;
    const std::string_view firstChar = text.substr(0, 2);
    const int last = kyoki_index_find_first(IndexKind::Pair, text);
    // From the first page of the character's run: records of one key may
    // fill several pages.
    Found found = Found::Exact;
    const int first = kyoki_index_search(IndexKind::Pair, firstChar, found);
    if (first < 0 || last < first) return pairs;
    bool done = false;
    for (int e = first; e <= last && !done; ++e) {
        bool started = false;
        const std::string_view page = PageOf(IndexKind::Pair, pairIndex_[e]);
        ForEachPairKey(page, [&](std::string_view key, std::size_t at, std::size_t bytes) {
            if (!started) {
                const std::string_view prefix = text.substr(0, key.size());
                // The key is compared with as much of the text as it is long. Once it is greater,
                // the sorted keys after it are greater too.
                if (key > prefix) return false;  // no key of the text on this page
                if (key != prefix) return true;
                started = true;
            }
            // Sets done as well, which ends the loop over the pages and not just this walk.
            if (!key.starts_with(firstChar)) {
                done = true;
                return false;
            }
            // Keys between two matches are passed over: for について話す the walk takes に and について but
            // not につき.
            if (text.starts_with(key)) pairs.push_back(DecodePairRecord(page.substr(at, bytes)));
            done = static_cast<int>(pairs.size()) >= maximum;
            return !done;
        });
    }
    return pairs;
}

int CooccurrenceDictionary::kyoki_tables_alloc(int at, std::string_view headword,
                                               std::vector<KyokiRule>& slots, int maximum) const {
    int added = 0;
    if (at < 0 || at >= static_cast<int>(ruleIndex_.size())) return 0;
    const std::string_view page = PageOf(IndexKind::Rule, ruleIndex_[at]);
    ForEachRuleKey(page, [&](std::string_view entry, std::size_t offset, std::size_t bytes) {
        // Counts what earlier pages have added too, so the maximum holds for the whole search.
        if (static_cast<int>(slots.size()) >= maximum) return false;
        if (entry == headword) {
            slots.push_back(DecodeRuleRecord(page.substr(offset, bytes)));
            ++added;
            return true;
        }
        // Records are sorted: past the headword, none follows.
        return entry < headword;
    });
    return added;
}

std::vector<KyokiRule> CooccurrenceDictionary::kyoki_rule_search(std::string_view headword,
                                                                 int maximum) const {
    std::vector<KyokiRule> slots;
    Found found = Found::Exact;
    int at = kyoki_index_search(IndexKind::Rule, headword, found);
    if (at < 0 || headword.empty()) return slots;
    kyoki_tables_alloc(at, headword, slots, maximum);
    // Inside means that the next index key is greater, so the headword can have records on this
    // one page alone.
    if (found != Found::Exact) return slots;
    while (++at < static_cast<int>(ruleIndex_.size()) && ruleIndex_[at].key == headword &&
           static_cast<int>(slots.size()) < maximum)
        kyoki_tables_alloc(at, headword, slots, maximum);
    return slots;
}

}  // namespace je
