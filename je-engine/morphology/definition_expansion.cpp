#include "je-engine/morphology/definition_expansion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/lookup/dictionary_key_compare.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/euc_char_classes.h"
#include "je-engine/lookup/field_bytes.h"
#include "je-engine/morphology/word_form_rules.h"

namespace je {

namespace {

constexpr std::uint16_t kLongVowel = 0xA1BC;  // ー
constexpr std::size_t kTargetTextBytes = 600;
constexpr std::string_view kRomanTail =
    "\tnam,X\x02"
    "c\n";

// Asked for every word of no entry, most of which are symbols or kanji: a
// first character that is not katakana turns the word away before its
// surface is measured.
bool AllKatakanaWord(const char (&surface)[kSurfaceBytes]) {
    if (surface[0] != 0 && surface[1] != 0 &&
        !euc_is_katakana_lead(static_cast<std::uint8_t>(surface[0])))
        return false;
    const std::string_view text = surface;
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
    SourceWord& romanized = lattice_[word];
    lattice_.SetTargetText(romanized,
                           std::string(romanized.tw_text).append(letters).append(kRomanTail));
}

inline bool DefinitionExpansion::Matches(const Merged& merged, std::uint32_t wordAddress,
                                         std::uint16_t wordKindMask,
                                         const std::array<std::int32_t, 16>& wordMerged,
                                         const char (&wordSurface)[kSurfaceBytes]) const {
    if (merged.address != wordAddress || merged.kindMask != wordKindMask) return false;
    static constexpr References kNone{};
    const char* const references = merged.surfaceAt == sizeof(References)
                                       ? RestOf(merged)
                                       : reinterpret_cast<const char*>(kNone.data());
    // The references sixteen bytes at a time, without a call.
    static_assert(sizeof kNone == sizeof wordMerged && sizeof kNone % 16 == 0);
    using Lanes = std::uint64_t __attribute__((vector_size(16)));
    Lanes differ{};
#pragma GCC unroll 4
    for (std::size_t at = 0; at < sizeof kNone; at += sizeof(Lanes)) {
        Lanes mine;
        Lanes theirs;
        std::memcpy(&mine, references + at, sizeof mine);
        std::memcpy(&theirs, reinterpret_cast<const char*>(wordMerged.data()) + at, sizeof theirs);
        differ |= mine ^ theirs;
    }
    if ((differ[0] | differ[1]) != 0) return false;
    // The surfaces up to the first zero byte, eight bytes at a time: what
    // follows it in a stored surface means nothing. The stored pieces hold a
    // zero byte, and the word's last byte is taken as zero.
    static_assert(kSurfaceBytes % 8 == 0);
    const char* const surface =
        merged.surfaceAt == kSurfaceInSlot ? merged.surface : RestOf(merged) + merged.surfaceAt;
    for (std::size_t at = 0;; at += 8) {
        std::uint64_t mine;
        std::uint64_t theirs;
        std::memcpy(&mine, surface + at, 8);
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
}

std::uint64_t DefinitionExpansion::KeyHash(std::uint32_t address, std::uint16_t kindMask,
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
    if (mergesGeneration_ == dictionaries_.Generation() && mergeCount_ < kMaxMerges &&
        mergeRoom_.data())
        return;
    KeepTargetTextsApart();
    if (!mergeRoom_.data()) {
        mergeRoom_ = AreaMemory(kSlotBytes + kRestBytes);
        if (!mergeRoom_.data()) throw std::bad_alloc();
        mergeSlots_ = reinterpret_cast<Merged*>(mergeRoom_.data());
        mergeLines_ = mergeRoom_.data() + kSlotBytes;
    } else if (slotsUsed_) {
        // Fresh room is zero: free slots.
        std::memset(mergeRoom_.data(), 0, kSlotBytes);
    }
    slotsUsed_ = false;
    mergeCount_ = 0;
    mergeLinesUsed_ = 0;
    longTargetWords_.clear();
    sharedTexts_.clear();
    mergesGeneration_ = dictionaries_.Generation();
}

void DefinitionExpansion::KeepTargetTextsApart() {
    // Rare (the merges fill or the dictionaries change): every text is
    // copied, those that lie elsewhere already too.
    for (int w = 0; w < lattice_.count(); ++w) {
        SourceWord& word = lattice_[w];
        if (!word.tw_text.empty()) word.tw_text = lattice_.KeepText(word.tw_text);
    }
}

DefinitionExpansion::Merged& DefinitionExpansion::MergedEntries(int w, std::uint16_t kindMask,
                                                                std::uint64_t hash) {
    // The expansion prepared the table; a full one starts anew at a miss.
    const SourceWord& word = lattice_[w];
    const auto address = static_cast<std::uint32_t>(word.entry_ref);
    const auto& references = lattice_.Connection(w).merged;
    Merged* const slots = mergeSlots_;
    std::size_t at = hash & (kMergeSlots - 1);
    for (; slots[at].address != 0; at = (at + 1) & (kMergeSlots - 1)) {
        if (Matches(slots[at], address, kindMask, references, word.surface)) return slots[at];
    }
    return MergeAnew(w, kindMask, hash, at);
}

DefinitionExpansion::Merged& DefinitionExpansion::MergeAnew(int w, std::uint16_t kindMask,
                                                            std::uint64_t hash, std::size_t at) {
    if (mergeCount_ >= kMaxMerges) {
        PrepareMerges();
        at = hash & (kMergeSlots - 1);
    }
    // The key, made only here: a word that finds its merge copies nothing.
    const SourceWord& word = lattice_[w];
    Merged merged;
    merged.address = static_cast<std::uint32_t>(word.entry_ref);
    merged.kindMask = kindMask;
    // The stored surface ends at byte 39.
    const std::string_view surface(word.surface, strnlen(word.surface, kSurfaceBytes - 1));
    References references;
    static_assert(sizeof references == sizeof lattice_.Connection(w).merged);
    std::memcpy(references.data(), lattice_.Connection(w).merged.data(), sizeof references);
    // The surface's pieces: its bytes and at least one zero byte.
    const std::size_t surfacePieces = (surface.size() / 8 + 1) * 8;
    const bool referencesHeld = references != References{};
    if (!referencesHeld && surfacePieces <= kSlotSurfaceBytes) {
        surface.copy(merged.surface, surface.size());
        merged.targetAt = 0;
    } else {
        merged.surfaceAt = referencesHeld ? sizeof references : 0;
        merged.targetAt = static_cast<std::uint8_t>(merged.surfaceAt + surfacePieces);
    }
    TranslationRecord& record = mergeRecord_;
    mergeBuffer_.clear();
    // Only the target words, the mark and the conditions are kept: the
    // category texts are not asked for (whether the merge fails does not
    // hang on what is asked).
    constexpr std::uint16_t kKept = kRequestTargetWords | kRequestMark | kRequestConditions;
    merged.failed = trbuf_merge_entries(dictionaries_, merged.address, references, kindMask & kKept,
                                        record, mergeBuffer_, false, surface, mergeReads_) < 0;
    merged.mark = record.mark;
    const std::string& targetWords = record.category6;
    if (!record.condition.empty()) {
        const auto [found, added] = sharedTexts_.try_emplace(std::move(record.condition));
        auto& [text, shared] = *found;
        if (added) shared.mayHoldGender = SharedPropertySets::TextMayHold(text, "gender");
        merged.conditions = &*found;
        merged.mayHoldGender = shared.mayHoldGender;
    }
    const int lines = LineCount(targetWords);
    merged.plain = !Quoted(word.surface) && targetWords.size() < kTargetTextBytes;
    const bool held = targetWords.size() <= kHeldTargetBytes;
    if (held) {
        merged.targetBytes = static_cast<std::uint8_t>(targetWords.size());
        merged.lines = static_cast<std::uint8_t>(lines);  // no more than its bytes
    }
    merged.form = WrittenFormNumber(surface);
    // A time begins with a full-width digit.
    merged.givesForm = merged.conditions && !merged.mayHoldGender &&
                       static_cast<std::uint8_t>(word.surface[0]) != 0xA3;
    // The rest (the long key, the held target words) on lines of its own.
    merged.rest = static_cast<std::uint32_t>(mergeLinesUsed_);
    char* const rest = reinterpret_cast<char*>(mergeLines_) + mergeLinesUsed_ * kLine;
    if (merged.surfaceAt != kSurfaceInSlot) {
        if (referencesHeld) std::memcpy(rest, references.data(), sizeof references);
        std::memset(rest + merged.surfaceAt, 0, merged.targetAt - merged.surfaceAt);
        surface.copy(rest + merged.surfaceAt, surface.size());
    }
    targetWords.copy(rest + merged.targetAt, merged.targetBytes);
    if (!held) {
        longTargetWords_.push_back({std::move(record.category6), lines});
        merged.longTargetWords = static_cast<std::uint32_t>(longTargetWords_.size());
    }
    mergeLinesUsed_ += (std::size_t{merged.targetAt} + merged.targetBytes + kLine - 1) / kLine;
    ++mergeCount_;
    slotsUsed_ = true;
    return mergeSlots_[at] = merged;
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

std::uint16_t DefinitionExpansion::WordKindMask(int w, std::uint16_t kindMask) const {
    // Every dictionary the word was found in flagged, and the engine's option
    // with them: their entries' trailing texts are merged too.
    if (!optionByte_) return kindMask;
    const auto flagged = [this](std::uint32_t address) {
        const int slot = AddressSlot(address);
        return slot >= 0 && slot < kDictionarySlots && dictionaries_.Slot(slot).option;
    };
    if (!flagged(static_cast<std::uint32_t>(lattice_[w].entry_ref))) return kindMask;
    for (const std::int32_t further : lattice_.Connection(w).merged)
        if (further != 0 && !flagged(static_cast<std::uint32_t>(further))) return kindMask;
    return static_cast<std::uint16_t>(kindMask | kRequestTrailingText);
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
    // last word met of each entry in a table on the stack with twice as many
    // slots as the words walked (so that a free one is met), cleared for each
    // expansion: a few lines, which stay cached.
    struct EntrySlot {
        std::uint32_t entry;  // 0: free (a word that merges has an entry)
        std::uint32_t word;
    };
    constexpr int kMostEntrySlotBits = 9;
    static_assert((1 << kMostEntrySlotBits) >= 2 * kMaxSourceWords);
    std::array<EntrySlot, std::size_t{1} << kMostEntrySlotBits> entrySlots;
    const int entrySlotBits =
        std::bit_width(static_cast<unsigned>(2 * std::max(count - from, 1) - 1));
    const std::size_t entryMask = (std::size_t{1} << entrySlotBits) - 1;
    std::memset(entrySlots.data(), 0, (entryMask + 1) * sizeof(EntrySlot));
    std::array<std::uint8_t, kMaxSourceWords> nextOfEntry;
    std::array<std::uint8_t, kMaxSourceWords> mergingFromBack;
    std::array<std::uint64_t, kMaxSourceWords> hashesFromBack;
    // Each word's kind mask, read for its key and again for its merge.
    std::array<std::uint16_t, kMaxSourceWords> kindsFromBack;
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
        std::size_t at = (entry * 0x9E3779B97F4A7C15ull) >> (64 - entrySlotBits);
        while (entrySlots[at].entry != 0 && entrySlots[at].entry != entry)
            at = (at + 1) & entryMask;
        EntrySlot& slot = entrySlots[at];
        nextOfEntry[w] = slot.entry != 0 ? static_cast<std::uint8_t>(slot.word) : kLinkEnd;
        slot = {entry, static_cast<std::uint32_t>(w)};
        --first;
        mergingFromBack[first] = static_cast<std::uint8_t>(w);
        kindsFromBack[first] = WordKindMask(w, kindMask);
        hashesFromBack[first] = KeyHash(entry, kindsFromBack[first], lattice_.Connection(w).merged);
        // The table is far larger than the caches: each slot is asked for as
        // soon as its hash is known, so that the reads overlap; and the next,
        // where a probe that meets another merge first goes on.
        const std::uint64_t hash = hashesFromBack[first];
        __builtin_prefetch(&mergeSlots_[hash & (kMergeSlots - 1)]);
        __builtin_prefetch(&mergeSlots_[(hash + 1) & (kMergeSlots - 1)]);
    }
    const std::size_t hashCount = kMaxSourceWords - first;
    const std::uint8_t* merging = mergingFromBack.data() + first;
    const std::uint64_t* hashes = hashesFromBack.data() + first;
    const std::uint16_t* kinds = kindsFromBack.data() + first;
    for (std::size_t k = 0; k < hashCount; ++k) {
        const int w = merging[k];
        if (done[w]) continue;
        SourceWord& word = lattice_[w];
        Merged& record = MergedEntries(w, kinds[k], hashes[k]);
        if (record.failed) {
            done[w] = true;  // no target words
            continue;
        }
        // Most words take the merged text as it is: copied once, into the words.
        const std::string_view targetWords = TargetWords(record);
        std::string_view source = targetWords;
        int lines = TargetLines(record);
        if (!record.plain || (word.hit_index >= 0 && digitGroups_)) {
            wordText_.clear();
            source = WordText(word, targetWords, wordText_);
            if (source.data() != targetWords.data()) lines = LineCount(source);
        }
        // The merge's own text is taken where it lies (the words' texts
        // leave the merges before they go); a text made for the word is
        // copied for the sentence. Either serves every word of the entry.
        const std::string_view kept =
            source.data() == targetWords.data() ? source : lattice_.KeepText(source);
        for (int v = w; v != kLinkEnd; v = nextOfEntry[v]) {
            SourceWord& same = lattice_[v];
            // The word itself, first, takes its merge without a comparison.
            if (v != w &&
                (done[v] || !same.Live() || same.hit_index != word.hit_index ||
                 !SameText(same.surface, word.surface) || !SameText(same.category, word.category)))
                continue;
            same.mark = static_cast<std::uint8_t>(record.mark);
            same.tw_text = kept;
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
