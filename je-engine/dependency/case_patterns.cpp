/*
 * Supplies default case patterns and checks or searches pattern texts. A text holds patterns
 * separated by slashes, in one of two forms: four bracketed fields, or a flat bracket of markers
 * with an optional =label. PCSDFLT fills a buffer from a numbered set and, for sets 0 and 7, uses
 * PGETCS to see which basic markers the old text has. is_plain_bracket tells the forms apart, and
 * case_pattern_has_marker sends flat texts to flat_case_pattern_check and splits the others
 * itself. case_frame_has_marker unpacks a stored text before the same check.
 */
#include "je-engine/dependency/case_patterns.h"

#include <array>
#include <vector>

#include "je-engine/base/char_codes.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/rules/packed_text.h"

namespace {

constexpr std::size_t kDefaultBufferLimit = 1000;
constexpr std::size_t kFieldLimit = 1600;
constexpr std::size_t kExpandLimit = 2000;

// The patterns sets 0 and 7 always add, after the missing basic ones.
constexpr std::array<const char*, 9> kFrameCompletion = {
    "[に][][*.sem>\"tt\",*.sem!>\"tt\"|*.pos=\"MS*\"\\-10][time]",
    "[Ｆ][][*.sem>\"oh\"|*.fuzoku!=\"でも\"&*.fuzoku!=\"だけ\"&*.pos=\"NSR\"\\-100,"
    "*.fuzoku==\"は\"&*.pos=\"MSJ\"|*.fuzoku==\"は\"&*.pos=\"MJO\"\\-10,"
    "*.pos=\"NS*\"&*.fuzoku==\"は\"&*_no_1.pos=\"*\"\\-50,"
    "*.pos=\"NS*\"&*~*~1.pos!=\"XDT\"|*.pos=\"MYE\"\\21,*.pos=\"*\"\\-100][fkph]",
    "[で,により,によって][][*.fk=\"ha\"\\-1,*.sem>\"ce\",*.sem>\"oo\"&*.sem!>\"t*\","
    "*.sem>\"t*\"|*.pos=\"N*\"\\-10][inst]",
    "[に,へ][][*.sem>\"ts\"&*.sem!>\"ce\"&*.sem!>\"oo\"\\-2,*.sem!>\"ts\"|*.pos=\"MS*\"\\-10][loc]",
    "[で][][*.sem>\"ts\",*.sem!>\"ts\"|*.pos=\"MS*\"\\-10][loc]",
    "[から][][][kara]",
    "[まで][][][made]",
    "[と][][*.sem>\"c*\"|*.sem>\"oo\"|*.sem>\"t*\"|*.sem>\"m*\"|*.sem>\"a*\"|*.sem>\"e*\"|"
    "*.sem>\"g*\"\\-8,*.sem>\"oh\"|*.sem>\"ob\",*.pos!=\"M*\"\\-11][acc]",
    "[より][][][yori]",
};

const char* const kGaEoAo = "[が][][*.fk=\"hd*\"\\-10,*.sem>\"eo\"|*.sem>\"ao\"][ga]";
const char* const kHaTopic =
    "[が][][*.fuzoku=\"は\"\\3,*.sem>\"oh\"|*.sem>\"oo\"|*.sem>\"op\"|*.sem>\"ob\"][ha]";
const char* const kYori = "[より][][*.sem>\"*\"][yori]";
const char* const kDeLoc50 = "[で][][*.sem>\"ts\",*.sem!>\"ts\"|*.pos=\"MS*\"\\-50][loc]";
const char* const kNiDeclinable = "[に][][*.pos=\"D*\",*.pos=\"XDT\",*.pos=\"*\"\\-11][ni]";
const char* const kGaX = "[が,Ｘ][][*.fuzoku=\"Ｘ\"\\10,*.sem>\"eo\"|*.sem>\"ao\"][ga]";

// Sets 1 to 14 (set 0 and 7 are built from the old text).
std::vector<const char*> FixedSet(int set) {
    // Sets 0 and 7 never get here from PCSDFLT. An unknown number gives an empty list, which
    // leaves the caller's buffer empty.
    switch (set) {
        case 1:
            return {"[が][][*.sem>\"oh\"\\5,*.pos=\"*\"\\3][ga]", "[を][][*.pos=\"*\"\\3][wo]"};
        case 2:
            return {"[が][][*.sem>\"oh\"|*.ssem>\"qoh\"\\10][ags]"};
        case 3:
            return {
                "[に,によって,により][][*.fuzoku=\"は\"\\-10,*.sem>\"oh\"|*.ssem>\"qoh\"\\10]["
                "ags]"};
        case 4:
            return {kGaEoAo, kHaTopic, kYori, kDeLoc50, kNiDeclinable};
        case 5:
            return {"[の][][][no]"};
        case 6:
            return {kGaEoAo, kYori, kDeLoc50, kNiDeclinable};
        case 8:
            return {"[が][][*.sem>\"oh\"\\10][agh]"};
        case 9:
            return {"[が][][*.sem>\"oh\"\\10][agk]"};
        case 10:
            // Takes entries 0, 3 and 4 of kFrameCompletion by index, so reordering that table
            // changes this set. The [Ｆ] pattern differs from entry 1 in having no NS* conditions.
            return {kFrameCompletion[0],
                    "[Ｆ][][*.sem>\"oh\"|*.fuzoku!=\"でも\"&*.fuzoku!=\"だけ\"&*.pos=\"NSR\"\\-100,"
                    "*.fuzoku==\"は\"&*.pos=\"MSJ\"|*.fuzoku==\"は\"&*.pos=\"MJO\"\\-10,"
                    "*.pos=\"MYE\"\\21,*.pos=\"*\"\\-100][fkph]",
                    kFrameCompletion[3], kFrameCompletion[4]};
        case 11:
            return {kGaX, kHaTopic, kYori};
        case 12:
            return {kGaX, kYori};
        case 13:
            return {kDeLoc50, kNiDeclinable, kYori};
        case 14:
            return {
                "[が][][*.fuzoku=\"が\"&*.sw=\"の\"|*.fuzoku=\"は\"|*.fuzoku=\"とは\","
                "*.pos=\"*\"\\-20][ga]"};
        default:
            return {};
    }
}

void AppendPattern(std::string& text, const char* utf8Pattern) {
    // The slash goes only between patterns, because case_pattern_has_marker rejects a text that
    // ends in one.
    if (!text.empty()) text += '/';
    text += EucLiteral(utf8Pattern);
}

// Splits a comma-separated list.
std::vector<std::string_view> SplitList(std::string_view list) {
    // The elements are views into the list. An empty list gives one empty element, and a trailing
    // comma gives an empty last one.
    std::vector<std::string_view> elements;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        elements.push_back(
            list.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return elements;
        start = comma + 1;
    }
}

// One four-field pattern's fields, or false when it is not exactly four
// bracketed fields without `[` inside.
bool SplitFourFields(std::string_view pattern, std::array<std::string_view, 4>& fields) {
    std::size_t pos = 0;
    for (std::string_view& field : fields) {
        if (pos >= pattern.size() || pattern[pos] != '[') return false;
        const std::size_t close = pattern.find(']', pos + 1);
        if (close == std::string_view::npos) return false;
        field = pattern.substr(pos + 1, close - pos - 1);
        if (field.find('[') != std::string_view::npos) return false;
        pos = close + 1;
    }
    return pos == pattern.size();
}

}  // namespace

