#include "je-engine/analysis/definition_expansion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "je-engine/analysis/dictionary_entry_reader.h"
#include "je-engine/analysis/dictionary_key_compare.h"
#include "je-engine/analysis/field_bytes.h"
#include "je-engine/analysis/word_form_rules.h"

namespace je {

namespace {

constexpr std::uint16_t kLongVowel = 0xA1BC;  // ー
constexpr std::size_t kTargetTextBytes = 600;
constexpr std::string_view kRomanTail =
    "\tnam,X\x02"
    "c\n";

bool AllKatakanaWord(std::string_view text) {
    return !text.empty() && non_katakana_count(text) == 0;
}

// A surface that opens with "“": its translations are quoted.
bool Quoted(const char* surface) { return surface[0] == '\xA1' && surface[1] == '\xC8'; }

int LineCount(std::string_view text) {
    int lines = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        ++lines;
    return lines;
}

// Whether two text fields hold the same text as strcmp tells it, read eight
// bytes at a time up to the first NUL; a field without one is left to
// strcmp, which reads on past it.
template <std::size_t N>
[[gnu::noinline]] bool SameText(const char (&a)[N], const char (&b)[N]) {
    // Equal up to the first zero byte of `mine` and in it.
    const auto sameToZero = [](std::uint64_t mine, std::uint64_t theirs, std::uint64_t zero) {
        return ((mine ^ theirs) & (zero ^ (zero - 1))) == 0;
    };
    if constexpr (N <= sizeof(std::uint64_t)) {
        // The zeros a short field is padded with are no NUL of it.
        constexpr std::uint64_t kField =
            N == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << 8 * N) - 1;
        std::size_t length = 0;
        const std::uint64_t mine = LoadField(a, length);
        const std::uint64_t theirs = LoadField(b, length);
        if (const std::uint64_t zero = ZeroBytesFromFirst(mine) & kField; zero != 0)
            return sameToZero(mine, theirs, zero);
    } else {
        static_assert(N % 8 == 0);
        for (std::size_t at = 0; at < N; at += 8) {
            std::uint64_t mine;
            std::uint64_t theirs;
            std::memcpy(&mine, a + at, 8);
            std::memcpy(&theirs, b + at, 8);
            if (const std::uint64_t zero = ZeroBytesFromFirst(mine); zero != 0)
                return sameToZero(mine, theirs, zero);
            if (mine != theirs) return false;
        }
    }
    return std::strcmp(a, b) == 0;
}

std::uint16_t FirstPair(std::string_view text, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[at]) << 8 |
                                      static_cast<std::uint8_t>(text[at + 1]));
}

}  // namespace

void DefinitionExpansion::UnitTable::Assign(std::vector<RomanisationUnit> units) {
    units_ = std::move(units);
    byFirst_.clear();
    indexed_ = std::all_of(units_.begin(), units_.end(), [](const RomanisationUnit& unit) {
        return unit.katakana.empty() || unit.katakana.size() >= 2;
    });
    if (!indexed_) return;
    for (std::size_t i = 0; i < units_.size(); ++i) {
        if (!units_[i].katakana.empty())
            byFirst_.emplace_back(FirstPair(units_[i].katakana, 0), static_cast<std::uint32_t>(i));
    }
    std::sort(byFirst_.begin(), byFirst_.end());
}

const RomanisationUnit* DefinitionExpansion::UnitTable::At(std::string_view text,
                                                           std::size_t at) const {
    const auto stands = [&](const RomanisationUnit& unit) {
        return !unit.katakana.empty() && text.substr(at, unit.katakana.size()) == unit.katakana;
    };
    if (!indexed_) {
        const auto found = std::find_if(units_.begin(), units_.end(), stands);
        return found == units_.end() ? nullptr : &*found;
    }
    // Every unit has two bytes or more: none stands at the last byte.
    if (at + 1 >= text.size()) return nullptr;
    const std::uint16_t first = FirstPair(text, at);
    for (auto it = std::lower_bound(byFirst_.begin(), byFirst_.end(),
                                    std::pair<std::uint16_t, std::uint32_t>{first, 0});
         it != byFirst_.end() && it->first == first; ++it) {
        if (stands(units_[it->second])) return &units_[it->second];
    }
    return nullptr;
}

