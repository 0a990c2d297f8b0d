/*
 * Turns the collected records into the final list in a fixed run of steps, from merging through
 * finding the current record, grouping, dropping and settling rivals to sorting. Dropping only
 * empties a record's text, so positions stay valid and the groups can refer to records by index.
 * Sorting moves the records and ends that, so it has to come last; its comparison reads only the
 * words of the groups.
 */
#include "ej-engine/generation/alternative_order.h"

#include <algorithm>
#include <sstream>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"

namespace ej {
namespace {

std::vector<std::string> SplitWords(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool IsEmpty(const AlternativeRecord& r) { return r.text.empty(); }

std::string Headword(const AlternativeRecord& r) { return r.handle.finePOS.GetEntry().GetText(); }

// english is filled only for entries with attached words, so a plain record falls back to its
// headword.
std::string EnglishOrHeadword(const AlternativeRecord& r) {
    return r.english.empty() ? Headword(r) : r.english;
}

// 1-based position of the word in the group's words at or after from; 0 when absent.
std::size_t FindWordFrom(const std::vector<std::string>& words, const std::string& word,
                         std::size_t from) {
    // from is an index and the result a 1-based position, so a result can serve as the next from:
    // a word found at index 0 gives 1, where the following search starts.
    for (std::size_t i = from; i < words.size(); ++i) {
        if (words[i] == word) return i + 1;
    }
    return 0;
}

// Every word is found, each after the one before.
bool WordsFitGroup(const std::vector<std::string>& words, const AlternativeGroup& group) {
    // For a group with the words "up with", "with" alone fits at position 2; "with up" does not,
    // since the search for "up" then starts at index 2, past the end. An empty word list fits any
    // group.
    std::size_t from = 0;
    for (const std::string& word : words) {
        from = FindWordFrom(group.words, word, from);
        if (from == 0) return false;
    }
    return true;
}

int FindFittingGroup(const std::vector<std::string>& words, const AlternativeGroups& groups) {
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (WordsFitGroup(words, groups[g])) return static_cast<int>(g);
    }
    return -1;
}

bool IsGroupRecord(std::size_t index, const AlternativeGroups& groups) {
    return std::any_of(groups.begin(), groups.end(),
                       [&](const AlternativeGroup& g) { return g.index == index; });
}

void AddAlternativeGroup(AlternativeGroups& groups, std::size_t index,
                         const std::vector<AlternativeRecord>& alternatives) {
    const std::string_view attached = alternatives[index].AttachedText();
    // A second group with the same attached words would never be returned by FindFittingGroup,
    // which stops at the first fit, so it is not added.
    for (const AlternativeGroup& group : groups) {
        if (alternatives[group.index].AttachedText() == attached) return;
    }
    groups.push_back({index, SplitWords(attached)});
}

bool HeadwordMatchesSourceCase(const std::string& headword, std::string_view source) {
    // Same letters: the case must match exactly, so "Polish" fails for the source "polish".
    // Different letters, as with "go" for "went", are compared only by whether both begin with a
    // capital.
    if (LowerAscii(headword) == LowerAscii(source)) return headword == source;
    const bool headUpper = !headword.empty() && IsAsciiUpper(headword[0]);
    const bool sourceUpper = !source.empty() && IsAsciiUpper(source[0]);
    return headUpper == sourceUpper;
}

bool IsMarked(const AlternativeRecord& r) {
    const Paraphrase_EX& p = r.handle.paraphrase;
    const FinePOS_EX& f = r.handle.finePOS;
    return p.rep().GetParaphraseFlag(p.key()) || f.rep().GetFinePOSAttrBit1(f.key());
}

// Which of two same-text records of one dictionary goes: true for the first.
bool FirstGoes(const AlternativeRecord& a, bool aIsGroup, const AlternativeRecord& b, bool bIsGroup,
               const std::optional<std::uint32_t>& currentTag, std::string_view source) {
    // The first test that tells the two apart decides: group membership, the current word's tag,
    // the case of the headword, the marks, then the two stored numbers. On a full tie the answer
    // is false and the second record goes.
    if (aIsGroup != bIsGroup) return bIsGroup;
    if (currentTag) {
        const bool aHas = a.posTag == *currentTag, bHas = b.posTag == *currentTag;
        if (aHas != bHas) return bHas;
    }
    const bool aCase = HeadwordMatchesSourceCase(Headword(a), source);
    const bool bCase = HeadwordMatchesSourceCase(Headword(b), source);
    if (aCase != bCase) return bCase;
    // Here the marked record goes, whereas in the tests above the record with the property stays.
    const bool aMarked = IsMarked(a), bMarked = IsMarked(b);
    if (aMarked != bMarked) return aMarked;
    const Paraphrase_EX &pa = a.handle.paraphrase, &pb = b.handle.paraphrase;
    const auto firstA = pa.rep().GetParaphraseCode(pa.key());
    const auto firstB = pb.rep().GetParaphraseCode(pb.key());
    if (firstA != firstB) return firstA < firstB;
    const FinePOS_EX &fa = a.handle.finePOS, &fb = b.handle.finePOS;
    return fa.rep().GetFinePOSPValue(fa.key()) < fb.rep().GetFinePOSPValue(fb.key());
}

int CompareBytes(const std::string& a, const std::string& b) {
    const int c = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                               [](char x, char y) {
                                                   // Where char is signed, bytes of 0x80 and above
                                                   // would count as negative and sort before ASCII.
                                                   return static_cast<unsigned char>(x) <
                                                          static_cast<unsigned char>(y);
                                               })
                      ? -1
                      : (a == b ? 0 : 1);
    return c;
}

// Both records have attached words.
int CompareAttachedWords(const AlternativeRecord& a, const AlternativeRecord& b,
                         const AlternativeGroups& groups) {
    const std::vector<std::string> wordsA = SplitWords(a.AttachedText());
    const std::vector<std::string> wordsB = SplitWords(b.AttachedText());
    const int groupA = FindFittingGroup(wordsA, groups);
    const int groupB = FindFittingGroup(wordsB, groups);
    if (groupA != groupB) return groupA < groupB ? -1 : 1;
    static const std::vector<std::string> kNoWords;
    const std::vector<std::string>& groupWords =
        groupA >= 0 ? groups[static_cast<std::size_t>(groupA)].words : kNoWords;
    // Passes over the words both have in common while from follows them through the group, so that
    // a repeated word is next looked up behind those already used.
    std::size_t k = 0, from = 0;
    while (k < wordsA.size() && k < wordsB.size() && wordsA[k] == wordsB[k]) {
        const std::size_t found = FindWordFrom(groupWords, wordsA[k], from);
        if (found != 0) from = found;
        ++k;
    }
    if (k == wordsA.size() && k == wordsB.size()) return 0;
    // A side whose words have run out gets 0: in the group "up with", the record "up" has 0 and
    // "up with" has 2, so "up" goes first.
    const std::size_t positionA = k < wordsA.size() ? FindWordFrom(groupWords, wordsA[k], from) : 0;
    const std::size_t positionB = k < wordsB.size() ? FindWordFrom(groupWords, wordsB[k], from) : 0;
    return positionA < positionB ? -1 : 1;
}

}  // namespace

