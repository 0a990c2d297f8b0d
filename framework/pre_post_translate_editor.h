// The user's replacement rules for source text (pre-edit) and translations (post-edit): replace,
// delete or mark words and phrases. One reader serves the engines and the translation editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One rule line. The defaults are what an empty optional field reads as.
struct PPED_Entry {
    enum Operation : std::int32_t { kReplace = 0, kDelete = 1, kMark = 2, kReplaceAndMark = 3 };

    std::int32_t id = -1;
    bool enabled = false;
    std::u16string sourceText;
    bool sourceMatchCase = true;
    bool sourceWholeWord = false;
    // Pre-edit: when given, the rule acts on it, found from the source match on. Post-edit: the
    // text searched in the translation.
    std::u16string targetText;
    bool targetMatchCase = true;
    bool targetWholeWord = false;
    std::int32_t operation = kReplace;
    std::u16string replacementText;
};

// One rule per line: id, enabled, source text, match case, whole word, target text, match case,
// whole word, operation, replacement, separated by nine TABs. Empty flags and texts take the
// defaults; id, enabled and operation are required. False when the line is no complete rule
// (*entry then holds the defaults).
bool ReadUSEFParam(std::u16string_view line, PPED_Entry* entry);

// Next occurrence of pattern at or after start, or npos (also for an empty pattern). Without
// match case, characters compare after lower-casing; with whole word, no letter or digit may
// touch the match on either side. Every start position is tried.
std::size_t FindRuleText(std::u16string_view text, std::u16string_view pattern, bool matchCase,
                         bool wholeWord, std::size_t start);

class PrePostTranslateEditor {
  public:
    PrePostTranslateEditor();

    // The number of rules read, or -1 when the file cannot be opened (the list is then empty).
    // Lines that are no rule are skipped.
    int PPED_LoadEntries(const std::string& path);
    // Before position index, or at the end when index is outside the list.
    bool PPED_InsertEntry(int index, PPED_Entry entry);
    void ClearEntries() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    const std::vector<PPED_Entry>& Entries() const { return entries_; }
    // The marks put around text that is to stay untranslated.
    void SetTextPair(std::u16string opening, std::u16string closing);

    // True when at least one rule changed the text; *result is written only then.
    bool ApplyEntriesToSource(std::u16string_view source, std::u16string* result) const;
    // Rules whose source text is given fire at most as often as it occurs in source, in order.
    bool ApplyEntriesToTranslation(std::u16string_view source, std::u16string_view translation,
                                   std::u16string* result) const;

  private:
    std::vector<PPED_Entry> entries_;
    std::u16string opening_;
    std::u16string closing_;
};
