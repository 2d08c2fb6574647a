/*
 * A folder's items, optionally narrowed by compiled filters that each add an SQL condition. The
 * ordered (seq, id) pairs are cached with the store version they were read at. entries() reads
 * them again once the version has moved, and followWrite, called back by the store state for
 * writes to the watched folder, patches the cache in place when it was current just before the
 * write. Positions are 1-based over that order. GetFirst and GetNext keep a cursor in the object,
 * while forEach queries afresh for one row at a time. Restrict returns a new, narrower collection
 * and leaves this one unchanged.
 */
#include "platform/outlook/items.h"

#include "platform/outlook/detail/compiled_filter.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"

#include <algorithm>

namespace outlook {

Items::Items(detail::StatePtr state, std::int64_t folderId,
             std::vector<std::shared_ptr<const detail::CompiledFilter>> filters)
    : state_(std::move(state)), folderId_(folderId), filters_(std::move(filters)) {
    // Paired with unwatch in the destructor, so the state stops calling followWrite once this list
    // is destroyed.
    state_->watch(folderId_, this);
}

Items::~Items() { state_->unwatch(folderId_, this); }

std::string Items::whereClause() const {
    // "+" keeps the planner off the folder's index when the index of values leads to the items.
    const bool indexed = std::any_of(filters_.begin(), filters_.end(), [](const auto& f) { return f->indexed; });
    std::string where = indexed ? " FROM items i WHERE +i.folder_id = ?" : " FROM items i WHERE i.folder_id = ?";
    for (const auto& filter : filters_) where += " AND " + filter->sql;
    return where;
}

// Binds in the order whereClause writes its placeholders: the folder id at 1, then each filter's
// parameters. It returns the next free index so a caller can add one more value; with no filters
// that index is 2.
int Items::bindWhere(detail::Statement& statement) const {
    statement.bind(1, folderId_);
    int next = 2;
    for (const auto& filter : filters_) next = detail::bindParameters(statement, next, *filter);
    return next;
}

const std::vector<Items::Entry>& Items::entries() const {
    const std::uint64_t version = state_->version();
    // The cache is still current: no write has happened since it was read or last patched.
    if (knownVersion_ == version) return entries_;
    entries_.clear();
    detail::Statement statement = state_->db().prepare("SELECT i.seq, i.id" + whereClause() + " ORDER BY i.seq");
    bindWhere(statement);
    while (statement.step()) entries_.push_back({statement.integer(0), statement.integer(1)});
    knownVersion_ = version;
    return entries_;
}

bool Items::matches(std::int64_t itemId) const {
    if (filters_.empty()) return true;
    detail::Statement statement = state_->db().prepare("SELECT 1" + whereClause() + " AND i.id = ?");
    statement.bind(bindWhere(statement), itemId);
    return statement.step();
}

void Items::followWrite(std::uint64_t before, std::uint64_t after, detail::ChangeKind kind, std::int64_t itemId,
                        std::int64_t seq) {
    // If an earlier write was missed, a patch would build on a stale list. Leaving the version
    // unequal makes entries() read everything again.
    if (knownVersion_ != before) return;  // read again when next asked
    // entries_ is sorted by seq (ORDER BY i.seq), so a binary search finds the item's slot. The
    // item counts as held only if the row found there carries its id.
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), seq,
                                     [](const Entry& entry, std::int64_t wanted) { return entry.seq < wanted; });
    const bool held = at != entries_.end() && at->id == itemId;
    // An item removed, or edited so it no longer passes the filters, is dropped. A new or moved-in
    // item that passes is inserted at its seq slot, which keeps the order. An item held and still
    // wanted is left as it is.
    const bool wanted = kind != detail::ChangeKind::Remove && matches(itemId);
    if (held && !wanted) entries_.erase(at);
    if (!held && wanted) entries_.insert(at, Entry{seq, itemId});
    knownVersion_ = after;
}

std::size_t Items::count() const {
    state_->faults().checkReachable();
    return entries().size();
}

ItemPtr Items::item(std::size_t position) const {
    state_->faults().checkReachable();
    // Position 0 is rejected before any read. The upper bound is checked against the entries read
    // inside the transaction.
    if (position < 1) runtime::raise(runtime::err::SubscriptOutOfRange);
    // The folder's identifiers and the item's rows as one state of the store.
    const detail::ReadTransaction reading(state_->db());
    const auto& held = entries();
    if (position > held.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
    return state_->item(held[position - 1].id);
}

ItemPtr Items::add(std::optional<std::string> messageClass) const {
    state_->faults().checkReachable();
    const ItemType type = state_->folderRow(folderId_).itemType;
    // With no class given, the folder's item type picks its kind's default class; a contact
    // folder, for example, gives "IPM.Contact".
    return Item::create(state_, folderId_, messageClass ? *messageClass : defaultMessageClass(kindOfItemType(type)));
}

ItemPtr Items::add(ItemType type) const { return add(defaultMessageClass(kindOfItemType(type))); }

void Items::remove(std::size_t position) const { item(position)->remove(); }

ItemsPtr Items::restrict(std::string_view filter) const {
    state_->faults().checkReachable();
    state_->faults().checkFilter(folderId_);
    auto filters = filters_;
    filters.push_back(detail::compileFilter(*state_, folderId_, filter));
    return std::make_shared<Items>(state_, folderId_, std::move(filters));
}

ItemPtr Items::getFirst() {
    nextPosition_ = 1;
    return getNext();
}

ItemPtr Items::getNext() {
    // count() is taken again on each call, so items added or removed during a walk shift what the
    // 1-based cursor reaches next.
    if (nextPosition_ > count()) return nullptr;
    return item(nextPosition_++);
}

void Items::forEach(const std::function<void(const ItemPtr&)>& visit) const {
    state_->faults().checkReachable();
    std::int64_t lastSeq = -1;
    // Each round fetches the first row after lastSeq, which starts at -1. The statement closes in
    // its own scope before visit runs, so visit may change or delete items without breaking the
    // walk.
    for (;;) {
        std::int64_t id = 0;
        {
            detail::Statement statement =
                state_->db().prepare("SELECT i.id, i.seq" + whereClause() + " AND i.seq > ? ORDER BY i.seq LIMIT 1");
            statement.bind(bindWhere(statement), lastSeq);
            if (!statement.step()) return;
            id = statement.integer(0);
            lastSeq = statement.integer(1);
        }
        visit(state_->item(id));
    }
}

const runtime::MemberTable& Items::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Items>()
            .property("Count", &Items::count)
            .method("GetFirst", &Items::getFirst)
            .method("GetNext", &Items::getNext)
            .method("Add",
                    [](Items& items, runtime::Arguments& args) {
                        // No argument gives the folder's default class. A text argument is a
                        // message class. Anything else must convert to an ItemType number.
                        if (args.count() == 0) return items.add();
                        if (args.isText(0)) return items.add(args[0].asString());
                        return items.add(args.required<ItemType>(0));
                    })
            .method("Item", &Items::item)
            .method("Remove", &Items::remove)
            .method("Restrict", &Items::restrict);
    return table;
}

}  // namespace outlook
