#pragma once
// The menus and toolbars of a window of the mail client: bars holding controls, buttons that
// raise Click, pop-ups holding a bar of their own. The main window's bars persist with the
// store: a bar or control added as temporary lives for the session only, any other is there
// again in the next session. An inspector's bars belong to that inspector and go with it.
//
// Built-in buttons do their own action after Click unless a handler sets cancelDefault; the
// window that owns the bars supplies that action by the control's identifier.

#include "platform/outlook/forward.h"
#include "platform/outlook/item_kind.h"
#include "platform/runtime/collection.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

enum class ControlType { Custom = 0, Button = 1, Edit = 2, Dropdown = 3, ComboBox = 4, Popup = 10 };
enum class ButtonStyle { Automatic = 0, Icon = 1, Caption = 2, IconAndCaption = 3 };
enum class BarPosition { Left = 0, Top = 1, Right = 2, Bottom = 3, Floating = 4, Popup = 5, MenuBar = 6 };
enum class BarType { Normal = 0, MenuBar = 1, Popup = 2 };

// The identifier of every custom control.
inline constexpr int CustomControlId = 1;

class CommandBar;
class CommandBarControl;
class CommandBarControls;
class CommandBars;
using CommandBarPtr = std::shared_ptr<CommandBar>;
using CommandBarControlPtr = std::shared_ptr<CommandBarControl>;
using CommandBarsPtr = std::shared_ptr<CommandBars>;

namespace detail {
struct CommandBarsContext;
}

class CommandBarControl : public runtime::Object {
    struct Key {};

public:
    CommandBarControl(Key, ControlType type, int id, bool ofLayout, bool temporary);

    // The button's click, by the user or by Execute; setting cancelDefault keeps a built-in
    // button from doing its own action afterwards.
    runtime::Event<const CommandBarControlPtr&, bool&> Click;

    std::string typeName() const override;
    ControlType type() const { return type_; }
    int id() const { return id_; }
    // A control of the window's own layout or a copy of one.
    bool builtIn() const { return id_ != CustomControlId; }
    bool temporary() const { return temporary_; }
    // Whether the next session has it: added by a caller, not temporary, on a bar that is kept
    // or built in, in the main window.
    bool kept() const;
    // Every member raises err::ObjectDisconnected once the control is deleted.
    bool deleted() const { return deleted_; }

    std::string caption() const;
    void setCaption(std::string caption);
    std::string tag() const;
    void setTag(std::string tag);
    std::string toolTipText() const;
    void setToolTipText(std::string text);
    int faceId() const;
    void setFaceId(int faceId);
    ButtonStyle style() const;
    void setStyle(ButtonStyle style);
    bool beginGroup() const;
    void setBeginGroup(bool beginGroup);
    std::string onAction() const;
    void setOnAction(std::string onAction);
    std::string parameter() const;
    void setParameter(std::string parameter);
    bool visible() const;
    void setVisible(bool visible);
    bool enabled() const;
    void setEnabled(bool enabled);

    // The 1-based place among the controls of its bar.
    std::size_t index() const;
    // The bar the control is on.
    CommandBarPtr parent() const;
    // A pop-up's own bar and its entries; other types raise 438.
    CommandBarPtr commandBar() const;
    std::shared_ptr<CommandBarControls> controls() const;

    // As the user: a button that is not shown or not enabled (itself or a bar or pop-up around
    // it) cannot be clicked, which is a failure of the script (ui::UserFailure).
    void click();
    // As code: the same click without looking at the screen.
    void execute();
    void remove();

    // The caption as a person reads it: without the '&' of the access key.
    std::string plainCaption() const;
    bool shownToUser() const;

    struct State {
        std::string caption, tag, toolTipText, onAction, parameter;
        int faceId = 0;
        ButtonStyle style = ButtonStyle::Automatic;
        bool beginGroup = false, visible = true, enabled = true;
    };
    const State& state() const { return state_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class CommandBar;
    friend class CommandBarControls;
    friend struct detail::CommandBarsContext;
    void check() const;
    void changed();
    void run();
    // Marks it and what it holds deleted, leaving the store alone.
    void forget();

    ControlType type_;
    int id_;
    bool ofLayout_;  // made with the window, not added
    bool temporary_;
    bool deleted_ = false;
    State state_;
    std::weak_ptr<CommandBar> bar_;
    CommandBarPtr popupBar_;  // a pop-up's entries
    std::weak_ptr<detail::CommandBarsContext> context_;
    std::int64_t row_ = 0;    // its row in the store, once it has one
};

class CommandBarControls : public runtime::Object {
public:
    explicit CommandBarControls(CommandBarPtr bar) : bar_(std::move(bar)) {}

