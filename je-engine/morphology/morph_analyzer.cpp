#include "je-engine/morphology/morph_analyzer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>

#include "je-engine/morphology/leading_alnum_run.h"
#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

constexpr std::uint16_t kHiraganaRi = 0xA4EA;  // り
constexpr std::uint16_t kHiraganaPe = 0xA4DA;  // ぺ
constexpr std::uint16_t kKatakanaRi = 0xA5EA;  // リ
constexpr std::uint16_t kKatakanaPe = 0xA5DA;  // ペ
constexpr std::uint16_t kHiraganaBe = 0xA4D9;  // べ
constexpr std::uint16_t kKatakanaBe = 0xA5D9;  // ベ
constexpr std::uint16_t kHiraganaHe = 0xA4D8;  // へ
constexpr std::uint16_t kKatakanaHe = 0xA5D8;  // ヘ
constexpr std::uint16_t kLongVowel = 0xA1BC;   // ー
constexpr std::uint16_t kBoxDash = 0xA8A1;     // ─
constexpr std::uint16_t kMinus = 0xA1DD;       // −

// Eight characters of a sentence as stored, two bytes each, a unit a
// character: the characters the normalisation changes are looked for eight
// at a time, and a character is looked at alone only where one is found.
using CharLanes = std::uint16_t __attribute__((vector_size(16)));
constexpr std::size_t kLaneBytes = sizeof(CharLanes);
constexpr bool kLeadLow = std::endian::native == std::endian::little;

// A character (lead byte high) as its unit in CharLanes: the bytes as
// stored, lead first, read in the machine's order.
constexpr std::uint16_t LaneUnit(std::uint16_t ch) {
    return kLeadLow ? static_cast<std::uint16_t>(ch << 8 | ch >> 8) : ch;
}

// The eight characters from byte `at`; past the end of the text the lanes
// hold a kanji, which no scan looks for.
CharLanes LoadChars(std::string_view chars, std::size_t at) {
    CharLanes lanes;
    const std::size_t left = chars.size() - at;
    if (left >= kLaneBytes) {
        std::memcpy(&lanes, chars.data() + at, kLaneBytes);
        return lanes;
    }
    // The last characters of most sentences: a few, one at a time.
    constexpr std::uint16_t kKanji = 0xB0B0;
    lanes = CharLanes{} + kKanji;
    for (std::size_t byte = 0; byte < left; byte += 2)
        std::memcpy(reinterpret_cast<char*>(&lanes) + byte, chars.data() + at + byte, 2);
    return lanes;
}

// Calls `visit` with the byte offset of each character whose lane holds
// true in `mask`, in text order, for the eight from byte `at`.
template <typename Mask, typename Visit>
void ForEachTrueLane(const Mask& mask, std::size_t at, const Visit& visit) {
    static_assert(sizeof mask == kLaneBytes);
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    // One bit a lane: the lowest of its sixteen.
    constexpr std::uint64_t kLaneBits = 0x0001000100010001ull;
    for (std::size_t half = 0; half < 2; ++half) {
        for (std::uint64_t bits = halves[half] & kLaneBits; bits != 0; bits &= bits - 1)
            visit(at + half * 8 + static_cast<std::size_t>(std::countr_zero(bits)) / 8);
    }
}

}  // namespace

