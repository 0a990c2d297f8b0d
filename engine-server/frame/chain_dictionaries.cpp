#include "engine-server/frame/chain_dictionaries.h"

#include <algorithm>
#include <utility>

#include "ej-engine/dictionary/rewriting_dictionary.h"

ej::Dictionary_EX MakeCompositeDictionary(const DictionaryList& dictionaries) {
    ej::Dictionary_EX composite;
    composite.InitComposite(MakeRewritingDictionaries(dictionaries));
    return composite;
}

CompositeDictionaryLease CompositeDictionaryPool::Lease(
    const std::shared_ptr<CompositeDictionaryPool>& pool, const DictionaryList& dictionaries) {
    if (!pool || !std::ranges::equal(pool->dictionaries_, dictionaries,
                                     [](const ej::Dictionary_EX& a, const ej::Dictionary_EX& b) {
                                         return a.rep() == b.rep();
                                     }))
        return CompositeDictionaryLease(nullptr, Kept{MakeCompositeDictionary(dictionaries)});
    return CompositeDictionaryLease(pool, pool->Take());
}

CompositeDictionaryPool::Kept CompositeDictionaryPool::Take() {
    {
        std::lock_guard guard(lock_);
        if (!idle_.empty()) {
            Kept kept = std::move(idle_.back());
            idle_.pop_back();
            return kept;
        }
    }
    // Made outside the lock: other users need not wait for it.
    return Kept{MakeCompositeDictionary(dictionaries_)};
}

void CompositeDictionaryPool::Give(Kept kept) {
    if (++kept.uses >= kUsesPerComposite) return;
    std::lock_guard guard(lock_);
    idle_.push_back(std::move(kept));
}

CompositeDictionaryLease::~CompositeDictionaryLease() { Return(); }

CompositeDictionaryLease::CompositeDictionaryLease(CompositeDictionaryLease&& other) noexcept
    : pool_(std::move(other.pool_)), kept_(std::move(other.kept_)) {
    other.pool_.reset();
}

CompositeDictionaryLease& CompositeDictionaryLease::operator=(
    CompositeDictionaryLease&& other) noexcept {
    if (this != &other) {
        Return();
        pool_ = std::move(other.pool_);
        kept_ = std::move(other.kept_);
        other.pool_.reset();
    }
    return *this;
}

void CompositeDictionaryLease::Return() {
    if (!pool_) return;
    auto pool = std::move(pool_);
    pool_.reset();
    pool->Give(std::move(kept_));
    kept_ = {};
}
