#include "framework/idle_owner.h"

#include <algorithm>

bool IdleOwner::RunIdlers() {
    bool wantsMore = false;
    // A task may remove itself (or another) while it runs: walk a copy.
    const auto tasks = idlers_;
    for (Idler* task : tasks)
        if (task->RunIdle()) wantsMore = true;
    return wantsMore;
}

void IdleOwner::AddIdler(Idler* task) { idlers_.push_back(task); }

void IdleOwner::RemoveIdler(Idler* task) {
    auto found = std::find(idlers_.begin(), idlers_.end(), task);
    if (found != idlers_.end()) idlers_.erase(found);
}

void IdleOwner::ClearIdlers() { idlers_.clear(); }