MorphAnalyzer::MorphAnalyzer(BunsetsuTables& tables, const TranslationDictionaries& dictionaries,
                             bool verbose, std::ostream& out)
    : tables_(tables),
      dictionaries_(dictionaries),
      properties_(std::make_unique<PropArea>()),
      sharedSets_(*properties_),
      lattice_(verbose, out),
      lookup_(dictionaries),
      registration_(tables, lattice_, sentence_, verbose, out),
      sentenceLookup_(tables, lookup_, registration_, lattice_, sentence_, verbose, out),
      expansion_(dictionaries, tables, lattice_, verbose, out),
      places_(
          tables.PlaceNames(), registration_, lattice_, sentence_,
          [this](std::string_view reading) { return ReadingLetters(reading); }, verbose, out),
      properNouns_(verbose, out),
      properNounWords_(properNouns_, registration_, lattice_, sentence_),
      unknownRules_(tables, lattice_, properties_.get()),
      nameRules_(lattice_, sentence_),
      reductionRule_(tables, *properties_),
      reduction_(lattice_, reductionRule_),
      wordForms_(lattice_, sentence_, *properties_, verbose, out),
      latticeProperties_(lattice_, *properties_, verbose, out),
      undefinedWords_(
          registration_, lattice_, sentence_,
          [this](int word) { expansion_.romanize_katakana(word); }, verbose, out),
      kanjiNames_(
          registration_, undefinedWords_, lattice_, sentence_, latticeProperties_,
          [this](std::uint16_t ch) { return tables_.IsKanjiNumeral(ch); }, verbose, out),
      numberJoins_(tables, lattice_, latticeProperties_),
      katakanaEstimation_(lattice_, sentence_, latticeProperties_, verbose, out),
      deletionRules_(tables, undefinedWords_, lattice_, sentence_, latticeProperties_),
      alphabeticJoins_(
          lattice_, latticeProperties_,
          [this](std::uint16_t ch) { return tables_.IsKanjiNumeral(ch); }, verbose, out) {
    registration_.SetDictionaries(&dictionaries);
    prop_area_reset(*properties_);
    registration_.SetPropertyArea(properties_.get());
    sentenceLookup_.SetKatakanaSupport(&reduction_, properties_.get());
    expansion_.SetDigitGroups(&registration_.DigitGroups());
    expansion_.SetPropertySets(&sharedSets_);
    wordForms_.SetPropertySets(&sharedSets_);
    wordForms_.SetExpansion(&expansion_);
}

void MorphAnalyzer::ResetProperties() {
    prop_area_reset(*properties_);
    sharedSets_.Forget();
}

void MorphAnalyzer::ReleaseProperties() {
    // Cells live for one sentence; a new sentence starts with a fresh area
    // once the old cells take up half of it, so resets stay rare.
    if (properties_->cellCount > kPropCells / 2) {
        prop_area_reset(*properties_);
        sharedSets_.Forget();
    }
}

void MorphAnalyzer::SetMaskSwitch(bool on, const MaskDictionary* mask) {
    lookup_.SetMaskSwitch(on, mask);
    properNounWords_.SetMask(on ? mask : nullptr);
}

void MorphAnalyzer::BeginProperNouns() {
    if (dictionaries_.IsOpen() != properNouns_.IsOpen()) {
        if (dictionaries_.IsOpen())
            properNouns_.Open();
        else
            properNouns_.Close();
    }
    properNouns_.BeginSentence();
}

std::string MorphAnalyzer::ReadingLetters(std::string_view reading) {
    std::string katakana(reading);
    for (std::size_t at = 0; at + 1 < katakana.size(); at += 2) {
        if (static_cast<std::uint8_t>(katakana[at]) == 0xA4) katakana[at] = static_cast<char>(0xA5);
    }
    std::string letters = expansion_.RomanizedText(katakana, true);
    for (std::size_t i = 1; i < letters.size(); ++i)
        if (letters[i - 1] != ' ')
            letters[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(letters[i])));
    return letters;
}

bool MorphAnalyzer::SetSentence(std::string_view euc) {
    if (euc.size() % 2 != 0 || euc.size() / 2 > kMaxSentenceChars) return false;
    // Every byte of a two-byte character has its top bit: eight at a time.
    constexpr std::uint64_t kTopBits = 0x8080808080808080ull;
    std::size_t at = 0;
    for (; at + 8 <= euc.size(); at += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, euc.data() + at, 8);
        if ((bytes & kTopBits) != kTopBits) return false;
    }
    for (; at < euc.size(); ++at) {
        if (static_cast<std::uint8_t>(euc[at]) < 0x80) return false;
    }
    sentence_.sentence_chars.assign(euc);
    sentence_.sentence_char_flags.assign(euc.size() / 2, 0);
    return true;
}

