#include "je-engine/morphology/word_form_rules.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "je-engine/lookup/euc_char_classes.h"
#include "je-engine/lookup/field_bytes.h"
#include "je-engine/morphology/definition_expansion.h"

namespace je {

namespace {

constexpr std::uint16_t kLongVowel = 0xA1BC;                 // ー
constexpr std::string_view kMiddleDot = "\xA1\xA6";          // ・
constexpr std::string_view kObjectParticle = "\xA4\xF2";     // を
constexpr std::string_view kPlaceName = "\xC3\xCF\xB8\xC7";  // 地固

bool AllKatakana(std::string_view text) {
    for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
        const std::uint16_t ch = EucCode(text, at);
        if (ch >> 8 != 0xA5 && ch != kLongVowel) return false;
    }
    return true;
}

// Whether two surface fields hold the same text, read eight bytes at a time
// up to the piece that holds the first NUL. False also when the bytes after
// that NUL in its piece differ: only work is saved by a true answer.
bool SameFieldText(const char (&a)[kSurfaceBytes], const char (&b)[kSurfaceBytes]) {
    constexpr std::size_t kWhole = kSurfaceBytes / 8 * 8;
    for (std::size_t at = 0; at < kWhole; at += 8) {
        std::uint64_t mine;
        std::uint64_t theirs;
        std::memcpy(&mine, a + at, 8);
        std::memcpy(&theirs, b + at, 8);
        if (mine != theirs) return false;
        if (ZeroBytesFromFirst(mine) != 0) return true;
    }
    return std::memcmp(a + kWhole, b + kWhole, kSurfaceBytes - kWhole) == 0;
}

}  // namespace

std::uint8_t WrittenFormNumber(std::string_view surface) {
    const EucTextKinds kinds = euc_text_kinds(surface);
    if (kinds.latin) return 0;
    if (kinds.alnum) return 1;
    if (AllKatakana(surface)) return 2;
    if (kinds.hiragana) return 3;
    if (kinds.kanji) return 4;
    return 5;
}

// Asked once for each new surface of the pass: inline.
[[gnu::always_inline]] inline std::uint8_t WordFormRules::WrittenForms::Of(
    const char (&field)[kSurfaceBytes], std::size_t size) {
    if (size > 8 * kPieces) return WrittenFormNumber({field, size});
    // Whole pieces of the field, read in place; the bytes past the text in
    // the last one are cleared.
    std::array<std::uint64_t, kPieces> pieces;
    const std::size_t used = (size + 7) / 8;
    std::uint64_t hash = size;
    for (std::size_t p = 0; p < used; ++p) {
        std::memcpy(&pieces[p], field + 8 * p, 8);
        if (const std::size_t rest = size - 8 * p; rest < 8)
            pieces[p] &= ~std::uint64_t{0} >> (64 - 8 * rest);
        hash = (hash ^ pieces[p]) * 0x9E3779B97F4A7C15ull;
    }
    Slot& slot = slots_[hash >> (64 - kSlotBits)];
    bool same = slot.form < kWrittenFormNames.size() && slot.size == size;
    for (std::size_t p = 0; same && p < used; ++p) same = slot.pieces[p] == pieces[p];
    if (same) return slot.form;
    std::copy_n(pieces.begin(), used, slot.pieces.begin());
    slot.size = static_cast<std::uint8_t>(size);
    slot.form = WrittenFormNumber({field, size});
    return slot.form;
}

bool WordFormRules::Has(int word, const char* name, const char* value) const {
    return prop_match(properties_, lattice_[word].props, name, value) == 0;
}

void WordFormRules::Set(int word, const char* name, const char* value, int mode) {
    if (const int code = prop_update(properties_, &lattice_[word].props, name, value, mode);
        code != 0 && verbose_)
        out_ << "*** property update error " << code << " [(" << name << ' ' << value << ")]\n";
}

// The word's set given up for `copy`, a set (or -1) shared for it.
[[gnu::always_inline]] inline bool WordFormRules::TakeSet(SourceWord& word, std::int16_t copy) {
    if (word.props >= 0) prop_delete_current(properties_, &word.props);
    word.props = copy;
    return true;
}

// Asked for nearly every word of the pass: inline.
[[gnu::always_inline]] inline bool WordFormRules::ShareSet(SourceWord& word, std::int16_t set) {
    std::int16_t copy = -1;
    // Nearly always a set to share: one sharer more, inline.
    const int copied = set == -1 ? prop_handle_copy(properties_, &copy, &set)
                                 : prop_handle_share(properties_, &copy, set);
    return copied == 0 && TakeSet(word, copy);
}

