#include "je-engine/morphology/kanji_name_rules.h"

#include <cstring>

#include "je-engine/lookup/euc_char.h"
#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

constexpr std::string_view kGivenName = "\xCC\xBE\xB8\xC7";  // 名固
constexpr std::string_view kSurname = "\xC0\xAB\xB8\xC7";    // 姓固
constexpr WildcardPattern kPunctuation("*\xC5\xC0");         // *点
constexpr std::string_view kProperNoun = "*\xB8\xC7";        // *固
// ） ｝ 」 〕 】 』 ］ 〉 》 ・: a given name may stand before them.
constexpr std::uint16_t kAfterGivenName[] = {0xA1CB, 0xA1D1, 0xA1D7, 0xA1CD, 0xA1DB,
                                             0xA1D9, 0xA1CF, 0xA1D3, 0xA1D5, 0xA1A6};
// Asked of the character after most given names: the set as bits of the
// characters' second bytes, all of them of the one row.
constexpr std::uint8_t kAfterGivenNameRow = 0xA1;
constexpr std::uint8_t kAfterGivenNameLowest = 0xA6;
constexpr std::uint64_t kAfterGivenNameBits = [] {
    std::uint64_t bits = 0;
    for (const std::uint16_t ch : kAfterGivenName) {
        if (ch >> 8 != kAfterGivenNameRow || (ch & 0xFF) < kAfterGivenNameLowest ||
            (ch & 0xFF) - kAfterGivenNameLowest >= 64)
            throw "a character the bits cannot hold";
        bits |= std::uint64_t{1} << ((ch & 0xFF) - kAfterGivenNameLowest);
    }
    return bits;
}();
bool StandsAfterGivenName(std::uint16_t ch) {
    const unsigned bit = (ch & 0xFFu) - kAfterGivenNameLowest;
    return ch >> 8 == kAfterGivenNameRow && bit < 64 && (kAfterGivenNameBits >> bit & 1) != 0;
}
constexpr std::int16_t kSuffixLeftCode = 158;
constexpr std::int16_t kSuffixRightCode = 275;

bool IsKanji(std::uint16_t ch) { return (ch >> 8) >= 0xB0; }
bool NameLead(char lead) { return lead == kGivenName[0] || lead == kSurname[0]; }

// A property test's answer for the last set asked. The readings of one name
// come one after another with its entry's set, which the rules here never
// change; a word added may take the cells of a set given up, so an answer
// holds only while the table keeps its size.
class LastSetAnswer {
  public:
    template <typename Ask>
    bool Of(std::int16_t set, int count, const Ask& ask) {
        if (set != set_ || count != count_) {
            set_ = set;
            count_ = count;
            answer_ = ask();
        }
        return answer_;
    }

  private:
    std::int16_t set_ = -2;  // no set's handle
    int count_ = -1;
    bool answer_ = false;
};

}  // namespace

// The tests below are asked of every name in kanji: inline.
[[gnu::always_inline]] inline bool KanjiNameRules::KanjiOrKana(int n) const {
    const std::uint16_t ch = sentence_.Char(n);
    // Kanji and hiragana are of the class whether numerals or not: only the
    // other characters ask the numeral test.
    if (IsKanjiClass(ch)) return true;
    const int cls = char_class(ch, isKanjiNumeral_);
    return cls == kClassKanjiNumeral || cls == kClassKanji;
}

[[gnu::always_inline]] inline bool KanjiNameRules::KanjiNotNumeral(std::uint16_t ch) const {
    // char_class's answer kClassKanji, asked without a call for the
    // characters of other classes: none of its separators is of the class.
    return IsKanjiClass(ch) && !(isKanjiNumeral_ && isKanjiNumeral_(ch));
}

[[gnu::always_inline]] inline bool KanjiNameRules::KeepsName(int w) const {
    const SourceWord& word = lattice_[w];
    if (word.start > 1 && !KanjiOrKana(word.start - 2)) return false;
    if (word.succ.size() == 0 || word.succ[0] == lattice_.end()) return true;
    const SourceWord& next = lattice_[word.succ[0]];
    if (kPunctuation.MatchesField(next.category)) return true;
    // A surface of one character: two bytes, then its end.
    if (FieldIs(word.category, kGivenName) && next.surface[0] != 0 && next.surface[1] != 0 &&
        next.surface[2] == 0 && StandsAfterGivenName(EucCode(next.surface, 0)))
        return true;
    return KanjiOrKana(word.End() - 1);
}

int KanjiNameRules::DropName(int w) {
    // In a pruned lattice only the name's neighbours can lose their last
    // link, and the reading that takes its place nearly always keeps them.
    const bool pruned = lattice_.Pruned();
    if (undefined_.register_undefined_word(w) != 0) return -1;
    properties_.Release(w);
    const LinkList pred = lattice_[w].pred;
    const LinkList succ = lattice_[w].succ;
    lattice_.RemoveWord(w);
    if (pruned && NeighboursLinked(pred, succ)) {
        lattice_.KeepPruned();
        return 0;
    }
    return lattice_.lattice_prune() < 0 ? -2 : 0;
}