void MorphAnalyzer::SetChar(int n, std::uint16_t ch) {
    sentence_.sentence_chars[2 * n] = static_cast<char>(ch >> 8);
    sentence_.sentence_chars[2 * n + 1] = static_cast<char>(ch & 0xFF);
}

bool MorphAnalyzer::normalize_sentence_chars() {
    // A character is changed in place: the bytes stay where they are. Only
    // five characters are ever changed, and a change makes none of them:
    // those found in a block are worked through before the next is read.
    // A character changes only when it is worked through, and the one after
    // a lookalike left as it is never becomes katakana (a lookalike after a
    // hiragana stays): whether a lookalike is left beside katakana is known
    // when it is worked through.
    bool left = false;
    const std::string_view chars = sentence_.sentence_chars;
    for (std::size_t at = 0; at < chars.size(); at += kLaneBytes) {
        const CharLanes lanes = LoadChars(chars, at);
        const auto found = (lanes == LaneUnit(kBoxDash)) | (lanes == LaneUnit(kHiraganaRi)) |
                           (lanes == LaneUnit(kHiraganaPe)) | (lanes == LaneUnit(kHiraganaBe)) |
                           (lanes == LaneUnit(kKatakanaHe));
        ForEachTrueLane(found, at, [&](std::size_t byte) {
            left = NormalizeChar(static_cast<int>(byte / 2)) || left;
        });
    }
    return left;
}

bool MorphAnalyzer::NormalizeChar(int n) {
    const std::uint16_t ch = sentence_.Char(n);
    const int before = n > 0 ? sentence_.Char(n - 1) >> 8 : 0;
    const int after = sentence_.Char(n + 1) >> 8;
    const bool lookalike = ch == kHiraganaRi || ch == kHiraganaPe;
    if (ch == kBoxDash && before == 0xA3 && after == 0xA3) {
        SetChar(n, kMinus);
    } else if (lookalike && n > 0 && IsKatakanaAt(n - 1) && IsKatakanaAt(n + 1)) {
        SetChar(n, ch == kHiraganaRi ? kKatakanaRi : kKatakanaPe);
    } else if (ch == kHiraganaPe && IsKatakanaAt(n + 1) && !(before >= 0xA3 && before <= 0xA5)) {
        SetChar(n, kKatakanaPe);
    } else if (ch == kHiraganaBe && n > 0 && IsKatakanaAt(n - 1) &&
               (IsKatakanaAt(n + 1) || sentence_.Char(n + 1) == kLongVowel)) {
        SetChar(n, kKatakanaBe);
    } else if (ch == kKatakanaHe && n > 1 && IsKatakanaAt(n - 1) &&
               (IsKatakanaAt(n - 2) || sentence_.Char(n - 2) == kLongVowel) &&
               !IsKatakanaAt(n + 1) && sentence_.Char(n + 1) != kLongVowel) {
        // No katakana word ends in ヘ after a word of its own: the particle
        // typed in katakana (ページヘ).
        SetChar(n, kHiraganaHe);
    } else {
        return lookalike && ((n > 0 && IsKatakanaAt(n - 1)) || IsKatakanaAt(n + 1));
    }
    return false;
}

bool MorphAnalyzer::fix_kana_lookalikes() {
    bool changed = false;
    for (int w = 1; w < lattice_.count(); ++w) {
        const SourceWord& word = lattice_[w];
        // Both lookalikes are hiragana: their lead byte turns most words away.
        if (word.surface[0] != '\xA4' || !word.Live() || !FieldIs(word.category, kMixedUnknown))
            continue;
        const std::string_view surface = word.surface;
        if (surface.size() != 2) continue;
        const std::uint16_t ch = EucCode(surface, 0);
        if (ch != kHiraganaRi && ch != kHiraganaPe) continue;
        const int n = word.start - 1;
        if ((n > 0 && IsKatakanaAt(n - 1)) || IsKatakanaAt(n + 1)) {
            SetChar(n, ch == kHiraganaRi ? kKatakanaRi : kKatakanaPe);
            changed = true;
        }
    }
    return changed;
}

