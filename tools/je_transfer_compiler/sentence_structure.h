// Test helper: a sentence of tagged words ("surface/category", UTF-8) through
// the segment passes, the built structure networks and the meta structure,
// loaded as a transfer bank. Only declarations here: the structure's link
// record and the transfer's node share a name, so no file sees both.
#pragma once

#include <string>

struct PropArea;

namespace je {
struct TreeTables;
}

namespace je_transfer_compiler {

// 0 with the sentence's tree in the bank; -1 when the networks are missing,
// the scan stopped or the tree does not fit a bank.
int AnalyseIntoBank(const std::string& words, PropArea& area, je::TreeTables& bank);

}  // namespace je_transfer_compiler
