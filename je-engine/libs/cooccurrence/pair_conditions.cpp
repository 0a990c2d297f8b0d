/*
 * Cuts the text of a rule into the condition slots of a pair record. kyoki_rule_split finds the
 * two parts after the English side; kyoki_part_parse turns a part into a head with its conjugation
 * class and a list of cleaned conditions. The text is EUC-JP handled as bytes, where a kana or
 * kanji takes two. The pieces are views into the caller's text until they are copied into the
 * result, and a rule that cannot be cut ends in a PairConditionError.
 */
#include "je-engine/libs/cooccurrence/pair_conditions.h"

#include <algorithm>
#include <vector>

namespace je {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kRu = "\xA4\xEB";                      // る
constexpr std::string_view kSaseru = "\xA4\xB5\xA4\xBB\xA4\xEB";  // させる
constexpr std::string_view kSeru = "\xA4\xBB\xA4\xEB";            // せる
constexpr std::string_view kKuru = "\xA4\xAF\xA4\xEB";            // くる
constexpr std::string_view kKu = "\xA4\xAF";                      // く
constexpr std::string_view kSuru = "\xA4\xB9\xA4\xEB";            // する
// The place in this list plus 1 is the stored form, IMP 1 to THAT 6, so reordering it would change
// the meaning of saved records.
constexpr std::array<std::string_view, 6> kFormNames = {"IMP", "INF", "TOINF",
                                                        "ING", "CLS", "THAT"};

std::string_view TrimLeft(std::string_view text) {
    const std::size_t at = text.find_first_not_of(kBlanks);
    return at == std::string_view::npos ? std::string_view() : text.substr(at);
}

std::vector<std::string_view> SplitAt(std::string_view text, char delimiter) {
    std::vector<std::string_view> pieces;
    // Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty
    // piece, so the result is never empty.
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(delimiter, at);
        pieces.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) return pieces;
        at = end + 1;
    }
}

// The token inside the parentheses after `open` (to a blank, TAB or ")").
std::string_view TokenInParentheses(std::string_view text, std::size_t open) {
    // "( 5 )" gives "5"; without a closing parenthesis the token runs to the next blank or the end
    // of the text.
    const std::string_view inside = TrimLeft(text.substr(open + 1));
    return inside.substr(0, inside.find_first_of(" \t)"));
}

// The row letter of a 5-dan ending's kana (EUC-JP hiragana).
const char* FiveRow(std::string_view kana) {
    // Only a two-byte character of the hiragana row (first byte A4) can name a row; the rest, such
    // as a single ASCII letter, gets the general class "5.".
    if (kana.size() != 2 || static_cast<unsigned char>(kana[0]) != 0xA4) return "5.";
    // Second bytes of the kana each row can end in. く is A4 AF and is found under 5k; う is A4 A6
    // and is found under 5w.
    static const struct {
        const char* klass;
        std::string_view seconds;
    } rows[] = {
        {"5k", "\xAB\xAD\xAF\xB1\xB3"}, {"5g", "\xAC\xAE\xB0\xB2\xB4"},
        {"5s", "\xB5\xB7\xB9\xBB\xBD"}, {"5t", "\xBF\xC1\xC4\xC6\xC8"},
        {"5n", "\xCA\xCB\xCC\xCD\xCE"}, {"5b", "\xD0\xD3\xD6\xD9\xDC"},
        {"5m", "\xDE\xDF\xE0\xE1\xE2"}, {"5r", "\xE9\xEA\xEB\xEC\xED"},
        {"5w", "\xEF\xA4\xA6\xA8\xAA"},
    };
    for (const auto& row : rows)
        if (row.seconds.find(kana[1]) != std::string_view::npos) return row.klass;
    return "5.";
}

std::string_view WithoutSuffix(std::string_view word, std::string_view suffix) {
    return word.ends_with(suffix) ? word.substr(0, word.size() - suffix.size()) : word;
}

}  // namespace

void alternatives_sort(std::string& text) {
    std::vector<std::string> pieces;
    // Copied into strings first, because the views point into `text`, which is cleared below.
    for (std::string_view piece : SplitAt(text, '|')) pieces.emplace_back(piece);
    std::sort(pieces.begin(), pieces.end());  // std::string compares as unsigned bytes
    text.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) text += (i ? "|" : "") + pieces[i];
}