namespace {

// The triggers FindTriggers reads off a character, one bit each, so that a
// character adds its own without a branch: the rows of a sentence's
// characters change from one to the next as no predictor knows.
enum TriggerBit : std::uint16_t {
    kDigitBit = 1 << 0,
    kKatakanaBit = 1 << 1,
    kMiddleDotBit = 1 << 2,
    kWaveBit = 1 << 3,
    kAlnumBit = 1 << 4,
    kMarkerBit = 1 << 5,
    kOpenParenBit = 1 << 6,
    kOpenBracketBit = 1 << 7,
    kApostropheBit = 1 << 8,
    kDoubledSymbolBit = 1 << 9,
};

// By lead byte: row 0xA5 (katakana), rows 0xA3 and 0xA6 (letters, digits,
// Greek) and the bytes below 0xA0 (markers).
constexpr std::array<std::uint16_t, 256> kLeadTriggers = [] {
    std::array<std::uint16_t, 256> bits{};
    for (int lead = 0; lead < 0xA0; ++lead) bits[lead] = kMarkerBit;
    bits[0xA5] = kKatakanaBit;
    bits[0xA3] = kAlnumBit;
    bits[0xA6] = kAlnumBit;
    return bits;
}();

// By trail byte, for row 0xA1 (symbols).
constexpr std::array<std::uint16_t, 256> kSymbolTriggers = [] {
    std::array<std::uint16_t, 256> bits{};
    bits[0xA6] = kMiddleDotBit;                    // ・
    bits[0xC1] = kWaveBit;                         // 〜
    bits[0xCA] = kOpenParenBit | kOpenBracketBit;  // （
    for (const int trail : {0xCC, 0xCE, 0xD0, 0xD2, 0xDA})
        bits[trail] = kOpenBracketBit;                                        // 〔 ［ ｛ 〈 【
    for (const int trail : {0xAD, 0xC6, 0xC7}) bits[trail] = kApostropheBit;  // ´ ‘ ’
    return bits;
}();

// By trail byte, for row 0xA3 (letters and digits).
constexpr std::array<std::uint16_t, 256> kLetterTriggers = [] {
    std::array<std::uint16_t, 256> bits{};
    for (int trail = 0xB0; trail <= 0xB9; ++trail) bits[trail] = kDigitBit;
    return bits;
}();

// All ones when `holds`, in a number the compiler makes no branch of again.
inline std::uint32_t AllOnesIf(bool holds) {
    std::uint32_t ones = 0u - static_cast<std::uint32_t>(holds);
    asm("" : "+r"(ones));
    return ones;
}

}  // namespace

MorphAnalyzer::SentenceTriggers MorphAnalyzer::FindTriggers() const {
    const std::string& chars = sentence_.sentence_chars;
    std::uint32_t bits = 0;
    // No character is 0: the first has no symbol before it to double.
    std::uint32_t previous = 0;
    for (std::size_t at = 0; at + 1 < chars.size(); at += 2) {
        const auto lead = static_cast<std::uint8_t>(chars[at]);
        const auto trail = static_cast<std::uint8_t>(chars[at + 1]);
        const std::uint32_t code = static_cast<std::uint32_t>(lead) << 8 | trail;
        const std::uint32_t symbol = AllOnesIf(lead == 0xA1);
        bits |= kLeadTriggers[lead] | (kSymbolTriggers[trail] & symbol) |
                (kLetterTriggers[trail] & AllOnesIf(lead == 0xA3)) |
                (kDoubledSymbolBit & symbol & AllOnesIf(code == previous));
        previous = code;
    }
    SentenceTriggers triggers;
    triggers.digit = (bits & kDigitBit) != 0;
    triggers.katakana = (bits & kKatakanaBit) != 0;
    triggers.middleDot = (bits & kMiddleDotBit) != 0;
    triggers.wave = (bits & kWaveBit) != 0;
    triggers.alnum = (bits & kAlnumBit) != 0;
    triggers.marker = (bits & kMarkerBit) != 0;
    triggers.openParen = (bits & kOpenParenBit) != 0;
    triggers.openBracket = (bits & kOpenBracketBit) != 0;
    triggers.apostrophe = (bits & kApostropheBit) != 0;
    triggers.doubledSymbol = (bits & kDoubledSymbolBit) != 0;
    return triggers;
}

