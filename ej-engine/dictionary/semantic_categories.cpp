/*
 * Translates between the coarse labels a user types or sees and the numeric feature codes a case
 * slot stores. The label list and the label table are built on first use and kept, and a name in
 * either that FindSemanticFeature cannot resolve raises std::logic_error. Text becomes codes
 * through LookupSemanticLabel and ParseSemanticSlotText. Codes become labels again by a direct
 * match or through the labels the table gives the feature. A code of 0 stands for no feature.
 */
#include "ej-engine/dictionary/semantic_categories.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>

#include "ej-engine/base/sjis_text.h"
#include "platform/win32/codepage.h"

// The tables, built from their sources in data/ej.
extern const char* const BuiltInSemanticFeatures[];
extern const int BuiltInSemanticFeaturesCount;
extern const char* const BuiltInSemanticLabels[];
extern const int BuiltInSemanticLabelsCount;
extern const char SemanticFeatureLabelsText[];

namespace ej {

namespace {

struct Label {
    const char* name;
    std::int16_t code;
};
// In byte order of the names; each label stands for the feature of its name.
const std::vector<Label>& Labels() {
    // The table's own order is kept, not sorted here, so SemanticLabelName relies on the source
    // being in byte order.
    static const std::vector<Label> labels = [] {
        std::vector<Label> result;
        for (int i = 0; i < BuiltInSemanticLabelsCount; ++i) {
            const char* name = BuiltInSemanticLabels[i];
            const int code = FindSemanticFeature(name);
            if (code == 0) throw std::logic_error("a semantic label names no feature");
            result.push_back({name, static_cast<std::int16_t>(code)});
        }
        return result;
    }();
    return labels;
}

// Labels of every feature, read from the built-in table.
const std::vector<std::vector<std::string>>& LabelsOfFeatures() {
    static const std::vector<std::vector<std::string>> labels = [] {
        std::vector<std::vector<std::string>> result(BuiltInSemanticFeaturesCount);
        // A line reads "label, label: feature, feature"; empty lines and those starting with # are
        // skipped. Each feature on the right gets the whole list on the left, and a later line
        // naming the same feature replaces its list.
        std::istringstream lines(SemanticFeatureLabelsText);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#') continue;
            const auto colon = line.find(": ");
            if (colon == std::string::npos) throw std::logic_error("bad semantic label line");
            std::vector<std::string> names;
            std::istringstream labelList(line.substr(0, colon)), features(line.substr(colon + 2));
            for (std::string label; std::getline(labelList, label, ',');) {
                label = TrimLeadingSpace(label);
                // "no label" lists features on purpose without giving them a label, so their entry
                // stays empty.
                if (label != "no label") names.push_back(label);
            }
            for (std::string feature; std::getline(features, feature, ',');) {
                const int code = FindSemanticFeature(TrimLeadingSpace(feature));
                if (code == 0) throw std::logic_error("unknown feature in the label table");
                result[code] = names;
            }
        }
        return result;
    }();
    return labels;
}

}  // namespace

const char* const* SemanticFeatureNameList() { return BuiltInSemanticFeatures; }
int SemanticFeatureNameCount() { return BuiltInSemanticFeaturesCount; }

// The search starts at 1 because index 0 holds the "<<BAD>>" entry, which leaves 0 free to mean
// not found. The comparison is exact, case included.
int FindSemanticFeature(std::string_view name) {
    for (int i = 1; i < BuiltInSemanticFeaturesCount; ++i) {
        if (name == BuiltInSemanticFeatures[i]) return i;
    }
    return 0;
}

int SemanticLabelCount() { return static_cast<int>(Labels().size()); }

std::u16string SemanticLabelName(int n) {
    if (n < 0 || n >= SemanticLabelCount()) return {};
    return AnsiToWide(Labels()[n].name);
}

std::vector<std::int16_t> LookupSemanticLabel(const std::string& label) {
    for (const auto& row : Labels()) {
        if (label == row.name) return {row.code};
    }
    throw UserSemantics::InvalidSemanticLabel(label);
}

// Negated and unknown codes add nothing: -198 equals no row and fails the range check that guards
// the table index. The set merges labels shared by several codes and sorts them.
std::vector<std::u16string> SemanticCodesToLabels(const std::vector<std::int16_t>& codes) {
    std::set<std::u16string> labels;
    for (const std::int16_t c : codes) {
        if (c == kFeatureAll) {
            for (const char* name : {"animate", "inanimate", "plant", "abstract"})
                labels.insert(AnsiToWide(name));
        }
        for (const auto& row : Labels()) {
            bool covered = row.code == c;
            if (!covered && c >= 1 && c < BuiltInSemanticFeaturesCount) {
                for (const auto& name : LabelsOfFeatures()[c]) covered |= name == row.name;
            }
            if (covered) labels.insert(AnsiToWide(row.name));
        }
    }
    return {labels.begin(), labels.end()};
}

// Has to give the same answer as SemanticCodesToLabels, so a change to one belongs in both. A name
// from the feature's list counts only if it is also a row of Labels(), since the full listing
// emits just those rows.
bool SemanticCodeHasLabel(std::int16_t code, std::string_view name) {
    if (code == kFeatureAll) {
        for (const char* above : {"animate", "inanimate", "plant", "abstract"})
            if (name == above) return true;
    }
    bool listed = false;
    if (code >= 1 && code < BuiltInSemanticFeaturesCount) {
        const auto& names = LabelsOfFeatures()[code];
        listed = std::find(names.begin(), names.end(), name) != names.end();
    }
    for (const auto& row : Labels())
        if (row.name == name && (listed || row.code == code)) return true;
    return false;
}

// Fills the slot from label names; null text counts as empty and gives a slot with its flags set
// but no codes. The result is built apart and copied last, so a refused token leaves the slot as
// it was.
void ParseSemanticSlotText(CaseSlot& slot, const char* text, bool isNoun, bool* truncated) {
    std::set<std::int16_t> codes;
    bool anyLabel = false;
    const char* cursor = text ? text : "";
    for (std::string token = ReadNextToken(cursor); !token.empty(); token = ReadNextToken(cursor)) {
        if (token == "automatic") {
            // "automatic" must stand alone: labels before it or any token after it are refused.
            if (anyLabel) throw UserSemantics::InvalidSemanticLabel(token);
            if (std::string more = ReadNextToken(cursor); !more.empty())
                throw UserSemantics::InvalidSemanticLabel(more);
            slot.Clear();
            return;
        }
        for (auto code : LookupSemanticLabel(token)) codes.insert(code);
        anyLabel = true;
    }
    CaseSlot built;
    int n = 0;
    // The set yields ascending codes without duplicates, so the eight smallest survive. With nine
    // labels including vehicle (436) as the highest, vehicle is the one dropped. The terminating 0
    // then goes to index 8.
    for (auto it = codes.begin(); it != codes.end() && n < 8; ++it) built.codes[n++] = *it;
    built.codes[n] = 0;
    if (truncated) *truncated = codes.size() > 8;
    built.flags = isNoun ? CaseSlot::kNounBits : CaseSlot::kArgumentBit;
    slot.CopyFrom(built);
}

}  // namespace ej
