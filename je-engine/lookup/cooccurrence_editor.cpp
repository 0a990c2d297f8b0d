/*
 * Adds and deletes rules and pairs directly in the bytes of a CooccurrenceDictionary. An insertion
 * finds the page through the index, copies it with ReadPage, changes the copy and gives it to
 * StorePage, which writes it back or splits it in two; a deletion goes the same way through
 * DeleteFromRun. The dictionary searches decoded copies of the indexes, so ReadIndexes must follow
 * a change to the header before the next search. Input over a limit throws CooccurrenceLimitError,
 * and StorePage makes its own refusals before its first write.
 */
#include "je-engine/lookup/cooccurrence_editor.h"

#include <limits>
#include <utility>

namespace je {

namespace {

using namespace cooccurrence_format;
using IndexEntry = CooccurrenceDictionary::IndexEntry;

std::size_t IndexAt(CooccurrenceDictionary::IndexKind kind, int at) {
    return (kind == CooccurrenceDictionary::IndexKind::Rule ? kRuleIndexAt : kPairIndexAt) +
           static_cast<std::size_t>(at) * kIndexEntryBytes;
}

void Refuse(const std::string& what) { throw CooccurrenceLimitError(what); }

}  // namespace

// A page's bytes in use, kind byte first, without the end marker; -1 for a
// page not yet allocated.
struct CooccurrenceEditor::Page {
    int number = -1;
    std::string bytes;
};

// Makes a file that is all header, with both counts 0. Unused entries get page -1, as the zero
// left by the fill would name the first page. The first pair entry has its key from the start but
// no page; StorePage allocates one for the first record.
std::string CooccurrenceEditor::kyoki_file_create() {
    std::string bytes(kPagesAt, '\0');
    for (std::size_t i = 0; i < kRuleIndexEntries; ++i)
        PutInt16(bytes, kRuleIndexAt + i * kIndexEntryBytes + kIndexKeyBytes, -1);
    for (std::size_t i = 0; i < kPairIndexEntries; ++i)
        PutInt16(bytes, kPairIndexAt + i * kIndexEntryBytes + kIndexKeyBytes, -1);
    bytes.replace(kPairIndexAt, kFirstPairKey.size(), kFirstPairKey);
    return bytes;
}

// A smaller pageBytes makes pages split sooner, while they still lie kPageBytes apart in the file.
// A larger one is cut to kPageBytes.
CooccurrenceEditor::CooccurrenceEditor(CooccurrenceDictionary dictionary, std::size_t pageBytes)
    : dictionary_(std::move(dictionary)), pageBytes_(std::min(pageBytes, kPageBytes)) {}

// Rule and pair pages share one numbering from 0 and are not given back, so the total is the next
// free number: two rule pages and three pair pages take 0 to 4, and the next is 5.
int CooccurrenceEditor::NewPageNumber() const {
    return dictionary_.RulePageCount() + dictionary_.PairPageCount();
}

// Returns a copy, since a view would not outlive changes to the file's bytes. An entry with no
// page or nothing in use gives just the kind byte, ready for a first record.
CooccurrenceEditor::Page CooccurrenceEditor::ReadPage(IndexKind kind, int at) const {
    const IndexEntry& entry = dictionary_.Index(kind)[at];
    const std::uint8_t kindByte = kind == IndexKind::Rule ? kRulePage : kPairPage;
    Page page{entry.page, std::string(1, static_cast<char>(kindByte))};
    if (entry.page < 0 || entry.used <= 0) return page;
    const std::string_view bytes = dictionary_.PageOf(kind, entry);
    // Writing over a page we cannot read would lose what it holds.
    if (bytes.empty() || static_cast<std::size_t>(entry.used) > kPageBytes)
        throw CooccurrenceDictionaryError("page " + std::to_string(entry.page) +
                                          " of the co-occurrence dictionary is broken");
    page.bytes = std::string(bytes);
    return page;
}

// The page must fit kPageBytes, or the second replace would run into the next one. The file grows
// with zero bytes when the page lies past its end.
void CooccurrenceEditor::WritePageBytes(int page, std::string_view bytes) {
    std::string& file = dictionary_.bytes_;
    const std::size_t at = kPagesAt + static_cast<std::size_t>(page) * kPageBytes;
    if (file.size() < at + kPageBytes) file.resize(at + kPageBytes, '\0');
    // Clears the page first, so that no bytes of longer former contents stay behind the new ones.
    file.replace(at, kPageBytes, std::string(kPageBytes, '\0'));
    file.replace(at, bytes.size(), bytes);
}

void CooccurrenceEditor::WriteIndexEntry(IndexKind kind, int at, const IndexEntry& entry) {
    std::string& file = dictionary_.bytes_;
    const std::size_t offset = IndexAt(kind, at);
    // A key is read up to its first zero byte. Without this, writing か over かき would leave かき in
    // place. The key must fit the field, as more bytes would reach the page number.
    file.replace(offset, kIndexKeyBytes, std::string(kIndexKeyBytes, '\0'));
    file.replace(offset, entry.key.size(), entry.key);
    PutInt16(file, offset + kIndexKeyBytes, entry.page);
    PutInt16(file, offset + kIndexKeyBytes + 2, entry.used);
}

// Moves the entries from `at` one slot up: with five entries and `at` 2, entries 2, 3 and 4 go to
// 3, 4 and 5. The count is the one from before the insertion, so this must run before ReadIndexes,
// and the caller must have checked that a slot is free.
void CooccurrenceEditor::InsertIndexEntry(IndexKind kind, int at, const IndexEntry& entry) {
    std::string& file = dictionary_.bytes_;
    const int count = static_cast<int>(dictionary_.Index(kind).size());
    const std::size_t from = IndexAt(kind, at);
    // The substr is a copy made before the replace, so the overlapping ranges do no harm.
    file.replace(from + kIndexEntryBytes, (count - at) * kIndexEntryBytes,
                 file.substr(from, (count - at) * kIndexEntryBytes));
    WriteIndexEntry(kind, at, entry);
}

// Writes a changed page back to index entry `at`, or splits it when it no longer fits with its end
// marker. The page comes without that marker, and the bytes in use recorded in the index leave it
// out too.
void CooccurrenceEditor::StorePage(IndexKind kind, int at, const Page& page, bool newFirstKey,
                                   std::string_view firstKey) {
    const bool rules = kind == IndexKind::Rule;
    const std::size_t endBytes = rules ? kRuleEndBytes : kPairEndBytes;
    IndexEntry entry = dictionary_.Index(kind)[at];
    std::string& file = dictionary_.bytes_;
    if (page.bytes.size() + endBytes <= pageBytes_) {
        // A rule page has its number before it gets here, because kyoki_rule_insert allocates it;
        // hence the pair count alone is raised.
        if (page.number < 0) {  // a pair index entry's first page
            entry.page = NewPageNumber();
            PutInt16(file, kPairCountAt, dictionary_.PairPageCount() + 1);
        }
        entry.used = static_cast<int>(page.bytes.size());
        if (newFirstKey) entry.key = std::string(firstKey);
        WritePageBytes(entry.page, page.bytes + std::string(endBytes, '\0'));
        WriteIndexEntry(kind, at, entry);
        dictionary_.ReadIndexes();
        return;
    }
    // Split at the end of the first record that reaches half the bytes, or
    // before it when that leaves a page too full or nothing to move.
    const std::size_t half = page.bytes.size() / 2;
    std::size_t before = 0;
    std::size_t after = 0;
    const auto atHalf = [&](std::size_t recordAt, std::size_t bytes) {
        if (recordAt + bytes < half) return true;
        before = recordAt;
        after = recordAt + bytes;
        return false;
    };
    const auto walk = rules ? ForEachRuleKey : ForEachPairKey;
    walk(page.bytes, [&](std::string_view, std::size_t a, std::size_t b) { return atHalf(a, b); });
    const auto fits = [&](std::size_t at) {
        // An offset above 1 leaves a record on the old page, and one below the size leaves
        // something to move. The 1 added for the second page is its own kind byte.
        return at > 1 && at < page.bytes.size() && at + endBytes <= pageBytes_ &&
               1 + page.bytes.size() - at + endBytes <= pageBytes_;
    };
    const std::size_t split = fits(after) ? after : before;
    if (!fits(split)) Refuse("the records do not fit two pages");
    // The new page starts with a copy of the kind byte, without which PageOf would take it for a
    // page of the other kind.
    const std::string moved = page.bytes.substr(0, 1) + page.bytes.substr(split);
    // The first key moved becomes the new index key. When the split falls within a run of one key,
    // the run then starts on the page before, the case PageHoldsKey looks for.
    std::string movedKey;
    walk(moved, [&](std::string_view key, std::size_t, std::size_t) {
        movedKey = std::string(key);
        return false;
    });
    const std::size_t limit = rules ? kRuleIndexEntries : kPairIndexEntries;
    if (dictionary_.Index(kind).size() >= limit || page.number < 0)
        Refuse(std::string("the ") + (rules ? "rule" : "pair") + " index is full");
    // Must be taken before ReadIndexes picks up the raised count, or the number would skip a page.
    const int newPage = NewPageNumber();
    PutInt16(file, rules ? kRuleCountAt : kPairCountAt,
             (rules ? dictionary_.RulePageCount() : dictionary_.PairPageCount()) + 1);
    WritePageBytes(newPage, moved + std::string(endBytes, '\0'));
    WritePageBytes(page.number, page.bytes.substr(0, split) + std::string(endBytes, '\0'));
    entry.used = static_cast<int>(split);
    WriteIndexEntry(kind, at, entry);
    // Goes right after the old entry, which keeps the index sorted: the records moved are not
    // smaller than those that stayed.
    InsertIndexEntry(kind, at + 1, IndexEntry{movedKey, newPage, static_cast<int>(moved.size())});
    dictionary_.ReadIndexes();
}

// Adds a rule after the others of its headword and returns its number. The number in the rule
// passed in is ignored.
int CooccurrenceEditor::kyoki_rule_insert(const KyokiRule& rule) {
    if (rule.entry.empty() || rule.entry.size() > kHeadwordLimit)
        Refuse("a headword must have 1 to 99 bytes");
    // A record fits a page of its own, so the first one never splits.
    const std::size_t bytes = EncodeRuleRecord(rule).size();
    if (bytes - 2 > kRuleRecordBytes || 1 + bytes + kRuleEndBytes > pageBytes_)
        Refuse("the rule is too long");
    // The first rule needs an entry and a page to land on. Its empty key is for the moment: the
    // record goes in at offset 1, so StorePage puts the headword there. The count is written
    // before ReadIndexes, which reads no more entries than it says.
    if (dictionary_.Index(IndexKind::Rule).empty()) {
        const int page = NewPageNumber();
        PutInt16(dictionary_.bytes_, kRuleCountAt, 1);
        WriteIndexEntry(IndexKind::Rule, 0, IndexEntry{"", page, 0});
        dictionary_.ReadIndexes();
    }
    // The last page of the headword's run holds its highest number, which the new rule continues
    // from.
    const int at = dictionary_.kyoki_index_find_first(IndexKind::Rule, rule.entry);
    Page page = ReadPage(IndexKind::Rule, at);
    std::size_t insertAt = page.bytes.size();
    int number = 0;  // of the record before the new one, 0 for another headword
    ForEachRuleRecord(page.bytes, [&](const KyokiRule& other, std::size_t a, std::size_t) {
        // With 書く 1, 書く 2 and 読む 1 on the page, a new 書く stops here at 読む, goes in before it and
        // gets number 3.
        if (other.entry > rule.entry) {
            insertAt = a;
            return false;
        }
        number = other.entry == rule.entry ? other.number : 0;
        return true;
    });
    // A number no writer gives would wrap or repeat.
    if (number < 0 || number == std::numeric_limits<std::int32_t>::max())
        throw CooccurrenceDictionaryError("a rule of " + rule.entry + " has a broken number");
    ++number;
    KyokiRule numbered = rule;
    numbered.number = number;
    page.bytes.insert(insertAt, EncodeRuleRecord(numbered));
    // Offset 1 is right behind the kind byte, so the new record is the first of its page and its
    // headword becomes the index key.
    StorePage(IndexKind::Rule, at, page, insertAt == 1, rule.entry);
    return number;
}

// Checks the lengths before anything is changed, then stores the pair with the number it came
// with, unlike a rule, which is numbered here.
void CooccurrenceEditor::kyoki_pair_register(const KyokiPair& pair) {
    if (pair.key.empty() || pair.key.size() > kPairKeyBytes)
        Refuse("a pair key must have 1 to 39 bytes");
    bool conditionsFit =
        pair.nearBefore.size() <= kConditionBytes && pair.nearAfter.size() <= kConditionBytes;
    for (int i = 0; i < kConditions; ++i)
        conditionsFit = conditionsFit && pair.before[i].size() <= kConditionBytes &&
                        pair.after[i].size() <= kConditionBytes;
    if (!conditionsFit) Refuse("a condition has more than 79 bytes");
    const std::string record = EncodePairRecord(pair);
    if (record.size() - 1 > kPairRecordBytes || 1 + record.size() + kPairEndBytes > pageBytes_)
        Refuse("the pair record has more than 255 bytes");
    // The entry starts with page -1, and StorePage allocates the page when it writes the record.
    if (dictionary_.Index(IndexKind::Pair).empty()) {
        WriteIndexEntry(IndexKind::Pair, 0, IndexEntry{std::string(kFirstPairKey), -1, 0});
        dictionary_.ReadIndexes();
    }
    const int at = dictionary_.kyoki_index_find_first(IndexKind::Pair, pair.key);
    Page page = ReadPage(IndexKind::Pair, at);
    std::size_t insertAt = page.bytes.size();
    ForEachPairRecord(page.bytes, [&](const KyokiPair& other, std::size_t a, std::size_t) {
        // Stops at the first key that is not smaller, so the new record goes before those of the
        // same key on this page: について 5 added to に and について 1 gives に, について 5, について 1.
        if (other.key < pair.key) return true;
        insertAt = a;
        return false;
    });
    page.bytes.insert(insertAt, record);
    StorePage(IndexKind::Pair, at, page, false, {});
}

// Deletes the first record that `find` accepts on the pages of the key's run and returns whether
// there was one. `find` gets a page's bytes and sets the offset and length of the record.
bool CooccurrenceEditor::DeleteFromRun(
    IndexKind kind, std::string_view key,
    const std::function<bool(std::string_view page, std::size_t& at, std::size_t& bytes)>& find) {
    CooccurrenceDictionary::Found found;
    const int start = dictionary_.kyoki_index_search(kind, key, found);
    const auto& index = dictionary_.Index(kind);
    for (int i = start; i >= 0 && i < static_cast<int>(index.size()); ++i) {
        // The first page is searched whatever its index key, as a run may start inside it. Later
        // pages count only while their key is the one sought.
        if (i > start && (found != CooccurrenceDictionary::Found::Exact || index[i].key != key))
            break;
        Page page = ReadPage(kind, i);
        std::size_t at = 0;
        std::size_t bytes = 0;
        if (!find(page.bytes, at, bytes)) continue;
        page.bytes.erase(at, bytes);
        // Only a rule page's key follows its first record; the pair index
        // keeps its keys (the first is the full-width space).
        std::string first;
        // Offset 1 means the page lost its first record, so the next one gives the index key. If
        // no record is left, `first` stays empty and the entry keeps its old key and its page,
        // which a later insertion can fill.
        if (kind == IndexKind::Rule && at == 1)
            ForEachRuleRecord(page.bytes, [&](const KyokiRule& rule, std::size_t, std::size_t) {
                first = rule.entry;
                return false;
            });
        StorePage(kind, i, page, !first.empty(), first);
        // Must return here: StorePage has rebuilt the vector that `index` refers to, and positions
        // may no longer match.
        return true;
    }
    return false;
}

// Headword, pos, type and number must all match. The remaining rules keep their numbers, so
// deleting number 1 of two leaves number 2 as it is.
bool CooccurrenceEditor::kyoki_rule_delete(std::string_view entry, std::string_view pos,
                                           std::string_view type, int number) {
    return DeleteFromRun(
        IndexKind::Rule, entry, [&](std::string_view page, std::size_t& at, std::size_t& bytes) {
            bool hit = false;
            ForEachRuleRecord(page, [&](const KyokiRule& rule, std::size_t a, std::size_t b) {
                hit = rule.entry == entry && rule.pos == pos && rule.type == type &&
                      rule.number == number;
                at = a;
                bytes = b;
                // Goes on while the headword is not passed. The offset and length describe the
                // last record visited, so they mean something only on a hit.
                return !hit && std::string_view(rule.entry) <= entry;
            });
            return hit;
        });
}

// The conditions are not compared. If two records share key, mark and number, one call deletes the
// first it meets and leaves the other.
bool CooccurrenceEditor::kyoki_pair_delete(std::string_view key, std::string_view mark,
                                           int number) {
    return DeleteFromRun(
        IndexKind::Pair, key, [&](std::string_view page, std::size_t& at, std::size_t& bytes) {
            bool hit = false;
            ForEachPairRecord(page, [&](const KyokiPair& pair, std::size_t a, std::size_t b) {
                hit = pair.key == key && pair.mark == mark && pair.number == number;
                at = a;
                bytes = b;
                return !hit && std::string_view(pair.key) <= key;
            });
            return hit;
        });
}

}  // namespace je