void WordFormRules::set_word_form_properties(int from) {
    // Words that share their properties (most share one cell of their
    // entry's text, or have none) end alike when their form is the same.
    // A sentence holds few such pairs: a flat list, searched from the end.
    shared_.clear();  // its room kept from pass to pass
    // The words of one entry come one after another with the same set and
    // form: the sets' answers for the last of them are kept (a set's answers
    // do not change while its words are worked through).
    constexpr std::int16_t kNone = -2;
    std::int16_t genderAsked = kNone;
    bool mayHoldGender = true;
    std::pair<std::int16_t, std::uint8_t> formAsked{kNone, 0};
    std::int16_t* withForm = nullptr;
    const char(*formField)[kSurfaceBytes] = nullptr;  // the last surface's field
    std::uint8_t formOfSurface = 0;
    for (int w = from; w < lattice_.count(); ++w) {
        SourceWord& word = lattice_[w];
        // Two thirds of the words are dead: they are turned away before
        // their surface is read.
        if (w == lattice_.end() || !word.Live() || word.surface[0] == 0) continue;
        // Most words were given their entry's properties by the expansion,
        // which read their form and the set's gender answer once for the
        // entry, and most of those their form too: the note says them.
        const DefinitionExpansion::WordNote* note = expansion_ ? expansion_->NoteOf(w) : nullptr;
        if (note && note->formGiven) continue;
        bool askGender = note && note->mayHoldGender;
        if (!note) {
            if (sets_ && genderAsked != word.props) {
                genderAsked = word.props;
                mayHoldGender = sets_->MayHold(word.props, "gender");
            }
            askGender = !sets_ || mayHoldGender;
        }
        // A word without properties (a set of -1) holds no gender either.
        if (word.props >= 0 && askGender) {
            std::string gender;
            if (prop_get(properties_, word.props, "gender", gender) == 0 && !gender.empty()) {
                word.gender = static_cast<std::uint8_t>(gender[0]);
                prop_delete(properties_, &word.props, "gender", "*");
            }
        }
        // The words of one entry come one after another with one surface:
        // the fields are compared whole, and only a new one is measured.
        if (!note && (!formField || !SameFieldText(word.surface, *formField))) {
            formField = &word.surface;
            formOfSurface = forms_.Of(word.surface, FieldLength(word.surface));
        }
        const std::uint8_t form = note ? note->form : formOfSurface;
        // A time begins with a full-width digit: the lead byte turns most words away.
        if (static_cast<std::uint8_t>(word.surface[0]) == 0xA3 &&
            euc_clock_time(FieldText(word.surface)))
            Set(w, "digstr", "time");
        if (sets_ && formAsked != std::make_pair(word.props, form)) {
            formAsked = {word.props, form};
            withForm = sets_->WithForm(word.props, form);
        }
        // Nearly always a set held across sentences: shared, inline.
        if (sets_ && withForm) {
            std::int16_t copy = -1;
            sets_->ShareForm(&copy, withForm);
            if (TakeSet(word, copy)) continue;
        }
        SetForm(w, form, sets_ && withForm);
    }
}

void WordFormRules::SetForm(int w, std::uint8_t form, bool triedHeld) {
    SourceWord& word = lattice_[w];
    const auto key = std::make_pair(word.props, form);
    if (!triedHeld) {
        const auto found = std::find_if(shared_.rbegin(), shared_.rend(),
                                        [&key](const auto& known) { return known.first == key; });
        if (found != shared_.rend() && ShareSet(word, found->second)) return;
    }
    Set(w, "swfrm", kWrittenFormNames[form].data());
    if (word.props >= 0 && std::none_of(shared_.begin(), shared_.end(),
                                        [&key](const auto& known) { return known.first == key; }))
        shared_.emplace_back(key, word.props);
}

void WordFormRules::mark_object_heads() {
    const LinkList& first = lattice_[0].succ;
    for (int k = 0; k < first.size(); ++k) {
        const int w = first[k];
        if (w != lattice_.end() && FieldIs(lattice_[w].surface, kObjectParticle) &&
            WildcardMatches(lattice_[w].pos, "*UD"))
            Set(w, "istpos", "head");
    }
}

void WordFormRules::mark_katakana_middle_dots() {
    const auto placeName = [&](const LinkList& links) {
        for (int k = 0; k < links.size(); ++k) {
            if (lattice_[links[k]].category == kPlaceName) return true;
        }
        return false;
    };
    for (int w = 1; w < lattice_.count(); ++w) {
        const SourceWord& word = lattice_[w];
        if (w == lattice_.end() || !word.Live() || word.length != 1 || word.start <= 1 ||
            !FieldIs(word.surface, kMiddleDot) || Has(w, "subcats", "ten_div"))
            continue;
        // Characters counted from 0: the dot is at start - 1.
        const int at = word.start - 1;
        const std::uint16_t before = sentence_.Char(at - 1);
        if (char_class(before, nullptr) != kClassKatakana || sentence_.Char(at + 1) >> 8 != 0xA5)
            continue;
        if (before == kLongVowel && (at < 2 || sentence_.Char(at - 2) >> 8 != 0xA5)) continue;
        if (placeName(word.succ) && placeName(word.pred)) continue;
        Set(w, "subcats", "ten_kata", kPropSetWhenAbsent);
    }
}

}  // namespace je
