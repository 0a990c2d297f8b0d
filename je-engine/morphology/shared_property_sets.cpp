/*
 * Builds what the inline paths of the class do not find ready: the set of a new text, a set with a
 * new written form, a new answer about a list name. A set built here is first held in the area and
 * then recorded, so that its handle can be given out with no count of its users. The records last
 * until Forget, which has to go with a reset of the area.
 */
#include "je-engine/morphology/shared_property_sets.h"

namespace je {

void SharedPropertySets::Forget() {
    // Hints kept by callers carry an older number and no longer match; a default hint has 0, below
    // the first generation.
    ++generation_;
    byText_.clear();
    lastSet_ = nullptr;
    // Reads the handles from known_, so it must come before the clear. Only the slots in use are
    // zeroed; handle -1 has slot 0.
    for (const Known& known : known_) knownAt_[known.handle + 1] = 0;
    known_.clear();
    held_.clear();
}

bool SharedPropertySets::Hold(std::int16_t handle) {
    // Held until the area is reset: its sharers go uncounted, and no word
    // of a finished sentence holds a share of it.
    if (prop_handle_hold(area_, handle) != 0) return false;
    held_.push_back(handle);
    return true;
}

std::int16_t* SharedPropertySets::SetOf(const std::string& text, int& code) {
    code = 0;
    if (!lastSet_ || text != lastText_) {
        auto found = byText_.find(text);
        if (found == byText_.end()) {
            std::int16_t built = -1;
            code = prop_update(area_, &built, "", text.c_str(), kPropAddWithoutLooking);
            if (code != 0 || built < 0) return nullptr;
            if (!Hold(built)) {
                prop_delete_current(area_, &built);
                code = -1;
                return nullptr;
            }
            found = byText_.emplace(text, built).first;
            // The recorded text is what makes WithForm and MayHold take this handle for a set of a
            // text. It points at the map's key, which stays put until Forget clears the map.
            Of(built).text = &found->first;
        }
        lastText_ = text;
        // A node of the map stays where it is while the map grows.
        lastSet_ = &found->second;
    }
    return lastSet_;
}

int SharedPropertySets::Share(std::int16_t* handle, const std::string& text) {
    Hint none;
    return Share(handle, text, none);
}

const std::int16_t* SharedPropertySets::FoundSet(const std::string& text, Hint& hint, int& code) {
    const std::int16_t* set = SetOf(text, code);
    if (set) hint = {generation_, set};
    return set;
}

std::int16_t* SharedPropertySets::NewForm(std::int16_t handle, std::uint8_t form) {
    std::int16_t built = -1;
    if (prop_handle_copy(area_, &built, &handle) != 0) return nullptr;
    const std::string value(kWrittenFormNames[form]);
    if (prop_update(area_, &built, "swfrm", value.c_str(), kPropReplace) != 0 || built < 0) {
        if (built >= 0) prop_delete_current(area_, &built);
        return nullptr;
    }
    if (!Hold(built)) {
        prop_delete_current(area_, &built);
        return nullptr;
    }
    std::int16_t& set = Of(handle).forms[form];
    set = built;
    return &set;
}

// A prefix is enough: "fr" is already found at "(frd". So true means perhaps, and only false
// settles the matter.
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