    std::string typeName() const override { return "CommandBarControls"; }
    std::size_t count() const;
    // By 1-based position or by caption (without '&', any case); none raises 5.
    CommandBarControlPtr item(const runtime::CollectionIndex& at) const;
    // A new control before the 1-based position `before` (0: at the end). A built-in
    // identifier makes a copy of that built-in control, action included; an unknown one raises 5.
    CommandBarControlPtr add(ControlType type = ControlType::Button, int id = CustomControlId,
                             std::string parameter = {}, std::size_t before = 0, bool temporary = false);
    std::vector<CommandBarControlPtr> list() const;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    CommandBarPtr bar_;
};

class CommandBar : public runtime::Object {
    struct Key {};

public:
    CommandBar(Key, std::string name, BarType type, BarPosition position, bool builtIn, bool temporary);

    std::string typeName() const override { return "CommandBar"; }
    std::string name() const;
    BarType type() const { return type_; }
    BarPosition position() const;
    void setPosition(BarPosition position);
    bool builtIn() const { return builtIn_; }
    bool temporary() const { return temporary_; }
    // Whether it is a bar a caller added that the next session has (built-in bars come back anyway).
    bool kept() const;
    bool deleted() const { return deleted_; }
    bool visible() const;
    void setVisible(bool visible);
    bool enabled() const;
    void setEnabled(bool enabled);
    // The 1-based place among the window's bars; 0 for a pop-up's bar.
    std::size_t index() const;
    // The pop-up control holding this bar, for a pop-up's bar.
    CommandBarControlPtr popup() const { return popup_.lock(); }

    std::shared_ptr<CommandBarControls> controls() const;
    // The first control of the type, identifier and tag given (a criterion left out matches
    // anything), on the bar and, when recursive, inside its pop-ups; none gives nullptr.
    CommandBarControlPtr findControl(std::optional<ControlType> type = {}, std::optional<int> id = {},
                                     std::string_view tag = {}, bool visibleOnly = false, bool recursive = false) const;
    // A built-in bar cannot be deleted (5).
    void remove();

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class CommandBars;
    friend class CommandBarControl;
    friend class CommandBarControls;
    friend struct detail::CommandBarsContext;
    void check() const;
    void changed();
    bool shownToUser() const;
    bool enabledForUser() const;

    std::string name_;
    BarType type_;
    BarPosition position_;
    bool builtIn_;
    bool temporary_;
    bool deleted_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    std::vector<CommandBarControlPtr> controls_;
    std::weak_ptr<CommandBarControl> popup_;
    std::weak_ptr<detail::CommandBarsContext> context_;
    std::int64_t row_ = 0;
};

class CommandBars : public runtime::Object {
public:
    // The main window's bars for one session: the built-in ones ("Menu Bar" with its "File" and
    // "Help" pop-ups, "Standard"), then what earlier sessions left that was not temporary.
    static CommandBarsPtr openMainWindow(const Namespace& ns);
    // An inspector's own bars for an item of the kind ("Menu Bar" with "File" and its "Delete",
    // "Standard" with "Save and Close", "Send" for mail, ...). Kept nowhere.
    static CommandBarsPtr forInspector(ItemKind kind);

    explicit CommandBars(std::shared_ptr<detail::CommandBarsContext> context);
    ~CommandBars() override;

    std::string typeName() const override { return "CommandBars"; }
    CommandBarPtr activeMenuBar() const;
    std::size_t count() const;
    // By 1-based position or by name (any case); none raises 5.
    CommandBarPtr item(const runtime::CollectionIndex& at) const;
    // A name already taken raises 5; an empty name gets "Custom N".
    CommandBarPtr add(std::string name = {}, BarPosition position = BarPosition::Top, bool menuBar = false,
                      bool temporary = false);
    std::vector<CommandBarPtr> list() const;
    // The same on every bar, pop-ups included.
    CommandBarControlPtr findControl(std::optional<ControlType> type = {}, std::optional<int> id = {},
                                     std::string_view tag = {}, bool visibleOnly = false) const;
    // The first shown control whose caption, without '&' and case, is the text.
    CommandBarControlPtr findByCaption(std::string_view caption) const;

    // What the built-in control with this identifier does when clicked and not cancelled.
    void setBuiltInAction(int id, std::function<void()> action);

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::shared_ptr<detail::CommandBarsContext> context_;
};

}  // namespace outlook
