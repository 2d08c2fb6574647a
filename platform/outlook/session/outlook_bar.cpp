/*
 * Presents the Outlook Bar kept by a detail::OutlookBarStore as objects that scripts reach through
 * member tables: the pane holds the groups, each group holds its shortcuts, and every object
 * shares the same store pointer. Each collection reads its rows from the store once, in
 * constructor order, and afterwards answers from memory. Add and Remove write the store first,
 * then change the in-memory vector, then renumber writes every member's 1-based place back, so
 * that the stored order follows the vector order. Names and targets are not read from the store
 * again after loading.
 */
#include "platform/outlook/session/outlook_bar.h"

#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/detail/outlook_bar_store.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"

#include <algorithm>

namespace outlook {

using runtime::Variant;

namespace {

// A member named by 1-based position or by name (the first of that name).
template <class T>
std::size_t positionOf(const std::vector<std::shared_ptr<T>>& members, const runtime::CollectionIndex& at) {
    // A numeric index must lie in 1..size, otherwise SubscriptOutOfRange is raised. With three
    // members, 0 or 4 raises and 2 gives vector index 1.
    if (!at.isKey()) {
        if (at.position() < 1 || at.position() > members.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
        return at.position() - 1;
    }
    // A name is matched without regard to case, and when names repeat the first in vector order
    // wins. A name with no match raises InvalidCall rather than SubscriptOutOfRange.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (runtime::equalsNoCase(members[i]->name(), at.key())) return i;
    }
    runtime::raise(runtime::err::InvalidCall, "There is nothing named " + at.key() + " on the Outlook Bar.");
}

}  // namespace

// --- OutlookBarShortcut ---

OutlookBarShortcut::OutlookBarShortcut(std::string name, Variant target, std::int64_t row)
    : name_(std::move(name)), target_(std::move(target)), row_(row) {}

// Gives null for a text target, for an Empty target (a folder that could not be found) and for any
// object that is not a Folder.
FolderPtr OutlookBarShortcut::folder() const {
    if (!target_.isObject()) return nullptr;
    return std::dynamic_pointer_cast<Folder>(target_.asObject());
}

const runtime::MemberTable& OutlookBarShortcut::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<OutlookBarShortcut>()
                                                  .property("Name", &OutlookBarShortcut::name)
                                                  .property("Target", &OutlookBarShortcut::target);
    return table;
}

// --- OutlookBarShortcuts ---

OutlookBarShortcuts::OutlookBarShortcuts(std::shared_ptr<detail::OutlookBarStore> store, std::int64_t groupRow)
    : store_(std::move(store)), groupRow_(groupRow) {
    // A row with a folder entry id is resolved to its Folder through the shared state. If the
    // folder is no longer found, the target becomes an Empty Variant rather than falling back to
    // the row's text.
    const auto& state = store_->state();
    for (const auto& row : store_->shortcuts(groupRow_)) {
        Variant target = row.text;
        if (!row.folderEntryId.empty()) {
            const auto folderId = state->folderIdOf(row.folderEntryId);
            target = folderId ? Variant(state->folder(*folderId)) : Variant();
        }
        shortcuts_.push_back(std::make_shared<OutlookBarShortcut>(row.name, std::move(target), row.id));
    }
}

std::size_t OutlookBarShortcuts::indexOf(const runtime::CollectionIndex& at) const { return positionOf(shortcuts_, at); }

OutlookBarShortcutPtr OutlookBarShortcuts::item(const runtime::CollectionIndex& at) const { return shortcuts_[indexOf(at)]; }

