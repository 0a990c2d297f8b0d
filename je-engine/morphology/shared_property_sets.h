// Property sets that many lattice words start from: the property text of a
// dictionary entry, and such a set (or none) with the word's written form
// added. Common entries come back sentence after sentence, so each set is
// built once and shared copy-on-write until the area is reset.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "je-engine/lookup/field_bytes.h"
#include "je-engine/rules/property_area.h"

namespace je {

// The written forms ("swfrm" values) by number: a word's form is carried as
// its number, and its name read here with its length.
inline constexpr std::array<std::string_view, 6> kWrittenFormNames = {"alp",  "alpnum", "kata",
                                                                      "hira", "kanji",  "other"};

class SharedPropertySets {
  public:
    explicit SharedPropertySets(PropArea& area) : area_(area) {}

    PropArea& Area() const { return area_; }
    // The area was reset: every set is gone.
    void Forget();
    // Gives `*handle` (the empty set) the properties of `text`; the code of
    // the update when the set cannot be built.
    int Share(std::int16_t* handle, const std::string& text);
    // Where the set of a text is kept here, found by Share and kept by the
    // caller beside the text so that the next share of it needs no look-up;
    // stale after Forget.
    struct Hint {
        std::uint64_t generation = 0;
        const std::int16_t* set = nullptr;
    };
    // Asked for nearly every word of a sentence, nearly always with a hint:
    // that is inline. The sets kept here are held in the area, so a share of
    // one only names it.
    int Share(std::int16_t* handle, const std::string& text, Hint& hint) {
        int code = 0;
        const std::int16_t* set = HintedSet(text, hint, code);
        if (!set) return code;
        ShareHeld(handle, *set);
        return 0;
    }
    // The set of `handle` (the empty set or one Share gave) with "swfrm" set
    // to the written form numbered `form`, held here; none for another handle
    // or when it cannot be built. Asked for nearly every word of every pass,
    // nearly always of a form met before: that is found inline, by number.
    // The answer is where the set is kept here, for ShareForm, until the
    // sets are forgotten.
    [[gnu::always_inline]] std::int16_t* WithForm(std::int16_t handle, std::uint8_t form) {
        if (handle < -1 || handle >= kPropCells || form >= kWrittenFormNames.size()) return nullptr;
        if (handle != -1) {
            const Known* known = Find(handle);
            if (!known || !known->text) return nullptr;
        }
        return FormSet(handle, form);
    }
    // `*handle` (the empty set) shares the set WithForm gave: that cannot fail.
    void ShareForm(std::int16_t* handle, const std::int16_t* set) { ShareHeld(handle, *set); }
    // The set ShareWithForm gave for one text and form, kept by the caller
    // so that the next share of it reads nothing here; stale after Forget.
    struct FormHint {
        std::uint64_t generation = 0;
        std::int16_t set = -1;
    };
    // `*handle` (the empty set) shares the set of `text` with "swfrm" set to
    // the form numbered `form`: where Share and a share of WithForm of its
    // set end, without a share of the text's set between. Nonzero when that
    // cannot be done (also for a text of no properties). A current
    // `formHint` is the answer (inline), else it is set to it.
    int ShareWithForm(std::int16_t* handle, const std::string& text, Hint& hint, std::uint8_t form,
                      FormHint& formHint) {
        if (formHint.generation == generation_) {
            ShareHeld(handle, formHint.set);
            return 0;
        }
        int code = 0;
        const std::int16_t* set = HintedSet(text, hint, code);
        if (!set || form >= kWrittenFormNames.size()) return -1;
        // A set of a text: no handle to check.
        std::int16_t* withForm = FormSet(*set, form);
        if (!withForm) return -1;
        formHint = {generation_, *withForm};
        ShareForm(handle, withForm);
        return 0;
    }
    // False only when `handle` is a set Share gave whose text has no list
    // `name`: a lookup there finds nothing. An answer given before is found
    // inline.
    [[gnu::always_inline]] bool MayHold(std::int16_t handle, std::string_view name) {
        if (handle < 0 || handle >= kPropCells) return true;
        const Known* known = Find(handle);
        if (!known || !known->text) return true;
        for (const auto& [asked, answer] : known->names)
            if (SameShortText(asked, name)) return answer;
        return NewAnswer(handle, name);
    }
    // MayHold of a set of `text`: false when no "(" of the text opens a list
    // whose name begins with `name`.
    static bool TextMayHold(std::string_view text, std::string_view name);