int PCSDFLT(std::string& buffer, int set) {
    // A buffer of 1000 bytes or more stays as it is, and the result is 0 as on success.
    if (buffer.size() >= kDefaultBufferLimit) return 0;
    std::string text;
    if (set == 0 || set == 7) {
        // The old text is only searched, not kept: the buffer ends up with the additions alone, so
        // a caller that needs both must save it first. With an empty buffer, set 0 gives 12
        // patterns: に, へ, で and the nine fixed ones.
        const std::string& own = buffer;
        const auto addWhenMissing = [&](const char* marker, const char* pattern) {
            if (PGETCS(own, EucLiteral(marker)) != 0) AppendPattern(text, pattern);
        };
        if (set == 0) {
            addWhenMissing("に", "[に][][][ni]");
            addWhenMissing("へ", "[へ][][][he]");
        }
        addWhenMissing("で", "[で][][][de]");
        for (const char* pattern : kFrameCompletion) AppendPattern(text, pattern);
    } else {
        for (const char* pattern : FixedSet(set)) AppendPattern(text, pattern);
    }
    je::strip_jis_escapes(text);
    // own refers to the buffer, so it can be replaced only after the searches are done.
    buffer = std::move(text);
    return 0;
}

// Looks for the marker among the comma-separated elements of each pattern's first bracket. 0 means
// found; 1 covers both not found and malformed. For [が,を][][][ga] and を, the comma closes が
// without a match, start moves past it, and the bracket then closes を, giving 0.
int PGETCS(std::string_view text, std::string_view marker) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '[') return 1;
        ++pos;
        std::size_t start = pos;
        for (;;) {
            if (pos >= text.size() || text[pos] == '/') return 1;
            const char c = text[pos];
            if (c == ',' || c == ']') {
                if (text.substr(start, pos - start) == marker) return 0;
                start = pos + 1;
            }
            ++pos;
            if (c == ']') break;
        }
        // A flat pattern with a label: the search goes on after the next slash, and no slash means
        // this was the last pattern.
        if (pos < text.size() && text[pos] == '=') {
            const std::size_t slash = text.find('/', pos);
            if (slash == std::string_view::npos) return 1;
            pos = slash + 1;
        } else if (pos < text.size() && text[pos] == '/') {
            ++pos;
        } else {
            // Skips the other three fields of a four-field pattern. A bare bracket at the end of
            // the text also comes here and returns 1 at the first check.
            for (int field = 0; field < 3; ++field) {
                if (pos >= text.size() || text[pos] != '[') return 1;
                const std::size_t close = text.find(']', pos);
                if (close == std::string_view::npos) return 1;
                pos = close + 1;
            }
            if (pos >= text.size() || text[pos] != '/') return 1;
            ++pos;
        }
    }
    return 1;
}

