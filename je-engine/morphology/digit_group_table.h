// The digit groups of the sentence's dictionary hits that were found through
// digit placeholders: at most 200 texts of 500 bytes, tab-separated groups
// each. A word keeps the index of its text so that its translation template
// can be filled with the numbers it stood for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace je {

class DigitGroupTable {
  public:
    static constexpr int kMaxTexts = 200;
    static constexpr std::size_t kTextBytes = 500;

    void Clear() { texts_.clear(); }
    // Index of the new text; -1 for no groups or a full table.
    int Add(std::string_view groups) {
        if (groups.empty() || texts_.size() >= kMaxTexts) return -1;
        texts_.emplace_back(groups.substr(0, kTextBytes - 1));
        return static_cast<int>(texts_.size()) - 1;
    }
    // Empty for -1 and any index not handed out.
    std::string_view Text(int index) const {
        return index >= 0 && index < static_cast<int>(texts_.size())
                   ? std::string_view(texts_[index])
                   : std::string_view();
    }

  private:
    std::vector<std::string> texts_;
};

}  // namespace je