  private:
    // Holds a set built here in the area (false when it cannot be): every
    // set kept here is held.
    bool Hold(std::int16_t handle);
    // A share of a held set only names it: no sharer is counted, a write
    // through the handle copies it. It cannot fail.
    static void ShareHeld(std::int16_t* handle, std::int16_t set) { *handle = set; }
    // WithForm of a handle it takes.
    std::int16_t* FormSet(std::int16_t handle, std::uint8_t form) {
        std::int16_t& set = Of(handle).forms[form];
        return set != kNoSet ? &set : NewForm(handle, form);
    }
    // WithForm of a form not met before with this set, MayHold of a name
    // not asked before of it.
    std::int16_t* NewForm(std::int16_t handle, std::uint8_t form);
    bool NewAnswer(std::int16_t handle, std::string_view name);
    // Where the set of `text` is kept, built when new; null (with the code of
    // the update, or 0 for a text of no properties) when there is none.
    std::int16_t* SetOf(const std::string& text, int& code);
    // The set of `text`: the hint's while it is current (inline), else SetOf
    // with the hint set to it.
    const std::int16_t* HintedSet(const std::string& text, Hint& hint, int& code) {
        if (hint.generation == generation_ && hint.set) return hint.set;
        return FoundSet(text, hint, code);
    }
    const std::int16_t* FoundSet(const std::string& text, Hint& hint, int& code);

    // What is known of a handle: the text of a set Share gave, and the sets
    // with a written form made from it, by form (index 0: from the empty set).
    static constexpr std::int16_t kNoSet = -2;
    struct Known {
        std::int16_t handle = -1;
        const std::string* text = nullptr;
        std::array<std::int16_t, kWrittenFormNames.size()> forms = [] {
            std::array<std::int16_t, kWrittenFormNames.size()> none;
            none.fill(kNoSet);
            return none;
        }();
        std::vector<std::pair<std::string, bool>> names;  // MayHold's answers
    };
    // What is known of a handle in range; null for nothing.
    const Known* Find(std::int16_t handle) const {
        const std::uint16_t at = knownAt_[handle + 1];
        return at == 0 ? nullptr : &known_[at - 1];
    }
    // The same, made when nothing is known yet.
    Known& Of(std::int16_t handle) {
        std::uint16_t& at = knownAt_[handle + 1];
        if (at == 0) {
            known_.emplace_back().handle = handle;
            at = static_cast<std::uint16_t>(known_.size());
        }
        return known_[at - 1];
    }

    PropArea& area_;
    std::uint64_t generation_ = 1;  // rises at every Forget
    std::unordered_map<std::string, std::int16_t> byText_;
    std::vector<std::int16_t> held_;
    // The words of one entry come one after another: the last text shared.
    std::string lastText_;
    std::int16_t* lastSet_ = nullptr;  // in byText_
    // Something is known of few handles (the empty set and the sets held
    // here): by handle + 1, the place of its entry in known_ + 1, or 0 for
    // none. Two bytes for each cell of the area in place of a whole entry:
    // 26 KB where the entries took 620 KB, all written when made, and
    // fresh memory is dear.
    static_assert(kPropCells + 1 <= 0xFFFF);
    std::vector<std::uint16_t> knownAt_ = std::vector<std::uint16_t>(kPropCells + 1, 0);
    // A deque: the sets WithForm answered stay where they are as it grows.
    std::deque<Known> known_;
};

}  // namespace je