void DefinitionExpansion::LoadTables() {
    if (!units_.empty() || !chunks_.empty()) return;
    units_.Assign(tables_.Romanisation(1));
    chunks_.Assign(tables_.Romanisation(2));
}

std::string DefinitionExpansion::RomanizedText(std::string_view katakana, bool unitByUnit) {
    LoadTables();
    std::string letters;
    bool chunked = true;
    for (std::size_t at = 0; at < katakana.size() && chunked;) {
        const RomanisationUnit* chunk = chunks_.At(katakana, at);
        chunked = chunk != nullptr;
        if (!chunk) break;
        letters += chunk->letters;
        at += chunk->katakana.size();
        if (at + 1 < katakana.size() && EucCode(katakana, at) == kLongVowel) at += 2;
    }
    if (chunked && !letters.empty()) return letters;
    if (!unitByUnit) return {};
    letters.clear();
    for (std::size_t at = 0; at < katakana.size();) {
        const RomanisationUnit* unit = units_.At(katakana, at);
        if (!unit) {
            letters += katakana.substr(at, 2);
            at += 2;
            continue;
        }
        at += unit->katakana.size();
        std::string_view add = unit->letters;
        if (add.empty()) continue;
        if (add[0] == '$') {
            letters += ' ';
            continue;
        }
        if (add[0] == '&') {
            if (letters.empty()) letters += '-';
            continue;
        }
        if (!letters.empty() && letters.back() == 'N' &&
            (add[0] == 'B' || add[0] == 'M' || add[0] == 'P'))
            letters.back() = 'M';
        if (!letters.empty() && letters.back() == '@')
            letters.back() = add[0] == 'C' ? 'T' : add[0];
        letters += add;
    }
    if (!letters.empty() && letters.back() == '@') {
        letters.pop_back();
        letters += "TSU";
    }
    return letters;
}

void DefinitionExpansion::romanize_katakana(int word) {
    const std::string letters = RomanizedText(lattice_[word].surface, kataRoman_);
    if (letters.empty()) return;
    lattice_[word].tw_text += letters;
    lattice_[word].tw_text += kRomanTail;
}

inline bool DefinitionExpansion::MergeKey::Matches(std::uint32_t wordAddress,
                                                   std::uint16_t wordKindMask,
                                                   const std::array<std::int32_t, 16>& wordMerged,
                                                   const char (&wordSurface)[kSurfaceBytes],
                                                   const std::vector<References>& kept) const {
    if (address != wordAddress || kindMask != wordKindMask) return false;
    static constexpr References kNone{};
    const References& merged = references == 0 ? kNone : kept[references - 1];
    // The references sixteen bytes at a time, without a call.
    static_assert(sizeof merged == sizeof wordMerged && sizeof merged % 16 == 0);
    using Lanes = std::uint64_t __attribute__((vector_size(16)));
    Lanes differ{};
#pragma GCC unroll 4
    for (std::size_t at = 0; at < sizeof merged; at += sizeof(Lanes)) {
        Lanes mine;
        Lanes theirs;
        std::memcpy(&mine, reinterpret_cast<const char*>(merged.data()) + at, sizeof mine);
        std::memcpy(&theirs, reinterpret_cast<const char*>(wordMerged.data()) + at, sizeof theirs);
        differ |= mine ^ theirs;
    }
    if ((differ[0] | differ[1]) != 0) return false;
    // The surfaces up to the first zero byte, eight bytes at a time: what
    // follows it in a stored surface means nothing. The key's last byte is
    // zero, and the word's is taken as zero.
    static_assert(kSurfaceBytes % 8 == 0);
    for (std::size_t at = 0; at < kSurfaceBytes; at += 8) {
        std::uint64_t mine;
        std::uint64_t theirs;
        std::memcpy(&mine, surface.data() + at, 8);
        std::memcpy(&theirs, wordSurface + at, 8);
        if (at + 8 == kSurfaceBytes) theirs &= ~(std::uint64_t{0xFF} << 56);
        // Exact at the lowest zero byte, which is the first in memory order.
        const std::uint64_t zero = ZeroBytesFromFirst(mine);
        if (zero == 0) {
            if (mine != theirs) return false;
            continue;
        }
        return ((mine ^ theirs) & (zero ^ (zero - 1))) == 0;
    }
    return true;
}