// a keeps its own handle. The gathered pairs let Enable reach the translations merged into the
// survivor. a and b must be different records, since the insertion reads one list while the other
// grows.
void MoveHandlePairs(AlternativeRecord& a, AlternativeRecord& b) {
    b.merged.push_back(a.handle);
    b.merged.insert(b.merged.end(), a.merged.begin(), a.merged.end());
    a.merged.clear();
}

void MergeDuplicateAlternatives(std::vector<AlternativeRecord>& alternatives) {
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        AlternativeRecord& a = alternatives[i];
        // A record that has a kind but a first of 0 is what duplicates merge into, so it does not
        // yield itself.
        if (IsEmpty(a) || (a.sourceForm.kind != 0 && a.sourceForm.first == 0)) continue;
        for (std::size_t j = 0; j < alternatives.size(); ++j) {
            AlternativeRecord& b = alternatives[j];
            if (j == i || IsEmpty(b) || b.text != a.text || b.sourceForm.kind == 0 ||
                b.DictionaryNumber() != a.DictionaryNumber() || b.enabled != a.enabled ||
                b.english != a.english)
                continue;
            // A record without a kind gives way only to one whose first is 0; a record with a kind
            // gives way to any match that has a kind. As a is emptied at once, two records cannot
            // vanish into each other.
            if (a.sourceForm.kind != 0 || b.sourceForm.first == 0) {
                a.text.clear();
                MoveHandlePairs(a, b);
                break;
            }
        }
    }
}