// False only for an unknown letter, with `stem` and `klass` left as they were.
bool conj_stem_class(char letter, std::string_view word, std::string& stem, std::string& klass) {
    switch (letter) {
        case '1':
            klass = "1";
            // させる is tried before る, which it also ends in: 食べさせる and 食べる both give 食べ, where
            // cutting only る would leave 食べさせ.
            stem =
                word.ends_with(kSaseru) ? WithoutSuffix(word, kSaseru) : WithoutSuffix(word, kRu);
            return true;
        case '5': {
            // The kana that ends the word, or the one before its "せる".
            const std::string_view body = word.ends_with(kSeru) ? WithoutSuffix(word, kSeru) : word;
            const std::string_view kana = body.size() >= 2 ? body.substr(body.size() - 2) : body;
            // 書く ends in く, and 書かせる without せる ends in か; both lie in row k, so both give 書 with
            // 5k.
            klass = FiveRow(kana);
            stem = body.substr(0, body.size() - kana.size());
            return true;
        }
        case 'k': {
            if (word == kKuru) {
                klass = "kk";
                stem = word;
                return true;
            }
            klass = "k";
            // 持ってくる loses る and then く, which leaves 持って. The bare くる was handled above, as this
            // would leave it no stem.
            std::string_view body = WithoutSuffix(WithoutSuffix(word, kSaseru), kRu);
            if (body.ends_with(kKu)) body = WithoutSuffix(body, kKu);
            stem = body;
            return true;
        }
        case 's':
            if (word == kSuru) {
                klass = "ss";
                stem = word;
                return true;
            }
            klass = "s";
            stem =
                word.ends_with(kSaseru) ? WithoutSuffix(word, kSaseru) : WithoutSuffix(word, kSuru);
            return true;
        case 'y':
            klass = "y";
            // Drops the last two bytes, one kana: 高い gives 高. A shorter word gives an empty stem.
            stem = word.substr(0, word.size() >= 2 ? word.size() - 2 : 0);
            return true;
        case 'd':
            klass = "d";
            stem = word;
            return true;
        default:
            return false;
    }
}

std::string kyoki_head_cond_build(std::string_view head) {
    head = head.substr(0, head.find('='));
    std::string out;
    const std::vector<std::string_view> alternatives = SplitAt(head, '|');
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        const std::string_view alternative = TrimLeft(alternatives[i]);
        const std::string_view word = alternative.substr(0, alternative.find_first_of(" \t("));
        const std::size_t open = alternative.find('(');
        // Each alternative needs its own letter: 行く|来る(k) is refused because 行く has none. Only the
        // first character of the token counts.
        const std::string_view letter = open == std::string_view::npos
                                            ? std::string_view()
                                            : TokenInParentheses(alternative, open);
        std::string stem;
        std::string klass;
        if (word.empty() || letter.empty())
            throw PairConditionError("a head word needs its conjugation letter in parentheses");
        if (!conj_stem_class(letter[0], word, stem, klass))
            throw PairConditionError("unknown conjugation letter " + std::string(letter));
        out += (i ? "|" : "") + stem + '\t' + klass;
    }
    // Sorted by the finished stems and classes, not by the words as written.
    if (alternatives.size() > 1) alternatives_sort(out);
    return out;
}

// False means that the piece sets no condition: it is blank, or "*" stands alone. Otherwise `out`
// holds the sorted alternatives: "眼鏡 | めがね(を)=(O)" gives めがね|眼鏡 with the note を, and the text from
// "(" on is dropped.
bool kyoki_cond_normalize(std::string_view piece, std::string& out, std::string& note) {
    out.clear();
    note.clear();
    if (piece.find_first_not_of(kBlanks) == std::string_view::npos) return false;
    const std::size_t open = piece.find('(');
    if (open != std::string_view::npos) {
        note = TokenInParentheses(piece, open);
        piece = piece.substr(0, open);
    }
    for (char c : piece)
        if (c != ' ' && c != '\t') out += c;
    if (out.empty() || out == "*") return out.clear(), false;
    // A "*" among other alternatives is taken out at the end, the start and the middle: "a|*|*|b"
    // becomes "a|*|b" and then "a|b". "*|*" shrinks to "*", which the check below turns into no
    // condition.
    if (out.ends_with("|*")) out.resize(out.size() - 2);
    if (out.starts_with("*|")) out.erase(0, 2);
    for (std::size_t at; (at = out.find("|*|")) != std::string::npos;) out.replace(at, 3, "|");
    if (out.empty() || out == "*") return out.clear(), false;
    if (out.find('|') != std::string::npos) alternatives_sort(out);
    return true;
}