// A position may name any place up to one past the end. With three shortcuts, 4 appends and 5
// raises; 0 always appends.
OutlookBarShortcutPtr OutlookBarShortcuts::add(const Variant& target, std::string name, std::size_t position) {
    if (position > shortcuts_.size() + 1) runtime::raise(runtime::err::InvalidCall, "The Outlook Bar group has no such place.");
    detail::ShortcutRow row;
    Variant kept;
    // A Folder is stored by its entry id and gives its name when none is passed. Any other object
    // raises TypeMismatch, and so does a non-object that is not a String (a number, for one).
    if (target.isObject()) {
        auto folder = std::dynamic_pointer_cast<Folder>(target.asObject());
        if (!folder) runtime::raise(runtime::err::TypeMismatch, "A shortcut leads to a folder or to a text.");
        row.folderEntryId = folder->entryId();
        if (name.empty()) name = folder->name();
        kept = folder;
    } else {
        if (target.kind() != runtime::VariantKind::String) runtime::raise(runtime::err::TypeMismatch, "A shortcut leads to a folder or to a text.");
        row.text = target.asString();
        if (name.empty()) name = row.text;
        kept = row.text;
    }
    row.name = name;
    // Position 0 maps to the end, and position p maps to index p-1. With three shortcuts, position
    // 2 gives at = 1, and the row is stored with place 2.
    const std::size_t at = position == 0 ? shortcuts_.size() : position - 1;
    // The store row is written before the vector changes. The id it returns becomes row_, which
    // remove and renumber later use to reach that row.
    const std::int64_t id = store_->addShortcut(groupRow_, row, static_cast<std::int64_t>(at + 1));
    auto shortcut = std::make_shared<OutlookBarShortcut>(std::move(name), std::move(kept), id);
    shortcuts_.insert(shortcuts_.begin() + static_cast<std::ptrdiff_t>(at), shortcut);
    // The new row's place can equal an existing one. Inserting at place 2 among places 1,2,3 gives
    // 1,2,2,3 until renumber rewrites them as 1,2,3,4 in vector order.
    renumber();
    return shortcut;
}

// Removes the store row, then the vector entry, then renumbers so that the remaining places close
// the gap: 1,3 becomes 1,2.
void OutlookBarShortcuts::remove(const runtime::CollectionIndex& at) {
    const std::size_t index = indexOf(at);
    store_->removeShortcut(shortcuts_[index]->row_);
    shortcuts_.erase(shortcuts_.begin() + static_cast<std::ptrdiff_t>(index));
    renumber();
}

// Writes places 1..n for every member in the current vector order, one update per shortcut.
void OutlookBarShortcuts::renumber() {
    std::vector<std::int64_t> rows;
    for (const auto& shortcut : shortcuts_) rows.push_back(shortcut->row_);
    store_->placeShortcuts(rows);
}

const runtime::MemberTable& OutlookBarShortcuts::memberTable() const {
    // For the script Add, argument 0 is the target, argument 1 the name (empty means one is taken
    // from the target) and argument 2 the position (0 means the end).
    static const runtime::MemberTable table =
        runtime::Members<OutlookBarShortcuts>()
            .property("Count", &OutlookBarShortcuts::count)
            .method("Item", &OutlookBarShortcuts::item)
            .method("Add",
                    [](OutlookBarShortcuts& shortcuts, runtime::Arguments& args) {
                        const std::string name = args.optional<std::string>(1, {});
                        const auto position = args.optional<std::size_t>(2, 0);
                        return shortcuts.add(args[0], name, position);
                    })
            .method("Remove", &OutlookBarShortcuts::remove);
    return table;
}

// --- OutlookBarGroup ---

OutlookBarGroup::OutlookBarGroup(std::shared_ptr<detail::OutlookBarStore> store, std::string name, std::int64_t row)
    : store_(std::move(store)), name_(std::move(name)), row_(row),
      shortcuts_(std::make_shared<OutlookBarShortcuts>(store_, row_)) {}

// The store is renamed first, so a write that raises leaves name_ unchanged.
void OutlookBarGroup::setName(std::string name) {
    store_->renameGroup(row_, name);
    name_ = std::move(name);
}

const runtime::MemberTable& OutlookBarGroup::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<OutlookBarGroup>()
                                                  .property("Name", &OutlookBarGroup::name, &OutlookBarGroup::setName)
                                                  .property("Shortcuts", &OutlookBarGroup::shortcuts);
    return table;
}

// --- OutlookBarGroups ---

OutlookBarGroups::OutlookBarGroups(std::shared_ptr<detail::OutlookBarStore> store) : store_(std::move(store)) {
    // Groups come in stored order, and each group builds its shortcut collection from the store as
    // it is made.
    for (const auto& row : store_->groups()) groups_.push_back(std::make_shared<OutlookBarGroup>(store_, row.name, row.id));
}

