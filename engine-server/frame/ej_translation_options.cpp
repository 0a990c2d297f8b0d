/*
 * Sorts dictionary ids into classes and turns a request's dictionary list into weights, where
 * smaller is preferred. User dictionaries come first, then those of class 0, then technical ones,
 * with ids 30002 and 30003 last. Null dictionaries are passed over.
 */
#include "engine-server/frame/ej_translation_options.h"

#include <algorithm>

bool IsDictionaryId1To99(std::uint16_t id) { return id >= 1 && id <= 99; }
bool IsDictionaryId100To997(std::uint16_t id) { return id >= 100 && id <= 997; }
bool IsDictionaryId10000To30000(std::uint16_t id) { return id >= 10000 && id <= 30000; }

int ClassifyDictionaryById(std::uint16_t id) {
    if (IsDictionaryId1To99(id)) return 0;
    if (IsDictionaryId10000To30000(id)) return 1;
    if (IsDictionaryId100To997(id)) return 2;
    if (id == 30002) return 3;
    if (id == 30003) return 4;
    return 0;
}

DictionaryPriorityTable::DictionaryPriorityTable(const DictionaryList& dictionaries) {
    int userCount = 0;
    int technicalCount = 0;
    for (const ej::Dictionary_EX& dictionary : dictionaries) {
        if (dictionary.IsNull()) continue;
        const std::uint16_t id = dictionary.GetNumber();
        double weight = 2.0;
        switch (ClassifyDictionaryById(id)) {
            case 1:
                // List order decides within a class: the first user dictionary gets 1.00, the
                // second 1.01. A repeated dictionary also uses up a step.
                weight = 1.0 + 0.01 * userCount++;
                break;
            case 2:
                weight = 3.0 + 0.01 * technicalCount++;
                break;
            case 3:
            case 4:
                weight = 32767.0;
                break;
            default:
                break;
        }
        weights_.emplace(id, weight);  // the first occurrence wins
    }
    double smallest = 32767.0;
    double largest = -32768.0;
    for (const auto& [id, weight] : weights_) {
        smallest = std::min(smallest, weight);
        largest = std::max(largest, weight);
    }
    // Shifts the best weight to 0. Weights 1, 2 and 3 become 0, 1 and 2 with a spread of 2, so an
    // unlisted id gets 3.
    for (auto& [id, weight] : weights_) weight -= smallest;
    spread_ = weights_.empty() ? 0 : largest - smallest;
    normalised_ = true;
}

double DictionaryPriorityTable::Weight(std::uint16_t id) const {
    const auto it = weights_.find(id);
    // An empty table has spread 0 and gives 1 for every id.
    return it != weights_.end() ? it->second : spread_ + 1;
}

std::int32_t MapAlignmentDictionaryId(const DictionaryList& dictionaries, std::uint16_t id) {
    const bool listed =
        std::any_of(dictionaries.begin(), dictionaries.end(),
                    [&](const ej::Dictionary_EX& d) { return !d.IsNull() && d.GetNumber() == id; });
    return listed ? id : 99999;
}
