#include "je-engine/analysis/definition_expansion.h"

#include <algorithm>
#include <array>

#include "je-engine/analysis/dictionary_entry_reader.h"
#include "je-engine/analysis/dictionary_key_compare.h"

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

int LineCount(std::string_view text) {
    int lines = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        ++lines;
    return lines;
}

}  // namespace

void DefinitionExpansion::LoadTables() {
    if (!units_.empty() || !chunks_.empty()) return;
    units_ = tables_.Romanisation(1);
    chunks_ = tables_.Romanisation(2);
}

std::string DefinitionExpansion::RomanizedText(std::string_view katakana, bool unitByUnit) {
    LoadTables();
    std::string letters;
    bool chunked = true;
    for (std::size_t at = 0; at < katakana.size() && chunked;) {
        chunked = false;
        for (const auto& chunk : chunks_) {
            if (chunk.katakana.empty() ||
                katakana.substr(at, chunk.katakana.size()) != chunk.katakana)
                continue;
            letters += chunk.letters;
            at += chunk.katakana.size();
            if (at + 1 < katakana.size() && EucCode(katakana, at) == kLongVowel) at += 2;
            chunked = true;
            break;
        }
    }
    if (chunked && !letters.empty()) return letters;
    if (!unitByUnit) return {};
    letters.clear();
    for (std::size_t at = 0; at < katakana.size();) {
        const RomanisationUnit* unit = nullptr;
        for (const auto& candidate : units_) {
            if (!candidate.katakana.empty() &&
                katakana.substr(at, candidate.katakana.size()) == candidate.katakana) {
                unit = &candidate;
                break;
            }
        }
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

std::size_t DefinitionExpansion::MergeKeyHash::operator()(const MergeKey& key) const {
    std::size_t hash = key.address * 0x9E3779B97F4A7C15ull ^ key.kindMask;
    for (const std::uint32_t address : key.merged) hash = (hash ^ address) * 0x100000001B3ull;
    return hash ^ std::hash<std::string>{}(key.surface);
}

const DefinitionExpansion::Merged& DefinitionExpansion::MergedEntries(const MergeKey& key) {
    constexpr std::size_t kMaxMerges = 1 << 16;
    if (mergesGeneration_ != dictionaries_.Generation() || merges_.size() >= kMaxMerges) {
        merges_.clear();
        mergesGeneration_ = dictionaries_.Generation();
    }
    if (const auto found = merges_.find(key); found != merges_.end()) return found->second;
    TranslationRecord record;
    std::string buffer;
    Merged merged;
    merged.failed = trbuf_merge_entries(dictionaries_, key.address, key.merged, key.kindMask,
                                        record, buffer, false, key.surface) < 0;
    merged.mark = record.mark;
    merged.targetWords = std::move(record.category6);
    merged.conditions = std::move(record.condition);
    return merges_.emplace(key, std::move(merged)).first->second;
}

void DefinitionExpansion::AddEntryProperties(SourceWord& word, const std::string& text) {
    if (!properties_ || text.empty()) return;
    // A word without properties shares the set built for the text.
    const int code = word.props == -1 ? properties_->Share(&word.props, text)
                                      : prop_update(properties_->Area(), &word.props, "",
                                                    text.c_str(), kPropAddWithoutLooking);
    if (code != 0 && verbose_)
        out_ << "*** property update error " << code << " [" << text << "]\n";
}

void DefinitionExpansion::expand_word_definitions(std::uint16_t kindMask, int from) {
    const auto setting = dictionaries_.Options().setting("KATA_ROMAN");
    kataRoman_ = setting && *setting == "ON";
    std::array<bool, kMaxSourceWords> done{};
    const int count = lattice_.count();
    for (int w = from; w < count; ++w) lattice_[w].saved_entry_ref = lattice_[w].entry_ref;
    // Each word's next word of the same entry: only those can share its merge.
    std::array<std::uint8_t, kMaxSourceWords> byEntry;
    for (int w = from; w < count; ++w) byEntry[w - from] = static_cast<std::uint8_t>(w);
    std::sort(byEntry.begin(), byEntry.begin() + (count - from), [this](int a, int b) {
        return lattice_[a].entry_ref != lattice_[b].entry_ref
                   ? lattice_[a].entry_ref < lattice_[b].entry_ref
                   : a < b;
    });
    std::array<std::uint8_t, kMaxSourceWords> nextOfEntry;
    nextOfEntry.fill(kLinkEnd);
    for (int k = 0; k + 1 < count - from; ++k) {
        if (lattice_[byEntry[k]].entry_ref == lattice_[byEntry[k + 1]].entry_ref)
            nextOfEntry[byEntry[k]] = byEntry[k + 1];
    }
    for (int w = from; w < count; ++w) {
        SourceWord& word = lattice_[w];
        if (!word.Live() || done[w] || word.entry_ref == 0 || (word.entry_ref >> 28 & 3)) continue;
        MergeKey key{static_cast<std::uint32_t>(word.entry_ref), {}, kindMask, word.surface};
        for (std::size_t k = 0; k < key.merged.size(); ++k)
            key.merged[k] = static_cast<std::uint32_t>(lattice_.Connection(w).merged[k]);
        const Merged& record = MergedEntries(key);
        if (record.failed) {
            done[w] = true;  // no target words
            continue;
        }
        const std::string& targetWords = record.targetWords;
        const bool quoted = std::string_view(word.surface).starts_with("\xA1\xC8");  // “
        std::string text;
        if (quoted) {
            for (std::size_t at = 0; at < targetWords.size();) {
                const std::size_t tab = targetWords.find('\t', at);
                if (tab == std::string::npos) break;
                text += '"' + targetWords.substr(at, tab - at) + '"';
                const std::size_t line = targetWords.find('\n', tab);
                text += targetWords.substr(tab, line == std::string::npos ? line : line + 1 - tab);
                at = line == std::string::npos ? targetWords.size() : line + 1;
            }
        } else {
            text = targetWords;
        }
        if (word.hit_index >= 0 && digitGroups_)
            text = expand_digit_template(0, text, {}, digitGroups_->Text(word.hit_index));
        if (text.size() >= kTargetTextBytes) {
            // The field holds 600 bytes: whole lines up to that.
            const std::size_t cut = text.rfind('\n', kTargetTextBytes - 2);
            text.resize(cut == std::string::npos ? 0 : cut + 1);
            if (verbose_) out_ << "*** ddefexpand trbuf overfolw [" << word.surface << "]\n";
        }
        const int lines = LineCount(text);
        for (int v = w; v != kLinkEnd; v = nextOfEntry[v]) {
            SourceWord& same = lattice_[v];
            if (done[v] || !same.Live() || same.hit_index != word.hit_index ||
                std::string_view(same.surface) != word.surface ||
                std::string_view(same.category) != word.category)
                continue;
            same.mark = static_cast<std::uint8_t>(record.mark);
            same.tw_text = text;
            same.tw_count = lines;
            AddEntryProperties(same, record.conditions);
            done[v] = true;
        }
    }
    for (int w = from; w < count; ++w) {
        SourceWord& word = lattice_[w];
        if (done[w] || !word.Live() || word.entry_ref != 0 || w == lattice_.end() ||
            (word.word_flags & 0x0800) || !AllKatakanaWord(word.surface))
            continue;
        romanize_katakana(w);
    }
}

}  // namespace je
