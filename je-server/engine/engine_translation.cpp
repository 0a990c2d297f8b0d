// Sentence translation, alternatives, the first sentence and word candidates:
// the wrapper's operations that read the engine's result records.
#include <algorithm>
#include <cstring>

#include "engine-server/frame/dictionary_kinds.h"
#include "je-server/engine/engine_text.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kShiftJIS = 932;
// Values for the source part of speech that mark a sentence taken from a translation memory. The
// similarity is added to the second, so 80 gives 65082; TranslateSentence recognises both kinds by
// being at least 65001.
constexpr int kWholeMemorySentence = 65001;
constexpr int kSimilarMemorySentence = 65002;
// Base for the target part of speech of an edited sentence: 1 is added for pre-editing and 2 for
// post-editing, so both together give 65003. The sums overlap the memory values above but stand in
// another field.
constexpr int kEditedSentence = 65000;

// An absent text becomes an empty one, so callers need no null check of their own.
std::u16string Wide(const char* text) {
    return text ? MultiByteToWide(kShiftJIS, text) : std::u16string();
}

bool Present(const char* text) { return text && *text; }

// Code-point positions of the engine's image turned into UTF-16 ranges of the
// caller's text.
class SpanMap {
  public:
    explicit SpanMap(std::u16string_view text) : offsets_(CodePointOffsets(text)) {}
    // Start and end are both limited to the last offset, which is the text's length, so a count
    // that runs past the text gives a shorter or empty range. With offsets 0, 2, 3, Range(0, 1) is
    // {0, 2} and Range(1, 1) is {2, 1}.
    WordRange Range(std::size_t start, std::size_t length) const {
        std::size_t last = offsets_.size() - 1;
        std::size_t from = std::min(start, last), to = std::min(start + length, last);
        return {std::int32_t(offsets_[from]), std::int32_t(offsets_[to] - offsets_[from])};
    }

  private:
    std::vector<std::size_t> offsets_;
};

// Ties one source range to one target range. ConvertResult passes the index of the translation as
// dictWordLen for single words and -1 for a whole sentence.
SharedWordEntry MakeEntry(WordRange source, WordRange target, int sourcePOS, int dictID,
                          int dictWordLen) {
    SharedWordEntry entry;
    entry.sourceRanges = {source};
    entry.targetRanges = {target};
    entry.SetDictID(dictID);
    entry.SetSourcePOS(sourcePOS);
    entry.SetTargetPOS(0);
    entry.SetDictWordLen(dictWordLen);
    return entry;
}

}  // namespace

// The tests run from top to bottom and the first that holds decides, so their order matters: a
// name whose second character is 固 gives 2 even if it begins with 五, which alone would give 4.
// Names that match nothing, such as 感動, give 0, because 動 has to be the whole name.
int HalvornEngineWrapper::PosCodeFromName(std::string_view shiftJISName) {
    std::u16string name = MultiByteToWide(kShiftJIS, shiftJISName);
    auto is = [&](std::u16string_view other) { return name == other; };
    char16_t first = name.empty() ? 0 : name[0], second = name.size() > 1 ? name[1] : 0;
    if (name.empty()) return 0;
    if (is(u"名")) return 1;
    if (is(u"固名") || second == u'固') return 2;
    if (is(u"サ名") || is(u"両名")) return 3;
    if (is(u"動") || std::u16string_view(u"五下上かさ").find(first) != std::u16string_view::npos)
        return 4;
    if (is(u"形")) return 5;
    if (is(u"形動") || is(u"容")) return 6;
    if (is(u"副") || first == u'副') return 7;
    if (is(u"接続") || is(u"接")) return 8;
    if (is(u"連体") || first == u'連') return 9;
    if (is(u"接頭") || first == u'頭') return 11;
    if (is(u"別尾")) return 13;
    if (is(u"接尾") || first == u'尾') return 12;
    if (is(u"冠")) return 10;
    if (is(u"機能")) return 14;
    return 0;
}

