// Learned weights of user-dictionary entries, kept in the entry groups.
#include <algorithm>
#include <cmath>
#include <optional>

#include "ej-engine/dictionary/ud_dictionary.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/errors.h"

namespace ej {

namespace {

// Any one of these three bits marks a count as a stored fixed-point weight instead of a number of
// learning steps; Store sets them all.
constexpr std::uint32_t kStoredWeightFlags = 0xb;
constexpr float kWeightScale = 2048.0f;

// The entry rep behind a handle of the user dictionary; E_INVALIDARG for one
// of another dictionary.
const EntryRep_EX_50UserDict& UserEntryOf(const Entry_EX& entry) {
    const auto* user = dynamic_cast<const EntryRep_EX_50UserDict*>(entry.rep());
    // A handle without a rep also casts to null and ends in the same error.
    if (user == nullptr) throw HResultError(E_INVALIDARG);
    return *user;
}

// The group of the paraphrase's entry and the form of the fine part of speech.
std::pair<UDEntryGroup, int> GroupAndFormOf(const FinePOS_EX& finePOS,
                                            const Paraphrase_EX& paraphrase) {
    const auto& owner = UserEntryOf(paraphrase.GetFinePOS().GetEntry());
    return {owner.Group(), UserEntryOf(finePOS.GetEntry()).FormIndex()};
}

}  // namespace

UDStatisticsInterface::UDStatisticsInterface(std::shared_ptr<UDFileObject> file)
    : file_(std::move(file)) {}

// Each step closes 0.25% of the gap to 1: from 0 to 0.0025, then to about 0.00499.
float UDStatisticsInterface::IncreaseLearningWeight(float weight) {
    return std::min(1.0f, weight + (1.0f - weight) * 0.0025f);
}

// A stored weight is the low 16 bits read as a signed number: 1024 gives 0.5 and 0xF800 gives -1.
// Without the flags the count is replayed as learning steps from 0; a zero or negative count gives
// 0, and steps past 100 add nothing, so this path ends near 0.22.
float UDStatisticsInterface::WeightOf(std::int32_t count, std::uint32_t flags) {
    if ((flags & kStoredWeightFlags) != 0) {
        return static_cast<float>(static_cast<std::int16_t>(count & 0xFFFF)) / kWeightScale;
    }
    float weight = 0.0f;
    for (std::int32_t n = std::min(count, 100); n > 0; --n) weight = IncreaseLearningWeight(weight);
    return weight;
}

bool UDStatisticsInterface::GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                                      float& weight) {
    std::lock_guard guard(lock_);
    const auto [group, form] = GroupAndFormOf(finePOS, paraphrase);
    // Sixteen signed bits over 2048 reach from -16 to almost 16, hence the clamp.
    weight =
        std::clamp(WeightOf(group->LearningCount[form], group->LearningFlags[form]), -1.0f, 1.0f);
    return true;
}

void UDStatisticsInterface::Store(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                                  float weight) {
    // Held from reading the group to replacing it, so that two stores through this object cannot
    // start from the same old copy and lose one of the changes.
    std::lock_guard guard(lock_);
    const auto [group, form] = GroupAndFormOf(finePOS, paraphrase);
    UDEntryInOSS_EX copy = *group;
    // Rounds downward: 0.3 becomes 614 and -0.3 becomes -615. Callers pass weights from -1 to 1,
    // which fit 16 bits.
    copy.LearningCount[form] = static_cast<std::int16_t>(std::floor(weight * kWeightScale));
    copy.LearningFlags[form] |= kStoredWeightFlags;
    file_->ReplaceEntry(*group, copy);
}

void UDStatisticsInterface::Learn(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                                  float weight) {
    Store(finePOS, paraphrase, std::clamp(weight, -1.0f, 1.0f));
}

void UDStatisticsInterface::ResetWeight(const FinePOS_EX& finePOS,
                                        const Paraphrase_EX& paraphrase) {
    // Leaves a stored zero with its flags set, whereas ResetAll clears the flags and so returns
    // the form to counted steps.
    Store(finePOS, paraphrase, 0.0f);
}

void UDStatisticsInterface::ResetAll() {
    std::lock_guard guard(lock_);
    std::optional<UDFileCursor> cursor(file_->GetIterator());
    while (!cursor->AtEnd()) {
        const UDEntryGroup group = cursor->Current();
        UDEntryInOSS_EX copy = *group;
        for (int i = 0; i < 5; ++i) {
            copy.LearningFlags[i] = 0;
            copy.LearningCount[i] = 0;
        }
        // The walk goes on from the cursor that ReplaceEntry returns, stepped past the new entry,
        // not from the cursor of the replaced one.
        UDFileCursor replaced = file_->ReplaceEntry(*group, copy);
        replaced.Next();
        cursor.emplace(replaced);
    }
}

void UDStatisticsInterface::SaveFile() { file_->Save(); }

UDEntryGroup Dict_EX50_UDBrowsingAndEditingInterface::GetEntryGroup(
    const Paraphrase_EX& paraphrase) {
    return UserEntryOf(paraphrase.GetFinePOS().GetEntry()).Group();
}

}  // namespace ej