std::optional<std::size_t> FindCurrentAlternative(
    const std::vector<AlternativeRecord>& alternatives, std::string_view currentBaseForm,
    std::uint32_t sourcePOS) {
    // Counts equal leading bytes. For the base form "abc", the text "abcd" gives 3 and "abc" gives
    // 4, so an exact match beats a longer text with the same beginning.
    auto commonPrefix = [&](const std::string& text) {
        const std::size_t n = std::min(text.size(), currentBaseForm.size());
        std::size_t k = 0;
        while (k < n && text[k] == currentBaseForm[k]) ++k;
        // Both ending together counts the terminating zero as well.
        return k == text.size() && k == currentBaseForm.size() ? k + 1 : k;
    };
    // The first record with text becomes best even at a common length of 0, so the result is empty
    // only when no record has text.
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        const AlternativeRecord& r = alternatives[i];
        if (IsEmpty(r)) continue;
        const std::size_t length = commonPrefix(r.text);
        if (best && length < bestLength) continue;
        if (best && length == bestLength) {
            const AlternativeRecord& b = alternatives[*best];
            const bool rTag =
                static_cast<std::uint32_t>(POSTagCode(static_cast<int>(r.posTag))) == sourcePOS;
            const bool bTag =
                static_cast<std::uint32_t>(POSTagCode(static_cast<int>(b.posTag))) == sourcePOS;
            // At equal lengths a record with the source word's tag wins over one without. If the
            // tags settle nothing, a record with attached words replaces a plain one; otherwise
            // the earlier record stays.
            if (rTag != bTag) {
                if (!rTag) continue;
            } else if (r.HasAttachedWords() == b.HasAttachedWords() || !r.HasAttachedWords()) {
                continue;
            }
        }
        best = i;
        bestLength = length;
    }
    return best;
}

AlternativeGroups CollectAlternativeGroups(std::optional<std::size_t> current,
                                           const std::vector<AlternativeRecord>& alternatives) {
    AlternativeGroups groups;
    if (!current) return groups;
    const AlternativeRecord& w = alternatives[*current];
    // A plain current word gives one group without words, which makes DropUnfittingAlternatives
    // remove the records with attached words. The group still carries the index that
    // ResolveSameTextAlternatives needs for the tag.
    if (!w.HasAttachedWords()) {
        groups.push_back({*current, {}});
        return groups;
    }
    AddAlternativeGroup(groups, *current, alternatives);
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        const AlternativeRecord& r = alternatives[i];
        if (i != *current && r.HasAttachedWords() && r.text == w.text && r.posTag == w.posTag)
            AddAlternativeGroup(groups, i, alternatives);
    }
    return groups;
}

