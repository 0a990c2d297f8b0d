/*
 * Turns case-pattern text into the slots of a predicate's frame. case_slots_build brings flat
 * texts into the four-field form, splits each pattern into its fields, rewrites the surface
 * markers for the frame type and kind, and compiles conditions into code by way of
 * cond_field_to_rule. Texts and code go into the shared string area and a slot keeps only their
 * offsets, so each offset is taken just before its store. The current link and its own frame
 * pattern must be set in the tables before a build, since they decide which slots are dropped and
 * whether より is added.
 */
#include "je-engine/dependency/case_slots.h"

#include <array>
#include <vector>

#include "je-engine/base/char_codes.h"
#include "je-engine/dependency/case_patterns.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/rules/pyacc.h"

namespace {

constexpr std::size_t kFieldLimit = 1600;
// Two alternatives in the syntax of a condition field, each with the weight -20. Lists inside them
// use semicolons, because cond_field_to_rule splits at every comma.
const char* const kGaExtraCondition =
    "*.fuzoku=\"より\"&*.fk<(ha;mo*)\\-20,*.fuzoku<(より;から)&(*.sem!>\"oh\"|*.sem?\"n\")\\-20";

// `from` is compared with the entire surface field, so marker order counts and the tables list
// each order as a row of its own.
struct RewriteRow {
    const char* from;
    const char* to;
};

using Rows = std::vector<RewriteRow>;

// The passive rows every type-1 kind from 1 on shares after its own.
const Rows& PassiveTail() {
    // Kinds 1, 2, 5, 7 and 8 take these rows; kinds 3, 4 and 6 spell out what they need.
    static const Rows rows = {{"を,について", "が"}, {"について,を", "が"}, {"を,に", "が"},
                              {"に,を", "が"},       {"を,で", "が"},       {"で,を", "が"},
                              {"を,から", "が"},     {"から,を", "が"},     {"を,と引", "が"},
                              {"と引,を", "が"}};
    return rows;
}

// Rows keep their order. This matters because Rewrite searches from the top and treats the first
// row in a special way.
Rows Join(Rows head, const Rows& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const Rows kThreeWayTo = {{"を,と,に", "が"}, {"を,に,と", "が"}, {"に,を,と", "が"},
                          {"に,と,を", "が"}, {"と,を,に", "が"}, {"と,に,を", "が"}};
const Rows kThreeWayHe = {{"を,へ,に", "が"}, {"を,に,へ", "が"}, {"に,を,へ", "が"},
                          {"に,へ,を", "が"}, {"へ,を,に", "が"}, {"へ,に,を", "が"}};

// The が row has to stay first, since a rewrite by row 0 is what lets case_slots_build mark the
// slot as kind 2.
Rows PassiveKind(const char* ga, const char* gaDe, const char* gaKara, const char* wo,
                 const Rows& last) {
    return Join(Join({{"が", ga},
                      {"を", wo},
                      {"が,で", gaDe},
                      {"で,が", gaDe},
                      {"が,から", gaKara},
                      {"から,が", gaKara}},
                     PassiveTail()),
                last);
}

// The rewrite table of (type, kind); empty when none applies.
Rows RewriteTable(int type, int kind) {
    // Types other than 1, 3, 5 and 6 get no rows, and neither do unlisted kinds, so their surface
    // fields stay as written.
    const char* niYoriKara = "に,によって,により,から";
    if (type == 1) {
        switch (kind) {
            case 1:
                return PassiveKind("に,によって,により", "に,によって,により,で", niYoriKara, "が",
                                   kThreeWayTo);
            case 2:
            case 8:
                return PassiveKind(niYoriKara, "に,によって,により,から,で", niYoriKara, "が",
                                   kThreeWayTo);
            // Here に becomes the subject and a plain を has no row, so it is left unchanged.
            case 3:
                return Join({{"が", niYoriKara},
                             {"に", "が"},
                             {"が,で", "に,によって,により,から,で"},
                             {"で,が", "に,によって,により,から,で"},
                             {"が,から", niYoriKara},
                             {"から,が", niYoriKara},
                             {"を,に", "が"},
                             {"に,を", "が"},
                             {"に,へ", "が"},
                             {"へ,に", "が"},
                             {"に,と", "が"},
                             {"と,に", "が"},
                             {"に,より", "が"},
                             {"より,に", "が"}},
                            Join(kThreeWayTo, kThreeWayHe));
            // The を row maps to itself, so を stays the object while に becomes が.
            case 4:
                return Join({{"が", niYoriKara},
                             {"に", "が"},
                             {"を", "を"},
                             {"から,に", "が"},
                             {"に,から", "が"},
                             {"が,で", "に,によって,により,から,で"},
                             {"で,が", "に,によって,により,から,で"},
                             {"が,から", niYoriKara},
                             {"から,が", niYoriKara},
                             {"に,を", "が"},
                             {"を,に", "が"},
                             {"へ,に", "が"},
                             {"に,へ", "が"}},
                            kThreeWayHe);
            // に is kept as a marker of its own, and the plain が row therefore offers によって, により and
            // から without に.
            case 5:
                return Join(Join({{"が", "によって,により,から"},
                                  {"に", "に"},
                                  {"を", "が"},
                                  {"が,で", "に,によって,により,から,で"},
                                  {"で,が", "に,によって,により,から,で"},
                                  {"が,から", niYoriKara},
                                  {"から,が", niYoriKara}},
                                 PassiveTail()),
                            kThreeWayHe);
            case 6:
                return {{"が", "に,によって,により"},
                        {"から", "が"},
                        {"を", "を"},
                        {"から,に", "が"},
                        {"に,から", "が"},
                        {"が,で", "に,によって,により,で"},
                        {"で,が", "に,によって,により,で"},
                        {"が,から", niYoriKara},
                        {"から,が", niYoriKara}};
            // The reverse of kind 6: を becomes が and から stays, where kind 6 turns から into が and
            // keeps を.
            case 7:
                return Join(Join({{"が", "に,によって,により"},
                                  {"から", "から"},
                                  {"を", "が"},
                                  {"が,で", "に,によって,により,で"},
                                  {"で,が", "に,によって,により,で"},
                                  {"が,から", niYoriKara},
                                  {"から,が", niYoriKara}},
                                 PassiveTail()),
                            kThreeWayHe);
            default:
                return {};
        }
    }
    // Kinds 1 and 2 exchange が and に; kinds 4 and 5 rewrite only が. A plain を is not touched by
    // any of them.
    if (type == 3) {
        switch (kind) {
            case 1:
                return {{"が", "に"}, {"に", "が"}};
            case 2:
                return {{"が", "に,を"}, {"に", "が"}};
            case 4:
                return {{"が", "に"}};
            case 5:
                return {{"が", "に,を"}};
            default:
                return {};
        }
    }
    // "Delete" is stored like any other surface text. In type 5 it comes from row 0, so the slot
    // also becomes kind 2; in type 6 the kind stays as given.
    if (type == 5)
        return {{"が", "Delete"}, {"を", "が"}, {"を,について", "が"}, {"について,を", "が"}};
    if (type == 6 && kind == 1)
        return {
            {"が", "Delete"}, {"を", "を,が"}, {"を,について", "を,が"}, {"について,を", "を,が"}};
    return {};
}

// One call's rewriting: each row rewrites at most one pattern.
class SurfaceRewriter {
  public:
    // One object must serve a whole case_slots_build call, because taken_ carries over from one
    // pattern to the next.
    SurfaceRewriter(int type, int kind)
        : type_(type), kind_(kind), rows_(RewriteTable(type, kind)) {
        taken_.assign(rows_.size(), false);
    }

    // Rewrites `field` in place; true when the first row did it.
    bool Rewrite(std::string& field) {
        // At most one row is applied per field, so an exchange is not undone: with type 3, kind 1,
        // the patterns が and に become に and が. A second が pattern finds its row taken and stays が.
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (taken_[i]) continue;
            // Kind 8 is kind 2 whose "を" row also takes "に".
            const bool fits =
                field == EucLiteral(rows_[i].from) ||
                (type_ == 1 && kind_ == 8 && std::string_view(rows_[i].from) == "を" &&
                 field == EucLiteral("に"));
            if (!fits) continue;
            // For kind 8 the を row is used up by whichever comes first: in a text with に and then
            // を, に becomes が and を remains.
            taken_[i] = true;
            field = EucLiteral(rows_[i].to);
            je::strip_jis_escapes(field);
            return i == 0;
        }
        return false;
    }

  private:
    int type_;
    int kind_;
    Rows rows_;
    std::vector<bool> taken_;
};

// Whether the current frame's own pattern lists から or より as a surface
// marker (a flat-form text gives none).
bool FrameHasKaraOrYori(const CaseTables& tables) {
    // PGETCS gives 0 for a marker it finds. A malformed own pattern gives 1 for both markers and
    // so counts as having neither.
    const std::string& own = tables.currentFramePattern;
    if (own.empty() || is_plain_bracket(own) == 1) return false;
    return PGETCS(own, EucLiteral("から")) == 0 || PGETCS(own, EucLiteral("より")) == 0;
}

// Adds より to a field that lists から as a whole element, unless the frame's own pattern already has
// either marker. It goes to the end of the list: から,で becomes から,で,より.
void AddYoriAfterKara(const CaseTables& tables, std::string& field) {
    const std::string kara = EucLiteral("から");
    bool hasKara = false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = field.find(',', start);
        if (field.compare(start, comma == std::string::npos ? std::string::npos : comma - start,
                          kara) == 0)
            hasKara = true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (!hasKara || FrameHasKaraOrYori(tables)) return;
    const std::string yori = "," + EucLiteral("より");
    // The 5 bytes are the comma and two EUC-JP characters of two bytes each. A field without that
    // much room is left as it is.
    if (field.size() + 5 <= kFieldLimit) field += yori;
}

// Compiles a condition field (with its brackets); the code, or empty.
std::vector<std::uint8_t> CompileCondition(std::string_view field) {
    // A field that cannot be turned into a rule and a rule that does not compile both give empty
    // code, which the caller treats as no condition.
    std::string rule;
    if (cond_field_to_rule(field, rule) != 0) return {};
    std::vector<std::uint8_t> code;
    std::string message;
    if (pyacc_compile(rule.c_str(), code, message) < 0) return {};
    return code;
}

}  // namespace

