/*
 * Turns a stored translation into a row of word records. The key lists behind the TABs are parsed
 * and cut off, a map then gives each target byte its key number, and a walk over the target makes
 * one record per keyed span and splits the text between spans into short pieces. The sentence
 * lookup feeds this from the shared set of memories. The caller's records are replaced only when
 * the whole pair has been cut.
 */
#include "je-engine/tm/tm_match.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "je-engine/tm/bilingual_text.h"
#include "je-engine/tm/tm_set.h"
#include "je-engine/tm/tm_status.h"

namespace je {

namespace {

constexpr int kMaxKeyItems = 250;
// Bytes after which an unkeyed run stops taking characters; a two-byte character starting at
// offset 36 still goes in and makes the piece 38 bytes long.
constexpr std::size_t kRunLimit = 37;
constexpr int kSpanLimit = 132;

// "%d;%d;%d" keys joined by ':'; false on anything else.
bool parse_key_list(const std::string& text, std::vector<std::array<int, 3>>& keys, int max) {
    std::size_t pos = 0;
    // Keys past max are left unread and are no error. "1;0;3:2;4;7" gives {1,0,3} and {2,4,7}; a
    // ':' at the very end is accepted, while "1;0" fails for its missing field.
    while (pos < text.size() && static_cast<int>(keys.size()) < max) {
        std::array<int, 3> key{};
        for (int field = 0; field < 3; ++field) {
            const char* begin = text.c_str() + pos;
            char* end = nullptr;
            const long value = std::strtol(begin, &end, 10);
            // strtol returns the limit of long on overflow, so the range test rejects such numbers
            // too.
            if (end == begin || value < -1 || value > 1000000) return false;
            key[field] = static_cast<int>(value);
            pos += static_cast<std::size_t>(end - begin);
            const char expected = field < 2 ? ';' : ':';
            if (pos < text.size()) {
                if (text[pos] != expected) return false;
                ++pos;
            } else if (field < 2) {
                return false;
            }
        }
        keys.push_back(key);
    }
    return true;
}

}  // namespace

int tm_parse_keys(std::string& source, std::string& target, std::vector<TmKeyItem>& items, int max,
                  bool englishTarget) {
    items.clear();
    const std::size_t sourceTab = source.find('\t');
    const std::size_t targetTab = target.find('\t');
    if (sourceTab == std::string::npos && targetTab == std::string::npos) return 0;
    const std::string sourceKeys =
        sourceTab == std::string::npos ? "" : source.substr(sourceTab + 1);
    const std::string targetKeys =
        targetTab == std::string::npos ? "" : target.substr(targetTab + 1);
    // The keys were copied out above because this cut drops them. For a text without a TAB the
    // length is npos, which keeps it whole.
    source = source.substr(0, sourceTab);
    target = target.substr(0, targetTab);
    std::vector<std::array<int, 3>> keys;
    if (sourceKeys.empty() || !parse_key_list(sourceKeys, keys, max)) return -1;
    for (const auto& key : keys) items.push_back({key[0], key[1], key[2], -1, -1});
    keys.clear();
    if (!parse_key_list(targetKeys, keys, kMaxKeyItems)) return -1;
    // Ends are inclusive, so an English span may cover 41 bytes: 0;40 passes and 0;41 fails.
    const int spanLimit = englishTarget ? 41 : 133;
    for (const auto& key : keys) {
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const TmKeyItem& i) { return i.number == key[0]; });
        if (item == items.end() || key[2] - key[1] >= spanLimit) return -1;
        item->targetStart = key[1];
        item->targetEnd = key[2];
    }
    // An item that no target key reached still holds -1 and fails the pair. A source number given
    // twice fails here as well, since the search above finds only its first item.
    for (const TmKeyItem& item : items)
        if (item.targetStart < 0 || item.targetEnd < 0) return -1;
    return static_cast<int>(items.size());
}

