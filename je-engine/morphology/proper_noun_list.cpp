/*
 * Keeps the names in a vector ordered by latest occurrence, with an index marking where the
 * current sentence's additions begin. Names are taken only after Open, and BeginSentence moves the
 * index to the end once the old marks are cleared. Add corrects the index when it erases an older
 * equal name.
 */
#include "je-engine/morphology/proper_noun_list.h"

#include <new>

namespace je {

void ProperNounList::Free() {
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<ProperNoun>().swap(items_);
    firstOfSentence_ = 0;
    enabled_ = false;
}

void ProperNounList::Open() {
    Free();
    open_ = true;
    enabled_ = true;
}

void ProperNounList::Close() {
    Free();
    open_ = false;
}

void ProperNounList::BeginSentence() {
    if (!enabled_) return;
    for (std::size_t i = firstOfSentence_; i < items_.size(); ++i) items_[i].seen = 0;
    firstOfSentence_ = items_.size();
}

int ProperNounList::Add(ProperNoun noun) {
    if (!enabled_) return 0;
    // A cut name would match the front of other words: such a name is not
    // listed.
    if (noun.surface.size() > ProperNoun::kSurfaceBytes) return 0;
    if (noun.text.size() > ProperNoun::kTextBytes) noun.text.resize(ProperNoun::kTextBytes);
    for (std::size_t i = items_.size(); i-- > 0;) {
        const ProperNoun& old = items_[i];
        if (old.surface != noun.surface || old.pos != noun.pos || old.category != noun.category)
            continue;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        // With two old names and the index at 2, erasing the first makes it 1, so the name
        // appended next belongs to this sentence.
        if (i < firstOfSentence_) --firstOfSentence_;
    }
    try {
        if (items_.size() == items_.capacity()) items_.reserve(items_.size() + kGrowth);
        items_.push_back(std::move(noun));
    } catch (const std::bad_alloc&) {
        if (verbose_) out_ << "prlist: Memory alloc error\n";
        Free();
        return -1;
    }
    return 0;
}

}  // namespace je