// An exact, case-sensitive comparison; an empty text is no label.
int is_case_label(std::string_view text) {
    static constexpr std::array<std::string_view, 33> kLabels = {
        "subj",   "obj",     "iobj",  "robj",  "wiobj", "wobj", "about", "at",      "in",
        "into",   "on",      "upon",  "with",  "from",  "tto",  "to",    "toward",  "through",
        "along",  "for",     "of",    "outof", "by",    "as",   "over",  "against", "round",
        "around", "between", "after", "than",  "onto",  "under"};
    for (std::string_view label : kLabels)
        if (label == text) return 1;
    return 0;
}

namespace {

struct MarkerLabels {
    const char* marker;
    const char* label;
    const char* english;  // nullptr: not listed
};

constexpr std::array<MarkerLabels, 9> kMarkerLabels = {{
    {"が", "ga", "subj"},
    {"を", "wo", "obj"},
    {"に", "ni", "ni"},
    {"で", "de", "de"},
    {"へ", "he", "he"},
    {"から", "kara", "kara"},
    {"まで", "made", "made"},
    {"と", "to", "to"},
    {"より", "than", nullptr},
}};

const MarkerLabels* FindMarker(std::string_view element) {
    for (const MarkerLabels& row : kMarkerLabels)
        if (EucLiteral(row.marker) == element) return &row;
    return nullptr;
}

}  // namespace

// Takes the first marker the table knows, but gives 1 only when it is also the first in the list.
// For Ｘ,が the label is ga and the result 0, so 0 doesn't mean that no label was set.
int surface_case_label(std::string_view markers, std::string& label) {
    label.clear();
    const std::vector<std::string_view> elements = SplitList(markers);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (const MarkerLabels* row = FindMarker(elements[i])) {
            label = row->label;
            return i == 0 ? 1 : 0;
        }
    }
    return 0;
}

