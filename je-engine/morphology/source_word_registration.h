// Turns dictionary lookup results into lattice words: the registration rules
// of bunsetsu.dic give each hit its part of speech, conjugation, connection
// codes and the endings it takes in; a new word is kept only when some word
// ending where it starts may precede it under the connection matrix.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/euc_char.h"
#include "je-engine/lookup/field_bytes.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/digit_group_table.h"
#include "je-engine/morphology/source_word_lattice.h"
#include "je-engine/morphology/unknown_categories.h"
#include "je-engine/rules/property_area.h"

namespace je {

// The cut sentence: two-byte EUC-JP characters and one flag word each.
struct SentenceBuffer {
    std::string sentence_chars;
    std::vector<std::uint16_t> sentence_char_flags;

    int Length() const { return static_cast<int>(sentence_chars.size() / 2); }
    // Character n, 0-based; 0 past the end. A negative n is past the end
    // as an unsigned number: one comparison.
    std::uint16_t Char(int n) const {
        return static_cast<std::size_t>(n) < sentence_chars.size() / 2
                   ? EucCode(sentence_chars, 2 * static_cast<std::size_t>(n))
                   : 0;
    }
    std::uint16_t Flags(int n) const {
        return static_cast<std::size_t>(n) < sentence_char_flags.size() ? sentence_char_flags[n]
                                                                        : 0;
    }
};

// Sentence flag bits read and set by the analysis.
constexpr std::uint16_t kCharInsertedForCut = 0x0010;
constexpr std::uint16_t kCharLeadingAlnum = 0x0040;
constexpr std::uint16_t kCharAddress = 0x0002;
constexpr std::uint16_t kCharExcluded = 0x0800;
constexpr std::uint16_t kCharNoItem = 0x1000;

// Connection kind bytes of swlist_conn.
constexpr std::uint8_t kConnKeep = '0';

class SourceWordRegistration {
  public:
    SourceWordRegistration(const BunsetsuTables& tables, SourceWordLattice& lattice,
                           const SentenceBuffer& sentence, bool verbose = false,
                           std::ostream& out = std::cout)
        : tables_(tables), lattice_(lattice), sentence_(sentence), verbose_(verbose), out_(out) {}

    // The dictionaries whose entry labels the symbol link check reads.
    void SetDictionaries(const TranslationDictionaries* dictionaries) {
        dictionaries_ = dictionaries;
        labelSlots_.fill({});  // read from the others
    }
    // Where the words' property cells live; without one no properties are set.
    void SetPropertyArea(PropArea* area) { properties_ = area; }
    // Replaces the named property of a word; errors are reported, not raised.
    void SetProperty(int word, const char* name, const std::string& value);
    // Value of the DOCU_KIND setting for the connection modifiers.
    void SetDocumentKind(std::string kind) { documentKind_ = std::move(kind); }
    void ResetSentence() {
        longSurfaces_.clear();
        digitGroups_.Clear();
        openQuoteStart_ = -1;
        if (keptFacts_) RebuildIndex();
    }
    const DigitGroupTable& DigitGroups() const { return digitGroups_; }

