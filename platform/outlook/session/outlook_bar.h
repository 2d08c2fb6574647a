#pragma once
// The Outlook Bar: the pane of the main window with groups of shortcuts to folders or to other
// targets such as a web page. It persists with the store; a new store starts with one group,
// "Outlook Shortcuts", holding the default folders.

#include "platform/outlook/forward.h"
#include "platform/runtime/collection.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class OutlookBarGroup;
class OutlookBarGroups;
class OutlookBarPane;
class OutlookBarShortcut;
class OutlookBarShortcuts;
using OutlookBarGroupPtr = std::shared_ptr<OutlookBarGroup>;
using OutlookBarShortcutPtr = std::shared_ptr<OutlookBarShortcut>;
using OutlookBarPanePtr = std::shared_ptr<OutlookBarPane>;

namespace detail {
class OutlookBarStore;
}

class OutlookBarShortcut : public runtime::Object {
public:
    OutlookBarShortcut(std::string name, runtime::Variant target, std::int64_t row);

    std::string typeName() const override { return "OutlookBarShortcut"; }
    const std::string& name() const { return name_; }
    // The folder (an object) or the text (a web page's path) the shortcut opens; a folder that
    // no longer exists reads as Empty.
    const runtime::Variant& target() const { return target_; }
    FolderPtr folder() const;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class OutlookBarShortcuts;
    std::string name_;
    runtime::Variant target_;
    std::int64_t row_;
};

class OutlookBarShortcuts : public runtime::Object {
public:
    OutlookBarShortcuts(std::shared_ptr<detail::OutlookBarStore> store, std::int64_t groupRow);

    std::string typeName() const override { return "OutlookBarShortcuts"; }
    std::size_t count() const { return shortcuts_.size(); }
    // By 1-based position or by name (the first of that name, any case); none raises 9 / 5.
    OutlookBarShortcutPtr item(const runtime::CollectionIndex& at) const;
    // The target is a Folder or a text; an empty name takes the folder's name. The shortcut goes
    // to the 1-based position (0: at the end); a position past the end raises 5.
    OutlookBarShortcutPtr add(const runtime::Variant& target, std::string name = {}, std::size_t position = 0);
    void remove(const runtime::CollectionIndex& at);
    const std::vector<OutlookBarShortcutPtr>& list() const { return shortcuts_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class OutlookBarGroups;
    std::size_t indexOf(const runtime::CollectionIndex& at) const;
    void renumber();

    std::shared_ptr<detail::OutlookBarStore> store_;
    std::int64_t groupRow_;
    std::vector<OutlookBarShortcutPtr> shortcuts_;
};

class OutlookBarGroup : public runtime::Object {
public:
    OutlookBarGroup(std::shared_ptr<detail::OutlookBarStore> store, std::string name, std::int64_t row);

    std::string typeName() const override { return "OutlookBarGroup"; }
    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::shared_ptr<OutlookBarShortcuts>& shortcuts() const { return shortcuts_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class OutlookBarGroups;
    std::shared_ptr<detail::OutlookBarStore> store_;
    std::string name_;
    std::int64_t row_;
    std::shared_ptr<OutlookBarShortcuts> shortcuts_;
};

class OutlookBarGroups : public runtime::Object {
public:
    explicit OutlookBarGroups(std::shared_ptr<detail::OutlookBarStore> store);

    std::string typeName() const override { return "OutlookBarGroups"; }
    std::size_t count() const { return groups_.size(); }
    OutlookBarGroupPtr item(const runtime::CollectionIndex& at) const;
    OutlookBarGroupPtr add(std::string name, std::size_t position = 0);
    void remove(const runtime::CollectionIndex& at);
    const std::vector<OutlookBarGroupPtr>& list() const { return groups_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::size_t indexOf(const runtime::CollectionIndex& at) const;
    void renumber();

    std::shared_ptr<detail::OutlookBarStore> store_;
    std::vector<OutlookBarGroupPtr> groups_;
};

// Panes("OutlookBar"): the pane, its Contents (the storage of its groups) and Visible.
class OutlookBarPane : public runtime::Object {
public:
    // The Outlook Bar as the store keeps it; one per session, shared by its explorers.
    static OutlookBarPanePtr open(const Namespace& ns);

    explicit OutlookBarPane(std::shared_ptr<detail::OutlookBarStore> store);

    std::string typeName() const override { return "OutlookBarPane"; }
    std::string name() const { return "OutlookBar"; }
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // Contents.Groups.
    const std::shared_ptr<OutlookBarGroups>& groups() const { return groups_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::shared_ptr<detail::OutlookBarStore> store_;
    std::shared_ptr<OutlookBarGroups> groups_;
    bool visible_ = true;
};

}  // namespace outlook
