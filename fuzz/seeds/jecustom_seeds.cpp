// Setting dictionaries as their writer lays them out: empty, and five
// settings with a hidden one and allowed values.
#include "fuzz/seeds/seed_writers.h"
#include "je-engine/base/jecustom_format.h"

void WriteJecustomSeeds(const SeedFolder& seeds) {
    seeds.Write("empty", je::write_jecustom({}));
    je::JecustomContent typical;
    typical.settings = {
        {"DICT_USER", "user", 2, 0, false, {}},
        {"ENGM_SENT_CAP", "top", 1, 3, false, {"top", "none"}},
        {"BCON_DELIM", "", 1, 2, true, {}},
        {"TM_USE", "1", 1, 1, false, {"0", "1"}},
        {"ENGM_STYLE", "desu", 1, 3, false, {"desu", "da", "dearu"}},
    };
    seeds.Write("typical", je::write_jecustom(typical));
}
