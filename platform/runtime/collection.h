/*
 * Collection keeps its members in a vector of heap-allocated entries for their order, beside a map
 * from case-folded key to entry. Because each entry lives on the heap, the map's raw pointers stay
 * valid while the vector grows, shifts or reallocates. CollectionIndex names a member either by
 * 1-based position or by key. Insertion and removal update the vector and the map together, so
 * each keyed entry is found through both.
 */
#pragma once
// The keyed collection of the original platform: 1-based positions, optional text keys that are
// the same whatever their case (Unicode, so "Müller" and "MÜLLER" are one key).
// A duplicate key raises 457, an unknown key 5, a position out of range 9.

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace runtime {

// A member named by its 1-based position or by its key.
class CollectionIndex {
public:
    template <std::integral Position>
    CollectionIndex(Position position)
        : at_(std::cmp_less(position, 1) ? std::size_t{0} : static_cast<std::size_t>(position)) {}
    // Text in any form becomes a key; an empty key is still a key, and looking it up raises
    // InvalidCall.
    CollectionIndex(std::string_view key) : at_(std::string(key)) {}
    CollectionIndex(const char* key) : at_(std::string(key)) {}
    CollectionIndex(const std::string& key) : at_(key) {}

    bool isKey() const { return std::holds_alternative<std::string>(at_); }
    // Callers check isKey() first, because std::get on the other alternative throws
    // std::bad_variant_access.
    std::size_t position() const { return std::get<std::size_t>(at_); }
    const std::string& key() const { return std::get<std::string>(at_); }

private:
    std::variant<std::size_t, std::string> at_;
};

// Before and After only tag the index, so the add call picks the matching overload.
struct Before {
    CollectionIndex at;
};
struct After {
    CollectionIndex at;
};

template <class T>
class Collection {
    struct Entry {
        T item;
        // The key is folded once, when the member is added. Since an empty value means no key, any
        // number of members can have none.
        std::string foldedKey;  // empty when the member has no key
    };
    using Entries = std::vector<std::unique_ptr<Entry>>;

    // Steps through the vector and dereferences twice, so callers see T and never an Entry.
    template <class Value, class Base>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iter() = default;
        explicit Iter(Base at) : at_(at) {}
        reference operator*() const { return (*at_)->item; }
        pointer operator->() const { return &(*at_)->item; }
        Iter& operator++() {
            ++at_;
            return *this;
        }
        Iter operator++(int) {
            Iter before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iter& other) const { return at_ == other.at_; }

    private:
        Base at_{};
    };

public:
    using iterator = Iter<T, typename Entries::iterator>;
    using const_iterator = Iter<const T, typename Entries::const_iterator>;

    // Adds at the end, or before or after the member named.
    void add(T item, std::string_view key = {}) { insert(std::move(item), key, entries_.size()); }
    void add(T item, std::string_view key, Before before) {
        // The new member takes the named member's place and moves it back. With [a,b,c], adding
        // before 2 inserts at index 1, giving [a,x,b,c]; after 3 gives index 3, the end. A bad
        // index raises before any duplicate-key check.
        insert(std::move(item), key, indexOf(before.at));
    }
    void add(T item, std::string_view key, After after) {
        insert(std::move(item), key, indexOf(after.at) + 1);
    }

    T& item(const CollectionIndex& at) { return entryOf(at).item; }
    const T& item(const CollectionIndex& at) const { return entryOf(at).item; }
    T& operator[](const CollectionIndex& at) { return item(at); }
    const T& operator[](const CollectionIndex& at) const { return item(at); }

    std::size_t count() const { return entries_.size(); }
    // An empty key is never contained.
    bool contains(std::string_view key) const { return !key.empty() && byKey_.contains(foldCase(key)); }

    void remove(const CollectionIndex& at) {
        const std::size_t index = indexOf(at);
        // The map entry is erased first, while the Entry that holds its folded key still exists.
        if (!entries_[index]->foldedKey.empty()) byKey_.erase(entries_[index]->foldedKey);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void clear() {
        entries_.clear();
        byKey_.clear();
    }

    iterator begin() { return iterator(entries_.begin()); }
    iterator end() { return iterator(entries_.end()); }
    const_iterator begin() const { return const_iterator(entries_.cbegin()); }
    const_iterator end() const { return const_iterator(entries_.cend()); }

private:
    Entry& entryOf(const CollectionIndex& at) const {
        if (!at.isKey()) return *entries_[indexOf(at)];
        // An empty key and an unknown key both raise InvalidCall (5).
        const auto found = at.key().empty() ? byKey_.end() : byKey_.find(foldCase(at.key()));
        if (found == byKey_.end()) raise(err::InvalidCall);
        return *found->second;
    }

    // The 0-based index of the member named.
    std::size_t indexOf(const CollectionIndex& at) const {
        if (!at.isKey()) {
            if (at.position() < 1 || at.position() > entries_.size()) raise(err::SubscriptOutOfRange);
            return at.position() - 1;
        }
        // A key finds its entry through the map, then a linear scan by address gives its position.
        const Entry* entry = &entryOf(at);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].get() == entry) return i;
        }
        // Reached only if the map and the vector disagree.
        raise(err::InvalidCall);
    }

    void insert(T item, std::string_view key, std::size_t index) {
        std::string folded = foldCase(key);
        // The duplicate check comes before anything changes, so a failed add leaves the collection
        // as it was.
        if (!folded.empty() && byKey_.contains(folded)) raise(err::DuplicateKey);
        auto entry = std::make_unique<Entry>(Entry{std::move(item), folded});
        Entry* raw = entry.get();
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
        // The map entry is added only after the vector insert, so the map never points at an entry
        // the vector does not own.
        if (!folded.empty()) byKey_.emplace(std::move(folded), raw);
    }

    Entries entries_;
    std::unordered_map<std::string, Entry*> byKey_;
};

}  // namespace runtime
