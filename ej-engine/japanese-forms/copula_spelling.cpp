/*
 * Converts the endings of class 37 words between surface and table spellings with one two-column
 * table. Restoring looks a word's ending up in the surface column, puts the code in its place and
 * stores the row number in the caller's CopulaMemory. Rewriting goes the other way and tries the
 * stored row first, because several surfaces share one code and the code alone cannot tell which
 * was met.
 */
#include "ej-engine/japanese-forms/copula_spelling.h"

#include <array>
#include <string_view>

#include "ej-engine/base/sjis_text.h"

namespace ej {

namespace {

// Order matters for surfaces that end in another surface. "dearimaseNdesita" also ends in
// "desita", so its row has to come first; otherwise the word would become
// "dearimaseNdear-imasita".
struct CopulaRow {
    std::string_view surface;
    std::string_view code;
};

// Searched in order; the first that fits wins.
constexpr auto kCopulaRows = std::to_array<CopulaRow>({
    {"dehanaiyouni", "dear-anaiyouni"},
    {"dehaarimaseNdesita", "dear-imaseNdesita"},
    {"denaiyounisitekudasai", "dear-anaiyounisitekudasai"},
    {"dearimaseNdesita", "dear-imaseNdesita"},
    {"ziyaarimaseNdesita", "dear-imaseNdesita"},
    {"zyaarimaseNdesita", "dear-imaseNdesita"},
    {"ziaarimaseNdesita", "dear-imaseNdesita"},
    {"desu", "dear-imasu"},
    {"desita", "dear-imasita"},
    {"desyou", "dear-imasyou"},
    {"denaiyouni", "dear-anaiyouni"},
    {"dehanaiyouni", "dear-anaiyouni"},
    {"dehanai", "dear-anai"},
    {"denai", "dear-anai"},
    {"zyanaiyouni", "dear-anaiyouni"},
    {"ziyanaiyouni", "dear-anaiyouni"},
    {"zianaiyouni", "dear-anaiyouni"},
    {"zyanai", "dear-anai"},
    {"ziyanai", "dear-anai"},
    {"zianai", "dear-anai"},
    {"dehana", "dear-ana"},
    {"dena", "dear-ana"},
    {"ziyana", "dear-ana"},
    {"zyana", "dear-ana"},
    {"ziana", "dear-ana"},
    {"dehaarimaseN", "dear-imaseN"},
    {"ziyaarimaseN", "dear-imaseN"},
    {"ziaarimaseN", "dear-imaseN"},
    {"zyaarimaseN", "dear-imaseN"},
    {"dehanaku", "dear-anaku"},
    {"zyanaku", "dear-anaku"},
    {"ziyanaku", "dear-anaku"},
    {"zianaku", "dear-anaku"},
    {"dehanakute", "dear-anakute"},
    {"denakute", "dear-anakute"},
    {"zyananakute", "dear-anakute"},
    {"ziyananakute", "dear-anakute"},
    {"ziananakute", "dear-anakute"},
    {"dehanakaQta", "dear-anakaQta"},
    {"denakaQta", "dear-anakaQta"},
    {"zyanakaQta", "dear-anakaQta"},
    {"ziyanakaQta", "dear-anakaQta"},
    {"zianakaQta", "dear-anakaQta"},
    {"daQta", "deaQ-ta"},
    {"de", "dear-i"},
    {"da", "dear-u"},
    {"dearuyounisimasyou", "dear-uyounisimasyou"},
    {"dearu", "dear-u"},
    {"dearimasyou", "dear-imasyou"},
    {"deaQta", "deaQ-ta"},
});
static_assert(kCopulaRows.size() == 50);

// The length must not exceed the word, or the subtraction wraps round. Both callers have matched
// the ending before they call.
void ReplaceEnding(std::string& word, std::size_t endingLength, std::string_view replacement) {
    word.replace(word.size() - endingLength, endingLength, replacement);
}

}  // namespace

bool RestoreClass37Ending(std::string& word, int classCode, CopulaMemory& memory) {
    // Forgetting comes before the class check, so a word of another class or without a match
    // leaves no row from an earlier word.
    memory.Remember(std::nullopt);
    if (classCode != kCopulaClassCode) return false;
    for (std::size_t row = 0; row < kCopulaRows.size(); ++row) {
        // A Shift-JIS trail byte can have the value of an ASCII letter, such as 0x64 for "d", so a
        // plain byte comparison could match half a character.
        if (!FindSJISSuffix(word, kCopulaRows[row].surface)) continue;
        ReplaceEnding(word, kCopulaRows[row].surface.size(), kCopulaRows[row].code);
        memory.Remember(static_cast<int>(row));
        return true;
    }
    return false;
}

bool RewriteClass37Ending(std::string& word, int classCode, const CopulaMemory& memory) {
    if (classCode != kCopulaClassCode) return false;
    const CopulaRow* chosen = nullptr;
    // "zyanai" is restored to "dear-anai" with row 17 remembered, and that row gives "zyanai"
    // back. If the word has since taken another ending, the remembered code no longer fits and the
    // search below decides.
    if (const auto row = memory.Row();
        row && (word.find("dear") != std::string::npos || word.find("deaQ") != std::string::npos) &&
        word.ends_with(kCopulaRows[*row].code)) {
        chosen = &kCopulaRows[*row];
    }
    // Without a fitting memory the first row with the code wins: "dear-anai" becomes "dehanai",
    // and "dear-u" becomes "da", not "dearu".
    for (std::size_t row = 0; !chosen && row < kCopulaRows.size(); ++row) {
        if (word.ends_with(kCopulaRows[row].code)) chosen = &kCopulaRows[row];
    }
    if (!chosen) return false;
    ReplaceEnding(word, chosen->code.size(), chosen->surface);
    return true;
}

}  // namespace ej
