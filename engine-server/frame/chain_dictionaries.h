// The request's dictionaries as the chains hold them, and the composite through which the
// analysis and the sentence-end rules look words up.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"

// The style's order; the first listed dictionary is asked first.
using DictionaryList = std::vector<ej::Dictionary_EX>;

// A plain composite over the dictionaries, in list order, each behind its own rewriting
// dictionary so that inflected and affixed forms find their headwords.
ej::Dictionary_EX MakeCompositeDictionary(const DictionaryList& dictionaries);

class CompositeDictionaryLease;

// Composites over one style's dictionaries, kept between uses: making one indexes every headword
// of the compiled dictionaries, which costs far more than translating a sentence. A composite
// serves one user at a time (its rewriting dictionaries keep per-lookup state) and is made
// afresh after kUsesPerComposite uses, so that what its rewriting dictionaries remember of
// derived words stays small. Thread-safe.
class CompositeDictionaryPool {
  public:
    static constexpr std::size_t kUsesPerComposite = 100;

    explicit CompositeDictionaryPool(DictionaryList dictionaries)
        : dictionaries_(std::move(dictionaries)) {}

    // A composite over the dictionaries for the lease's lifetime. A list other than the pool's
    // gets a composite of its own, which is not kept.
    static CompositeDictionaryLease Lease(const std::shared_ptr<CompositeDictionaryPool>& pool,
                                          const DictionaryList& dictionaries);

  private:
    friend class CompositeDictionaryLease;
    struct Kept {
        ej::Dictionary_EX composite;
        std::size_t uses = 0;
    };

    Kept Take();
    void Give(Kept kept);

    const DictionaryList dictionaries_;
    std::mutex lock_;
    std::vector<Kept> idle_;
};

// Holds a composite; a pooled one goes back to its pool when the lease ends.
class CompositeDictionaryLease {
  public:
    CompositeDictionaryLease() = default;
    ~CompositeDictionaryLease();
    CompositeDictionaryLease(CompositeDictionaryLease&& other) noexcept;
    CompositeDictionaryLease& operator=(CompositeDictionaryLease&& other) noexcept;

    const ej::Dictionary_EX& get() const { return kept_.composite; }

  private:
    friend class CompositeDictionaryPool;
    CompositeDictionaryLease(std::shared_ptr<CompositeDictionaryPool> pool,
                             CompositeDictionaryPool::Kept kept)
        : pool_(std::move(pool)), kept_(std::move(kept)) {}
    void Return();

    std::shared_ptr<CompositeDictionaryPool> pool_;  // null: not pooled
    CompositeDictionaryPool::Kept kept_;
};
