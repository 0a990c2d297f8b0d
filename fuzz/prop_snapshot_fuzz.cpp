// Loads any input as a property snapshot and works on its current set: a
// damaged snapshot must be refused or read as broken chains (-1), never send
// an operation outside the area or into an endless walk.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "je-engine/rules/property_area.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    static auto area = std::make_unique<PropArea>();
    const int loaded = prop_area_load(*area, file);
    std::fclose(file);
    if (loaded != 0) return 0;
    std::string text;
    prop_get(*area, area->current, "", text);
    prop_get(*area, area->current, "sem", text);
    prop_match(*area, area->current, "sem", "t*");
    prop_update(*area, &area->current, "sem", "ts oh", kPropAddMissing);
    prop_update(*area, &area->current, "settw.rl", "copy", kPropReplace);
    std::int16_t copy = -1;
    prop_handle_copy(*area, &copy, &area->current);
    prop_delete(*area, &copy, "sem", "*");
    prop_delete(*area, &area->current, "", "");
    return 0;
}