PartConditions kyoki_part_parse(std::string_view part) {
    PartConditions parsed;
    part = TrimLeft(part);
    if (part.starts_with('{')) part.remove_prefix(1);
    const std::size_t semicolon = part.find(';');
    const std::string_view head = part.substr(0, semicolon);
    const std::size_t equals = head.find('=');
    if (equals != std::string_view::npos) {
        // In する(s)=(TOINF) the parenthesis right after "=" names the form, here 3. A plain word
        // after "=" or an unknown name leaves the form unset.
        const std::string_view after = TrimLeft(head.substr(equals + 1));
        if (after.starts_with('(')) {
            const std::string_view name = TokenInParentheses(after, 0);
            const auto found = std::find(kFormNames.begin(), kFormNames.end(), name);
            if (found != kFormNames.end())
                parsed.form = static_cast<std::uint8_t>(found - kFormNames.begin() + 1);
        }
    }
    parsed.head = kyoki_head_cond_build(head);
    if (semicolon == std::string_view::npos) return parsed;
    std::string_view conditions = part.substr(semicolon + 1);
    conditions = conditions.substr(0, conditions.find('['));
    const std::vector<std::string_view> pieces = SplitAt(conditions, ';');
    int stored = 0;
    // Goes from the last piece to the first, so the last condition written gets place 0. Only kept
    // conditions are counted: "a;*;b" stores b, then a, with no gap. Once kPartConditions are
    // stored, the pieces further left are dropped.
    for (auto piece = pieces.rbegin(); piece != pieces.rend() && stored < kPartConditions;
         ++piece) {
        std::string out;
        std::string note;
        if (kyoki_cond_normalize(*piece, out, note)) parsed.conditions[stored++] = out;
    }
    return parsed;
}

PairConditions kyoki_rule_split(std::string_view type, std::string_view rule) {
    // English side ";" first part ";" second part; a braced part runs to "}".
    const auto partEnd = [](std::string_view text) {
        // Inside braces ";" separates conditions, so only "}" can end the part.
        return text.starts_with('{') ? text.find('}') : text.find(';');
    };
    PairConditions split;
    const std::size_t first = rule.find(';');
    if (first == std::string_view::npos) throw PairConditionError("the rule has no parts");
    std::string_view rest = TrimLeft(rule.substr(first + 1));
    const bool braced = rest.starts_with('{');
    std::size_t end = partEnd(rest);
    if (end == std::string_view::npos) throw PairConditionError("the rule has no second part");
    const std::string_view firstPart = rest.substr(0, end);
    rest = rest.substr(end + 1);
    // An unbraced part was cut at its ";". After a braced one the ";" is still to come:
    // "{する(s);勉強} ; 行く(5)" leaves " ; 行く(5)" here, and the text up to and including that ";" is
    // skipped.
    if (braced) {
        const std::size_t semicolon = rest.find(';');
        if (semicolon == std::string_view::npos)
            throw PairConditionError("the rule has no second part");
        rest = rest.substr(semicolon + 1);
    }
    rest = TrimLeft(rest);
    const std::string_view secondPart = rest.substr(0, partEnd(rest));
    if (TrimLeft(secondPart).empty()) throw PairConditionError("the rule has no second part");
    // For a type other than the two named here, the first part must be present but is not stored.
    if (type == "bun_setsuzoku") {
        const PartConditions parsed = kyoki_part_parse(firstPart);
        split.slots[0] = parsed.head;
        for (int i = 0; i < kPartConditions; ++i) split.slots[1 + i] = parsed.conditions[i];
        split.form = parsed.form;
    } else if (type == "meishi_kinou_yogen") {
        // Here the first part is a list of plain words without a conjugation letter. It goes to
        // slot 1, and slot 0, the place of a conjugated head, stays unset.
        std::string_view words = TrimLeft(firstPart);
        if (words.starts_with('{')) words.remove_prefix(1);
        std::string out;
        std::string note;
        if (kyoki_cond_normalize(words.substr(0, words.find('=')), out, note)) split.slots[1] = out;
    }
    const PartConditions parsed = kyoki_part_parse(secondPart);
    // The second part starts at slot 6. The first uses slot 0 and those from 1 on, so
    // kPartConditions above 5 would make the two overlap.
    split.slots[6] = parsed.head;
    for (int i = 0; i < kPartConditions; ++i) split.slots[7 + i] = parsed.conditions[i];
    return split;
}

}  // namespace je
