#include "platform/outlook/session/outlook_bar.h"

#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/detail/outlook_bar_store.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <algorithm>

namespace outlook {

using runtime::Variant;

namespace {

// A member named by 1-based position or by name (the first of that name).
template <class T>
std::size_t positionOf(const std::vector<std::shared_ptr<T>>& members, const runtime::CollectionIndex& at) {
    if (!at.isKey()) {
        if (at.position() < 1 || at.position() > members.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
        return at.position() - 1;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (runtime::equalsNoCase(members[i]->name(), at.key())) return i;
    }
    runtime::raise(runtime::err::InvalidCall, "There is nothing named " + at.key() + " on the Outlook Bar.");
}

runtime::CollectionIndex indexArgument(const Variant& value) {
    if (value.kind() == runtime::VariantKind::String) return runtime::CollectionIndex(value.asString());
    return runtime::CollectionIndex(runtime::toLong(value));
}

}  // namespace

// --- OutlookBarShortcut ---

OutlookBarShortcut::OutlookBarShortcut(std::string name, Variant target, std::int64_t row)
    : name_(std::move(name)), target_(std::move(target)), row_(row) {}

FolderPtr OutlookBarShortcut::folder() const {
    if (!target_.isObject()) return nullptr;
    return std::dynamic_pointer_cast<Folder>(target_.asObject());
}

Variant OutlookBarShortcut::getProperty(std::string_view name) {
    const std::string key = runtime::foldCase(name);
    if (key == "name") return name_;
    if (key == "target") return target_;
    return Object::getProperty(name);
}

// --- OutlookBarShortcuts ---

OutlookBarShortcuts::OutlookBarShortcuts(std::shared_ptr<detail::OutlookBarStore> store, std::int64_t groupRow)
    : store_(std::move(store)), groupRow_(groupRow) {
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

OutlookBarShortcutPtr OutlookBarShortcuts::add(const Variant& target, std::string name, std::size_t position) {
    if (position > shortcuts_.size() + 1) runtime::raise(runtime::err::InvalidCall, "The Outlook Bar group has no such place.");
    detail::ShortcutRow row;
    Variant kept;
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
    const std::size_t at = position == 0 ? shortcuts_.size() : position - 1;
    const std::int64_t id = store_->addShortcut(groupRow_, row, static_cast<std::int64_t>(at + 1));
    auto shortcut = std::make_shared<OutlookBarShortcut>(std::move(name), std::move(kept), id);
    shortcuts_.insert(shortcuts_.begin() + static_cast<std::ptrdiff_t>(at), shortcut);
    renumber();
    return shortcut;
}

void OutlookBarShortcuts::remove(const runtime::CollectionIndex& at) {
    const std::size_t index = indexOf(at);
    store_->removeShortcut(shortcuts_[index]->row_);
    shortcuts_.erase(shortcuts_.begin() + static_cast<std::ptrdiff_t>(index));
    renumber();
}

void OutlookBarShortcuts::renumber() {
    std::vector<std::int64_t> rows;
    for (const auto& shortcut : shortcuts_) rows.push_back(shortcut->row_);
    store_->placeShortcuts(rows);
}

Variant OutlookBarShortcuts::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Count")) return static_cast<std::int64_t>(count());
    return Object::getProperty(name);
}

Variant OutlookBarShortcuts::invoke(std::string_view method, std::vector<Variant>& args) {
    const std::string key = runtime::foldCase(method);
    if ((key == "item" || key == "add" || key == "remove") && args.empty()) runtime::raise(runtime::err::InvalidCall);
    if (key == "item") return item(indexArgument(args[0]));
    if (key == "add") {
        const std::string name = args.size() > 1 && !args[1].isEmpty() ? runtime::toText(args[1]) : std::string();
        const auto position = args.size() > 2 && !args[2].isEmpty() ? static_cast<std::size_t>(runtime::toLong(args[2])) : 0;
        return add(args[0], name, position);
    }
    if (key == "remove") {
        remove(indexArgument(args[0]));
        return {};
    }
    return Object::invoke(method, args);
}

// --- OutlookBarGroup ---

OutlookBarGroup::OutlookBarGroup(std::shared_ptr<detail::OutlookBarStore> store, std::string name, std::int64_t row)
    : store_(std::move(store)), name_(std::move(name)), row_(row),
      shortcuts_(std::make_shared<OutlookBarShortcuts>(store_, row_)) {}

void OutlookBarGroup::setName(std::string name) {
    store_->renameGroup(row_, name);
    name_ = std::move(name);
}

Variant OutlookBarGroup::getProperty(std::string_view name) {
    const std::string key = runtime::foldCase(name);
    if (key == "name") return name_;
    if (key == "shortcuts") return shortcuts_;
    return Object::getProperty(name);
}

void OutlookBarGroup::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Name")) return setName(runtime::toText(value));
    Object::setProperty(name, value);
}

// --- OutlookBarGroups ---

OutlookBarGroups::OutlookBarGroups(std::shared_ptr<detail::OutlookBarStore> store) : store_(std::move(store)) {
    for (const auto& row : store_->groups()) groups_.push_back(std::make_shared<OutlookBarGroup>(store_, row.name, row.id));
}

std::size_t OutlookBarGroups::indexOf(const runtime::CollectionIndex& at) const { return positionOf(groups_, at); }

OutlookBarGroupPtr OutlookBarGroups::item(const runtime::CollectionIndex& at) const { return groups_[indexOf(at)]; }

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

Variant OutlookBarGroups::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Count")) return static_cast<std::int64_t>(count());
    return Object::getProperty(name);
}

