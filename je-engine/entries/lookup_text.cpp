/*
 * Builds one text from the records that analysis found, with control bytes between headwords,
 * header fields, target lines and marks. dic_show_collect walks the records in order, drops
 * repeats, derives the dictionary form and passes it to word_reading, then feeds the target lines
 * into a ShowItems list that merges and sorts them. Look-ups and readings work on the stored
 * encoding, and normalize_euc_symbols is applied as the header is written. entry_word_encode does
 * the reverse for a word a caller gives.
 */
#include "je-engine/entries/lookup_text.h"

#include <algorithm>
#include <utility>

#include "je-engine/entries/entry_vocabulary.h"
#include "je-engine/entries/show_items.h"

namespace je {
namespace {

constexpr std::size_t kMaxReadingBytes = 264;
constexpr std::size_t kMaxStoredTextBytes = 131;
constexpr std::uint32_t kEntryNumberMask = 0x3FFFF;
constexpr char kHeadwordSeparator = '\x14';
constexpr char kFieldTerminator = '\x11';
constexpr char kLineSeparator = '\x13';
constexpr char kMarkSeparator = '\x12';

constexpr char kReferenceMark[] = "\xA2\xA8";  // ※
constexpr char kWildcardCode[] = "\xA3\xAF";
// A row's first byte is 0xA0 plus its number: 0xA0 + 13 = 0xAD, and 0xA0 + 85 = 0xF5.
constexpr unsigned char kRow13 = 0xAD;
constexpr unsigned char kStoredRow13 = 0xF5;

// Each two-byte character `from` becomes `to`, and a first byte `fromRow`
// becomes `toRow`.
void ReplaceSymbols(std::string& text, const char* from, const char* to, unsigned char fromRow,
                    unsigned char toRow) {
    // Moves by whole characters, one byte for ASCII and two otherwise, so `from` cannot match the
    // second half of one character plus the first half of the next. A lone last byte stays as it
    // is.
    for (std::size_t i = 0; i + 1 < text.size();) {
        const auto first = static_cast<unsigned char>(text[i]);
        if (first < 0x80) {
            ++i;
            continue;
        }
        if (text.compare(i, 2, from, 2) == 0) {
            text[i] = to[0];
            text[i + 1] = to[1];
        } else if (first == fromRow) {
            text[i] = static_cast<char>(toRow);
        }
        i += 2;
    }
}

// Kana rows start with 0xA4 and 0xA5, so a higher first byte counts as kanji, as 0xCD of 来 does.
// The step of two expects two-byte characters throughout.
bool HasKanji(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); i += 2)
        if (static_cast<unsigned char>(text[i]) > 0xA5) return true;
    return false;
}

// The word of a stored target line: up to its TAB, 0x01, 0x02 or line feed.
std::string DisplayWord(std::string_view text) {
    return std::string(text.substr(0, text.find_first_of("\t\x01\x02\n")));
}

// 来's reading is that of the form met, which analysis tells apart.
std::string KuruReading(const std::string& conjugation) {
    if (conjugation == "mi" || conjugation == "me") return "\xA4\xB3";  // こ
    if (conjugation == "yot") return "\xA4\xAD";                        // き
    return "\xA4\xAF";                                                  // く
}

}  // namespace

std::string normalize_euc_symbols(std::string text) {
    ReplaceSymbols(text, kWildcardCode, kReferenceMark, kStoredRow13, kRow13);
    return text;
}

bool entry_word_encode(std::string& word) {
    const std::string mark(kReferenceMark, 2);
    // Both refusals come before the replacement, so a refused word is left unchanged.
    if (word == mark || word.find(mark + mark) != std::string::npos) return false;
    ReplaceSymbols(word, kReferenceMark, kWildcardCode, kRow13, kStoredRow13);
    return true;
}