    // Number of words registered (mode 1) or that would be (mode 0), or -1.
    // The words registered are the last records; a full table has its
    // deleted records squeezed out first, which renumbers the words.
    int register_source_word(int start, const LookupResult& hit, std::string_view followingText,
                             int mode);
    // 0, or -1 when the list is full; the new word is the last record.
    int swlist_add_hit(const LookupResult& hit, std::string_view conjugation, std::string_view pos,
                       int start, int length);
    // 1 when at least one left neighbour was linked.
    int swlist_link_new(int word);
    // Between these, registrations share one search for the words that end
    // where theirs start: the caller registers the hits of one position and
    // changes no other word meanwhile.
    void BeginSamePosition() { leftWords_.open = true; }
    void EndSamePosition() {
        // Only the first `count` words and facts are read: the rest can stay.
        leftWords_.open = false;
        leftWords_.start = -1;
        leftWords_.scanned = 0;
        leftWords_.count = 0;
    }
    // Between these, a word's link facts are read once, when it is
    // registered, and kept for the links it takes later: the caller changes
    // no registered word's category or surface meanwhile.
    // The walk only appends records, takes the last ones back and deletes
    // some: from the sentence reset on, the records are indexed by their
    // start and end, so that finding a word's neighbours needs no scan.
    void BeginKeptFacts() {
        keptFacts_ = true;
        index_.valid = false;
    }
    void EndKeptFacts() {
        keptFacts_ = false;
        index_.valid = false;
    }
    // Visits the live records that start at `start`, in index order, while
    // `visit` returns true.
    template <typename Visit>
    void ForEachLiveStartingAt(int start, Visit visit) const {
        if (!index_.valid) {
            for (int w = 0; w < lattice_.count(); ++w) {
                if (lattice_[w].Live() && lattice_[w].start == start && !visit(w)) return;
            }
            return;
        }
        for (const Placed& placed : index_.byStart[start]) {
            if (IsIndexed(placed, lattice_.count()) && lattice_[placed.word].Live() &&
                !visit(placed.word))
                return;
        }
    }
    // Under the matrix; the row's replacement code becomes *rightOut.
    // Asked for every pair of words that may meet: inline, the codes out of
    // range reported apart.
    bool connect_ok(int rightOfLeft, int leftOfRight, std::int16_t* rightOut) const {
        if (rightOfLeft < 1 || rightOfLeft > bunsetsu_format::kRightCodes || leftOfRight < 1 ||
            leftOfRight > bunsetsu_format::kLeftCodes)
            return CodeOutOfRange(rightOfLeft);
        return RowTakes(tables_.ConnectionOf(rightOfLeft), leftOfRight, rightOut);
    }
    // A right code's matrix row, unpacked at load, takes a left code in range:
    // one bit and the replacement read.
    static bool RowTakes(const BunsetsuTables::Connection& row, int leftOfRight,
                         std::int16_t* rightOut) {
        if (!row.Takes(leftOfRight)) return false;
        if (row.replacement != 0 && rightOut) *rightOut = row.replacement;
        return true;
    }
    // Asked at nearly every position the walk looks up, nearly always of a
    // result that is no unknown word: that is answered inline.
    int swlist_find_unknown(const LookupResult& result, int start) const {
        return IsUnknownCategory(result.attribute) ? FindUnknown(result, start) : -1;
    }

    int long_surface_put(std::string_view text);
    std::string long_surface_get(int word) const;