// A tag without a well-formed pair of parentheses means the system dictionary. Otherwise the name
// between them is looked up in the record's table for a file name, and its first letter chooses
// the suffix: "x(u1)" with the table entry u1, mine is the user dictionary mine.
int HalvornEngineWrapper::DictIDFromTag(const char* tag, const DictionaryTagEntry* table) const {
    if (!tag || !table) return kNoDictionary;
    std::string_view text = tag;
    std::size_t open = text.find('('), close = text.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return FindDictionaryByFileName("", JEDictionarySuffixes().system);
    std::string_view name = text.substr(open + 1, close - open - 1);
    const char* fileName = nullptr;
    for (const DictionaryTagEntry* entry = table; Present(entry->tagName); ++entry)
        if (EqualsIgnoringAsciiCase(entry->tagName, name)) {
            fileName = entry->fileName;
            break;
        }
    // Ruling out the empty name here is what allows name[0] to be read below.
    if (name.empty() || !Present(fileName)) return kNoDictionary;
    switch (name[0]) {
        case 'c':
            return FindDictionaryByFileName("", JEDictionarySuffixes().system);
        case 't':
            return FindDictionaryByFileName(fileName, JEDictionarySuffixes().technical);
        case 'u':
            return FindDictionaryByFileName(fileName, JEDictionarySuffixes().user);
        default:
            return kNoDictionary;
    }
}

// Turns one record into text and, when entries is given, into alignment entries. A memory hit
// comes first, then a similar memory sentence, then the word lists. With entries the result begins
// with the source's leading white space; without, it is the bare sentence, so that later sentences
// can be appended.
std::u16string HalvornEngineWrapper::ConvertResult(std::u16string_view preEditedSource,
                                                   std::string_view engineText,
                                                   int translationIndex,
                                                   const EngineResultRecord& record,
                                                   SharedWordEntries* entries) {
    std::u16string image = FullWidthImage(engineText);
    SpanMap spans(preEditedSource);
    std::u16string output = LeadingWhiteSpace(preEditedSource);
    // Counts the leading white space in characters, which makes it the place in the image where
    // the sentence begins: 1 for " 猫が好き".
    std::size_t w = CodePointOffsets(output).size() - 1;
    std::size_t spanLength = MatchedLength(Wide(record.sourceText), image, w);
    std::u16string target = Wide(record.targetText);

    // Searches the memories once more for the source span, at the given threshold, to learn which
    // memory file it is in. A search with score 0 goes on with an empty name.
    auto memoryIndex = [&](int threshold) {
        WordRange span = spans.Range(w, spanLength);
        std::string spanText =
            WideToMultiByte(kShiftJIS, preEditedSource.substr(span.start, span.length));
        jemt_tm_search_record found{};
        Check(entry_.mt_tm_find_str_ex(1, 0, threshold, spanText.c_str(), &found));
        std::string memory = found.score != 0 && found.memory ? found.memory : "";
        return FindDictionaryByFileName(memory, JEDictionarySuffixes().tma);
    };
    auto wholeSentence = [&](std::u16string sentence, int sourcePOS, int threshold) {
        // Leaving early also spares the second memory search, which serves the entry alone.
        if (!entries) return sentence;
        int dictID = memoryIndex(threshold);
        // The target range starts behind the white space that output holds so far, as the returned
        // text has it in front of the sentence.
        entries->push_back(MakeEntry(spans.Range(w, spanLength),
                                     {std::int32_t(output.size()), std::int32_t(sentence.size())},
                                     sourcePOS, dictID, -1));
        return output + sentence;
    };

    if (record.memoryHit > 0) return wholeSentence(target, kWholeMemorySentence, 100);
    if (record.similarity != 0) {
        char* made = nullptr;
        Check(entry_.mt_tm_make_tgt(1, record.sourceText ? record.sourceText : "", &made,
                                    record.similarSource ? record.similarSource : "",
                                    record.similarTarget ? record.similarTarget : ""));
        // An empty or absent result of mt_tm_make_tgt falls back on the similar sentence's stored
        // translation.
        std::u16string sentence = Present(made) ? Wide(made) : Wide(record.similarTarget);
        return wholeSentence(sentence, kSimilarMemorySentence + record.similarity,
                             record.similarity);
    }
    if (!entries) return target;
    // partners, partnerTexts and placed share their indexes, so an element must not be left out of
    // one alone.
    std::vector<const TargetWordRecord*> partners;
    std::vector<std::u16string> partnerTexts;
    for (const TargetWordRecord* partner = record.targetWords; partner && partner->text;
         ++partner) {
        partners.push_back(partner);
        partnerTexts.push_back(Wide(partner->text));
    }
    const std::vector<std::size_t> placed = PlaceWordsInText(target, partnerTexts);
    std::size_t consumed = 0;
    for (const SourceWordRecord* word = record.sourceWords;
         word && word->text && word->linkId != kSourceWordsEndLink; ++word) {
        // Counted in characters of the image; spans turns it into UTF-16 units when the entry is
        // made.
        std::size_t start = w + consumed;
        std::size_t length = MatchedLength(Wide(word->text), image, start);
        // The first target word with the same link id settles the matter: a source word gets one
        // entry at most, even if more target words carry its link.
        for (std::size_t i = 0; i < partners.size(); ++i) {
            if (partners[i]->linkId != word->linkId) continue;
            // A word the English does not hold gets no entry rather than a wrong one.
            if (placed[i] != std::u16string_view::npos)
                entries->push_back(MakeEntry(
                    spans.Range(start, length),
                    {std::int32_t(output.size() + placed[i]), std::int32_t(partnerTexts[i].size())},
                    PosCodeFromName(word->posName ? word->posName : ""),
                    DictIDFromTag(partners[i]->dictionaryTag, record.tags), translationIndex));
            break;
        }
        // Words without a partner have to be counted too. In 猫が好き, が has none, yet 好き must start
        // at 2.
        consumed += length;
    }
    return output + target;
}