std::string word_reading(const ShowWordRecord& record, const std::string& dictionaryForm,
                         const ShowSources& sources) {
    // These checks come first, so even a headword in kana has no reading when its record has no
    // usable stored text.
    if (!record.storedText || record.storedText->empty() ||
        record.storedText->size() > kMaxStoredTextBytes || *record.storedText == "\xA4\xF3")  // ん
        return {};
    const std::string& headword = record.keyText;
    // The reading is that of the dictionary form: the stem's reading gets the
    // kana ending the part of speech adds.
    const std::string& form = dictionaryForm.starts_with(headword) ? dictionaryForm : headword;
    std::string reading;
    if (!HasKanji(headword)) {
        // Kana reads as itself, ending included: たべ with the form たべる gives たべる.
        reading = form;
    } else if (headword == "\xCD\xE8" && record.posCode == "\xA4\xAB\xCD\xE8") {  // 来, か来
        // Returns before the ending is added: 来 met as "mi" gives こ, although its dictionary form
        // is longer.
        return KuruReading(record.conjugationForm);
    } else {
        reading = *record.storedText;
        // No row keeps the stored reading, while an empty row means that the word shows no reading
        // at all.
        if (sources.reading) {
            if (auto found = sources.reading(headword + '\t' + record.posCode)) {
                if (found->empty()) return {};
                reading = std::move(*found);
            }
        }
        // Adds what the form has beyond the stored key, if that is kana: key 書, form 書き and
        // reading か give かき. A tail with kanji is left out, since its reading is unknown here.
        if (form.size() > record.storedKey.size() && form.starts_with(record.storedKey) &&
            !HasKanji(std::string_view(form).substr(record.storedKey.size())))
            reading += form.substr(record.storedKey.size());
    }
    // A reading that is too long is dropped whole, not cut, so no character is split.
    return reading.size() >= kMaxReadingBytes ? std::string() : reading;
}

std::string dic_show_collect(const std::vector<ShowWordRecord>& records,
                             const ShowSources& sources) {
    std::string text;
    std::vector<std::pair<std::uint32_t, std::string>> shown;
    for (const auto& record : records) {
        if (record.keyText.empty() || !record.hasEntry || record.entryNumber == 0) continue;
        // Only the low 18 bits identify an entry: 0x40005 and 5 under the same code are one
        // headword, and the first record met is shown.
        const std::pair<std::uint32_t, std::string> key{record.entryNumber & kEntryNumberMask,
                                                        record.posCode};
        if (std::find(shown.begin(), shown.end(), key) != shown.end()) continue;
        shown.push_back(key);

        std::string name;
        const int row = pos_display_name(record.posCode, name);
        // Stays in the stored encoding, because word_reading compares it with keyText and
        // storedKey; only the header gets a normalized copy.
        std::string form = record.keyText;
        dict_form_ending_append(form, row, record.posCode);
        const bool prioritised = sources.prioritised && sources.prioritised(record);
        const bool masked = !record.idwYes && sources.masked && sources.masked(record);
        if (!text.empty()) text += kHeadwordSeparator;
        // Eight fields, each closed by the terminator even when empty, so a field's position is
        // fixed and the target lines start right after the eighth.
        for (const std::string& field :
             {normalize_euc_symbols(record.keyText), record.posCode, record.analysisCode,
              std::string(prioritised ? "*" : " "), std::string(masked ? "#" : " "),
              normalize_euc_symbols(form), name, word_reading(record, form, sources)}) {
            text += field;
            text += kFieldTerminator;
        }

        ShowItems items;
        auto add = [&](const std::vector<std::string>& texts, bool withFields) {
            for (const auto& stored : texts) {
                const std::string marks = tw_source_marks(stored);
                TargetFieldCodes fields;
                if (withFields) fields = tw_field_codes_parse(stored, sources.fieldCode);
                // The highest priority among the line's codes counts, and never less than 0.
                int fieldPriority = 0;
                if (sources.fieldPriority)
                    for (const std::string& code : fields.codes)
                        fieldPriority = std::max(fieldPriority, sources.fieldPriority(code));
                items.Add(DisplayWord(stored), marks,
                          tw_show_priority(marks, fieldPriority, !fields.codes.empty(),
                                           fields.exclusive, sources.fieldOnly));
            }
        };
        if (sources.templateTexts) {
            // Templates go first because the first spelling met is the one shown: "eat★" here and
            // "eat" from a dictionary become one line, "eat★".
            add(sources.templateTexts(record, 'g'), false);
            add(sources.templateTexts(record, 'y'), false);
        }
        // Only the translation dictionaries' texts carry field codes.
        add(record.dictionaryTexts, true);
        // Priority 0 lies below the 200 that tw_show_priority gives at least, so these words end
        // the list. A word already listed keeps its higher place and only gains the mark.
        if (sources.cooccurrence)
            for (const auto& word : sources.cooccurrence(record, form))
                items.Add(DisplayWord(word), "(k)", 0);
        bool first = true;
        for (const auto& item : items.Ordered()) {
            if (!first) text += kLineSeparator;
            first = false;
            text += item.word;
            text += kMarkSeparator;
            text += item.marks;
        }
    }
    return text;
}

}  // namespace je
