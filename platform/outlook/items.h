#pragma once
// The items of a folder, in the order they arrived, or those of them that match a filter.
// The collection is live: Count and Item read the folder as it is when they are called. It keeps
// the identifiers of its items; the saves, moves and deletions of this process update them as
// they happen, any other change to the store (another process's) makes it read them again.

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
enum class ChangeKind;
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
    friend class detail::StoreState;
    // From the store, after its own write of an item of the folder changed the store's version
    // from `before` to `after`: the item came in or changed (and may now match or not), or left.
    void followWrite(std::uint64_t before, std::uint64_t after, detail::ChangeKind kind, std::int64_t itemId,
                     std::int64_t seq);

    struct Entry {
        std::int64_t seq;
        std::int64_t id;
    };
    // The identifiers as the store holds them now, read again only when it changed behind us.
    const std::vector<Entry>& entries() const;
    bool matches(std::int64_t itemId) const;
    std::string whereClause() const;
    // Binds the folder and the filters' values of whereClause(); gives the next parameter's number.
    int bindWhere(detail::Statement& statement) const;

    detail::StatePtr state_;
    std::int64_t folderId_;
    std::vector<std::shared_ptr<const detail::CompiledFilter>> filters_;
    mutable std::vector<Entry> entries_;  // in the order of seq
    mutable std::optional<std::uint64_t> knownVersion_;
    std::size_t nextPosition_ = 1;
};

}  // namespace outlook
