/*
 * Reads replacement rules from tab-separated lines and applies them to a source text before
 * translation or to a translation after it. Loading turns each accepted line into an entry at the
 * end of the list. Both apply methods then run the enabled entries in list order on one working
 * copy, so a later rule sees what the earlier ones left. They share FindRuleText for matching and
 * hand the copy over if a rule was applied.
 */
#include "framework/pre_post_translate_editor.h"

#include <stdexcept>

#include "framework/condition_fields.h"

namespace {

// Folds ASCII, Latin-1 and full-width Latin capitals, which all lie 0x20 below their small
// letters: U+00C9 becomes U+00E9. U+00D7 is the multiplication sign and has no small form. One
// unit gives one unit, so a match is as long as its pattern.
char16_t Lower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
    if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 0x20);
    return c;
}

// Kana and ideographs count as letters, so a whole-word rule does not match inside a run of
// Japanese text. U+30FB lies just outside the katakana range, so the default marks do not block a
// whole-word match beside them.
bool IsAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000) || (c >= 0x3041 && c <= 0x3096) ||
           (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
           (c >= 0xFF41 && c <= 0xFF5A);
}

}  // namespace

bool ReadUSEFParam(std::u16string_view line, PPED_Entry* entry) {
    *entry = PPED_Entry{};
    // Fields are gathered here and moved out at the end, so a line that fails halfway leaves the
    // caller with plain defaults.
    PPED_Entry e;
    // Every field must start inside the line (nine TABs); a field reader throws otherwise.
    try {
        std::size_t end = 0;
        int number = 0;
        // A required field must yield exactly 1. The optional ones below are refused for a
        // negative result alone, so an empty field keeps the default already in the entry.
        if (PPED_ReadIntField(line, 0, &number, &end) != 1) return false;
        e.id = number;
        // The end of a field is its TAB, so the next one starts one further on.
        if (PPED_ReadFlagField(line, end + 1, &e.enabled, &end) != 1) return false;
        if (PPED_ReadStringField(line, end + 1, &e.sourceText, &end) < 0) return false;
        if (PPED_ReadFlagField(line, end + 1, &e.sourceMatchCase, &end) < 0) return false;
        if (PPED_ReadFlagField(line, end + 1, &e.sourceWholeWord, &end) < 0) return false;
        if (PPED_ReadStringField(line, end + 1, &e.targetText, &end) < 0) return false;
        if (PPED_ReadFlagField(line, end + 1, &e.targetMatchCase, &end) < 0) return false;
        if (PPED_ReadFlagField(line, end + 1, &e.targetWholeWord, &end) < 0) return false;
        if (PPED_ReadIntField(line, end + 1, &number, &end) != 1) return false;
        // The number is not compared with the known operations here; a rule with another one is
        // kept and has no effect when applied.
        e.operation = number;
        if (PPED_ReadStringField(line, end + 1, &e.replacementText, &end) < 0) return false;
    } catch (const std::out_of_range&) {
        return false;
    }
    *entry = std::move(e);
    return true;
}