std::uint64_t DefinitionExpansion::MergeKey::Hash(std::uint32_t address, std::uint16_t kindMask,
                                                  const std::array<std::int32_t, 16>& merged) {
    std::uint64_t hash = (address * 0x9E3779B97F4A7C15ull) ^ kindMask;
    // The further references two at a time, up to the first pair without
    // one: a lookup fills them from the front, and most words have none.
    static_assert(sizeof merged % sizeof(std::uint64_t) == 0);
    for (std::size_t at = 0; at < merged.size(); at += 2) {
        std::uint64_t pair;
        std::memcpy(&pair, merged.data() + at, sizeof pair);
        if (pair == 0) break;
        hash = (hash ^ pair) * 0x100000001B3ull;
    }
    return hash ^ (hash >> 32);
}

void DefinitionExpansion::PrepareMerges() {
    if (mergesGeneration_ != dictionaries_.Generation() || mergeEntries_.size() >= kMaxMerges ||
        mergeSlots_.empty()) {
        mergeSlots_.assign(kMergeSlots, MergeSlot{});
        mergeEntries_.clear();
        mergeEntries_.reserve(kMaxMerges);
        mergeReferences_.clear();
        longTargetWords_.clear();
        sharedTexts_.clear();
        mergesGeneration_ = dictionaries_.Generation();
    }
}

void DefinitionExpansion::PrefetchMerges(std::span<const std::uint64_t> hashes) const {
    // The slots were asked for as the hashes were made: the entries they
    // hold are asked for at once, so that the reads overlap.
    for (const std::uint64_t hash : hashes) {
        const MergeSlot& slot = mergeSlots_[hash & (kMergeSlots - 1)];
        if (slot.entry != 0 && slot.tag == MergeSlot::Tag(hash)) {
            const auto* entry = reinterpret_cast<const char*>(&mergeEntries_[slot.entry - 1]);
            for (std::size_t line = 0; line < kMergeEntryLines; ++line)
                __builtin_prefetch(entry + 64 * line);
        }
    }
}

DefinitionExpansion::Merged& DefinitionExpansion::MergedEntries(int w, std::uint16_t kindMask,
                                                                std::uint64_t hash) {
    // The expansion prepared the table; a full one starts anew at a miss.
    const SourceWord& word = lattice_[w];
    const auto address = static_cast<std::uint32_t>(word.entry_ref);
    const auto& references = lattice_.Connection(w).merged;
    std::size_t at = hash & (kMergeSlots - 1);
    for (; mergeSlots_[at].entry != 0; at = (at + 1) & (kMergeSlots - 1)) {
        if (mergeSlots_[at].tag != MergeSlot::Tag(hash)) continue;
        auto& [known, merged] = mergeEntries_[mergeSlots_[at].entry - 1];
        if (known.Matches(address, kindMask, references, word.surface, mergeReferences_))
            return merged;
    }
    return MergeAnew(w, kindMask, hash, at);
}