std::int16_t MorphAnalyzer::morph_analyze(std::uint8_t mode, std::uint16_t kindMask) {
    const auto sokuon = dictionaries_.Options().setting("SOKUON_MODE");
    lookup_.SetSokuonMode(sokuon ? std::atoi(sokuon->c_str()) : 0);
    sentenceLookup_.SetOpenKinds(dictionaries_.State());
    ReleaseProperties();
    BeginProperNouns();
    // A lookalike the lookup reads as a word is fixed only beside katakana:
    // without one left there, none is.
    const bool lookalikesLeft = normalize_sentence_chars();
    if (mode != 0) return AnalyzeSingleWord(kindMask);
    // Read before the lookalikes are fixed, which changes no trigger: a
    // lookalike becomes katakana only beside katakana, and without katakana
    // none is fixed.
    const SentenceTriggers triggers = FindTriggers();
    for (int pass = 0;; ++pass) {
        if (const int result = sentenceLookup_.sentence_lookup(); result != 0)
            return static_cast<std::int16_t>(result);
        if (pass > 0 || !lookalikesLeft || !fix_kana_lookalikes()) break;
    }
    if (lattice_.end() == kNoEnd) return -2;
    if (register_leading_alnum_run(registration_, lattice_, sentence_) < 0) return -1;
    const int end = lattice_[lattice_.end()].start;
    if (lattice_.swlist_remove_dead_ends(1, end) < 0) return -2;
    if (lattice_.lattice_prune() < 0) return -2;
    lattice_.swlist_compact();
    if (places_.place_name_analysis(tables_.place_db_available()) < 0) return -1;
    expansion_.expand_word_definitions(kindMask, 1, /*formsFollow=*/true);
    places_.FillUserWordNodes();
    places_.prlist_collect(properNouns_);
    nameRules_.mark_name_connections(latticeProperties_);
    if (lattice_.lattice_prune() < 0) return -2;
    if (reduction_.lattice_reduce(lattice_[lattice_.end()].End()) < 0) return -1;
    if (lattice_.lattice_prune() < 0) return -2;
    const std::uint64_t firstNew = lattice_.MarkNewRecords();
    if (triggers.katakana && nameRules_.split_ann_names() < 0) return -1;
    const std::uint64_t beforeRuns = lattice_.MarkNewRecords();
    if (unknownRules_.group_unknown_runs() < 0) return -1;
    if (triggers.digit) unknownRules_.regroup_edge_digits();
    // Only words of a name category are looked at by the name passes: a
    // sentence without one (most have none, or no surname) skips them.
    const NameNumberRules::NamesSeen& names = nameRules_.Names();
    if (names.given || names.surname) {
        if (const int result = kanjiNames_.resolve_kanji_names(&names); result != 0)
            return static_cast<std::int16_t>(result);
    }
    if (lattice_.lattice_prune() < 0) return -2;
    wordForms_.set_word_form_properties(1);
    const std::uint64_t firstMark = lattice_.MarkNewRecords();
    wordForms_.mark_object_heads();
    if (names.surname && kanjiNames_.join_surname_suffixes() < 0) return -1;
    if (deletionRules_.apply_deletion_rules() < 0) return -1;
    // The passes since the first grouping change no word in place: they add
    // words or take words and links out. Taking out makes no run, so without
    // a word added since (a joined run is one) there is none to find.
    if (lattice_.FirstSince(beforeRuns) < lattice_.count() &&
        unknownRules_.group_unknown_runs() < 0)
        return -1;
    if (triggers.marker) nameRules_.cut_incompatible_links(registration_);
    if (lattice_.lattice_prune() < 0) return -2;
    if (triggers.digit && numberJoins_.join_year_numbers() < 0) return -1;
    if (triggers.middleDot && numberJoins_.join_number_ranges() < 0) return -1;
    if (triggers.doubledSymbol && nameRules_.join_symbol_runs() < 0) return -1;
    if (triggers.wave) numberJoins_.join_number_expressions();
    if (triggers.katakana && unknownRules_.join_katakana_around_short_words() < 0) return -1;
    if (triggers.katakana) unknownRules_.drop_covered_unknowns();
    if (triggers.katakana && triggers.openParen && unknownRules_.join_parenthesized_katakana() < 0)
        return -1;
    if (triggers.openParen && katakanaEstimation_.estimate_katakana_words() < 0) return -1;
    if (properNounWords_.prlist_apply() < 0) return -1;
    if (triggers.middleDot) wordForms_.mark_katakana_middle_dots();
    if (triggers.alnum && alphabeticJoins_.join_garbage_runs() < 0) return -1;
    if (triggers.openBracket && alphabeticJoins_.join_bracketed_alpha() < 0) return -1;
    if (triggers.apostrophe && alphabeticJoins_.join_apostrophe_words() < 0) return -1;
    if (triggers.openParen && katakanaEstimation_.estimate_katakana_compounds() < 0) return -1;
    if (const int first = lattice_.FirstSince(firstNew); first < lattice_.count())
        expansion_.expand_word_definitions(kindMask, first);
    unknownRules_.drop_covered_mixed_unknowns();
    numberJoins_.NumberWordTexts();
    wordForms_.set_word_form_properties(lattice_.FirstSince(firstMark));
    if (lattice_.lattice_prune() < 0) return -2;
    lattice_.swlist_compact();
    return static_cast<std::int16_t>(lattice_.word_count_check());
}

