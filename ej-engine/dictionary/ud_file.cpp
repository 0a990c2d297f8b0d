#include "ej-engine/dictionary/ud_file.h"

#include <algorithm>
#include <array>
#include <compare>
#include <iostream>
#include <utility>

#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/errors.h"

namespace ej {

namespace {

char16_t UpperUnit(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

std::u16string UpperAscii(std::u16string text) {
    for (char16_t& c : text) c = UpperUnit(c);
    return text;
}

bool EqualWithoutCase(std::u16string_view a, std::u16string_view b) {
    return std::ranges::equal(a, b, {}, UpperUnit, UpperUnit);
}

// A key's text against a word upper-cased as keys are.
std::strong_ordering CompareWithWord(std::u16string_view key, std::u16string_view word) {
    return std::lexicographical_compare_three_way(
        key.begin(), key.end(), word.begin(), word.end(),
        [](char16_t k, char16_t w) { return k <=> UpperUnit(w); });
}

bool BeginsWithoutCase(std::u16string_view text, std::u16string_view word) {
    return text.size() >= word.size() && EqualWithoutCase(text.substr(0, word.size()), word);
}

// Whether keys that begin with the word follow the ones equal to it.
template <class SmartIterator>
bool LongerKeysFollow(SmartIterator it, const std::u16string& word) {
    while (!it.AtEnd() && EqualWithoutCase(it->text, word)) ++it;
    return !it.AtEnd() && BeginsWithoutCase(it->text, word);
}

template <class Index>
class UDFile_EX_50_RandomAccessIteratorRep : public RandomAccessIteratorRep_<UDEntryInOSS_EX> {
  public:
    using SmartIterator = typename Index::SmartIterator;
    UDFile_EX_50_RandomAccessIteratorRep(UDFile_EX_50& file, Index& index, SmartIterator position)
        : file_(file), index_(index), position_(std::move(position)) {}

    std::unique_ptr<RandomAccessIteratorRep_> Clone() const override {
        return std::make_unique<UDFile_EX_50_RandomAccessIteratorRep>(*this);
    }
    void Current(UDEntryInOSS_EX& out) override { file_.CopyValidEntry(position_->id, out); }
    void Next() override { ++position_; }
    void Prev() override { --position_; }
    bool SameAs(const RandomAccessIteratorRep_& other) const override {
        const auto* same = dynamic_cast<const UDFile_EX_50_RandomAccessIteratorRep*>(&other);
        return same != nullptr && &same->index_ == &index_ && same->position_ == position_;
    }
    bool AtBegin() const override { return position_.AtBegin(); }
    bool AtEnd() const override { return position_.AtEnd(); }
    void SetPosition(std::size_t n) override {
        position_ = index_.Begin();
        for (std::size_t i = 0; i < n && !position_.AtEnd(); ++i) ++position_;
    }
    std::size_t GetCount() const override { return index_.Count(); }
    std::size_t GetPosition() const override {
        std::size_t steps = 0;
        for (auto it = index_.Begin(); !(it == position_) && !it.AtEnd(); ++it) ++steps;
        return steps;
    }

  private:
    UDFile_EX_50& file_;
    Index& index_;
    SmartIterator position_;
};

}  // namespace

bool UDFile_EX_50::InflectionIndexKey::Pred::operator()(const InflectionIndexKey& a,
                                                        const InflectionIndexKey& b) const {
    if (const int order = a.text.compare(b.text); order != 0) return order < 0;
    if (a.id != b.id) return a.id < b.id;
    return a.form < b.form;
}

bool UDFile_EX_50::InflectionIndexKey::Pred::operator()(const InflectionIndexKey& a,
                                                        const WordProbe& b) const {
    return CompareWithWord(a.text, b.word) < 0;
}

bool UDFile_EX_50::InflectionIndexKey::Pred::operator()(const WordProbe& a,
                                                        const InflectionIndexKey& b) const {
    return CompareWithWord(b.text, a.word) >= 0;
}

bool UDFile_EX_50::GroupLeaderIndexKey::Pred::operator()(const GroupLeaderIndexKey& a,
                                                         const GroupLeaderIndexKey& b) const {
    const UDEntryInOSS_EX& x = a.entry != nullptr ? *a.entry : file->EntryAt(a.id);
    const UDEntryInOSS_EX& y = b.entry != nullptr ? *b.entry : file->EntryAt(b.id);
    return CompareUDEntries(x, y) < 0;
}

UDFile_EX_50::UDFile_EX_50(const std::string& fileName, bool create)
    : file_(kMagic, fileName, create ? MultiStreamFile::CreateNew : MultiStreamFile::OpenExisting),
      groupLeaders_(GroupLeaderIndexKey::Pred{this}) {
    if (file_.IsWriting()) {
        UDFileHeader::Write(file_);
        return;
    }
    UDFileHeader::Check(file_);
    BuildIndexes();
    if (refusedEntries_ > 0) {
        std::clog << "user dictionary: " << refusedEntries_
                  << " entries could not be read or broke the entry rules and were left out\n";
    }
}

UDFile_EX_50::~UDFile_EX_50() = default;

// Brings the indexes in line with the file: at open from nothing, later after
// another open changed the file. Entries that stayed as they were keep their
// keys, and the iterators that stand on them.
void UDFile_EX_50::BuildIndexes() {
    refusedEntries_ = 0;
    if (groupLeaders_.Count() == 0) {
        // Nothing indexed can stand in the way: each entry is indexed as it is
        // read, while it is fresh in memory.
        ForEachStoredEntry([this](std::uint32_t id, std::unique_ptr<UDEntryInOSS_EX> entry) {
            IndexEntry(id, std::move(entry));
        });
        return;
    }
    std::vector<std::uint32_t> kept;
    std::vector<std::pair<std::uint32_t, std::unique_ptr<UDEntryInOSS_EX>>> changed;
    ForEachStoredEntry([&](std::uint32_t id, std::unique_ptr<UDEntryInOSS_EX> entry) {
        // Only indexed entries have a cached copy.
        if (entry && id < cache_.size() && cache_[id] &&
            entry->RecordBytes() == cache_[id]->RecordBytes()) {
            kept.push_back(id);
        } else {
            changed.emplace_back(id, std::move(entry));
        }
    });
    // What left the file or changed goes first, so that what took its place
    // can be indexed. Identifiers come in ascending order.
    std::vector<std::uint32_t> indexed;
    for (auto it = groupLeaders_.Begin(); !it.AtEnd(); ++it) indexed.push_back(it->id);
    for (const std::uint32_t id : indexed) {
        if (std::binary_search(kept.begin(), kept.end(), id)) continue;
        RemoveKeys(*cache_[id], id);
        ForgetEntry(id);
    }
    for (auto& [id, entry] : changed) IndexEntry(id, std::move(entry));
}

// Every entry stream in ascending identifier order, with its entry (null when
// it cannot be read).
template <class Visit>
void UDFile_EX_50::ForEachStoredEntry(Visit visit) {
    MultiStreamFile::MemoryCacheScope cache(file_);
    file_.OpenStream(1);
    for (;;) {
        file_.OpenNextStream();
        const std::uint32_t id = file_.GetCurrentStreamID();
        if (id == 1) break;
        std::unique_ptr<UDEntryInOSS_EX> entry;
        try {
            entry = std::make_unique<UDEntryInOSS_EX>(UDEntryInOSS_EX::ReadFrom(file_));
        } catch (...) {
            // Stay on the stream so that the walk goes on after it.
            file_.OpenStream(id);
        }
        visit(id, std::move(entry));
    }
}

// An entry that cannot be read, breaks the rules or lists like one already
// indexed would have no key of its own: it is left out and counted.
void UDFile_EX_50::IndexEntry(std::uint32_t id, std::unique_ptr<UDEntryInOSS_EX> entry) {
    bool leaderInserted = false;
    std::vector<InflectionIndexKey> inserted;
    try {
        if (!entry || !entry->Validate(nullptr)) throw InvalidEntry();
        if (id >= cache_.size()) cache_.resize((id / 10000 + 1) * 10000);
        cache_[id] = std::move(entry);
        if (groupLeaders_.Insert({id, nullptr})->id != id) throw NonUniqueEntry();
        leaderInserted = true;
        for (const auto& key : InflectionKeysOf(*cache_[id], id)) {
            InsertInflectionKey(key);
            inserted.push_back(key);
        }
    } catch (...) {
        if (leaderInserted) groupLeaders_.EraseKey({id, nullptr});
        for (const auto& key : inserted) EraseInflectionKey(key);
        ForgetEntry(id);
        ++refusedEntries_;
    }
}

UDEntryInOSS_EX& UDFile_EX_50::EntryAt(std::uint32_t id) {
    if (id >= cache_.size()) cache_.resize((id / 10000 + 1) * 10000);
    if (!cache_[id]) {
        file_.OpenStream(id);
        cache_[id] = std::make_shared<UDEntryInOSS_EX>(UDEntryInOSS_EX::ReadFrom(file_));
    }
    return *cache_[id];
}

void UDFile_EX_50::CopyValidEntry(std::uint32_t id, UDEntryInOSS_EX& out) {
    UDEntryInOSS_EX& entry = EntryAt(id);
    if (!entry.Validate(nullptr)) throw CorruptUDFile();
    out = entry;
}

std::shared_ptr<const UDEntryInOSS_EX> UDFile_EX_50::SharedValidEntry(std::uint32_t id) {
    EntryAt(id);
    const std::shared_ptr<UDEntryInOSS_EX>& entry = cache_[id];
    if (!entry->Validate(nullptr)) throw CorruptUDFile();
    // What the entry works out on first use is worked out before readers
    // share it.
    entry->LeaderIndex();
    return entry;
}

std::vector<UDFile_EX_50::InflectionIndexKey> UDFile_EX_50::InflectionKeysOf(
    const UDEntryInOSS_EX& entry, std::uint32_t id) const {
    std::vector<InflectionIndexKey> keys;
    for (std::uint8_t form = 0; form < 5; ++form) {
        if (entry.SourceInflection[form].empty()) continue;
        keys.push_back({UpperAscii(entry.GetFormKeyText(form)), id, form});
    }
    return keys;
}

UDFile_EX_50::Iterator UDFile_EX_50::MakeIterator(GroupLeaderIndex::SmartIterator position) {
    return std::make_unique<UDFile_EX_50_RandomAccessIteratorRep<GroupLeaderIndex>>(
        *this, groupLeaders_, std::move(position));
}

UDFile_EX_50::Iterator UDFile_EX_50::Begin() { return MakeIterator(groupLeaders_.Begin()); }

UDFile_EX_50::Iterator UDFile_EX_50::FindFrom(const std::u16string& word, bool* longerKeys) {
    auto position = inflections_.LowerBound({UpperAscii(word), 0, 0});
    if (longerKeys != nullptr) *longerKeys = LongerKeysFollow(position, word);
    return std::make_unique<UDFile_EX_50_RandomAccessIteratorRep<InflectionIndex>>(
        *this, inflections_, std::move(position));
}

UDFile_EX_50::InitialSubstringIterator UDFile_EX_50::FindInitialSubstring(
    const std::u16string& word, bool* longerKeys) {
    std::u16string upper = UpperAscii(word);
    auto position = inflections_.LowerBound({upper, 0, 0});
    if (longerKeys != nullptr) *longerKeys = LongerKeysFollow(position, word);
    return InitialSubstringIterator(*this, std::move(position), std::move(upper));
}

bool UDFile_EX_50::InitialSubstringIterator::AtEnd() const {
    return position_.AtEnd() || position_->text != word_;
}

void UDFile_EX_50::InitialSubstringIterator::Next() {
    const std::uint32_t id = position_->id;
    do {
        ++position_;
    } while (!AtEnd() && position_->id == id);
}

std::shared_ptr<const UDEntryInOSS_EX> UDFile_EX_50::InitialSubstringIterator::Group() const {
    return file_->SharedValidEntry(position_->id);
}

UDKeyScreen::Answer UDFile_EX_50::FindKey(std::u16string_view word) {
    const auto [first, end] = inflections_.KeysFrom(InflectionIndexKey::WordProbe{word});
    if (first == end) return UDKeyScreen::Answer::NoKey;
    if (EqualWithoutCase(first->text, word)) return UDKeyScreen::Answer::Search;
    return BeginsWithoutCase(first->text, word) ? UDKeyScreen::Answer::LongerKeysOnly
                                                : UDKeyScreen::Answer::NoKey;
}

void UDFile_EX_50::FindValidGroups(std::u16string_view word,
                                   std::vector<std::shared_ptr<const UDEntryInOSS_EX>>& out,
                                   bool* longerKeys) {
    // The keys of one entry lie together: each entry once.
    bool any = false;
    std::uint32_t last = 0;
    const auto add = [&](std::uint32_t id) {
        if (any && id == last) return;
        any = true;
        last = id;
        try {
            out.push_back(SharedValidEntry(id));
        } catch (const CorruptUDFile&) {
        }
    };
    // The key screen's copy of the keys, while it is fresh, is searched in
    // fewer reads than the index.
    constexpr std::size_t kMaxCopied = 64;
    std::array<char16_t, kMaxCopied> upper;
    UDKeyScreen::EqualKeys equal;
    if (word.size() <= upper.size()) {
        std::transform(word.begin(), word.end(), upper.begin(), UpperUnit);
        if (keyScreen_.FindEqualKeys({upper.data(), word.size()}, equal)) {
            for (std::size_t place = equal.first; place < equal.end; ++place)
                add(keyScreen_.IdAt(place));
            if (longerKeys != nullptr) *longerKeys = equal.longerKeys;
            return;
        }
    }
    auto [it, end] = inflections_.KeysFrom(InflectionIndexKey::WordProbe{word});
    for (; it != end && EqualWithoutCase(it->text, word); ++it) add(it->id);
    if (longerKeys != nullptr) *longerKeys = it != end && BeginsWithoutCase(it->text, word);
}

std::vector<UDEntryInOSS_EX> UDFile_EX_50::FindMatchingEntries(const std::u16string& word,
                                                               bool* longerKeys) {
    if (longerKeys != nullptr) *longerKeys = false;
    std::vector<UDEntryInOSS_EX> found;
    for (auto it = inflections_.LowerBound({UpperAscii(word), 0, 0}); !it.AtEnd(); ++it) {
        if (!EqualWithoutCase(it->text, word)) {
            if (longerKeys != nullptr) *longerKeys = BeginsWithoutCase(it->text, word);
            break;
        }
        found.emplace_back();
        CopyValidEntry(it->id, found.back());
    }
    return found;
}

void UDFile_EX_50::InsertInflectionKey(const InflectionIndexKey& key) {
    inflections_.Insert(key);
    keyScreen_.Added(key.text);
}

void UDFile_EX_50::EraseInflectionKey(const InflectionIndexKey& key) {
    inflections_.EraseKey(key);
    keyScreen_.Removed();
}

UDKeyScreen::Answer UDFile_EX_50::ScreenWord(std::string_view word) {
    if (keyScreen_.WantsKeys()) {
        std::vector<std::u16string_view> keys;
        std::vector<std::uint32_t> ids;
        keys.reserve(inflections_.Count());
        ids.reserve(inflections_.Count());
        for (auto it = inflections_.Begin(); !it.AtEnd(); ++it) {
            keys.emplace_back(it->text);
            ids.push_back(it->id);
        }
        keyScreen_.Rebuild(std::move(keys), std::move(ids));
    }
    return keyScreen_.Screen(word);
}

UDFile_EX_50::Iterator UDFile_EX_50::GetIteratorAt(const std::u16string& word) {
    UDEntryInOSS_EX probe;
    probe.SourceInflection[0] = word;
    return MakeIterator(groupLeaders_.LowerBound({0, &probe}));
}

std::uint32_t UDFile_EX_50::WriteNewEntry(const UDEntryInOSS_EX& entry) {
    std::uint32_t id = 0;
    try {
        id = file_.NewStream();
        entry.WriteTo(file_);
        file_.Close();
        if (id >= cache_.size()) cache_.resize((id / 10000 + 1) * 10000);
        cache_[id] = std::make_shared<UDEntryInOSS_EX>(entry);
        return id;
    } catch (...) {
        if (id != 0) {
            // A stream still being written is abandoned: deleting it would
            // first close it, keeping a half-written entry with a broken chain.
            try {
                if (file_.IsWriting()) {
                    file_.AbandonStream();
                } else {
                    file_.DeleteStream(id);
                }
            } catch (const MultiStreamFile::BadStreamIDException&) {
            }
            ForgetEntry(id);
        }
        throw;
    }
}

void UDFile_EX_50::ForgetEntry(std::uint32_t id) {
    if (id < cache_.size()) cache_[id].reset();
}

void UDFile_EX_50::RemoveKeys(const UDEntryInOSS_EX& entry, std::uint32_t id) {
    groupLeaders_.EraseKey({0, &entry});
    for (const auto& key : InflectionKeysOf(entry, id)) EraseInflectionKey(key);
}

UDFile_EX_50::GroupLeaderIndex::SmartIterator UDFile_EX_50::FindEqual(
    const UDEntryInOSS_EX& entry) {
    return groupLeaders_.Find({0, &entry});
}

// Runs an edit under the writer lock, on indexes that match the file.
template <class Edit>
auto UDFile_EX_50::Edited(Edit edit) -> decltype(edit()) {
    // A read-only file fails at the container's first write, as it always has.
    if (!file_.IsModifiable()) return edit();
    MultiStreamFile::WriterScope scope(file_);
    if (scope.ChangedElsewhere()) BuildIndexes();
    try {
        return edit();
    } catch (...) {
        scope.DistrustOwnChanges();
        throw;
    }
}

// The file's stamp may miss a change (a writer that could not set the time):
// when a stream the edit relies on no longer holds what was read, the file is
// read again.
void UDFile_EX_50::ReadAgainIfStale(std::initializer_list<const UDEntryInOSS_EX*> entries) {
    for (const UDEntryInOSS_EX* entry : entries) {
        const auto found = FindEqual(*entry);
        if (!found.AtEnd() && !IsStoredAsRead(found->id)) {
            BuildIndexes();
            return;
        }
    }
}

bool UDFile_EX_50::IsStoredAsRead(std::uint32_t id) {
    try {
        file_.OpenStream(id);
        return UDEntryInOSS_EX::ReadFrom(file_).RecordBytes() == cache_[id]->RecordBytes();
    } catch (const FileException&) {
        return false;
    } catch (const CorruptUDFile&) {
        return false;
    }
}

UDFile_EX_50::Iterator UDFile_EX_50::AddEntry(const UDEntryInOSS_EX& entry) {
    UDEntryInOSS_EX copy = entry;
    copy.Normalize();
    if (!copy.Validate(nullptr)) throw InvalidEntry();
    return Edited([&] {
        ReadAgainIfStale({&copy});
        return AddNormalized(copy);
    });
}

UDFile_EX_50::Iterator UDFile_EX_50::AddNormalized(const UDEntryInOSS_EX& copy) {
    if (const auto same = FindEqual(copy); !same.AtEnd()) {
        // An entry that lists in the same place but differs in content would
        // have no key of its own either.
        throw NonUniqueEntry();
    }
    const std::uint32_t id = WriteNewEntry(copy);
    const UDEntryInOSS_EX& stored = *cache_[id];
    try {
        for (const auto& key : InflectionKeysOf(stored, id)) InsertInflectionKey(key);
        return MakeIterator(groupLeaders_.Insert({id, nullptr}));
    } catch (...) {
        RemoveKeys(stored, id);
        try {
            file_.DeleteStream(id);
        } catch (const FileException&) {
        }
        ForgetEntry(id);
        throw;
    }
}

UDFile_EX_50::Iterator UDFile_EX_50::DeleteEntry(const UDEntryInOSS_EX& entry) {
    return Edited([&] {
        ReadAgainIfStale({&entry});
        auto found = FindEqual(entry);
        if (found.AtEnd()) throw HResultError(E_INVALIDARG);
        const std::uint32_t id = found->id;
        // The stream goes first: when that fails, the entry stays whole.
        const UDEntryInOSS_EX stored = EntryAt(id);
        try {
            file_.DeleteStream(id);
        } catch (...) {
            // Once the stream's first block is released the file no longer
            // has the entry: the open lets it go too.
            if (IsStoredAsRead(id)) throw;
        }
        auto successor = groupLeaders_.EraseAt(found);
        for (const auto& key : InflectionKeysOf(stored, id)) EraseInflectionKey(key);
        ForgetEntry(id);
        return MakeIterator(std::move(successor));
    });
}

// The new entry takes the old one's stream in one write (see RewriteStream):
// a writer stopped at any point leaves the old entry or the new one.
UDFile_EX_50::Iterator UDFile_EX_50::ReplaceEntry(const UDEntryInOSS_EX& oldEntry,
                                                  const UDEntryInOSS_EX& newEntry) {
    UDEntryInOSS_EX copy = newEntry;
    copy.Normalize();
    if (!copy.Validate(nullptr)) throw InvalidEntry();
    return Edited([&] {
        ReadAgainIfStale({&oldEntry, &copy});
        const auto found = FindEqual(oldEntry);
        if (found.AtEnd()) throw HResultError(E_INVALIDARG);
        const std::uint32_t id = found->id;
        // The new entry may list like the old one only when the two differ in
        // fields outside the content; otherwise it would have no key of its own.
        if (const auto same = FindEqual(copy);
            !same.AtEnd() && (same->id != id || !copy.IsSameContent(oldEntry))) {
            throw NonUniqueEntry();
        }
        RewriteEntry(id, copy);
        RemoveKeys(*cache_[id], id);
        cache_[id] = std::make_shared<UDEntryInOSS_EX>(copy);
        for (const auto& key : InflectionKeysOf(copy, id)) InsertInflectionKey(key);
        return MakeIterator(groupLeaders_.Insert({id, nullptr}));
    });
}

void UDFile_EX_50::RewriteEntry(std::uint32_t id, const UDEntryInOSS_EX& entry) {
    file_.RewriteStream(id);
    try {
        entry.WriteTo(file_);
        file_.Close();
    } catch (...) {
        file_.AbandonStream();
        throw;
    }
}

}  // namespace ej