int tm_target_tag_map(const std::vector<TmKeyItem>& items, const std::string& target,
                      std::vector<int>& map, std::size_t size) {
    map.assign(size, -1);
    for (const TmKeyItem& item : items) {
        if (item.targetStart < 0 || item.targetEnd < item.targetStart ||
            static_cast<std::size_t>(item.targetEnd) >= size ||
            static_cast<std::size_t>(item.targetEnd) >= target.size())
            return 1;
        // The end byte belongs to the span, hence the + 1. Where spans overlap, the later item's
        // number stays.
        std::fill(map.begin() + item.targetStart, map.begin() + item.targetEnd + 1, item.number);
    }
    return 0;
}

bool tm_match_pieces(TmPair stored, std::vector<TmWordRecord>& records) {
    std::vector<TmKeyItem> items;
    const int count = tm_parse_keys(stored.source, stored.target, items, kMaxKeyItems, true);
    if (count < 0) return false;
    const std::string& target = stored.target;
    std::vector<int> keyMap;
    if (tm_target_tag_map(items, target, keyMap, kTmTextSize) != 0) return false;
    const auto keyAt = [&](std::size_t pos) { return pos < keyMap.size() ? keyMap[pos] : -1; };

    std::vector<TmWordRecord> made;
    std::size_t pos = 0;
    while (pos < target.size()) {
        if (keyAt(pos) == -1) {
            const std::size_t start = pos;
            std::size_t lastSpace = std::string::npos;
            // The run ends at a keyed byte, at the end of the text or at the limit. Bytes from
            // 0x80 up start a two-byte character, which is taken whole so that no cut falls inside
            // it.
            while (pos < target.size() && keyAt(pos) == -1 && pos - start < kRunLimit) {
                if (static_cast<unsigned char>(target[pos]) >= 0x80) {
                    pos = std::min(pos + 2, target.size());
                } else {
                    if (target[pos] == ' ' && pos > start) lastSpace = pos;
                    ++pos;
                }
            }
            std::size_t end = pos;
            // Before a key, one trailing space is dropped and the walk goes on at the key. At the
            // limit, the cut moves back to the last space and the walk resumes behind it: with a
            // space at offset 34 of the run, the piece has 34 bytes and the next starts at offset
            // 35. Without a space the run is cut where it stands.
            const bool beforeKey = pos < target.size() && keyAt(pos) != -1;
            if (beforeKey && target[pos - 1] == ' ') {
                end = pos - 1;
            } else if (!beforeKey && pos < target.size() && lastSpace != std::string::npos) {
                end = lastSpace;
                pos = lastSpace + 1;
            }
            if (end > start)
                made.push_back(
                    {target.substr(start, end - start), target.substr(start, end - start), 0, 0});
            continue;
        }
        const int number = keyAt(pos);
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const TmKeyItem& i) { return i.number == number; });
        if (item == items.end()) return false;
        const int sourceSpan = item->sourceEnd - item->sourceStart + 1;
        if (sourceSpan > kSpanLimit || item->targetEnd - item->targetStart + 1 > kSpanLimit ||
            item->sourceStart < 0 || sourceSpan < 1 ||
            static_cast<std::size_t>(item->sourceEnd) >= stored.source.size())
            return false;
        // Positions count two-byte characters: source bytes 4 to 7 give start 4/2 + 1 = 3 and
        // length 7/2 - 4/2 + 1 = 2. This holds only for a source made up of two-byte characters up
        // to the end of the span.
        made.push_back({stored.source.substr(item->sourceStart, sourceSpan),
                        target.substr(item->targetStart, item->targetEnd - item->targetStart + 1),
                        item->sourceStart / 2 + 1,
                        item->sourceEnd / 2 - item->sourceStart / 2 + 1});
        pos = static_cast<std::size_t>(item->targetEnd) + 1;
        if (pos < target.size() && target[pos] == ' ') ++pos;
    }
    // The records are built aside, so a failure halfway leaves the caller's list as it was.
    records = std::move(made);
    return true;
}

bool tm_match_sentence(const std::string& sentence, std::vector<TmWordRecord>& records) {
    if (sentence.empty() || sentence.size() >= kTmTextSize || tm_set().count() == 0) return false;
    std::optional<TmPair> stored;
    try {
        // System memories may answer too, since the search is not limited to user memories.
        stored = tm_set().Search(sentence, false);
    } catch (const TmFailure&) {
        return false;  // a failing memory counts as no match
    }
    return stored && tm_match_pieces(std::move(*stored), records);
}

}  // namespace je
