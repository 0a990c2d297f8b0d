#include "ej-engine/transfer/number_words.h"

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/japanese-forms/internal_code.h"
#include "ej-engine/transfer/slot_search.h"

namespace ej {

namespace {

constexpr std::string_view kFullWidthZero = "\x82\x4F";
constexpr std::string_view kIdeographicComma = "\x81\x41";
constexpr std::size_t kLongestNumber = 20;

std::size_t CharLength(std::string_view text, std::size_t at) {
    return IsSJISLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

bool IsDigitOrPoint(std::string_view character) {
    return character == "." || (character.size() == 2 && character[0] == '\x82' &&
                                character[1] >= '\x4F' && character[1] <= '\x58');
}

// The default lexicon tags the scale words as number words ("NUMBER", or "NUMBER0_9" once a
// counter rule has taken the noun after them); their headword names the scale category the table
// is keyed by.
std::string_view ScaleCategoryOfNumberWord(const JapaneseTreeNode& node) {
    static const auto numberWord = FindCategory("NUMBER");
    static const auto countedNumberWord = FindCategory("NUMBER0_9");
    const bool isNumberWord = (numberWord && node.category == *numberWord) ||
                              (countedNumberWord && node.category == *countedNumberWord);
    if (!isNumberWord) return {};
    static constexpr std::pair<std::string_view, std::string_view> kScales[] = {
        {"thousand", "NUMBER1000"},
        {"million", "NUMBER_MILLION"},
        {"billion", "NUMBER_BILLION"},
        {"trillion", "NUMBER_TRILLION"},
    };
    const std::string headword = Headword(node);
    for (const auto& [word, category] : kScales) {
        if (headword == word) return category;
    }
    return {};
}

// The scale of a category name ("NUMBER_MILLION" or "#NUMBER_MILLION"), or null.
const NumberScale* ScaleOf(const JapaneseTreeNode& node, const TransferTables& tables) {
    if (!node.finePOS) return nullptr;
    std::string_view name = ScaleCategoryOfNumberWord(node);
    if (name.empty()) name = CategoryName(node.category);
    if (name.starts_with('#')) name.remove_prefix(1);
    for (const NumberScale& scale : tables.NumberScales()) {
        if (scale.category == name) return &scale;
    }
    return nullptr;
}

// A decimal number: "DECINUMBER", or "DECINUM" as the English grammar names it.
bool StartsNumber(const JapaneseTreeNode& node) {
    static const auto decimal = FindCategory("DECINUMBER");
    static const auto grammarDecimal = FindCategory("DECINUM");
    const bool isDecimal = (decimal && node.category == *decimal) ||
                           (grammarDecimal && node.category == *grammarDecimal);
    if (!isDecimal || !node.finePOS) return false;
    const std::string headword = Headword(node);
    return headword.find_first_of("-/") == std::string::npos;
}

// The scale word right after the number: one slot, adjacent.
class ScaleWordSearch : public SlotSearch {
  public:
    ScaleWordSearch(const JapaneseTreeNode& root, const TransferTables& tables)
        : SlotSearch(root), tables_(tables) {}

  protected:
    std::size_t SlotCount() const override { return 2; }
    std::uint8_t SkipMode(std::size_t) const override { return 0; }
    std::uint8_t AnchorMode(std::size_t) const override { return 0; }
    bool TestSlot(JapaneseTreeNode& node, std::size_t) override {
        return ScaleOf(node, tables_) != nullptr;
    }

  private:
    const TransferTables& tables_;
};

std::string WithoutCommas(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharLength(text, at);
        const std::string_view c = text.substr(at, length);
        if (c != "," && c != kIdeographicComma) out += c;
        at += length;
    }
    return out;
}

// The digits of the headword with the decimal point moved right by shift.
std::string ShiftedNumber(std::string_view headword, std::size_t shift) {
    std::string digits;
    for (const char c : headword) {
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    }
    const std::size_t point = digits.find('.');
    std::string integer = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    fraction.erase(std::remove(fraction.begin(), fraction.end(), '.'), fraction.end());
    for (std::size_t i = 0; i < shift; ++i) {
        integer += fraction.empty() ? '0' : fraction.front();
        if (!fraction.empty()) fraction.erase(0, 1);
    }
    const std::size_t nonZero = integer.find_first_not_of('0');
    integer = nonZero == std::string::npos ? "0" : integer.substr(nonZero);
    return NumberTextToCode(fraction.empty() ? integer : integer + "." + fraction);
}

// Inserts the unit after the k-th digit from the right of the integer part.
std::string InsertUnit(const std::string& text, std::size_t k, std::string_view unit) {
    std::vector<std::size_t> starts;  // of the integer part's characters
    std::size_t at = 0;
    for (; at < text.size() && text[at] != '.'; at += CharLength(text, at)) starts.push_back(at);
    std::size_t split = text.size();
    if (k != 0) {
        if (k >= starts.size()) return text;
        split = starts[starts.size() - k];
    }
    std::string before = text.substr(0, split);
    const std::string rest = text.substr(split);
    // The run of digits and points at the end of the part before the unit.
    std::vector<std::size_t> characters;
    for (std::size_t c = 0; c < before.size(); c += CharLength(before, c)) characters.push_back(c);
    std::size_t runStart = before.size();
    for (auto c = characters.rbegin(); c != characters.rend(); ++c) {
        if (!IsDigitOrPoint(std::string_view(before).substr(*c, CharLength(before, *c)))) break;
        runStart = *c;
    }
    std::size_t firstNonZero = runStart;
    while (firstNonZero < before.size() &&
           std::string_view(before).substr(firstNonZero, 2) == kFullWidthZero) {
        firstNonZero += 2;
    }
    if (firstNonZero == before.size()) {
        // Only zeros: no unit, and the zeros go unless they are all there is.
        if (runStart != 0) before.erase(runStart);
        return before + rest;
    }
    before.erase(runStart, firstNonZero - runStart);
    return before + std::string(unit) + rest;
}

}  // namespace

void ConvertNumberWord(JapaneseTreeNode& number, JapaneseTreeNode& scaleWord,
                       const NumberScale& scale) {
    const std::string headword = Headword(number);
    if (headword.size() > kLongestNumber) return;
    // The units go between full-width digits; a number the tree still writes in ASCII digits is
    // written in them first.
    std::string text = NumberTextToCode(WithoutCommas(number.jtext.value_or("")));
    if (scale.shift != transfer_layout::scale::kNoShift)
        text = ShiftedNumber(headword, scale.shift);
    for (const auto& [position, unit] : scale.units) text = InsertUnit(text, position, unit);
    number.jtext = std::move(text);
    scaleWord.jtext = std::string();
}

namespace {

constexpr std::string_view kGeneralCounter = "\x82\xC2";            // つ
constexpr std::string_view kGeneralCounterNo = "\x82\xC2\x82\xCC";  // つの

// The general counter つ counts one to nine; a number written with its units takes none
// (3千ページ, not 3千つのページ).
void DropGeneralCounterAfter(JapaneseTreeNode& scaleWord) {
    JapaneseTreeNode* next = scaleWord.next.get();
    if (!next || next->firstChild || !next->jtext) return;
    if (*next->jtext == kGeneralCounter || *next->jtext == kGeneralCounterNo)
        next->jtext = std::string();
}

}  // namespace

void ConvertNumberWords(JapaneseTreeNode& root, const TransferTables& tables) {
    ScaleWordSearch search(root, tables);
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (!StartsNumber(*node) || !search.MatchSlotsFrom(node, 1, 0)) continue;
        JapaneseTreeNode* scaleWord = search.Capture(1);
        if (const NumberScale* scale = ScaleOf(*scaleWord, tables)) {
            ConvertNumberWord(*node, *scaleWord, *scale);
            if (scaleWord->jtext && scaleWord->jtext->empty()) DropGeneralCounterAfter(*scaleWord);
        }
    }
}

}  // namespace ej
