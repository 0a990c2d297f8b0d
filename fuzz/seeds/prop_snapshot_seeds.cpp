// A property snapshot saved after shared, copied and deleted sets, its
// current set one that others share.
#include <cstdio>
#include <memory>
#include <string>

#include "framework/file_helpers.h"
#include "fuzz/seeds/seed_writers.h"
#include "je-engine/rules/property_area.h"

namespace {

// Turns any code but 0 into an exception, so that a failed step stops the run before a half-built
// snapshot is written as a seed.
void Require(int code, const char* what) {
    if (code != 0) throw std::runtime_error(std::string(what) + " failed");
}

}  // namespace

void WritePropSnapshotSeeds(const SeedFolder& seeds) {
    auto area = std::make_unique<PropArea>();
    Require(prop_area_reset(*area), "prop_area_reset");
    std::int16_t shared = -1;
    Require(
        prop_update(*area, &shared, "", "(sem ts oh)(swfrm kata)(settw (rl copy))", kPropReplace),
        "prop_update");
    std::int16_t copies[3] = {-1, -1, -1};
    // All three start as copies of the shared set. The first then gains a value and the second
    // loses one, while the third is left alone and goes on sharing.
    for (std::int16_t& copy : copies) Require(prop_handle_copy(*area, &copy, &shared), "copy");
    Require(prop_update(*area, &copies[0], "sem", "xx", kPropAddMissing), "prop_update");
    Require(prop_delete(*area, &copies[1], "settw.rl", "copy"), "prop_delete");
    // A separate set, made and deleted again before the save.
    std::int16_t gone = -1;
    Require(prop_update(*area, &gone, "", "(a b)(c (d e))", kPropReplace), "prop_update");
    Require(prop_delete(*area, &gone, "", ""), "prop_delete");
    // Must be set before prop_area_save, since the snapshot is taken from the area as it stands
    // then.
    area->current = shared;

    UniqueFile file(std::tmpfile());
    if (!file) throw std::runtime_error("no temporary file");
    Require(prop_area_save(*area, file.get()), "prop_area_save");
    seeds.Write("shared-and-deleted", WrittenBytes(file.get()));
}
