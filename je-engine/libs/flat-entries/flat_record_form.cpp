/*
 * Turns a FlatRecord into the stored word of the user dictionary and reads such a word back.
 * flat_to_entry checks the kind, then the properties, then the translations, and stops at the
 * first result that is not 0; the case frame comes last. entry_to_flat takes the same text layouts
 * apart and reports no failure. Both sides share these layouts, so a change to the property text,
 * the target-word lines or the case frame has to be made in both.
 */
#include "je-engine/libs/flat-entries/flat_record_form.h"

#include <algorithm>
#include <cstdio>

#include "je-engine/base/engine_error.h"
#include "je-engine/libs/flat-entries/attribute_tables.h"

namespace je::flat {
namespace {

constexpr std::size_t kTargetTextLimit = 417;
constexpr std::size_t kExtraLimit = 200;
constexpr int kCaseField = 1;
// The marks around the extra properties in front of the coded word.
constexpr char kExtraMark = '\x02';

bool InBits(std::string_view name) {
    for (const char* n : {"msa", "gender", "DE", "NI", "noadj"})
        if (name == n) return true;
    return false;
}

const PropertyGroup* GroupOf(const CodeTableContents& codes, std::string_view name) {
    for (const auto& group : codes.propertyGroups)
        if (group.name == name) return &group;
    return nullptr;
}

bool HasCaseFrame(std::uint16_t posClass) {
    return posClass == kClassVerb || posClass == kClassSahenNoun || posClass == kClassAdjective ||
           posClass == kClassAdjectivalNoun;
}

// Reads "(name value)" items one after another.
void ReadItems(std::string_view text, std::vector<std::pair<std::string, std::string>>& out) {
    // Brackets are counted so that a value may hold brackets itself. In "(sem oh)(uk r)" the first
    // item ends at index 7 and gives "sem" and "oh", leaving "(uk r)" for the next round. Text
    // that does not start with a bracket, or whose bracket never closes, ends the reading; the
    // pairs found before it stay in `out`.
    while (!text.empty()) {
        if (text[0] != '(') return;
        int depth = 0;
        std::size_t end = 0;
        for (; end < text.size(); ++end) {
            if (text[end] == '(') ++depth;
            if (text[end] == ')' && --depth == 0) break;
        }
        if (end == text.size()) return;
        const std::string_view item = text.substr(1, end - 1);
        const std::size_t blank = item.find(' ');
        // Cut at the first blank only, so a value may hold further blanks; an item without a blank
        // is passed over.
        if (blank != std::string_view::npos)
            out.emplace_back(std::string(item.substr(0, blank)),
                             std::string(item.substr(blank + 1)));
        text.remove_prefix(end + 1);
    }
}

}  // namespace

bool is_independent(const TranslationDictionaryWord& word) {
    const bool flagged = std::find(word.formFlags.begin(), word.formFlags.end(),
                                   kIndependentFlag) != word.formFlags.end();
    // The level counts only for a word with no flags at all: one that has other flags but not "I"
    // is merged even at level 15.
    return flagged || (word.formFlags.empty() && word.level == kIndependentLevel);
}

std::string extra_properties(const TranslationDictionaryWord& word) {
    const std::string_view coded = word.codedWord;
    if (coded.empty() || coded[0] != kExtraMark) return {};
    const std::size_t end = coded.find(kExtraMark, 1);
    return end == std::string_view::npos ? std::string() : std::string(coded.substr(1, end - 1));
}

int flat_to_entry(const FlatRecord& record, const CodeTableContents& codes,
                  TranslationDictionaryWord& word) {
    // Starting from an empty word keeps out whatever an earlier entry left; on a result other than
    // 0 the word is only partly filled.
    word = TranslationDictionaryWord{};
    word.key = record.stem;
    word.sourcePos = record.morphPos;
    if (record.kind == 0) {
        word.formFlags.emplace_back(kIndependentFlag);
        word.level = kIndependentLevel;
    } else if (record.kind != 1) {
        return kResultBadKind;
    }
    std::string extra;
    for (const auto& [name, value] : record.properties) {
        // Only the names InBits knows can go into word.properties, and only with a value their
        // group lists; an unlisted value refuses the whole entry. Other names go into the extra
        // text.
        const PropertyGroup* group = InBits(name) ? GroupOf(codes, name) : nullptr;
        if (group &&
            std::find(group->values.begin(), group->values.end(), value) != group->values.end()) {
            word.properties.emplace_back(name, value);
            continue;
        }
        // A dictionary whose code table lacks the group keeps the property
        // as text, which the lookup reads the same way.
        if (group) return kResultPropertyRefused;
        extra += "(" + name + " " + value + ")";
        // Tested after the item is added, so brackets and blank count: the extra text may reach
        // 199 bytes, without its two marks.
        if (extra.size() >= kExtraLimit) return kResultPropertyRefused;
    }
    if (!extra.empty()) word.codedWord = kExtraMark + extra + kExtraMark;

    // Sahen nouns and both adjective classes write groups 0 and 1; the other classes write group 0
    // alone.
    std::size_t groupsUsed = 1;
    switch (record.posClass) {
        case kClassVerb:
            word.label = "DSI";
            break;
        case kClassNoun:
            word.label = "MFT";
            break;
        case kClassProperNoun:
            word.label = "MKY";
            break;
        case kClassSahenNoun:
            word.label = "MSA", groupsUsed = 2;
            break;
        case kClassAdjective:
        case kClassAdjectivalNoun:
            word.label = "K", groupsUsed = 2;
            break;
        case kClassCounter:
            word.label = "NSU";
            break;
        case kClassAdnominal:
            word.label = "R";
            break;
        default:
            word.label = record.posCode;
            break;
    }
    std::string text;
    // "cat" with "n" and no properties becomes cat, tab, n, comma, newline: 7 bytes. An empty slot
    // adds nothing and counts as fitting. The size is tested after the line is added, so exactly
    // 417 bytes still pass.
    auto add = [&](const FlatTranslation& t) {
        if (t.Empty()) return true;
        text += t.text + "\t" + t.englishPos + "," + t.properties + "\n";
        return text.size() <= kTargetTextLimit;
    };
    for (std::size_t g = 0; g < groupsUsed; ++g) {
        bool fits = add(record.leads[g]);
        for (const auto& t : record.groups[g]) fits = fits && add(t);
        if (!fits) {
            engine_error_set(kErrorTooManyTranslations);
            return kResultTextTooLong;
        }
    }
    if (text.empty()) return kResultNoTranslation;
    word.targetWords = std::move(text);

    if (record.kind == 0 && HasCaseFrame(record.posClass) && !record.cases.empty()) {
        std::string frame;
        for (const auto& c : record.cases) frame += "[" + c.marker + "]=" + c.label + "/";
        frame.pop_back();
        // The length counts its own two bytes and is stored high byte first: "[ga]=sub" has 8
        // bytes, so the field begins with the bytes 0 and 10.
        const std::size_t size = frame.size() + 2;
        std::string field;
        field += static_cast<char>(size >> 8);
        field += static_cast<char>(size & 0xFF);
        word.ruleFields[kCaseField] = field + frame;
    }
    return 0;
}

void entry_to_flat(const TranslationDictionaryWord& word, const CodeTableContents& codes,
                   FlatRecord& record) {
    record = FlatRecord{};
    record.found = true;
    record.kind = is_independent(word) ? 0 : 1;
    record.stem = word.key;
    record.morphPos = word.sourcePos;
    record.posCode = word.label;
    record.posClass = class_of_stored_pos(word.sourcePos);
    const std::string_view pos = word.sourcePos;
    // The kind follows from the first two bytes of the source part of speech, except for the last
    // comparison, which needs the whole text. Without a match it stays 0.
    if (pos.starts_with("\xB8\xDE"))
        record.conjugationKind = 1;  // 五
    else if (pos.starts_with("\xBE\xE5") || pos.starts_with("\xB2\xBC"))
        record.conjugationKind = 2;
    else if (pos.starts_with("\xA4\xAB"))
        record.conjugationKind = 4;  // か
    else if (pos.starts_with("\xA4\xB5") || pos == "\xCE\xBE\xCC\xBE")
        record.conjugationKind = 8;

    std::vector<std::pair<std::string, std::string>> items;
    try {
        ReadItems(PropertyText(codes.propertyGroups, word.propertyBits), items);
    } catch (const CodeTableError&) {
        // Bits the table cannot name say nothing the record could hold.
    }
    for (const auto& item : word.properties) items.push_back(item);
    ReadItems(extra_properties(word), items);
    // Items from the bits come first, then word.properties, then the extra text, so beyond ten the
    // extra ones are the first to be dropped.
    for (auto& item : items)
        if (record.properties.size() < kMaxProperties) record.properties.push_back(std::move(item));

    // Every line into group 0, as many as it holds.
    std::size_t slot = 0;
    std::string_view text = word.targetWords;
    while (!text.empty() && slot < kPerGroup) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t tab = line.find('\t');
        FlatTranslation& t = record.groups[0][slot];
        t.text = line.substr(0, tab);
        // A line without text leaves `slot` where it is, so the next line reuses it and group 0
        // gets no gaps.
        if (t.text.empty()) continue;
        std::string_view rest = tab == std::string_view::npos ? "" : line.substr(tab + 1);
        // "adj,c" gives englishPos "adj" and properties "c": the small letters are taken first,
        // then one comma is dropped. With no tab, or no letters after it, the part of speech
        // becomes "n".
        std::size_t letters = 0;
        while (letters < rest.size() && rest[letters] >= 'a' && rest[letters] <= 'z') ++letters;
        t.englishPos = letters ? std::string(rest.substr(0, letters)) : "n";
        rest.remove_prefix(letters);
        if (rest.starts_with(",")) rest.remove_prefix(1);
        t.properties = rest;
        t.wordCount = static_cast<int>(std::count(t.text.begin(), t.text.end(), ' ')) + 1;
        ++slot;
    }

    if (record.kind == 0) {
        if (const auto found = word.ruleFields.find(kCaseField); found != word.ruleFields.end()) {
            std::string_view frame = std::string_view(found->second).substr(2);
            while (!frame.empty() && record.cases.size() < kMaxCases) {
                const std::size_t slash = frame.find('/');
                const std::string_view item = frame.substr(0, slash);
                frame =
                    slash == std::string_view::npos ? std::string_view{} : frame.substr(slash + 1);
                const std::size_t close = item.find("]=");
                // The first item not of the form "[marker]=label" ends the reading; the cases
                // before it are kept.
                if (!item.starts_with("[") || close == std::string_view::npos) break;
                FlatCase c;
                c.marker = item.substr(1, close - 1);
                // The frame holds only the surface marker, so it fills the internal form as well.
                c.internal = c.marker;
                c.label = item.substr(close + 2);
                record.cases.push_back(std::move(c));
            }
        }
    }
}

}  // namespace je::flat