  private:
    // The character of these two bytes is of kClassKatakana.
    static bool IsKatakanaPair(char first, char second) {
        return IsKatakanaClass(static_cast<std::uint16_t>(static_cast<std::uint8_t>(first) << 8 |
                                                          static_cast<std::uint8_t>(second)));
    }
    // Every character of a text field katakana, read pair by pair up to its NUL.
    static bool AllKatakana(const char* text);
    // A text field whose first character is katakana.
    static bool StartsWithKatakana(const char* text) {
        return text[0] != '\0' && text[1] != '\0' && IsKatakanaPair(text[0], text[1]);
    }
    // False only for a text field that AllKatakana refuses at its first pair.
    static bool MayBeAllKatakana(const char* text) {
        return text[0] != '\0' && (text[1] == '\0' || IsKatakanaPair(text[0], text[1]));
    }
    // The seldom ways of a registration, kept out of its body: an adjectival
    // noun in quotes registered with them, and the flags of a word whose
    // text differs from the sentence's.
    [[gnu::noinline]] int RegisterQuoted(int start, const LookupResult& hit,
                                         std::string_view followingText, int mode);
    [[gnu::noinline]] void MarkMismatch(int w, std::string_view word, const LookupResult& hit,
                                        std::string_view span, std::size_t ownBytes);
    // swlist_find_unknown of an unknown word's result.
    int FindUnknown(const LookupResult& result, int start) const;
    // False, with the message of the first code out of range.
    bool CodeOutOfRange(int rightOfLeft) const;
    // The facts of a category, worked out once for each category met.
    struct CategoryFacts {
        bool proper = false;
        bool suffix = false;
        bool unknown = false;
    };
    // What the pair checks ask of a word's category and surface, read once
    // for the word rather than once for every pair it takes part in.
    struct LinkFacts {
        bool proper = false;   // category *固
        bool suffix = false;   // category *尾*
        bool unknown = false;  // category *未
        bool mixed = false;    // digits, kana or symbols (asked of suffixes and unknowns)
    };
    LinkFacts FactsOf(const SourceWord& word) const;
    // swlist_link_new of the sentence end, outside a position's registrations.
    int LinkSentenceEnd(int word, const LinkFacts& facts);
    // swlist_link_new with the new word's left code and facts known.
    // `listsExact`: the word was just appended and every link stands in both
    // its words' lists, as the walk keeps them, so that no list names the
    // word yet (outside the walk, ClearLinks and the passes can leave a list
    // naming a record).
    // Inlined: defined and used in the .cpp only.
    [[gnu::always_inline]] inline int LinkNew(int word, int leftCode, const LinkFacts& facts,
                                              bool listsExact);
    // A word's facts, those of its category known.
    // Inlined: defined and used in the .cpp only.
    [[gnu::always_inline]] static inline LinkFacts FactsWith(const CategoryFacts& kind,
                                                             const SourceWord& word);
    CategoryFacts FactsOfCategory(std::string_view category) const;
    // The part of speech and conjugation fields of a new word, as stored.
    struct WordCodes {
        char pos[5] = {};
        char conj[5] = {};
    };
    static WordCodes CodesOf(std::string_view conjugation, std::string_view pos);
    // `own` is the hit's word, measured by the caller; `category` the bytes
    // of its attribute as stored (StoredField); `left` and `right` its
    // connection codes. The new word's index (the last record), or -1 when
    // the table is full.
    // Inlined: defined and used in the .cpp only.
    [[gnu::always_inline]] inline int AddHit(const LookupResult& hit, std::string_view own,
                                             std::uint64_t category, const WordCodes& codes,
                                             std::int16_t left, std::int16_t right, int start,
                                             int length);
    // An action with the fields it gives a word, made when the rules are read.
    struct CachedAction {
        RegistrationAction action;
        WordCodes codes;
    };
    // A rule's actions are the `count` from `first` on in actions_.
    struct CachedRule {
        std::string_view pattern;
        std::uint8_t control = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    // The registration rules and connection modifiers, read once.
    void ReadRules();
    // The actions of the rules whose pattern matches an attribute, in order,
    // up to the first matching rule that ends the rule list, as one run of
    // steps in planSteps_: a registration walks them without a hop through
    // each rule and its action list, loads that wait on one another.
    // A step holds what its tests read first and what it gives a word, so
    // that the action itself is read only for its patterns and for a
    // following text of more than two bytes.
    struct PlanStep {
        const CachedAction* action = nullptr;
        std::uint32_t followingBytes = 0;
        std::int16_t left = 0;
        std::int16_t right = 0;
        std::uint8_t toRuleEnd = 0;  // steps to the one past its rule (a rule has 255 at most)
        std::uint8_t control = 0;
        bool matchesPatterns = false;  // it names a surface or a property pattern
        char followingStart[2] = {};   // the first two bytes of the following text
        // How many steps right after this one name following texts that
        // start with the same byte as its own: a text that differs from it
        // there differs from them all.
        std::uint8_t sameLeadAfter = 0;
        WordCodes codes;
    };
    static_assert(sizeof(PlanStep) == 32);
    // Whether `text` starts with the following text of the step, one it names.
    [[gnu::always_inline]] static inline bool Follows(std::string_view text, const PlanStep& step);
    struct Plan {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    // The plan of an attribute. `*kind` becomes the facts of the attribute
    // as a category, or null when they were not worked out with the plan;
    // `category` the attribute's bytes as a word stores them (StoredField).
    // Asked at every registration: an attribute met before is found inline
    // by the six bytes of its field as they are, none of them measured.
    Plan PlanFor(const char (&attribute)[6], std::uint64_t& category, const CategoryFacts*& kind) {
        const std::uint64_t key = RawFieldKey(attribute);
        const RuleSlot& slot = ruleSlots_[SlotOf(ruleSlots_, key)];
        if (slot.key != 0) {
            kind = &slot.kind;
            category = slot.category;
            return slot.plan;
        }
        return NewPlanFor(attribute, key, category, kind);
    }
    // The same for a field not met before, with its key; reads the rules
    // first. An attribute that fills its field is not kept.
    Plan NewPlanFor(const char (&attribute)[6], std::uint64_t key, std::uint64_t& category,
                    const CategoryFacts*& kind);
    // The six bytes of a field as read, bytes past a NUL too, with a bit
    // above them: a key that is never 0. Fields that differ only past
    // their NUL get keys of their own, with the same answers.
    [[gnu::always_inline]] static std::uint64_t RawFieldKey(const char (&field)[6]) {
        std::uint32_t low;
        std::uint16_t high;
        std::memcpy(&low, field, sizeof low);
        std::memcpy(&high, field + sizeof low, sizeof high);
        return low | static_cast<std::uint64_t>(high) << 32 | std::uint64_t{1} << 56;
    }
    // The bytes of a six-byte text field up to its NUL with its length (6
    // when it holds no NUL) above them: a key that is never 0, read in one
    // piece. Asked at every registration: inline.
    [[gnu::always_inline]] static std::uint64_t FieldKey(const char (&field)[6],
                                                         std::size_t& length) {
        const std::uint64_t bytes = LoadField(field, length);
        return (bytes & ((std::uint64_t{1} << (8 * length)) - 1)) |
               static_cast<std::uint64_t>(length + 1) << 56;
    }
    // The bytes CopyText of a field of this key leaves in a field of a fresh
    // record (all NUL): those up to its NUL, at most five.
    static std::uint64_t StoredField(std::uint64_t key, std::size_t length) {
        return key & ((std::uint64_t{1} << (8 * std::min<std::size_t>(length, 5))) - 1);
    }
    // CopyText of a six-byte field into a field of a fresh record (all NUL):
    // the field read in one piece up to its NUL, at most five bytes kept.
    static void CopyField(char (&out)[6], const char (&field)[6]);
    // The slot of a field key in a flat table keyed by field keys (0 a free
    // slot), or the free slot where it goes.
    template <typename Slot, std::size_t N>
    static std::size_t SlotOf(const std::array<Slot, N>& slots, std::uint64_t key) {
        static_assert(std::has_single_bit(N));
        std::size_t at = (key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(N));
        while (slots[at].key != 0 && slots[at].key != key) at = (at + 1) & (N - 1);
        return at;
    }
    Plan PlanOf(std::string_view attribute);
    // A connection modifier whose condition was split into its terms once,
    // when the rules were read.
    struct ModifierTerm {
        enum class Kind : std::uint8_t { KatakanaStart, DocumentKind, Properties };
        Kind kind = Kind::Properties;
        std::string_view text;  // the document kind or the properties pattern
    };
    struct CompiledModifier {
        std::int16_t expected = 0;
        std::int16_t code = 0;
        std::vector<ModifierTerm> terms;
        bool katakanaOnly = false;  // the one term "kata": asked inline
    };
    // The modifiers of one side, with a filter of the codes they expect: a
    // code whose flag (by its low nine bits) is clear is expected by none.
    // A byte a flag: one load tells.
    struct ModifierList {
        std::vector<CompiledModifier> modifiers;
        std::array<bool, 512> expected{};
        static std::size_t FlagOf(std::int16_t code) {
            return static_cast<std::uint16_t>(code) & 511u;
        }
        bool MayExpect(std::int16_t code) const { return expected[FlagOf(code)]; }
    };
    static ModifierList CompileModifiers(const std::vector<ConnectionModifier>& modifiers);
    bool ModifierHolds(const CompiledModifier& modifier, int word, const LookupResult& hit) const;
    // Asked twice for every word registered, and a modifier seldom expects
    // the word's code: inline, the filter asked first.
    void ApplyModifier(const ModifierList& list, int word, const LookupResult& hit,
                       std::int16_t& code) const {
        if (!list.MayExpect(code)) return;
        for (const CompiledModifier& modifier : list.modifiers) {
            if (modifier.expected == code &&
                (modifier.katakanaOnly ? StartsWithKatakana(lattice_[word].surface)
                                       : ModifierHolds(modifier, word, hit))) {
                code = modifier.code;
                return;
            }
        }
    }
    bool proper_pair_ok(int left, int right, const LinkFacts& l, const LinkFacts& r) const;
    // False when neither test of proper_pair_ok can refuse the pair: they
    // need two katakana words, or a 「本」 before a proper noun. Asked of
    // every pair with a proper noun, most of which are neither: inline.
    bool ProperPairMayRefuse(int left, int right, const LinkFacts& lf, const LinkFacts& rf) const {
        const SourceWord& l = lattice_[left];
        const SourceWord& r = lattice_[right];
        return KatakanaPairMayMeet(l, r, lf, rf) || HonBeforeShortProperNoun(l, r, rf);
    }
    // The cheap halves of the two tests: a short word and a word of the other
    // kind (proper or not), both maybe all katakana; 「本」 before a short
    // proper noun.
    static bool KatakanaPairMayMeet(const SourceWord& l, const SourceWord& r, const LinkFacts& lf,
                                    const LinkFacts& rf) {
        return (l.length <= 3 || r.length <= 3) && lf.proper != rf.proper &&
               MayBeAllKatakana(l.surface) && MayBeAllKatakana(r.surface);
    }
    static bool HonBeforeShortProperNoun(const SourceWord& l, const SourceWord& r,
                                         const LinkFacts& rf) {
        return rf.proper && r.length <= 3 && FieldIs(l.surface, "\xCB\xDC");  // 本
    }
    bool symbol_link_ok(int left, int right, const LinkFacts& l, const LinkFacts& r) const;
    // Whether the entry at `address` can be read and is labelled "ZKK": read
    // once for each entry met while the dictionaries stay as they are, as
    // the same suffixes follow the same words sentence after sentence.
    bool LabelledZkk(std::uint32_t address) const;
    // Asked for every word registered. Inlined: defined and used in the .cpp only.
    [[gnu::always_inline]] inline std::string_view SpanText(int start, int length) const;
    // Matrix, proper-noun pair and symbol checks of left -> word. Asked for
    // every pair: inline. The pair check refuses only where a proper noun
    // takes part, the symbol check only after a suffix or unknown word of
    // digits, kana or symbols: most links are asked neither.
    [[gnu::always_inline]] bool LinkAllowed(int left, int word, const LinkFacts& l,
                                            const LinkFacts& w) {
        return connect_ok(lattice_.Connection(left).right, lattice_.Connection(word).left,
                          &lattice_.Connection(word).right) &&
               PairAllowed(left, word, l, w);
    }
    // LinkAllowed with the left word's matrix row looked up beforehand (null
    // for a right code out of range) and the new word's left code known to be
    // in range: one bit read for most pairs.
    [[gnu::always_inline]] bool LinkAllowedByRow(const BunsetsuTables::Connection* row,
                                                 int leftCode, int left, int word,
                                                 const LinkFacts& l, const LinkFacts& w) {
        if (!row) return LinkAllowed(left, word, l, w);
        return RowTakes(*row, leftCode, &lattice_.Connection(word).right) &&
               PairAllowed(left, word, l, w);
    }
    // The proper-noun pair and symbol checks of LinkAllowed, past the matrix.
    [[gnu::always_inline]] bool PairAllowed(int left, int word, const LinkFacts& l,
                                            const LinkFacts& w) {
        return (!(l.proper || w.proper) || !ProperPairMayRefuse(left, word, l, w) ||
                proper_pair_ok(left, word, l, w)) &&
               (!l.mixed || symbol_link_ok(left, word, l, w));
    }
    // A marker word stands aside: the words before the earliest marker word
    // of the chain that ends with x decide whether x may precede a word.
    bool MarkerChainAllows(int x, int word, const LinkFacts& w);
    struct LeftWords;
    // An index entry: a record and its serial, so that an entry of a record
    // taken back is passed over when its index is used again.
    struct Placed {
        std::uint64_t serial = 0;
        std::uint8_t word = 0;
    };
    bool IsIndexed(const Placed& placed, int below) const {
        return placed.word < below && lattice_.Serial(placed.word) == placed.serial;
    }
    // Inlined: defined and used in the .cpp only.
    // `start` and `end` are the record's, read by the caller before the
    // index's stores, which may change any byte as far as the compiler knows.
    [[gnu::always_inline]] inline void IndexRecord(int word, int start, int end);
    void RebuildIndex();
    // The live words before `word` that end where it starts, in index order.
    // Inlined into the link loop: defined and used in the .cpp only.
    [[gnu::always_inline]] inline const LeftWords& WordsEndingAt(int word);