std::u16string HalvornEngineWrapper::TranslateSentence(std::u16string_view source,
                                                       SharedWordEntries& entries,
                                                       int fuzzyStrength) {
    // The engine works on one current source, and the texts in a record last until its next
    // translation call, so the lock has to cover everything from mt_set_src to the last use of a
    // record.
    std::lock_guard own(ownLock_);
    RestoreStyleSettings();
    std::u16string edited(source);
    bool preEdited = preEditor_.ApplyEntriesToSource(source, &edited);
    if (!preEdited) edited = source;
    // The replacement works on Shift-JIS codes and so comes after the conversion. It swaps two
    // bytes for two, which leaves the character count as it was.
    std::string engineText = ReplaceBoxDrawingMarkers(WideToMultiByte(kShiftJIS, edited));
    Check(entry_.mt_set_src(1, engineText.c_str()));

    SharedWordEntries local;
    std::u16string translation;
    bool any = false;
    // Each call returns the next sentence of the source until a record comes back without source
    // text. The first sentence alone brings entries and the leading white space; the others add
    // just their English.
    for (bool first = true;; first = false) {
        // A new, zeroed record each time: texts left from the call before would keep the loop from
        // ending.
        EngineResultRecord record{};
        if (fuzzyStrength > 0) {
            int params[2] = {fuzzyStrength, 0};
            Check(entry_.mt_exc_trans_and_chktm(1, 0, params, &record));
        } else {
            Check(entry_.mt_exc_trans(1, 0, &record));
        }
        if (!Present(record.sourceText)) break;
        any = true;
        translation += ConvertResult(edited, engineText, 0, record, first ? &local : nullptr);
    }
    // When the engine cuts no sentence at all, the result is the leading white space, and the rest
    // of the source is not copied.
    if (!any) translation = LeadingWhiteSpace(edited);

    std::u16string final = translation;
    bool postEdited = postEditor_.ApplyEntriesToTranslation(edited, translation, &final);
    if (!postEdited) final = translation;

    if (preEdited || postEdited) {
        std::u16string sourceSpace = LeadingWhiteSpace(source),
                       targetSpace = LeadingWhiteSpace(final);
        SharedWordEntry whole;
        whole.sourceRanges = {
            {std::int32_t(sourceSpace.size()), std::int32_t(source.size() - sourceSpace.size())}};
        whole.targetRanges = {
            {std::int32_t(targetSpace.size()), std::int32_t(final.size() - targetSpace.size())}};
        // An edit does not hide that the sentence came from a memory: a single memory entry hands
        // its mark and its dictionary on to the whole one.
        bool fromMemory = local.size() == 1 && local[0].GetSourcePOS() >= kWholeMemorySentence;
        whole.SetSourcePOS(fromMemory ? local[0].GetSourcePOS() : 0);
        whole.SetDictID(fromMemory ? local[0].GetDictID() : kNoDictionary);
        whole.SetTargetPOS(kEditedSentence + (preEdited ? 1 : 0) + (postEdited ? 2 : 0));
        whole.SetDictWordLen(-1);
        entries.push_back(std::move(whole));
    } else {
        // Entries are appended, and what the caller already has in the list stays.
        entries.insert(entries.end(), local.begin(), local.end());
    }
    return final;
}