int surface_case_english(std::string_view markers, std::string& label) {
    label = "in";
    const std::vector<std::string_view> elements = SplitList(markers);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const MarkerLabels* row = FindMarker(elements[i]);
        // より has no english entry, so it is passed over: より,に gives "ni" with result 0, and より
        // alone keeps the default "in".
        if (row != nullptr && row->english != nullptr) {
            label = row->english;
            return i == 0 ? 1 : 0;
        }
    }
    return 0;
}

int surface_markers_valid(std::string_view markers) {
    for (std::string_view element : SplitList(markers)) {
        const MarkerLabels* row = FindMarker(element);
        if (row == nullptr || row->english == nullptr) return 0;  // より is no flat-form marker
    }
    return 1;
}

// Every pattern must pass. [が]=subj/[を] gives 0, since the label may be left out; [が]/ gives -1,
// since the slash leaves an empty pattern at the end.
int flat_case_pattern_check(std::string_view text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        const std::string_view pattern =
            text.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (pattern.empty() || pattern[0] != '[') return -1;
        const std::size_t close = pattern.find(']');
        if (close == std::string_view::npos) return -1;
        if (surface_markers_valid(pattern.substr(1, close - 1)) == 0) return -1;
        const std::string_view rest = pattern.substr(close + 1);
        if (!rest.empty() && (rest[0] != '=' || is_case_label(rest.substr(1)) == 0)) return -1;
        if (slash == std::string_view::npos) return 0;
        start = slash + 1;
    }
}

// The separator that comes first decides: [が][][][ga] meets "][" first and gives 0, while [が]=subj
// gives 1. A text with neither, such as [が] or an empty one, also gives 1.
int is_plain_bracket(std::string_view text) {
    const std::size_t fourField = text.find("][");
    const std::size_t flat = text.find("]=");
    return fourField != std::string_view::npos &&
                   (flat == std::string_view::npos || fourField < flat)
               ? 0
               : 1;
}

int copy_until_char(std::string& destination, std::string_view source, char c) {
    // Without c the whole source is copied and the result is -1. Otherwise the result is the index
    // just past c: ab/c cut at the slash gives ab and 3.
    const std::size_t at = source.find(c);
    destination.assign(source.substr(0, at));
    return at == std::string_view::npos ? -1 : static_cast<int>(at + 1);
}

int case_pattern_has_marker(std::string_view text, std::string_view marker, int test) {
    if (text.empty()) return -1;
    // A flat text gets only the layout check, so its result is 0 or -1, never 1, whatever the
    // marker.
    if (is_plain_bracket(text) == 1) return flat_case_pattern_check(text);
    if (text.size() >= kFieldLimit) return -1;
    int found = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        std::array<std::string_view, 4> fields;
        if (!SplitFourFields(
                text.substr(start, slash == std::string_view::npos ? slash : slash - start),
                fields))
            return -1;
        // Compares the whole field, unlike PGETCS: に doesn't match [に,へ]. The loop still runs to
        // the end after a match, so a malformed later pattern turns the result to -1.
        if (test == 1 && fields[0] == marker) found = 1;
        if (slash == std::string_view::npos) return found;
        start = slash + 1;
    }
}

int case_frame_has_marker(const unsigned char* area, std::size_t areaSize, std::size_t offset,
                          std::string_view marker, int test) {
    // Both bytes must lie inside the area before the next line reads them; two zero bytes there
    // count as no text.
    if (area == nullptr || offset + 2 > areaSize) return -1;
    if (area[offset] == 0 && area[offset + 1] == 0) return -1;
    std::array<char, kExpandLimit> expanded{};
    if (sem_text_unpack(expanded.data(), area + offset, areaSize - offset, expanded.size()) != 0)
        return -1;
    return case_pattern_has_marker(expanded.data(), marker, test);
}
