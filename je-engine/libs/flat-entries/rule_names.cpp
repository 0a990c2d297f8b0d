/*
 * Loads the lexical rule table from jelextbl.dic, counts its property names and builds the
 * register names; the last two steps run only once the table has loaded and its name slots are
 * there.
 */
#include "je-engine/libs/flat-entries/rule_names.h"

#include <cstring>

#include "je-engine/base/data_files.h"
#include "platform/win32/paths.h"

namespace je::flat {

std::string register_name(std::size_t n) {
    // For n = 27 both letters are "b", giving ",bb"; 675 gives ",zz".
    return {',', static_cast<char>('a' + n / 26 % 26), static_cast<char>('a' + n % 26)};
}

int UdicRuleNames::Load(std::int16_t lexiconVersion) {
    Unload();
    std::string found;
    if (engine_file_exists("jelextbl.dic", found) == 0) return kRuleTableNotLoaded;
    try {
        if (load_lextbl_file(table_, lexiconVersion, win32::SystemPath(found).c_str()) != 0)
            return kRuleTableNotLoaded;
    } catch (const std::exception&) {
        return kRuleTableNotLoaded;
    }
    const RuleNameSlot* slots = lextbl_condition_names(table_);
    if (slots == nullptr) {
        Unload();
        return kRuleNamesNotPrepared;
    }
    // The slots are ended by an empty one, or by the last.
    propertyNames_ = 0;
    // strnlen stays within one slot, so a name that fills its slot without a terminating zero is
    // still counted.
    while (static_cast<std::size_t>(propertyNames_) < kPropertyNameSlots &&
           ::strnlen(slots[propertyNames_], sizeof(RuleNameSlot)) != 0)
        ++propertyNames_;
    registers_.clear();
    registers_.reserve(kRegisterCount);
    for (std::size_t n = 0; n < kRegisterCount; ++n) registers_.push_back(register_name(n));
    return 0;
}

void UdicRuleNames::Unload() {
    unload_lextbl(table_);
    propertyNames_ = 0;
    registers_.clear();
}

}  // namespace je::flat
