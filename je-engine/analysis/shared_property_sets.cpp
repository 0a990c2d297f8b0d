#include "je-engine/analysis/shared_property_sets.h"

namespace je {

void SharedPropertySets::Forget() {
    ++generation_;
    byText_.clear();
    lastSet_ = nullptr;
    Of(-1) = {};
    for (const std::int16_t handle : held_) {
        Of(handle) = {};
        heldAt_[handle] = -1;
    }
    held_.clear();
    for (const std::int16_t handle : replaced_) Of(handle) = {};
    replaced_.clear();
}

void SharedPropertySets::NewSentence() {
    // A held set whose share count never rose from zero has none to clear.
    std::span<const std::int16_t> risen;
    if (prop_risen_shares(area_, risen)) {
        reclaimed_.clear();
        for (const std::int16_t head : risen)
            if (head >= 0 && head < kPropCells && heldAt_[head] >= 0) reclaimed_.push_back(head);
        prop_handles_reclaim(area_, reclaimed_);
    } else {
        prop_handles_reclaim(area_, held_);
    }
    prop_risen_shares_clear(area_);
}

std::int16_t SharedPropertySets::Hold(std::int16_t handle) {
    // Held until the area is reset: its sharers go uncounted.
    prop_handle_hold(area_, handle);
    heldAt_[handle] = static_cast<std::int32_t>(held_.size());
    held_.push_back(handle);
    return handle;
}

std::int16_t* SharedPropertySets::SetOf(const std::string& text, int& code) {
    code = 0;
    if (!lastSet_ || text != lastText_) {
        auto found = byText_.find(text);
        if (found == byText_.end()) {
            std::int16_t built = -1;
            code = prop_update(area_, &built, "", text.c_str(), kPropAddWithoutLooking);
            if (code != 0 || built < 0) return nullptr;
            found = byText_.emplace(text, Hold(built)).first;
            Of(built).text = &found->first;
            Of(built).textSet = &found->second;
        }
        lastText_ = text;
        // A node of the map stays where it is while the map grows.
        lastSet_ = &found->second;
    }
    return lastSet_;
}

int SharedPropertySets::Share(std::int16_t* handle, const std::string& text) {
    int code = 0;
    const std::int16_t* set = SetOf(text, code);
    return set ? CopyOf(handle, *set) : code;
}

const std::int16_t* SharedPropertySets::HintedSet(const std::string& text, Hint& hint) {
    int code = 0;
    const std::int16_t* set = SetOf(text, code);
    if (set) hint = {generation_, set};
    return set;
}

int SharedPropertySets::StandIn(std::int16_t* handle, std::int16_t set) {
    // A cell counts only so many sharers: the word got a copy of its own,
    // which becomes the set of the text from now on, so that the words
    // after it share again (and find their written forms) instead of each
    // copying the set and then being updated on its own.
    const std::int16_t held = HoldInPlaceOf(handle, set);
    if (held < 0) return 0;
    Of(held) = {Of(set).text, Of(set).textSet, Of(set).forms, Of(set).names};
    replaced_.push_back(set);
    // Where the hints of the text and the last share look.
    *Of(set).textSet = held;
    return 0;
}

int SharedPropertySets::FormStandIn(std::int16_t* handle, std::int16_t* set) {
    // As for the set of a text: a form set with as many sharers as a cell
    // counts would otherwise be copied for every word after.
    if (const std::int16_t held = HoldInPlaceOf(handle, *set); held >= 0) *set = held;
    return 0;
}

std::int16_t SharedPropertySets::HoldInPlaceOf(std::int16_t* handle, std::int16_t set) {
    std::int16_t held = -1;
    if (prop_handle_copy(area_, &held, handle) != 0 || held != *handle) return -1;
    // Counted again at each sentence in place of the set: a set replaced
    // is shared no more.
    if (const std::int32_t counted = heldAt_[set]; counted >= 0) {
        prop_handle_hold(area_, held);
        held_[counted] = held;
        heldAt_[held] = counted;
        heldAt_[set] = -1;
        return held;
    }
    return Hold(held);
}

int SharedPropertySets::ShareWithoutHint(std::int16_t* handle, const std::string& text,
                                         Hint& hint) {
    if (const int code = Share(handle, text); code != 0) return code;
    if (lastSet_ && lastText_ == text) hint = {generation_, lastSet_};
    return 0;
}

std::int16_t* SharedPropertySets::NewForm(std::int16_t handle, std::uint8_t form) {
    std::int16_t built = -1;
    if (prop_handle_copy(area_, &built, &handle) != 0) return nullptr;
    const std::string value(kWrittenFormNames[form]);
    if (prop_update(area_, &built, "swfrm", value.c_str(), kPropReplace) != 0 || built < 0) {
        if (built >= 0) prop_delete_current(area_, &built);
        return nullptr;
    }
    std::int16_t& set = Of(handle).forms[form];
    set = Hold(built);
    return &set;
}

bool SharedPropertySets::TextMayHold(std::string_view text, std::string_view name) {
    for (std::size_t at = text.find('('); at != std::string_view::npos; at = text.find('(', at + 1))
        if (text.substr(at + 1, name.size()) == name) return true;
    return false;
}

bool SharedPropertySets::NewAnswer(std::int16_t handle, std::string_view name) {
    const bool named = TextMayHold(*Of(handle).text, name);
    Of(handle).names.emplace_back(name, named);
    return named;
}

}  // namespace je
