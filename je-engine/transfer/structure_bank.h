// The sentence structure the analysis leaves (links, their parse node records
// and the network's labels) as the main bank of the transfer stages.
#pragma once

#include <vector>

#include "je-engine/transfer/structure_rows.h"

struct PropArea;

namespace je {

struct NetworkOutput;
struct TreeTables;

// Link i becomes node i; the first root the network built is the top node, a
// root left unattached stays a node without parent. Records share their
// property cells with the bank: `area` is the one the structure's cells live
// in, and the transfer state must work in it too. 0, or -1 when the structure
// holds more nodes or labels than a bank (the bank is then empty).
int transfer_bank_load(const NetworkOutput& structure, PropArea& area, TreeTables& bank);
// The same from the structure's rows, as a caller may have reshaped them.
int transfer_bank_load(const std::vector<StructureRow>& rows, PropArea& area, TreeTables& bank);

}  // namespace je
