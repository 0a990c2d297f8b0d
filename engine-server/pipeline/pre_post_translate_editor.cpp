/*
 * Parses tab-separated rules, finds their patterns and applies them to a text. Rules run in list
 * order, each on the text the earlier ones left: "cat" to "dog" followed by "dog" to "fox" turns
 * "a cat" into "a fox". Within a rule the search goes on behind the changed part, so a replacement
 * that contains its own pattern does not loop.
 */
#include "engine-server/pipeline/pre_post_translate_editor.h"

#include <stdexcept>

#include "engine-server/pipeline/condition_fields.h"

namespace {

// Folds ASCII, Latin-1 and full-width capitals, which all lie 0x20 below their small letters.
// U+00D7 is left out because adding 0x20 would make the multiplication sign equal to the division
// sign. Other scripts compare exactly.
char16_t Lower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
    if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 0x20);
    return c;
}

// Kana and ideographs count as letters, so a whole-word match fails when one of them touches it.
bool IsAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000) || (c >= 0x3041 && c <= 0x3096) ||
           (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
           (c >= 0xFF41 && c <= 0xFF5A);
}

}  // namespace

bool ReadPrePostEditEntry(std::u16string_view line, PrePostEditEntry* entry) {
    try {
        std::size_t end = 0;
        int id = 0;
        if (PPED_ReadIntField(line, 0, &id, &end) != 1) return false;
        entry->id = id;
        // end is where the last field stopped; end + 1 steps over the TAB.
        if (PPED_ReadFlagField(line, end + 1, &entry->enabled, &end) != 1) return false;
        if (PPED_ReadStringField(line, end + 1, &entry->pattern, &end) < 0) return false;
        if (PPED_ReadFlagField(line, end + 1, &entry->patternMatchCase, &end) != 1) return false;
        if (PPED_ReadFlagField(line, end + 1, &entry->patternWholeWord, &end) != 1) return false;
        if (PPED_ReadStringField(line, end + 1, &entry->context, &end) < 0) return false;
        if (PPED_ReadFlagField(line, end + 1, &entry->contextMatchCase, &end) != 1) return false;
        if (PPED_ReadFlagField(line, end + 1, &entry->contextWholeWord, &end) != 1) return false;
        int action = 0;
        if (PPED_ReadIntField(line, end + 1, &action, &end) != 1) return false;
        entry->action = action;
        entry->replacement.clear();
        // The replacement may be left off at the end of the line, as a delete or mark rule has no
        // use for it. Clearing it first keeps a reused entry from holding an old one.
        if (end < line.size() && PPED_ReadStringField(line, end + 1, &entry->replacement, &end) < 0)
            return false;
        return true;
    } catch (const std::out_of_range&) {
        // A line that runs out of fields can make a reader throw; it then counts as no rule. The
        // entry may be partly filled by that time.
        return false;
    }
}

std::size_t PPED_FindPattern(std::u16string_view text, std::u16string_view pattern, bool matchCase,
                             bool wholeWord, std::size_t start) {
    // An empty pattern would match without moving forward, which would keep a caller's loop from
    // ending.
    if (pattern.empty()) return std::u16string_view::npos;
    auto same = [&](char16_t a, char16_t b) { return matchCase ? a == b : Lower(a) == Lower(b); };
    for (std::size_t at = start; at + pattern.size() <= text.size(); ++at) {
        // Whole word "cat" in "concat cat" fails at 3 because of the "n" before it and is found at
        // 7.
        if (wholeWord && at > 0 && IsAlnum(text[at - 1])) continue;
        std::size_t k = 0;
        while (k < pattern.size() && same(text[at + k], pattern[k])) ++k;
        if (k < pattern.size()) continue;
        const std::size_t after = at + pattern.size();
        if (wholeWord && after < text.size() && IsAlnum(text[after])) continue;
        return at;
    }
    return std::u16string_view::npos;
}

PrePostTranslateEditor::PrePostTranslateEditor()
    : opening_(u"\u30FB\u3010"), closing_(u"\u30FB\u3011") {}

void PrePostTranslateEditor::SetTextPair(std::u16string opening, std::u16string closing) {
    opening_ = std::move(opening);
    closing_ = std::move(closing);
}

int PrePostTranslateEditor::PPED_LoadEntries(const std::string& path) {
    entries_.clear();
    std::vector<std::u16string> lines;
    if (!ReadConditionFileLines(path, &lines)) return -1;
    for (const std::u16string& line : lines) {
        PrePostEditEntry entry;
        // Lines that are no rule are skipped silently, so the count may be below the number of
        // lines.
        if (ReadPrePostEditEntry(line, &entry)) entries_.push_back(std::move(entry));
    }
    return static_cast<int>(entries_.size());
}

bool PrePostTranslateEditor::Apply(std::u16string_view original, std::u16string* edited) const {
    constexpr auto npos = std::u16string::npos;
    std::u16string text(original);
    bool changed = false;
    // Moves a past the inserted mark so that it still points at the match. A mark already there is
    // not doubled.
    auto openMark = [&](std::size_t& a) {
        if (a < opening_.size() ||
            text.compare(a - opening_.size(), opening_.size(), opening_) != 0) {
            text.insert(a, opening_);
            a += opening_.size();
        }
    };
    auto closeMark = [&](std::size_t& a) {
        if (text.compare(a, closing_.size(), closing_) != 0) {
            text.insert(a, closing_);
            a += closing_.size();
        }
    };
    for (const PrePostEditEntry& e : entries_) {
        if (!e.enabled || e.pattern.empty()) continue;
        std::size_t a =
            PPED_FindPattern(text, e.pattern, e.patternMatchCase, e.patternWholeWord, 0);
        while (a != npos) {
            std::size_t length = e.pattern.size();
            // With a context, the pattern is just the trigger and the action falls on the context.
            // Pattern "bank", context "river" and replacement "stream" turn "bank of river" into
            // "bank of stream". If no context follows, the rule is finished.
            if (!e.context.empty()) {
                a = PPED_FindPattern(text, e.context, e.contextMatchCase, e.contextWholeWord, a);
                if (a == npos) break;
                length = e.context.size();
            }
            switch (e.action) {
                case PrePostEditEntry::kReplace:
                    text.replace(a, length, e.replacement);
                    a += e.replacement.size();
                    break;
                case PrePostEditEntry::kDelete:
                    // a stays put, so text joined across the gap is not matched again: deleting
                    // "ab" from "aabb" leaves "ab".
                    text.erase(a, length);
                    break;
                case PrePostEditEntry::kMark:
                    // With marks "[" and "]", "cat" at 0 moves a to 1, then 4, then 5, giving
                    // "[cat]".
                    openMark(a);
                    a += length;
                    closeMark(a);
                    break;
                case PrePostEditEntry::kReplaceAndMark:
                    openMark(a);
                    text.replace(a, length, e.replacement);
                    a += e.replacement.size();
                    closeMark(a);
                    break;
                default:
                    a += length;
                    break;
            }
            // Counts applications rather than differences: marking text that is already marked
            // returns true with the text as it was.
            changed = true;
            a = PPED_FindPattern(text, e.pattern, e.patternMatchCase, e.patternWholeWord, a);
        }
    }
    if (changed) *edited = std::move(text);
    return changed;
}