// Turns the comma-separated alternatives into nested if statements, tried from left to right.
// [a\5,b] becomes: if (a) then svs(5); else {if (b) then NUL;}. The first character is skipped as
// the opening bracket. The result is -1 when the closing bracket is not reached, and `rule` then
// holds an unfinished text.
int cond_field_to_rule(std::string_view field, std::string& rule) {
    rule = "if ";
    std::size_t pos = field.empty() ? 0 : 1;  // after the `[`
    int braces = 0;
    for (;;) {
        // The scan knows nothing of quotes or parentheses, so a comma, backslash or closing
        // bracket inside them also ends the condition.
        std::size_t end = pos;
        while (end < field.size() && field[end] != ',' && field[end] != ']' && field[end] != '\\')
            ++end;
        if (end >= field.size()) return -1;
        rule += "(";
        rule.append(field.substr(pos, end - pos));
        rule += ") then ";
        // The weight is copied as written up to the next comma or bracket, so \-20 becomes
        // svs(-20).
        if (field[end] == '\\') {
            std::size_t weightEnd = end + 1;
            while (weightEnd < field.size() && field[weightEnd] != ',' && field[weightEnd] != ']')
                ++weightEnd;
            if (weightEnd >= field.size()) return -1;
            rule += "svs(";
            rule.append(field.substr(end + 1, weightEnd - end - 1));
            rule += ");";
            end = weightEnd;
        } else {
            rule += "NUL;";
        }
        if (field[end] == ']') break;
        rule += " else {if ";
        ++braces;
        pos = end + 1;
    }
    // Each else opened one brace; all of them close together after the last alternative.
    rule.append(static_cast<std::size_t>(braces), '}');
    return 0;
}

