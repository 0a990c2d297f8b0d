// An ordered set whose iterators survive erasure: an iterator standing on an
// erased element moves on to its successor. The dictionary hands such
// iterators to clients while the same dictionary is being edited.
#pragma once

#include <cstddef>
#include <set>
#include <utility>

namespace ej {

// Each live iterator is a node in a doubly linked list headed by the set, and erasing walks that
// list to move the iterators concerned. Erasure thus costs time in proportion to the live
// iterators. Creating, copying or destroying an iterator writes to the list without a lock, so
// threads sharing a set must take turns even for reading through iterators.
template <class Key, class Pred = typename Key::Pred>
class SetWithSmartIterators {
    using Tree = std::set<Key, Pred>;
    using Position = typename Tree::const_iterator;

  public:
    class SmartIterator {
      public:
        SmartIterator() = default;
        // The links belong to the object itself, so a copy takes over set and position but
        // registers as a node of its own.
        SmartIterator(const SmartIterator& other) : set_(other.set_), position_(other.position_) {
            Attach();
        }
        SmartIterator& operator=(const SmartIterator& other) {
            if (this != &other) {
                // Detaching comes before set_ changes, because unlinking may have to update the
                // head of the old set's list.
                Detach();
                set_ = other.set_;
                position_ = other.position_;
                Attach();
            }
            return *this;
        }
        ~SmartIterator() { Detach(); }

        // Stepping past the end does nothing, as does stepping back from the beginning. Both need
        // an iterator whose set still exists.
        SmartIterator& operator++() {
            if (position_ != set_->tree_.end()) ++position_;
            return *this;
        }
        SmartIterator& operator--() {
            if (position_ != set_->tree_.begin()) --position_;
            return *this;
        }
        bool AtBegin() const { return position_ == set_->tree_.begin(); }
        bool AtEnd() const { return position_ == set_->tree_.end(); }
        // The sets are compared first, since comparing positions of two different trees is
        // undefined.
        bool operator==(const SmartIterator& other) const {
            return set_ == other.set_ && position_ == other.position_;
        }
        // Not valid at the end; test AtEnd first, also after an erasure, which may have moved the
        // iterator there.
        const Key& operator*() const { return *position_; }
        const Key* operator->() const { return &*position_; }
        bool IsAttached() const { return attached_; }
        const SetWithSmartIterators* Set() const { return set_; }

      private:
        friend class SetWithSmartIterators;
        SmartIterator(SetWithSmartIterators* set, Position position)
            : set_(set), position_(position) {
            Attach();
        }
        // Pushes this node at the front of the list. A default-constructed iterator has no set and
        // stays unattached.
        void Attach() {
            if (set_ == nullptr) return;
            next_ = set_->iterators_;
            previous_ = nullptr;
            if (next_ != nullptr) next_->previous_ = this;
            set_->iterators_ = this;
            attached_ = true;
        }
        // Without a previous node this one is the head, so the set's own pointer moves on instead.
        // A second call does nothing.
        void Detach() {
            if (!attached_) return;
            if (previous_ != nullptr) {
                previous_->next_ = next_;
            } else {
                set_->iterators_ = next_;
            }
            if (next_ != nullptr) next_->previous_ = previous_;
            previous_ = next_ = nullptr;
            attached_ = false;
        }

        SetWithSmartIterators* set_ = nullptr;
        Position position_{};
        SmartIterator* previous_ = nullptr;
        SmartIterator* next_ = nullptr;
        // Cleared when the set is destroyed, so that the iterator's destructor does not reach into
        // it.
        bool attached_ = false;
    };

    explicit SetWithSmartIterators(Pred pred = Pred()) : tree_(std::move(pred)) {}
    // Iterators hold the set's address, so it can be neither copied nor moved.
    SetWithSmartIterators(const SetWithSmartIterators&) = delete;
    SetWithSmartIterators& operator=(const SetWithSmartIterators&) = delete;
    // Iterators may outlive the set: each is marked detached and loses its links. The next pointer
    // is read before it is cleared.
    ~SetWithSmartIterators() {
        for (SmartIterator* it = iterators_; it != nullptr;) {
            SmartIterator* next = it->next_;
            it->attached_ = false;
            it->previous_ = it->next_ = nullptr;
            it = next;
        }
    }

    // A key equal to a present one leaves the set as it is.
    SmartIterator Insert(const Key& key) { return SmartIterator(this, tree_.insert(key).first); }
    SmartIterator Find(const Key& key) { return SmartIterator(this, tree_.find(key)); }
    SmartIterator LowerBound(const Key& key) { return SmartIterator(this, tree_.lower_bound(key)); }
    // The first key not below a probe of another type, for a Pred that takes
    // one (is_transparent), and the end: a look without an iterator to keep.
    template <class Probe>
    std::pair<Position, Position> KeysFrom(const Probe& probe) const {
        // These positions are not on the list; erasing the key one stands on invalidates it.
        return {tree_.lower_bound(probe), tree_.end()};
    }
    SmartIterator Begin() { return SmartIterator(this, tree_.begin()); }
    SmartIterator End() { return SmartIterator(this, tree_.end()); }
    std::size_t Count() const { return tree_.size(); }

    SmartIterator EraseKey(const Key& key) {
        const Position found = tree_.find(key);
        if (found == tree_.end()) return End();
        return EraseAtPosition(found);
    }
    // An iterator of another set, or one at the end, erases nothing and yields this set's end.
    SmartIterator EraseAt(const SmartIterator& at) {
        if (at.set_ != this || at.AtEnd()) return End();
        return EraseAtPosition(at.position_);
    }

  private:
    // The position is taken by value because the loop rewrites the iterator it may have come from.
    // Iterators move before the erase, while the old position can still be compared. Erasing "c"
    // from a, b, c, d puts those on "c" onto "d"; erasing the last key puts them at the end.
    SmartIterator EraseAtPosition(Position position) {
        const Position successor = std::next(position);
        for (SmartIterator* it = iterators_; it != nullptr; it = it->next_) {
            if (it->position_ == position) it->position_ = successor;
        }
        tree_.erase(position);
        return SmartIterator(this, successor);
    }

    Tree tree_;
    SmartIterator* iterators_ = nullptr;
};

}  // namespace ej
