// The user's replacement rules for source text (pre-edit) and translations (post-edit): replace,
// delete or mark words and phrases.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PrePostEditEntry {
    enum Action : std::int32_t { kReplace = 0, kDelete = 1, kMark = 2, kReplaceAndMark = 3 };

    std::int32_t id = 0;
    bool enabled = true;
    std::u16string pattern;
    bool patternMatchCase = false;
    bool patternWholeWord = false;
    std::u16string context;  // when given, the rule acts on it, found from the pattern on
    bool contextMatchCase = false;
    bool contextWholeWord = false;
    std::int32_t action = kReplace;
    std::u16string replacement;
};

// One rule per line: id, enabled, pattern, match case, whole word, context, match case, whole
// word, action, replacement, separated by TABs; false when the line is no complete rule.
bool ReadPrePostEditEntry(std::u16string_view line, PrePostEditEntry* entry);

// Next occurrence of pattern at or after start, or npos. Without match case, characters compare
// after lower-casing; with whole word, no letter or digit may touch the match on either side.
std::size_t PPED_FindPattern(std::u16string_view text, std::u16string_view pattern, bool matchCase,
                             bool wholeWord, std::size_t start);

class PrePostTranslateEditor {
  public:
    PrePostTranslateEditor();

    // The number of rules read, or -1 when the file cannot be opened (the list is then empty).
    int PPED_LoadEntries(const std::string& path);
    void ClearEntries() { entries_.clear(); }
    void InsertEntry(PrePostEditEntry entry) { entries_.push_back(std::move(entry)); }
    bool Empty() const { return entries_.empty(); }
    // The marks put around marked text.
    void SetTextPair(std::u16string opening, std::u16string closing);

    // True when at least one rule applied; *edited is written only then.
    bool Apply(std::u16string_view text, std::u16string* edited) const;

  private:
    std::vector<PrePostEditEntry> entries_;
    std::u16string opening_;
    std::u16string closing_;
};