void CollectSourceForms(std::vector<std::string>& sourceForms, const AlternativeGroups& groups,
                        const std::vector<AlternativeRecord>& alternatives) {
    // New forms go to the end, so the source word stays at the front, where WordPairMatches
    // expects it.
    auto add = [&](const std::string& form) {
        const std::string lower = LowerAscii(form);
        for (const std::string& known : sourceForms) {
            if (LowerAscii(known) == lower) return;
        }
        sourceForms.push_back(form);
    };
    for (const AlternativeGroup& group : groups) {
        const std::string english = EnglishOrHeadword(alternatives[group.index]);
        for (const AlternativeRecord& r : alternatives) {
            if (EnglishOrHeadword(r) != english) continue;
            // The word forms of an entry are the entries of its case-frame group.
            for (auto f = r.handle.finePOS.GetEntry().GetFinePOSes(); !f.AtEnd(); f.Next()) {
                for (auto cf = f.Current().GetCFs(); !cf.AtEnd(); cf.Next())
                    add(cf.Current().GetEntry().GetText());
            }
        }
    }
}

void DropUnfittingAlternatives(const AlternativeGroups& groups,
                               std::vector<AlternativeRecord>& alternatives) {
    // The front speaks for all groups: a group without words is added only for a plain current
    // word, and then it is the sole group.
    const bool groupsHaveWords = !groups.empty() && !groups.front().words.empty();
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        AlternativeRecord& r = alternatives[i];
        if (!r.HasAttachedWords() || IsEmpty(r)) continue;
        if (groupsHaveWords && (IsGroupRecord(i, groups) ||
                                FindFittingGroup(SplitWords(r.AttachedText()), groups) >= 0))
            continue;
        r.text.clear();
    }
}

void ResolveSameTextAlternatives(const AlternativeGroups& groups,
                                 std::vector<AlternativeRecord>& alternatives,
                                 std::string_view sourceWord) {
    std::optional<std::uint32_t> currentTag;
    if (!groups.empty()) currentTag = alternatives[groups.front().index].posTag;
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        // Testing record i here ends the inner loop once it has lost, so its pairs are not moved a
        // second time.
        for (std::size_t j = i + 1; j < alternatives.size() && !IsEmpty(alternatives[i]); ++j) {
            AlternativeRecord& a = alternatives[i];
            AlternativeRecord& b = alternatives[j];
            if (IsEmpty(b) || a.text != b.text || a.DictionaryNumber() != b.DictionaryNumber())
                continue;
            const bool aIsGroup = IsGroupRecord(i, groups), bIsGroup = IsGroupRecord(j, groups);
            // Two group records differ in their attached words, so both keep the same text.
            if (aIsGroup && bIsGroup) continue;
            if (FirstGoes(a, aIsGroup, b, bIsGroup, currentTag, sourceWord)) {
                a.text.clear();
                MoveHandlePairs(a, b);
            } else {
                b.text.clear();
                MoveHandlePairs(b, a);
            }
        }
    }
}

int CompareAlternatives(const AlternativeRecord& a, const AlternativeRecord& b,
                        const AlternativeGroups& groups) {
    if (IsEmpty(a) != IsEmpty(b)) return IsEmpty(a) ? 1 : -1;
    if (IsEmpty(a)) return 0;
    if (a.HasAttachedWords() != b.HasAttachedWords()) return a.HasAttachedWords() ? -1 : 1;
    if (a.HasAttachedWords()) {
        const int byWords = CompareAttachedWords(a, b, groups);
        if (byWords != 0) return byWords;
    }
    return CompareBytes(a.text, b.text);
}

void SortAlternatives(std::vector<AlternativeRecord>& alternatives,
                      const AlternativeGroups& groups) {
    // The groups go to the comparison directly, so two lists may sort at once.
    std::stable_sort(alternatives.begin(), alternatives.end(),
                     [&](const AlternativeRecord& a, const AlternativeRecord& b) {
                         // Records that compare as 0 keep the order in which they were collected.
                         return CompareAlternatives(a, b, groups) < 0;
                     });
}

}  // namespace ej