// Gives the translations from index 1 on; index 0 is the normal one and is skipped. texts and
// entries are filled in step, and both stay empty for an empty or all-ASCII source.
void HalvornEngineWrapper::TranslateAlternatives(int count, std::u16string_view source,
                                                 std::vector<std::u16string>& texts,
                                                 std::vector<SharedWordEntries>& entries) {
    texts.clear();
    entries.clear();
    if (source.empty() || IsAllAscii(source)) return;
    std::lock_guard own(ownLock_);
    RestoreStyleSettings();
    std::u16string edited(source);
    bool preEdited = preEditor_.ApplyEntriesToSource(source, &edited);
    if (!preEdited) edited = source;
    std::string engineText = ReplaceBoxDrawingMarkers(WideToMultiByte(kShiftJIS, edited));
    Check(entry_.mt_set_src(1, engineText.c_str()));
    EngineResultRecord records[4]{};
    int n = 0;
    // As an unsigned number a negative count becomes huge and is cut to 4 like any large one, the
    // size of records.
    unsigned wanted = std::min(static_cast<unsigned>(count), 4u);
    Check(entry_.mt_exc_trans_mx(1, 0, records, int(wanted), &n));
    for (int i = 1; i < std::min(n, 4); ++i) {
        SharedWordEntries fresh;
        std::u16string text = ConvertResult(edited, engineText, i, records[i], &fresh);
        bool postEdited = false;
        if (!text.empty()) {
            std::u16string final;
            postEdited = postEditor_.ApplyEntriesToTranslation(edited, text, &final);
            if (postEdited) text = final;
        }
        texts.push_back(text);
        // An edited alternative gets an empty list rather than none, so that entries[i] still
        // belongs to texts[i].
        entries.push_back(preEdited || postEdited ? SharedWordEntries() : std::move(fresh));
    }
}

std::u16string HalvornEngineWrapper::GetFirstSentence(std::u16string_view text) {
    std::lock_guard own(ownLock_);
    std::u16string joined(text);
    // Line breaks that follow a full-width ! or ? become blanks for the engine: "猫！\r\n犬" is sent
    // as "猫！  犬". One character replaces one, so lengths found in the engine's text hold for the
    // caller's.
    for (std::size_t i = 1; i < joined.size(); ++i) {
        if (joined[i] != u'\r' && joined[i] != u'\n') continue;
        std::size_t j = i;
        // Blanks are stepped over as well because the \r of a pair has already been turned into
        // one when its \n is reached.
        while (j > 0 && (joined[j - 1] == u'\r' || joined[j - 1] == u'\n' || joined[j - 1] == u' '))
            --j;
        if (j > 0 && (joined[j - 1] == u'\uFF01' || joined[j - 1] == u'\uFF1F')) joined[i] = u' ';
    }
    std::string engineText = WideToMultiByte(kShiftJIS, joined);
    Check(entry_.mt_set_src(1, engineText.c_str()));
    EngineResultRecord record{};
    Check(entry_.mt_get_src_sent(1, &record));
    if (!Present(record.sourceText)) return std::u16string(text);
    std::u16string space = LeadingWhiteSpace(text);
    std::size_t w = CodePointOffsets(space).size() - 1;
    std::size_t length = MatchedLength(Wide(record.sourceText), FullWidthImage(engineText), w);
    // The sentence is cut from the caller's own text, so its half-width characters and line breaks
    // come back unchanged.
    WordRange range = SpanMap(text).Range(w, length);
    return space + std::u16string(text.substr(range.start, range.length));
}

