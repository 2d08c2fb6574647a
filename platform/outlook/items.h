#pragma once
// The items of a folder, in the order they arrived, or those of them that match a filter.
// The collection is live: Count and Item read the folder as it is when they are called.

#include "platform/outlook/constants.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

namespace detail {
struct CompiledFilter;
class Statement;
}  // namespace detail

class Items : public runtime::Object {
public:
    Items(detail::StatePtr state, std::int64_t folderId, std::vector<std::shared_ptr<const detail::CompiledFilter>> filters = {});
    ~Items() override;

    // Raised for the folder's whole collection; a restricted collection raises none.
    runtime::Event<const ItemPtr&> ItemAdd;
    runtime::Event<const ItemPtr&> ItemChange;
    runtime::Event<> ItemRemove;

    std::string typeName() const override { return "Items"; }
    std::size_t count() const;
    ItemPtr item(std::size_t position) const;  // out of range raises 9
    // A new unsaved item of the folder's default type, or of the message class given.
    ItemPtr add(std::optional<std::string> messageClass = std::nullopt) const;
    ItemPtr add(ItemType type) const;
    void remove(std::size_t position) const;
    // The items that match the filter ("[Name] = 'x' and not [UnRead] = True", see filter.h). A
    // name the folder does not know raises err::UnknownProperty, a malformed filter 5.
    ItemsPtr restrict(std::string_view filter) const;
    ItemPtr getFirst();
    ItemPtr getNext();
    // Every matching item in order, one loaded at a time.
    void forEach(const std::function<void(const ItemPtr&)>& visit) const;

    std::int64_t folderId() const { return folderId_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::optional<std::int64_t> idAt(std::size_t position) const;
    std::string whereClause() const;
    void bindFilters(detail::Statement& statement, int first) const;

    detail::StatePtr state_;
    std::int64_t folderId_;
    std::vector<std::shared_ptr<const detail::CompiledFilter>> filters_;
    // A walk by position asks for the next item; remembered while the store is unchanged.
    mutable std::optional<std::uint64_t> cachedVersion_;
    mutable std::optional<std::size_t> cachedCount_;
    mutable std::size_t cachedPosition_ = 0;
    mutable std::int64_t cachedSeq_ = 0;
    mutable std::int64_t cachedId_ = 0;
    std::size_t nextPosition_ = 1;
};

}  // namespace outlook
