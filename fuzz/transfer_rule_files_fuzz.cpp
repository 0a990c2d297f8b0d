// Reads any input as a transfer rule file and as a default-rule file, then
// walks every rule's patterns, deleted variables and action: a damaged file
// must be refused, and whatever the reader accepts must keep every index
// inside its section.
#include <cstdint>
#include <string_view>

#include "je-engine/transfer/rule_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const je::TransferDic d = je::ReadTransferDic(bytes);
        for (const auto& rule : d.rules) {
            je::transfer_dic_pattern(d, rule.source);
            je::transfer_dic_pattern(d, rule.target);
            je::transfer_dic_short_records(d, rule.shortRecord);
            je::transfer_dic_action(d, rule);
        }
        je::WriteTransferDic(d);
    } catch (const je::TransferDicFormatError&) {
    }
    try {
        je::ReadDefaultRules(bytes);
    } catch (const je::TransferDicFormatError&) {
    }
    return 0;
}