DefinitionExpansion::Merged& DefinitionExpansion::MergeAnew(int w, std::uint16_t kindMask,
                                                            std::uint64_t hash, std::size_t at) {
    if (mergeEntries_.size() >= kMaxMerges) {
        PrepareMerges();
        at = hash & (kMergeSlots - 1);
    }
    // The key, made only here: a word that finds its merge copies nothing.
    const SourceWord& word = lattice_[w];
    MergeKey key;
    key.address = static_cast<std::uint32_t>(word.entry_ref);
    key.kindMask = kindMask;
    static_assert(sizeof key.surface == sizeof word.surface);
    std::memcpy(key.surface.data(), word.surface, sizeof key.surface);
    key.surface[kSurfaceBytes - 1] = '\0';
    References references;
    static_assert(sizeof references == sizeof lattice_.Connection(w).merged);
    std::memcpy(references.data(), lattice_.Connection(w).merged.data(), sizeof references);
    if (references != References{}) {
        mergeReferences_.push_back(references);
        key.references = static_cast<std::uint32_t>(mergeReferences_.size());
    }
    TranslationRecord record;
    Merged merged;
    const std::string_view surface(key.surface.data(), strnlen(key.surface.data(), kSurfaceBytes));
    mergeBuffer_.clear();
    // Only the target words, the mark and the conditions are kept: the
    // category texts are not asked for (whether the merge fails does not
    // hang on what is asked).
    constexpr std::uint16_t kKept = kRequestTargetWords | kRequestMark | kRequestConditions;
    merged.failed =
        trbuf_merge_entries(dictionaries_, key.address, references, key.kindMask & kKept, record,
                            mergeBuffer_, false, surface, mergeReads_) < 0;
    merged.mark = record.mark;
    const std::string& targetWords = record.category6;
    if (!record.condition.empty()) {
        const auto [found, added] = sharedTexts_.try_emplace(std::move(record.condition));
        auto& [text, shared] = *found;
        if (added) shared.mayHoldGender = SharedPropertySets::TextMayHold(text, "gender");
        merged.conditions = &*found;
        merged.mayHoldGender = shared.mayHoldGender;
    }
    merged.lines = LineCount(targetWords);
    merged.plain = !Quoted(key.surface.data()) && targetWords.size() < kTargetTextBytes;
    merged.targetBytes = static_cast<std::uint32_t>(targetWords.size());
    if (targetWords.size() <= kHeldTargetBytes) {
        targetWords.copy(merged.targetWords, targetWords.size());
    } else {
        longTargetWords_.push_back(std::move(record.category6));
        merged.longTargetWords = static_cast<std::uint32_t>(longTargetWords_.size());
    }
    merged.form = WrittenFormNumber(surface);
    // A time begins with a full-width digit.
    merged.givesForm = merged.conditions && !merged.mayHoldGender &&
                       static_cast<std::uint8_t>(key.surface[0]) != 0xA3;
    mergeEntries_.push_back(MergeEntry{key, std::move(merged)});
    mergeSlots_[at] = {MergeSlot::Tag(hash), static_cast<std::uint32_t>(mergeEntries_.size())};
    return mergeEntries_.back().merged;
}

std::string_view DefinitionExpansion::WordText(const SourceWord& word, std::string_view targetWords,
                                               std::string& text) {
    std::string_view source = targetWords;
    if (Quoted(word.surface)) {
        for (std::size_t at = 0; at < targetWords.size();) {
            const std::size_t tab = targetWords.find('\t', at);
            if (tab == std::string_view::npos) break;
            text += '"';
            text += targetWords.substr(at, tab - at);
            text += '"';
            const std::size_t line = targetWords.find('\n', tab);
            text += targetWords.substr(tab, line == std::string_view::npos ? line : line + 1 - tab);
            at = line == std::string_view::npos ? targetWords.size() : line + 1;
        }
        source = text;
    }
    if (word.hit_index >= 0 && digitGroups_) {
        text = expand_digit_template(0, source, {}, digitGroups_->Text(word.hit_index));
        source = text;
    }
    if (source.size() >= kTargetTextBytes) {
        // The field holds 600 bytes: whole lines up to that.
        if (source.data() != text.data()) text = source;
        const std::size_t cut = text.rfind('\n', kTargetTextBytes - 2);
        text.resize(cut == std::string::npos ? 0 : cut + 1);
        source = text;
        if (verbose_) out_ << "*** ddefexpand trbuf overfolw [" << word.surface << "]\n";
    }
    return source;
}

void DefinitionExpansion::AddEntryProperties(SourceWord& word, const Merged& merged) {
    if (!properties_ || !merged.conditions) return;
    auto& [text, shared] = *merged.conditions;
    // A word without properties shares the set built for the text.
    const int code = word.props == -1 ? properties_->Share(&word.props, text, shared.hint)
                                      : prop_update(properties_->Area(), &word.props, "",
                                                    text.c_str(), kPropAddWithoutLooking);
    if (code != 0 && verbose_)
        out_ << "*** property update error " << code << " [" << text << "]\n";
}

bool DefinitionExpansion::GiveEntryForm(SourceWord& word, Merged& merged) {
    if (!merged.givesForm || !properties_) return false;
    // A share that fails leaves the word's set as it was: none.
    auto& [text, shared] = *merged.conditions;
    return properties_->ShareWithForm(&word.props, text, shared.hint, merged.form,
                                      merged.formSet) == 0;
}

