// Reading and checking one line of flat entry text ("猫;名詞;;cat((英品詞
// noun));"): its fields and limits, every fault collected with its message
// number, and the flat record a sound line fills. Texts EUC-JP.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "je-engine/libs/flat-entries/attribute_tables.h"
#include "je-engine/libs/flat-entries/flat_record.h"

namespace je::flat {

// The faults of one line: at most 19, their argument texts sharing 400 bytes
// (an argument that does not fit is left out, its number stays).
class MessageList {
  public:
    static constexpr std::size_t kMaxMessages = 19;
    static constexpr std::size_t kArgumentPool = 400;

    struct Message {
        int number;
        std::string argument;
    };
    void Add(int number, std::string_view argument = {});
    void Clear();
    std::size_t Count() const { return messages_.size(); }
    bool Empty() const { return messages_.empty(); }
    const Message& Get(std::size_t index) const { return messages_[index]; }

  private:
    std::vector<Message> messages_;
    std::size_t poolUsed_ = 0;
};

// The text of a message number; "その他のエラー。" for a number without one.
const std::string& msg_text(int number);

// The messages joined as the error log writes them: each text, a blank, and
// the argument followed by a blank when there is one.
std::string msg_list_text(const MessageList& messages);

// Checks one line. true when it is sound; otherwise false with error 414
// (first message 8) or 400 stored. The record and the messages stay filled.
bool flat_entry_check(std::string_view text, FlatRecord& record, MessageList& messages);

}  // namespace je::flat