// Rewrites [が]=subj/[を] as [が][][][subj]/[を][][][obj]: a written label becomes the deep field,
// otherwise the English case of the markers does. On -1 `out` keeps the patterns converted before
// the one that failed.
int flat_case_pattern_convert(std::string_view text, std::string& out, std::size_t limit) {
    out.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        const std::string_view one =
            text.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // This check must come first: it ensures that the closing bracket exists and that anything
        // after it is = and a label, which the + 2 below relies on.
        if (flat_case_pattern_check(one) != 0) return -1;
        const std::size_t close = one.find(']');
        const std::string_view markers = one.substr(1, close - 1);
        std::string deep;
        if (close + 1 < one.size())
            deep.assign(one.substr(close + 2));
        else
            surface_case_english(markers, deep);
        std::string pattern = "[";
        pattern.append(markers);
        pattern += "][][][" + deep + "]";
        // The separating slash is counted too. Testing before the append means `out` never exceeds
        // the limit or ends in a cut pattern.
        if (out.size() + (out.empty() ? 0 : 1) + pattern.size() > limit) return -1;
        if (!out.empty()) out += '/';
        out += pattern;
        if (slash == std::string_view::npos) return 0;
        start = slash + 1;
    }
}

// Appends the slots of `pattern` to the shared table and puts the number added by this call in
// `count`. It returns 1 for an overlong text, a field without its opening bracket, or a full
// string area or slot table; slots appended before that remain in the table.
int case_slots_build(CaseTables& tables, std::string_view pattern, int mode, int& count,
                     int frameType, int kind) {
    count = 0;
    std::string work;
    if (is_plain_bracket(pattern) == 1) {
        flat_case_pattern_convert(pattern, work, kCaseWorkLength);  // converted patterns are used
    } else {
        if (pattern.size() > kCaseWorkLength) return 1;
        work.assign(pattern);
    }
    SurfaceRewriter rewriter(frameType, kind);
    const bool gaRule = mode == 1 && frameType == 1 && kind != 0;
    CaseStringArea& strings = tables.strings;

    std::string_view rest = work;
    while (!rest.empty()) {
        std::string one;
        const int next = copy_until_char(one, rest, '/');
        rest = next < 0 ? std::string_view() : rest.substr(static_cast<std::size_t>(next));
        // An empty pattern ends the build without an error, so whatever follows a double slash is
        // ignored.
        if (one.empty()) break;
        // Decided on the unsplit text, because the deep field is read last while the extra
        // condition is already needed at field 2.
        const bool gaPattern = gaRule && one.size() > 4 && one.ends_with("[ga]");

        CaseSlot slot;
        bool flagged = false;
        std::size_t pos = 0;
        for (int field = 0; field < 4; ++field) {
            if (pos >= one.size() || one[pos] != '[') return 1;
            const std::size_t close = one.find(']', pos);
            // Without a closing bracket the field takes the rest of the pattern, and the fields
            // after it keep their default offsets.
            const bool last = close == std::string::npos;
            std::string text = one.substr(pos + 1, last ? std::string::npos : close - pos - 1);
            pos = last ? one.size() : close + 1;

            if (field == 2 && gaPattern) {
                const std::vector<std::uint8_t> code =
                    CompileCondition("[" + EucLiteral(kGaExtraCondition) + "]");
                if (!code.empty()) {
                    // Fill is read before the store, since storing moves it; the slot gets the
                    // offset only once the code is in place.
                    const std::int16_t at = strings.Fill();
                    if (strings.StoreCode(code) != 0) return 1;
                    slot.extraCondition = at;
                }
            }
            // An empty field stores nothing and leaves the slot's default offset, so an empty
            // surface is neither rewritten nor given より.
            if (!text.empty()) {
                switch (field) {
                    case 0:
                        // The text as written is stored before the rewriting. The second Fill is
                        // where the store after the switch will put the rewritten form, so nothing
                        // else may be stored in between.
                        slot.writtenSurface = strings.Fill();
                        if (strings.StoreText(text) != 0) return 1;
                        slot.surface = strings.Fill();
                        if (rewriter.Rewrite(text) && (frameType == 1 || frameType == 5))
                            flagged = true;
                        // This runs after the rewriting so that a から brought in by the table
                        // counts as well.
                        if (frameType == 1) AddYoriAfterKara(tables, text);
                        break;
                    case 1:
                        slot.arcCases = strings.Fill();
                        break;
                    case 2: {
                        // Splitting removed the brackets that cond_field_to_rule expects, so they
                        // are put back. If the condition does not compile, the slot is still
                        // built, just without it.
                        const std::vector<std::uint8_t> code = CompileCondition("[" + text + "]");
                        if (!code.empty()) {
                            const std::int16_t at = strings.Fill();
                            if (strings.StoreCode(code) != 0) return 1;
                            slot.condition = at;
                        }
                        break;
                    }
                    default:
                        slot.deep = strings.Fill();
                        if (frameType == 4 && (text == "loc" || text == "ni")) flagged = true;
                        break;
                }
                // Field 2 is left out because its compiled code, not its text, has been stored
                // above.
                if (field != 2 && strings.StoreText(text) != 0) return 1;
            }
            if (last) break;
        }
        // Kind 1 slots are rated by their surface markers in score_arc_alternatives; a flagged
        // slot becomes kind 2 and gets the lower points there.
        slot.kind = static_cast<std::uint8_t>(flagged ? 2 : mode);
        slot.used = 0;
        // A dropped slot is neither counted nor given an entry, but the texts already stored for
        // it stay in the string area.
        if (mode == 1 && tables.slot_deep_case_deleted(tables.currentLink, slot) == 1) continue;
        tables.slots[tables.slotCount] = slot;
        ++tables.slotCount;
        ++count;
        // Tested after the append, so the write above always needs one free entry. Filling the
        // last entry already ends the build with 1, with that slot stored and counted.
        if (tables.slotCount >= CaseTables::kSlotCapacity) return 1;
    }
    // Only the low byte is reported, so 256 slots would come back as 0.
    count &= 0xFF;
    return 0;
}
