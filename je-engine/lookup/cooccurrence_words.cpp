/*
 * Turns the pair records that match at a sentence position into extra lookup results. kyoki_apply
 * fetches candidates by key, kyoki_pair_check keeps those whose key and conditions fit, and the
 * accepted ones go before the results already there. Conditions travel as raw text:
 * kyoki_cond_test parses its text anew on each call and slides the word forms over a byte window.
 * The text is EUC-JP, in which both bytes of a kana or kanji have the high bit set, so "|", tab
 * and "*" can be looked for byte by byte. No state is kept between calls.
 */
#include "je-engine/lookup/cooccurrence_words.h"

#include <algorithm>
#include <cstring>

namespace je {

namespace {

constexpr std::size_t kFieldBytes = 39;  // a word form or class fits 40 bytes
constexpr int kMaxAlternatives = 15;
constexpr int kMaxPairs = 50;
constexpr std::size_t kNearBeforeBytes = 18;
constexpr std::string_view kSuru = "\xA4\xB9\xA4\xEB";  // する
constexpr std::string_view kKuru = "\xA4\xAF\xA4\xEB";  // くる
// Stems that stand for する and くる in their other forms.
constexpr std::string_view kSuruForms =
    "\xA4\xB7|\xA4\xB9\xA4\xEC|\xA4\xBB\xA4\xE8|\xA4\xB5\xA4\xBB";
constexpr std::string_view kKuruForms = "\xA4\xB3|\xA4\xAD|\xA4\xAF\xA4\xEC";

// Bytes past the limit are dropped while the parse goes on, so an overlong word does not disturb
// the items after it.
void Append(std::string& field, char ch) {
    if (field.size() < kFieldBytes) field.push_back(ch);
}

}  // namespace

// In a word form "|" is kept as part of the text, while after a tab it ends the item: "a|b\tx|c"
// gives the item "a|b" of class "x" and the item "c" without a class.
KyokiCondition kyoki_cond_parse(std::string_view text, bool keepStar) {
    KyokiCondition condition;
    condition.items.emplace_back();
    bool classMode = false;
    bool emptyWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // Taken again for each byte, because emplace_back below may move the items.
        KyokiCondition::Item& item = condition.items.back();
        if (classMode) {
            if (ch != '|') {
                Append(item.cls, ch);
                continue;
            }
            // After an empty word form the next item takes its place.
            if (emptyWord)
                item = KyokiCondition::Item{};
            else
                condition.items.emplace_back();
            classMode = false;
        } else if (ch == '\t') {
            emptyWord = emptyWord || item.word.empty();
            classMode = true;
        } else if (ch == '*' && !keepStar) {
            // A "*" that ends the text is dropped like other stars, but it leaves an empty
            // alternative, which kyoki_window_contains finds at the first offset of a window.
            const bool alternativeStart = item.word.empty() || item.word.back() == '|';
            if (alternativeStart && i + 1 < text.size() && text[i + 1] == '|') {
                condition.always = true;
                condition.items.clear();
                return condition;
            }
        } else {
            Append(item.word, ch);
        }
    }
    return condition;
}

bool kyoki_window_contains(std::string_view sentence, std::size_t start, std::size_t end,
                           std::string_view wordForm) {
    std::vector<std::string_view> alternatives;
    // Forms after the fifteenth are not looked at. Without a further bar the length is huge, and
    // substr cuts it to the rest.
    for (std::size_t from = 0; alternatives.size() < kMaxAlternatives;) {
        const std::size_t bar = wordForm.find('|', from);
        alternatives.push_back(wordForm.substr(from, bar - from));
        if (bar == std::string_view::npos) break;
        from = bar + 1;
    }
    // The offset may equal the sentence size, where substr still gives an empty view; beyond that
    // it would throw.
    for (std::size_t at = start; at < end && at <= sentence.size(); at += 2) {
        const std::string_view rest = sentence.substr(at);
        for (const std::string_view alternative : alternatives) {
            if (rest.starts_with(alternative)) return true;
        }
    }
    return false;
}