std::size_t FindRuleText(std::u16string_view text, std::u16string_view pattern, bool matchCase,
                         bool wholeWord, std::size_t start) {
    if (pattern.empty()) return std::u16string_view::npos;
    auto same = [&](char16_t a, char16_t b) { return matchCase ? a == b : Lower(a) == Lower(b); };
    // The first test keeps the subtraction from wrapping when start lies beyond the text.
    for (std::size_t at = start; at < text.size() && pattern.size() <= text.size() - at; ++at) {
        // A match refused by the whole-word test moves the search on by one character: in "concat
        // cat" the word "cat" is found at 7, not at 3.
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

bool PrePostTranslateEditor::PPED_InsertEntry(int index, PPED_Entry entry) {
    if (index >= 0 && static_cast<std::size_t>(index) < entries_.size())
        entries_.insert(entries_.begin() + index, std::move(entry));
    else
        entries_.push_back(std::move(entry));
    return true;
}

int PrePostTranslateEditor::PPED_LoadEntries(const std::string& path) {
    // Clearing comes before the file is opened, so rules of an earlier load do not survive a
    // failed one.
    entries_.clear();
    std::vector<std::u16string> lines;
    if (!ReadConditionFileLines(path, &lines)) return -1;
    for (const std::u16string& line : lines) {
        PPED_Entry entry;
        if (ReadUSEFParam(line, &entry)) PPED_InsertEntry(-1, std::move(entry));
    }
    return static_cast<int>(entries_.size());
}

bool PrePostTranslateEditor::ApplyEntriesToSource(std::u16string_view source,
                                                  std::u16string* result) const {
    constexpr auto npos = std::u16string::npos;
    std::u16string text(source);
    bool changed = false;
    // Puts the opening mark before position a unless it already stands there, and moves a so that
    // it still points at the same text. The size test comes first because a minus the mark's
    // length would wrap near the start.
    auto openMark = [&](std::size_t& a) {
        if (a < opening_.size() ||
            text.compare(a - opening_.size(), opening_.size(), opening_) != 0) {
            text.insert(a, opening_);
            a += opening_.size();
        }
    };
    // Expects a just behind the text. A position equal to the text's length is valid for compare
    // and simply leads to an insertion.
    auto closeMark = [&](std::size_t& a) {
        if (text.compare(a, closing_.size(), closing_) != 0) {
            text.insert(a, closing_);
            a += closing_.size();
        }
    };
    for (const PPED_Entry& e : entries_) {
        if (!e.enabled || e.sourceText.empty()) continue;
        std::size_t a = FindRuleText(text, e.sourceText, e.sourceMatchCase, e.sourceWholeWord, 0);
        while (a != npos) {
            std::size_t length = e.sourceText.size();
            // With a target text, the source match is merely the place to start from. For source
            // "big" and target "dog", "a dog, a big dog" matches at 9 and the rule acts on the
            // "dog" at 13.
            if (!e.targetText.empty()) {
                a = FindRuleText(text, e.targetText, e.targetMatchCase, e.targetWholeWord, a);
                if (a == npos) break;
                length = e.targetText.size();
            }
            bool known = true;
            switch (e.operation) {
                case PPED_Entry::kReplace:
                    text.replace(a, length, e.replacementText);
                    // Going past the replacement keeps it from being searched again; a rule from
                    // "cat" to "cats" would otherwise never end.
                    a += e.replacementText.size();
                    break;
                case PPED_Entry::kDelete:
                    text.erase(a, length);
                    break;
                case PPED_Entry::kMark:
                    // For "a dog" and marks of two characters, a goes from 2 to 4 with the opening
                    // mark, to 7 behind the word and to 9 behind the closing mark.
                    openMark(a);
                    a += length;
                    closeMark(a);
                    break;
                case PPED_Entry::kReplaceAndMark:
                    openMark(a);
                    text.replace(a, length, e.replacementText);
                    a += e.replacementText.size();
                    closeMark(a);
                    break;
                default:
                    known = false;
            }
            // An unknown operation ends this rule and lets the next one run.
            if (!known) break;
            // This is set even when both marks were already there and the text is the same as
            // before.
            changed = true;
            a = FindRuleText(text, e.sourceText, e.sourceMatchCase, e.sourceWholeWord, a);
        }
    }
    if (changed) *result = std::move(text);
    return changed;
}

bool PrePostTranslateEditor::ApplyEntriesToTranslation(std::u16string_view source,
                                                       std::u16string_view translation,
                                                       std::u16string* result) const {
    constexpr auto npos = std::u16string::npos;
    std::u16string text(translation);
    bool changed = false;
    for (const PPED_Entry& e : entries_) {
        if (!e.enabled || e.targetText.empty()) continue;
        std::size_t a = FindRuleText(text, e.targetText, e.targetMatchCase, e.targetWholeWord, 0);
        // Marks how far this rule has used up the source text; it starts over for the next rule.
        std::size_t s = 0;
        while (a != npos) {
            if (!e.sourceText.empty()) {
                // Each edit needs a source occurrence of its own. With source "x y", a rule for
                // "x" that turns "b" into "B" makes "aBab" of "abab", as no second "x" is left.
                s = FindRuleText(source, e.sourceText, e.sourceMatchCase, e.sourceWholeWord, s);
                if (s == npos) break;
            }
            if (e.operation == PPED_Entry::kReplace) {
                text.replace(a, e.targetText.size(), e.replacementText);
                a += e.replacementText.size();
            } else if (e.operation == PPED_Entry::kDelete) {
                text.erase(a, e.targetText.size());
            } else {
                // Marking has no meaning for a finished translation, so those operations end the
                // rule without a change.
                break;
            }
            s += e.sourceText.size();
            changed = true;
            a = FindRuleText(text, e.targetText, e.targetMatchCase, e.targetWholeWord, a);
        }
    }
    if (changed) *result = std::move(text);
    return changed;
}
