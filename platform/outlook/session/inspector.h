#pragma once
// The item windows of the mail client. An inspector shows one item; one item has at most one
// inspector. Its window is a window of win::windows(), so the caption the add-in gives the active
// window is the inspector's Caption. The order of its events is written down in inspector.cpp.
//
// Code that closes the item itself (Item::close) closes its window too. The inspector hears that
// Close after the handlers connected up to NewInspector, so their cancel keeps the window; a
// handler connected to the item later is heard after the window has gone.

#include "platform/outlook/constants.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"
#include "platform/win/window_table.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class Application;
class CommandBars;
class ModifiedFormPages;
class Inspector;
using InspectorPtr = std::shared_ptr<Inspector>;

enum class WindowState { Maximized = 0, Minimized = 1, Normal = 2 };

class Inspector : public runtime::Object {
    struct Key {};

public:
    Inspector(Key, std::weak_ptr<Application> application, ItemPtr item);
    ~Inspector() override;

    runtime::Event<> Activate;
    runtime::Event<> Close;

    std::string typeName() const override { return "Inspector"; }
    const ItemPtr& currentItem() const { return item_; }
    // The window's caption while shown ("Untitled - Contact", "Subject - Message"), else the one
    // it will have.
    std::string caption() const;

    // The custom pages of the item's form, made when the inspector is; what code adds to them
    // lives while the inspector does.
    const std::shared_ptr<ModifiedFormPages>& modifiedFormPages() const { return pages_; }
    // Shows or hides a page of the item's form: one of its custom pages or a page of the
    // client's own form for the kind ("General", "All Fields", ...); another name raises 5.
    void showFormPage(std::string_view name);
    void hideFormPage(std::string_view name);
    bool isFormPageShown(std::string_view name) const;

    // The window's own bars: "Menu Bar" with File (Save, Delete, Close ...) and Tools, "Standard"
    // with Save and Close (and Send for mail). The built-in buttons do what the window does.
    const std::shared_ptr<CommandBars>& commandBars() const { return commandBars_; }

    WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState state) { windowState_ = state; }

    bool isShown() const { return window_ != win::NoWindow; }
    bool isOpen() const { return !ended_; }
    win::WindowHandle window() const { return window_; }
    std::uint64_t activatedAt() const { return activatedAt_; }
    void activate();
    // Closes the window and the item; false when a handler or the person kept it open.
    bool close(CloseMode mode);
    // The buttons of the window that save, as the person presses them.
    bool save();
    bool saveAndClose();

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Application;
    friend class Inspectors;
    void show();
    void makeCommandBars();
    void watchItem();
    // The window goes and the inspector leaves the list; Close is raised first when asked.
    void end(bool raiseClose);
    bool closeItem(CloseMode mode);
    bool saveItem();
    bool changedWhileOpen() const;
    bool* builtInPage(std::string_view name);
    std::shared_ptr<Application> application() const;

    std::weak_ptr<Application> application_;
    ItemPtr item_;
    win::WindowHandle window_ = win::NoWindow;
    std::string caption_;
    WindowState windowState_ = WindowState::Normal;
    std::shared_ptr<CommandBars> commandBars_;
    std::shared_ptr<ModifiedFormPages> pages_;
    std::map<std::string, bool> builtInPages_;  // by folded name: shown
    std::uint64_t activatedAt_ = 0;
    bool closing_ = false;
    bool ended_ = false;
    bool changed_ = false;
    std::vector<runtime::Connection> watches_;
};

class Inspectors : public runtime::Object {
public:
    runtime::Event<const InspectorPtr&> NewInspector;

    std::string typeName() const override { return "Inspectors"; }
    std::size_t count() const { return list_.size(); }
    InspectorPtr item(std::size_t position) const;  // out of range raises 9
    const std::vector<InspectorPtr>& list() const { return list_; }
    // The item's inspector; nullptr when it has none.
    InspectorPtr find(const Item& item) const;

    // The item's inspector, made (raising NewInspector) when it has none; not shown.
    InspectorPtr getInspector(const ItemPtr& item);
    // Shows the item in its inspector; nullptr when an Open handler refused it.
    InspectorPtr display(const ItemPtr& item);

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Application;
    friend class Inspector;
    void forget(const Inspector& inspector);

    std::weak_ptr<Application> application_;
    std::vector<InspectorPtr> list_;
};

// Display and GetInspector of an item, in the client whose store holds it (none raises 429).
InspectorPtr display(const ItemPtr& item);
InspectorPtr getInspector(const ItemPtr& item);

}  // namespace outlook