// Lists the translations of the word that starts at position, a UTF-16 offset into sentence: first
// the one in use, then the engine's candidates, numbered from 1. If learn is one of those numbers,
// that candidate is memorized as the preferred choice and the list ends before it.
std::vector<WordCandidate> HalvornEngineWrapper::GetWordCandidates(int translationIndex,
                                                                   std::u16string_view sentence,
                                                                   int position, int learn) {
    std::lock_guard own(ownLock_);
    RestoreStyleSettings();
    std::vector<WordCandidate> list;
    std::string engineText = WideToMultiByte(kShiftJIS, sentence);
    Check(entry_.mt_set_src(1, engineText.c_str()));
    EngineResultRecord records[4]{};
    int n = 0;
    // All four translations are requested whatever the index, which is then checked against the
    // number that came back.
    Check(entry_.mt_exc_trans_mx(1, 0, records, 4, &n));
    if (translationIndex < 0 || translationIndex >= std::min(n, 4) ||
        !Present(records[translationIndex].sourceText))
        return list;
    const EngineResultRecord& record = records[translationIndex];
    std::u16string image = FullWidthImage(engineText);
    SpanMap spans(sentence);
    // Starts at 0 without skipping white space, so blanks in front would be counted into the first
    // word.
    std::size_t consumed = 0;
    for (const SourceWordRecord* word = record.sourceWords;
         word && word->text && word->linkId != kSourceWordsEndLink; ++word) {
        std::size_t length = MatchedLength(Wide(word->text), image, consumed);
        // The position has to be the very start of a word; one inside a word finds nothing, and
        // the list stays empty.
        if (spans.Range(consumed, 0).start != position) {
            consumed += length;
            continue;
        }
        int srcPOS = PosCodeFromName(word->posName ? word->posName : "");
        const TargetWordRecord* partner = record.targetWords;
        while (partner && partner->text && partner->linkId != word->linkId) ++partner;
        // The search may have stopped at the end mark; setting null makes "no partner" a single
        // case for the code below.
        if (partner && !partner->text) partner = nullptr;
        if (partner)
            list.push_back({Wide(word->text), Wide(partner->text), srcPOS, 0, 0,
                            DictIDFromTag(partner->dictionaryTag, record.tags), 1});
        char** candidates = nullptr;
        Check(entry_.mt_get_twcand_mx(1, translationIndex, word->linkId, &candidates));
        // The engine declares an array of char pointers; four in a row make up one
        // WordCandidateRecord.
        auto* candidate = reinterpret_cast<const WordCandidateRecord*>(candidates);
        for (int number = 1; candidate && candidate->text; ++candidate, ++number) {
            if (number == learn) {
                Check(entry_.mt_memorize_tw_preference(1, 0, word->learningText, word->posName,
                                                       partner ? partner->learningText1 : nullptr,
                                                       partner ? partner->learningText2 : nullptr,
                                                       candidate->learningText1,
                                                       candidate->learningText2, nullptr));
                break;
            }
            list.push_back({Wide(word->text), Wide(candidate->text), srcPOS, 0, 0,
                            DictIDFromTag(candidate->dictionaryTag, record.tags), 1});
        }
        break;
    }
    return list;
}
