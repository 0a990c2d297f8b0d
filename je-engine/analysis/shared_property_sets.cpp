#include "je-engine/analysis/shared_property_sets.h"

namespace je {

void SharedPropertySets::Forget() {
    byText_.clear();
    byForm_.clear();
    for (const std::int16_t handle : held_) isText_[handle] = false;
    held_.clear();
}

void SharedPropertySets::NewSentence() {
    for (const std::int16_t handle : held_) prop_handle_reclaim(area_, handle);
}

std::int16_t SharedPropertySets::Hold(std::int16_t handle) {
    held_.push_back(handle);
    return handle;
}

int SharedPropertySets::Share(std::int16_t* handle, const std::string& text) {
    auto found = byText_.find(text);
    if (found == byText_.end()) {
        std::int16_t built = -1;
        if (const int code = prop_update(area_, &built, "", text.c_str(), kPropAddWithoutLooking);
            code != 0)
            return code;
        if (built < 0) return 0;
        isText_[built] = true;
        found = byText_.emplace(text, Hold(built)).first;
    }
    return prop_handle_copy(area_, handle, &found->second);
}

std::optional<std::int16_t> SharedPropertySets::WithForm(std::int16_t handle,
                                                         std::string_view form) {
    if (handle != -1 && (handle < 0 || !isText_[handle])) return std::nullopt;
    std::string key(reinterpret_cast<const char*>(&handle), sizeof handle);
    key += form;
    if (const auto found = byForm_.find(key); found != byForm_.end()) return found->second;
    std::int16_t built = -1;
    if (prop_handle_copy(area_, &built, &handle) != 0) return std::nullopt;
    const std::string value(form);
    if (prop_update(area_, &built, "swfrm", value.c_str(), kPropReplace) != 0 || built < 0) {
        if (built >= 0) prop_delete_current(area_, &built);
        return std::nullopt;
    }
    return byForm_.emplace(std::move(key), Hold(built)).first->second;
}

}  // namespace je
