// An entry's headword for the acceptors, which read the headword of every
// entry found: the text where the entry keeps it, or a copy for an entry that
// keeps none.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

class EntryHeadword {
  public:
    EntryHeadword() = default;
    explicit EntryHeadword(EntryRep_EX& entry) { Read(entry); }

    // The room of a copy stays for the next entry.
    void Read(EntryRep_EX& entry) {
        text_ = entry.GetTextPointer();
        if (text_) {
            length_ = std::strlen(text_);
            return;
        }
        // As Entry_EX::GetText makes it, without a new string each time.
        copied_.resize(static_cast<std::size_t>(std::max(entry.GetTextLength(), 0)));
        entry.CopyText(copied_.data(), copied_.size());
        copied_.resize(std::strlen(copied_.c_str()));
    }
    void Clear() {
        text_ = nullptr;
        copied_.clear();
    }
    // A view of the copy is made anew each time: the holder may have moved.
    std::string_view View() const {
        return text_ ? std::string_view(text_, length_) : std::string_view(copied_);
    }

  private:
    const char* text_ = nullptr;  // the entry's own, which outlives the entry's handle here
    std::size_t length_ = 0;
    std::string copied_;
};

}  // namespace ej