bool KanjiNameRules::NeighboursLinked(const LinkList& pred, const LinkList& succ) const {
    for (int k = 0; k < pred.size(); ++k) {
        if (lattice_[pred[k]].succ.size() == 0) return false;
    }
    for (int k = 0; k < succ.size(); ++k) {
        if (lattice_[succ[k]].pred.size() == 0) return false;
    }
    return true;
}

int KanjiNameRules::resolve_kanji_names(const NameNumberRules::NamesSeen* names) {
    LastSetAnswer hidden;
    const auto resolve = [&](int w) {
        const SourceWord& word = lattice_[w];
        // The property look-up costs most, and few names fail the others.
        // Both name categories begin with a byte most categories lack.
        if (!NameLead(word.category[0]) || w == lattice_.end() || !word.Live() ||
            word.surface[0] == 0 ||
            (!FieldIs(word.category, kGivenName) && !FieldIs(word.category, kSurname)) ||
            !KanjiNotNumeral(EucCode(word.surface, 0)) || KeepsName(w))
            return 0;
        if (!hidden.Of(word.props, lattice_.count(),
                       [&] { return properties_.Has(w, "subcats", "wkjm"); }))
            return 0;
        return DropName(w);
    };
    int w = 1;
    // Most records are of other categories: while the list holds, the walk
    // reads only the names'. A dropped name's reading is a record added
    // after the listed ones (a full table takes none, and is not compacted
    // for it), so the list still holds after a drop; should it not, the
    // walk goes on over every record after the name.
    if (names != nullptr && names->Listed(lattice_)) {
        w = names->listedBelow;
        for (int k = 0; k < names->wordCount; ++k) {
            const int listed = names->words[k];
            if (const int result = resolve(listed); result != 0) return result;
            if (!names->Listed(lattice_)) {
                w = listed + 1;
                break;
            }
        }
    }
    for (; w < lattice_.count(); ++w) {
        if (const int result = resolve(w); result != 0) return result;
    }
    return 0;
}

int KanjiNameRules::join_surname_suffixes() {
    const int count = lattice_.count();
    LastSetAnswer hidden;
    LastSetAnswer suffixes;
    // Both walks go by record, the index worked out only for a word past
    // the first tests; a word added here comes after `count`.
    for (const SourceWord& surname : lattice_.RecordsBelow(count)) {
        if (surname.category[0] != kSurname[0] || !surname.Live()) continue;
        const int w = lattice_.IndexOf(surname);
        if (w == lattice_.end() || !FieldIs(surname.category, kSurname)) continue;
        const int c1 = surname.End() - 1;  // 0-based
        if (!IsKanji(sentence_.Char(c1 + 1)) || !IsKanji(sentence_.Char(c1 + 2)) ||
            !hidden.Of(surname.props, lattice_.count(),
                       [&] { return properties_.Has(w, "subcats", "wkjm"); }))
            continue;
        bool suffix = false;
        bool taken = false;
        for (const SourceWord& other : lattice_.RecordsBelow(lattice_.count())) {
            // Only the words at the two starts asked of below count.
            if (other.start != c1 + 3 && other.start != c1 + 1) continue;
            const int x = lattice_.IndexOf(other);
            if (x == lattice_.end() || !other.Live()) continue;
            suffix =
                suffix || (other.start == c1 + 3 && suffixes.Of(other.props, lattice_.count(), [&] {
                    return properties_.Has(x, "subcats", "jmbi");
                }));
            taken = taken || (other.start == c1 + 1 && other.length == 2 &&
                              (FieldIs(other.category, kMixedUnknown) ||
                               WildcardMatches(other.category, kProperNoun)));
        }
        if (!suffix || taken) continue;
        const int added = lattice_.Append();
        if (added < 0) {
            if (verbose_) out_ << "***** swlist overflow\n";
            return -1;
        }
        SourceWord& word = lattice_[added];
        std::memcpy(word.surface, sentence_.sentence_chars.data() + 2 * c1, 4);
        word.surface[4] = 0;
        word.start = static_cast<std::uint8_t>(c1 + 1);
        word.length = 2;
        std::memcpy(word.category, kMixedUnknown.data(), kMixedUnknown.size() + 1);
        std::strcpy(word.pos, "MUD");
        std::strcpy(word.conj, "nil");
        word.word_flags = sentence_.Flags(c1);
        lattice_.Connection(added).left = kSuffixLeftCode;
        lattice_.Connection(added).right = kSuffixRightCode;
        bool linked = registration_.swlist_link_new(added) == 1;
        if (linked) {
            linked = false;
            for (int x = 1; x < added; ++x) {
                if (lattice_[x].Live() && lattice_[x].start == word.End())
                    linked = lattice_.swlist_link(added, x) == 1 || linked;
            }
        }
        // The name suffix stands right after the new word, so no gap is
        // left to register: without a link the word goes again.
        if (!linked) lattice_.TruncateTo(added);
    }
    return 0;
}

}  // namespace je