Variant OutlookBarGroups::invoke(std::string_view method, std::vector<Variant>& args) {
    const std::string key = runtime::foldCase(method);
    if ((key == "item" || key == "add" || key == "remove") && args.empty()) runtime::raise(runtime::err::InvalidCall);
    if (key == "item") return item(indexArgument(args[0]));
    if (key == "add") {
        const auto position = args.size() > 1 && !args[1].isEmpty() ? static_cast<std::size_t>(runtime::toLong(args[1])) : 0;
        return add(runtime::toText(args[0]), position);
    }
    if (key == "remove") {
        remove(indexArgument(args[0]));
        return {};
    }
    return Object::invoke(method, args);
}

// --- OutlookBarPane ---

namespace {

// The pane's Contents: what holds its groups.
class OutlookBarStorage : public runtime::Object {
public:
    explicit OutlookBarStorage(std::shared_ptr<OutlookBarGroups> groups) : groups_(std::move(groups)) {}
    std::string typeName() const override { return "OutlookBarStorage"; }
    Variant getProperty(std::string_view name) override {
        if (runtime::equalsNoCase(name, "Groups")) return groups_;
        return Object::getProperty(name);
    }

private:
    std::shared_ptr<OutlookBarGroups> groups_;
};

}  // namespace

OutlookBarPanePtr OutlookBarPane::open(const Namespace& ns) {
    return std::make_shared<OutlookBarPane>(std::make_shared<detail::OutlookBarStore>(ns.state()));
}

OutlookBarPane::OutlookBarPane(std::shared_ptr<detail::OutlookBarStore> store)
    : store_(std::move(store)), groups_(std::make_shared<OutlookBarGroups>(store_)), visible_(store_->visible()) {}

void OutlookBarPane::setVisible(bool visible) {
    store_->setVisible(visible);
    visible_ = visible;
}

Variant OutlookBarPane::getProperty(std::string_view name) {
    const std::string key = runtime::foldCase(name);
    if (key == "name") return this->name();
    if (key == "visible") return visible_;
    if (key == "contents") return std::make_shared<OutlookBarStorage>(groups_);
    return Object::getProperty(name);
}

void OutlookBarPane::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Visible")) return setVisible(runtime::toBoolean(value));
    Object::setProperty(name, value);
}

}  // namespace outlook