bool kyoki_cond_test(std::string_view text, std::size_t start, std::string_view sentence,
                     std::size_t end) {
    const KyokiCondition condition = kyoki_cond_parse(text, false);
    if (condition.always) return true;
    for (const KyokiCondition::Item& item : condition.items) {
        if (kyoki_window_contains(sentence, start, end, item.word)) return true;
        // The word has to be する alone: for "する|行く" with class ss the stems are not tried.
        if (item.cls == "ss" && item.word == kSuru &&
            kyoki_window_contains(sentence, start, end, kSuruForms))
            return true;
        if (item.cls == "kk" && item.word == kKuru &&
            kyoki_window_contains(sentence, start, end, kKuruForms))
            return true;
    }
    return false;
}

bool kyoki_pair_check(std::size_t position, std::string_view sentence, const KyokiPair& pair) {
    const std::size_t k = pair.key.size();
    // An empty key would match anywhere. The position is checked before substr, which throws past
    // the end.
    if (k == 0 || position > sentence.size() || !sentence.substr(position).starts_with(pair.key))
        return false;
    const std::size_t end = sentence.size();
    const std::size_t after = position + k;
    // A key of 8 bytes at position 32 gives the start 32 - 8 - 18 = 6. Up to position 26 the
    // window starts at 0, which also keeps the unsigned subtraction from wrapping.
    const std::size_t nearStart =
        position > k + kNearBeforeBytes ? position - k - kNearBeforeBytes : 0;
    if (!pair.nearBefore.empty() &&
        !kyoki_cond_test(pair.nearBefore, nearStart, sentence, position))
        return false;
    if (!pair.nearAfter.empty() && !kyoki_cond_test(pair.nearAfter, after, sentence, end))
        return false;
    for (const std::string& condition : pair.before) {
        if (!condition.empty() && !kyoki_cond_test(condition, 0, sentence, position)) return false;
    }
    for (const std::string& condition : pair.after) {
        if (!condition.empty() && !kyoki_cond_test(condition, after, sentence, end)) return false;
    }
    return true;
}

std::string_view kyoki_form_name(std::uint32_t identity) {
    static constexpr std::string_view kNames[] = {"", "IMP", "INF", "TOINF", "ING", "CLS", "THAT"};
    // The shift binds before the mask: 0x10000334 gives 3, "TOINF". Codes 7 to 15 lie outside the
    // table.
    const std::uint32_t form = identity >> 8 & 0x0F;
    return form < std::size(kNames) ? kNames[form] : std::string_view();
}

void kyoki_apply(const CooccurrenceDictionary& dictionary, std::string_view sentence,
                 std::size_t position, LookupResult* results, int& count) {
    if (position >= sentence.size()) return;
    const std::vector<KyokiPair> pairs =
        dictionary.kyoki_pair_search(sentence.substr(position), kMaxPairs);
    // The pointers refer to `pairs`, which must stay unchanged until the results are written.
    std::vector<const KyokiPair*> accepted;  // longest key first
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
        if (kyoki_pair_check(position, sentence, *pair)) accepted.push_back(&*pair);
    }
    const int n = static_cast<int>(accepted.size());
    if (n < 1 || n > kMaxLookupResults) return;
    // From the last one down, so that no result is overwritten before it has moved.
    for (int i = count - 1; i >= 0; --i) results[i + n] = results[i];
    for (int i = 0; i < n; ++i) {
        const KyokiPair& pair = *accepted[i];
        LookupResult& result = results[i];
        result = LookupResult{};
        // Number 0x1234 with form 3 gives 0x10000334: the number keeps its low byte.
        result.address = kCooccurrenceWord | (static_cast<std::uint32_t>(pair.number) & 0xFF) |
                         (static_cast<std::uint32_t>(pair.form & 0x0F) << 8);
        // One byte is left for the terminator, and an odd limit is rounded down so that no
        // two-byte character is cut.
        const std::size_t keyBytes =
            std::min(pair.key.size(), sizeof result.word - 1) & ~std::size_t{1};
        std::memcpy(result.word, pair.key.data(), keyBytes);
        const std::size_t markBytes = std::min(pair.mark.size(), sizeof result.attribute - 1);
        std::memcpy(result.attribute, pair.mark.data(), markBytes);
        // The connection codes come from the registration rule of the mark.
        result.connectionKind = '0';
        result.length = static_cast<std::uint8_t>(keyBytes / 2);
    }
    count += n;
}

}  // namespace je
