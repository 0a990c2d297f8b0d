/*
 * Turns a word ending in a romaji marker into its Japanese form with a kana ending.
 * ConjugateJapanese picks one of seven tables, FindConjugationForm finds the form in it that bears
 * the wanted name and fits the end of the word, and ApplyConjugationForm replaces the marker by
 * the form's ending. The tables are built once, on first use, from rows written in UTF-8, and are
 * then shared read-only by later calls. Words, keys and endings are handled in code page 932.
 */
#include "ej-engine/dictionary/conjugation.h"

#include "ej-engine/dictionary/japanese_code.h"
#include "ej-engine/dictionary/pos_tables.h"
#include "ej-engine/dictionary/sjis_text.h"
#include "platform/win32/codepage.h"

namespace {

// One way to conjugate within a group. In the rows below both baseText and pastText are set when
// the group has several forms and null when it has one.
struct FormRow {
    // Not unique: 29 stands in several groups, as the same form can belong to different keys.
    // ConjugationFormName turns it into the name that searches compare.
    int formNumber;
    // The tail of the word that the ending replaces. It is plain ASCII, whose bytes are the same
    // in UTF-8 and code page 932, so it is used without conversion.
    const char* marker;
    const char* ending;
    const char* baseText;
    const char* pastText;
};
// A key with its forms, assigned to one table.
struct GroupRow {
    // Index into the array of ConjugationTables, used there without a check, so it must lie in 0
    // to 6.
    int table;
    const char* key;
    int flag;
    std::vector<FormRow> forms;
};

// Texts are written here in UTF-8 and kept in code page 932.
const std::vector<GroupRow>& GroupRows() {
    // The order of the rows is carried over into the tables, and searches take the first form that
    // fits, so moving a row or a form can change the result. The vector is filled on the first
    // call; concurrent first calls wait for it.
    static const std::vector<GroupRow> rows = {
        // Table 0
        {0, "i", 1, {{1, "-", "い", nullptr, nullptr}}},
        {0, "来teiru", 1, {{2, "-", "ている", nullptr, nullptr}}},
        {0,
         "siteiru",
         1,
         {{3, "si-", "している", "している", "する"}, {4, "s-", "している", "している", "す"}}},
        {0, "iteiru", 1, {{5, "i-", "いている", nullptr, nullptr}}},
        {0,
         "kiteiru",
         1,
         {{2, "ki-", "きている", "きている", "くる"}, {6, "ki-", "きている", "きている", "きる"}}},
        {0, "ideiru", 1, {{7, "i-", "いでいる", nullptr, nullptr}}},
        {0,
         "Ndeiru",
         1,
         {{8, "N-", "んでいる", "んでいる", "む"},
          {9, "N-", "んでいる", "んでいる", "ぶ"},
          {10, "N-", "んでいる", "んでいる", "ぬ"}}},
        {0,
         "Qteiru",
         1,
         {{11, "Q-", "っている", "っている", "る"},
          {12, "Q-", "っている", "っている", "つ"},
          {13, "Q-", "っている", "っている", "く"},
          {14, "Q-", "っている", "っている", "う"}}},
        {0, "uteiru", 1, {{15, "w-", "うている", nullptr, nullptr}}},
        {0, "eteiru", 1, {{6, "e-", "えている", nullptr, nullptr}}},
        {0, "teiru", 1, {{6, "-", "ている", nullptr, nullptr}}},
        {0, "来ta", 1, {{16, "-", "た", nullptr, nullptr}}},
        {0, "sita", 1, {{17, "si-", "した", "した", "する"}, {18, "s-", "した", "した", "す"}}},
        {0, "ita", 1, {{19, "i-", "いた", nullptr, nullptr}}},
        {0, "kita", 1, {{16, "ki-", "きた", "きた", "くる"}, {20, "ki-", "きた", "きた", "きる"}}},
        {0, "ida", 1, {{21, "i-", "いだ", nullptr, nullptr}}},
        {0,
         "Nda",
         1,
         {{22, "N-", "んだ", "んだ", "む"},
          {23, "N-", "んだ", "んだ", "ぶ"},
          {24, "N-", "んだ", "んだ", "ぬ"}}},
        {0,
         "Qta",
         1,
         {{25, "Q-", "った", "った", "る"},
          {26, "Q-", "った", "った", "つ"},
          {27, "Q-", "った", "った", "く"},
          {28, "Q-", "った", "った", "う"}}},
        {0, "uta", 1, {{15, "w-", "うた", nullptr, nullptr}}},
        {0, "eta", 1, {{20, "e-", "えた", nullptr, nullptr}}},
        {0, "ta", 1, {{20, "-", "た", nullptr, nullptr}}},
        {0, "aru", 1, {{29, " ar-", "ある", nullptr, nullptr}}},
        {0, "得ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "居ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "来ru", 0, {{31, "-", "る", nullptr, nullptr}}},
        {0, "獲ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "射ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "鋳ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "着ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "似ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "見ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "観ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "干ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "煮ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "寝ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "出ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "経ru", 0, {{30, "-", "る", nullptr, nullptr}}},
        {0, "行ku", 0, {{32, "k-", "く", nullptr, nullptr}}},
        {0, "kuru", 0, {{31, "ku-", "くる", "くる", "きた"}, {29, "r-", "る", "る", "った"}}},
        {0, "zuru", 0, {{33, "zu-", "ずる", "ずる", "じた"}, {29, "r-", "る", "る", "った"}}},
        {0, "eru", 0, {{30, "-", "る", "る", "た"}, {29, "r-", "る", "る", "った"}}},
        {0, "iru", 0, {{30, "-", "る", "る", "た"}, {29, "r-", "る", "る", "った"}}},
        {0, "suru", 0, {{34, "su-", "する", "する", "した"}, {29, "r-", "る", "る", "った"}}},
        {0, "ku", 0, {{35, "k-", "く", "く", "いた"}, {32, "k-", "く", "く", "った"}}},
        {0, "bu", 0, {{36, "b-", "ぶ", nullptr, nullptr}}},
        {0, "gu", 0, {{37, "g-", "ぐ", nullptr, nullptr}}},
        {0, "mu", 0, {{38, "m-", "む", nullptr, nullptr}}},
        {0, "nu", 0, {{39, "n-", "ぬ", nullptr, nullptr}}},
        {0, "ru", 0, {{29, "r-", "る", nullptr, nullptr}}},
        {0, "su", 0, {{40, "s-", "す", nullptr, nullptr}}},
        {0, "tu", 0, {{41, "t-", "つ", nullptr, nullptr}}},
        {0, "u", 1, {{42, "w-", "う", "う", "った"}, {15, "w-", "う", "う", "うた"}}},
        {0, "na", 0, {{43, "", "な", nullptr, nullptr}}},
        {0, "no", 0, {{44, "", "の", nullptr, nullptr}}},
        {0, "beki", 0, {{45, "-beki", "べき", nullptr, nullptr}}},
        {0, "", 0, {{44, "", "", nullptr, nullptr}}},
        // Table 1
        {1, "", 0, {{46, "", "", nullptr, nullptr}}},
        // Table 2
        {2, "", 0, {{47, "", "", nullptr, nullptr}}},
        // Table 3
        {3, "得ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "居ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "来ru", 0, {{49, "-", "る", nullptr, nullptr}}},
        {3, "獲ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "射ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "鋳ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "着ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "似ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "見ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "観ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "干ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "煮ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "寝ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "出ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "経ru", 0, {{48, "-", "る", nullptr, nullptr}}},
        {3, "行ku", 0, {{50, "k-", "く", nullptr, nullptr}}},
        {3, "kuru", 0, {{49, "ku-", "くる", "くる", "きた"}, {51, "r-", "る", "る", "った"}}},
        {3, "eru", 0, {{48, "-", "る", "る", "た"}, {51, "r-", "る", "る", "った"}}},
        {3, "iru", 0, {{48, "-", "る", "る", "た"}, {51, "r-", "る", "る", "った"}}},
        {3, "suru", 0, {{52, "su-", "する", "する", "した"}, {51, "r-", "る", "る", "った"}}},
        {3,
         "zuru",
         0,
         {{53, "zu-", "ずる", "ずる", "じた"}, {51, "zur-", "ずる", "ずる", "ずった"}}},
        {3, "ku", 0, {{54, "k-", "く", "く", "いた"}, {50, "k-", "く", "く", "った"}}},
        {3, "bu", 0, {{55, "b-", "ぶ", nullptr, nullptr}}},
        {3, "gu", 0, {{56, "g-", "ぐ", nullptr, nullptr}}},
        {3, "mu", 0, {{57, "m-", "む", nullptr, nullptr}}},
        {3, "nu", 0, {{58, "n-", "ぬ", nullptr, nullptr}}},
        {3, "ru", 0, {{51, "r-", "る", nullptr, nullptr}}},
        {3, "su", 0, {{59, "s-", "す", nullptr, nullptr}}},
        {3, "tu", 0, {{60, "t-", "つ", nullptr, nullptr}}},
        {3, "u", 1, {{61, "w-", "う", "う", "った"}, {15, "w-", "う", "う", "うた"}}},
        // Table 4
        {4, "", 0, {{63, "", "", nullptr, nullptr}}},
        // Table 5
        {5, "no", 0, {{44, "-", "の", nullptr, nullptr}}},
        {5, "", 0, {{62, "", "", nullptr, nullptr}}},
        // Table 6
        {6, "", 0, {{46, "", "", nullptr, nullptr}}},
    };
    return rows;
}

std::string ToShiftJIS(const char* utf8) {
    return WideToMultiByte(kShiftJISCodePage, Utf8ToUtf16(utf8), InvalidText::Strict);
}
// Keeps "no text" apart from an empty text: null becomes an empty optional, while an empty literal
// still gives a value.
std::optional<std::string> OptionalShiftJIS(const char* utf8) {
    if (!utf8) return std::nullopt;
    return ToShiftJIS(utf8);
}

}  // namespace

// The returned reference is to a static that lives until the process ends, which is why
// FindConjugationForm can hand out plain pointers into it.
const std::array<ConjugationTable, 7>& ConjugationTables() {
    static const auto tables = [] {
        // The size has to agree with the row indices above and with the range check in
        // ConjugateJapanese. A table for which no row exists would simply stay empty.
        std::array<ConjugationTable, 7> built;
        for (const auto& row : GroupRows()) {
            ConjugationGroup group{ToShiftJIS(row.key), row.flag, {}};
            for (const auto& form : row.forms) {
                // Ending and texts are converted here, once, so that a conjugation needs no
                // conversion of its ending and can append it directly to text in code page 932.
                group.forms.push_back({form.formNumber, form.marker, ToShiftJIS(form.ending),
                                       OptionalShiftJIS(form.baseText),
                                       OptionalShiftJIS(form.pastText)});
            }
            // The group is moved in after its forms are complete, and groups of one table keep the
            // order of their rows.
            built[row.table].push_back(std::move(group));
        }
        return built;
    }();
    return tables;
}

// Returns a pointer into the table, valid as long as the table is, or null when no form has both
// the wanted name and a fitting marker.
const ConjugationForm* FindConjugationForm(const ConjugationTable& table, int targetSymbolIndex,
                                           std::string_view word) {
    // The caller's symbol index and the form numbers are separate numberings, so the two are
    // compared through their names.
    const std::string_view target = JapaneseSymbolName(targetSymbolIndex);
    for (const auto& group : table) {
        for (const auto& form : group.forms) {
            // Several forms may carry the name; one whose marker does not fit is passed over and
            // the search goes on with the next.
            if (ConjugationFormName(form.formNumber) != target) continue;
            const auto start = FindSJISSuffix(word, form.marker);
            // The marker must follow a '}' directly, so a short marker cannot match the tail of a
            // longer one. In "ab}ki-" the marker "ki-" starts at 3, right after the '}' at 2, and
            // fits; the marker "-" starts at 5 after an 'i' and is refused. Testing *start > 0
            // first keeps the index from going below zero.
            if (start && *start > 0 && word[*start - 1] == '}') return &form;
        }
    }
    return nullptr;
}

// Checks the marker alone, not the '}' before it; that test belongs to FindConjugationForm. Gives
// nothing when the word does not end in the marker.
std::optional<std::string> ApplyConjugationForm(std::string_view word,
                                                const ConjugationForm& form) {
    const auto start = FindSJISSuffix(word, form.marker);
    if (!start) return std::nullopt;
    // For "ab}ki-" and the marker "ki-" the part up to 3, "ab}", goes through RomajiToKana with
    // its '}' still in place. The ending is already kana and is added after the conversion.
    return RomajiToKana(std::string(word.substr(0, *start)) + form.ending);
}

// Returns 0 on success and kConjugationNotFound otherwise; out is empty after each of the
// not-found returns.
int ConjugateJapanese(std::string_view word, int tableIndex, int targetSymbolIndex,
                      std::string& out) {
    // Cleared before the word is read, so word must not be a view of out.
    out.clear();
    // Seven is the size of the array from ConjugationTables, which is indexed below without a
    // further check.
    if (tableIndex < 0 || tableIndex >= 7) return kConjugationNotFound;
    const auto* form =
        FindConjugationForm(ConjugationTables()[tableIndex], targetSymbolIndex, word);
    if (!form) return kConjugationNotFound;
    auto conjugated = ApplyConjugationForm(word, *form);
    // FindConjugationForm has already matched this marker against the same word, so this guards
    // the dereference below rather than an expected case.
    if (!conjugated) return kConjugationNotFound;
    out = std::move(*conjugated);
    return 0;
}
