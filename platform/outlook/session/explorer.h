#pragma once
// The main windows of the mail client. An explorer shows a folder, or something that is not a
// folder (a web page an Outlook Bar shortcut leads to), and the items the person selected in it.
//
// A switch raises BeforeFolderSwitch(new folder, cancel), the new folder being nullptr when the
// target is not a folder; unless cancelled the explorer shows the target with nothing selected,
// then raises FolderSwitch and SelectionChange.

#include "platform/outlook/forward.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"
#include "platform/win/window_table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class Application;
class CommandBars;
class OutlookBarPane;
class Explorer;
using ExplorerPtr = std::shared_ptr<Explorer>;

// The items selected in an explorer, in the order the person selected them.
class Selection : public runtime::Object {
public:
    explicit Selection(std::vector<ItemPtr> items) : items_(std::move(items)) {}

    std::string typeName() const override { return "Selection"; }
    std::size_t count() const { return items_.size(); }
    ItemPtr item(std::size_t position) const;  // out of range raises 9
    const std::vector<ItemPtr>& list() const { return items_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::vector<ItemPtr> items_;
};

// The panes of a main window: "OutlookBar" is the one the client lets code reach.
class Panes : public runtime::Object {
public:
    explicit Panes(std::shared_ptr<OutlookBarPane> outlookBar) : outlookBar_(std::move(outlookBar)) {}

    std::string typeName() const override { return "Panes"; }
    std::size_t count() const { return 1; }
    // 1 or "OutlookBar" (any case); anything else raises 5, a position out of range 9.
    runtime::ObjectPtr item(const runtime::Variant& at) const;
    const std::shared_ptr<OutlookBarPane>& outlookBar() const { return outlookBar_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::shared_ptr<OutlookBarPane> outlookBar_;
};

class Explorer : public runtime::Object {
    struct Key {};

public:
    Explorer(Key, std::weak_ptr<Application> application, FolderPtr folder);
    // Not shown until Display.
    static ExplorerPtr create(const std::shared_ptr<Application>& application, FolderPtr folder);

    runtime::Event<> Activate;
    runtime::Event<const FolderPtr&, bool&> BeforeFolderSwitch;
    runtime::Event<> FolderSwitch;
    runtime::Event<> SelectionChange;
    runtime::Event<> Close;

    std::string typeName() const override { return "Explorer"; }
    // The window's caption; empty while the explorer has no window.
    std::string caption() const;
    // nullptr while the explorer shows something that is not a folder.
    FolderPtr currentFolder() const { return folder_; }
    // The web page shown instead of a folder; empty while a folder is shown.
    const std::string& webPage() const { return webPage_; }
    // False when a BeforeFolderSwitch handler cancelled.
    bool setCurrentFolder(const FolderPtr& folder);
    bool showWebPage(std::string_view address);
    std::shared_ptr<Selection> selection() const { return std::make_shared<Selection>(selection_); }
    // The person's selection; only items the explorer's folder shows can be selected (else a
    // ui::UserFailure).
    void select(std::vector<ItemPtr> items);

    // The main window's bars, the same in every explorer of the session.
    std::shared_ptr<CommandBars> commandBars() const;
    std::shared_ptr<Panes> panes() const;

    bool isShown() const { return window_ != win::NoWindow; }
    win::WindowHandle window() const { return window_; }
    std::uint64_t activatedAt() const { return activatedAt_; }
    void display();
    void activate();
    void close();

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Application;
    bool switchTo(const FolderPtr& folder, std::string_view webPage);
    void destroyWindow();
    std::string captionText() const;
    std::shared_ptr<Application> application() const;

    std::weak_ptr<Application> application_;
    FolderPtr folder_;
    std::string webPage_;
    std::vector<ItemPtr> selection_;
    win::WindowHandle window_ = win::NoWindow;
    std::uint64_t activatedAt_ = 0;
    bool closed_ = false;
};

class Explorers : public runtime::Object {
public:
    runtime::Event<const ExplorerPtr&> NewExplorer;

    std::string typeName() const override { return "Explorers"; }
    std::size_t count() const { return list_.size(); }
    ExplorerPtr item(std::size_t position) const;  // out of range raises 9
    const std::vector<ExplorerPtr>& list() const { return list_; }
    // A new main window on the folder, not shown until Display; it joins the list when shown.
    ExplorerPtr add(const FolderPtr& folder);

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Application;
    friend class Explorer;
    std::weak_ptr<Application> application_;
    std::vector<ExplorerPtr> list_;
};

}  // namespace outlook