void DefinitionExpansion::expand_word_definitions(std::uint16_t kindMask, int from,
                                                  bool formsFollow) {
    const auto setting = dictionaries_.Options().setting("KATA_ROMAN");
    kataRoman_ = setting && *setting == "ON";
    std::array<bool, kMaxSourceWords> done{};
    const int count = lattice_.count();
    const auto merges = [&](const SourceWord& word) {
        return word.Live() && word.entry_ref != 0 && !(word.entry_ref >> 28 & 3);
    };
    // The words that merge and the hashes of their keys, filled from the back
    // so that they stand in order; and each one's next word of the same entry,
    // as only those can share its merge (a word of the entry that does not
    // merge is not live and shares nothing). Found in one walk back, with the
    // last word met of each entry in a table whose slots of an earlier
    // expansion count as free.
    if (++entryGeneration_ == 0) {
        entrySlots_.fill({});
        entryGeneration_ = 1;
    }
    std::array<std::uint8_t, kMaxSourceWords> nextOfEntry;
    std::array<std::uint8_t, kMaxSourceWords> mergingFromBack;
    std::array<std::uint64_t, kMaxSourceWords> hashesFromBack;
    std::size_t first = kMaxSourceWords;
    PrepareMerges();
    for (int w = count - 1; w >= from; --w) {
        SourceWord& word = lattice_[w];
        word.saved_entry_ref = word.entry_ref;
        if (!merges(word)) {
            // A katakana word that no dictionary knows: only its own text
            // changes, so it is met here and not in a walk of its own.
            if (word.Live() && word.entry_ref == 0 && w != lattice_.end() &&
                !(word.word_flags & 0x0800) && AllKatakanaWord(word.surface))
                romanize_katakana(w);
            continue;
        }
        const auto entry = static_cast<std::uint32_t>(word.entry_ref);
        std::size_t at = (entry * 0x9E3779B97F4A7C15ull) >> (64 - kEntrySlotBits);
        while (entrySlots_[at].generation == entryGeneration_ && entrySlots_[at].entry != entry)
            at = (at + 1) & (entrySlots_.size() - 1);
        EntrySlot& slot = entrySlots_[at];
        nextOfEntry[w] = slot.generation == entryGeneration_ ? slot.word : kLinkEnd;
        slot = {entry, entryGeneration_, static_cast<std::uint8_t>(w)};
        --first;
        mergingFromBack[first] = static_cast<std::uint8_t>(w);
        hashesFromBack[first] = MergeKey::Hash(entry, kindMask, lattice_.Connection(w).merged);
        // The table is far larger than the caches: each slot is asked for as
        // soon as its hash is known, so that the reads overlap.
        __builtin_prefetch(&mergeSlots_[hashesFromBack[first] & (kMergeSlots - 1)]);
    }
    const std::size_t hashCount = kMaxSourceWords - first;
    const std::uint8_t* merging = mergingFromBack.data() + first;
    const std::uint64_t* hashes = hashesFromBack.data() + first;
    PrefetchMerges(std::span(hashes, hashCount));
    for (std::size_t k = 0; k < hashCount; ++k) {
        const int w = merging[k];
        if (done[w]) continue;
        SourceWord& word = lattice_[w];
        Merged& record = MergedEntries(w, kindMask, hashes[k]);
        if (record.failed) {
            done[w] = true;  // no target words
            continue;
        }
        // Most words take the merged text as it is: copied once, into the words.
        const std::string_view targetWords = TargetWords(record);
        std::string_view source = targetWords;
        int lines = record.lines;
        if (!record.plain || (word.hit_index >= 0 && digitGroups_)) {
            wordText_.clear();
            source = WordText(word, targetWords, wordText_);
            lines = source.data() == targetWords.data() ? record.lines : LineCount(source);
        }
        for (int v = w; v != kLinkEnd; v = nextOfEntry[v]) {
            SourceWord& same = lattice_[v];
            // The word itself, first, takes its merge without a comparison.
            if (v != w &&
                (done[v] || !same.Live() || same.hit_index != word.hit_index ||
                 !SameText(same.surface, word.surface) || !SameText(same.category, word.category)))
                continue;
            same.mark = static_cast<std::uint8_t>(record.mark);
            same.tw_text = source;
            same.tw_count = lines;
            // The key's surface ends at byte 39: a field without a NUL is
            // not the text the form was read from.
            const bool noted = same.props == -1 && same.surface[kSurfaceBytes - 1] == 0;
            const bool formGiven = noted && formsFollow && GiveEntryForm(same, record);
            if (!formGiven) AddEntryProperties(same, record);
            if (noted)
                notes_[v] = {lattice_.Serial(v), same.props, record.form, record.mayHoldGender,
                             formGiven};
            done[v] = true;
        }
    }
}

}  // namespace je