    const BunsetsuTables& tables_;
    SourceWordLattice& lattice_;
    const SentenceBuffer& sentence_;
    bool verbose_;
    std::ostream& out_;
    std::string documentKind_;
    const TranslationDictionaries* dictionaries_ = nullptr;
    std::string longSurfaces_;
    DigitGroupTable digitGroups_;
    PropArea* properties_ = nullptr;
    int openQuoteStart_ = -1;  // start of the last opening quote "“"
    // The words ending at `start`, among the first `scanned` records.
    struct LeftWords {
        bool open = false;
        int start = -1;
        int scanned = 0;
        int count = 0;
        std::array<std::uint8_t, kMaxSourceWords> words{};
        std::array<LinkFacts, kMaxSourceWords> facts{};
        // The matrix row of each one's right code; null when out of range.
        std::array<const BunsetsuTables::Connection*, kMaxSourceWords> rows{};
        // IsMarkerWord of each: read once for all the words of a position.
        std::array<bool, kMaxSourceWords> markers{};
    };
    LeftWords leftWords_;
    LeftWords scratch_;
    // The facts of each record, with the serial of the record they were read
    // from; used while keptFacts_ is set.
    struct KeptFacts {
        std::uint64_t serial = ~std::uint64_t{0};
        LinkFacts facts;
    };
    bool keptFacts_ = false;
    std::array<KeptFacts, kMaxSourceWords> facts_{};
    // A start and a length are bytes: every end is below this.
    static constexpr int kIndexedPositions = 512;
    struct PositionIndex {
        bool valid = false;
        int highest = -1;  // the highest position that holds entries
        std::array<std::vector<Placed>, kIndexedPositions> byStart;
        std::array<std::vector<Placed>, kIndexedPositions> byEnd;
    };
    PositionIndex index_;
    std::vector<CachedRule> rules_;      // read from the tables once
    std::vector<CachedAction> actions_;  // of every rule, in order; not moved once read
    std::vector<PlanStep> planSteps_;    // grows with the attributes met
    ModifierList leftModifiers_;
    ModifierList rightModifiers_;
    struct AttributeHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    // Asked at every registration: hashed rather than ordered.
    std::unordered_map<std::string, Plan, AttributeHash, std::equal_to<>> plansByAttribute_;
    // In front of that map, for the short attributes of dictionary hits: a
    // flat table keyed by the attribute's bytes.
    static constexpr int kRuleSlotBits = 10;
    struct RuleSlot {
        std::uint64_t key = 0;  // RawFieldKey; 0 free
        Plan plan;
        CategoryFacts kind;          // of the attribute as a category
        std::uint64_t category = 0;  // StoredField of the attribute
    };
    std::array<RuleSlot, 1u << kRuleSlotBits> ruleSlots_{};
    int ruleSlotCount_ = 0;
    // Categories are a few dozen: a flat table keyed by their bytes.
    static constexpr int kCategorySlotBits = 8;
    struct CategorySlot {
        std::uint64_t key = 0;  // 0 free
        CategoryFacts facts;
    };
    mutable std::array<CategorySlot, 1u << kCategorySlotBits> categorySlots_{};
    mutable int categoryCount_ = 0;
    // LabelledZkk's answers, by the address's slot; a slot of another
    // dictionary generation holds none.
    static constexpr int kLabelSlotBits = 9;
    struct LabelSlot {
        std::uint64_t generation = 0;
        std::uint32_t address = 0;  // 0 none
        bool zkk = false;
    };
    mutable std::array<LabelSlot, 1u << kLabelSlotBits> labelSlots_{};
};

}  // namespace je