std::size_t OutlookBarGroups::indexOf(const runtime::CollectionIndex& at) const { return positionOf(groups_, at); }

OutlookBarGroupPtr OutlookBarGroups::item(const runtime::CollectionIndex& at) const { return groups_[indexOf(at)]; }

// Takes positions as shortcuts' add does (0 appends, past size+1 raises), but keeps an empty name
// as it is.
OutlookBarGroupPtr OutlookBarGroups::add(std::string name, std::size_t position) {
    if (position > groups_.size() + 1) runtime::raise(runtime::err::InvalidCall, "The Outlook Bar has no such place.");
    const std::size_t at = position == 0 ? groups_.size() : position - 1;
    const std::int64_t id = store_->addGroup(name, static_cast<std::int64_t>(at + 1));
    auto group = std::make_shared<OutlookBarGroup>(store_, std::move(name), id);
    groups_.insert(groups_.begin() + static_cast<std::ptrdiff_t>(at), group);
    renumber();
    return group;
}

void OutlookBarGroups::remove(const runtime::CollectionIndex& at) {
    const std::size_t index = indexOf(at);
    store_->removeGroup(groups_[index]->row_);
    groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(index));
    renumber();
}

void OutlookBarGroups::renumber() {
    std::vector<std::int64_t> rows;
    for (const auto& group : groups_) rows.push_back(group->row_);
    store_->placeGroups(rows);
}

const runtime::MemberTable& OutlookBarGroups::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<OutlookBarGroups>()
            .property("Count", &OutlookBarGroups::count)
            .method("Item", &OutlookBarGroups::item)
            .method("Add",
                    [](OutlookBarGroups& groups, runtime::Arguments& args) {
                        // Name is the required argument 0 and position the optional argument 1,
                        // with 0 meaning append.
                        const auto position = args.optional<std::size_t>(1, 0);
                        return groups.add(args.required<std::string>(0), position);
                    })
            .method("Remove", &OutlookBarGroups::remove);
    return table;
}

// --- OutlookBarPane ---

namespace {

// The pane's Contents: what holds its groups.
class OutlookBarStorage : public runtime::Object {
public:
    // Wraps the pane's own groups collection, so Contents.Groups reaches the same objects as
    // OutlookBarPane::groups.
    explicit OutlookBarStorage(std::shared_ptr<OutlookBarGroups> groups) : groups_(std::move(groups)) {}
    std::string typeName() const override { return "OutlookBarStorage"; }

protected:
    const runtime::MemberTable& memberTable() const override {
        static const runtime::MemberTable table =
            runtime::Members<OutlookBarStorage>().property("Groups", &OutlookBarStorage::groups_);
        return table;
    }

private:
    std::shared_ptr<OutlookBarGroups> groups_;
};

}  // namespace

// Makes a new store object over the namespace's state on each call, and building that store runs
// its first-use seeding.
OutlookBarPanePtr OutlookBarPane::open(const Namespace& ns) {
    return std::make_shared<OutlookBarPane>(std::make_shared<detail::OutlookBarStore>(ns.state()));
}

// Visibility is read from the store once, here, and later reads come from visible_.
OutlookBarPane::OutlookBarPane(std::shared_ptr<detail::OutlookBarStore> store)
    : store_(std::move(store)), groups_(std::make_shared<OutlookBarGroups>(store_)), visible_(store_->visible()) {}

// Persists first, so the cached flag changes only after the store write returns.
void OutlookBarPane::setVisible(bool visible) {
    store_->setVisible(visible);
    visible_ = visible;
}

// Each read of Contents makes a new storage object, but every one wraps the same groups_, so
// changes made through one are seen through another.
const runtime::MemberTable& OutlookBarPane::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<OutlookBarPane>()
            .property("Name", &OutlookBarPane::name)
            .property("Visible", &OutlookBarPane::visible, &OutlookBarPane::setVisible)
            .property("Contents",
                      [](OutlookBarPane& pane) { return std::make_shared<OutlookBarStorage>(pane.groups_); });
    return table;
}

}  // namespace outlook