std::int16_t MorphAnalyzer::AnalyzeSingleWord(std::uint16_t kindMask) {
    if (sentenceLookup_.single_word_lookup(1) != 0) return -1;
    expansion_.expand_word_definitions(kindMask);
    numberJoins_.NumberWordTexts();
    if (lattice_.count() > 1) {
        nameRules_.mark_name_connections(latticeProperties_);
        if (lattice_.lattice_prune() < 0) return -2;
        if (lattice_.end() != kNoEnd &&
            reduction_.lattice_reduce(lattice_[lattice_.end()].End()) < 0)
            return -1;
        // A single word keeps the words of its first position.
        for (int w = 1; w < lattice_.count(); ++w) {
            if (w != lattice_.end() && lattice_[w].Live() && lattice_[w].start != 1)
                lattice_.RemoveWord(w);
        }
    }
    wordForms_.set_word_form_properties(1);
    lattice_.swlist_compact();
    return 0;
}

// Asked once for every live word of every sentence: inline.
[[gnu::always_inline]] inline int MorphAnalyzer::WordCost(const SourceWord& word) {
    constexpr int kWord = 10;
    constexpr int kUnknown = 30;
    // Of two paths with as many words, the one without a lone kanji.
    constexpr int kLoneKanji = 4;
    if (IsUnknownCategory(word.category)) return kUnknown;
    const bool loneKanji =
        word.length - word.ending_length == 1 && static_cast<std::uint8_t>(word.surface[0]) >= 0xB0;
    // An ending other than that of the dictionary form counts as a word.
    const bool ending = word.ending_length > 0 && !FieldIs(word.conj, "base");
    return (loneKanji ? kWord + kLoneKanji : kWord) + (ending ? kWord : 0);
}

std::vector<int> MorphAnalyzer::BestSegmentation() const {
    std::vector<int> path;
    BestSegmentation(path);
    return path;
}

void MorphAnalyzer::BestSegmentation(std::vector<int>& path) const {
    path.clear();
    const int count = lattice_.count();
    const int end = lattice_.end();
    if (end == kNoEnd) return;
    // A word's best way in is held as one number: the least cost of the
    // paths up to it (its own not yet added), then the start and the index
    // of the word it comes from. Words are taken by start, in table order
    // within a start, so of two ways of one cost the smaller number is the
    // way from the word taken first, the one kept when each way is weighed
    // in turn: the least number is the way kept, found without a branch on
    // each link, whose outcome no predictor could know.
    // Every path into a word pays the word's own cost alike, so it is added
    // once a word, not once a link.
    static_assert(kMaxSourceWords <= 256);  // an index in the low byte, a start above
    constexpr int kWayBits = 16;
    // Above any path's cost (at most kMaxSourceWords words of 30), and low
    // enough that a word's own cost adds to it in the number: an unreached
    // word gives no way in, its number above every word's first.
    constexpr int kUnreached = 1 << 14;
    constexpr int kNoWay = kUnreached << kWayBits;
    const auto wayFrom = [](int cost, int start, int word) {
        return cost << kWayBits | start << 8 | word;
    };
    const auto wayCost = [](int way) { return way >> kWayBits; };
    const auto wayWord = [](int way) { return way & 0xFF; };
    // The table holds at most kMaxSourceWords records: the working arrays
    // live on the stack, not in allocations a sentence.
    std::array<int, kMaxSourceWords> best;
    std::fill_n(best.begin(), count, kNoWay);
    best[0] = 0;
    // A removed word (still linked) is never taken: it leads nowhere, and
    // its cost marks it.
    constexpr int kRemoved = -1;
    std::array<int, kMaxSourceWords> wordCost;
    // The top, word 0, costs nothing and is taken first.
    wordCost[0] = 0;
    const auto costOf = [&](int w) {
        wordCost[w] = w == end ? 0 : lattice_[w].Live() ? WordCost(lattice_[w]) : kRemoved;
        return wordCost[w];
    };
    const auto reach = [&](int w) {
        const SourceWord& word = lattice_[w];
        const int way = wayFrom(wayCost(best[w]) + wordCost[w], word.start, w);
        const LinkList& succ = word.succ;
        for (int k = 0; k < succ.size(); ++k) {
            const int s = succ[k];
            best[s] = std::min(best[s], way);
        }
    };
    // Most tables hold their words by start already: each is taken as its
    // cost is worked out, in one walk, until a word starts before the last.
    reach(0);
    int w = 1;
    for (int lastStart = lattice_[0].start; w < count; ++w) {
        if (costOf(w) == kRemoved) continue;
        const int start = lattice_[w].start;
        if (start < lastStart) break;
        lastStart = start;
        reach(w);
    }
    if (w < count) {
        // Out of order: the costs start again, taken by start. Starts are
        // bytes: a counting sort.
        for (int rest = w + 1; rest < count; ++rest) costOf(rest);
        std::fill_n(best.begin(), count, kNoWay);
        best[0] = 0;
        std::array<int, 257> firstOfStart{};
        int lastStart = 0;
        for (int v = 0; v < count; ++v) {
            if (wordCost[v] == kRemoved) continue;
            ++firstOfStart[lattice_[v].start + 1];
            lastStart = std::max<int>(lastStart, lattice_[v].start);
        }
        // Sums up to the last start only: the sentence end is near the front.
        for (int start = 1; start <= lastStart + 1; ++start)
            firstOfStart[start] += firstOfStart[start - 1];
        const int taken = firstOfStart[lastStart + 1];
        std::array<int, kMaxSourceWords> order;
        for (int v = 0; v < count; ++v) {
            if (wordCost[v] != kRemoved) order[firstOfStart[lattice_[v].start]++] = v;
        }
        for (int o = 0; o < taken; ++o) reach(order[o]);
    }
    // The path back from the end, counted first: sized once. A reached
    // word's way names the word before it; the top's way is 0.
    if (best[end] >= kNoWay) return;
    std::size_t steps = 0;
    for (int v = wayWord(best[end]); v > 0; v = wayWord(best[v])) ++steps;
    path.resize(steps);
    for (int v = wayWord(best[end]); v > 0; v = wayWord(best[v])) path[--steps] = v;
}

}  // namespace je
